// Ruby bags in a level: a fired ball bursts a bag for 1 to 4 rubies and flips the ruby switch.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/LevelFixture.h"
#include "chain/GameState.h"
#include "economy/CurrencyController.h"
#include "enemies/RubyIncrease.h"
#include "platform/anim/SkeletonAnimation.h"

namespace {

using testsupport::EnemyGame;

// Keeps the "shots" level but swaps its objects for two bags at the same height, 1.5 to either
// side of the middle, so each can be aimed at by its own position.
nlohmann::json TwoBags() {
  nlohmann::json level = testsupport::EnemyFixture("shots");
  level["quad"]["objects"] = nlohmann::json::array({{{"template", "RubyIncrease"}, {"position", {-1.5, -1.5}}},
                                                     {{"template", "RubyIncrease"}, {"position", {1.5, -1.5}}}});
  return level;
}

// The cannon can fire again: its ball is in place and the last shot has landed.
bool Ready() {
  // The null check lets this be polled from the first frames, before a cannon exists.
  const BallShooter* s = BallShooter::instance;
  return s && s->canShoot && s->slots[0].sphere && GameState::IsNormal();
}

// The pointers are plain ones and dangle once a bag is removed, so the test wraps each in a
// cp::Ref before shooting at it.
std::vector<RubyIncrease*> Bags(EnemyGame& game) {
  std::vector<RubyIncrease*> out;
  for (const auto& o : game.scene().objects())
    if (!o->destroyed())
      if (auto* bag = o->Get<RubyIncrease>()) out.push_back(bag);
  return out;
}

TEST(RubyIncrease, EachBagBurstsOnceForOneToFourRubiesAndTwoLeaveTheSwitchAsItWas) {
  for (const bool before : {true, false}) {
    SCOPED_TRACE(before);
    EnemyGame game(TwoBags());
    // The flag is static and outlives a game, so it is set here rather than taken from whatever
    // the previous round left.
    RubyIncrease::flag = before;
    ASSERT_TRUE(game.RunUntil(Ready, 5.0));
    auto bags = Bags(game);
    ASSERT_EQ(bags.size(), 2u);
    for (RubyIncrease* bag : bags) EXPECT_EQ(bag->skeletoAnimation->GetCurrent(0)->animation, "idle");
    const int start = CurrencyController::GetBalance();
    int paid = 0;
    for (std::size_t i = 0; i < 2; ++i) {
      const int balance = CurrencyController::GetBalance();
      cp::Ref<RubyIncrease> bag(bags[i]);
      BallShooter::instance->Shoot(bag->object().position());
      ASSERT_TRUE(game.RunUntil([&] { return bag->burst(); }, 2.0));
      // Each burst flips the flag once: starting from true, it is false after the first bag and
      // true again after the second.
      EXPECT_EQ(RubyIncrease::flag, i == 0 ? !before : before);
      EXPECT_GE(bag->x, 1);
      EXPECT_LE(bag->x, 4);
      EXPECT_EQ(CurrencyController::GetBalance(), balance + bag->x);
      EXPECT_EQ(bag->skeletoAnimation->GetCurrent(0)->animation, "bomb" + std::to_string(bag->x));
      paid += bag->x;
      // Gone 0.2 s after the burst.
      game.RunFor(RubyIncrease::REMOVE_DELAY + 0.05);
      EXPECT_FALSE(bag);
      // The balance is compared again after the removal, so a bag that paid a second time on its
      // way out would show.
      EXPECT_EQ(CurrencyController::GetBalance(), start + paid);
      ASSERT_TRUE(game.RunUntil(Ready, 5.0));
    }
    EXPECT_EQ(RubyIncrease::flag, before);
  }
}

}  // namespace
