// Trigger contacts: enter and exit on both objects, in a fixed order, also when a volume is
// switched off or its object goes away.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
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
