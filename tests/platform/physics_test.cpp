// Trigger contacts: enter and exit on both objects, in a fixed order, also when a volume is
// switched off or its object goes away.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/physics/ContactSystem.h"
#include "platform/physics/TriggerVolume.h"
#include "platform/scene/Engine.h"

namespace {

using cp::Engine;
using cp::Object;
using cp::TriggerVolume;

struct Listener : cp::Behaviour {
  explicit Listener(std::vector<std::string>& log) : log(log) {}
  void OnTriggerEnter(Object& other) override { log.push_back(object().name() + "+" + other.name()); }
  void OnTriggerExit(Object& other) override { log.push_back(object().name() + "-" + other.name()); }
  std::vector<std::string>& log;
};

Object& Ball(Engine& e, std::vector<std::string>& log, const std::string& name, float x) {
  Object& o = e.scene().CreateObject(name);
  o.SetPosition({x, 0, 0});
  TriggerVolume::AddSphere(o, 0.25f);
  o.Add<Listener>(log);
  return o;
}

TEST(Contacts, EnterAndExitReachBothObjectsInCreationOrder) {
  std::vector<std::string> log;  // outlives the engine, whose teardown still logs
  Engine engine;
  Object& a = Ball(engine, log, "a", 0.0f);
  Object& b = Ball(engine, log, "b", 2.0f);
  engine.Step();
  EXPECT_TRUE(log.empty());
  b.SetPosition({0.5f, 0, 0});  // exactly touching counts
  engine.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"a+b", "b+a"}));
  engine.Step();
  EXPECT_EQ(log.size(), 2u);  // no repeat while they stay in touch
  log.clear();
  a.SetPosition({-1.0f, 0, 0});
  engine.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"a-b", "b-a"}));
}

TEST(Contacts, ExitsComeBeforeEntersAndPairsInVolumeOrder) {
  std::vector<std::string> log;  // outlives the engine, whose teardown still logs
  Engine engine;
  Object& a = Ball(engine, log, "a", 0.0f);
  Ball(engine, log, "b", 0.3f);
  Object& c = Ball(engine, log, "c", 5.0f);
  engine.Step();
  log.clear();
  a.SetPosition({5.3f, 0, 0});  // leaves b, meets c
  (void)c;
  engine.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"a-b", "b-a", "a+c", "c+a"}));
}

TEST(Contacts, SwitchingOffOrDeactivatingEndsTheContactForBoth) {
  for (bool deactivate : {false, true}) {
    std::vector<std::string> log;  // outlives the engine, whose teardown still logs
    Engine engine;
    Object& a = Ball(engine, log, "a", 0.0f);
    Ball(engine, log, "b", 0.3f);
    engine.Step();
    log.clear();
    if (deactivate) {
      a.SetActive(false);
    } else {
      a.Get<TriggerVolume>()->SetEnabled(false);
    }
    engine.Step();
    // The behaviours of a deactivated object still hear that its contacts ended.
    EXPECT_EQ(log, (std::vector<std::string>{"a-b", "b-a"})) << (deactivate ? "deactivated" : "switched off");
  }
}

TEST(Contacts, AContactWithADestroyedObjectEndsSilently) {
  std::vector<std::string> log;  // outlives the engine, whose teardown still logs
  Engine engine;
  Object& a = Ball(engine, log, "a", 0.0f);
  Object& b = Ball(engine, log, "b", 0.3f);
  engine.Step();
  log.clear();
  engine.scene().Destroy(b);
  engine.Step();
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(engine.scene().contacts().contactCount(), 0u);
  // A handler that destroys the other side stops further delivery for that pair.
  struct Eater : cp::Behaviour {
    void OnTriggerEnter(Object& other) override { scene().Destroy(other); }
  };
  a.Add<Eater>();
  Ball(engine, log, "c", 0.3f);
  engine.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"a+c"}));
}

TEST(Contacts, BoxesAndSpheresTouch) {
  std::vector<std::string> log;  // outlives the engine, whose teardown still logs
  Engine engine;
  Object& box = engine.scene().CreateObject("box");
  TriggerVolume::AddBox(box, {1.0f, 1.0f, 1.0f});
  box.Add<Listener>(log);
  Object& ball = Ball(engine, log, "ball", 1.2f);
  engine.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"box+ball", "ball+box"}));
  ball.SetPosition({1.2f, 1.2f, 0.0f});  // the corner is 0.28 away: no longer touching
  engine.Step();
  EXPECT_EQ(log.back(), "ball-box");
}

}  // namespace

namespace {

TEST(Contacts, StrayVolumesFarAwayDoNotDisturbThePass) {
  std::vector<std::string> log;  // outlives the engine, whose teardown still logs
  cp::Engine engine;
  Ball(engine, log, "a", 0.0f);
  Ball(engine, log, "b", 0.4f);
  Ball(engine, log, "far", 1.0e7f);
  Ball(engine, log, "nan", std::nanf(""));
  engine.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"a+b", "b+a"}));
}

}  // namespace

namespace {

// What touching means, pair by pair, from the objects' own world transforms.
bool TouchByDefinition(const TriggerVolume& a, const TriggerVolume& b) {
  auto centre = [](const TriggerVolume& v) { return v.object().TransformPoint(v.center()); };
  auto scale = [](const TriggerVolume& v) { return glm::abs(v.object().lossyScale()); };
  const cp::Vec3 ca = centre(a), cb = centre(b), sa = scale(a), sb = scale(b);
  const bool sphereA = a.shape() == TriggerVolume::Shape::Sphere, sphereB = b.shape() == TriggerVolume::Shape::Sphere;
  auto radius = [](const TriggerVolume& v, const cp::Vec3& s) { return v.radius() * std::max({s.x, s.y, s.z}); };
  if (sphereA && sphereB) {
    const cp::Vec3 d = ca - cb;
    const float r = radius(a, sa) + radius(b, sb);
    return d.x * d.x + d.y * d.y + d.z * d.z <= r * r;
  }
  if (!sphereA && !sphereB) {
    const cp::Vec3 d = glm::abs(ca - cb), h = a.halfExtents() * sa + b.halfExtents() * sb;
    return d.x <= h.x && d.y <= h.y && d.z <= h.z;
  }
  const TriggerVolume& s = sphereA ? a : b;
  const TriggerVolume& box = sphereA ? b : a;
  const cp::Vec3 c = sphereA ? ca : cb, bc = sphereA ? cb : ca;
  const cp::Vec3 h = box.halfExtents() * (sphereA ? sb : sa);
  const cp::Vec3 n = glm::clamp(c, bc - h, bc + h), e = n - c;
  const float r = radius(s, sphereA ? sa : sb);
  return e.x * e.x + e.y * e.y + e.z * e.z <= r * r;
}

// Crowds of balls of a few sizes (some under moved, turned and scaled parents), a few boxes, one
// over the whole crowd, volumes switched off or deactivated, one with a broken position, and a row
// of balls that just touch: every frame, the contacts are exactly the touching pairs (to the last
// bit of the objects' own transforms), and each begins and ends once.
TEST(Contacts, ManyVolumesMeetExactlyTheOnesTheyTouch) {
  for (unsigned seed = 1; seed <= 3; ++seed) {
    std::vector<std::string> log;
    Engine engine(seed);
    cp::Random& rng = engine.random();
    std::vector<TriggerVolume*> volumes;
    Object& chain = engine.scene().CreateObject("chain");
    chain.SetPosition({0.3f, -0.2f, 0.0f});
    Object& turned = engine.scene().CreateObject("turned");
    turned.SetAngleZ(30.0f);
    turned.SetLocalScale({1.5f, 1.5f, 1.0f});
    Object& screen = engine.scene().CreateObject("screen");
    volumes.push_back(&TriggerVolume::AddBox(screen, {3.0f, 5.0f, 1.0f}));
    for (int i = 0; i < 150; ++i) {
      const int kind = rng.Range(0, 10);
      Object* parent = kind < 4 ? &chain : kind < 5 ? &turned : nullptr;
      Object& o = engine.scene().CreateObject("v" + std::to_string(i), parent);
      o.SetLocalPosition({rng.Range(-3.5f, 3.5f), rng.Range(-5.5f, 5.5f), kind == 9 ? 0.3f : 0.0f});
      if (kind == 8) {
        volumes.push_back(&TriggerVolume::AddBox(o, {rng.Range(0.1f, 0.8f), rng.Range(0.1f, 0.4f), 0.5f}));
      } else {
        const float r = i % 25 == 0 ? 0.45f : kind == 7 ? 0.36f : 0.26f;
        volumes.push_back(&TriggerVolume::AddSphere(o, r, kind == 6 ? cp::Vec3(0.1f, 0.0f, 0.0f) : cp::Vec3(0.0f)));
      }
      o.Add<Listener>(log);
    }
    Ball(engine, log, "nan", std::nanf(""));
    // A still row of balls that just touch, as a chain lays them, under a parent of its own.
    Object& row = engine.scene().CreateObject("row");
    row.SetPosition({-2.1f, 6.7f, 0.0f});
    const std::size_t moving = volumes.size();
    for (int k = 0; k < 10; ++k) {
      Object& o = engine.scene().CreateObject("row" + std::to_string(k), &row);
      o.SetLocalPosition({0.52f * static_cast<float>(k), 0.0f, 0.0f});
      volumes.push_back(&TriggerVolume::AddSphere(o, 0.26f));
      o.Add<Listener>(log);
    }
    std::map<std::pair<const Object*, const Object*>, bool> touching;
    for (int frame = 0; frame < 8; ++frame) {
      log.clear();
      engine.Step();
      std::size_t expected = 0, changes = 0;
      for (std::size_t i = 0; i < volumes.size(); ++i)
        for (std::size_t j = i + 1; j < volumes.size(); ++j) {
          const TriggerVolume& a = *volumes[i];
          const TriggerVolume& b = *volumes[j];
          const bool live = a.enabled() && b.enabled() && a.object().activeInHierarchy() && b.object().activeInHierarchy();
          const bool now = live && TouchByDefinition(a, b);
          bool& was = touching[{&a.object(), &b.object()}];
          // The screen's box has no listener: a change shows once, on the ball's side.
          changes += now != was ? (&a.object() == &screen ? 1u : 2u) : 0u;
          was = now;
          expected += now ? 1u : 0u;
        }
      ASSERT_EQ(engine.scene().contacts().contactCount(), expected) << "seed " << seed << ", frame " << frame;
      ASSERT_EQ(log.size(), changes) << "seed " << seed << ", frame " << frame;
      // Everything drifts a little, some volumes switch off and on, the turned parent turns.
      for (std::size_t k = 0; k < moving; ++k) {
        TriggerVolume* v = volumes[k];
        Object& o = v->object();
        o.SetLocalPosition(o.localPosition() + cp::Vec3(rng.Range(-0.05f, 0.05f), rng.Range(-0.05f, 0.05f), 0.0f));
        if (rng.Range(0, 40) == 0) v->SetEnabled(!v->enabled());
      }
      turned.SetAngleZ(turned.angleZ() + 7.0f);
      if (frame == 5) chain.SetActive(false);
      if (frame == 8) chain.SetActive(true);
    }
  }
}

}  // namespace
