/*
 * Runs the base controller's Awake before publishing itself as `instance`, and withdraws the
 * pointer on teardown.
 */
#include "shell/HomeController.h"

HomeController* HomeController::instance = nullptr;

HomeController::~HomeController() {
  if (instance == this) instance = nullptr;
}

void HomeController::Awake() {
  BaseController::Awake();
  instance = this;
}

void HomeController::OnDestroy() {
  if (instance == this) instance = nullptr;
}
