#pragma once
// The player's input as the game reads it in a frame: one pointer (mouse now, a finger on a
// phone), keys, and the screen size. Window events and scripted input feed it the same way.
#include <bitset>
#include <string>

#include "platform/core/Math.h"

namespace cp {

enum class Key { Escape, Enter, Space, Left, Right, Up, Down, Count };

// "Escape" -> Key::Escape; false for an unknown name.
bool KeyFromName(const std::string& name, Key& out);

class Input {
 public:
  // Called once at the start of every frame, before the frame's events are fed.
  void BeginFrame();

  // --- fed by an input source ---
  void PointerDown(const Vec2& screen);
  void PointerMove(const Vec2& screen);
  void PointerUp();
  void KeyDown(Key key);
  void SetScreenSize(int width, int height);

  // --- read by the game ---
  bool pointerHeld() const { return held_; }
  bool pointerPressed() const { return pressed_; }
  bool pointerReleased() const { return released_; }
  // In screen pixels, origin at the top left, y downwards.
  Vec2 pointerPosition() const { return position_; }
  bool KeyPressed(Key key) const { return !keysBlocked_ && keys_[static_cast<std::size_t>(key)]; }
  // While something covers the whole app (a full-screen ad), its keys are not the game's: they
  // read as not pressed, except through RawKeyPressed for the one that covers it.
  void SetKeysBlocked(bool blocked) { keysBlocked_ = blocked; }
  bool keysBlocked() const { return keysBlocked_; }
  bool RawKeyPressed(Key key) const { return keys_[static_cast<std::size_t>(key)]; }
  // The back key of a phone (Escape on a desktop).
  bool backPressed() const { return KeyPressed(Key::Escape); }
  int screenWidth() const { return width_; }
  int screenHeight() const { return height_; }

 private:
  bool keysBlocked_ = false;
  bool held_ = false;
  bool pressed_ = false;
  bool released_ = false;
  Vec2 position_{0.0f};
  std::bitset<static_cast<std::size_t>(Key::Count)> keys_;
  int width_ = 540;
  int height_ = 960;
};

}  // namespace cp
