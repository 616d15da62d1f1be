// Animators (named states, triggers, bools, clip lengths) and the skeletal tracks (set, queue,
// loop), driven by the real frame loop.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Engine.h"

namespace {

// A dialog: hidden at rest, "show" pops it in over 0.5 s and it stays shown; "hide" takes it out
// over 0.25 s back to Idle; the bool "alert" makes it shake while shown.
std::shared_ptr<cp::AnimatorController> Dialog() {
  cp::Pose hidden;
  hidden.scale = cp::Vec2(0.0f);
  cp::Pose shown;
  auto c = std::make_shared<cp::AnimatorController>();
  c->name = "dialog";
  c->defaultState = "Idle";
  c->states = {{"Idle", 0.0f, false, "", {{0.0f, hidden}}},
               {"Show", 0.5f, false, "Shown", {{0.0f, hidden}, {1.0f, shown}}},
               {"Shown", 0.0f, false, "", {{0.0f, shown}}},
               {"Hide", 0.25f, false, "Idle", {{0.0f, shown}, {1.0f, hidden}}},
               {"Alert", 1.0f, true, "", {}}};
  c->transitions = {{"Idle", "Show", "show"},
                    {"Shown", "Hide", "hide"},
                    {"Shown", "Alert", "", "alert", true},
                    {"Alert", "Shown", "", "alert", false}};
  return c;
}

TEST(Animator, TriggersMoveThroughNamedStatesAtTheNextUpdate) {
  cp::Engine engine;
  auto& anim = engine.scene().CreateObject("Dialog").Add<cp::Animator>(Dialog());
  engine.Step();
  EXPECT_EQ(anim.currentStateName(), "Idle");
  EXPECT_FLOAT_EQ(anim.CurrentPose().scale.x, 0.0f);
  EXPECT_FLOAT_EQ(anim.ClipLength("Show"), 0.5f);
  EXPECT_FLOAT_EQ(anim.ClipLength("Nowhere"), 0.0f);

  anim.SetTrigger("show");
  EXPECT_TRUE(anim.IsInState("Idle"));  // not before the animator's own step
  engine.Step();
  EXPECT_TRUE(anim.IsInState("Show"));
  EXPECT_FLOAT_EQ(anim.currentClipLength(), 0.5f);
  // Halfway through the clip the pose is halfway grown.
  for (int i = 0; i < 14; ++i) engine.Step();
  EXPECT_NEAR(anim.normalizedTime(), 0.5f, 1e-4f);
  EXPECT_NEAR(anim.CurrentPose().scale.x, 0.5f, 1e-4f);
  // At the end of the clip it moves on by itself.
  for (int i = 0; i < 15; ++i) engine.Step();
  EXPECT_TRUE(anim.IsInState("Shown"));
  EXPECT_FLOAT_EQ(anim.CurrentPose().scale.x, 1.0f);

  // A trigger with no transition from the current state waits until one uses it.
  anim.SetTrigger("show");
  engine.Step();
  EXPECT_TRUE(anim.IsInState("Shown"));
  anim.SetTrigger("hide");
  engine.Step();
  EXPECT_TRUE(anim.IsInState("Hide"));
  for (int i = 0; i < 15; ++i) engine.Step();
  // Back in Idle, the waiting "show" fires at once.
  EXPECT_TRUE(anim.IsInState("Show"));
}

TEST(Animator, BoolsHoldAStateWhileTheyAreSetAndResetTriggersAreForgotten) {
  cp::Engine engine;
  auto& anim = engine.scene().CreateObject("Dialog").Add<cp::Animator>(Dialog());
  anim.Play("Shown");
  anim.SetBool("alert", true);
  engine.Step();
  EXPECT_TRUE(anim.IsInState("Alert"));
  for (int i = 0; i < 90; ++i) engine.Step();  // a looping clip stays
  EXPECT_TRUE(anim.IsInState("Alert"));
  EXPECT_GT(anim.stateTime(), 1.0f);
  anim.SetBool("alert", false);
  engine.Step();
  EXPECT_TRUE(anim.IsInState("Shown"));

  anim.SetTrigger("hide");
  anim.ResetTrigger("hide");
  engine.Step();
  EXPECT_TRUE(anim.IsInState("Shown"));
  anim.Play("NoSuchState");  // logged, nothing changes
  EXPECT_TRUE(anim.IsInState("Shown"));
}

std::shared_ptr<cp::SkeletonData> Cannon() {
  auto d = std::make_shared<cp::SkeletonData>();
  d->name = "cannon";
  d->clips = {{"idle", 1.0f, cp::SkeletonEffect::Bob, 0.1f, {}, cp::Color::White()},
              {"fire", 0.3f, cp::SkeletonEffect::Recoil, 0.2f, {}, cp::Color::White()},
              {"vanish", 0.5f, cp::SkeletonEffect::FadeOut, 0.0f, {}, cp::Color::White()}};
  return d;
}

TEST(SkeletonAnimation, QueuedAnimationStartsWhenTheOnceAnimationEnds) {
  cp::Engine engine;
  auto& skel = engine.scene().CreateObject("Cannon").Add<cp::SkeletonAnimation>(Cannon());
  std::vector<std::string> completed;
  skel.onComplete = [&completed](int track, const std::string& name) {
    completed.push_back(std::to_string(track) + ":" + name);
  };
  ASSERT_NE(skel.SetAnimation(0, "fire", false), nullptr);
  ASSERT_NE(skel.AddAnimation(0, "idle", true, 0.0f), nullptr);
  engine.Step();  // frame 0: the step of the first frame is 1/60 s
  EXPECT_EQ(skel.GetCurrent(0)->animation, "fire");
  for (int i = 0; i < 16; ++i) engine.Step();  // 17/60 s < 0.3 s
  EXPECT_EQ(skel.GetCurrent(0)->animation, "fire");
  EXPECT_TRUE(completed.empty());
  engine.Step();  // 18/60 s = 0.3 s
  EXPECT_EQ(skel.GetCurrent(0)->animation, "idle");
  EXPECT_TRUE(skel.GetCurrent(0)->loop);
  EXPECT_EQ(completed, std::vector<std::string>{"0:fire"});
  // The loop plays on past its length and never reports completion.
  for (int i = 0; i < 150; ++i) engine.Step();
  EXPECT_EQ(skel.GetCurrent(0)->animation, "idle");
  EXPECT_GT(skel.GetCurrent(0)->time, 2.0f);
  EXPECT_EQ(completed.size(), 1u);
}

TEST(SkeletonAnimation, SetReplacesWhatPlaysAndDropsTheQueue) {
  cp::Engine engine;
  auto& skel = engine.scene().CreateObject("Cannon").Add<cp::SkeletonAnimation>(Cannon());
  skel.SetAnimation(1, "idle", true);
  skel.AddAnimation(1, "fire", false, 0.0f);  // after a looping entry: waits for its end (its duration)
  skel.Advance(0.5f);
  EXPECT_EQ(skel.GetCurrent(1)->animation, "idle");
  skel.SetAnimation(1, "vanish", false);
  skel.Advance(2.0f);
  EXPECT_EQ(skel.GetCurrent(1)->animation, "vanish");  // the queued "fire" was dropped
  EXPECT_TRUE(skel.GetCurrent(1)->complete());
  // A finished once-animation keeps its last pose: faded out.
  EXPECT_FLOAT_EQ(skel.CurrentPose().tint.a, 0.0f);
  // Unknown names change nothing.
  EXPECT_EQ(skel.SetAnimation(1, "dance", true), nullptr);
  EXPECT_EQ(skel.GetCurrent(1)->animation, "vanish");
  skel.ClearTrack(1);
  EXPECT_EQ(skel.GetCurrent(1), nullptr);
}

TEST(SkeletonAnimation, PositiveDelayCountsFromTheStartOfTheEntryBefore) {
  cp::SkeletonAnimation skel(Cannon());
  skel.SetAnimation(0, "idle", false);
  skel.AddAnimation(0, "fire", false, 0.25f);
  skel.Advance(0.2f);
  EXPECT_EQ(skel.GetCurrent(0)->animation, "idle");
  skel.Advance(0.1f);
  EXPECT_EQ(skel.GetCurrent(0)->animation, "fire");
  EXPECT_NEAR(skel.GetCurrent(0)->time, 0.05f, 1e-5f);  // the rest of the step is played on
  // A negative delay starts the next one that much before the end.
  cp::SkeletonAnimation early(Cannon());
  early.SetAnimation(0, "idle", false);
  early.AddAnimation(0, "fire", false, -0.25f);
  early.Advance(0.8f);
  EXPECT_EQ(early.GetCurrent(0)->animation, "fire");
}

TEST(SkeletonAnimation, TheRendererShowsTheTracksPose) {
  cp::Engine engine;
  cp::Object& o = engine.scene().CreateObject("Cannon");
  auto img = std::make_shared<cp::Image>(10, 10);
  o.Add<cp::SpriteRenderer>(cp::Sprite::Of(img));
  auto& skel = o.Add<cp::SkeletonAnimation>(Cannon());
  skel.SetAnimation(0, "fire", false);
  engine.Step();
  for (int i = 0; i < 2; ++i) engine.Step();  // 3/60 s into a 0.3 s recoil: pulled back
  cp::DrawList list;
  cp::DrawList still;
  const cp::Pose pose = skel.CurrentPose();
  EXPECT_LT(pose.offset.y, -0.1f);
  cp::WorldView view;
  view.width = view.height = 100;
  o.Get<cp::SpriteRenderer>()->Emit(list, view);
  skel.ClearTracks();
  o.Get<cp::SpriteRenderer>()->Emit(still, view);
  ASSERT_EQ(list.vertices().size(), 4u);
  ASSERT_EQ(still.vertices().size(), 4u);
  // Recoil moves the picture down the screen by offset × pixels per unit.
  EXPECT_NEAR(list.vertices()[0].y - still.vertices()[0].y, -pose.offset.y * view.pixelsPerUnit, 1e-3f);
}

}  // namespace
