#pragma once
// A level scene played headless from one of the boss fixture levels (tests/bosses/levels), with
// the boss's routine, its body and the shots it fires at hand; built on the shared level fixture.
#include <set>
#include <string>
#include <vector>

#include "support/LevelFixture.h"
#include "bosses/BossMover.h"
#include "platform/scene/Scene.h"

namespace movingboss {

inline nlohmann::json Fixture(const std::string& name) { return testsupport::BossFixture(name); }

// Watches every enemy shot created from now on: its kind, when it was first seen and where.
struct ShotLog {
  struct Entry {
    std::string kind;
    double time;
    cp::Vec3 pos;
  };
  std::set<std::uint64_t> seen;
  std::vector<Entry> entries;
  void Look(cp::Scene& scene, double now) {
    for (const EnemyShot* s : scene.FindAll<EnemyShot>())
      if (seen.insert(s->object().id()).second) entries.push_back({s->kind(), now, s->object().position()});
  }
  std::size_t Count(const std::string& kind) const {
    std::size_t n = 0;
    for (const auto& e : entries) n += e.kind == kind;
    return n;
  }
};

class MovingBossGame : public testsupport::EnemyGame {
 public:
  explicit MovingBossGame(const nlohmann::json& level) : EnemyGame(level) {
    // The level builds its boss with the rest of its board, in its first frames.
    RunUntil([&] { return scene().FindFirst<BossWaypoint>() != nullptr; }, 1.0);
    if (auto* w = dynamic_cast<cp::Behaviour*>(scene().FindFirst<BossWaypoint>())) body_ = &w->object();
    EXPECT_TRUE(body_) << "no moving boss on the level";
  }
  explicit MovingBossGame(const char* fixture) : MovingBossGame(Fixture(fixture)) {}

  // The boss's body: the object that carries its routine.
  cp::Object& body() { return *body_; }
  template <typename T>
  T& boss() {
    T* t = body_->Get<T>();
    EXPECT_TRUE(t);
    return *t;
  }
  cp::Object* canvas() { return body_->FindChild("BossCanvas"); }
  // The waypoint the body stands on ("A", "B", "C"), or "" between them.
  std::string at() {
    const auto* w = body_->Get<Waypoints>();
    const char* name = w ? w->NameAt(body_->position()) : nullptr;
    return name ? name : "";
  }
  const cp::SkeletonAnimation& skeleton() { return *body_->Get<cp::SkeletonAnimation>(); }
  std::string track(int t) {
    const cp::TrackEntry* e = skeleton().GetCurrent(t);
    return e ? e->animation : "";
  }

  // Steps frame by frame for `seconds`, calling `frame()` after each.
  template <typename F>
  void Watch(double seconds, F frame) {
    const auto frames = static_cast<int>(seconds * 60.0 + 0.5);
    for (int i = 0; i < frames; ++i) {
      Step();
      frame();
    }
  }

 private:
  cp::Ref<cp::Object> body_;
};

}  // namespace movingboss
