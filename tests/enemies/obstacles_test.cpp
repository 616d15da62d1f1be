// Appearing, sideways and blinking obstacles on the real engine and in a level.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "support/LevelFixture.h"
#include "content/levels/LevelFile.h"
#include "enemies/Obstacles.h"
#include "platform/debug/DebugHooks.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"

namespace {

// The Block template does nothing but set the tag, and Blocks finds obstacles by that tag. A
// template that should be counted must set it too.
struct World {
  cp::Engine engine;
  cp::Scene& scene = engine.scene();
  World() {
    scene.RegisterTemplate("Block", [](cp::Object& o) { o.SetTag("vatcan"); });
  }
  // These are plain pointers to objects that may be removed in a later step, so the tests ask
  // again after running the engine.
  std::vector<cp::Object*> Blocks() { return scene.FindAllWithTag("vatcan"); }
};

TEST(ConChanHienRa, ShownForItsTimeOutOfEveryTwice) {
  World w;
  auto& c = w.scene.CreateObject("Spawner").Add<ConChanHienRa>();
  c.boss = "Block";
  c.vitri = {{-2, 3, 0}, {0, 1, 0}, {2, 3, 0}, {9, 9, 0}};  // only the first three are used
  c.ThoiGianHien = 2.0f;
  // The times lie 0.05 s on either side of the changes at 2, 4, 6 and 8 s: hidden for the first 2
  // s, then shown for 2 s, and so on. They must rise, as the engine runs on from one to the next.
  const std::pair<double, std::size_t> expected[] = {{1.95, 0}, {2.05, 1}, {3.95, 1}, {4.05, 0},
                                                     {5.95, 0}, {6.05, 1}, {7.95, 1}, {8.05, 0}};
  for (const auto& [t, n] : expected) {
    w.engine.RunUntil(t);
    const auto blocks = w.Blocks();
    ASSERT_EQ(blocks.size(), n) << "at " << t;
    if (n) {
      // The three places in use have x up to 2, so the fourth, at x 9, would fail here.
      EXPECT_LT(blocks[0]->position().x, 3.0f);
    }
  }
}

TEST(ConChanHienRa, FewerThanThreePlacesShowNothing) {
  World w;
  auto& c = w.scene.CreateObject("Spawner").Add<ConChanHienRa>();
  c.boss = "Block";
  c.vitri = {{0, 0, 0}, {1, 1, 0}};
  w.engine.RunUntil(5.0);
  EXPECT_TRUE(w.Blocks().empty());
}

TEST(Sideways, PastTheEdgeGoneInItsFirstFrameAndTheSpawnersSpeedRulesAll) {
  World w;
  auto& spawner = w.scene.CreateObject("Spawner").Add<HienThiConChanKivoDiNgang>();
  spawner.VatChan = "Block";
  spawner.vitri = {-3.0f, 0.0f, 0.0f};
  spawner.ThoiGianHien = 1.0f;
  spawner.speed = 1.0f;
  cp::Object& far = w.scene.Instantiate("Block", cp::Vec3(3.6f, 0.0f, 0.0f));
  // The template gives a Block no movement, so the sideways mover is added by hand to an obstacle
  // no spawner sent.
  far.Add<ConChanKivoDiNgang>();
  const cp::Ref<cp::Object> ref(far);
  w.engine.Step();
  EXPECT_FALSE(ref);
  // The spawner sends its first obstacle at 1 s and the next is due at 2 s, so exactly one is
  // there at 1.5 s.
  w.engine.RunUntil(1.5);
  ASSERT_EQ(w.Blocks().size(), 1u);
  const float x0 = w.Blocks()[0]->position().x;
  spawner.speed = 3.0f;  // takes effect on the obstacle already sent
  w.engine.RunUntil(2.0);
  // Half a second at the new speed of 3 is 1.5 units; the old speed would give 0.5. The allowance
  // is a little more than one frame's way, 0.05.
  EXPECT_NEAR(w.Blocks()[0]->position().x - x0, 0.5f * 3.0f, 0.06f);
}

TEST(Sideways, MixedSpawnerSendsBothKinds) {
  World w;
  w.scene.RegisterTemplate("Spiky", [](cp::Object& o) { o.SetTag("vatcan"); });
  auto& spawner = w.scene.CreateObject("Spawner").Add<ConChanBossBan>();
  spawner.VatChan = "Block";
  spawner.VatChanBoomp = "Spiky";
  spawner.vitri = {-3.0f, 0.0f, 0.0f};
  spawner.ThoiGianHien = 0.05f;
  // Standing still, the obstacles never reach the edge, so all that were sent are still there to
  // count.
  spawner.speed = 0.0f;
  w.engine.RunUntil(6.0);
  int block = 0, spiky = 0;
  for (const cp::Object* o : w.Blocks()) (o->name() == "Spiky" ? spiky : block)++;
  // One every 0.05 s makes about 120 in 6 s, on average 80 to 40, so chance hardly ever upsets
  // these two checks.
  EXPECT_GT(block, spiky);  // two chances in three
  EXPECT_GT(spiky, 10);
}

TEST(TatHienVatChan, HiddenThenShownInTurn) {
  World w;
  cp::Object& block = w.scene.Instantiate("Block");
  auto& t = w.scene.CreateObject("Blinker").Add<TatHienVatChan>();
  t.a = 1;
  t.b = 2;
  t.VatChan = block;
  // The changes fall at 1, 3 and 4 s. The block is switched off and on, not removed, so the same
  // reference serves throughout.
  for (const auto& [at, shown] : {std::pair{0.5, false}, {1.05, true}, {2.95, true}, {3.05, false}, {4.05, true}}) {
    w.engine.RunUntil(at);
    EXPECT_EQ(block.activeSelf(), shown) << at;
  }
}

nlohmann::json Fixture() {
  std::ifstream in(CHAINPOP_SOURCE_DIR "/tests/enemies/obstacles/obstacles.json");
  std::stringstream text;
  text << in.rdbuf();
  // If the file cannot be opened the text is empty, and parsing it throws, which fails the test.
  return nlohmann::json::parse(text.str());
}

TEST(LevelObstacles, EveryKindInALevelWithItsDump) {
  testsupport::LevelGame game(1, {{1, Fixture().dump()}});
  game.RunFor(4.0);
  nlohmann::json d = nlohmann::json::object();
  game.scene().debug().WriteDump(d);
  ASSERT_TRUE(d.contains("obstacles"));
  int visible = 0;
  for (const auto& o : d["obstacles"]) visible += o["visible"].get<bool>();
  EXPECT_GE(d["obstacles"].size(), 4u);  // the appearing one, two sent sideways, the blinking one
  // One of the four may be hidden at this moment, so three visible ones are enough.
  EXPECT_GE(visible, 3);
}

TEST(LevelObstacles, AppearingWithTwoPlacesIsRefused) {
  nlohmann::json level = Fixture();
  // The appearing obstacle must stay first in the fixture. With two places it would run and show
  // nothing, so the level is refused at load.
  level["quad"]["objects"][0]["settings"]["vitri"] = {{0, 0}, {1, 1}};
  const content::LevelLoad load = content::ParseLevel(level.dump(), "Level_10.json");
  EXPECT_FALSE(load.ok());
  EXPECT_NE(load.Message().find("Level_10.json: quad.objects[0].settings.vitri: expected a list of at least 3 points"),
            std::string::npos)
      << load.Message();
}

}  // namespace
