/*
 * Runs one level from its first frame to its result. Start creates a chain controller per path and
 * publishes the level description. During play the chains report here through
 * SphereController::events: bursts build up a combo with bonuses, balls in the holes lead to the
 * continue offer, and finished paths lead to a win. Every ending goes through OnComplete, which
 * acts only once, fills the completion dialog and stores a win.
 */
#include "level/MainController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "chain/GameState.h"
#include "chain/Sphere.h"
#include "chain/SphereController.h"
#include "enemies/SpawnAndMoveObjects.h"
#include "level/CProgress.h"
#include "level/Compliment.h"
#include "level/Guide.h"
#include "level/LevelDialogs.h"
#include "level/MonoUtils.h"
#include "level/ScoreNumber.h"
#include "platform/ads/Advertising.h"
#include "platform/analytics/Analytics.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/debug/DebugHooks.h"
#include "platform/input/Input.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/tween/TweenManager.h"
#include "progress/CPlayerPrefs.h"
#include "progress/LevelController.h"
#include "shell/Dialog.h"
#include "shell/ShellAudio.h"
#include "shell/Sound.h"
#include "shooter/BallShooter.h"
#include "util/CUtils.h"
#include "util/Timer.h"

MainController* MainController::instance = nullptr;
// Becomes 1 when SECOND_CHANCE_PERIOD has passed after the fifth lost ball, and from then on the
// eighth one ends the level. Being static, it outlives the controller, so LevelState::Reset sets
// it back.
int MainController::overnomore = 0;

namespace {

void PlaySound(Sound::Others effect) {
  if (Sound::instance) Sound::instance->Play(effect, 0.5f);
}

// The cannon's fire ball, once the shooter offers it.
template <typename S>
void CreateFire(S* shooter) {
  // Decided at compile time: the template lets this build whether or not the shooter's class has a
  // CreateFire.
  if constexpr (requires { shooter->CreateFire(); }) {
    if (shooter) shooter->CreateFire();
  } else {
    cp::log::Info("combo: fire ball (the cannon has no fire ball yet)");
  }
}

}  // namespace

// Registers as the chains' listener and makes sure the object has a marker stream, which ItemCoin
// also looks up on this object.
void MainController::Awake() {
  BaseController::Awake();
  instance = this;
  SphereController::events = this;
  markers_ = object().Get<SpawnAndMoveObjects>();
  if (!markers_) markers_ = &object().Add<SpawnAndMoveObjects>();
}

// Both pointers are cleared only if they still point here, so a controller that has registered
// since is not cut off.
void MainController::OnDestroy() {
  if (instance == this) instance = nullptr;
  if (SphereController::events == this) SphereController::events = nullptr;
}

void MainController::Start() {
  BaseController::Start();
  // The screen stays awake while a level runs (nothing to do on a desktop).
  level = LevelController::GetCurrentLevel();
  numPaths = attacks.numPaths;
  cp::analytics::SelectContent("Level:" + std::to_string(level));

  // Set before the chain controllers are added, so the shared description is in place when they
  // come to life.
  SphereController::attacks = attacks;
  if (!sphereControllersObject) sphereControllersObject = &scene().CreateObject("SphereControllers");
  sphereControllers.clear();
  for (int i = 0; i < numPaths; ++i) {
    auto& controller = sphereControllersObject->Add<SphereController>();
    controller.index = i;
    sphereControllers.push_back(&controller);
  }
  if (progress) progress->maxProgress = static_cast<float>(attacks.score);
  GameState::Init();

  // One of the three level tracks, a second into the level, each as likely.
  Timer::Schedule(*this, 1.0, [this] { shell_audio::PlayLevelTrack(scene().random().Range(0, 3)); });

  // Filled in by GuideOfLevel and read only when that returns true.
  Guide::Type guide;
  if (GuideController::GuideOfLevel(level, guide)) {
    if (GuideController::instance) GuideController::instance->Show(guide);
    Quillon::Utils::ShowTip(level);
  }
  Quillon::Utils::IncreaseNumAttempts(level);
  GameState::pauseGame = false;
  RegisterDumps();
  // The attempt, the tip and the chosen level are on disk before the first frame is played.
  CPlayerPrefs::Save();
}

void MainController::Update() {
  if (status != Status::Playing || !scene().input().backPressed()) return;
  // A dialog that is up takes the back key itself (it closes); the pause dialog opens only over
  // the play.
  DialogController* dialogs = DialogController::instance;
  if (!dialogs || dialogs->IsDialogShowing() || dialogs->BackKeyTaken()) return;
  // Claims the key press before the pause dialog opens, so that code asking BackKeyTaken sees it
  // as used.
  dialogs->TakeBackKey();
  dialogs->ShowDialog(DialogType::Pause, DialogShow::REPLACE_CURRENT);
}

void MainController::OnApplicationPause(bool paused) {
  BaseController::OnApplicationPause(paused);
  // Nothing happens on leaving the application; the pause dialog opens on the return, and only
  // over running play.
  if (paused || status != Status::Playing) return;
  DialogController* dialogs = DialogController::instance;
  if (!dialogs || dialogs->IsDialogShowing()) return;
  dialogs->ShowDialog(DialogType::Pause, DialogShow::REPLACE_CURRENT);
}

// Called once per finished path. With two paths the first call only counts, and the second decides
// the level.
void MainController::OnCompletePath(int /*pathIndex*/) {
  ++numCompletePaths;
  if (numCompletePaths != numPaths) return;
  // The last balls rolled into the holes while the second chance was on offer: an emptied board is
  // not a cleared one, and nothing is left to continue for.
  if (VideoBack* offer = VideoBack::instance; offer && offer->IsShowing() && !isWin) {
    offer->Close();
    OnComplete();
    return;
  }
  // Set at once although the level may end later: during the wait a fifth lost ball then no longer
  // brings up the continue offer.
  isWin = true;
  // With completeTime at 12.5 and the clock at 11.0 the end comes 1.5 s later; a time already past
  // gives no wait.
  const double wait = std::max(0.0, completeTime - scene().time());
  Timer::Schedule(*this, wait, [this] { OnComplete(); });
}

// Keeps the latest time reported, so callers may report in any order.
void MainController::SetCompleteTime(double t) { completeTime = std::max(completeTime, t); }

// The fifth lost ball opens the offer and starts the grace period, unless the level is already
// won. The count keeps rising if the player continues.
void MainController::IncreaseFallingHole() {
  const int n = ++numBallFallHoles;
  if (n == 5 && !isWin) {
    OnPreComplete();
    Timer::Schedule(*this, SECOND_CHANCE_PERIOD, [] { overnomore = 1; });
    return;
  }
  if (overnomore == 1 && n == 8) {
    OnComplete();
    isWin = false;
    overnomore = 0;
  }
}

// Only makes the offer. The status stays Playing, so the level can still be won or lost
// afterwards.
void MainController::OnPreComplete() {
  if (status == Status::Completed) return;
  cp::log::Info("level {}: five balls in the holes", level);
  if (DialogController::instance) DialogController::instance->ShowDialog(DialogType::PromoteQuit, DialogShow::REPLACE_CURRENT);
}

// The first call settles the level and later ones return at once. The result is taken from isWin
// at this moment, so changing isWin afterwards does not alter result_.
void MainController::OnComplete() {
  if (status == Status::Completed) return;
  status = Status::Completed;
  result_ = isWin ? "won" : "lost";
  endTime_ = scene().time();
  cp::log::Info("level {}: {}", level, result_);

  const int reached = progress ? progress->GetReachedTarget() : 0;
  endScore_ = progress ? static_cast<int>(progress->Current()) : 0;
  if (DialogController* dialogs = DialogController::instance) {
    if (auto* dialog = dynamic_cast<CompleteDialog*>(dialogs->GetDialog(DialogType::Complete))) {
      // Filled in before ShowDialog, because CompleteDialog::Start works from these values.
      dialog->numStars = reached;
      dialog->score = endScore_;
      dialog->isWin = isWin;
      dialogs->ShowDialog(dialog, DialogShow::REPLACE_CURRENT);
    }
  }
  if (isWin) {
    numStars = reached;
    LevelController::SetNumStar(level, numStars);
    // Only a win on the newest unlocked level opens another: with level 7 unlocked, winning 7
    // opens 8, while replaying 4 changes nothing.
    if (level == LevelController::GetUnlockLevel()) LevelController::SetUnlockLevel(level + 1);
    // The result is kept at once, not only at the next scene start.
    CPlayerPrefs::Save();
    PlaySound(Sound::Others::Win);
  } else {
    PlaySound(Sound::Others::Fail);
    cp::ads::ShowInterstitial();
  }
}

void MainController::OnCannonShoot() {
  // Judges the previous shot, so it must run before lastShootTime is overwritten.
  if (lastSuccessShootTime < lastShootTime || lastShootTime != conut) numContinuousExplode = 0;
  lastShootTime = scene().time();
}

// Sends a marker along a bent path to the score, adds the amount when it should arrive, and shows
// the amount as a fading text where the balls burst.
void MainController::GiveCompliment(const cp::Vec3& position, int amount) {
  ++numBonusCompliments;
  const cp::Vec3 b = position;
  const cp::Vec3 e = MonoUtils::instance ? MonoUtils::instance->scoreMoveTarget : cp::Vec3(0.0f);
  const cp::Vec3 m1 = CUtils::GetMiddlePoint(b, e, 0.5f);
  const cp::Vec3 m2 = CUtils::GetMiddlePoint(b, e, -0.5f);
  // As for the coin stream, the path bends through whichever side point lies nearer the world
  // origin.
  const cp::Vec3 m = cp::Distance(m1, cp::Vec3(0.0f)) < cp::Distance(m2, cp::Vec3(0.0f)) ? m1 : m2;
  if (markers_) {
    markers_->marker = MonoUtils::instance ? MonoUtils::instance->scoreMarker : markers_->marker;
    markers_->SetWaypoints({b, m - cp::Vec3(0.0f, 0.0f, 1.0f), e - cp::Vec3(0.3f, 0.0f, 0.0f)});
    markers_->Spawn();
  }
  // The delay follows the straight distance, not the bend, so twice the distance waits twice as
  // long. ScoreNumber is looked up when the timer fires, as it may have gone by then.
  Timer::Schedule(*this, cp::Distance(b, e) / BONUS_SPEED, [amount] {
    if (ScoreNumber::instance) ScoreNumber::instance->AddScore(amount);
  });
  if (MonoUtils::instance)
    if (cp::Object* o = MonoUtils::instance->Create(MonoUtils::instance->bonusText, b)) {
      if (auto* text = o->Get<BonusText>()) {
        text->text = "+" + std::to_string(amount);
        // The text may be destroyed during the second the fade needs (0.7 s of delay, 0.3 s of
        // fading), so the tween holds a checked reference.
        cp::Ref<BonusText> ref(text);
        scene().tweens().Value(*o, 1.0f, 0.0f, 0.3, [ref](float v) {
          if (ref) ref->OnUpdate(v);
        }).SetDelay(0.7);
      }
    }
}

// Rewards the n-th burst in a row. The first only plays a sound, the third gives 2000, and from
// the sixth on each gives 20000. The fourth also asks for a fire ball, and the fifth drops an
// item.
void MainController::GiveCompliment(const std::vector<Sphere*>& explodedBalls) {
  lastSuccessShootTime = scene().time();
  ++numContinuousExplode;
  conut = scene().time();
  const int n = numContinuousExplode;
  const std::size_t k = explodedBalls.size();

  using T = Compliment::Type;
  using S = Sound::Others;
  // Left unset here: each case below either sets all three or returns.
  T type;
  S sound;
  int bonus;
  switch (n) {
    case 1: PlaySound(S::Match); return;
    case 2: type = T::GoodJob, sound = S::c1, bonus = 1000; break;
    case 3: type = T::Welldone, sound = S::c2, bonus = 2000; break;
    case 4:
      CreateFire(BallShooter::instance);
      type = T::Great, sound = S::c3, bonus = 5000;
      break;
    case 5: type = T::Excellent, sound = S::c4, bonus = 10000; break;
    default: type = T::Awesome, sound = S::c5, bonus = 20000; break;
  }
  if (compliment) compliment->DoTask(type);
  PlaySound(sound);
  if (n == 5) DropComplimentItem();
  lastComboBonus = bonus;
  // Without balls there is no place to start the marker from, so praise and sound remain but no
  // bonus is added.
  if (k == 0) return;
  // The middle of the list: index 2 for four balls as well as for five.
  const Sphere* middle = explodedBalls[k / 2];
  GiveCompliment(middle ? middle->object().position() : cp::Vec3(0.0f), bonus);
}

void MainController::DropComplimentItem() {
  cp::Vec3 c(0.0f, -4.6f, 0.0f);
  if (attacks.cannonPosition) c = *attacks.cannonPosition;
  else if (BallShooter::instance) c = BallShooter::instance->object().position();
  cp::Random& random = scene().random();
  float x = random.Range(-2.5f, 2.5f);
  float y = random.Range(-2.5f, 2.5f);
  // Keeps the item out of a band 2 wide around the cannon on each axis; a shift of 2 either way
  // leaves it. With the cannon at x = 0, 0.4 becomes 2.4 and -0.4 becomes -2.4.
  if (c.x - 1.0f <= x && x < c.x + 1.0f) x += x >= 0.0f ? 2.0f : -2.0f;
  if (c.y - 1.0f <= y && y < c.y + 1.0f) y += y >= 0.0f ? 2.0f : -2.0f;
  cp::log::Info("( {}; {} )", x, y);
  const int j = random.Range(0, 5);
  if (!MonoUtils::instance) return;
  // The draw of 0 to 4 picks one of the registry's slots 4 to 8; a slot past the end of the list
  // drops nothing.
  const std::size_t slot = static_cast<std::size_t>(4 + j);
  const auto& items = MonoUtils::instance->items;
  cp::Object* item = slot < items.size() ? MonoUtils::instance->Create(items[slot], cp::Vec3(x, y, 0.0f)) : nullptr;
  if (!item) return;
  ++numComplimentItems;
  PlaySound(Sound::Others::booter);
  // The item may be collected before its time is up, so the timer checks the reference before
  // destroying it.
  cp::Ref<cp::Object> ref(item);
  cp::Scene& s = scene();
  Timer::Schedule(*this, ITEM_LIFETIME, [&s, ref] {
    if (ref) s.Destroy(*ref);
  });
}

void MainController::RegisterDumps() {
  // The values are read when a dump is taken, not now. The end time and end score stay null until
  // the level is completed.
  scene().debug().AddDumpSection("level", [this](nlohmann::json& dump) {
    dump["level"] = {{"number", level},
                     {"status", Name(status)},
                     {"isWin", isWin},
                     {"numPaths", numPaths},
                     {"numCompletePaths", numCompletePaths},
                     {"numBallFallHoles", numBallFallHoles},
                     {"stars", numStars},
                     {"completeTime", completeTime},
                     {"numContinuousExplode", numContinuousExplode},
                     {"numBonusCompliments", numBonusCompliments},
                     {"overnomore", overnomore},
                     {"unlockedLevel", LevelController::GetUnlockLevel()},
                     {"storedStars", LevelController::GetNumStar(level, 0)}};
    dump["level"]["result"] = result_;
    auto& report = dump["report"];
    report["level"] = level;
    report["result"] = result_;
    report["stars"] = numStars;
    report["endTime"] = status == Status::Completed ? nlohmann::json(endTime_) : nlohmann::json(nullptr);
    report["endScore"] = status == Status::Completed ? nlohmann::json(endScore_) : nlohmann::json(nullptr);
  }, &object());
}
