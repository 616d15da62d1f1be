#pragma once
// What every scene's controller does, whichever scene it is: at creation it makes the persistent
// object when there is none yet, switches the preference encryption on and counts the entry into
// the scene; before the first frame it flushes the preferences, announces the scene and starts the
// scene's music; when the app goes to the background or comes back it flushes again. Subclasses
// (the home, map and level controllers) call these steps first and add their own after them.
#include <string>

#include "platform/scene/Behaviour.h"
#include "shell/Music.h"

class BaseController : public cp::Behaviour {
 public:
  // The template name of the persistent object content registers.
  static constexpr const char* PERSISTENT_TEMPLATE = "DonotDestroyOnLoad";
  // The preference key of a scene's entry count is this prefix and the scene's name.
  static constexpr const char* ENTER_KEY_PREFIX = "numof_enter_scene_";

  // The persistent object to make when none exists (empty or unknown template: none is made).
  std::string donotDestroyOnLoad = PERSISTENT_TEMPLATE;
  // The name the entry counter and the enter event use; the loaded scene's name when empty.
  std::string sceneName;
  // The track started at the first frame (None leaves the playing one alone).
  Music::Type music = Music::Type::None;
  // Entries into this scene so far, this one included.
  int numofEnterScene = 0;

  void Awake() override;
  void Start() override;
  void OnApplicationPause(bool paused) override;
};
