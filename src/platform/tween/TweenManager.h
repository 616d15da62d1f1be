#pragma once
// Tweens: move an object to a point or along points in a time or at a speed, scale it, turn it,
// or drive a number with a per-frame callback; eased, looped, delayed, with completion callbacks.
// Tweens advance once per frame in whole ticks; a tween made in frame F first moves in frame F+1,
// so a 0.2 s tween made in frame F ends in frame F+12. A tween on an object dies with it.
//
//   scene.tweens().MoveTo(ball, anchor, 0.2).SetEase(Ease::OutQuad).OnComplete([this] { Done(); });
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/Math.h"
#include "platform/scene/Ref.h"
#include "platform/tween/Ease.h"

namespace cp {

class Object;
class TweenManager;
using TweenId = std::uint64_t;

enum class PathType { Linear, CatmullRom };

// A handle to a running tween; setters are meant to be chained right after creation.
class Tween {
 public:
  Tween() = default;
  Tween(TweenManager* manager, TweenId id) : manager_(manager), id_(id) {}

  Tween& SetEase(Ease ease);
  // count < 0 loops for ever; count 1 plays once.
  Tween& SetLoops(int count, LoopType type = LoopType::Restart);
  Tween& SetDelay(double seconds);
  // The duration given is a speed in units per second (distance / speed gives the time).
  Tween& SetSpeedBased();
  // Positions are local to the object's parent.
  Tween& SetLocal();
  Tween& OnComplete(std::function<void()> callback);
  Tween& OnUpdate(std::function<void()> callback);

  // Stops the tween; with `complete`, it jumps to its end value and runs its completion.
  void Kill(bool complete = false);
  bool IsActive() const;
  TweenId id() const { return id_; }

 private:
  TweenManager* manager_ = nullptr;
  TweenId id_ = 0;
};

class TweenManager {
 public:
  explicit TweenManager(const Clock& clock) : clock_(clock) {}
  ~TweenManager();

  Tween MoveTo(Object& target, const Vec3& to, double duration);
  // Along the points, starting from where the object is when the tween begins.
  Tween MovePath(Object& target, std::vector<Vec3> points, double duration,
                 PathType type = PathType::Linear);
  Tween ScaleTo(Object& target, const Vec3& to, double duration);
  Tween RotateZTo(Object& target, float degrees, double duration);
  // Calls `onValue` every frame with the eased value between from and to.
  Tween Value(float from, float to, double duration, std::function<void(float)> onValue);
  // The same, bound to an owner: it stops when the owner is destroyed.
  Tween Value(Object& owner, float from, float to, double duration, std::function<void(float)> onValue);

  void KillTweensOf(const Object& target, bool complete = false);
  void Kill(TweenId id, bool complete);
  bool IsActive(TweenId id) const;
  std::size_t count() const;

  // Advances every tween by one tick.
  void Step();

 private:
  friend class Tween;
  enum class TweenKind { Move, Path, Scale, RotateZ, Value };

  struct Entry {
    TweenId id = 0;
    TweenKind kind = TweenKind::Value;
    Ref<Object> target;
    bool hasTarget = false;
    bool local = false;
    bool speedBased = false;
    bool begun = false;
    bool dead = false;
    double duration = 0.0;  // seconds (or a speed until the tween begins, when speed based)
    Tick durationTicks = 0;
    Tick delayTicks = 0;
    Tick elapsed = 0;
    Ease ease = Ease::Linear;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    Vec3 from{0.0f}, to{0.0f};
    float fromValue = 0.0f, toValue = 0.0f;
    PathType pathType = PathType::Linear;
    std::vector<Vec3> controlPoints;
    std::vector<Vec3> polyline;
    std::vector<float> lengths;  // cumulative length at each polyline point
    std::function<void(float)> onValue;
    std::function<void()> onUpdate;
    std::function<void()> onComplete;
  };
  Entry* Find(TweenId id) const;
  Tween Add(std::unique_ptr<Entry> entry);
  void Begin(Entry& e);
  void Apply(Entry& e, float t);
  void Finish(Entry& e, bool runCompletion);

  const Clock& clock_;
  TweenId nextId_ = 1;
  std::vector<std::unique_ptr<Entry>> entries_;
  int stepping_ = 0;
};

}  // namespace cp
