// The hole at the end of a path: its pictures by the chain head's distance, and its smoke.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include <nlohmann/json.hpp>

#include "support/LevelFixture.h"
#include "enemies/Hole.h"
#include "platform/debug/DebugHooks.h"
#include "platform/render/ParticleBurst.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"

namespace {

TEST(Hole, PictureByDistance) {
  const std::pair<float, int> table[] = {
      {12.0f, 0}, {10.0f, 0}, {9.99f, 1}, {9.5f, 2},  {9.01f, 2}, {9.0f, 3},  {8.7f, 3},   {8.5f, 3},  {8.2f, 3},
      {8.0f, 5},  {7.6f, 5},  {7.5f, 6},  {7.0f, 7},  {6.5f, 8},  {6.0f, 9},  {5.5f, 10},  {5.0f, 11}, {4.5f, 12},
      {4.0f, 13}, {3.5f, 14}, {3.0f, 15}, {2.5f, 16}, {2.0f, 17}, {1.5f, 18}, {1.01f, 18}, {1.0f, 20}, {0.7f, 20},
      {0.5f, 20}, {0.0f, 20},
  };
  for (const auto& [d, n] : table) EXPECT_EQ(hangKivo::PictureFor(d), n) << "d = " << d;
  // Every distance in hundredths: 4 and 19 never show, every other picture does.
  std::set<int> shown;
  for (int h = 0; h <= 1100; ++h) shown.insert(hangKivo::PictureFor(static_cast<float>(h) / 100.0f));
  for (int n = 0; n <= 20; ++n) EXPECT_EQ(shown.count(n), (n == 4 || n == 19) ? 0u : 1u) << "picture " << n;
}

struct Hole {
  cp::Engine engine;
  hangKivo* hole = nullptr;
  Hole() {
    cp::Object& o = engine.scene().CreateObject("Hole");
    o.SetPosition({1.0f, -5.0f, 0.0f});
    hole = &o.Add<hangKivo>();
    engine.Step();
  }
  int LiveSmokes() {
    int n = 0;
    for (const auto& o : engine.scene().objects()) n += !o->destroyed() && o->name() == "SmokeHole";
    return n;
  }
};

TEST(Hole, SmokesOnceWhenTheHeadComesWithinNineAndClearsBeyond) {
  Hole h;
  for (float d : {9.2f, 9.1f, 8.9f, 8.8f, 8.5f}) h.hole->Follow(d);
  EXPECT_EQ(h.hole->smokes(), 1);
  EXPECT_EQ(h.LiveSmokes(), 1);
  ASSERT_TRUE(h.hole->smokeHole);
  EXPECT_NEAR(glm::length(h.hole->smokeHole->position() - cp::Vec3(0.95f, -5.0f, -0.5f)), 0.0f, 1e-5f);
  h.hole->Follow(9.0f);
  EXPECT_FALSE(h.hole->smokeHole);
  EXPECT_EQ(h.LiveSmokes(), 0);
  h.hole->Follow(8.99f);  // closer again: a new smoke
  EXPECT_EQ(h.hole->smokes(), 2);
}

TEST(Hole, AHeadAlreadyVeryCloseMakesTwoSmokesAndOneStays) {
  Hole h;
  h.hole->Follow(2.0f);
  EXPECT_EQ(h.hole->smokes(), 2);
  h.hole->Follow(9.5f);
  h.engine.Step();
  EXPECT_EQ(h.LiveSmokes(), 1);  // the first one stays for the rest of the level
}

// With no ball on the path the hole is calm: a chain not yet rolling is not at the rim.
TEST(Hole, NoChainIsFar) {
  Hole h;
  h.hole->Follow(std::numeric_limits<float>::infinity());
  EXPECT_EQ(h.hole->picture(), 0);
  EXPECT_EQ(h.hole->smokes(), 0);
}

TEST(Hole, FillsUpAsTheChainRollsIn) {
  // One path 12 units long; the chain rolls towards the hole and no shot is fired.
  testsupport::LevelGame game(1, {{1, testsupport::LevelJson(1, {"1 2 3 1 2 3 1 2 3 1 2 3"}, 1000, 3.0f, {12.0f})}});
  std::set<int> pictures;
  int lastPicture = 0;
  bool monotonic = true;
  while (game.now() < 20.0) {
    game.engine.Step();
    nlohmann::json d = nlohmann::json::object();
    game.scene().debug().WriteDump(d);
    if (!d.contains("hole")) continue;
    const int p = d["hole"]["picture"].get<int>();
    if (d["hole"]["distance"].get<float>() > 0.0f) monotonic &= p >= lastPicture || p == 0;
    pictures.insert(p);
    lastPicture = p;
    if (p == 20) break;
  }
  EXPECT_TRUE(pictures.count(3));
  EXPECT_TRUE(pictures.count(20));
  EXPECT_TRUE(monotonic);
  nlohmann::json d = nlohmann::json::object();
  game.scene().debug().WriteDump(d);
  EXPECT_GE(d["hole"]["smokes"].get<int>(), 1);
  // The smoke is the level's effect, drawn as a rising cloud.
  auto* smoke = game.scene().Find("SmokeHole");
  ASSERT_NE(smoke, nullptr);
  EXPECT_NE(smoke->Get<cp::ParticleBurst>(), nullptr);
}

}  // namespace
