#pragma once
// Marks the persistent object: the one object of the run that survives scene loads and carries
// the services that live as long as the app (the audio players, the screen fader). The first one
// made becomes `instance`; any later one destroys its own object, so a scene that is entered again
// never doubles the services.
#include "platform/scene/Behaviour.h"

class DonotDestroyOnLoad : public cp::Behaviour {
 public:
  static DonotDestroyOnLoad* instance;

  ~DonotDestroyOnLoad() override;
  void Awake() override;
  void OnDestroy() override;
};
