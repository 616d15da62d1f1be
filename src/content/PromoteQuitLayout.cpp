/*
 * Lays out a quit dialog that also presents a promoted game, and makes a dialog controller use it.
 * UsePromoteQuitDialog registers the builder as a template and puts the template's name in the
 * controller's slot; BuildPromoteQuit then creates the tree with three small helpers. It gives
 * PromoteQuitDialog pointers to the parts that can change, and the buttons call back into that
 * same component. Positions are offsets from the parent's centre, with y pointing up.
 */
#include "content/PromoteQuitLayout.h"

#include <memory>
#include <string>

#include "content/LevelInterface.h"
#include "content/art/Art.h"
#include "economy/PromoteQuitDialog.h"
#include "platform/anim/Animator.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace content {

namespace {

using cp::Color;
using cp::Vec2;
using cp::ui::RectTransform;
namespace ui = cp::ui;

const Color INK = Color::Hex(0xFFF4D6FF);

cp::Object& Element(cp::Object& parent, const std::string& name, Vec2 pos, Vec2 size) {
  cp::Object& o = parent.scene().CreateObject(name, &parent);
  o.Add<RectTransform>(Vec2(0.5f, 0.5f), pos, size);
  return o;
}

// Text of size 40 or more gets the thicker outline, so the 48 title has 3 and the 36 message has
// 2. Wrapping is on by default; callers that need a single line switch it off on the returned
// reference.
ui::Text& Label(cp::Object& parent, const std::string& name, const std::string& text, int size, Vec2 pos, Vec2 box,
                Color color = INK) {
  auto& t = Element(parent, name, pos, box).Add<ui::Text>(text, size, color);
  t.outline = size >= 40 ? 3.0f : 2.0f;
  t.wrap = true;
  return t;
}

// The caption box is 20 narrower than the button, so a 300 wide button leaves 280 for text. The
// caption does not wrap and the button does not grow, so longer text needs a larger size from the
// caller.
cp::Object& MakeButton(cp::Object& parent, const std::string& name, const std::string& text, art::ButtonColor color,
                       Vec2 pos, Vec2 size, std::function<void()> onClick) {
  cp::Object& o = Element(parent, name, pos, size);
  o.Add<ui::Image>(art::Button(color)).type = ui::Image::Type::Sliced;
  o.Add<ui::Button>().AddListener(std::move(onClick));
  Label(o, name + "Label", text, 36, {0.0f, 3.0f}, {size.x - 20.0f, size.y}).wrap = false;
  return o;
}

void BuildPromoteQuit(cp::Object& root) {
  constexpr float H = 860.0f;
  root.Add<RectTransform>().Stretch();
  auto& anim = root.Add<cp::Animator>(DialogAnimator());
  auto& d = root.Add<PromoteQuitDialog>();
  d.anim = &anim;
  // Taken from the clip itself, so the hiding time follows the animation if its length changes.
  d.hidingAnimation = anim.ClipLength("Hide");
  cp::Object& panel = Element(root, "Panel", {0.0f, 0.0f}, {640.0f, H});
  panel.Add<ui::Image>(art::Panel()).type = ui::Image::Type::Sliced;

  // With H at 860 the panel's top edge is at 430 and the ribbon's centre at 420; being 92 high,
  // the ribbon reaches 466 and sticks out 36 above the panel.
  cp::Object& ribbon = Element(panel, "Ribbon", {0.0f, H * 0.5f - 10.0f}, {420.0f, 92.0f});
  ribbon.Add<ui::Image>(art::Button(art::ButtonColor::Orange)).type = ui::Image::Type::Sliced;
  ribbon.Get<ui::Image>()->raycastTarget = false;
  d.title = &Label(ribbon, "Title", "Quit", 48, {0.0f, 4.0f}, {400.0f, 80.0f}, Color::White());
  d.message = &Label(panel, "Message", "Do you want to quit the game?", 36, {0.0f, 300.0f}, {560.0f, 90.0f});

  // The promoted game: its picture, its caption on a strip sized to it, and Install.
  cp::Object& frame = Element(panel, "PromoteFrame", {0.0f, 70.0f}, {580.0f, 310.0f});
  frame.Add<ui::Image>(art::WhiteSprite(), Color{0.1f, 0.06f, 0.22f, 0.85f}).raycastTarget = false;
  // The picture is 20 smaller than its frame both ways, which leaves a border of 10. Since the
  // aspect is preserved, a picture of another shape shows more of the dark frame.
  cp::Object& feature = Element(frame, "PromoteFeature", {0.0f, 0.0f}, {560.0f, 290.0f});
  auto& picture = feature.Add<ui::Image>(art::WhiteSprite());
  picture.raycastTarget = false;
  picture.preserveAspect = true;
  d.feature = &picture;
  cp::Object& strip = Element(panel, "PromoteMessageBackground", {0.0f, -120.0f}, {300.0f, 60.0f});
  strip.Add<ui::Image>(art::Button(art::ButtonColor::Grey), Color{0.25f, 0.2f, 0.45f, 0.95f}).type =
      ui::Image::Type::Sliced;
  strip.Get<ui::Image>()->raycastTarget = false;
  d.messageBackground = &strip;
  // The caption's box is 560 wide although the strip starts at 300, so the room for text does not
  // depend on the strip's current width.
  d.promoteMessage = &Label(strip, "PromoteMessage", "", 30, {0.0f, 2.0f}, {560.0f, 56.0f}, Color::White());
  d.promoteMessage->wrap = false;
  d.installBtn = &MakeButton(panel, "PromoteInstall", "Install", art::ButtonColor::Orange, {0.0f, -215.0f},
                             {300.0f, 96.0f}, [&d] { d.OnInstallClick(); });

  // Centres at -140 and 140 with a width of 240 leave a gap of 40 between the two buttons. The
  // handlers hold d by reference, which relies on the buttons being descendants of the object that
  // owns it.
  MakeButton(panel, "PromoteQuitYes", "Quit", art::ButtonColor::Red, {-140.0f, -340.0f}, {240.0f, 100.0f},
             [&d] { d.OnYesClick(); });
  MakeButton(panel, "PromoteQuitNo", "Stay", art::ButtonColor::Green, {140.0f, -340.0f}, {240.0f, 100.0f},
             [&d] { d.OnNoClick(); });
}

}  // namespace

// Registration happens once per scene, but the slot is written on every call, so each controller
// passed in gets the template even when the scene already has it.
void UsePromoteQuitDialog(cp::Scene& scene, DialogController& dialogs) {
  if (!scene.HasTemplate(PROMOTE_QUIT_TEMPLATE)) scene.RegisterTemplate(PROMOTE_QUIT_TEMPLATE, BuildPromoteQuit);
  dialogs.baseDialogs[static_cast<std::size_t>(DialogType::PromoteQuit)] = PROMOTE_QUIT_TEMPLATE;
}

}  // namespace content
