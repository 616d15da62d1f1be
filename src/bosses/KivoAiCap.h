#pragma once
// The laser bosses: series of `luotban` attacks, each a pair of skulls (left, then right) or,
// once `maxcount` pairs have gone, a laser. `count` counts the pairs since the last laser and
// carries over from one series to the next. After a series two of them vanish and reappear at the
// next waypoint; the other two walk there at `speed`, canvas shown.
#include <string>

#include "bosses/BossMover.h"

class LaserBoss : public BossMover {
 public:
  std::string ballBossTrai, ballBossPhai, ballLaser, BanBallLaser;
  float contTime = 0.0f;
  float luotban = 3.0f;
  float timeBan = 2.0f;
  int count = 0;
  int maxcount = 2;

  void Start() override;

 protected:
  enum class Laser {
    Muzzle,     // the muzzle (gone after 3 s) and the beam
    BeamOnly,   // the beam, which the boss removes after 3 s
    TwoBursts,  // muzzle and beam twice, 0.8 s apart
  };
  struct Style {
    bool walks;
    double caution;        // the laser's "caution" before its "shoot"
    cp::Vec3 left;         // the left skull
    double between;        // from the left skull to the right one
    cp::Vec3 right;
    Laser laser;
    cp::Vec3 laserAt;      // the beam
    bool plainShoot;       // "shoot" for each skull instead of "shoott" and "shootp"
  };
  LaserBoss(const char* kind, BossController controller, const Style& style) : BossMover(kind, controller), style_(style) {}
  // Walkers only; the others never move between frames.
  virtual float WalkSpeed() const { return 0.0f; }

 private:
  cp::Routine Run();
  cp::Routine Pair();
  cp::Routine FireLaser();
  Style style_;
};

class KivoAiCapBienHinh : public LaserBoss {
 public:
  KivoAiCapBienHinh();
};

class KivoAiCapBienHinh1 : public LaserBoss {
 public:
  KivoAiCapBienHinh1();
};

class KivoAiCapdingang : public LaserBoss {
 public:
  KivoAiCapdingang();
  float speed = 1.0f;

 protected:
  KivoAiCapdingang(const char* kind, BossController controller, const Style& style) : LaserBoss(kind, controller, style) {}
  float WalkSpeed() const override { return speed; }
};

class KivoAiCapdingang1 : public KivoAiCapdingang {
 public:
  KivoAiCapdingang1();
};
