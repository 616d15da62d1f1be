/*
 * Awake claims `instance` or gives up the object; both teardown paths release the pointer only if
 * it is their own, so a discarded copy leaves the survivor registered.
 */
#include "shell/DonotDestroyOnLoad.h"

#include "platform/core/Log.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"

DonotDestroyOnLoad* DonotDestroyOnLoad::instance = nullptr;

DonotDestroyOnLoad::~DonotDestroyOnLoad() {
  if (instance == this) instance = nullptr;
}

void DonotDestroyOnLoad::Awake() {
  if (instance && instance != this) {
    cp::log::Info("persistent object: one exists already; the copy '{}' goes", object().name());
    scene().Destroy(object());
    return;
  }
  instance = this;
  object().DontDestroyOnLoad();
}

void DonotDestroyOnLoad::OnDestroy() {
  if (instance == this) instance = nullptr;
}
