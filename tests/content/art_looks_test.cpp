// The looks levels name: every boss look answers every animation its routines set (a vanished
// boss is really gone until it reappears), and every backdrop and decoration the level checker
// accepts draws a picture of its own.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "content/ChainLooks.h"
#include "content/art/Art.h"
#include "content/art/Bosses.h"
#include "content/levels/LevelFile.h"
#include "content/levels/LevelRules.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Engine.h"

namespace {

namespace art = content::art;

// The share of a picture's pixels that are not fully clear (reading them paints the picture).
float Covered(const cp::Sprite& s) {
  int covered = 0;
  for (int y = 0; y < s.rect.h; ++y)
    for (int x = 0; x < s.rect.w; ++x) {
      std::uint8_t r, g, b, a;
      cp::Image::Unpack(s.image->at(s.rect.x + x, s.rect.y + y), r, g, b, a);
      covered += a > 0;
    }
  return static_cast<float>(covered) / static_cast<float>(s.rect.w * s.rect.h);
}

// As in a headless run, only the pictures a test reads are painted.
class BossLooks : public ::testing::Test {
 protected:
  void SetUp() override { art::SetPaintOnDemand(true); }
  void TearDown() override { art::SetPaintOnDemand(false); }
};

TEST_F(BossLooks, EveryLookHasItsNameABodyAndEveryAnimation) {
  const char* const clips[] = {"idle", "hello", "trungdan", "die", "shoot", "shoott", "shootp", "caution", "bienmat", "hienra"};
  EXPECT_EQ(art::FindBossLook("Dragon"), nullptr);
  for (art::BossLook look : art::BossLooks()) {
    const cp::Sprite& body = art::BossSprite(look);
    ASSERT_TRUE(body);
    EXPECT_NEAR(body.worldSize().x, 2.4f, 0.01f);
    EXPECT_GT(Covered(body), 0.3f);
    const auto skeleton = art::BossSkeleton(look);
    for (const char* name : clips) {
      const cp::SkeletonClip* clip = skeleton->Find(name);
      ASSERT_NE(clip, nullptr) << skeleton->name << " " << name;
      // A clip's own picture stands in for the body: it must sit exactly where the body does.
      if (clip->sprite) {
        EXPECT_EQ(clip->sprite.worldSize(), body.worldSize()) << skeleton->name << " " << name;
      }
    }
    // The death step removes the body two seconds after "die" starts: its picture lasts until then.
    EXPECT_GT(skeleton->Find("die")->duration, 2.0f);
    EXPECT_TRUE(skeleton->Find("die")->sprite);
  }
  for (const char* name : {"Giant", "Shapeshifter", "SkullKing", "LaserDroid", "IceQueen", "CakeMonster"})
    EXPECT_NE(art::FindBossLook(name), nullptr) << name;
}

TEST_F(BossLooks, AVanishedBossStaysInvisibleUntilItReappears) {
  for (art::BossLook look : art::BossLooks()) {
    cp::Engine engine;
    cp::Object& body = engine.scene().CreateObject("Boss");
    body.Add<cp::SpriteRenderer>(art::BossSprite(look));
    auto& skeleton = body.Add<cp::SkeletonAnimation>(art::BossSkeleton(look));
    skeleton.SetAnimation(0, "idle", true);
    skeleton.SetAnimation(1, "bienmat", false);
    for (int i = 0; i < 300; ++i) engine.Step();  // long after the fade, as while the boss moves unseen
    EXPECT_EQ(skeleton.CurrentPose().tint.a, 0.0f);
    skeleton.SetAnimation(1, "hienra", false);
    engine.Step();
    EXPECT_LT(skeleton.CurrentPose().tint.a, 0.5f);  // fading in, not popping back
    for (int i = 0; i < 120; ++i) engine.Step();
    EXPECT_EQ(skeleton.CurrentPose().tint.a, 1.0f);
    EXPECT_EQ(skeleton.CurrentPose().sprite, nullptr);  // the body at rest again
  }
}

// A one-path level with the given quad, read and checked as `levels validate` does.
std::vector<std::string> QuadFaults(const std::string& quad) {
  const std::string text =
      R"({"numPaths": 1, "cannonPosition": [0, 0.5], "attacks": [{"ballFrom": 10, "ballTo": 20}],
          "paths": [{"nodes": [[-3.0, 4.5], [-3.0, 0.0], [-2.0, -3.5], [2.0, -3.5], [3.0, 0.0], [3.0, 4.0]]}], "quad": )" +
      quad + "}";
  const content::LevelLoad load = content::ParseLevel(text, "Level_9.json");
  EXPECT_TRUE(load.ok()) << load.Message();
  return load.ok() ? content::CheckLevelRules(*load.level) : std::vector<std::string>{"unreadable"};
}

TEST(SceneryLooks, EveryBackdropTheCheckerAcceptsIsAPictureOfItsOwn) {
  cp::Engine engine;
  std::set<const cp::Image*> pictures;
  for (const std::string& name : art::BackdropNames()) {
    EXPECT_TRUE(QuadFaults(R"({"backdrop": ")" + name + R"("})").empty()) << name;
    cp::Object& quad = engine.scene().CreateObject("Quad");
    content::AttachBackdropLook(quad, name);
    ASSERT_EQ(quad.children().size(), 1u) << name;
    const auto* r = quad.children()[0]->Get<cp::SpriteRenderer>();
    ASSERT_TRUE(r && r->sprite) << name;
    EXPECT_TRUE(pictures.insert(r->sprite.image.get()).second) << name << " looks like another backdrop";
    EXPECT_EQ(Covered(r->sprite), 1.0f) << name;
  }
  EXPECT_GE(pictures.size(), 5u);
  // The four level-range backdrops are the first looks, and names that are not looks are refused.
  for (int k = 0; k < art::BACKDROPS; ++k) EXPECT_EQ(&art::Backdrop(k), &art::Backdrop(art::FindBackdrop(art::BackdropNames()[static_cast<std::size_t>(k)])));
  EXPECT_EQ(art::FindBackdrop("Moon"), -1);
  // A name ending in a number picks a look by it, however long the number.
  for (const char* numbered : {"Sky3", "Sky99999999999", "Sky0000000000000000000000000001"}) {
    EXPECT_TRUE(QuadFaults(std::string(R"({"backdrop": ")") + numbered + R"("})").empty()) << numbered;
    cp::Object& quad = engine.scene().CreateObject("Quad");
    content::AttachBackdropLook(quad, numbered);
    ASSERT_EQ(quad.children().size(), 1u) << numbered;
    EXPECT_TRUE(quad.children()[0]->Get<cp::SpriteRenderer>()->sprite) << numbered;
  }
}

TEST(SceneryLooks, EveryDecorationTheCheckerAcceptsIsDrawn) {
  cp::Engine engine;
  std::set<const cp::Image*> pictures;
  for (const std::string& name : art::DecorationNames()) {
    EXPECT_TRUE(QuadFaults(R"({"objects": [{"template": "Decoration", "position": [0, 3], "settings": {"look": ")" + name +
                           R"("}}]})")
                    .empty())
        << name;
    cp::Object& decoration = engine.scene().CreateObject("Decoration");
    content::AttachDecorationLook(decoration, name);
    ASSERT_EQ(decoration.children().size(), 1u) << name;
    const cp::Object& picture = *decoration.children()[0];
    if (picture.Get<cp::MeshRenderer>()) continue;  // the stone ball
    const auto* r = picture.Get<cp::SpriteRenderer>();
    ASSERT_TRUE(r && r->sprite) << name;
    EXPECT_TRUE(pictures.insert(r->sprite.image.get()).second) << name << " looks like another decoration";
    EXPECT_GT(Covered(r->sprite), 0.1f) << name;
  }
  EXPECT_GE(pictures.size(), 8u);
}

}  // namespace
