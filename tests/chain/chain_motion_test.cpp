// The chain's motion to the bit. Replays and the determinism of a seeded run rest on every ball
// landing on exactly the same floats frame after frame, so a faster chain step must give the same
// bits as the one the replays were recorded with: a curved path, waves coming in, a fired ball
// gliding into a gap, a pause and a roll-back, hashed every frame.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <string>

#include "support/LevelFixture.h"
#include "chain/SphereController.h"
#include "platform/scene/Object.h"

namespace {

using testsupport::ChainLevel;
using T = Sphere::Type;

// FNV-1a over the raw bits of what the chain step writes. A ball's rotation is left out: nothing in
// the game reads it, and it is only worked out in full where the ball is drawn.
struct BitHash {
  std::uint64_t h = 1469598103934665603ull;
  void Add(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
      h ^= (v >> (8 * i)) & 0xffu;
      h *= 1099511628211ull;
    }
  }
  void Add(float f) { Add(std::bit_cast<std::uint32_t>(f)); }
  void Add(int i) { Add(static_cast<std::uint32_t>(i)); }
  void Add(const cp::Vec3& v) {
    Add(v.x);
    Add(v.y);
    Add(v.z);
  }
  void Add(const cp::Quat& q) {
    Add(q.w);
    Add(q.x);
    Add(q.y);
    Add(q.z);
  }
};

void HashChain(BitHash& hash, const SphereController& c) {
  hash.Add(static_cast<int>(c.spheres.size()));
  for (const Sphere* b : c.spheres) {
    const cp::Object& o = b->object();
    hash.Add(static_cast<int>(b->type));
    hash.Add(static_cast<int>(b->status));
    hash.Add(b->pathIndex);
    hash.Add(b->direction);
    hash.Add(b->speed);
    hash.Add(b->leader() != nullptr ? 1 : 0);
    hash.Add(o.localPosition());
    hash.Add(b->rotateAxis);
    if (const cp::Object* s = b->shadow.get()) hash.Add(s->localPosition());
  }
}

// Plays the scene for 22 seconds and hashes every frame; `moved` stands the controllers' object
// off the origin, which takes the step's general (world coordinate) way.
std::uint64_t PlayCurvedChain(bool moved) {
  ChainLevel level(3);
  Attacks a;
  a.speed = 0.6f;
  Attack first = testsupport::Random(24, 24);
  first.numHidden = 2;
  a.attacks = {first, testsupport::Listed("1 2 3 4 5 6 1 2 3", 2.0f)};
  const std::vector<cp::Vec3> curve = {{-6, -5, 0}, {4, -5, 0}, {6, -1, 0}, {3, 3, 0},
                                       {-3, 4, 0},  {-5, 0, 0}, {-1, -2, 0}, {2, 0, 0}};
  level.Build(a, {curve});
  if (moved) level.main->sphereControllersObject->SetPosition({0.5f, -0.25f, 0.0f});
  BitHash hash;
  Sphere* fired = nullptr;
  for (int frame = 0; frame < 22 * 60; ++frame) {
    level.engine.Step();
    if (!level.main || level.main->sphereControllers.empty()) continue;
    SphereController& c = level.controller();
    if (frame == 9 * 60 && c.spheres.size() > 8) {
      // A fired ball glides into the gap it opens between the sixth and the seventh ball.
      Sphere* leader = c.spheres[5];
      Sphere* follower = c.spheres[6];
      fired = SphereController::Spawn(T::Sphere4);
      fired->controller = &c;
      fired->SetPosition(follower->position() + cp::Vec3(0.2f, 0.4f, 0.0f));
      fired->jointLeader = leader;
      fired->jointFollower = follower;
      c.Insert(*fired, 6);
      fired->BeginJoining();
      fired->beginJointTime = level.engine.clock().Time();
      fired->PushHeadToJoin();
    }
    if (frame == 12 * 60) SphereController::Pause();
    if (frame == 17 * 60) SphereController::Backward();
    HashChain(hash, c);
  }
  EXPECT_NE(fired, nullptr);
  return hash.h;
}

TEST(ChainMotion, EveryBallLandsOnTheSameBitsAsTheRecordedRuns) {
  struct Case {
    bool moved;
    std::uint64_t expected;
  };
  for (const Case& c : {Case{false, 0x061c4ddeda648da8ull}, Case{true, 0x30840ffb09329503ull}}) {
    const std::uint64_t h = PlayCurvedChain(c.moved);
    char text[32];
    std::snprintf(text, sizeof text, "0x%016llxull", static_cast<unsigned long long>(h));
    EXPECT_EQ(h, c.expected) << (c.moved ? "moved: " : "at the origin: ") << text;
  }
}

}  // namespace
