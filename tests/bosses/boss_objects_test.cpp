// A boss in a level file: every fault in its settings names the field and what was expected; a
// placed boss is one body with its bar in the "BossCanvas" child.
#include <gtest/gtest.h>

#include "support/LevelFixture.h"
#include "bosses/BossManager.h"
#include "bosses/HealthBars.h"
#include "content/levels/LevelFile.h"
#include "platform/physics/TriggerVolume.h"
#include "platform/render/SpriteRenderer.h"

namespace {

// Each row's settings go into the BossManager fixture, the level is parsed from text, and one of
// the reported faults must begin with the file name, the object's path and the row's text.
TEST(BossObjects, EveryFaultNamesTheField) {
  struct Case {
    nlohmann::json settings;
    const char* fault;
  };
  // The rows with an "appear" or "moves" block also give valid lives, so the nested field is what
  // they test. Fields depend on the kind: "timeHide" is unknown to HienBoss. Some rows stop
  // partway through the message because only its beginning is compared.
  const Case cases[] = {
      {nlohmann::json::object(), "settings.lives: expected the boss's lives, a whole number 0 or more, found nothing"},
      {{{"lives", -1}}, "settings.lives: expected the boss's lives, a whole number 0 or more, found -1"},
      {{{"lives", 2.5}}, "settings.lives: expected the boss's lives"},
      {{{"lives", 3}, {"look", "Dragon"}}, "settings.look: expected a boss look (Giant"},
      {{{"lives", 3}, {"hp", 3}}, "settings.hp: unknown field of a BossManager"},
      {{{"lives", 3}, {"appear", 2}}, "settings.appear: expected {\"kind\""},
      {{{"lives", 3}, {"appear", {{"kind", "Later"}}}}, "settings.appear.kind: expected HienBoss, HienBoss2 or HienBoss2Tay"},
      {{{"lives", 3}, {"appear", {{"kind", "HienBoss"}, {"timeL", -2}}}}, "settings.appear.timeL: expected seconds, 0 or more"},
      {{{"lives", 3}, {"appear", {{"kind", "HienBoss"}, {"timeHide", 2}}}}, "settings.appear.timeHide: unknown field of a HienBoss"},
      {{{"lives", 3}, {"appear", {{"kind", "HienBoss2Tay"}, {"speed", 0}}}}, "settings.appear.speed: expected a speed above 0"},
      {{{"lives", 3}, {"moves", {{"kind", "Nowhere"}}}}, "settings.moves.kind: expected"},
  };
  for (const Case& c : cases) {
    nlohmann::json level = testsupport::BossFixture("BossManager");
    // Replaced as a whole, not merged: otherwise the fixture's own lives would fill in for the
    // first row, which needs them missing.
    level["quad"]["objects"][0]["settings"] = c.settings;
    // The level goes in as text; the second argument is the name the faults are expected to start
    // with.
    const content::LevelLoad load = content::ParseLevel(level.dump(), "Level_20.json");
    EXPECT_FALSE(load.ok()) << c.settings.dump();
    const std::string wanted = std::string("Level_20.json: quad.objects[0].") + c.fault;
    bool found = false;
    // rfind with position 0 matches only at the start of the string. Other faults may stand beside
    // the wanted one, so the whole list is searched.
    for (const std::string& f : load.faults) found = found || f.rfind(wanted, 0) == 0;
    EXPECT_TRUE(found) << c.settings.dump() << "\n  wanted: " << wanted << "\n  got: " << load.Message();
  }
}

TEST(BossObjects, TheBodyCarriesItsBarOverItsHead) {
  testsupport::BossGame game("BossManager");
  // The board is built during the first frames, so the boss can be looked up only after some have
  // run.
  game.RunFor(0.1);
  ASSERT_NE(BossManager::instance, nullptr);
  cp::Object& body = BossManager::instance->object();
  EXPECT_EQ(body.tag(), "Boss");
  EXPECT_NE(body.Get<cp::TriggerVolume>(), nullptr);
  EXPECT_NE(body.Get<cp::SpriteRenderer>(), nullptr);
  cp::Object* canvas = body.FindChild("BossCanvas");
  ASSERT_NE(canvas, nullptr);
  EXPECT_NE(canvas->Get<HealthBoss>(), nullptr);
  // Both are world positions, so this checks that the bar sits more than half a unit above the
  // body, not merely that it is a child.
  EXPECT_GT(canvas->position().y, body.position().y + 0.5f);
  ASSERT_NE(HealthBoss::HealthBar, nullptr);
  EXPECT_EQ(HealthBoss::HealthBar->fillAmount, 1.0f);
  // Lives are set directly, without a hit, and a single step must bring the bar along. One life
  // left of the fixture's three gives a fill of 1/3, about 0.333.
  BossManager::instance->lives = 1;
  game.engine.Step();
  EXPECT_NEAR(HealthBoss::HealthBar->fillAmount, 1.0f / 3.0f, 1e-5f);
}

}  // namespace
