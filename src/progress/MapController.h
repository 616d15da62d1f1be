#pragma once
// The map scene's controller: at creation it scrolls the map so the frontier level is in view (60 %
// of a screen half from the bottom, within the map's ends); before the first frame it may ask the
// player to rate the game (frontier 6, or above 6 and a multiple of 5; never once rated, not within
// half an hour of a refusal); the map's shop button opens the shop.
#include "shell/BaseController.h"

namespace cp {
class Object;
namespace ui {
class RectTransform;
class ScrollRect;
}  // namespace ui
}  // namespace cp

class MapController : public BaseController {
 public:
  static MapController* instance;
  // After a refusal the map waits this long before asking again, in seconds.
  static constexpr double ASK_RATE_PERIOD = 1800.0;

  // The parent of all level buttons, in level order.
  cp::Object* levelButtons = nullptr;
  // The scrolled rectangle (anchored at the bottom of the view: 0 shows the map's start) and the
  // scroll view that drags it.
  cp::ui::RectTransform* content = nullptr;
  cp::ui::ScrollRect* scrollRect = nullptr;
  int unlockLevel = 1;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // The content's vertical position that brings the frontier into view, for a half view height of
  // `halfHeight` virtual pixels.
  float ScrollTarget(float halfHeight) const;
  // Whether the map asks to rate, for a frontier, whether the game was rated, the time now and the
  // time of the last refusal (seconds since 1970, 0 for none).
  static bool ShouldAskRate(int unlockLevel, bool rated, double now, double askRateTime);
  void OpenShop();
  // Scrolls the view `dy` virtual pixels up the map (down for a negative dy), within its ends.
  void Scroll(float dy);
  // How far the view is above the map's start, in virtual pixels.
  float scrollY() const;

 private:
  void RegisterDumps();
  float HalfViewHeight() const;
};
