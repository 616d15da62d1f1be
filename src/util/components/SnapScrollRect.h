#pragma once
// A scroll view of whole pages (the map's episodes, the shop's pages): let go after a drag, it
// glides to a page chosen from where it is and how fast it was flung; buttons turn the pages one
// by one. Pages are evenly spread over the normalised position: with n pages, page i at i / (n - 1).
#include <string>
#include <vector>

#include "platform/ui/Controls.h"
#include "shell/Event.h"

namespace cp::ui {
class Text;
}

class SnapScrollRect : public cp::ui::ScrollRect {
 public:
  int screens = 1;
  // How fast it glides: each frame it covers elasticity × speed × frame time of what is left.
  float speed = 100.0f;
  float elasticity = 0.1f;
  bool snapInHorizontal = true;
  bool snapInVertical = false;
  // One per page: only the current page's is shown.
  std::vector<cp::Object*> indicators;
  // Shows tabNamePrefix and the current page counted from 1, if set.
  cp::ui::Text* tabName = nullptr;
  std::string tabNamePrefix;
  // With the new page.
  Event<int> onPageChanged;

  void Start() override;
  void EndDrag() override;
  // Glides while not dragged (a snapping view does not coast).
  void LateUpdate() override;

  // One page on or back along an axis (their buttons' action: the press already clicks).
  void NextPage(bool isHorizontal);
  void PreviousPage(bool isHorizontal);
  // Glides to `page` along an axis, or goes there at once.
  void GoToPage(int page, bool isHorizontal, bool instant = false);

  int page(bool isHorizontal) const { return isHorizontal ? pageX_ : pageY_; }
  bool gliding() const { return glideX_ || glideY_; }
  // The page a drag ending at normalised position `position` with `velocity` (virtual pixels per
  // second along that axis) goes to.
  int PageAfterFling(float position, float velocity) const;

 private:
  int PageCount() const { return screens > 1 ? screens : 1; }
  float PagePoint(int page) const;
  int NearestPage(float position) const;
  void ShowPage();
  bool glideX_ = false, glideY_ = false;
  int pageX_ = 0, pageY_ = 0;
};
