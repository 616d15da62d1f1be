// The groove drawn under each path: its look follows the path's shape, not how many points
// describe it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "content/art/Art.h"
#include "content/levels/LevelFile.h"
#include "platform/render/Image.h"
#include "platform/tween/CatmullRom.h"

namespace {

TEST(PathGroove, APathThroughManyPointsLooksAsItDoesThroughFew) {
  const content::LevelLoad load = content::LoadLevel(CHAINPOP_SOURCE_DIR "/assets/levels", 1);
  ASSERT_TRUE(load.ok()) << load.Message();
  const auto few = cp::SampleCatmullRomWaypoints(load.level->paths[0]);
  // The same polyline with every segment cut into 100 pieces.
  std::vector<cp::Vec3> many;
  for (std::size_t i = 1; i < few.size(); ++i)
    for (int k = 0; k < 100; ++k) many.push_back(few[i - 1] + (few[i] - few[i - 1]) * (static_cast<float>(k) / 100.0f));
  many.push_back(few.back());

  const cp::Sprite a = content::art::PathGroove(few), b = content::art::PathGroove(many);
  ASSERT_TRUE(a && b);
  ASSERT_EQ(a.image->width(), b.image->width());
  ASSERT_EQ(a.image->height(), b.image->height());
  EXPECT_EQ(a.pivot, b.pivot);
  int differ = 0, drawn = 0;
  for (int y = 0; y < a.image->height(); ++y)
    for (int x = 0; x < a.image->width(); ++x) {
      const std::uint32_t p = a.image->at(x, y), q = b.image->at(x, y);
      drawn += p != 0;
      for (int shift = 0; shift < 32; shift += 8)
        if (std::abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((q >> shift) & 0xFF)) > 2) {
          ++differ;
          break;
        }
    }
  EXPECT_GT(drawn, 10000);
  EXPECT_LE(differ, drawn / 200) << differ << " of " << drawn << " drawn pixels differ";
}

// A headless run paints on demand: the groove knows its size and pivot at once, and the pixels it
// paints when first read are those painted at once.
TEST(PathGroove, PaintedOnDemandAsAtOnce) {
  const content::LevelLoad load = content::LoadLevel(CHAINPOP_SOURCE_DIR "/assets/levels", 1);
  ASSERT_TRUE(load.ok()) << load.Message();
  const auto waypoints = cp::SampleCatmullRomWaypoints(load.level->paths[0]);
  const cp::Sprite now = content::art::PathGroove(waypoints);
  content::art::SetPaintOnDemand(true);
  const cp::Sprite later = content::art::PathGroove(waypoints);
  content::art::SetPaintOnDemand(false);
  ASSERT_TRUE(now && later);
  EXPECT_TRUE(now.image->filled());
  EXPECT_FALSE(later.image->filled());
  EXPECT_EQ(now.rect, later.rect);
  EXPECT_EQ(now.pivot, later.pivot);
  const std::size_t n = static_cast<std::size_t>(now.image->width()) * now.image->height();
  EXPECT_TRUE(std::equal(now.image->pixels(), now.image->pixels() + n, later.image->pixels()));
  EXPECT_TRUE(later.image->filled());
}

}  // namespace
