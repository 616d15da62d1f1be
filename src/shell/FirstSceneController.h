#pragma once
// The first scene's own start-up and its back key. At creation it sets the frame rate, switches
// the preference encryption on and stores the version texts. The back key, when no dialog is
// open, asks whether to quit: with a promoted game's quit dialog when the promotion has one for
// the quit slot, otherwise with the plain quit dialog.
#include <functional>

#include "platform/scene/Behaviour.h"

class FirstSceneController : public cp::Behaviour {
 public:
  static FirstSceneController* instance;
  static constexpr int TARGET_FRAME_RATE = 60;

  // Whether the promotion has a game to offer in the quit dialog. The promotion sets this once it
  // exists; until then nothing is found and the plain quit dialog shows.
  static inline std::function<bool()> getPromote;

  ~FirstSceneController() override;
  void Awake() override;
  void Update() override;
  void OnDestroy() override;
};
