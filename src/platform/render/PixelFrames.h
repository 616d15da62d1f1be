#pragma once
// Pictures made again at the exact pixel size they are drawn at, for the software renderer: it
// copies an unscaled, unturned picture several times faster than it scales or turns one. A ball's
// body is resampled to its diameter and each of its marks is drawn from a frame already turned
// and squeezed (turns and squeezes are rounded to a few steps). Frames are cached by picture, size
// and step; the cache forgets frames unused for a while.
#include <cstdint>

#include "platform/render/Color.h"
#include "platform/render/Image.h"

namespace cp::frames {

// `region` of `source` resampled (area average) to w × h pixels.
const Image* Resized(const Image& source, const IntRect& region, int w, int h);
// `region` of `source` drawn into a d × d picture as a mark seen at an angle: squeezed to
// `squeeze` (0..1) of its width along direction `degrees` (counter-clockwise on screen) and full
// length across it, and tinted by `tint` (drawn untinted, SDL copies it faster).
const Image* Squeezed(const Image& source, const IntRect& region, int d, float squeeze, float degrees,
                      const Color& tint = Color::White());
// The squeeze a frame is made with (`squeeze` rounded to the steps).
float RoundedSqueeze(float squeeze);
// Steps the squeeze and the angle are rounded to.
inline constexpr int SQUEEZE_STEPS = 10;
inline constexpr int ANGLE_STEPS = 24;  // over half a turn (a mark is symmetric)
// Called once per frame by the scene renderer: frames unused for some frames are freed.
void EndFrame();
std::size_t CachedFrames();

}  // namespace cp::frames
