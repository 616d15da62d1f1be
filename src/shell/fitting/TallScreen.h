#pragma once
// Moves a few elements on tall screens (19.5:9 phones and the like), once before the first frame:
// the level's header and footer make room at the screen's edges, and the home screen's logo,
// play button and background follow. The screen ratio is height / width to two decimals.
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

namespace cp::ui {
class RectTransform;
}

// Height / width of a screen in hundredths, rounded half to even (2340 × 1080 → 217); 0 for an
// empty screen. Whole numbers keep "r = 2" exact.
int ScreenRatioHundredths(int screenW, int screenH);

// The common part: the ratio of the scene's screen, logged, then Adjust.
class TallScreenAdjustment : public cp::Behaviour {
 public:
  // Its own rectangle (an interface element); without one the object's local position moves.
  cp::Ref<cp::ui::RectTransform> rectTransform;

  void Start() override;
  // The screen's ratio, r, to two decimals.
  float tile() const;

 protected:
  virtual void Adjust(int ratioHundredths) = 0;
  void MoveTo(float x, float y);
};

// The level's header.
class Headerinmain : public TallScreenAdjustment {
 protected:
  void Adjust(int r) override;
};

// The level's footer.
class footerinmain : public TallScreenAdjustment {
 protected:
  void Adjust(int r) override;
};

// The home screen's background: stretched upwards on tall screens.
class homebg : public TallScreenAdjustment {
 protected:
  void Adjust(int r) override;
};

// The home screen's logo.
class logox : public TallScreenAdjustment {
 protected:
  void Adjust(int r) override;
};

// The home screen's play button.
class nuthome : public TallScreenAdjustment {
 protected:
  void Adjust(int r) override;
};
