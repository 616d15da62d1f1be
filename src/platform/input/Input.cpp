/*
 * Gathers a frame's pointer and key events into state the game can query. BeginFrame clears the
 * one-frame flags and the feeding methods set them again, while position, held state and screen
 * size carry over.
 */
#include "platform/input/Input.h"

namespace cp {

bool KeyFromName(const std::string& name, Key& out) {
  static const struct {
    const char* name;
    Key key;
  } names[] = {{"Escape", Key::Escape}, {"Back", Key::Escape}, {"Enter", Key::Enter},
               {"Space", Key::Space},   {"Left", Key::Left},   {"Right", Key::Right},
               {"Up", Key::Up},         {"Down", Key::Down}};
  for (const auto& n : names)
    if (name == n.name) {
      out = n.key;
      return true;
    }
  return false;
}

void Input::BeginFrame() {
  pressed_ = false;
  released_ = false;
  keys_.reset();
}

void Input::PointerDown(const Vec2& screen) {
  position_ = screen;
  // A second down without an up between them moves the pointer but is no new press.
  if (!held_) pressed_ = true;
  held_ = true;
}

void Input::PointerMove(const Vec2& screen) { position_ = screen; }

void Input::PointerUp() {
  if (held_) released_ = true;
  held_ = false;
}

void Input::KeyDown(Key key) { keys_.set(static_cast<std::size_t>(key)); }

void Input::SetScreenSize(int width, int height) {
  width_ = width > 0 ? width : 1;
  height_ = height > 0 ? height : 1;
}

}  // namespace cp
