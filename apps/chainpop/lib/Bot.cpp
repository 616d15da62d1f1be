#include "chainpop/lib/Bot.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <nlohmann/json.hpp>

#include "bosses/BossManager.h"
#include "chain/GameState.h"
#include "chain/QuillonUtils.h"
#include "chain/Sphere.h"
#include "chain/SphereController.h"
#include "chainpop/lib/Script.h"
#include "enemies/Timers.h"
#include "level/MainController.h"
#include "level/MonoUtils.h"
#include "platform/debug/DebugHooks.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/ui/EventSystem.h"
#include "shell/Dialog.h"
#include "shell/DialogController.h"
#include "shooter/BallShooter.h"

namespace chainpop {

namespace {

constexpr float R = Sphere::RADIUS;
constexpr double PI = 3.14159265358979323846;
// Taps nearer the cannon's centre than this would land on the cannon (its touch volume is 0.45).
constexpr float NEAR_CANNON = 1.0f;
// A chain whose front ball is this far along the path from its hole leaves time for the boss.
constexpr float CHAIN_FAR = 6.0f;
// The part of a boss's body a shot is sure to touch, aimed at its middle.
constexpr float BOSS_CORE = 0.6f;

struct Seen {
  const Sphere* ball;
  cp::Vec3 pos;      // where it will be when the shot arrives
  int run = 1;       // length of its linked run of one colour
  float urgency = 0; // 1 at the front of its chain, 0 at the back
  float danger = 0;  // how far along its path the front of its chain is, 0 to 1
  int runId = 0;
  int chain = 0;     // which chain controller lists it
};

// Faster than this a ball is being pushed or pulled back, not rolling: where it will be is not
// worth guessing.
constexpr float MOST_LEAD_SPEED = 2.5f;

// Where a ball rolling at `v` will be after `t` seconds: that far along its own path, forwards or
// backwards as it goes (a straight line would leave the path at every bend).
cp::Vec3 Lead(const Sphere& b, const cp::Vec3& v, float t) {
  const cp::Vec3 at = b.position();
  const std::vector<cp::Vec3>* w = b.waypoints();
  const float speed = std::hypot(v.x, v.y);
  if (!w || w->size() < 2 || speed > MOST_LEAD_SPEED || speed < 1e-4f) return at;
  const int n = static_cast<int>(w->size());
  const int i = std::clamp(b.pathIndex, 0, n - 2);
  const cp::Vec3 along = (*w)[static_cast<std::size_t>(i + 1)] - (*w)[static_cast<std::size_t>(i)];
  const bool forward = along.x * v.x + along.y * v.y >= 0.0f;
  float left = speed * t;
  cp::Vec3 p = at;
  for (int j = forward ? i + 1 : i; left > 0.0f && j >= 0 && j < n; j += forward ? 1 : -1) {
    const cp::Vec3 to = (*w)[static_cast<std::size_t>(j)];
    const float len = std::hypot(to.x - p.x, to.y - p.y);
    if (len >= left) return p + (to - p) * (left / len);
    left -= len;
    p = to;
  }
  return p;
}

// How much nearness to the front counts: a little while the chain is far from the hole, most of
// all once its front has come past DANGER of the way.
constexpr float DANGER = 0.6f;
float UrgencyWeight(float danger) { return 10.0f + 80.0f * std::max(0.0f, danger - DANGER) / (1.0f - DANGER); }

bool Matchable(Sphere::Type t) { return Quillon::Utils::IsNormalBall(t) || t == Sphere::Type::Black; }

void Click(const cp::Scene& scene, const char* button) {
  std::string error;
  cp::DebugHooks& hooks = scene.debug();
  if (hooks.HasScriptHandler("click")) hooks.RunScriptHandler("click", nlohmann::json(button), error);
}

bool AnyActive(const cp::Scene& scene, const std::string& name) {
  for (const auto& o : scene.objects())
    if (!o->destroyed() && o->name() == name && o->activeInHierarchy()) return true;
  return false;
}

// Whether a shot from `origin` to `target` passes no ball of `balls` before it comes within
// `short_` of the target.
bool ClearLine(const cp::Vec3& origin, const cp::Vec3& target, const std::vector<cp::Vec3>& balls, float short_) {
  const float dx = target.x - origin.x, dy = target.y - origin.y, len = std::hypot(dx, dy);
  if (len < 1e-3f) return false;
  const float ux = dx / len, uy = dy / len;
  for (const cp::Vec3& b : balls) {
    const float ox = b.x - origin.x, oy = b.y - origin.y;
    const float along = ox * ux + oy * uy;
    if (along <= 0 || along >= len - short_) continue;
    if (std::fabs(ox * uy - oy * ux) < 2.0f * R) return false;
  }
  return true;
}

// The part of a bomb timer a shot is sure to touch (its trigger's radius is 0.45).
constexpr float BOMB_CORE = 0.3f;

}  // namespace

BotInput::BotInput(std::uint64_t seed) : random_(seed ^ 0x9E3779B97F4A7C15ull) {}

double BotInput::Reaction() {
  return REACTION_MIN + REACTION_SPREAD * std::uniform_real_distribution<double>(0.0, 1.0)(random_);
}

void BotInput::Sample(cp::Input& input, const cp::Scene& scene) {
  if (releasePending_) {
    input.PointerUp();
    releasePending_ = false;
    return;
  }
  const double now = scene.time();
  MainController* main = MainController::instance;
  if (!main) return;
  if (main->status == MainController::Status::Completed) {
    if (endedAt_ < 0) endedAt_ = now;
    finished_ = now - endedAt_ >= LINGER;
    return;
  }
  // Ball speeds, from their last positions. The lists keep their order from frame to frame but
  // for the balls that came in or went, so each ball is looked for where the one before it was
  // found, and only then everywhere.
  std::swap(tracks_, lastTracks_);
  tracks_.clear();
  std::size_t cursor = 0;
  for (SphereController* c : main->sphereControllers) {
    if (!c) continue;
    for (const Sphere* b : c->spheres) {
      const std::uint64_t id = b->object().id();
      const cp::Vec3 p = b->position();
      const Track* before = nullptr;
      if (cursor < lastTracks_.size() && lastTracks_[cursor].id == id) {
        before = &lastTracks_[cursor];
      } else {
        const auto it = std::find_if(lastTracks_.begin(), lastTracks_.end(), [id](const Track& t) { return t.id == id; });
        if (it != lastTracks_.end()) before = &*it;
      }
      if (before) cursor = static_cast<std::size_t>(before - lastTracks_.data()) + 1;
      tracks_.push_back({id, p, before ? (p - before->pos) * 60.0f : cp::Vec3(0.0f)});
    }
  }
  TrackBoss(now);

  // Dialogs and guides take the finger first.
  DialogController* dialogs = DialogController::instance;
  const bool offer = dialogs && dialogs->IsDialogShowing(DialogType::PromoteQuit);
  const bool guide = (scene.clock().Now() % 10 == 0) && AnyActive(scene, "GuideOk");
  if (offer || guide || (dialogs && dialogs->IsDialogShowing())) {
    plan_.reset();
    if (!offer && !guide) return;
    if (dialogSeen_ < 0) dialogSeen_ = now + Reaction();
    if (now >= dialogSeen_) {
      Click(scene, offer ? "VideoBackGiveUp" : "GuideOk");
      dialogSeen_ = -1.0;
    }
    return;
  }
  dialogSeen_ = -1.0;

  BallShooter* shooter = BallShooter::instance;
  if (!shooter) return;
  const bool ready = shooter->HeldType(0) && shooter->HeldType(1) && GameState::IsNormal() && shooter->canShoot &&
                     !shooter->isReplacing && !shooter->isExchanging &&
                     (!MonoUtils::instance || MonoUtils::instance->numDroppingBomb == 0);
  if (!ready) {
    plan_.reset();
    return;
  }
  if (!plan_) {
    plan_ = Choose(scene);
    if (!plan_) return;
  }
  if (now < plan_->at) return;
  const cp::Vec3 cannon = shooter->cannonRoot().position();
  cp::Vec2 screen;
  if (plan_->swap) {
    screen = WorldToScreen(scene, {cannon.x, cannon.y});
    ++swaps_;
  } else {
    screen = TapPoint(scene, cannon, plan_->aim);
    ++shots_;
  }
  input.PointerDown(screen);
  releasePending_ = true;
  plan_.reset();
}

std::optional<BotInput::Plan> BotInput::Choose(const cp::Scene& scene) {
  MainController* main = MainController::instance;
  BallShooter* shooter = BallShooter::instance;
  const cp::Vec3 cannon = shooter->cannonRoot().position();
  const bool rotate = shooter->type == BallShooter::Type::Rotate;
  const double reaction = Reaction();

  // The board as it will be when a shot fired after the reaction arrives.
  std::vector<Seen> balls;
  int runId = 0, chain = 0;
  std::size_t tracked = 0;  // the index of each listed ball in this frame's tracks
  for (SphereController* c : main->sphereControllers) {
    if (!c) continue;
    ++chain;
    const auto& list = c->spheres;
    float danger = 0.0f;
    if (!list.empty() && list.front()->waypoints() && list.front()->waypoints()->size() > 1)
      danger = static_cast<float>(list.front()->pathIndex) / static_cast<float>(list.front()->waypoints()->size() - 1);
    const std::size_t first = balls.size();
    for (std::size_t i = 0; i < list.size(); ++i, ++tracked) {
      const Sphere* b = list[i];
      if (b->status != Sphere::Status::Moving || b->type == Sphere::Type::Pusher) continue;
      Seen s;
      s.ball = b;
      s.chain = chain;
      s.danger = danger;
      const cp::Vec3 p = b->position();
      const float flight = std::hypot(p.x - cannon.x, p.y - cannon.y) / Sphere::FLYING_SPEED;
      s.pos = Lead(*b, VelocityOf(tracked, b->object().id()), static_cast<float>(reaction) + flight);
      s.urgency = list.size() > 1 ? 1.0f - static_cast<float>(i) / static_cast<float>(list.size()) : 1.0f;
      const bool sameRun = balls.size() > first && balls.back().ball->type == b->type && Matchable(b->type) &&
                           b->leader() == balls.back().ball;
      s.runId = sameRun ? balls.back().runId : ++runId;
      balls.push_back(s);
    }
  }
  if (balls.empty()) return std::nullopt;
  // Per run (numbered 1 to runId): its middle (a shot there lands inside the run whichever
  // neighbour it touches) and whether the balls either side of it match, so that its explosion
  // closes into another one.
  struct Run {
    cp::Vec3 centre{0.0f};
    int count = 0;
    float combo = 0.0f;
  };
  std::vector<Run> runs(static_cast<std::size_t>(runId) + 1);
  for (const Seen& s : balls) {
    Run& r = runs[static_cast<std::size_t>(s.runId)];
    r.centre = r.centre + s.pos;
    ++r.count;
  }
  for (Run& r : runs)
    if (r.count > 0) r.centre = r.centre * (1.0f / static_cast<float>(r.count));
  for (Seen& s : balls) s.run = runs[static_cast<std::size_t>(s.runId)].count;
  for (std::size_t i = 0; i < balls.size(); ++i) {
    const Seen& s = balls[i];
    if (i > 0 && balls[i - 1].runId == s.runId) continue;  // the run's first ball only
    std::size_t end = i;
    while (end + 1 < balls.size() && balls[end + 1].runId == s.runId) ++end;
    if (i == 0 || end + 1 >= balls.size()) continue;
    const Seen& before = balls[i - 1];
    const Seen& after = balls[end + 1];
    if (before.ball->type != after.ball->type || !Matchable(before.ball->type)) continue;
    if (before.chain != s.chain || after.chain != s.chain) continue;
    runs[static_cast<std::size_t>(s.runId)].combo = before.run + after.run >= 3 ? 40.0f : 15.0f;
  }

  // Whether a shot at `s` reaches it before any ball of another run.
  auto reaches = [&](const Seen& s) {
    const cp::Vec3 origin = rotate ? cannon : cp::Vec3(s.pos.x, cannon.y, 0.0f);
    const float dx = s.pos.x - origin.x, dy = s.pos.y - origin.y;
    const float len = std::hypot(dx, dy);
    if (len < 1e-3f || (!rotate && dy <= 0)) return false;
    const float ux = dx / len, uy = dy / len;
    for (const Seen& o : balls) {
      if (o.runId == s.runId) continue;
      const float ox = o.pos.x - origin.x, oy = o.pos.y - origin.y;
      const float along = ox * ux + oy * uy;
      if (along <= 0 || along >= len - R) continue;
      if (std::fabs(ox * uy - oy * ux) < 2.0f * R) return false;
    }
    return true;
  };
  // Both held types look at the same balls: each line is tested once.
  std::vector<char> visible(balls.size());
  for (std::size_t i = 0; i < balls.size(); ++i) visible[i] = reaches(balls[i]);

  // The best target for a held type, and how good it is.
  auto best = [&](Sphere::Type held, float& value) -> const Seen* {
    const Seen* pick = nullptr;
    value = -1e9f;
    for (const Seen& s : balls) {
      if (!visible[static_cast<std::size_t>(&s - balls.data())]) continue;
      const float combo = runs[static_cast<std::size_t>(s.runId)].combo;
      float v;
      if (!Quillon::Utils::IsNormalBall(held)) v = s.urgency * 2.0f + static_cast<float>(s.run);  // specials: the front
      else if (s.ball->type == held)
        v = (s.run + 1 >= 3 ? 100.0f + 10.0f * static_cast<float>(s.run) + combo : 20.0f) +
            s.urgency * UrgencyWeight(s.danger);
      else if (s.ball->type == Sphere::Type::BombTime)  // a direct hit takes it out with the shot
        v = (combo >= 40.0f ? 100.0f + combo : 50.0f) + s.urgency * UrgencyWeight(s.danger);
      else v = -s.urgency;  // somewhere harmless: at the back, where it pushes nothing to the hole
      if (v > value) {
        value = v;
        pick = &s;
      }
    }
    return pick;
  };
  float currentValue = 0, nextValue = 0;
  const Seen* current = best(*shooter->HeldType(0), currentValue);
  best(*shooter->HeldType(1), nextValue);
  Plan plan;
  plan.at = scene.time() + reaction;
  // The boss, when neither held ball makes a run or the chain leaves time.
  float nearestHole = 1e9f;
  std::vector<cp::Vec3> where;
  for (const Seen& s : balls) {
    where.push_back(s.pos);
    nearestHole = std::min(nearestHole, s.ball->GetDistanceToEnd());
  }
  // A bomb timer loses the level when it runs out, whatever the chain does: it comes first.
  if (const auto bomb = BombAim(scene, cannon, where)) {
    plan.aim = *bomb;
    return plan;
  }
  if ((currentValue < 100.0f && nextValue < 100.0f) || nearestHole > CHAIN_FAR) {
    if (const auto boss = BossAim(cannon, reaction, where)) {
      plan.aim = *boss;
      return plan;
    }
  }
  if (nextValue >= 100.0f && currentValue < 100.0f) {
    plan.swap = true;
    return plan;
  }
  if (!current) return std::nullopt;
  const Run& run = runs[static_cast<std::size_t>(current->runId)];
  const bool intoRun = current->ball->type == *shooter->HeldType(0) && run.count > 1;
  plan.aim = intoRun ? run.centre : current->pos;
  return plan;
}

cp::Vec3 BotInput::VelocityOf(std::size_t index, std::uint64_t id) const {
  if (index < tracks_.size() && tracks_[index].id == id) return tracks_[index].velocity;
  const auto it = std::find_if(tracks_.begin(), tracks_.end(), [id](const Track& t) { return t.id == id; });
  return it != tracks_.end() ? it->velocity : cp::Vec3(0.0f);
}

void BotInput::TrackBoss(double now) {
  const BossManager* boss = BossManager::instance;
  if (!boss || !boss->object().activeInHierarchy()) {
    bossLast_.reset();
    return;
  }
  const cp::Vec3 p = boss->object().position();
  const double dt = now - bossSeenAt_;
  if (bossLast_ && dt > 0) bossVelocity_ = (p - *bossLast_) / static_cast<float>(dt);
  if (!bossLast_) bossVelocity_ = cp::Vec3(0.0f);
  bossLast_ = p;
  bossSeenAt_ = now;
}

std::optional<cp::Vec3> BotInput::BossAim(const cp::Vec3& cannon, double reaction, const std::vector<cp::Vec3>& balls) const {
  const BossManager* boss = BossManager::instance;
  if (!boss || !bossLast_ || boss->dying()) return std::nullopt;
  const bool rotate = BallShooter::instance->type == BallShooter::Type::Rotate;
  const float flight = std::hypot(bossLast_->x - cannon.x, bossLast_->y - cannon.y) / Sphere::FLYING_SPEED;
  const cp::Vec3 target = *bossLast_ + bossVelocity_ * static_cast<float>(reaction + flight);
  const cp::Vec3 origin = rotate ? cannon : cp::Vec3(target.x, cannon.y, 0.0f);
  const float dx = target.x - origin.x, dy = target.y - origin.y, len = std::hypot(dx, dy);
  if (len < NEAR_CANNON || dy <= 0) return std::nullopt;
  if (!ClearLine(origin, target, balls, BOSS_CORE)) return std::nullopt;
  return target;
}

std::optional<cp::Vec3> BotInput::BombAim(const cp::Scene& scene, const cp::Vec3& cannon, const std::vector<cp::Vec3>& balls) const {
  const bool rotate = BallShooter::instance->type == BallShooter::Type::Rotate;
  std::optional<cp::Vec3> pick;
  int soonest = 1 << 30;
  for (const auto& o : scene.objects()) {
    if (o->destroyed() || !o->activeInHierarchy()) continue;
    const BombTime* bomb = o->Get<BombTime>();
    if (!bomb) continue;
    const cp::Vec3 target = o->position();
    const cp::Vec3 origin = rotate ? cannon : cp::Vec3(target.x, cannon.y, 0.0f);
    if (target.y - origin.y <= 0 || std::hypot(target.x - origin.x, target.y - origin.y) < NEAR_CANNON) continue;
    if (!ClearLine(origin, target, balls, BOMB_CORE)) continue;
    // The one that goes off first (a digit not shown yet counts as the longest).
    const int left = bomb->digit() < 0 ? 9 : bomb->digit();
    if (left < soonest) {
      soonest = left;
      pick = target;
    }
  }
  return pick;
}

cp::Vec2 BotInput::TapPoint(const cp::Scene& scene, const cp::Vec3& cannon, const cp::Vec3& aim) const {
  auto& rng = const_cast<std::mt19937_64&>(random_);
  std::normal_distribution<double> error(0.0, 1.0);
  BallShooter* shooter = BallShooter::instance;
  cp::Vec3 point = aim;
  if (shooter->type == BallShooter::Type::Rotate) {
    const double angle = error(rng) * AIM_ERROR_DEGREES * PI / 180.0;
    const double dx = aim.x - cannon.x, dy = aim.y - cannon.y;
    point.x = static_cast<float>(cannon.x + dx * std::cos(angle) - dy * std::sin(angle));
    point.y = static_cast<float>(cannon.y + dx * std::sin(angle) + dy * std::cos(angle));
  } else {
    point.x = static_cast<float>(aim.x + error(rng) * AIM_ERROR_UNITS);
  }
  // A finger on the cannon swaps instead of firing: a target that close is tapped further out on
  // the same line.
  if (shooter->type == BallShooter::Type::Rotate) {
    const float dx = point.x - cannon.x, dy = point.y - cannon.y, d = std::hypot(dx, dy);
    if (d > 1e-3f && d < NEAR_CANNON) point = cannon + cp::Vec3(dx, dy, 0.0f) * (NEAR_CANNON / d);
  } else if (point.y - cannon.y < NEAR_CANNON) {
    point.y = cannon.y + NEAR_CANNON;
  }
  // A finger on the top bar or a booster presses that instead: tap nearer the cannon on the
  // same line, where the board is bare.
  for (int step = 0; step < 8; ++step) {
    const float k = 1.0f - 0.12f * static_cast<float>(step);
    const cp::Vec3 p = shooter->type == BallShooter::Type::Rotate ? cannon + (point - cannon) * k
                                                                   : cp::Vec3(point.x, cannon.y + (point.y - cannon.y) * k, 0.0f);
    if (std::hypot(p.x - cannon.x, p.y - cannon.y) < NEAR_CANNON) break;
    const cp::Vec2 screen = WorldToScreen(scene, {p.x, p.y});
    if (!cp::ui::RaycastAt(scene, screen)) return screen;
  }
  return WorldToScreen(scene, {point.x, point.y});
}

nlohmann::json BotReport(const BotInput& bot) {
  const MainController* main = MainController::instance;
  return {{"shots", bot.shots()}, {"swaps", bot.swaps()}, {"ballsInHoles", main ? main->numBallFallHoles : 0}};
}

}  // namespace chainpop
