/*
 * Runs a boss as one looping coroutine, which Start launches after placing the body. Each pass
 * either makes one attack or, once contTime reaches luotban, makes one unseen move and resets the
 * count. The Style from each constructor supplies tracks, waits and offsets, so the kinds share
 * this code.
 */
#include "bosses/BossBienHinh.h"

#include "platform/scene/Object.h"
#include "shell/Sound.h"

namespace {

using O = Sound::Others;
constexpr int TRUNGCANNON = static_cast<int>(O::Trungcannon);
constexpr int BOSSBIENHINHBAN = static_cast<int>(O::bossbienhinhban);
constexpr int BOSSTRUM = static_cast<int>(O::bosstrum);
constexpr double TIMEBAN = -1.0;

}  // namespace

void TransformingBoss::Start() {
  FindBody();
  object().SetPosition(startPos);
  Play(style_.startIdleTrack, "idle", true);
  Cycle(style_.useC);
  StartRoutine(Run());
}

cp::Routine TransformingBoss::Run() {
  if (Dead()) co_return;
  for (;;) {
    // With luotban 3 the counts 0, 1 and 2 attack and 3 moves on; 2.5 would also give three
    // attacks.
    if (contTime < luotban) {
      Play(style_.idleTrack, "idle", true);
      co_await cp::WaitSeconds(Wait(style_.seriesWait));
      contTime += 1.0f;
      // Stays false for a plain attack, which then fires from style_.right; the plain kinds give
      // both sides the same offset.
      bool left = false;
      if (style_.sideChoice) {
        left = ChooseLeft();
        PlaySound(style_.sound);
        Queue(1, "idle");
      } else {
        Play(style_.idleTrack, "shoot", false);
        PlaySound(style_.sound);
      }
      co_await cp::WaitSeconds(style_.attackWait);
      cp::Object* shot = Fire(Shot(left), left ? style_.left : style_.right);
      if (style_.shotLifetime > 0.0) RemoveLater(shot, style_.shotLifetime);
      Play(style_.idleTrack, "idle", true);
      continue;
    }
    // Vanish, move while unseen, reappear.
    Play(1, "bienmat", false);
    ShowCanvas(false);
    // Cycle starts from the body's present position, so it has to run before SetPosition puts the
    // body on currentPos.
    Cycle(style_.useC);
    co_await cp::WaitSeconds(Wait(style_.vanishWait));
    object().SetPosition(currentPos);
    Play(1, "hienra", false);
    if (style_.idleOnReappear) Play(1, "idle", true);
    co_await cp::WaitSeconds(Wait(style_.reappearWait));
    // A beaten boss leaves here with its canvas still hidden.
    if (Dead()) co_return;
    ShowCanvas(true);
    contTime = 0.0f;
  }
}

// These values fill Style by position, so a field inserted there needs a value in each list below.
BossBienHinh::BossBienHinh()
    : TransformingBoss("BossBienHinh", BossController::BossManager2,
                       Style{0, 0, 4.0, false, TRUNGCANNON, 0.6, {-0.5f, 0.5f, -5.0f}, {-0.5f, 0.5f, -5.0f}, 0.0, 2.0, 2.0,
                             false, false}) {}

// With timeBan at 2, each attack waits 2 s and then 0.5 s more before the shot.
BossBienHinh1::BossBienHinh1()
    : TransformingBoss("BossBienHinh1", BossController::BossManager2,
                       Style{0, 0, TIMEBAN, true, BOSSBIENHINHBAN, 0.5, {-0.6f, -0.3f, -5.0f}, {0.5f, -0.3f, -3.0f}, 5.0,
                             TIMEBAN, 2.0, false, true}) {}

BossBienHinhBanGiua::BossBienHinhBanGiua(const char* kind, BossController controller, double attackWait, int startIdleTrack)
    : TransformingBoss(kind, controller,
                       Style{startIdleTrack, 1, TIMEBAN, false, TRUNGCANNON, attackWait, {0.0f, 0.5f, 0.0f}, {0.0f, 0.5f, 0.0f},
                             0.0, TIMEBAN, TIMEBAN, false, true}) {}

BossBienHinhSkull::BossBienHinhSkull()
    : TransformingBoss("BossBienHinhSkull", BossController::BossManager2,
                       Style{1, 1, TIMEBAN, true, BOSSTRUM, 0.3, {-1.0f, 1.1f, -2.0f}, {1.0f, 1.1f, -2.0f}, 5.0, TIMEBAN, 1.0,
                             true, true}) {}
