/*
 * Holds a tint as four floats and unpacks, multiplies, mixes or converts it to bytes. Only Byte()
 * limits a channel to 0..1.
 */
#pragma once
// A colour with straight alpha, each channel 0..1 (what renderers and interface graphics tint with).
#include <algorithm>
#include <cstdint>

namespace cp {

struct Color {
  float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  // 0xRRGGBBAA.
  static constexpr Color Hex(std::uint32_t rgba) {
    return {static_cast<float>((rgba >> 24) & 0xFF) / 255.0f, static_cast<float>((rgba >> 16) & 0xFF) / 255.0f,
            static_cast<float>((rgba >> 8) & 0xFF) / 255.0f, static_cast<float>(rgba & 0xFF) / 255.0f};
  }
  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  constexpr bool operator==(const Color&) const = default;

  // Adding 0.5 before the cut rounds to the nearest byte: 0.5 gives 127.5 + 0.5, so 128, and 1
  // gives 255.5, so 255.
  static std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
};

// `t` is not limited: 0 gives x, 1 gives y, and 2 goes as far again past y.
inline Color Lerp(const Color& x, const Color& y, float t) {
  return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

}  // namespace cp
