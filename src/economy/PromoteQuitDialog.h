#pragma once
// The first scene's quit question with one of our other games under it: its feature picture, its
// caption and an Install button that opens its store page. Yes quits, No only closes.
#include <optional>

#include "economy/PromoteController.h"
#include "shell/Dialog.h"

namespace cp {
class Object;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace cp

class PromoteQuitDialog : public YesNoDialog {
 public:
  cp::ui::Image* feature = nullptr;
  cp::ui::Text* promoteMessage = nullptr;
  // The caption's background, widened to the caption.
  cp::Object* messageBackground = nullptr;
  cp::Object* installBtn = nullptr;
  std::optional<Promote> promote;

  void Start() override;
  void OnInstallClick();
};
