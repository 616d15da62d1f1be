/*
 * Builds the registry of object kinds a level can place, each a pair of functions: check tests the
 * JSON settings and collects faults, build turns settings that passed into components on a root
 * object. Build functions read required keys directly, so check must come first. Enemies refer to
 * their shots by template name, so their build functions call RegisterEnemyTemplates, which fills
 * the scene once with the shots, hit effects and pathed projectiles behind those names.
 * LevelObjectKinds creates the registry on first use and lets the obstacle and boss code add their
 * kinds.
 */
#include "content/levels/LevelObjects.h"

#include "content/levels/BossObjects.h"
#include "content/levels/ObstacleObjects.h"

#include <cmath>
#include <initializer_list>

#include <nlohmann/json.hpp>

#include "content/ChainLooks.h"
#include "content/art/Art.h"
#include "content/art/Enemies.h"
#include "content/art/Items.h"
#include "enemies/CannonMovers.h"
#include "enemies/Enemy.h"
#include "enemies/MoveLaser.h"
#include "enemies/Projectiles.h"
#include "enemies/Shooters.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/physics/TriggerVolume.h"
#include "platform/render/ParticleBurst.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Controls.h"
#include "util/JsonInput.h"
#include "util/TextFile.h"

namespace content {

using nlohmann::json;

namespace {

// A still picture on the backdrop: {"look": name, "scale": number}.
LevelObjectKind Decoration() {
  LevelObjectKind kind;
  // Expects an object, since it.key() throws on an array. Both fields are optional and any other
  // key is a fault.
  kind.check = [](const json& s, const std::string& field, std::vector<std::string>& faults) {
    for (auto it = s.begin(); it != s.end(); ++it) {
      const std::string& key = it.key();
      if (key == "look") {
        if (!it->is_string()) faults.push_back(field + ".look: expected a look name (a string), found " + JsonExcerpt(*it));
      } else if (key == "scale") {
        if (!it->is_number() || it->get<double>() <= 0.0)
          faults.push_back(field + ".scale: expected a number above 0, found " + JsonExcerpt(*it));
      } else {
        faults.push_back(field + "." + PrintableText(key, 40) + ": unknown field (expected look or scale)");
      }
    }
  };
  kind.build = [](cp::Object& root, const json& s) {
    // A missing scale means 1, the picture's own size.
    const float scale = s.contains("scale") ? s["scale"].get<float>() : 1.0f;
    root.SetLocalScale(cp::Vec3(scale));
    AttachDecorationLook(root, s.contains("look") ? s["look"].get<std::string>() : std::string());
  };
  return kind;
}

// --- enemy shots ---

struct ShotKind {
  // Both the value a level file writes for a shot and the end of its template name: "Ball1"
  // becomes "Shot/Ball1". The tag may differ, as BallSprite carries "Ball".
  const char* name;
  const char* tag;  // what the cannon or a chain ball reacts to
  art::ShotLook look;
  float radius;
};

// Which cannon or ball effect each shot carries:
//   "Ball"      slows the cannon (balls fly at 0.3 of their speed for 2.5 s)
//   "Ball1"     blocks the cannon for 2.5 s; a fired ball that meets it shoots it down
//   "BallLaser" blocks the cannon for 4 s
//   "Bullet"    freezes the chain ball it touches (or adds a layer of ice)
//   "thunder2"  hides the colour of the chain ball it touches
const ShotKind SHOTS[] = {
    {"Ball", "Ball", art::ShotLook::IceOrb, 0.22f},
    {"Ball1", "Ball1", art::ShotLook::Spike, 0.24f},
    {"BallSprite", "Ball", art::ShotLook::StarShot, 0.2f},
    {"BallLaser", "BallLaser", art::ShotLook::Laser, 0.3f},
    {"BallLaser1", "BallLaser", art::ShotLook::Laser, 0.3f},
    {"BallSkullPhai", "Ball1", art::ShotLook::Skull, 0.2f},
    {"BallSkullTrai", "Ball1", art::ShotLook::Skull, 0.2f},
    {"BallBossKunai", "Ball", art::ShotLook::Kunai, 0.2f},
    {"BallBossKunai1", "Bullet", art::ShotLook::IceBlade, 0.18f},
    {"MoveNgang", "thunder2", art::ShotLook::Shadow, 0.18f},
    {"MoveDown", "Ball1", art::ShotLook::Bomb, 0.24f},
};

// The tags a pathed projectile may carry: the three the cannon reacts to.
const char* const PATHED_TAGS[] = {"Ball", "Ball1", "BallLaser"};

// Returns a pointer into the static table, so it stays valid, or null for an unknown name. The
// match is exact, case included.
const ShotKind* FindShot(const std::string& name) {
  for (const ShotKind& k : SHOTS)
    if (name == k.name) return &k;
  return nullptr;
}

std::string ShotNames() {
  std::string list;
  for (const ShotKind& k : SHOTS) list += (list.empty() ? "" : ", ") + std::string(k.name);
  return list;
}

// Named after the look and not the kind, so kinds that look alike share one hit effect, as
// BallLaser and BallLaser1 do.
std::string HitTemplate(art::ShotLook look) { return "Shot/Hit" + std::to_string(static_cast<int>(look)); }

// The sorting orders in this code are 2 for the spawner and the cannon buttons, 3 for enemy
// bodies, 6 for shots and 7 for hit bursts; keep a new picture in step with them.
void AttachShotLook(cp::Object& root, art::ShotLook look) {
  auto& r = root.Add<cp::SpriteRenderer>(art::ShotSprite(look));
  r.sortingOrder = 6;
}

// Registers one shot kind with T as its behaviour. The builder keeps its own copy of the table
// row, so it does not depend on the reference passed in.
template <typename T>
void RegisterShot(cp::Scene& scene, const ShotKind& k) {
  scene.RegisterTemplate(ShotTemplate(k.name), [k](cp::Object& root) {
    root.SetTag(k.tag);
    auto& shot = root.Add<T>();
    // Only some shot types have a CryEmo member; the test is made at compile time, so the others
    // still compile and simply get no hit effect name.
    if constexpr (requires { shot.CryEmo; }) shot.CryEmo = HitTemplate(k.look);
    cp::TriggerVolume::AddSphere(root, k.radius);
    AttachShotLook(root, k.look);
  });
}

// --- settings of the enemies ---

// Checks one entry's settings against the fields its kind knows, collecting faults that name the
// field and what was expected.
class Fields {
 public:
  // The search for unknown keys happens in the constructor, so a kind without settings needs no
  // more than a Fields object with an empty list. The settings must be an object, because it.key()
  // throws on an array.
  Fields(const json& s, const std::string& field, const char* kind, std::vector<std::string>& faults,
         std::initializer_list<const char*> known)
      : s_(s), field_(field), kind_(kind), faults_(faults) {
    std::string list;
    for (const char* k : known) list += (list.empty() ? "" : ", ") + std::string(k);
    for (auto it = s.begin(); it != s.end(); ++it) {
      bool found = false;
      for (const char* k : known) found = found || it.key() == k;
      if (!found) faults_.push_back(Name(PrintableText(it.key(), 40)) + ": unknown field of a " + kind_ + " (expected " +
                                    (list.empty() ? std::string("none") : list) + ")");
    }
  }

  // Seconds above 0 (or 0 and more).
  void Seconds(const char* key, const char* what, bool zeroAllowed = false) {
    // A missing key passes, so a caller that requires the field has to test for it. The type test
    // comes first because get<double> throws on a string, and values above 1e5 are refused too.
    if (!s_.contains(key)) return;
    const json& v = s_[key];
    if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < 0.0 ||
        (!zeroAllowed && v.get<double>() <= 0.0) || v.get<double>() > 1e5)
      Expected(key, std::string(what) + " in seconds, " + (zeroAllowed ? "0 or more" : "above 0"), v);
  }
  void Speed(const char* key, bool required = false) {
    if (!s_.contains(key)) {
      if (required) Missing(key, "a speed above 0 (world units per second)");
      return;
    }
    const json& v = s_[key];
    // Written as !(v > 0) so that NaN fails along with 0 and negative numbers.
    if (!v.is_number() || !(v.get<double>() > 0.0) || v.get<double>() > 1000.0)
      Expected(key, "a speed above 0 (world units per second)", v);
  }
  void Count(const char* key, const char* what) {
    if (!s_.contains(key)) return;
    const json& v = s_[key];
    // The limit of 1000000 keeps the value within an int, which is how TopShooter reads it. Whole
    // numbers written as 5.0 are refused, as they are stored as floating point.
    if (!v.is_number_integer() || v.get<long long>() < 0 || v.get<long long>() > 1000000)
      Expected(key, std::string(what) + ", a whole number 0 or more", v);
  }
  void Shot(const char* key) {
    if (!s_.contains(key)) return;
    const json& v = s_[key];
    // The string test guards the get, and the fault lists the names from the shot table, so a new
    // row shows up in the message by itself.
    if (!v.is_string() || !FindShot(v.get<std::string>())) Expected(key, "a shot kind (" + ShotNames() + ")", v);
  }
  void Point(const char* key, bool required, const char* what) { PointIn(s_, Name(key), key, required, what); }
  // The tag becomes part of a template name in PathedSpawnerKind, so PATHED_TAGS must match the
  // tags RegisterEnemyTemplates registers.
  void Tag(const char* key) {
    if (!s_.contains(key)) return;
    const json& v = s_[key];
    bool ok = false;
    for (const char* t : PATHED_TAGS) ok = ok || (v.is_string() && v.get<std::string>() == t);
    if (!ok) Expected(key, "a shot tag the cannon reacts to (\"Ball\", \"Ball1\" or \"BallLaser\")", v);
  }
  // The laser mover's waypoints and speed: {"A": [x, y], "B": [x, y], "C": [x, y], "speed": s}.
  void Mover(const char* key) {
    // A and B are required because the build step reads them directly, while C may be missing.
    // Each fault names the inner field, as in "mover.A" after the entry's own path.
    if (!s_.contains(key)) return;
    const json& m = s_[key];
    const std::string name = Name(key);
    if (!m.is_object()) {
      faults_.push_back(name + ": expected the laser mover's waypoints {\"A\", \"B\", \"C\", \"speed\"}, found " + JsonExcerpt(m));
      return;
    }
    for (auto it = m.begin(); it != m.end(); ++it)
      if (it.key() != "A" && it.key() != "B" && it.key() != "C" && it.key() != "speed")
        faults_.push_back(name + "." + PrintableText(it.key(), 40) + ": unknown field (expected A, B, C or speed)");
    PointIn(m, name + ".A", "A", true, "the mover's first waypoint");
    PointIn(m, name + ".B", "B", true, "the mover's second waypoint");
    PointIn(m, name + ".C", "C", false, "the mover's third waypoint");
    // Unlike Speed, this accepts 0.
    if (m.contains("speed") && (!m["speed"].is_number() || m["speed"].get<double>() < 0.0 || m["speed"].get<double>() > 1000.0))
      faults_.push_back(name + ".speed: expected a speed of 0 or more (world units per second), found " + JsonExcerpt(m["speed"]));
  }

 private:
  std::string Name(const std::string& key) const { return field_ + "." + key; }
  void Expected(const char* key, const std::string& what, const json& v) {
    faults_.push_back(Name(key) + ": expected " + what + " for the " + kind_ + ", found " + JsonExcerpt(v));
  }
  void Missing(const char* key, const std::string& what) {
    faults_.push_back(Name(key) + ": expected " + what + " for the " + kind_ + ", found nothing");
  }
  // Works on any object, not just s_, so the laser mover's inner points share it; that is why the
  // full name for the fault is passed apart from the key. The loop stops at the first bad
  // coordinate.
  void PointIn(const json& obj, const std::string& name, const char* key, bool required, const char* what) {
    if (!obj.contains(key)) {
      if (required) faults_.push_back(name + ": expected " + what + " [x, y] for the " + kind_ + ", found nothing");
      return;
    }
    const json& v = obj[key];
    bool ok = v.is_array() && (v.size() == 2 || v.size() == 3);
    for (std::size_t i = 0; ok && i < v.size(); ++i) ok = v[i].is_number() && std::fabs(v[i].get<double>()) <= 1000.0;
    if (!ok) faults_.push_back(name + ": expected " + what + " [x, y] for the " + kind_ + ", found " + JsonExcerpt(v));
  }

  // Reference members: a Fields object is meant to live only for one check call, while the
  // settings and the fault list exist.
  const json& s_;
  std::string field_;
  const char* kind_;
  std::vector<std::string>& faults_;
};

// Relies on a point that passed PointIn. With two coordinates z is 0, so [1, 2] becomes (1, 2, 0).
cp::Vec3 PointOf(const json& v) {
  return cp::Vec3(v[0].get<float>(), v[1].get<float>(), v.size() == 3 ? v[2].get<float>() : 0.0f);
}
// Build functions mostly pass the component's own value as the fallback, which leaves its default
// in place when the key is missing.
float NumberOr(const json& s, const char* key, float fallback) { return s.contains(key) ? s[key].get<float>() : fallback; }
// Gives the full template name and not the bare kind: without the key, a fallback of "Ball"
// returns "Shot/Ball".
std::string ShotOr(const json& s, const char* key, const char* fallback) {
  return ShotTemplate(s.contains(key) ? s[key].get<std::string>() : std::string(fallback));
}

// The body every enemy stands in: its picture and its skeletal animation.
void AttachBody(cp::Object& root, art::EnemyLook look) {
  // The skeleton is the same for every look; the look only chooses the sprite.
  root.Add<cp::SkeletonAnimation>(art::EnemySkeleton());
  auto& r = root.Add<cp::SpriteRenderer>(art::EnemySprite(look));
  r.sortingOrder = 3;
  RegisterEnemyDumps(root.scene());
}

// A fixed or middle shooter with one shot and a pause.
template <typename T>
LevelObjectKind OneShotShooter(const char* name, const char* defaultShot, art::EnemyLook look) {
  LevelObjectKind kind;
  // The name is captured as a bare pointer and the registry lives as long as the program, so
  // callers must pass string literals.
  kind.check = [name](const json& s, const std::string& field, std::vector<std::string>& faults) {
    Fields f(s, field, name, faults, {"shot", "distance"});
    f.Shot("shot");
    f.Seconds("distance", "the pause between shots");
  };
  kind.build = [defaultShot, look](cp::Object& root, const json& s) {
    // The shooter holds its shot as a template name, so that template has to be in the scene
    // before the shooter can fire. Later calls for the same scene return early.
    RegisterEnemyTemplates(root.scene());
    AttachBody(root, look);
    auto& e = root.Add<T>();
    e.ballBoss = ShotOr(s, "shot", defaultShot);
    e.distance = NumberOr(s, "distance", e.distance);
  };
  return kind;
}

// A middle shooter: its pause is that of the obstacles it stands among (`needs`).
template <typename T>
LevelObjectKind MiddleShooter(const char* name, const char* defaultShot, const char* needs) {
  LevelObjectKind kind;
  // There is no "distance" here, so a level that sets one gets an unknown-field fault.
  kind.check = [name](const json& s, const std::string& field, std::vector<std::string>& faults) {
    Fields f(s, field, name, faults, {"shot"});
    f.Shot("shot");
  };
  kind.build = [defaultShot](cp::Object& root, const json& s) {
    RegisterEnemyTemplates(root.scene());
    AttachBody(root, art::EnemyLook::Blob);
    root.Add<T>().ballBoss = ShotOr(s, "shot", defaultShot);
  };
  // Names the obstacle kind this shooter depends on, for example "ConChanHienRa" for BanOGIua.
  kind.needs = needs;
  return kind;
}

// Takes just a shot, like the middle shooters, but has its own star look and does not depend on an
// obstacle.
LevelObjectKind SpriteBanKind() {
  LevelObjectKind kind;
  kind.check = [](const json& s, const std::string& field, std::vector<std::string>& faults) {
    Fields f(s, field, "SpriteBan", faults, {"shot"});
    f.Shot("shot");
  };
  kind.build = [](cp::Object& root, const json& s) {
    RegisterEnemyTemplates(root.scene());
    AttachBody(root, art::EnemyLook::Star);
    root.Add<SpriteBan>().ballBoss = ShotOr(s, "shot", "BallSprite");
  };
  return kind;
}

// Fires two shots with separate settings; each side falls back to its own skull kind when its key
// is missing.
LevelObjectKind BanSkullKind() {
  LevelObjectKind kind;
  kind.check = [](const json& s, const std::string& field, std::vector<std::string>& faults) {
    Fields f(s, field, "BanSkull", faults, {"shotLeft", "shotRight", "distance"});
    f.Shot("shotLeft");
    f.Shot("shotRight");
    f.Seconds("distance", "the pause between shots");
  };
  kind.build = [](cp::Object& root, const json& s) {
    RegisterEnemyTemplates(root.scene());
    AttachBody(root, art::EnemyLook::Skull);
    auto& e = root.Add<BanSkull>();
    e.ballBossTrai = ShotOr(s, "shotLeft", "BallSkullTrai");
    e.ballBossPhai = ShotOr(s, "shotRight", "BallSkullPhai");
    e.distance = NumberOr(s, "distance", e.distance);
  };
  return kind;
}

// Shared by BanOTren2 and BanOTren3, which differ here only in the component added. A mover is
// optional, and without one the shooter gets no MoveLaser.
template <typename T>
LevelObjectKind TopShooter(const char* name) {
  LevelObjectKind kind;
  kind.check = [name](const json& s, const std::string& field, std::vector<std::string>& faults) {
    Fields f(s, field, name, faults, {"shotLeft", "shotRight", "laser", "distance", "maxcount", "mover"});
    f.Shot("shotLeft");
    f.Shot("shotRight");
    f.Shot("laser");
    f.Seconds("distance", "the pause between shots");
    f.Count("maxcount", "the skull pairs between two lasers");
    f.Mover("mover");
  };
  kind.build = [](cp::Object& root, const json& s) {
    RegisterEnemyTemplates(root.scene());
    AttachBody(root, art::EnemyLook::Robot);
    if (s.contains("mover")) {
      // The shooter rides on the laser mover, which glides it between the waypoints.
      const json& m = s["mover"];
      // A and B are read without a test because Fields::Mover has required them. The third point
      // is optional and hasC records whether it was given, since a position alone could not tell a
      // missing C from one at the origin.
      auto& mover = root.Add<MoveLaser>();
      mover.A = PointOf(m["A"]);
      mover.B = PointOf(m["B"]);
      mover.hasC = m.contains("C");
      if (mover.hasC) mover.C = PointOf(m["C"]);
      // The glide starts at the first waypoint, whatever position the level gave the object.
      mover.startPoint = mover.A;
      mover.speed = NumberOr(m, "speed", mover.speed);
    }
    auto& e = root.Add<T>();
    e.ballBossTrai = ShotOr(s, "shotLeft", "BallSkullTrai");
    e.ballBossPhai = ShotOr(s, "shotRight", "BallSkullPhai");
    e.ballLaser = ShotOr(s, "laser", "BallLaser");
    // Fixed and not open to settings; RegisterEnemyTemplates registers this template by the same
    // name.
    e.BanBallLaser = "Shot/BanBallLaser";
    e.distance = NumberOr(s, "distance", e.distance);
    // Left alone when the key is missing, so the component's default count holds.
    if (s.contains("maxcount")) e.maxcount = s["maxcount"].get<int>();
  };
  return kind;
}

// The turning gun with its trigger: {"touchPoint": [x, y], "trigger": [x, y], "speed": s}.
LevelObjectKind QuaySungKind() {
  LevelObjectKind kind;
  // The touch point is required because build reads it directly. The trigger may be missing and
  // then falls back to the touch point.
  kind.check = [](const json& s, const std::string& field, std::vector<std::string>& faults) {
    Fields f(s, field, "QuaySung", faults, {"touchPoint", "trigger", "speed"});
    f.Point("touchPoint", true, "the point the gun fires at");
    f.Point("trigger", false, "the place where a passing ball sets the gun off");
    f.Speed("speed");
  };
  kind.build = [](cp::Object& root, const json& s) {
    RegisterEnemyTemplates(root.scene());
    cp::Scene& scene = root.scene();
    AttachBody(root, art::EnemyLook::Gun);
    auto& gun = root.Add<QuaySung>();
    // This template is registered apart from the shot table, so "Bullet" is not accepted as a
    // "shot" setting.
    gun.bullet = "Shot/Bullet";
    gun.speed = NumberOr(s, "speed", gun.speed);
    // A child of the gun, so it turns with it; the offset puts it 0.55 units below the gun's
    // centre in the gun's own frame.
    cp::Object& muzzle = scene.CreateObject("duoisung", &root);
    muzzle.SetLocalPosition({0.0f, -0.55f, 0.0f});
    gun.duoisung = &muzzle;
    // The aim and the trigger stand on the board, not on the turning gun.
    cp::Object* board = root.parent();
    // Read as a world position and set with SetPosition, unlike the muzzle's local offset.
    const cp::Vec3 aim = PointOf(s["touchPoint"]);
    cp::Object& touch = scene.CreateObject("touchPoint", board);
    touch.SetPosition(aim);
    gun.touchPoint = &touch;
    cp::Object& trigger = scene.CreateObject("VaChamBong", board);
    // Without a trigger setting the ball sets the gun off at the very point it fires at.
    trigger.SetPosition(s.contains("trigger") ? PointOf(s["trigger"]) : aim);
    cp::TriggerVolume::AddSphere(trigger, 0.3f);
    // The sensor stands apart from the gun in the object tree, so it needs this link to know which
    // gun to set off.
    trigger.Add<VaChamBong>().sung = &root;
  };
  return kind;
}

// {"destination": [x, y], "speed": s, "fireRate": s, "tag": "Ball" | "Ball1" | "BallLaser"}.
LevelObjectKind PathedSpawnerKind() {
  LevelObjectKind kind;
  // destination and fireRate are required because build reads both without a fallback. A missing
  // fireRate is reported by hand, as Seconds lets a missing key pass.
  kind.check = [](const json& s, const std::string& field, std::vector<std::string>& faults) {
    Fields f(s, field, "PathedProjectileSpawner", faults, {"destination", "speed", "fireRate", "tag"});
    f.Point("destination", true, "where its shots fly");
    f.Speed("speed");
    // A rate of 0 would launch a shot every frame.
    if (!s.contains("fireRate"))
      faults.push_back(field + ".fireRate: expected seconds between shots, above 0, for the PathedProjectileSpawner, found nothing");
    else
      f.Seconds("fireRate", "the time between shots");
    f.Tag("tag");
  };
  kind.build = [](cp::Object& root, const json& s) {
    RegisterEnemyTemplates(root.scene());
    RegisterEnemyDumps(root.scene());
    // The target is a sibling of the spawner and not a child, so it does not follow the spawner if
    // that moves.
    cp::Object& destination = root.scene().CreateObject("destination", root.parent());
    destination.SetPosition(PointOf(s["destination"]));
    auto& spawner = root.Add<PathedProjectileSpawner>();
    spawner.destination = &destination;
    // The default speed of 2 is set here and replaces whatever the component starts with.
    spawner.speed = NumberOr(s, "speed", 2.0f);
    spawner.fireRate = s["fireRate"].get<float>();
    // Without a tag the template is "Shot/PathedProjectile/Ball". The tag check keeps this name to
    // the three registered ones.
    spawner.Projectile = "Shot/PathedProjectile/" + (s.contains("tag") ? s["tag"].get<std::string>() : std::string("Ball"));
    auto& r = root.Add<cp::SpriteRenderer>(art::ShotSprite(art::ShotLook::Muzzle));
    r.sortingOrder = 2;
  };
  return kind;
}

// A flame kept level with the cannon: {"fire": [x, y]} is where it starts.
LevelObjectKind FireerKind() {
  LevelObjectKind kind;
  // The one setting is optional, so an empty object is a complete entry.
  kind.check = [](const json& s, const std::string& field, std::vector<std::string>& faults) {
    Fields f(s, field, "Fireer", faults, {"fire"});
    f.Point("fire", false, "where the flame starts");
  };
  kind.build = [](cp::Object& root, const json& s) {
    // Placed beside the root and not under it, so the flame can move without carrying the root's
    // transform. It starts at the root's position when no point is given.
    cp::Object& fire = root.scene().CreateObject("fire", root.parent());
    fire.SetTag("Fire");
    fire.SetPosition(s.contains("fire") ? PointOf(s["fire"]) : root.position());
    cp::TriggerVolume::AddSphere(fire, 0.25f);
    AttachShotLook(fire, art::ShotLook::Fire);
    root.Add<Fireer>().fire = &fire;
  };
  return kind;
}

// The cannon's entrance on a level: no settings. The footer waits until the cannon is in place.
LevelObjectKind MoveCannonKind() {
  LevelObjectKind kind;
  // The constructor does all the work: with an empty list of known fields, any key at all is a
  // fault.
  kind.check = [](const json& s, const std::string& field, std::vector<std::string>& faults) {
    Fields f(s, field, "MoveCannon", faults, {});
  };
  kind.build = [](cp::Object& root, const json&) {
    cp::Scene& scene = root.scene();
    auto& entrance = root.Add<MoveCannon>();
    // The lookups happen once, at build time, so the cannon and the footer must already be in the
    // scene to be found. Without a cannon the animation link is simply not set.
    if (cp::Object* cannon = scene.FindWithTag("Cannon")) entrance.skeletonAnimation = cannon->Get<cp::SkeletonAnimation>();
    entrance.a = scene.Find("Footer");
    entrance.b = scene.FindWithTag("Cannon");
  };
  return kind;
}

// A button the cannon moves to when it is pressed; it stands at the entry's position.
template <typename T>
LevelObjectKind CannonButtonKind(const char* name, bool left) {
  // T supplies the movement and `left` only the turn of the arrow picture, so the two must be
  // paired correctly in the registry.
  LevelObjectKind kind;
  kind.check = [name](const json& s, const std::string& field, std::vector<std::string>& faults) {
    Fields f(s, field, name, faults, {});
  };
  kind.build = [left](cp::Object& root, const json&) {
    auto& button = root.Add<cp::ui::Button>();
    auto& mover = root.Add<T>();
    mover.btn = &button;
    T* handler = &mover;
    // The two mover types name their start method differently; the choice is made at compile time
    // by which one exists. The listener holds a plain pointer to the mover, so the button must not
    // call it after the mover is gone.
    if constexpr (requires { handler->MoveStart(); }) button.AddListener([handler] { handler->MoveStart(); });
    else button.AddListener([handler] { handler->MoveStart2(); });
    auto& r = root.Add<cp::SpriteRenderer>(art::ItemSprite(art::ItemLook::Arrow));
    r.sortingOrder = 2;
    root.SetLocalAngleZ(left ? 90.0f : -90.0f);
    // Where a finger presses it: the arrow's round face.
    cp::TriggerVolume::AddSphere(root, 0.4f);
  };
  return kind;
}

}  // namespace

// Builds the names used for shots, but "Shot/Hit", "Shot/Bullet", "Shot/BanBallLaser" and
// "Shot/PathedProjectile/" are also written out above. A change of prefix has to reach those too.
std::string ShotTemplate(const std::string& kind) { return "Shot/" + kind; }

// True only for rows of the shot table. "Bullet" and "BanBallLaser" have templates but are not
// kinds a level may choose.
bool IsShotKind(const std::string& kind) { return FindShot(kind) != nullptr; }

std::string ShotKindNames() { return ShotNames(); }

// May be called by each enemy that is built: the shots are registered once per scene, while
// RegisterEnemyDumps is called every time, ahead of the early return.
void RegisterEnemyTemplates(cp::Scene& scene) {
  RegisterEnemyDumps(scene);
  // "Shot/Ball" stands for the whole set. Registering that name by another route first would make
  // this return before the other templates exist.
  if (scene.HasTemplate(ShotTemplate("Ball"))) return;
  for (const ShotKind& k : SHOTS) {
    const std::string name = k.name;
    // Pairs each table name with its behaviour type. A new row in SHOTS needs a branch here;
    // without one its name would pass the settings check but have no shot template.
    if (name == "Ball") RegisterShot<Ball>(scene, k);
    else if (name == "Ball1") RegisterShot<Ball1>(scene, k);
    else if (name == "BallSprite") RegisterShot<BallSprite>(scene, k);
    else if (name == "BallLaser") RegisterShot<BallLaser>(scene, k);
    else if (name == "BallLaser1") RegisterShot<BallLaser1>(scene, k);
    else if (name == "BallSkullPhai") RegisterShot<BallSkullPhai>(scene, k);
    else if (name == "BallSkullTrai") RegisterShot<BallSkullTrai>(scene, k);
    else if (name == "BallBossKunai") RegisterShot<BallBossKunai>(scene, k);
    else if (name == "BallBossKunai1") RegisterShot<BallBossKunai1>(scene, k);
    else if (name == "MoveNgang") RegisterShot<MoveNgang>(scene, k);
    else if (name == "MoveDown") RegisterShot<MoveDown>(scene, k);
    // Kinds that share a look register the same name again with an equal builder.
    scene.RegisterTemplate(HitTemplate(k.look), [look = k.look](cp::Object& root) {
      auto& burst = root.Add<cp::ParticleBurst>(art::ShotHit(look));
      burst.sortingOrder = 7;
    });
  }
  // These tags must cover PATHED_TAGS, or a tag that passes the check would lead to a template
  // that does not exist. The tag is copied into a std::string for the builder.
  const std::pair<const char*, art::ShotLook> pathed[] = {
      {"Ball", art::ShotLook::IceOrb}, {"Ball1", art::ShotLook::Spike}, {"BallLaser", art::ShotLook::Laser}};
  for (const auto& [tag, look] : pathed)
    scene.RegisterTemplate(ShotTemplate(std::string("PathedProjectile/") + tag), [tag = std::string(tag), look](cp::Object& root) {
      root.SetTag(tag);
      root.Add<PathedProjectile>();
      cp::TriggerVolume::AddSphere(root, 0.22f);
      AttachShotLook(root, look);
    });
  // The gun's shot, which goes by a fixed name and so has no row in the shot table.
  scene.RegisterTemplate(ShotTemplate("Bullet"), [](cp::Object& root) {
    root.SetTag("Bullet");
    root.Add<EnemyShot>("Bullet");
    cp::TriggerVolume::AddSphere(root, 0.16f);
    AttachShotLook(root, art::ShotLook::Bullet);
  });
  // A picture only: it has no tag, no trigger and no behaviour of its own.
  scene.RegisterTemplate(ShotTemplate("BanBallLaser"), [](cp::Object& root) { AttachShotLook(root, art::ShotLook::Muzzle); });
}

const std::map<std::string, LevelObjectKind>& LevelObjectKinds() {
  using L = art::EnemyLook;
  // Built on the first call and kept for the rest of the program, so the returned reference stays
  // valid. Nothing run by this initialiser may call LevelObjectKinds, since re-entering it is
  // undefined; check and build functions may, as they run later.
  static const std::map<std::string, LevelObjectKind> kinds = [] {
    std::map<std::string, LevelObjectKind> all = {
      {"Decoration", Decoration()},
      {"Ban", OneShotShooter<Ban>("Ban", "Ball", L::Crab)},
      {"Ban1", OneShotShooter<Ban1>("Ban1", "Ball1", L::Crab)},
      {"BanSkull", BanSkullKind()},
      {"SpriteBan", SpriteBanKind()},
      {"BanOGIua", MiddleShooter<BanOGIua>("BanOGIua", "Ball", "ConChanHienRa")},
      {"BanOGIua1", MiddleShooter<BanOGIua1>("BanOGIua1", "MoveDown", "HienThiConChanKivoDiNgang")},
      {"ConBossBanOGiua", OneShotShooter<ConBossBanOGiua>("ConBossBanOGiua", "BallBossKunai", L::Blob)},
      {"BanOTren2", TopShooter<BanOTren2>("BanOTren2")},
      {"BanOTren3", TopShooter<BanOTren3>("BanOTren3")},
      {"QuaySung", QuaySungKind()},
      {"PathedProjectileSpawner", PathedSpawnerKind()},
      {"Fireer", FireerKind()},
      {"MoveCannon", MoveCannonKind()},
      {"MoveCannonLeft", CannonButtonKind<MoveCannonLeft>("MoveCannonLeft", true)},
      {"MoveCannonRight", CannonButtonKind<MoveCannonRight>("MoveCannonRight", false)},
  };
    // Both receive the map already holding the kinds above, so one registry serves the level
    // check, the building and the copies made by InstantiateObject.
    AddObstacleKinds(all);
    AddBossKinds(all);
    return all;
  }();
  return kinds;
}

}  // namespace content
