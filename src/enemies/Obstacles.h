#pragma once
// Obstacles placed around the chains: one that appears for a while at one of three places, ones
// sent sideways across the board at intervals, and one that blinks. A fired ball that meets one
// (tag "vatcan") is stopped by it.
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"
#include "platform/scene/Ref.h"

// Shows `boss` at one of the first three places for ThoiGianHien seconds out of every 2 × ThoiGianHien.
class ConChanHienRa : public cp::Behaviour {
 public:
  static inline ConChanHienRa* instance = nullptr;
  std::string boss;
  std::vector<cp::Vec3> vitri;  // at least 3
  cp::Ref<cp::Object> hove;
  float ThoiGianHien = 2.0f;
  // The pause between two shots of the middle shooters (`BanOGIua`) on the level.
  float distance = 3.0f;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  cp::Routine Appear();
};

// Sends an obstacle sideways from `vitri` every 2 × ThoiGianHien seconds; all of them move at its speed.
class HienThiConChanKivoDiNgang : public cp::Behaviour {
 public:
  static inline HienThiConChanKivoDiNgang* instance = nullptr;
  std::string VatChan;
  cp::Vec3 vitri{0.0f};
  float ThoiGianHien = 2.0f;
  float speed = 1.0f;
  // The pause of the middle shooters among the sideways obstacles (`BanOGIua1`).
  float distance = 3.0f;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  cp::Routine Send();
};

// The same with two kinds: VatChan two times in three, VatChanBoomp otherwise.
class ConChanBossBan : public cp::Behaviour {
 public:
  static inline ConChanBossBan* instance = nullptr;
  std::string VatChan, VatChanBoomp;
  cp::Vec3 vitri{0.0f};
  float ThoiGianHien = 2.0f;
  float speed = 1.0f;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  cp::Routine Send();
};

// Past this x an obstacle sent sideways is gone.
inline constexpr float SIDEWAYS_END_X = 3.5f;

// An obstacle sent by HienThiConChanKivoDiNgang.
class ConChanKivoDiNgang : public cp::Behaviour {
 public:
  float speed = 0.0f;
  void Update() override;
};

// An obstacle sent by ConChanBossBan.
class ConChanKivoBosss : public cp::Behaviour {
 public:
  float speed = 0.0f;
  void Update() override;
};

// Hides VatChan, then shows it for b seconds after every a seconds hidden.
class TatHienVatChan : public cp::Behaviour {
 public:
  int a = 1, b = 1;
  cp::Ref<cp::Object> VatChan;

  void Start() override;

 private:
  cp::Routine Blink();
};
