// Bosses that come on later, and the life pictures.
#include <gtest/gtest.h>

#include "support/LevelFixture.h"
#include "bosses/Appearance.h"
#include "bosses/BossManager.h"
#include "bosses/HealthBossManager.h"
#include "enemies/HienBoss2Tay.h"
#include "enemies/RubyIncrease.h"
#include "platform/render/Image.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Object.h"
#include "platform/ui/Graphic.h"

namespace {

using testsupport::BossGame;

// Starts from the HienBoss2 fixture and swaps the first object's whole "appear" block, so none of
// the fixture's own delay or duration carries over. It relies on the boss being the first entry of
// the quad's objects.
nlohmann::json Appearing(const nlohmann::json& appear) {
  nlohmann::json level = testsupport::BossFixture("HienBoss2");
  level["quad"]["objects"][0]["settings"]["appear"] = appear;
  return level;
}

TEST(HienBoss2, ShowsForItsTimeOnlyWithTheRubySwitchOn) {
  struct Case {
    bool flag;
    double at;
    bool exists;
    bool visible;
  };
  // With the switch off the boss exists but stays hidden, even at 5.0 s. With it on, the boss is
  // shown from 0.5 s to about 3.5 s: 0.3 falls before that, 1.0 inside it, and by 5.0 the object
  // itself is gone.
  const Case cases[] = {
      {false, 0.3, true, false}, {false, 1.0, true, false}, {false, 5.0, true, false},
      {true, 0.3, true, false},  {true, 1.0, true, true},   {true, 5.0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "flag " << c.flag << " at " << c.at);
    // The switch is static and outlives the game, so each row puts the old value back. The loop
    // uses only EXPECT checks, because a failing ASSERT would return early and leak the changed
    // switch into later tests.
    const bool kept = RubyIncrease::flag;
    RubyIncrease::flag = c.flag;
    BossGame game("HienBoss2");  // shown after 0.5 s for 3 s
    game.RunFor(c.at);
    const nlohmann::json boss = game.Dump()["boss"];
    EXPECT_EQ(!boss.is_null(), c.exists);
    if (c.exists) {
      EXPECT_EQ(boss["visible"], c.visible);
    }
    // The instance follows visibility, not existence: a boss that is there but hidden has not
    // registered itself.
    EXPECT_EQ(BossManager::instance != nullptr, c.visible);
    EXPECT_EQ(game.main().status, MainController::Status::Playing);
    RubyIncrease::flag = kept;
  }
}

TEST(HienBoss, ShowTheBossAfterTheirDelay) {
  const nlohmann::json appears[] = {{{"kind", "HienBoss"}, {"timeL", 1.0}},
                                    {{"kind", "HienBoss2Tay"}, {"timeL", 1.0}, {"speed", 4.5}}};
  for (const nlohmann::json& appear : appears) {
    SCOPED_TRACE(appear.dump());
    BossGame game(Appearing(appear));
    game.RunFor(0.9);
    EXPECT_EQ(game.Dump()["boss"]["visible"], false);
    EXPECT_EQ(BossManager::instance, nullptr) << "a hidden boss has not woken";
    // 0.9 s and then 0.2 s more bracket the 1.0 s delay, ending at 1.1 s.
    game.RunFor(0.2);
    EXPECT_EQ(game.Dump()["boss"]["visible"], true);
    ASSERT_NE(BossManager::instance, nullptr);
    EXPECT_EQ(BossManager::instance->maxlife, 3);
    if (appear["kind"] == "HienBoss2Tay") {
      ASSERT_NE(HienBoss2Tay::instance, nullptr);
      EXPECT_EQ(HienBoss2Tay::instance->speed, 4.5f);
    }
  }
  EXPECT_EQ(HienBoss2Tay::instance, nullptr);
}

TEST(HealthBossManager, LifeUpdateShowsThePictureOfACount) {
  cp::Engine engine;
  cp::Object& o = engine.scene().CreateObject("lives");
  auto& image = o.Add<cp::ui::Image>();
  auto& m = o.Add<HealthBossManager>();
  m.liveImageDisplay = &image;
  // The six pictures are separate images of widths 1 to 6, so a sprite comparison tells which
  // index was chosen.
  for (int i = 0; i < 6; ++i) m.lives.push_back(cp::Sprite::Of(std::make_shared<cp::Image>(i + 1, 1)));
  struct Case {
    int currentlife;
    int shown;  // picture index, or -1: unchanged
  };
  // The mapping is no plain count: 3, 6 and 7 all give picture 3, 9 gives 4, 12 gives 5 and 0
  // gives 0, while 5, 10 and -1 leave the image alone.
  const Case cases[] = {{7, 3}, {9, 4}, {6, 3}, {12, 5}, {3, 3}, {0, 0}, {5, -1}, {10, -1}, {-1, -1}};
  for (const Case& c : cases) {
    // Emptied for each row, so "unchanged" shows as an empty sprite instead of the previous row's
    // picture.
    image.sprite = cp::Sprite();
    m.LifeUpdate(c.currentlife);
    if (c.shown < 0) EXPECT_FALSE(image.sprite) << c.currentlife;
    else EXPECT_TRUE(image.sprite == m.lives[static_cast<std::size_t>(c.shown)]) << c.currentlife;
  }
}

}  // namespace
