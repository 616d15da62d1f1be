#include "bosses/BossManager.h"

#include "bosses/HealthBars.h"
#include "chain/GameState.h"
#include "chain/Sphere.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/tween/TweenManager.h"
#include "shell/Sound.h"
#include "util/Timer.h"

namespace {

using O = Sound::Others;

constexpr double DEATH_DELAY = 2.0;
constexpr float DYING_ALPHA = 0.35f;
constexpr double HIT_EFFECT_LIFETIME = 3.0;
const cp::Vec3 HIT_EFFECT_OFFSET(0.0f, 0.0f, -1.0f);

// A fired ball that hits the body bursts on it, as on any obstacle; a thunder ball flies on
// through everything.
void BurstOnBody(Sphere& ball) {
  if (ball.type == Sphere::Type::Thunder) return;
  GameState::EndFlying();
  if (ball.shadow) ball.scene().Destroy(*ball.shadow);
  ball.shadow.reset();
  ball.Explode();
}

}  // namespace

void DirectHitBoss::Start() {
  FindBody();
  maxlife = lives;
  QueueIdle();
}

void DirectHitBoss::OnTriggerEnter(cp::Object& other) {
  if (other.tag() != "Sphere") return;
  Sphere* ball = other.Get<Sphere>();
  // Only balls in flight: a chain rolling under the body does not hurt it.
  if (!ball || ball->status != Sphere::Status::Flying || !Counts(*ball)) return;
  PlaySound(static_cast<int>(O::Trungboss));
  SetAnimation(1, "trungdan", false);
  QueueIdle();
  PlaySound(static_cast<int>(O::trungboss2));
  Burst(HIT_EFFECT_OFFSET, HIT_EFFECT_LIFETIME);
  LowerBar();
  --lives;
  BurstOnBody(*ball);
}

void DirectHitBoss::Update() {
  if (lives > 0 || dying_) return;
  // The death animation and sound start once; the body goes 2 s after the lives ran out.
  dying_ = true;
  BeginDying();
  // The body fades while it dies, whatever its death animation shows.
  if (auto* picture = object().Get<cp::SpriteRenderer>()) {
    cp::Ref<cp::SpriteRenderer> ref(picture);
    scene().tweens().Value(object(), 1.0f, DYING_ALPHA, DEATH_DELAY, [ref](float a) {
      if (ref) ref->color = ref->color.WithAlpha(a);
    });
  }
  Timer::Schedule(*this, DEATH_DELAY, [this] { DeathStep(); });
}

// --- BossManager ---

float BossManager::hearth() const { return HealthBoss::hearth; }

void BossManager::LowerBar() { HealthBoss::hearth -= 1.0f; }

void BossManager::BeginDying() {
  SetAnimation(1, "die", true);
  PlaySound(static_cast<int>(O::bossdie));
}

// --- BossManagerDacBiet ---

float BossManagerDacBiet::hearth() const { return HearthBossDacBiet::hearth; }

bool BossManagerDacBiet::Counts(const Sphere& ball) const { return ball.type == Sphere::Type::Thunder; }

void BossManagerDacBiet::LowerBar() { HearthBossDacBiet::hearth -= 1.0f; }

void BossManagerDacBiet::BeginDying() { SetAnimation(1, "die", false); }
