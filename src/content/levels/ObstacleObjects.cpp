/*
 * Turns the hazard entries of a level's JSON into scene objects. For each kind a factory returns a
 * LevelObjectKind with two lambdas: check runs the settings through Settings and appends readable
 * faults, and build adds components to the entry's root object. The builders convert values
 * without testing them, so an entry has to pass check before it is built. Prefabs are registered
 * by name in the scene on first need and shared by later entries, and the components are handed
 * those names. AddObstacleKinds files the finished kinds under the names that levels use.
 */
#include "content/levels/ObstacleObjects.h"

#include <cmath>
#include <initializer_list>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/ChainLooks.h"
#include "content/art/Art.h"
#include "content/art/Obstacles.h"
#include "enemies/Obstacles.h"
#include "enemies/RubyIncrease.h"
#include "enemies/TimerCountdown.h"
#include "enemies/Timers.h"
#include "enemies/UltimateIceBoom.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/physics/TriggerVolume.h"
#include "platform/render/ParticleBurst.h"
#include "platform/scene/Behaviour.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "shell/fitting/ScreenFitting.h"
#include "util/JsonInput.h"
#include "util/TextFile.h"

namespace content {

using nlohmann::json;

namespace {

// Shows and hides another object together with its own.
class ShowWith : public cp::Behaviour {
 public:
  // An empty reference turns both callbacks into no-ops. That matters during setup, because
  // IceBoom adds the component first and assigns this field afterwards.
  cp::Ref<cp::Object> other;
  void OnEnable() override {
    if (other) other->SetActive(true);
  }
  void OnDisable() override {
    if (other) other->SetActive(false);
  }
};

// One entry's settings against the fields its kind knows.
class Settings {
 public:
  // The constructor already does the unknown-field check, so a kind without settings needs nothing
  // more than to construct one. It keeps references to s and faults, which must outlive it, while
  // field is copied. The settings must be an object when they hold anything, since key() throws on
  // the iterator of a JSON array.
  Settings(const json& s, const std::string& field, const char* kind, std::vector<std::string>& faults,
           std::initializer_list<const char*> known)
      : s_(s), field_(field), faults_(faults) {
    std::string list;
    // Joins the known names for the message: {"timed", "winOrLose"} becomes "timed, winOrLose",
    // and an empty list is reported as "none".
    for (const char* k : known) list += (list.empty() ? "" : ", ") + std::string(k);
    for (auto it = s.begin(); it != s.end(); ++it) {
      bool found = false;
      for (const char* k : known) found = found || it.key() == k;
      if (!found)
        Fault(PrintableText(it.key(), 40), std::string("unknown field of a ") + kind + " (expected " +
                                                (list.empty() ? std::string("none") : list) + ")");
    }
  }
  // Both bounds are inclusive, and a missing key passes because the builders supply a fallback for
  // it. With whole set, 5 is accepted but 5.0 is not, as JSON stores it as a floating-point
  // number.
  void Number(const char* key, double min, double max, const std::string& what, bool whole = false) {
    if (!s_.contains(key)) return;
    // Indexing a const json with a missing key is undefined, so the contains test above has to
    // come first.
    const json& v = s_[key];
    if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < min || v.get<double>() > max ||
        (whole && !v.is_number_integer()))
      Fault(key, "expected " + what + ", found " + JsonExcerpt(v));
  }
  // Numbers do not stand in for booleans: 0 and 1 are both reported. A missing key passes.
  void Flag(const char* key) {
    if (s_.contains(key) && !s_[key].is_boolean()) Fault(key, "expected true or false, found " + JsonExcerpt(s_[key]));
  }
  // Unlike Number and Flag, this reports a missing key, because the builders read point lists
  // without a fallback. Faults inside the list are gathered point by point, so one pass can report
  // several bad points.
  void Points(const char* key, std::size_t least) {
    const std::string what = "a list of at least " + std::to_string(least) + " point" + (least == 1 ? "" : "s") + " [x, y]";
    if (!s_.contains(key)) {
      Fault(key, "expected " + what + ", found nothing");
      return;
    }
    const json& v = s_[key];
    if (!v.is_array() || v.size() < least || v.size() > 100) {
      Fault(key, "expected " + what + " (at most 100), found " + JsonExcerpt(v));
      return;
    }
    for (std::size_t i = 0; i < v.size(); ++i) {
      // The shape is tested first, so the coordinate loop below is skipped for anything that isn't
      // a list of two or three entries. A third number is let through, and ReadPoints takes it as
      // z.
      bool ok = v[i].is_array() && v[i].size() >= 2 && v[i].size() <= 3;
      for (std::size_t k = 0; ok && k < v[i].size(); ++k) ok = v[i][k].is_number() && std::fabs(v[i][k].get<double>()) <= 1000.0;
      if (!ok) Fault(std::string(key) + "[" + std::to_string(i) + "]", "expected a point [x, y] within 1000 units, found " + JsonExcerpt(v[i]));
    }
  }
  // Gives one line per fault, prefixed with the entry's path; a bad third point of "vitri" ends up
  // as the path followed by ".vitri[2]: " and the message.
  void Fault(const std::string& key, const std::string& message) { faults_.push_back(field_ + "." + key + ": " + message); }

 private:
  const json& s_;
  std::string field_;
  std::vector<std::string>& faults_;
};

// The fallback also fixes the type: 60 makes T an int and 5.0f makes it a float. It covers a
// missing key alone; a key that is present with an unconvertible value makes get throw, which is
// what check guards against.
template <typename T>
T Get(const json& s, const char* key, T fallback) {
  return s.contains(key) ? s[key].get<T>() : fallback;
}

// Relies on Settings::Points having passed the list, since p[0] and p[1] are read without a size
// test. [2, 3] becomes (2, 3, 0).
std::vector<cp::Vec3> ReadPoints(const json& list) {
  std::vector<cp::Vec3> out;
  for (const json& p : list) out.push_back({p[0].get<float>(), p[1].get<float>(), p.size() > 2 ? p[2].get<float>() : 0.0f});
  return out;
}

// The picture is a child of parent, so positions set on it are relative to the entry. The default
// order of 4 matches the prefabs; the ice bomb uses 5 and its bar 6.
cp::Object& Picture(cp::Object& parent, const std::string& name, const cp::Sprite& sprite, int order = 4) {
  cp::Object& o = parent.scene().CreateObject(name, &parent);
  o.Add<cp::SpriteRenderer>(sprite).sortingOrder = order;
  return o;
}

// A text on an overlay canvas of its own, so the countdown shows whatever the interface holds.
cp::Object& OverlayText(cp::Object& canvasParent, const std::string& name, const std::string& text, int size,
                        cp::Vec2 anchor, cp::Vec2 pos, cp::Color color) {
  cp::Object& o = canvasParent.scene().CreateObject(name, &canvasParent);
  o.Add<cp::ui::RectTransform>(anchor, pos, cp::Vec2(520.0f, 80.0f));
  o.Add<cp::ui::Text>(text, size, color);
  return o;
}

// {"timed": seconds, "winOrLose": true when running out wins}
LevelObjectKind Countdown() {
  LevelObjectKind kind;
  kind.check = [](const json& s, const std::string& field, std::vector<std::string>& faults) {
    Settings f(s, field, "TimerCountdown", faults, {"timed", "winOrLose"});
    // Whole numbers are demanded because build reads this into an int, which would silently cut
    // 5.5 down to 5.
    f.Number("timed", 0, 100000, "whole seconds from 0 to 100000", true);
    f.Flag("winOrLose");
  };
  kind.build = [](cp::Object& root, const json& s) {
    cp::Scene& scene = root.scene();
    auto& timer = root.Add<TimerCountdown>();
    // Must be set before the text below is created, which prints it: without a "timed" setting the
    // label starts as "Timer:  60".
    timer.timed = Get(s, "timed", 60);
    timer._winOrLose = Get(s, "winOrLose", false);
    cp::Object& canvas = scene.CreateObject("TimerCanvas", &root);
    canvas.Add<cp::ui::RectTransform>().Stretch();
    canvas.Add<cp::ui::Canvas>().sortingOrder = 3;
    FitCanvas(canvas);
    timer.timerCountdown = OverlayText(canvas, "TimerText", "Timer:  " + std::to_string(timer.timed), 40, {0.5f, 1.0f},
                                       {0.0f, -255.0f}, cp::Color::White());
    timer.hurryUp = OverlayText(canvas, "HurryUp", "Hurry up!", 64, {0.5f, 0.5f}, {0.0f, 120.0f}, cp::Color::Hex(0xFF5A3CFF));
  };
  return kind;
}

// No settings: it draws 6, 7 or 8 when the level starts.
LevelObjectKind Bomb() {
  LevelObjectKind kind;
  kind.check = [](const json& s, const std::string& field, std::vector<std::string>& faults) {
    // The unused-looking variable is the whole check: with no known fields, whatever the entry
    // contains is reported.
    Settings f(s, field, "BombTime", faults, {});
  };
  kind.build = [](cp::Object& root, const json&) {
    // A fired ball that meets the bomb pops it like any obstacle, and the count stops with it.
    root.SetTag("vatcan");
    cp::TriggerVolume::AddSphere(root, 0.45f);
    auto& bomb = root.Add<BombTime>();
    // Names BombTimer0 to BombTimer8 are pushed in order, so an index into the list equals the
    // digit it shows.
    for (int n = 0; n <= 8; ++n) bomb.so.push_back("BombTimer" + std::to_string(n));
    // The picture starts on the digit 8, the highest value that can be drawn.
    bomb.timer = Picture(root, "BombTimer", art::BombTimerDigit(8));
  };
  return kind;
}

// {"time": seconds between balls, "point": [[x, y], ...]}
LevelObjectKind TimeBalls() {
  LevelObjectKind kind;
  kind.check = [](const json& s, const std::string& field, std::vector<std::string>& faults) {
    Settings f(s, field, "HienTimerBall", faults, {"time", "point"});
    // 0.05 is the smallest pause accepted, which keeps zero and negative intervals away from the
    // spawner.
    f.Number("time", 0.05, 100000, "seconds above 0");
    f.Points("point", 1);
  };
  kind.build = [](cp::Object& root, const json& s) {
    cp::Scene& scene = root.scene();
    // Several entries in one level share the prefab; the first one built registers it and the rest
    // find it here.
    if (!scene.HasTemplate("BallTime"))
      scene.RegisterTemplate("BallTime", [](cp::Object& ball) {
        ball.SetTag("BallTime");
        cp::TriggerVolume::AddSphere(ball, 0.3f);
        ball.Add<cp::SpriteRenderer>(art::TimeBall()).sortingOrder = 4;
      });
    auto& spawner = root.Add<HienTimerBall>();
    spawner.BallTime = "BallTime";
    spawner.time = Get(s, "time", 5.0f);
    // Has no fallback, so it depends on check having insisted on at least one point.
    spawner.point = ReadPoints(s["point"]);
  };
  return kind;
}

// {"timeL": seconds before it shows, "timeH": countdown length}
LevelObjectKind IceBoom() {
  LevelObjectKind kind;
  kind.check = [](const json& s, const std::string& field, std::vector<std::string>& faults) {
    Settings f(s, field, "UltimateIceBoom", faults, {"timeL", "timeH"});
    f.Number("timeL", 0, 100000, "seconds, 0 or more");
    f.Number("timeH", 0, 100000, "seconds, 0 or more");
  };
  kind.build = [](cp::Object& root, const json& s) {
    cp::Scene& scene = root.scene();
    // One test stands for both prefabs, as they are registered together. A further prefab put in
    // this block is covered by the same test.
    if (!scene.HasTemplate("IcePlaneCopy")) {
      scene.RegisterTemplate("IcePlaneCopy", [](cp::Object& o) { o.Add<cp::SpriteRenderer>(art::IceFlame()).sortingOrder = 4; });
      scene.RegisterTemplate("IceExplosionCopy", [](cp::Object& o) { AttachEffectLook(o, "BombExplosion"); });
    }
    auto& ice = root.Add<UltimateIceBoom>();
    ice.timeL = Get(s, "timeL", 1.0f);
    ice.timeH = Get(s, "timeH", 5.0f);
    ice.planeCopy = "IcePlaneCopy";
    ice.explosionCopy = "IceExplosionCopy";
    cp::Object& boss = Picture(root, "IceBomb", art::IceBomb(), 5);
    cp::Object& plane = Picture(root, "IceFlame", art::IceFlame(), 4);
    // The flame hangs 0.55 below the entry's position and carries the trigger itself, so the
    // trigger sits with the flame and not with the bomb.
    plane.SetLocalPosition({0.0f, -0.55f, 0.0f});
    plane.SetTag("Fire");
    cp::TriggerVolume::AddSphere(plane, 0.35f);
    cp::Object& explosion = root.scene().CreateObject("IceGlow", &root);
    AttachEffectLook(explosion, "BreakIce0");
    // The bomb, flame and glow start hidden and are then handed to the UltimateIceBoom component,
    // which gets them as references to objects that already exist.
    for (cp::Object* o : {&boss, &plane, &explosion}) o->SetActive(false);
    ice.boss = boss;
    ice.plane = plane;
    ice.explosion = explosion;
    // The bar above the bomb.
    cp::Object& bar = Picture(root, "IceBar", art::WhiteSprite(), 6);
    bar.SetLocalPosition({0.0f, 0.85f, 0.0f});
    bar.Get<cp::SpriteRenderer>()->color = cp::Color::Hex(0x7FD8FFFF);
    bar.Get<cp::SpriteRenderer>()->size = cp::Vec2(0.0f);
    bar.SetActive(false);
    boss.SetActive(false);
    root.Add<TimerNo>();
    // The bar is set through the class, not through the TimerNo just added, so it is shared state:
    // the ice bomb built last decides which bar it names.
    TimerNo::timeBar = bar;
    // The bar shows with the bomb.
    boss.Add<ShowWith>().other = bar;
  };
  return kind;
}

// The obstacle templates: a balloon, a stone block and a spiked one, all stopping fired balls.
void RegisterBlocks(cp::Scene& scene) {
  // VatChan stands for all three prefabs here, since they are registered in one go. This makes the
  // call cheap to repeat, and the builders that need a block call it first.
  if (scene.HasTemplate("VatChan")) return;
  // The appearing obstacle: a balloon that a fired ball pops.
  scene.RegisterTemplate("KhiCau", [](cp::Object& o) {
    o.SetTag("vatcan");
    cp::TriggerVolume::AddSphere(o, 0.36f);
    o.Add<cp::SpriteRenderer>(art::Balloon()).sortingOrder = 4;
  });
  scene.RegisterTemplate("VatChan", [](cp::Object& o) {
    o.SetTag("vatcan");
    cp::TriggerVolume::AddBox(o, {0.5f, 0.33f, 0.5f});
    o.Add<cp::SpriteRenderer>(art::StoneBlock()).sortingOrder = 4;
  });
  scene.RegisterTemplate("VatChanBoomp", [](cp::Object& o) {
    o.SetTag("vatcan");
    cp::TriggerVolume::AddSphere(o, 0.4f);
    o.Add<cp::SpriteRenderer>(art::SpikedBlock()).sortingOrder = 4;
  });
}

// Shared by the appearing and sideways kinds, whose builders both fall back to 2 seconds when the
// field is missing.
void CheckInterval(Settings& f) { f.Number("ThoiGianHien", 0.05, 100000, "seconds above 0"); }

// {"ThoiGianHien": seconds, "vitri": [three or more points]}
LevelObjectKind Appearing() {
  LevelObjectKind kind;
  kind.check = [](const json& s, const std::string& field, std::vector<std::string>& faults) {
    Settings f(s, field, "ConChanHienRa", faults, {"ThoiGianHien", "vitri", "distance"});
    CheckInterval(f);
    f.Number("distance", 0.05, 100000, "seconds above 0");
    f.Points("vitri", 3);
  };
  kind.build = [](cp::Object& root, const json& s) {
    RegisterBlocks(root.scene());
    auto& c = root.Add<ConChanHienRa>();
    c.boss = "KhiCau";
    // Read without a fallback; check guarantees the key and at least three points.
    c.vitri = ReadPoints(s["vitri"]);
    c.ThoiGianHien = Get(s, "ThoiGianHien", 2.0f);
    // The component's own initial value serves as the fallback, so a missing "distance" leaves it
    // as it was.
    c.distance = Get(s, "distance", c.distance);
  };
  return kind;
}

// {"ThoiGianHien": seconds, "speed": units per second}; obstacles start at the entry's position.
template <typename T>
LevelObjectKind Sideways(const char* name) {
  LevelObjectKind kind;
  // The lambda copies the pointer, not the text, so name must stay valid as long as the kind does.
  // The string literals passed by AddObstacleKinds do.
  kind.check = [name](const json& s, const std::string& field, std::vector<std::string>& faults) {
    // Only the plain sideways obstacles lend their pause to middle shooters.
    const bool lends = std::string(name) == "HienThiConChanKivoDiNgang";
    // For a kind that doesn't lend its pause, "distance" is left out of the known list and so is
    // reported as an unknown field.
    Settings f = lends ? Settings(s, field, name, faults, {"ThoiGianHien", "speed", "distance"})
                       : Settings(s, field, name, faults, {"ThoiGianHien", "speed"});
    CheckInterval(f);
    // Negative speeds are valid, and build passes the sign on unchanged.
    f.Number("speed", -1000, 1000, "a speed from -1000 to 1000 units per second");
    if (lends) f.Number("distance", 0.05, 100000, "seconds above 0");
  };
  kind.build = [](cp::Object& root, const json& s) {
    RegisterBlocks(root.scene());
    auto& c = root.Add<T>();
    c.VatChan = "VatChan";
    // Assigns the spiked block where T has such a member; for other types the requires test is
    // false and the statement is dropped at compile time. One builder can thus serve types with
    // different fields.
    if constexpr (requires { c.VatChanBoomp; }) c.VatChanBoomp = "VatChanBoomp";
    c.vitri = root.position();
    c.ThoiGianHien = Get(s, "ThoiGianHien", 2.0f);
    c.speed = Get(s, "speed", 1.0f);
    if constexpr (requires { c.distance; }) c.distance = Get(s, "distance", c.distance);
  };
  return kind;
}

// {"a": seconds hidden, "b": seconds shown}; the block stands at the entry's position.
LevelObjectKind Blinking() {
  LevelObjectKind kind;
  kind.check = [](const json& s, const std::string& field, std::vector<std::string>& faults) {
    Settings f(s, field, "TatHienVatChan", faults, {"a", "b"});
    // Both times are read as int in build, hence the demand for whole numbers. Zero is accepted.
    f.Number("a", 0, 100000, "whole seconds, 0 or more", true);
    f.Number("b", 0, 100000, "whole seconds, 0 or more", true);
  };
  kind.build = [](cp::Object& root, const json& s) {
    RegisterBlocks(root.scene());
    auto& t = root.Add<TatHienVatChan>();
    t.a = Get(s, "a", 2);
    t.b = Get(s, "b", 2);
    // The prefab must exist by now, which is why RegisterBlocks runs first. Being a child of root,
    // the block takes the entry's position.
    t.VatChan = root.scene().Instantiate("VatChan", &root);
  };
  return kind;
}

// A ruby bag at the entry's position: no settings.
LevelObjectKind RubyBagKind() {
  LevelObjectKind kind;
  kind.check = [](const json& s, const std::string& field, std::vector<std::string>& faults) {
    Settings f(s, field, "RubyIncrease", faults, {});
  };
  kind.build = [](cp::Object& root, const json&) {
    cp::Scene& scene = root.scene();
    // The first burst stands for all four, which are registered together.
    if (!scene.HasTemplate("RubyBurst1"))
      for (int n = 1; n <= 4; ++n)
        scene.RegisterTemplate("RubyBurst" + std::to_string(n), [n](cp::Object& o) {
          // n is this lambda's own copy; the loop variable is gone by the time a burst is
          // instantiated.
          o.Add<cp::ParticleBurst>(art::RubyBurst(n)).sortingOrder = 7;
        });
    cp::TriggerVolume::AddSphere(root, 0.42f);
    root.Add<cp::SpriteRenderer>(art::RubyBag()).sortingOrder = 4;
    auto& bag = root.Add<RubyIncrease>();
    bag.skeletoAnimation = root.Add<cp::SkeletonAnimation>(art::RubyBagSkeleton());
    // These names must match the templates registered above. Numbering starts at 1, so bursts[0]
    // is "RubyBurst1".
    for (int n = 1; n <= 4; ++n) bag.bursts.push_back("RubyBurst" + std::to_string(n));
  };
  return kind;
}

// A thunder charge at the entry's position: no settings. A fired ball that touches it is used up on
// it and turns the cannon's next ball into a thunder ball, the one shot an armoured boss feels.
LevelObjectKind ThunderChargeKind() {
  LevelObjectKind kind;
  kind.check = [](const json& s, const std::string& field, std::vector<std::string>& faults) {
    Settings f(s, field, "ItemBoomb", faults, {});
  };
  kind.build = [](cp::Object& root, const json&) {
    root.SetTag("ItemBoomb");
    cp::TriggerVolume::AddSphere(root, 0.3f);
    AttachBallLook(root, Sphere::Type::Thunder, 0);
  };
  return kind;
}

}  // namespace

// The keys are the same strings the factories put in their fault messages, so a rename has to be
// made in both places. Assigning through [] replaces a kind already filed under that name.
void AddObstacleKinds(std::map<std::string, LevelObjectKind>& kinds) {
  kinds["ConChanHienRa"] = Appearing();
  // The type argument selects the component, while the string decides whether "distance" is
  // allowed, so the two must agree.
  kinds["HienThiConChanKivoDiNgang"] = Sideways<HienThiConChanKivoDiNgang>("HienThiConChanKivoDiNgang");
  kinds["ConChanBossBan"] = Sideways<ConChanBossBan>("ConChanBossBan");
  kinds["TatHienVatChan"] = Blinking();
  kinds["TimerCountdown"] = Countdown();
  kinds["BombTime"] = Bomb();
  kinds["HienTimerBall"] = TimeBalls();
  kinds["UltimateIceBoom"] = IceBoom();
  kinds["RubyIncrease"] = RubyBagKind();
  kinds["ItemBoomb"] = ThunderChargeKind();
}

}  // namespace content
