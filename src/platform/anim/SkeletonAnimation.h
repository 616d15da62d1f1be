#pragma once
// The stand-in for a skeletal 2D animation runtime: per object, numbered tracks on which a named
// animation is set (replacing what plays) or queued (starting when the one before ends), looping
// or once. Animation names and durations come from a SkeletonData table; each animation names an
// effect that renderers on the object show as a pose (a recoil, a flash, a fade, a picture swap).
//
//   auto cannonData = content::art::CannonSkeleton();   // "fire1", "idle1", ...
//   auto& skel = cannon.Add<cp::SkeletonAnimation>(cannonData);
//   skel.SetAnimation(1, "fire1", false);
//   skel.AddAnimation(1, "idle1", true, 0);
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/render/Pose.h"
#include "platform/scene/Behaviour.h"

namespace cp {

enum class SkeletonEffect { None, Breathe, Bob, Recoil, Flash, FadeOut, FadeIn, Shake, Pulse, Spin };

struct SkeletonClip {
  std::string name;
  float duration = 1.0f;  // seconds
  SkeletonEffect effect = SkeletonEffect::None;
  float amount = 0.1f;    // strength: offset in the object's units, scale change, flash level
  Sprite sprite;          // shown instead of the object's picture while this clip plays, if set
  Color tint = Color::White();
};

struct SkeletonData {
  std::string name;
  std::vector<SkeletonClip> clips;
  const SkeletonClip* Find(const std::string& animation) const;
};

struct TrackEntry {
  std::string animation;
  bool loop = false;
  float duration = 0.0f;
  float time = 0.0f;   // seconds played (keeps counting across loops)
  float delay = 0.0f;  // for a queued entry: when it starts, measured as the engine does (see AddAnimation)
  bool complete() const { return !loop && time >= duration; }
};

class SkeletonAnimation : public Behaviour, public PoseSource {
 public:
  explicit SkeletonAnimation(std::shared_ptr<const SkeletonData> data);

  // Replaces the animation on `track` (and drops what was queued there). Null for an unknown
  // name (logged once per name; nothing changes).
  const TrackEntry* SetAnimation(int track, const std::string& animation, bool loop);
  // Queues an animation after the last one on `track`. With delay ≤ 0 it starts when the one
  // before has played its duration plus `delay`; with delay > 0 that many seconds after the one
  // before started. On an empty track it starts at once (after a positive delay).
  const TrackEntry* AddAnimation(int track, const std::string& animation, bool loop, float delay);
  const TrackEntry* GetCurrent(int track) const;
  void ClearTrack(int track);
  void ClearTracks();
  bool HasAnimation(const std::string& animation) const { return data_->Find(animation) != nullptr; }

  // Playback rate of every track.
  float timeScale = 1.0f;
  // Called when an animation played once reaches its end (track, name).
  std::function<void(int, const std::string&)> onComplete;

  void Update() override;
  void Advance(float seconds);
  Pose CurrentPose() const override;

 private:
  struct Track {
    bool hasCurrent = false;
    TrackEntry current;
    std::vector<TrackEntry> queue;
    bool completeReported = false;
  };
  bool MakeEntry(const std::string& animation, bool loop, TrackEntry& out);

  std::shared_ptr<const SkeletonData> data_;
  std::map<int, Track> tracks_;
  std::set<std::string> reportedUnknown_;
};

}  // namespace cp
