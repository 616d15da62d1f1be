#pragma once
// The home scene's controller: the common scene steps and nothing more.
#include "shell/BaseController.h"

class HomeController : public BaseController {
 public:
  static HomeController* instance;

  HomeController() { music = Music::Type::Home; }
  ~HomeController() override;
  void Awake() override;
  void OnDestroy() override;
};
