/*
 * Gives enemies their shared tools for finding a skeleton, firing shots, playing animations and
 * sounds, and choosing a side, and reports them in the debug state dump. FindBody has to run
 * before the default body() returns anything; until then the animation helpers do nothing. It also
 * calls RegisterEnemyDumps, so the first enemy of a level registers the dump for all of them. The
 * dump callback searches the scene each time it runs, so enemies and shots created later are
 * listed too.
 */
#include "enemies/Enemy.h"

#include <nlohmann/json.hpp>

#include "bosses/BossBienHinh.h"
#include "bosses/KivoAiCap.h"
#include "enemies/MoveLaser.h"
#include "enemies/Projectiles.h"
#include "enemies/Shooters.h"
#include "level/MainController.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/debug/DebugHooks.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "shell/Sound.h"

namespace {

nlohmann::json Vec(const cp::Vec3& v) { return nlohmann::json::array({v.x, v.y, v.z}); }

nlohmann::json Track(const cp::SkeletonAnimation* skeleton, int track) {
  // A missing skeleton and an idle track both end up as JSON null, so the "tracks" array keeps two
  // entries.
  const cp::TrackEntry* e = skeleton ? skeleton->GetCurrent(track) : nullptr;
  return e ? nlohmann::json(e->animation) : nlohmann::json();
}

}  // namespace

void Enemy::FindBody() {
  skeleton_ = object().GetInChildren<cp::SkeletonAnimation>();
  RegisterEnemyDumps(scene());
}

cp::Object* Enemy::Fire(const std::string& shot, const cp::Vec3& offset) {
  cp::Scene& s = scene();
  // An empty name means no shot. Callers have to expect a null result.
  if (shot.empty() || !s.HasTemplate(shot)) return nullptr;
  return &s.Instantiate(shot, object().position() + offset, cp::Quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void Enemy::Play(int track, const std::string& animation, bool loop) {
  if (auto* b = body()) b->SetAnimation(track, animation, loop);
}

void Enemy::Queue(int track, const std::string& animation) {
  if (auto* b = body()) b->AddAnimation(track, animation, true, 0.0f);
}

bool Enemy::ChooseLeft() {
  // Without a cannon position, x = 0 stands in for it: a body at x = -1 then gives -1 < 0, so left
  // and "shoott". Equal x values count as right.
  const float cannonX = CannonPosition().value_or(cp::Vec3(0.0f)).x;
  // The skeleton may sit on a child object away from the enemy's own position, so the visible body
  // decides when there is one.
  const float bodyX = body() ? body()->object().position().x : object().position().x;
  const bool left = bodyX < cannonX;
  Play(1, left ? "shoott" : "shootp", false);
  return left;
}

void Enemy::PlaySound(int effect) {
  if (Sound::instance) Sound::instance->Play(static_cast<Sound::Others>(effect), 0.5f);
}

void RegisterEnemyDumps(cp::Scene& s) {
  cp::Object* owner = MainController::instance ? &MainController::instance->object() : nullptr;
  static cp::Ref<cp::Object> registeredFor;
  // The controller's object stands for the level: the same object means the sections are already
  // there, while another one registers them afresh. Without a controller this check does not stop
  // repeated calls.
  if (owner && registeredFor == owner) return;
  registeredFor = owner;
  cp::Scene* scene = &s;
  s.debug().AddDumpSection("enemies", [scene](nlohmann::json& dump) {
    nlohmann::json list = nlohmann::json::array();
    for (const Enemy* e : scene->FindAll<Enemy>()) {
      const cp::SkeletonAnimation* body = e->body();
      nlohmann::json entry = {{"kind", e->kind()},
                              {"name", e->object().name()},
                              {"pos", Vec(e->object().position())},
                              {"visible", e->object().activeInHierarchy()},
                              {"tracks", nlohmann::json::array({Track(body, 0), Track(body, 1)})}};
      if (const auto* top = dynamic_cast<const BanOTren2*>(e)) entry["count"] = top->count;
      // The "waypoint" key exists only for moving bosses; null there means a mover that has no
      // waypoint to name at the moment.
      if (const auto* moving = dynamic_cast<const BossWaypoint*>(e)) {
        const char* w = moving->Waypoint();
        entry["waypoint"] = w ? nlohmann::json(w) : nlohmann::json();
      }
      if (const auto* t = dynamic_cast<const TransformingBoss*>(e)) entry["contTime"] = t->contTime;
      if (const auto* l = dynamic_cast<const LaserBoss*>(e)) {
        entry["contTime"] = l->contTime;
        entry["count"] = l->count;
      }
      list.push_back(std::move(entry));
    }
    dump["enemies"] = std::move(list);
    nlohmann::json shots = nlohmann::json::array();
    for (const EnemyShot* p : scene->FindAll<EnemyShot>())
      if (!p->removing()) shots.push_back({{"kind", p->kind()}, {"tag", p->object().tag()}, {"pos", Vec(p->object().position())}});
    dump["projectiles"] = std::move(shots);
    if (MoveLaser::instance) dump["laserMover"] = {{"speed", MoveLaser::instance->speed}};
  }, owner);
}
