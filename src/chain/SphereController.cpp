#include "chain/SphereController.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "chain/ChainEffects.h"
#include "chain/ChainRegistry.h"
#include "chain/Const.h"
#include "chain/GameState.h"
#include "chain/Paths.h"
#include "chain/QuillonUtils.h"
#include "platform/core/Log.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "util/CUtils.h"
#include "util/Timer.h"

int SphereController::lastSphere = 0;
int SphereController::sameSpheres = 0;
int SphereController::ballColor = 5;
std::vector<SphereType> SphereController::currentTypes;
Attacks SphereController::attacks;
SphereController* SphereController::instance = nullptr;
double SphereController::endPausedTime = 0.0;
double SphereController::beginDelayTime = 0.0;
bool SphereController::isPausing = false;
int SphereController::a = 0;
ChainEvents* SphereController::events = nullptr;
std::uint32_t SphereController::passes_ = 0;

namespace {

constexpr float BONUS_STEP = 2.0f;
constexpr int BONUS_POINTS = 1000;

template <typename T>
void EraseFirst(std::vector<T*>& list, const T* item) {
  auto it = std::find(list.begin(), list.end(), item);
  if (it != list.end()) list.erase(it);
}

// The scene of the level, for the static operations.
cp::Scene* LevelScene() {
  if (SphereController::events) return &SphereController::events->LevelScene();
  if (SphereController::instance) return &SphereController::instance->scene();
  if (ChainRegistry::instance) return &ChainRegistry::instance->TemplateScene();
  return nullptr;
}

// The balls that, with no others, leave a section standing: black balls, stones and pushers.
bool MayStandForGood(Sphere::Type t) {
  return t == Sphere::Type::Black || t == Sphere::Type::Stone || t == Sphere::Type::Pusher;
}

// The object has no parent and stands at the origin, unturned and unscaled (float comparisons: a
// negative zero counts as zero). Every frame: with SSE the ten comparisons go four at a time.
bool StandsPlain(const cp::Object& o) {
  if (o.parent() != nullptr) return false;
  const cp::Vec3& p = o.localPosition();
  const cp::Quat& q = o.localRotation();
  const cp::Vec3& s = o.localScale();
#if defined(__SSE2__)
  static_assert(sizeof(cp::Quat) == sizeof(__m128));
  static const cp::Quat identity(1.0f, 0.0f, 0.0f, 0.0f);
  __m128 turn, none;
  std::memcpy(&turn, &q, sizeof turn);
  std::memcpy(&none, &identity, sizeof none);
  const __m128 one = _mm_set1_ps(1.0f);
  const __m128 at = _mm_cmpeq_ps(_mm_setr_ps(p.x, p.y, p.z, 0.0f), _mm_setzero_ps());
  const __m128 scaled = _mm_cmpeq_ps(_mm_setr_ps(s.x, s.y, s.z, 1.0f), one);
  const __m128 all = _mm_and_ps(_mm_and_ps(at, scaled), _mm_cmpeq_ps(turn, none));
  return _mm_movemask_ps(all) == 0xF;
#else
  return p == cp::Vec3(0.0f) && q == cp::Quat(1.0f, 0.0f, 0.0f, 0.0f) && s == cp::Vec3(1.0f);
#endif
}

}  // namespace

// --- engine hooks ---

void SphereController::Awake() {
  instance = this;
  currentTypes.clear();
  // A pause booster still running when its level ended never gets its end task (the task dies
  // with the level): without this the next level's chains would stand still for good.
  isPausing = false;
}

void SphereController::Start() {
  SetUp();
  if (events) events->OnAttacksSet(attacks);
  StartRoutine(SpawnSchedule());
  ballColor = attacks.colorball;
  RegisterDumps();
}

void SphereController::Update() {
  untransformed = StandsPlain(object());
  // Front to back, so every follower is placed behind its leader's position of this frame. The
  // count is read again each time: a ball removed in the pass makes the next one skip a frame.
  // The number of the pass is shared by every controller, so that it names one pass only.
  if (++passes_ == 0) passes_ = 1;
  const std::uint32_t pass = passes_;
  Sphere::StepContext step = Sphere::StepOf(*this);
  step.pass = pass;
  step.unstepped = &unstepped_;
  const bool shifted = Sphere::StepAll(spheres, step);
  for (std::size_t i = 0; i < lateUpdateSpheres.size(); ++i)
    if (Sphere* ball = lateUpdateSpheres[i]) ball->MyLateUpdate();
  lateUpdateSpheres.clear();
  // Nearly always the front ball is one a shot can clear, which ends the look at once.
  if (completeSpawning && !reportedComplete_ && !spheres.empty() && MayStandForGood(spheres.front()->type))
    RollOnWhatNoShotClears();
  // The balls' own steps, which the frame loop no longer calls for listed balls: those the pass
  // left them to (a ball that left the list since is still there, as it still had its Update this
  // frame), and with a list that changed during the pass the balls it skipped.
  for (std::size_t i = 0; i < unstepped_.size(); ++i) unstepped_[i]->OwnStep(pass);
  unstepped_.clear();
  if (shifted)
    for (std::size_t i = 0; i < spheres.size(); ++i) spheres[i]->OwnStep(pass);
}

// A stopped section waits for the part behind to push it. With every wave in and only black balls
// left (with stones and pushers), no push and no match can ever come, and the level would neither
// be won nor lost: those balls roll on to the hole, each one that falls in counting as a lost ball.
void SphereController::RollOnWhatNoShotClears() {
  using T = Sphere::Type;
  bool black = false;
  for (const Sphere* b : spheres) {
    if (!MayStandForGood(b->type)) return;
    black = black || b->type == T::Black;
  }
  if (!black || !GameState::IsNormal()) return;
  for (Sphere* b : spheres)
    if (b->status == Sphere::Status::Moving && b->speed == 0.0f) {
      b->direction = 1;
      b->SetSpeedAtOnce(defaultSpeed);
    }
}

void SphereController::OnDestroy() {
  if (instance == this) instance = nullptr;
}

cp::Random& SphereController::Rng() {
  static cp::Random fallback(1);
  cp::Scene* s = LevelScene();
  return s ? s->random() : fallback;
}

// --- set-up and geometry ---

void SphereController::SetUp() {
  defaultSpeed = attacks.speed;
  cp::Scene& s = scene();
  if (cp::Object* quad = s.FindWithTag("Quad")) s.Destroy(*quad);
  if (cp::Object* paths = s.FindWithTag("Paths")) s.Destroy(*paths);
  for (const std::string* name : {&attacks.quad, &attacks.paths}) {
    if (name->empty()) continue;
    if (s.HasTemplate(*name)) s.Instantiate(*name);
    else cp::log::Error("SphereController: no template named '{}'", *name);
  }
}

const std::vector<cp::Vec3>& SphereController::waypoints() const {
  static const std::vector<cp::Vec3> none;
  if (!Paths::instance || index < 0 || index >= Paths::MAX_PATHS) return none;
  return Paths::instance->waypoints[static_cast<std::size_t>(index)];
}

const PathGeometry* SphereController::geometry() const {
  if (!Paths::instance || index < 0 || index >= Paths::MAX_PATHS) return nullptr;
  return &Paths::instance->geometry[static_cast<std::size_t>(index)];
}

std::optional<cp::Vec3> SphereController::GetPosition(const cp::Vec3& marker, int pathMarker, int side,
                                                      float distance, int& pathIndex) const {
  const auto& w = waypoints();
  const PathGeometry* g = geometry();
  const int n = static_cast<int>(w.size());
  if (!g || n < 2 || pathMarker < 0 || pathMarker >= n) return std::nullopt;
  float sum = 0.0f;
  int k = pathMarker;
  if (side == -1) {
    bool first = true;
    for (;;) {
      const cp::Vec3& p = w[static_cast<std::size_t>(k)];
      sum += first ? glm::length(p - marker) : g->segmentLength[static_cast<std::size_t>(k)];
      first = false;
      if (sum >= distance) break;
      if (--k < 0) return std::nullopt;
    }
    pathIndex = k;
    const cp::Vec3 dir = k + 1 < n ? g->segmentDir[static_cast<std::size_t>(k)] : cp::Vec3(0.0f);
    return w[static_cast<std::size_t>(k)] + dir * (sum - distance);
  }
  bool first = true;
  for (;;) {
    if (k + 1 >= n) return std::nullopt;
    const cp::Vec3& p = w[static_cast<std::size_t>(k + 1)];
    sum += first ? glm::length(p - marker) : g->segmentLength[static_cast<std::size_t>(k)];
    first = false;
    if (sum >= distance) break;
    ++k;
  }
  pathIndex = k;
  return w[static_cast<std::size_t>(k + 1)] - g->segmentDir[static_cast<std::size_t>(k)] * (sum - distance);
}

float SphereController::DistanceToLast() const {
  const auto& w = waypoints();
  if (spheres.empty() || w.empty()) return 0.0f;
  return glm::length(spheres.back()->position() - w.front());
}

bool SphereController::TailJoining() const {
  return !spheres.empty() && spheres.back()->status == Sphere::Status::Joining;
}

float SphereController::GetSlowDownTime() const {
  const float paths = attacks.numPaths == 1 ? 1.0f : 0.5f;
  return paths * (spheres.size() < 10 ? Sphere::SLOWDOWN_TIME_LONG : Sphere::SLOWDOWN_TIME_SHORT);
}

float SphereController::KhoangCachLo() const {
  if (spheres.empty()) return 0.0f;
  // Two decimals, halves to even (the rounding mode in force is to-nearest-even).
  return static_cast<float>(std::nearbyint(static_cast<double>(spheres.front()->GetDistanceToEnd()) * 100.0) / 100.0);
}

// --- spawning ---

Sphere* SphereController::Spawn(bool isLeader, std::optional<Sphere::Type> type) {
  Sphere* ball = type ? Spawn(*type) : SpawnRandom();
  if (!ball) return nullptr;
  ball->object().SetParent(&object(), true);
  ball->Init(*this);
  if (!isLeader && !spheres.empty()) ball->SetLeader(spheres.back());
  ball->onDestroyed.push_back([self = cp::Ref<SphereController>(this)](Sphere& b) {
    if (SphereController* c = self.get()) c->OnSphereDestroyed(b);
  });
  ball->Move();
  spheres.push_back(ball);
  ball->OnListed();
  if (type == Sphere::Type::Pusher) {
    listPushers.push_back(ball);
    return ball;
  }
  if (type == Sphere::Type::Stone) listStones.push_back(ball);
  if (Quillon::Utils::IsNormalBall(*ball)) Add2ListTypes(ball->type);
  else if (type == Sphere::Type::Hidden) Add2ListTypes(ball->hiddenType);
  return ball;
}

namespace {

Sphere* Make(ChainRegistry& mu, const std::string& templateName) {
  cp::Object* o = mu.Create(templateName);
  if (!o) return nullptr;
  Sphere* ball = o->Get<Sphere>();
  if (!ball) {
    cp::log::Error("template '{}' makes no ball", templateName);
    o->scene().Destroy(*o);
  }
  return ball;
}

const std::string& Entry(const std::vector<std::string>& list, int i) {
  static const std::string none;
  return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(i)] : none;
}

}  // namespace

Sphere* SphereController::Spawn(std::optional<Sphere::Type> type) {
  ChainRegistry* mu = ChainRegistry::instance;
  if (!mu) return nullptr;
  using T = Sphere::Type;
  if (!type) {
    int c = 0;
    if (currentTypes.empty()) c = Rng().Range(0, std::max(1, attacks.colorball));
    else c = static_cast<int>(currentTypes[static_cast<std::size_t>(Rng().Range(0, static_cast<int>(currentTypes.size())))].type);
    return Make(*mu, Entry(mu->spheres, c));
  }
  switch (*type) {
    case T::MultiColor: return Make(*mu, mu->multiColor);
    case T::Bomb: return Make(*mu, mu->bomb);
    case T::Fire: return Make(*mu, mu->fire);
    case T::BombTime: return Make(*mu, mu->BombTime);
    case T::Stone: return Make(*mu, mu->Stone);
    case T::Color: {
      const int c = Rng().Range(0, static_cast<int>(mu->spheres.size()));
      Sphere* ball = Make(*mu, Entry(mu->sphereColors, c));
      if (ball) ball->colorIndex = c;
      return ball;
    }
    case T::Pusher: return Make(*mu, mu->pusher);
    case T::Ultimate: return Make(*mu, mu->Ultimate);
    case T::Thunder: return Make(*mu, mu->Thunder);
    case T::Laser: return Make(*mu, mu->Laser);
    case T::Arrow: return Make(*mu, mu->Arrow);
    case T::Hidden: {
      Sphere* ball = Make(*mu, mu->hidden);
      if (ball) ball->hiddenType = static_cast<T>(GetNormalRandom());
      return ball;
    }
    case T::Ghost: return Make(*mu, mu->Ghost);
    case T::Black: return Make(*mu, mu->black);
    default: return Make(*mu, Entry(mu->spheres, static_cast<int>(*type)));
  }
}

Sphere* SphereController::SpawnRandom() {
  ChainRegistry* mu = ChainRegistry::instance;
  if (!mu) return nullptr;
  return Make(*mu, Entry(mu->spheres, GetNormalRandom()));
}

int SphereController::GetNormalRandom() {
  cp::Random& random = Rng();
  const int colours = std::max(1, attacks.colorball);
  const std::vector<float> weights = {static_cast<float>(attacks.sameBallCoef), 100.0f, 100.0f, 100.0f, 100.0f};
  int step = CUtils::ChooseRandomWithProbs(random, weights);
  sameSpheres = step == 0 ? sameSpheres + 1 : 1;
  if (sameSpheres > attacks.maxSameBalls) {
    sameSpheres = 1;
    step = random.Range(1, colours);  // 1 … colorball − 1
  }
  lastSphere = (step + lastSphere) % colours;
  return lastSphere;
}

std::vector<int> SphereController::GetRandomValues(std::vector<int>& values, int n) {
  std::vector<int> picked;
  for (int i = 0; i < n && !values.empty(); ++i) {
    const int at = Rng().Range(0, static_cast<int>(values.size()));
    picked.push_back(values[static_cast<std::size_t>(at)]);
    values.erase(values.begin() + at);
  }
  return picked;
}

std::vector<std::string> SphereController::SplitTokens(const std::string& listBalls) {
  auto space = [](char ch) { return std::isspace(static_cast<unsigned char>(ch)) != 0; };
  std::size_t begin = 0, end = listBalls.size();
  while (begin < end && space(listBalls[begin])) ++begin;
  while (end > begin && space(listBalls[end - 1])) --end;
  std::vector<std::string> tokens(1);
  for (std::size_t i = begin; i < end; ++i) {
    if (space(listBalls[i])) tokens.emplace_back();
    else tokens.back() += listBalls[i];
  }
  return tokens;
}

SphereController::Token SphereController::ReadToken(const std::string& token, cp::Random& random) {
  Token t;
  for (std::size_t i = 0; i < Const::ballTypeStrings.size(); ++i)
    if (token == Const::ballTypeStrings[i]) t.type = Const::ballTypes[i];
  if (token.find('n') != std::string::npos) t.type = static_cast<Sphere::Type>(random.Range(0, 6));
  const std::size_t ice = token.find('i');
  if (ice != std::string::npos && ice + 1 < token.size() &&
      std::isdigit(static_cast<unsigned char>(token[ice + 1])))
    t.iceLayer = std::min(4, token[ice + 1] - '0');
  return t;
}

cp::Routine SphereController::SpawnSchedule() {
  cp::Scene& s = scene();
  co_await cp::WaitSeconds(0.5);
  if (ChainRegistry* mu = ChainRegistry::instance) {
    const int numPaths = events ? events->NumPaths() : attacks.numPaths;
    if (cp::Object* o = mu->Create(Entry(mu->trace, numPaths - 1)))
      if (Sphere* t = o->Get<Sphere>()) {
        t->Init(*this);
        trace_ = t;
      }
  }
  co_await cp::WaitSeconds(3.0);

  const std::vector<Attack> waves = attacks.attacks;
  for (std::size_t w = 0; w < waves.size(); ++w) {
    const Attack& wave = waves[w];
    beginDelayTime = s.time();
    while (s.time() - beginDelayTime < wave.delay) {
      co_await cp::WaitSeconds(0.2);
      if (spheres.empty()) {
        co_await cp::WaitSeconds(1.0);
        break;
      }
    }
    if (w == 0 && index == 1) co_await cp::WaitSeconds(Rng().Range(4, 8));
    while (isPausing && s.time() < endPausedTime) co_await cp::WaitSeconds(endPausedTime - s.time());
    while (GameState::IsBackwarding() || (!spheres.empty() && DistanceToLast() < Sphere::ENTRANCE_ROOM))
      co_await cp::WaitSeconds(1.0);

    if (wave.listBalls.empty()) {
      const int templates = ChainRegistry::instance ? static_cast<int>(ChainRegistry::instance->spheres.size()) : 6;
      lastSphere = Rng().Range(0, templates);
      const int n = Rng().RangeInclusive(wave.ballFrom, wave.ballTo);
      // The places the special balls are drawn from; a wave without special balls needs no list
      // (its size may be anything up to the largest int).
      std::vector<int> positions;
      if (wave.numHidden > 0 || wave.numBlack > 0 || wave.numGhost > 0 || wave.numStone > 0)
        for (std::int64_t p = 2; p <= n; ++p) positions.push_back(static_cast<int>(p));
      const std::vector<int> hidden = GetRandomValues(positions, wave.numHidden);
      const std::vector<int> black = GetRandomValues(positions, wave.numBlack);
      const std::vector<int> ghost = GetRandomValues(positions, wave.numGhost);
      const std::vector<int> stone = GetRandomValues(positions, wave.numStone);
      auto has = [](const std::vector<int>& set, int k) { return std::find(set.begin(), set.end(), k) != set.end(); };
      Spawn(true, std::nullopt);
      endSlowDownTime = s.time() + GetSlowDownTime();
      co_await cp::WaitFrame{};
      for (int k = n; k > 0;) {
        if (spheres.empty()) {
          if (k != 1) Spawn(true, std::nullopt);
          --k;
        } else if (TailJoining()) {
          // A fired ball still gliding in at the tail is not a chain ball yet: a ball linked to it
          // would take its standing speed and hand it to the whole chain when the glide ends.
        } else {
          const float d = DistanceToLast();
          if (d >= Sphere::ENTRANCE_ROOM && k != 1) {
            Spawn(true, std::nullopt);  // the chain has run on: a new section starts
            --k;
          } else if (d >= Sphere::ENTRANCE_ROOM && spheres.back()->speed == 0.0f) {
            // The tail stopped away from the entrance (its end exploded): a pusher linked to it
            // would stand with it for good, so it comes in on its own and pushes the wave on.
            Spawn(true, Sphere::Type::Pusher);
            --k;
          } else if (d >= Sphere::SPACING) {
            std::optional<Sphere::Type> t;
            if (k == 1) t = Sphere::Type::Pusher;
            else if (has(hidden, k)) t = Sphere::Type::Hidden;
            else if (has(black, k)) t = Sphere::Type::Black;
            else if (has(ghost, k)) t = Sphere::Type::Ghost;
            else if (has(stone, k)) t = Sphere::Type::Stone;
            Spawn(false, t);
            --k;
          }
        }
        co_await cp::WaitFrame{};
      }
    } else {
      const std::vector<std::string> tokens = SplitTokens(wave.listBalls);
      for (std::size_t t = 0; t < tokens.size(); ++t) {
        const Token token = ReadToken(tokens[t], Rng());
        Sphere* ball = nullptr;
        if (t == 0) {
          ball = Spawn(true, token.type);
          endSlowDownTime = s.time() + GetSlowDownTime();
        } else {
          do {
            co_await cp::WaitFrame{};
          } while (!spheres.empty() && (TailJoining() || DistanceToLast() < Sphere::SPACING));
          ball = Spawn(spheres.empty() || DistanceToLast() >= Sphere::ENTRANCE_ROOM, token.type);
        }
        if (ball) ball->iceLayer = token.iceLayer;
      }
      if (!spheres.empty()) Spawn(false, Sphere::Type::Pusher);
    }
  }
  completeSpawning = true;
}

// --- bookkeeping ---

void SphereController::Insert(Sphere& ball, int i) {
  const int at = std::clamp(i, 0, static_cast<int>(spheres.size()));
  spheres.insert(spheres.begin() + at, &ball);
  ball.OnListed();
  // A listed ball is on this path (the chain step takes the path from the list's owner).
  ball.controller = this;
  if (Quillon::Utils::IsNormalBall(ball)) Add2ListTypes(ball.type);
  else if (ball.type == Sphere::Type::MultiColor) listMultiColors.push_back(&ball);
  ball.onDestroyed.push_back([self = cp::Ref<SphereController>(this)](Sphere& b) {
    if (SphereController* c = self.get()) c->OnSphereDestroyed(b);
  });
}

void SphereController::Add2ListTypes(Sphere::Type t) {
  for (auto& entry : currentTypes)
    if (entry.type == t) {
      ++entry.number;
      return;
    }
  currentTypes.push_back({t, 1});
}

void SphereController::RemoveFromListTypes(Sphere::Type t) {
  for (auto it = currentTypes.begin(); it != currentTypes.end(); ++it)
    if (it->type == t) {
      if (it->number == 1) currentTypes.erase(it);
      else --it->number;
      return;
    }
}

void SphereController::ChangeSphereType(Sphere& ball, Sphere::Type t) {
  RemoveFromListTypes(ball.type == Sphere::Type::Hidden ? ball.hiddenType : ball.type);
  ball.type = t;
  if (Quillon::Utils::IsNormalBall(t)) Add2ListTypes(t);
}

void SphereController::Unlist(Sphere& ball) {
  auto listed = std::find(spheres.begin(), spheres.end(), &ball);
  if (listed == spheres.end()) return;
  spheres.erase(listed);
  if (Quillon::Utils::IsNormalBall(ball)) RemoveFromListTypes(ball.type);
  else if (ball.type == Sphere::Type::Hidden) RemoveFromListTypes(ball.hiddenType);
  EraseFirst(listPushers, &ball);
  EraseFirst(listMultiColors, &ball);
  EraseFirst(listStones, &ball);
  for (auto& queued : lateUpdateSpheres)
    if (queued == &ball) queued = nullptr;
}

void SphereController::OnSphereDestroyed(Sphere& ball) {
  EraseFirst(spheres, &ball);
  using T = Sphere::Type;
  if (Quillon::Utils::IsNormalBall(ball)) RemoveFromListTypes(ball.type);
  else if (ball.type == T::Pusher) EraseFirst(listPushers, &ball);
  else if (ball.type == T::MultiColor) EraseFirst(listMultiColors, &ball);
  else if (ball.type == T::Hidden) RemoveFromListTypes(ball.hiddenType);
  else if (ball.type == T::Stone) EraseFirst(listStones, &ball);
  for (auto& queued : lateUpdateSpheres)
    if (queued == &ball) queued = nullptr;

  const bool cleared = spheres.empty() || spheres.size() == listStones.size() + 1;
  if (completeSpawning && cleared && !reportedComplete_) {
    reportedComplete_ = true;
    // After the end of the level the chain rolls on into the hole behind the end dialog: a path
    // emptied that way was not cleared by the player and earns no bonus.
    if (!events || !events->HasEnded()) GiveComplimentOnComplete(ball);
    if (events) events->OnPathCleared(index);
  }
}

void SphereController::GiveComplimentOnComplete(Sphere& ball) {
  const auto& w = waypoints();
  std::vector<cp::Vec3> positions = {ball.position()};
  cp::Vec3 marker = ball.position();
  int segment = ball.pathIndex;
  if (!w.empty() && segment >= 0 && segment < static_cast<int>(w.size())) {
    // Progress along the path of the last point: its segment and its offset into it.
    float offset = glm::length(marker - w[static_cast<std::size_t>(segment)]);
    for (;;) {
      int at = 0;
      const auto p = GetPosition(marker, segment, 1, BONUS_STEP, at);
      if (!p) break;
      // On a segment of 2 or more the step starts again from the segment's first waypoint and
      // returns the same point: the walk ends at a step that does not move past the last point.
      const float pOffset = glm::length(*p - w[static_cast<std::size_t>(at)]);
      if (at < segment || (at == segment && pOffset <= offset)) break;
      positions.push_back(*p);
      segment = at;
      offset = pOffset;
      marker = w[static_cast<std::size_t>(segment)];
    }
  }
  if (events) events->OnBonusUntil(scene().time() + 1.0 + 0.2 * static_cast<double>(positions.size()));
  StartRoutine(GiveBonus(std::move(positions)));
}

cp::Routine SphereController::GiveBonus(std::vector<cp::Vec3> positions) {
  for (std::size_t i = 0; i < positions.size(); ++i) {
    co_await cp::WaitSeconds(0.2);
    if (events) events->OnBonus(positions[i], BONUS_POINTS);
  }
}

// --- boosters ---

void SphereController::ScheduleOnLevel(double delay, std::function<void()> task) {
  if (events) events->Schedule(delay, std::move(task));
  else if (instance) Timer::Schedule(*instance, delay, std::move(task));
}

void SphereController::Pause() {
  cp::Scene* s = LevelScene();
  if (!s) return;
  isPausing = true;
  endPausedTime = s->time() + Const::PAUSE_TIME;
  ScheduleOnLevel(Const::PAUSE_TIME, [] { isPausing = false; });
  chainfx::Play(ChainSound::Pause);
}

namespace {

void EndBackwardRun() {
  std::vector<SphereController*> controllers;
  if (SphereController::events) controllers = SphereController::events->Chains();
  else if (cp::Scene* s = LevelScene()) controllers = s->FindAll<SphereController>();
  for (SphereController* c : controllers)
    if (c) c->EndBackwarding();
  GameState::EndBackwarding();
}

}  // namespace

void SphereController::Backward() {
  if (!LevelScene()) return;
  isPausing = false;
  GameState::BeginBackwarding();
  ScheduleOnLevel(Const::BACKWARD_TIME, [] { EndBackwardRun(); });
  chainfx::Play(ChainSound::MoveBack);
}

void SphereController::BackwardAds() {
  if (!LevelScene()) return;
  GameState::BeginBackwarding();
  ScheduleOnLevel(Const::BACKWARD_TIME_ADS, [] { EndBackwardRun(); });
  chainfx::Play(ChainSound::MoveBack);
  if (events) events->OnPlayResumed();
}

void SphereController::EndBackwarding() {
  for (std::size_t i = 0; i < spheres.size(); ++i) {
    Sphere* ball = spheres[i];
    if (ball->isHeader() && ball->isBackwarding) ball->EndBackwarding();
  }
}
