#pragma once
// Interface pictures and texts. A graphic fills its object's RectTransform; with raycastTarget it
// also catches the pointer (see EventSystem).
#include <string>

#include "platform/render/Color.h"
#include "platform/render/Image.h"
#include "platform/render/Text.h"
#include "platform/ui/Canvas.h"

namespace cp::ui {

class Graphic : public Component {
 public:
  Color color = Color::White();
  bool raycastTarget = true;

  virtual void EmitGraphic(DrawList& list, const UIDrawContext& ctx) const = 0;
  // The rectangle it covers, in canvas virtual pixels (without poses).
  RectF rect() const;
};

// A picture (or a plain rectangle without one). Filled images show `fillAmount` of themselves:
// health and progress bars, radial timers.
class Image : public Graphic {
 public:
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };

  Image() = default;
  explicit Image(Sprite s, Color c = Color::White()) : sprite(std::move(s)) { color = c; }

  Sprite sprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  // Horizontal: 0 fills from the left, 1 from the right; vertical: 0 from the bottom, 1 from the
  // top; radial: 0 starts at the top going clockwise.
  int fillOrigin = 0;
  float fillAmount = 1.0f;
  bool preserveAspect = false;
  float pixelsPerUnitMultiplier = 1.0f;  // sliced borders are drawn at border × this in virtual px

  void EmitGraphic(DrawList& list, const UIDrawContext& ctx) const override;
};

class Text : public Graphic {
 public:
  enum class Align { Left, Center, Right };
  enum class VAlign { Top, Middle, Bottom };

  Text() { raycastTarget = false; }
  Text(std::string t, int size, Color c = Color::White(), FontStyle s = FontStyle::Bold) : Text() {
    text = std::move(t);
    fontSize = size;
    color = c;
    style = s;
  }

  std::string text;
  int fontSize = 32;  // virtual pixels
  FontStyle style = FontStyle::Bold;
  Align align = Align::Center;
  VAlign valign = VAlign::Middle;
  float outline = 0.0f;    // virtual pixels of dark outline
  bool wrap = false;       // break lines at the rectangle's width
  float lineSpacing = 1.0f;
  Color shadow = Color::Clear();  // a drop shadow below right, if not clear

  // Width of the text laid out on one line, in virtual pixels.
  float preferredWidth() const;
  float preferredHeight() const;
  void EmitGraphic(DrawList& list, const UIDrawContext& ctx) const override;
};

}  // namespace cp::ui
