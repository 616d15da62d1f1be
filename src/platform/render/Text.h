#pragma once
// Text pictures with SDL2_ttf and the DejaVu fonts: white glyphs on clear (tinted when drawn), an
// optional dark outline, cached by content. Works headless (no window needed). When the fonts are
// missing the game logs it once and draws no text.
#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/render/Image.h"

namespace cp {

enum class FontStyle { Regular, Bold, CondensedBold };

struct TextKey {
  FontStyle style = FontStyle::Bold;
  int pixelSize = 32;
  int outline = 0;  // outline width in pixels, 0 for none
};

namespace text {

// Where the fonts are looked for (the Debian package's folder unless changed).
void SetFontDirectory(const std::string& dir);
// On in a headless run: pictures of text get their sizes at once and are drawn only if their
// pixels are read (a screenshot).
void SetRenderOnDemand(bool onDemand);
// Whether the font of this style could be opened.
bool Available(FontStyle style);
// The picture of one line of UTF-8 text (outlined pictures are `outline` larger on each side);
// null for empty text or when the font is missing. Fill colour is white, outline black.
std::shared_ptr<const Image> Render(const std::string& utf8, const TextKey& key);
// Size in pixels of one line without outline (an estimate when the font is missing).
Vec2 Measure(const std::string& utf8, FontStyle style, int pixelSize);
// Line height of the font at this size.
int LineHeight(FontStyle style, int pixelSize);

}  // namespace text
}  // namespace cp
