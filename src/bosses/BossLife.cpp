/*
 * Gives the boss life controllers their shared animation, sound and effect helpers, one death
 * step, and the sections for the state dump. A subclass calls FindBody first, since the animation
 * helpers do nothing while skeletonAnimation is empty. DeathStep ends the path: it removes the
 * body, then reports the win to MainController.
 */
#include "bosses/BossLife.h"

#include <nlohmann/json.hpp>

#include "bosses/BossWaypoint.h"
#include "chain/Sphere.h"
#include "chain/SphereController.h"
#include "level/MainController.h"
#include "level/ScoreNumber.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/debug/DebugHooks.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "shell/Sound.h"

void BossLife::FindBody() {
  if (!skeletonAnimation) skeletonAnimation = object().GetInChildren<cp::SkeletonAnimation>();
}

void BossLife::SetAnimation(int track, const std::string& name, bool loop) {
  if (cp::SkeletonAnimation* body = skeletonAnimation.get()) body->SetAnimation(track, name, loop);
}

void BossLife::QueueIdle() {
  if (cp::SkeletonAnimation* body = skeletonAnimation.get()) body->AddAnimation(1, "idle", true, 0.0f);
}

void BossLife::PlaySound(int effect) {
  if (Sound::instance) Sound::instance->Play(static_cast<Sound::Others>(effect), 0.5f);
}

void BossLife::Burst(const cp::Vec3& offset, double lifetime) {
  cp::Scene& s = scene();
  // An empty or unknown template name simply means no effect.
  if (explosion.empty() || !s.HasTemplate(explosion)) return;
  cp::Object& effect = s.Instantiate(explosion, object().position() + offset, cp::Quat(1.0f, 0.0f, 0.0f, 0.0f));
  s.Destroy(effect, lifetime);
}

void BossLife::DeathStep() {
  // CounterBoss::Update calls this whenever lives are at or below 0, so the flag keeps a second
  // call from paying the bonus again.
  if (dead_) return;
  dead_ = true;
  const cp::Vec3 at = object().position();
  // The body bursts as it goes.
  Burst(cp::Vec3(0.0f, 0.0f, -1.0f), 3.0);
  // This controller goes with its body: nothing of it runs after this frame.
  scene().Destroy(object());
  MainController* level = MainController::instance;
  if (level) level->GiveCompliment(at, KILL_BONUS);
  // The completion dialog takes a score that holds the bonus; the display gets it back when the
  // bonus markers arrive.
  if (ScoreNumber::instance) ScoreNumber::instance->AddScore(KILL_BONUS);
  if (level) {
    // Set first so that it is already true while OnComplete runs.
    level->isWin = true;
    level->OnComplete();
  }
  // A score of 5000 stands at 25000 during OnComplete and at 5000 again after this line.
  if (ScoreNumber::instance) ScoreNumber::instance->AddScore(-KILL_BONUS);
}

namespace {

nlohmann::json Vec(const cp::Vec3& v) { return nlohmann::json::array({v.x, v.y, v.z}); }

// The boss created last, shown or still hidden.
const BossLife* FindBoss(const cp::Scene& scene) {
  // Later matches overwrite earlier ones, so the last boss in the scene's list that is not
  // destroyed wins; null means there is none.
  const BossLife* found = nullptr;
  for (const auto& o : scene.objects())
    if (!o->destroyed())
      if (const auto* b = o->Get<BossLife>()) found = b;
  return found;
}

nlohmann::json Waypoint(const cp::Object& body) {
  // BossWaypoint is not a Behaviour, so the components are tested by dynamic_cast; a body without
  // one gives JSON null, as does a null name.
  for (const auto& c : body.components())
    if (const auto* w = dynamic_cast<const BossWaypoint*>(c.get())) {
      const char* name = w->Waypoint();
      return name ? nlohmann::json(name) : nlohmann::json();
    }
  return nlohmann::json();
}

}  // namespace

void RegisterBossDumps(cp::Scene& s) {
  cp::Object* owner = MainController::instance ? &MainController::instance->object() : nullptr;
  static cp::Ref<cp::Object> registeredFor;
  // The same level object means the sections are already in place; with no MainController nothing
  // is skipped and they are added on each call.
  if (owner && registeredFor == owner) return;
  registeredFor = owner;
  cp::Scene* scene = &s;
  // The lambda keeps a plain pointer, so the scene must outlive this section.
  s.debug().AddDumpSection("boss", [scene](nlohmann::json& dump) {
    const BossLife* b = FindBoss(*scene);
    if (!b) {
      dump["boss"] = nullptr;
      return;
    }
    const cp::Object& body = b->object();
    dump["boss"] = {{"kind", b->kind()},          {"lives", b->lives},      {"maxlife", b->maxlife},
                    {"hearth", b->hearth()},      {"dying", b->dying()},    {"pos", Vec(body.position())},
                    {"waypoint", Waypoint(body)}, {"visible", body.activeInHierarchy()}};
  }, owner);
  s.debug().AddDumpSection("counters", [](nlohmann::json& dump) {
    dump["counters"] = {{"sphereControllerA", SphereController::a}, {"sphereA", Sphere::a}, {"sphereC", Sphere::c}};
  }, owner);
}
