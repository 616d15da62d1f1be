#pragma once
// The video buttons: a press shows the shared rewarded video. The map's button pays 6 rubies for
// a finished video; the level's pays 6 too, except when the video was asked for by the continue
// offer ("videoclick" = 3), where it closes the offer and lets the level go on with the chains
// rolled back.
#include <cstdint>
#include <string>

#include "platform/scene/Behaviour.h"

class VideoButtonBase : public cp::Behaviour {
 public:
  static constexpr const char* ACTION_NAME = "rewarded_video";
  static constexpr int REWARD_RUBIES = 6;
  // Seconds between two uses of the action; the settings' value until a remote configuration
  // gives one.
  static int rewardedVideoPeriod;

  ~VideoButtonBase() override { Unsubscribe(); }
  void Start() override;
  void OnDestroy() override { Unsubscribe(); }

  bool IsActionAvailable() const;
  // Whether a video is loaded; asks for one when none is.
  bool IsAdAvailable() const;
  bool IsAvailableToShow() const { return IsActionAvailable() && IsAdAvailable(); }
  void OnClick();

 protected:
  virtual void OnRewarded() = 0;

 private:
  void Unsubscribe();
  std::uint64_t subscription_ = 0;
};

// The level scene's video button (the continue offer's "watch" goes through it).
class RewardedButton : public VideoButtonBase {
 public:
  static RewardedButton* instance;
  void Awake() override { instance = this; }
  void OnDestroy() override;
  ~RewardedButton() override;

 protected:
  void OnRewarded() override;
};

// The map's video button.
class RewardedButtonmap : public VideoButtonBase {
 public:
  static RewardedButtonmap* instance;
  void Awake() override { instance = this; }
  void OnDestroy() override;
  ~RewardedButtonmap() override;

 protected:
  void OnRewarded() override;
};
