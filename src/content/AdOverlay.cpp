/*
 * Draws the pretend ads of the simulated ad SDK over the game: two banners, an interstitial and a
 * video screen, all advertising a made-up game. BuildAdOverlay creates one canvas with an
 * AdOverlay component, then the builders add their hidden panels and store in that component the
 * pointers it needs. From then on the overlay polls the SDK every frame and shows or hides the
 * panels to match. Presses travel the other way: buttons and the back key only tell the SDK, and
 * the panels change when its state does.
 */
#include "content/AdOverlay.h"

#include <string>

#include "content/art/Art.h"
#include "content/art/Home.h"
#include "economy/AdmobController.h"
#include "platform/ads/SimulatedSdk.h"
#include "platform/input/Input.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace content {

namespace {

using cp::Color;
using cp::Vec2;
using cp::ui::RectTransform;
namespace ui = cp::ui;
using Sim = cp::ads::SimulatedSdk;

// Under the screen fader (1000), over the dialogs and the toast.
constexpr int AD_SORTING_ORDER = 900;

const Color AD_INK = Color::Hex(0xFFFFFFFF);
const Color AD_TAG = Color::Hex(0xFFC83DFF);

// The anchor is a fraction of the parent, so {0.5, 0} hangs an element from the middle of the
// bottom edge and {1, 1} from the top right corner; the position is an offset from that point.
cp::Object& Element(cp::Object& parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size) {
  cp::Object& o = parent.scene().CreateObject(name, &parent);
  o.Add<RectTransform>(anchor, pos, size);
  return o;
}

// The outline follows the text size: 46 gets 3.0 and 34 gets 1.5. Wrapping starts on. Callers that
// need another outline or a single line change the returned text afterwards.
ui::Text& Label(cp::Object& parent, const std::string& name, const std::string& text, int size, Vec2 pos, Vec2 box,
                Color color = AD_INK) {
  auto& t = Element(parent, name, {0.5f, 0.5f}, pos, box).Add<ui::Text>(text, size, color);
  t.outline = size >= 40 ? 3.0f : 1.5f;
  t.wrap = true;
  return t;
}

// Fills let touches through unless `blocks` is set, so decoration never takes a press from the
// element it lies on.
ui::Image& Fill(cp::Object& o, Color c, bool blocks = false) {
  auto& img = o.Add<ui::Image>(art::WhiteSprite(), c);
  img.raycastTarget = blocks;
  return img;
}

// Sliced sprites must be switched to the sliced type here. The image takes no touches until a
// caller turns raycastTarget back on, as AdButton does.
ui::Image& Picture(cp::Object& o, const cp::Sprite& sprite, Color c = Color::White()) {
  auto& img = o.Add<ui::Image>(sprite, c);
  if (sprite.sliced()) img.type = ui::Image::Type::Sliced;
  img.raycastTarget = false;
  return img;
}

ui::Button& AdButton(cp::Object& parent, const std::string& name, const std::string& text, art::ButtonColor color, Vec2 anchor,
                     Vec2 pos, Vec2 size) {
  cp::Object& o = Element(parent, name, anchor, pos, size);
  // Picture has just turned touches off; without this the button would have no image that can be
  // hit.
  Picture(o, art::Button(color)).raycastTarget = true;
  auto& b = o.Add<ui::Button>();
  auto& t = Label(o, name + "Label", text, 34, {0.0f, 2.0f}, size);
  t.wrap = false;
  return b;
}

// A row of coloured bubbles: the made-up game the ads promote.
void Balls(cp::Object& parent, const std::string& name, Vec2 pos, float size, int count) {
  const art::ButtonColor colors[] = {art::ButtonColor::Red, art::ButtonColor::Green, art::ButtonColor::Blue,
                                     art::ButtonColor::Orange};
  // The row is centred on pos.x with a step of 1.05 sizes, and odd balls sit 0.18 of a size
  // higher. Three balls of size 32 around x = -100 land at -133.6, -100 and -66.4, the middle one
  // raised by 5.76. Colours repeat after four, so a fifth ball is red again.
  for (int i = 0; i < count; ++i) {
    const float x = pos.x + (static_cast<float>(i) - static_cast<float>(count - 1) * 0.5f) * size * 1.05f;
    const float bob = i % 2 == 0 ? 0.0f : size * 0.18f;
    Picture(Element(parent, name + std::to_string(i), {0.5f, 0.5f}, {x, pos.y + bob}, Vec2(size)), art::RoundButton(colors[i % 4]));
  }
}

// The small "Ad" tag of every ad.
void Tag(cp::Object& parent, Vec2 anchor, Vec2 pos) {
  cp::Object& tag = Element(parent, "AdTag", anchor, pos, {56.0f, 30.0f});
  Fill(tag, AD_TAG);
  Label(tag, "AdTagText", "Ad", 22, {0.0f, 1.0f}, {56.0f, 30.0f}, Color::Hex(0x2A1A00FF)).outline = 0.0f;
}

// Shows what the SDK has on screen, every frame after the game's own updates.
class AdOverlay : public cp::Behaviour {
 public:
  // These pointers are filled in by the builders and refer to descendants of the canvas that
  // carries this component. Each is tested for null before use, so a panel or a part of one may be
  // left out.
  cp::Object* banner = nullptr;
  cp::Object* bigBanner = nullptr;
  cp::Object* interstitial = nullptr;
  cp::Object* closeButton = nullptr;
  ui::Text* closeWait = nullptr;
  cp::Object* video = nullptr;
  ui::Text* videoTitle = nullptr;
  ui::Text* countdown = nullptr;
  cp::Object* progress = nullptr;

  // The key makes the same PressClose call as the X button. Nothing is hidden here; LateUpdate
  // does that once the SDK reports another screen.
  void Update() override {
    // The back key of a covered app belongs to the ad: it closes an interstitial that can close.
    if (Sim* sdk = Sdk(); sdk && sdk->fullScreen() && scene().input().RawKeyPressed(cp::Key::Escape)) sdk->PressClose();
  }

  void LateUpdate() override {
    Sim* sdk = Sdk();
    // Without a simulated SDK the screen counts as None, so the four Show calls below hide every
    // panel before the early return.
    const Sim::Screen screen = sdk ? sdk->screen() : Sim::Screen::None;
    Show(banner, sdk && sdk->bannerVisible(cp::ads::AdPosition::Bottom));
    Show(bigBanner, sdk && sdk->bannerVisible(cp::ads::AdPosition::Center));
    Show(interstitial, screen == Sim::Screen::Interstitial);
    // Both kinds of video share one panel; only the title set further down tells them apart.
    Show(video, screen == Sim::Screen::Rewarded || screen == Sim::Screen::Video2);
    if (!sdk) return;
    if (screen == Sim::Screen::Interstitial) {
      Show(closeButton, sdk->closeAvailable());
      if (closeWait) {
        // Rounds the remaining seconds up: 1.2 left gives 2.199 and shows 2, 0.3 left gives 1.299
        // and shows 1. The floor of 1 below keeps a 0 from appearing in the last instant before
        // closing is allowed.
        const int left = static_cast<int>(Sim::INTERSTITIAL_CLOSE_AFTER - sdk->shownFor() + 0.999);
        closeWait->object().SetActive(!sdk->closeAvailable());
        closeWait->text = std::to_string(left > 0 ? left : 1);
      }
    }
    if (screen == Sim::Screen::Rewarded || screen == Sim::Screen::Video2) {
      if (countdown) countdown->text = std::to_string(sdk->countdown());
      if (videoTitle) videoTitle->text = screen == Sim::Screen::Rewarded ? "Watch to the end for your reward" : "Free rubies video";
      // The fill widens with the share of the video already shown, capped at the 560 units of the
      // bar built in BuildVideo: half way through it is 280 wide. Change both widths together.
      if (progress)
        if (auto* rt = progress->Get<RectTransform>())
          rt->sizeDelta.x = 560.0f * static_cast<float>(std::min(1.0, sdk->shownFor() / Sim::VIDEO_LENGTH));
    }
  }

  // Looked up afresh on each call, so no SDK pointer is kept. The result is null when there is no
  // controller yet or when it runs some other SDK; callers must test it.
  Sim* Sdk() const { return AdmobController::instance ? dynamic_cast<Sim*>(&AdmobController::instance->sdk()) : nullptr; }

 private:
  // Compares with the object's own flag first, so SetActive runs only on a change although
  // LateUpdate calls this every frame.
  static void Show(cp::Object* o, bool shown) {
    if (o && o->activeSelf() != shown) o->SetActive(shown);
  }
};

void BuildBottomBanner(cp::Object& canvas, AdOverlay& overlay) {
  cp::Object& b = Element(canvas, "AdBanner", {0.5f, 0.0f}, {0.0f, 50.0f}, {720.0f, 100.0f});
  // Replaces the single anchor point with the whole bottom edge. With a width delta of 0 the strip
  // is then as wide as the canvas, while its height stays 100.
  b.Get<RectTransform>()->anchorMin = {0.0f, 0.0f};
  b.Get<RectTransform>()->anchorMax = {1.0f, 0.0f};
  b.Get<RectTransform>()->sizeDelta = {0.0f, 100.0f};
  Fill(b, Color::Hex(0xF4F6FBFF), true);
  Fill(Element(b, "AdBannerEdge", {0.5f, 1.0f}, {0.0f, -1.0f}, {720.0f, 3.0f}), Color::Hex(0xB8C0D4FF));
  Picture(Element(b, "AdBannerIcon", {0.0f, 0.5f}, {60.0f, 0.0f}, {72.0f, 72.0f}), art::IconSprite(art::Icon::Ruby),
          art::BallColor(2));
  auto& title = Label(b, "AdBannerTitle", "Bubble Garden", 30, {-40.0f, 16.0f}, {360.0f, 40.0f}, Color::Hex(0x1E2540FF));
  title.outline = 0.0f;
  auto& line = Label(b, "AdBannerText", "Pop, plant, grow. Play free!", 22, {-40.0f, -18.0f}, {360.0f, 34.0f},
                     Color::Hex(0x4A5475FF));
  line.outline = 0.0f;
  cp::Object& install = Element(b, "AdBannerInstall", {1.0f, 0.5f}, {-100.0f, 0.0f}, {150.0f, 64.0f});
  // Only a picture: it has no Button component, so pressing it starts nothing.
  Picture(install, art::Button(art::ButtonColor::Green));
  Label(install, "AdBannerInstallText", "Install", 28, {0.0f, 2.0f}, {150.0f, 60.0f});
  Tag(b, {0.0f, 1.0f}, {30.0f, -17.0f});
  overlay.banner = &b;
  b.SetActive(false);
}

void BuildBigBanner(cp::Object& canvas, AdOverlay& overlay) {
  // Centred across the screen, in the room every dialog leaves below its panel.
  cp::Object& b = Element(canvas, "AdBigBanner", {0.5f, 0.0f}, {0.0f, 110.0f}, {320.0f, 100.0f});
  Fill(b, Color::Hex(0x3B1F6EFF), true);
  Fill(Element(b, "AdBigBannerGlow", {0.5f, 0.5f}, {0.0f, 0.0f}, {312.0f, 92.0f}), Color::Hex(0x9B30FFFF));
  Balls(b, "AdBigBannerBall", {-100.0f, -10.0f}, 32.0f, 3);
  Label(b, "AdBigBannerTitle", "Bubble Garden", 24, {56.0f, 16.0f}, {196.0f, 34.0f}).wrap = false;
  Label(b, "AdBigBannerText", "Play free now", 20, {56.0f, -18.0f}, {196.0f, 30.0f}, Color::Hex(0xFFE9A8FF)).wrap = false;
  Tag(b, {0.0f, 1.0f}, {28.0f, -15.0f});
  overlay.bigBanner = &b;
  b.SetActive(false);
}

cp::Object& FullScreen(cp::Object& canvas, const std::string& name, Color back) {
  cp::Object& o = Element(canvas, name, {0.5f, 0.5f}, {0.0f, 0.0f}, {720.0f, 1280.0f});
  // Stretching overrides the 720 by 1280 given above, so the panel covers canvases of other
  // proportions too.
  o.Get<RectTransform>()->Stretch();
  Fill(o, back, true);  // takes every touch: nothing reaches the game beneath
  return o;
}

void BuildInterstitial(cp::Object& canvas, AdOverlay& overlay) {
  cp::Object& o = FullScreen(canvas, "AdInterstitial", Color::Hex(0x14163AFF));
  Fill(Element(o, "AdInterstitialSky", {0.5f, 0.64f}, {0.0f, 0.0f}, {720.0f, 640.0f}), Color::Hex(0x4C8FE8FF));
  Picture(Element(o, "AdInterstitialSun", {0.5f, 0.64f}, {220.0f, 210.0f}, {150.0f, 150.0f}), art::StarSprite(true));
  // Created after the sky so that it covers the sky's lower edge. On a panel 1280 high the sky
  // reaches down to about 499 and the hill spans about 448 to 628.
  Fill(Element(o, "AdInterstitialHill", {0.5f, 0.42f}, {0.0f, 0.0f}, {720.0f, 180.0f}), Color::Hex(0x3FA34DFF));
  Balls(o, "AdInterstitialBall", {0.0f, 150.0f}, 118.0f, 5);
  Balls(o, "AdInterstitialSmallBall", {-120.0f, 330.0f}, 64.0f, 3);
  auto& title = Label(o, "AdInterstitialTitle", "Bubble Garden", 76, {0.0f, -270.0f}, {680.0f, 100.0f}, Color::Hex(0xFFE27AFF));
  title.outline = 5.0f;
  Label(o, "AdInterstitialText", "Pop bubbles, grow flowers, relax.\n500 levels, free to play!", 34, {0.0f, -370.0f},
        {660.0f, 100.0f});
  cp::Object& install = Element(o, "AdInterstitialInstall", {0.5f, 0.5f}, {0.0f, -500.0f}, {420.0f, 110.0f});
  Picture(install, art::Button(art::ButtonColor::Green));
  Label(install, "AdInterstitialInstallText", "Play now", 46, {0.0f, 3.0f}, {400.0f, 100.0f});
  Tag(o, {0.0f, 1.0f}, {48.0f, -40.0f});

  overlay.closeButton = &AdButton(o, "AdClose", "X", art::ButtonColor::Grey, {1.0f, 1.0f}, {-60.0f, -60.0f}, {84.0f, 84.0f})
                             .object();
  // The listener holds a reference to the overlay, which lives on the canvas above this button,
  // and asks for the SDK only at the moment of the press.
  overlay.closeButton->Get<ui::Button>()->AddListener([&overlay] {
    if (Sim* sdk = overlay.Sdk()) sdk->PressClose();
  });
  // Shares the close button's anchor and offset, so the seconds count down on the spot where the X
  // will appear.
  cp::Object& wait = Element(o, "AdCloseWait", {1.0f, 1.0f}, {-60.0f, -60.0f}, {70.0f, 70.0f});
  Fill(wait, Color::Hex(0x00000080));
  overlay.closeWait = &Label(wait, "AdCloseWaitText", "2", 36, {0.0f, 2.0f}, {70.0f, 70.0f});
  overlay.interstitial = &o;
  o.SetActive(false);
}

void BuildVideo(cp::Object& canvas, AdOverlay& overlay) {
  cp::Object& o = FullScreen(canvas, "AdVideo", Color::Hex(0x05060CFF));
  cp::Object& screen = Element(o, "AdVideoScreen", {0.5f, 0.5f}, {0.0f, 60.0f}, {680.0f, 420.0f});
  Fill(screen, Color::Hex(0x1F4FA8FF));
  Fill(Element(screen, "AdVideoGround", {0.5f, 0.0f}, {0.0f, 70.0f}, {680.0f, 140.0f}), Color::Hex(0x3FA34DFF));
  Balls(screen, "AdVideoBall", {-40.0f, 30.0f}, 92.0f, 5);
  Picture(Element(screen, "AdVideoSun", {0.5f, 0.5f}, {230.0f, 130.0f}, {100.0f, 100.0f}), art::StarSprite(true));
  Label(o, "AdVideoGame", "Bubble Garden", 56, {0.0f, 330.0f}, {660.0f, 80.0f}, Color::Hex(0xFFE27AFF));
  // The text stays empty here because LateUpdate writes it whenever a video is on screen.
  overlay.videoTitle = &Label(o, "AdVideoTitle", "", 32, {0.0f, -220.0f}, {660.0f, 50.0f});
  cp::Object& bar = Element(o, "AdVideoBar", {0.5f, 0.5f}, {0.0f, -180.0f}, {560.0f, 14.0f});
  Fill(bar, Color::Hex(0x3A3F55FF));
  cp::Object& fill = Element(bar, "AdVideoBarFill", {0.0f, 0.5f}, {0.0f, 0.0f}, {0.0f, 14.0f});
  // The pivot on the left edge makes the bar grow to the right only; LateUpdate changes nothing
  // but its width.
  fill.Get<RectTransform>()->pivot = {0.0f, 0.5f};
  Fill(fill, Color::Hex(0xFFC83DFF));
  overlay.progress = &fill;

  cp::Object& clock = Element(o, "AdVideoCountdown", {1.0f, 1.0f}, {-70.0f, -70.0f}, {90.0f, 90.0f});
  Picture(clock, art::Button(art::ButtonColor::Grey), Color::Hex(0xFFFFFFC0));
  overlay.countdown = &Label(clock, "AdVideoCountdownText", "5", 44, {0.0f, 2.0f}, {90.0f, 90.0f});
  // Skip is offered for the whole video. The press is only passed on; the overlay itself neither
  // grants nor withholds a reward.
  AdButton(o, "AdSkip", "Skip", art::ButtonColor::Grey, {0.0f, 1.0f}, {110.0f, -70.0f}, {170.0f, 80.0f})
      .AddListener([&overlay] {
        if (Sim* sdk = overlay.Sdk()) sdk->PressSkip();
      });
  Label(o, "AdVideoNote", "Skipping gives no reward", 24, {0.0f, -560.0f}, {600.0f, 40.0f}, Color::Hex(0xA8AFC8FF));
  Tag(o, {0.0f, 1.0f}, {48.0f, -140.0f});
  overlay.video = &o;
  o.SetActive(false);
}

}  // namespace

// Call it once: each call adds another canvas with an overlay of its own.
void BuildAdOverlay(cp::Object& persistent) {
  cp::Scene& s = persistent.scene();
  cp::Object& canvasObj = s.CreateObject("AdCanvas", &persistent);
  canvasObj.Add<RectTransform>().Stretch();
  canvasObj.Add<ui::Canvas>().sortingOrder = AD_SORTING_ORDER;
  // The component sits on the canvas, not on a panel, because the panels are switched off and it
  // must keep updating to switch them on again. It has to exist before the builders run, since
  // they write into it.
  auto& overlay = canvasObj.Add<AdOverlay>();
  BuildBottomBanner(canvasObj, overlay);
  BuildBigBanner(canvasObj, overlay);
  BuildInterstitial(canvasObj, overlay);
  BuildVideo(canvasObj, overlay);
}

}  // namespace content
