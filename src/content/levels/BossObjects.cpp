/*
 * Turns a boss placed in a level file into scene objects. BossKind makes a pair of functions for
 * each kind: check lists the faults in the settings, and build reads the same fields with no type
 * tests of its own, so it must only get settings that passed check. Build gives the body its
 * picture, trigger, life controller and bar, then its moves if the settings name some. An
 * appearance, when given, becomes a separate object that points at the body, and the body is
 * switched off.
 */
#include "content/levels/BossObjects.h"

#include <cmath>
#include <initializer_list>

#include <nlohmann/json.hpp>

#include "bosses/Appearance.h"
#include "bosses/BarFill.h"
#include "bosses/BossManager.h"
#include "bosses/CounterBosses.h"
#include "bosses/HealthBars.h"
#include "content/art/Bosses.h"
#include "content/levels/BossMoves.h"
#include "enemies/HienBoss2Tay.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/physics/TriggerVolume.h"
#include "platform/render/ParticleBurst.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "util/JsonInput.h"
#include "util/TextFile.h"

namespace content {

using nlohmann::json;

namespace {

// Reached only when build gets settings without "lives". Check reports a missing count as a fault,
// so settings that passed it carry their own.
constexpr int DEFAULT_LIVES = 8;
// The body is about 2.4 units across; its trigger covers the middle of it.
constexpr float BODY_RADIUS = 0.95f;
// The bar floats this far over the top of the body's picture.
constexpr float CANVAS_GAP = 0.22f;
// Centred in the frame, the full fill leaves 0.08 on the left and right, (1.76 - 1.6) / 2, and
// 0.07 above and below, (0.34 - 0.2) / 2.
const cp::Vec2 BAR_SIZE(1.6f, 0.2f);
// The frame is a little larger than the fill it holds.
const cp::Vec2 FRAME_SIZE(1.76f, 0.34f);

// Adds one fault for each key of `s` that `known` lacks. `s` must be a JSON object, since keys are
// read from its iterator; `kind` only goes into the text.
void Unknown(const json& s, const std::string& field, const char* kind, std::initializer_list<const char*> known,
             std::vector<std::string>& faults) {
  std::string list;
  for (const char* k : known) list += (list.empty() ? "" : ", ") + std::string(k);
  for (auto it = s.begin(); it != s.end(); ++it) {
    bool found = false;
    for (const char* k : known) found = found || it.key() == k;
    if (!found) faults.push_back(field + "." + PrintableText(it.key(), 40) + ": unknown field of a " + kind + " (expected " + list + ")");
  }
}

// Both ends are allowed. The type test has to come first, because get<double>() throws on a value
// that is not a number.
bool IsNumberIn(const json& v, double low, double high) {
  return v.is_number() && std::isfinite(v.get<double>()) && v.get<double>() >= low && v.get<double>() <= high;
}

// The same names stand in the fault texts and field lists of CheckAppear and in the branches of
// build. A name added here alone would pass the kind test and then be built as HienBoss2Tay, the
// last branch.
const char* const APPEAR_KINDS[] = {"HienBoss", "HienBoss2", "HienBoss2Tay"};

// Stops at a value that is no object or a kind it doesn't know, because the fields to expect
// depend on the kind. After that it gathers all faults.
void CheckAppear(const json& a, const std::string& field, std::vector<std::string>& faults) {
  if (!a.is_object()) {
    faults.push_back(field + ": expected {\"kind\": \"HienBoss\" | \"HienBoss2\" | \"HienBoss2Tay\", \"timeL\": seconds, ...}, found " +
                     JsonExcerpt(a));
    return;
  }
  std::string kind;
  if (a.contains("kind") && a["kind"].is_string()) kind = a["kind"].get<std::string>();
  bool known = false;
  for (const char* k : APPEAR_KINDS) known = known || kind == k;
  if (!known) {
    faults.push_back(field + ".kind: expected HienBoss, HienBoss2 or HienBoss2Tay, found " +
                     (a.contains("kind") ? JsonExcerpt(a["kind"]) : std::string("nothing")));
    return;
  }
  // The field lists differ: {"kind": "HienBoss", "speed": 2} is refused because only HienBoss2Tay
  // takes a speed.
  if (kind == "HienBoss") Unknown(a, field, "HienBoss", {"kind", "timeL"}, faults);
  if (kind == "HienBoss2") Unknown(a, field, "HienBoss2", {"kind", "timeL", "timeHide"}, faults);
  if (kind == "HienBoss2Tay") Unknown(a, field, "HienBoss2Tay", {"kind", "timeL", "speed"}, faults);
  for (const char* key : {"timeL", "timeHide"})
    if (a.contains(key) && !IsNumberIn(a[key], 0.0, 1e5))
      faults.push_back(field + "." + key + ": expected seconds, 0 or more, found " + JsonExcerpt(a[key]));
  // The range lets 0 through, so the second test turns it away: 0 and 1001 are both faults, 0.5
  // and 1000 are not.
  if (a.contains("speed") && (!IsNumberIn(a["speed"], 0.0, 1000.0) || a["speed"].get<double>() <= 0.0))
    faults.push_back(field + ".speed: expected a speed above 0 (world units per second), found " + JsonExcerpt(a["speed"]));
}

// The value must already be known to be a number, as get<float>() throws on other types.
float NumberOr(const json& s, const char* key, float fallback) { return s.contains(key) ? s[key].get<float>() : fallback; }

// The hit burst of each look, registered once per scene.
std::string HitTemplate(cp::Scene& scene, art::BossLook look) {
  // The look's number is part of the name, so bosses of one look share a template and those of
  // different looks get their own.
  const std::string name = "Boss/Hit" + std::to_string(static_cast<int>(look));
  if (!scene.HasTemplate(name))
    scene.RegisterTemplate(name, [look](cp::Object& root) { root.Add<cp::ParticleBurst>(art::BossHit(look)).sortingOrder = 7; });
  return name;
}

// Hangs the bar on the body as a child, so it moves along with it. The sorting orders stack the
// frame (8), fill (9) and lives label (10) above the body's picture (3) and the hit burst (7).
template <typename Bar>
void BuildCanvas(cp::Object& body, art::BossLook look) {
  cp::Scene& scene = body.scene();
  cp::Object& canvas = scene.CreateObject("BossCanvas", &body);
  // Half the picture's height reaches its top edge from the centre: a picture 2.4 units tall puts
  // the bar at 1.2 + 0.22 = 1.42.
  canvas.SetLocalPosition({0.0f, art::BossSprite(look).worldSize().y * 0.5f + CANVAS_GAP, 0.0f});
  cp::Object& frame = scene.CreateObject("Frame", &canvas);
  auto& f = frame.Add<cp::SpriteRenderer>(art::BossBarFrame());
  f.size = FRAME_SIZE;
  f.sortingOrder = 8;
  cp::Object& fill = scene.CreateObject("Fill", &canvas);
  auto& r = fill.Add<cp::SpriteRenderer>(art::BossBarFill());
  r.sortingOrder = 9;
  fill.Add<BarFill>().fullSize = BAR_SIZE;
  cp::Object& label = scene.CreateObject("Lives", &canvas);
  label.SetLocalPosition({0.0f, 0.0f, 0.0f});
  auto& l = label.Add<cp::SpriteRenderer>();
  l.sortingOrder = 10;
  // The bar keeps a plain pointer to the label's renderer, so the label must not be removed while
  // the bar still uses it.
  canvas.Add<Bar>().label = &l;
}

// One boss kind: the life controller `Boss` and its bar `Bar`.
template <typename Boss, typename Bar>
LevelObjectKind BossKind(const char* name) {
  LevelObjectKind kind;
  kind.check = [name](const json& s, const std::string& field, std::vector<std::string>& faults) {
    Unknown(s, field, name, {"lives", "look", "appear", "moves"}, faults);
    // The one required field. 5.0 is refused as well as "5", since it is not stored as an integer,
    // and the upper limit keeps the count within the int that build reads.
    if (!s.contains("lives"))
      faults.push_back(field + ".lives: expected the boss's lives, a whole number 0 or more, found nothing");
    else if (!s["lives"].is_number_integer() || s["lives"].get<long long>() < 0 || s["lives"].get<long long>() > 100000)
      faults.push_back(field + ".lives: expected the boss's lives, a whole number 0 or more, found " + JsonExcerpt(s["lives"]));
    if (s.contains("look") && (!s["look"].is_string() || !art::FindBossLook(s["look"].get<std::string>())))
      faults.push_back(field + ".look: expected a boss look (" + art::BossLookNames() + "), found " + JsonExcerpt(s["look"]));
    if (s.contains("appear")) CheckAppear(s["appear"], field + ".appear", faults);
    if (s.contains("moves")) CheckBossMoves(s["moves"], field + ".moves", faults);
  };
  kind.build = [](cp::Object& body, const json& s) {
    cp::Scene& scene = body.scene();
    const art::BossLook* found = s.contains("look") ? art::FindBossLook(s["look"].get<std::string>()) : nullptr;
    const art::BossLook look = found ? *found : art::BossLook::Giant;
    body.SetTag("Boss");
    // The controller below holds a pointer to this component while more are added to the body, so
    // it counts on components staying at their address.
    auto& skeleton = body.Add<cp::SkeletonAnimation>(art::BossSkeleton(look));
    body.Add<cp::SpriteRenderer>(art::BossSprite(look)).sortingOrder = 3;
    cp::TriggerVolume::AddSphere(body, BODY_RADIUS);
    auto& boss = body.Add<Boss>();
    boss.skeletonAnimation = &skeleton;
    boss.lives = s.contains("lives") ? s["lives"].get<int>() : DEFAULT_LIVES;
    boss.explosion = HitTemplate(scene, look);
    BuildCanvas<Bar>(body, look);
    RegisterBossDumps(scene);
    if (s.contains("moves")) AddBossMoves(body, s["moves"]);
    if (!s.contains("appear")) return;
    // The appearance stands beside the body: it has to run while the body is hidden.
    const json& a = s["appear"];
    const std::string how = a["kind"].get<std::string>();
    // The kind's name doubles as the object's name.
    cp::Object& stage = scene.CreateObject(how, body.parent());
    const float timeL = NumberOr(a, "timeL", 0.0f);
    if (how == "HienBoss") {
      auto& h = stage.Add<HienBoss>();
      h.boss = &body;
      h.timeL = timeL;
    } else if (how == "HienBoss2") {
      auto& h = stage.Add<HienBoss2>();
      h.boss = &body;
      h.timeL = timeL;
      // The component's own default is passed as the fallback, so leaving the field out keeps it.
      h.timeHide = NumberOr(a, "timeHide", h.timeHide);
    } else {
      auto& h = stage.Add<HienBoss2Tay>();
      h.boss = &body;
      h.timeL = timeL;
      h.speed = NumberOr(a, "speed", h.speed);
    }
    // Comes last, once the body is complete and the appearance holds its pointer. Without an
    // appearance the function has already returned and the body stays active.
    body.SetActive(false);
  };
  return kind;
}

}  // namespace

// The key is the template name a level file uses, and the argument repeats it for fault texts.
// KindCoverage tells bosses by the prefix "BossManager", so a new boss kind needs it too.
void AddBossKinds(std::map<std::string, LevelObjectKind>& kinds) {
  kinds["BossManager"] = BossKind<BossManager, HealthBoss>("BossManager");
  kinds["BossManager2"] = BossKind<BossManager2, HealthBoss2>("BossManager2");
  kinds["BossManager3"] = BossKind<BossManager3, HearthBoss3>("BossManager3");
  kinds["BossManager4"] = BossKind<BossManager4, HearthBoss4>("BossManager4");
  kinds["BossManagerDacBiet"] = BossKind<BossManagerDacBiet, HearthBossDacBiet>("BossManagerDacBiet");
}

std::vector<std::string> BossAppearKindNames() { return {std::begin(APPEAR_KINDS), std::end(APPEAR_KINDS)}; }

}  // namespace content
