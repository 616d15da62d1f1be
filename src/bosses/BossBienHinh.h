#pragma once
// The transforming bosses: a series of `luotban` attacks, each after a wait, then the boss
// vanishes ("bienmat", its canvas hidden), is moved while unseen to the next waypoint and
// reappears there ("hienra"), and the next series begins. `contTime` counts the attacks of the
// current series. The six kinds differ in their tracks, waits, shots and sounds (see Style).
#include <string>

#include "bosses/BossMover.h"

class TransformingBoss : public BossMover {
 public:
  float contTime = 0.0f;
  float luotban = 3.0f;
  float timeBan = 2.0f;

  void Start() override;

 protected:
  // What sets one kind apart. A wait below 0 stands for `timeBan`.
  struct Style {
    int startIdleTrack;    // its first "idle"
    int idleTrack;         // the "idle" before and after each attack, and the "shoot" of a plain attack
    double seriesWait;     // before each attack
    bool sideChoice;       // turn to the cannon's side ("shoott"/"shootp") instead of "shoot"
    int sound;
    double attackWait;     // between the attack's animation and the shot
    cp::Vec3 left, right;  // where the shot is fired from, left or right of the body
    double shotLifetime;   // the boss removes its shot after this long; 0: the shot goes by itself
    double vanishWait;
    double reappearWait;
    bool idleOnReappear;   // "idle" at once after "hienra"
    bool useC;             // false: only A ↔ B
  };
  TransformingBoss(const char* kind, BossController controller, const Style& style)
      : BossMover(kind, controller), style_(style) {}
  // The shot fired from the left or the right.
  virtual const std::string& Shot(bool left) const = 0;

 private:
  double Wait(double seconds) const { return seconds < 0.0 ? timeBan : seconds; }
  cp::Routine Run();
  Style style_;
};

// Fires `ballPrefab` every 4 s of a series and moves between A and B only.
class BossBienHinh : public TransformingBoss {
 public:
  BossBienHinh();
  std::string ballPrefab;

 protected:
  const std::string& Shot(bool) const override { return ballPrefab; }
};

// Turns to the cannon's side and fires `ballBoss`, which goes 5 s later.
class BossBienHinh1 : public TransformingBoss {
 public:
  BossBienHinh1();
  std::string ballBoss;

 protected:
  const std::string& Shot(bool) const override { return ballBoss; }
};

// Fires `ballPrefab` from the middle of its body.
class BossBienHinhBanGiua : public TransformingBoss {
 public:
  BossBienHinhBanGiua() : BossBienHinhBanGiua("BossBienHinhBanGiua", BossController::BossManager2, 0.7, 0) {}
  std::string ballPrefab;
  // The name its level settings give `timeBan`.
  float& timeban = timeBan;

 protected:
  BossBienHinhBanGiua(const char* kind, BossController controller, double attackWait, int startIdleTrack);
  const std::string& Shot(bool) const override { return ballPrefab; }
};

// The ice boss, hurt by melting ice.
class BossBienHinhBanGiuaBossBang : public BossBienHinhBanGiua {
 public:
  BossBienHinhBanGiuaBossBang() : BossBienHinhBanGiua("BossBienHinhBanGiuaBossBang", BossController::BossManager3, 0.4, 1) {}
};

// The bomb boss, hurt by burst ghost and timer balls.
class BossBienHinhBanGiuaBossBanhNo : public BossBienHinhBanGiua {
 public:
  BossBienHinhBanGiuaBossBanhNo()
      : BossBienHinhBanGiua("BossBienHinhBanGiuaBossBanhNo", BossController::BossManager4, 0.4, 0) {}
};

// Throws a left or a right skull, each gone 5 s later.
class BossBienHinhSkull : public TransformingBoss {
 public:
  BossBienHinhSkull();
  std::string ballBossTrai, ballBossPhai;

 protected:
  const std::string& Shot(bool left) const override { return left ? ballBossTrai : ballBossPhai; }
};
