// Objects, hierarchy, hooks, destruction and weak references on the real frame loop.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/core/Random.h"
#include "platform/render/Pose.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Lifetime.h"

namespace {

using cp::Engine;
using cp::Object;
using cp::Vec3;

// Records its hooks into a shared log.
struct Recorder : cp::Behaviour {
  // The log is held by reference, so it must outlive the recorder.
  explicit Recorder(std::vector<std::string>& log, std::string name) : log(log), name(std::move(name)) {}
  void Awake() override { log.push_back(name + ".Awake"); }
  void OnEnable() override { log.push_back(name + ".OnEnable"); }
  void Start() override { log.push_back(name + ".Start"); }
  void Update() override { log.push_back(name + ".Update"); }
  void LateUpdate() override { log.push_back(name + ".LateUpdate"); }
  void OnDisable() override { log.push_back(name + ".OnDisable"); }
  void OnDestroy() override { log.push_back(name + ".OnDestroy"); }
  // One log for several recorders puts their calls in a single sequence, which lets a test compare
  // the order across objects and not just within one.
  std::vector<std::string>& log;
  std::string name;
};

TEST(Scene, HooksRunInFrameOrderAndCreationOrder) {
  std::vector<std::string> log;  // outlives the engine, whose teardown still logs
  Engine engine;
  engine.scene().CreateObject("a").Add<Recorder>(log, "a");
  engine.scene().CreateObject("b").Add<Recorder>(log, "b");
  // Awake and OnEnable run inside Add when the object is active, so a is finished before b exists.
  // Start is held back until the next step.
  EXPECT_EQ(log, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
  log.clear();
  engine.Step();
  // Each phase goes through all objects before the next begins: b has started before a gets its
  // first Update.
  EXPECT_EQ(log, (std::vector<std::string>{"a.Start", "b.Start", "a.Update", "b.Update", "a.LateUpdate",
                                           "b.LateUpdate"}));
}

TEST(Scene, TemplateHooksWaitUntilTheWholeObjectIsBuilt) {
  std::vector<std::string> log;  // outlives the engine, whose teardown still logs
  Engine engine;
  // Starts at -1 so that an Awake that never ran can be told from one that saw no children.
  int childrenSeenInAwake = -1;
  struct Probe : cp::Behaviour {
    int* seen;
    explicit Probe(int* s) : seen(s) {}
    void Awake() override { *seen = static_cast<int>(object().children().size()); }
  };
  engine.scene().RegisterTemplate("Thing", [&](Object& root) {
    root.SetTag("Sphere");
    // Added before the child on purpose: if Awake ran straight from Add, as it does outside a
    // template, the probe would count 0 children instead of 1.
    root.Add<Probe>(&childrenSeenInAwake);
    engine.scene().CreateObject("child", &root).Add<Recorder>(log, "child");
  });
  Object& o = engine.scene().Instantiate("Thing", Vec3(1, 2, 0));
  EXPECT_EQ(childrenSeenInAwake, 1);
  EXPECT_EQ(o.tag(), "Sphere");
  EXPECT_EQ(o.position(), Vec3(1, 2, 0));
  EXPECT_EQ(engine.scene().FindWithTag("Sphere"), &o);
  EXPECT_EQ(log.front(), "child.Awake");
  EXPECT_THROW(engine.scene().Instantiate("Nope"), std::out_of_range);
}

TEST(Scene, AnObjectDestroyedByItsOwnAwakeWakesNothingElse) {
  // The second copy of a singleton removes itself as it wakes: nothing else of it may register.
  std::vector<std::string> log;
  Engine engine;
  struct SelfDestroyer : cp::Behaviour {
    void Awake() override { scene().Destroy(object()); }
  };
  engine.scene().RegisterTemplate("Copy", [&](Object& root) {
    // Comes first so that it wakes before the sibling and the child, which then have to be
    // skipped.
    root.Add<SelfDestroyer>();
    root.Add<Recorder>(log, "sibling");
    engine.scene().CreateObject("child", &root).Add<Recorder>(log, "child");
  });
  // The returned reference can still be used to make a Ref, since a destroyed object is freed only
  // at the end of the frame; the Ref reads as empty at once.
  cp::Ref<Object> copy(engine.scene().Instantiate("Copy"));
  EXPECT_FALSE(copy);
  engine.Step();
  EXPECT_EQ(engine.scene().liveObjectCount(), 0u);
  // Not even OnDisable or OnDestroy may appear, as these recorders never woke. The front() in the
  // message is evaluated only on failure, when the log has an entry.
  EXPECT_TRUE(log.empty()) << log.front();
}

TEST(Scene, WorldTransformsFollowParentsAndReparentingKeepsWorldPosition) {
  Engine engine;
  Object& parent = engine.scene().CreateObject("parent");
  parent.SetPosition({1, 1, 0});
  parent.SetAngleZ(90.0f);
  parent.SetLocalScale(Vec3(2.0f));
  Object& child = engine.scene().CreateObject("child", &parent);
  child.SetLocalPosition({1, 0, 0});
  // The child's (1, 0, 0) is scaled by 2 to (2, 0, 0), turned by 90° to (0, 2, 0), then moved by
  // the parent's (1, 1, 0) to (1, 3, 0).
  const Vec3 world = child.position();
  EXPECT_NEAR(world.x, 1.0f, 1e-5f);
  EXPECT_NEAR(world.y, 3.0f, 1e-5f);
  // With true the world placement is kept, so the parent's scale of 2 passes into the child's own
  // local scale. Going back under the parent divides it out again and restores the local position
  // (1, 0, 0).
  child.SetParent(nullptr, true);
  EXPECT_NEAR(child.position().y, 3.0f, 1e-5f);
  EXPECT_NEAR(child.localScale().x, 2.0f, 1e-5f);
  child.SetParent(&parent, true);
  EXPECT_NEAR(child.localPosition().x, 1.0f, 1e-5f);
  EXPECT_NEAR(child.localPosition().y, 0.0f, 1e-5f);
  child.SetParent(&parent, false);
  parent.SetParent(&child);  // a cycle is refused
  EXPECT_EQ(parent.parent(), nullptr);
}

TEST(Scene, DestroyedObjectsReadAsGoneAtOnceAndAreFreedAtFrameEnd) {
  std::vector<std::string> log;  // outlives the engine, whose teardown still logs
  Engine engine;
  Object& parent = engine.scene().CreateObject("parent");
  Object& child = engine.scene().CreateObject("child", &parent);
  auto& rec = child.Add<Recorder>(log, "child");
  cp::Ref<Object> parentRef(parent);
  cp::Ref<Recorder> childRef(rec);
  engine.Step();
  log.clear();
  engine.scene().Destroy(parent);
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(childRef);
  EXPECT_EQ(childRef.get(), nullptr);
  // Destroying the parent reaches the child's hooks before Destroy returns, without waiting for a
  // step.
  EXPECT_EQ(log, (std::vector<std::string>{"child.OnDisable", "child.OnDestroy"}));
  EXPECT_EQ(engine.scene().Find("child"), nullptr);
  engine.Step();
  EXPECT_EQ(engine.scene().liveObjectCount(), 0u);
  EXPECT_EQ(engine.scene().objects().size(), 0u);
}

// A singleton that forgets itself in OnDestroy must be forgotten when its whole engine goes away,
// or the next engine (the next test, the next run) would reach into freed memory.
TEST(Scene, ObjectsAliveWhenTheSceneEndsHearTheirDestroyHooks) {
  std::vector<std::string> log;
  {
    Engine engine;
    engine.scene().CreateObject("a").Add<Recorder>(log, "a");
    engine.scene().CreateObject("destroyed-before").Add<Recorder>(log, "b");
    engine.Step();
    log.clear();
    engine.scene().Destroy(*engine.scene().Find("destroyed-before"));
    // Drops b's own destroy hooks. No step follows, so b has not been freed by a frame's end when
    // the engine goes, and the check below shows that its hooks are not called a second time.
    log.clear();
  }
  EXPECT_EQ(log, (std::vector<std::string>{"a.OnDisable", "a.OnDestroy"}));
}

// An effect template removes itself after a second unless whoever places it asks for longer.
TEST(Scene, ALifetimeChangedBeforeTheFirstFrameIsTheOneThatCounts) {
  Engine engine;
  engine.scene().RegisterTemplate("fx", [](Object& root) { root.Add<cp::Lifetime>(1.0); });
  Object& fx = engine.scene().Instantiate("fx");
  cp::Ref<Object> ref(fx);
  // Set after Instantiate has returned, so the component must not fix its end time from the 1.0 it
  // was built with.
  fx.Get<cp::Lifetime>()->seconds = 3.0;
  // The first step runs tick 0, so 180 steps end on tick 179. Three seconds are up at tick 180,
  // which is the next step.
  for (int i = 0; i < 3 * 60; ++i) engine.Step();
  EXPECT_TRUE(ref);
  engine.Step();
  EXPECT_FALSE(ref);
}

TEST(Scene, DelayedDestroyHappensInTheFrameItIsDue) {
  Engine engine;
  engine.Step();
  Object& o = engine.scene().CreateObject("o");
  cp::Ref<Object> ref(o);
  engine.scene().Destroy(o, 0.5);
  // The object is made at tick 0 and 0.5 s is 30 ticks: 29 steps reach tick 29, and the thirtieth
  // removes it.
  for (int i = 0; i < 29; ++i) engine.Step();
  EXPECT_TRUE(ref);
  engine.Step();
  EXPECT_FALSE(ref);
}

TEST(Scene, InactiveObjectsSkipUpdatesAndWakeWhenActivated) {
  std::vector<std::string> log;  // outlives the engine, whose teardown still logs
  Engine engine;
  Object& o = engine.scene().CreateObject("o");
  o.SetActive(false);
  o.Add<Recorder>(log, "r");
  engine.Step();
  EXPECT_TRUE(log.empty());
  o.SetActive(true);
  // The hooks missed while inactive are made up inside SetActive itself, before any step.
  EXPECT_EQ(log, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  engine.Step();
  EXPECT_EQ(log.back(), "r.LateUpdate");
  log.clear();
  o.SetActive(false);
  EXPECT_EQ(log, (std::vector<std::string>{"r.OnDisable"}));
}

TEST(Scene, LoadingASceneKeepsOnlyPersistentObjects) {
  Engine engine;
  int builds = 0;
  engine.scene().RegisterScene(0, "Home", [&](cp::Scene& s) {
    ++builds;
    s.CreateObject("home thing");
  });
  engine.scene().LoadSceneNow(0);
  Object& keeper = engine.scene().CreateObject("keeper");
  keeper.DontDestroyOnLoad();
  engine.scene().LoadScene(0);
  engine.Step();
  EXPECT_EQ(builds, 2);
  EXPECT_NE(engine.scene().Find("keeper"), nullptr);
  // Objects carry the tag "Untagged" unless given another. The two are the keeper and the newly
  // built thing; a third would be the one from the first load.
  EXPECT_EQ(engine.scene().FindAllWithTag("Untagged").size(), 2u);
}

}  // namespace

namespace {

// Has no PoseSource part, so looking for one on it has to give null.
struct Posed : cp::Component {};
// A component whose PoseSource part does not start where its Component part does.
struct PosedSecond : cp::Component, cp::PoseSource {
  cp::Pose CurrentPose() const override { return {}; }
};
// With the bases in this order the PoseSource part lies before the Component part, so the cast
// from Component must move the pointer the opposite way from PosedSecond. One offset used for both
// types would be wrong.
struct PosedFirst : cp::PoseSource, cp::Component {
  cp::Pose CurrentPose() const override { return {}; }
};

}  // namespace

// Lookups by type answer as dynamic_cast does, for every concrete type, however often asked.
TEST(Scene, ComponentLookupsAnswerAsDynamicCast) {
  Engine e;
  Object& o = e.scene().CreateObject("o");
  auto& plain = o.Add<Posed>();
  auto& second = o.Add<PosedSecond>();
  auto& first = o.Add<PosedFirst>();
  for (int round = 0; round < 3; ++round) {
    for (const auto& c : o.components()) {
      EXPECT_EQ(cp::As<cp::PoseSource>(c.get()), dynamic_cast<cp::PoseSource*>(c.get()));
      EXPECT_EQ(cp::As<const PosedFirst>(c.get()), dynamic_cast<const PosedFirst*>(c.get()));
      EXPECT_EQ(cp::As<cp::Component>(c.get()), c.get());
    }
    EXPECT_EQ(o.Get<Posed>(), &plain);
    // With two matches Get answers with the one added first, and GetAll keeps the order of adding.
    EXPECT_EQ(o.Get<cp::PoseSource>(), static_cast<cp::PoseSource*>(&second));
    EXPECT_EQ(o.GetAll<cp::PoseSource>(), (std::vector<cp::PoseSource*>{&second, &first}));
    EXPECT_EQ(o.Get<cp::Behaviour>(), nullptr);
  }
  EXPECT_EQ(cp::As<cp::PoseSource>(static_cast<cp::Component*>(nullptr)), nullptr);
}

TEST(Random, AnInclusiveRangeDrawsAsTheHalfOpenOneAndReachesTheLargestInt) {
  constexpr int TOP = std::numeric_limits<int>::max();
  // Equal seeds keep the two generators in step: the 200 results agree only if both calls map a
  // draw alike and use up the same amount of the sequence.
  cp::Random a(5), b(5);
  for (int i = 0; i < 200; ++i) EXPECT_EQ(a.RangeInclusive(24, 28), b.Range(24, 29));
  cp::Random r(9);
  // The range cannot be handed on as a half-open one by adding 1 to its upper end, because TOP + 1
  // overflows int.
  EXPECT_EQ(r.RangeInclusive(TOP, TOP), TOP);
  EXPECT_EQ(r.RangeInclusive(7, 3), 7);  // an empty range gives its lower end
  bool high = false;
  for (int i = 0; i < 200; ++i) {
    // 0 to TOP holds 2^31 values, one more than an int can count, so a width kept in an int would
    // overflow.
    const int v = r.RangeInclusive(0, TOP);
    EXPECT_GE(v, 0);
    high = high || v > TOP / 2;
  }
  // Shows that the upper half of the range is reached too. The seed is fixed, so the outcome is
  // the same on every run.
  EXPECT_TRUE(high);
}
