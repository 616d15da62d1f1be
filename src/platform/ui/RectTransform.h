#pragma once
// A rectangle of the interface in virtual pixels (y up, origin at the canvas's bottom left),
// placed against its parent's rectangle by anchors, a pivot, a position and a size delta.
#include "platform/core/Math.h"
#include "platform/scene/Component.h"

namespace cp::ui {

struct RectF {
  float x = 0, y = 0, w = 0, h = 0;  // bottom left corner and size
  bool Contains(const Vec2& p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
  Vec2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
};

class RectTransform : public Component {
 public:
  RectTransform() = default;
  // Centred on its anchor point, of the given size.
  RectTransform(Vec2 anchor, Vec2 position, Vec2 size) : anchorMin(anchor), anchorMax(anchor), anchoredPosition(position), sizeDelta(size) {}

  Vec2 anchorMin{0.5f}, anchorMax{0.5f};
  Vec2 pivot{0.5f};
  Vec2 anchoredPosition{0.0f};
  Vec2 sizeDelta{100.0f};

  // Fills the parent (anchors at the corners, no margins).
  RectTransform& Stretch(float margin = 0.0f);
  // Sets the resulting size, whatever the anchors.
  void SetSize(const Vec2& size);
  Vec2 size() const;
  // Puts the pivot at `p` virtual pixels from the centre of the parent's rectangle (an object's
  // local position), whatever the anchors; localPosition reads it back.
  void SetLocalPosition(const Vec2& p);
  Vec2 localPosition() const;
  // The rectangle in canvas virtual pixels (animation poses not applied).
  RectF Rect() const;
  // The rectangle inside a parent rectangle already known (Rect without an own canvas, when `p`
  // is ParentRect()): walks over a tree need not climb to the canvas for every element.
  RectF RectWithin(const RectF& p) const;
  // The parent's rectangle (the canvas for a top-level element).
  RectF ParentRect() const;
};

}  // namespace cp::ui
