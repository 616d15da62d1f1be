/*
 * Builds the level's interface from code: dialogs, header, pop-ups, guides and toast. Small
 * helpers such as Element, Label, Picture and MakeButton make the parts, and DialogRoot gives each
 * dialog its animator and panel. Dialog builders are registered as templates by name, and
 * BuildDialogLayer puts those names in the DialogController's slots, so the two sets of strings
 * must agree. BuildLevelInterface assembles the header and hands pointers to its texts, stars and
 * animators to the level's components. It expects the footer, ScoreNumber and MonoUtils to exist
 * already, since it links them only if it finds them.
 */
#include "content/LevelInterface.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "content/art/Art.h"
#include "content/art/Bosses.h"
#include "content/art/Items.h"
#include "content/art/Obstacles.h"
#include "economy/CurrencyBallance.h"
#include "economy/RewardedButton.h"
#include "economy/ShopDialog.h"
#include "level/CProgress.h"
#include "level/Compliment.h"
#include "level/Guide.h"
#include "level/LevelDialogs.h"
#include "level/MainController.h"
#include "level/MonoUtils.h"
#include "level/ScoreNumber.h"
#include "platform/anim/Animator.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "shell/Dialog.h"
#include "shell/Toast.h"
#include "shell/fitting/ScreenFitting.h"
#include "shell/fitting/TallScreen.h"
#include "util/components/TabBehaviour.h"

namespace content {

namespace {

using cp::Color;
using cp::Vec2;
using cp::ui::RectTransform;
namespace ui = cp::ui;
using art::ButtonColor;
using art::Icon;

const Color INK = Color::Hex(0xFFF4D6FF);
const Color GOLD = Color::Hex(0xFFD23FFF);

// ------------------------------------------------------------------ animators


std::shared_ptr<const cp::AnimatorController> ComplimentAnimator() {
  // Built on the first call and shared after that. Key times are fractions of the state's length:
  // with Show at 1.1 s, the words reach 1.2 scale at 0.165 s, settle at 0.275 s, hold until 0.825
  // s, then rise 60 units and fade out by 1.1 s.
  static std::shared_ptr<const cp::AnimatorController> c = [] {
    cp::Pose hidden;
    hidden.scale = Vec2(0.3f);
    hidden.tint = Color::White().WithAlpha(0.0f);
    cp::Pose big;
    big.scale = Vec2(1.2f);
    cp::Pose rest;
    cp::Pose up;
    up.offset = Vec2(0.0f, 60.0f);
    up.tint = Color::White().WithAlpha(0.0f);
    auto a = std::make_shared<cp::AnimatorController>();
    a->name = "compliment";
    a->defaultState = "Idle";
    a->states = {{"Idle", 0.0f, false, "", {{0.0f, hidden}}},
                 {"Show", 1.1f, false, "Idle", {{0.0f, hidden}, {0.15f, big}, {0.25f, rest}, {0.75f, rest}, {1.0f, up}}}};
    // The third field is a trigger. No row leaves Show, so a pop-up that has begun runs to its end
    // and falls back to the invisible Idle.
    a->transitions = {{"Idle", "Show", "show"}};
    return a;
  }();
  return c;
}

std::shared_ptr<const cp::AnimatorController> ToastAnimator() {
  static std::shared_ptr<const cp::AnimatorController> c = [] {
    cp::Pose hidden;
    hidden.offset = Vec2(0.0f, -40.0f);
    hidden.tint = Color::White().WithAlpha(0.0f);
    cp::Pose rest;
    auto a = std::make_shared<cp::AnimatorController>();
    a->name = "toast";
    a->defaultState = "Hidden";
    a->states = {{"Hidden", 0.0f, false, "", {{0.0f, hidden}}},
                 {"In", 0.25f, false, "Shown", {{0.0f, hidden}, {1.0f, rest}}},
                 {"Shown", 0.0f, false, "", {{0.0f, rest}}},
                 {"Out", 0.3f, false, "Hidden", {{0.0f, rest}, {1.0f, hidden}}}};
    // Here the trigger is empty and the rows test the bool "show" instead: true brings the toast
    // in, false sends it out from Shown or straight from In. Out has no row, so a toast on its way
    // out passes through Hidden before it can come in again.
    a->transitions = {{"Hidden", "In", "", "show", true}, {"Shown", "Out", "", "show", false},
                      {"In", "Out", "", "show", false}};
    return a;
  }();
  return c;
}

// A pulse on a trigger: the completion dialog's stars ("one", "two", "three") and score ("animate").
std::shared_ptr<const cp::AnimatorController> PulseAnimator(const std::string& name, std::vector<std::string> triggers) {
  cp::Pose rest;
  cp::Pose big;
  big.scale = Vec2(1.25f);
  // Each call makes a new controller, since the triggers differ. A trigger gets a pulse state of
  // its own name, 0.4 s long with its peak at 0.2 s, and a resting state with "Done" in front.
  // Nothing leads back to Idle, so an animator plays one pulse in its life, and StarCountOf can
  // still read the count from the resting state's name.
  auto a = std::make_shared<cp::AnimatorController>();
  a->name = name;
  a->defaultState = "Idle";
  a->states = {{"Idle", 0.0f, false, "", {{0.0f, rest}}}};
  for (const auto& t : triggers) {
    a->states.push_back({t, 0.4f, false, "Done" + t, {{0.0f, rest}, {0.5f, big}, {1.0f, rest}}});
    a->states.push_back({"Done" + t, 0.0f, false, "", {{0.0f, rest}}});
    a->transitions.push_back({"Idle", t, t});
  }
  return a;
}

// ------------------------------------------------------------------ building blocks

cp::Object& Element(cp::Object& parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size) {
  // The object gets its RectTransform here, so callers can Get it and change it without a null
  // check, as the stretched ones do. pos is measured from the anchor, which is a fraction of the
  // parent's rectangle.
  cp::Object& o = parent.scene().CreateObject(name, &parent);
  o.Add<RectTransform>(anchor, pos, size);
  return o;
}

ui::Text& Label(cp::Object& parent, const std::string& name, const std::string& text, int size, Vec2 pos, Vec2 box,
                Color color = INK) {
  cp::Object& o = Element(parent, name, {0.5f, 0.5f}, pos, box);
  auto& t = o.Add<ui::Text>(text, size, color);
  // Large text gets the thicker outline: size 44 gets 3, size 38 gets 2. Wrapping is on unless a
  // caller that needs a single line turns it off on the returned text.
  t.outline = size >= 40 ? 3.0f : 2.0f;
  t.wrap = true;
  return t;
}

ui::Image& Picture(cp::Object& o, const cp::Sprite& sprite, Color c = Color::White()) {
  auto& img = o.Add<ui::Image>(sprite, c);
  // A sliced sprite stretches its middle and keeps its borders, so one button or frame picture
  // serves boxes of different sizes. The image is returned so that callers can turn off its
  // raycast target.
  if (sprite.sliced()) img.type = ui::Image::Type::Sliced;
  return img;
}

ui::Button& MakeButton(cp::Object& parent, const std::string& name, const std::string& text, ButtonColor color, Vec2 pos,
                       Vec2 size, std::function<void()> onClick, Icon icon = Icon::Play, bool withIcon = false) {
  cp::Object& o = Element(parent, name, {0.5f, 0.5f}, pos, size);
  Picture(o, art::Button(color));
  auto& b = o.Add<ui::Button>();
  // An empty handler adds no listener: the shop's tabs and the header's buttons pass nullptr and
  // leave the press to TabBehaviour, ReplayButton or PauseButton.
  if (onClick) b.AddListener(std::move(onClick));
  const bool narrow = size.x < 260.0f;
  if (withIcon) {
    const float iconSize = narrow ? 44.0f : 52.0f;
    // With no text the icon is centred, as on the close buttons. Beside text it goes near the left
    // edge: a 400 wide button puts a 52 icon at -200 + 44 = -156, and a 240 wide one puts a 44
    // icon at -120 + 36 = -84.
    const Vec2 at = text.empty() ? Vec2(0.0f, 2.0f) : Vec2(-size.x * 0.5f + (narrow ? 36.0f : 44.0f), 2.0f);
    cp::Object& i = Element(o, name + "Icon", {0.5f, 0.5f}, at, {iconSize, iconSize});
    i.Add<ui::Image>(art::IconSprite(icon)).raycastTarget = false;
  }
  if (!text.empty()) {
    // The label moves right to make room for the icon, and narrow buttons with an icon also drop
    // from size 36 to 32. The text stays on one line in a box 20 narrower than the button.
    const float shift = withIcon ? (narrow ? 24.0f : 22.0f) : 0.0f;
    auto& t = Label(o, name + "Label", text, narrow && withIcon ? 32 : 36, {shift, 3.0f}, {size.x - 20.0f, size.y});
    t.wrap = false;
  }
  return b;
}

ui::Toggle& MakeToggle(cp::Object& parent, const std::string& name, Icon on, Icon off, Vec2 pos) {
  cp::Object& o = Element(parent, name, {0.5f, 0.5f}, pos, {110.0f, 96.0f});
  Picture(o, art::Button(ButtonColor::Blue));
  auto& t = o.Add<ui::Toggle>();
  cp::Object& onIcon = Element(o, name + "On", {0.5f, 0.5f}, {0.0f, 2.0f}, {58.0f, 58.0f});
  onIcon.Add<ui::Image>(art::IconSprite(on)).raycastTarget = false;
  cp::Object& offIcon = Element(o, name + "Off", {0.5f, 0.5f}, {0.0f, 2.0f}, {58.0f, 58.0f});
  offIcon.Add<ui::Image>(art::IconSprite(off)).raycastTarget = false;
  // Both icons lie in the same spot; the toggle gets one for on and the other for off, so its
  // state decides which is seen. Neither takes raycasts, so a tap on them goes to the button
  // picture behind.
  t.graphic = &onIcon;
  t.offGraphic = &offIcon;
  return t;
}

// The dialog root: fills the screen (the panel sits in its middle) and pops in and out.
template <typename D>
D& DialogRoot(cp::Object& root, float panelHeight, cp::Object*& panel) {
  root.Add<RectTransform>().Stretch();
  auto& anim = root.Add<cp::Animator>(DialogAnimator());
  auto& d = root.Add<D>();
  d.anim = &anim;
  // The length comes from the controller's Hide state, 0.25 s in DialogAnimator, so retiming that
  // state needs no second change here.
  d.hidingAnimation = anim.ClipLength("Hide");
  // panel is an output: callers pass an uninitialised pointer and may use it only after this call.
  // Panels are 620 wide, and the builders place their parts from the panel's centre.
  panel = &Element(root, "Panel", {0.5f, 0.5f}, {0.0f, 0.0f}, {620.0f, panelHeight});
  Picture(*panel, art::Panel());
  return d;
}

// Shows the title ribbon only while the title has words (a confirmation may come without one).
class TitleRibbon : public cp::Behaviour {
 public:
  cp::Object* ribbon = nullptr;
  ui::Text* title = nullptr;
  void LateUpdate() override {
    if (ribbon && title) ribbon->SetActive(!title->text.empty());
  }
};

ui::Text& Title(cp::Object& panel, const std::string& text, float panelHeight) {
  cp::Object& ribbon = Element(panel, "Ribbon", {0.5f, 0.5f}, {0.0f, panelHeight * 0.5f - 10.0f}, {420.0f, 92.0f});
  Picture(ribbon, art::Button(ButtonColor::Orange));
  ribbon.Get<ui::Image>()->raycastTarget = false;
  ui::Text& title = Label(ribbon, "Title", text, 48, {0.0f, 4.0f}, {400.0f, 80.0f}, Color::White());
  // The keeper sits on the panel, not on the ribbon: the ribbon is the object it switches off, and
  // the keeper must stay active itself to switch it back on.
  auto& keeper = panel.Add<TitleRibbon>();
  keeper.ribbon = &ribbon;
  keeper.title = &title;
  ribbon.SetActive(!text.empty());
  return title;
}

// Keeps the bonuses' flight target on the score display, which the screen fitting moves.
class ScoreTarget : public cp::Behaviour {
 public:
  cp::Ref<ui::Canvas> canvas;
  void Place() {
    auto* rect = object().Get<RectTransform>();
    // Converts the centre of this object's rectangle from canvas to world units. If MonoUtils, the
    // rectangle or the canvas is missing, the last target stays as it was.
    if (MonoUtils::instance && rect && canvas) MonoUtils::instance->scoreMoveTarget = canvas->VirtualToWorld(rect->Rect().center());
  }
  void LateUpdate() override { Place(); }
};

// ------------------------------------------------------------------ dialog templates

void BuildYesNo(cp::Object& root) {
  cp::Object* panel;
  auto& d = DialogRoot<YesNoDialog>(root, 420.0f, panel);
  d.title = &Title(*panel, "", 420.0f);
  d.message = &Label(*panel, "Message", "", 38, {0.0f, 40.0f}, {540.0f, 200.0f});
  // The handler holds d by reference. d is a component of the root and the button is a descendant
  // of that root, so both belong to the same dialog.
  MakeButton(*panel, "YesNoYes", "Yes", ButtonColor::Green, {-140.0f, -130.0f}, {240.0f, 100.0f}, [&d] { d.OnYesClick(); });
  MakeButton(*panel, "YesNoNo", "No", ButtonColor::Red, {140.0f, -130.0f}, {240.0f, 100.0f}, [&d] { d.OnNoClick(); });
}

void BuildOk(cp::Object& root) {
  cp::Object* panel;
  auto& d = DialogRoot<OkDialog>(root, 420.0f, panel);
  d.title = &Title(*panel, "", 420.0f);
  d.message = &Label(*panel, "Message", "", 38, {0.0f, 40.0f}, {540.0f, 200.0f});
  MakeButton(*panel, "OkOk", "OK", ButtonColor::Green, {0.0f, -130.0f}, {260.0f, 100.0f}, [&d] { d.OnOkClick(); });
}

void BuildQuit(cp::Object& root) {
  cp::Object* panel;
  auto& d = DialogRoot<QuitGameDialog>(root, 420.0f, panel);
  d.title = &Title(*panel, "Quit", 420.0f);
  d.message = &Label(*panel, "Message", "Do you want to quit the game?", 38, {0.0f, 40.0f}, {540.0f, 200.0f});
  // Leaving is red and staying is green here, while in BuildYesNo the yes button is green. Quit
  // still goes to OnYesClick.
  MakeButton(*panel, "QuitYes", "Quit", ButtonColor::Red, {-140.0f, -130.0f}, {240.0f, 100.0f}, [&d] { d.OnYesClick(); });
  MakeButton(*panel, "QuitNo", "Stay", ButtonColor::Green, {140.0f, -130.0f}, {240.0f, 100.0f}, [&d] { d.OnNoClick(); });
}

void BuildRate(cp::Object& root) {
  cp::Object* panel;
  auto& d = DialogRoot<RateDialog>(root, 440.0f, panel);
  d.title = &Title(*panel, "Rate us", 440.0f);
  d.message = &Label(*panel, "Message", "Enjoying the game? Give it five stars!", 38, {0.0f, 60.0f}, {540.0f, 160.0f});
  for (int i = 0; i < 5; ++i) {
    cp::Object& s = Element(*panel, "RateStar" + std::to_string(i), {0.5f, 0.5f}, {-160.0f + 80.0f * i, -30.0f}, {70.0f, 70.0f});
    s.Add<ui::Image>(art::StarSprite(true)).raycastTarget = false;
  }
  MakeButton(*panel, "RateYes", "Rate", ButtonColor::Green, {-140.0f, -140.0f}, {240.0f, 100.0f}, [&d] { d.OnYesClick(); });
  MakeButton(*panel, "RateNo", "Later", ButtonColor::Grey, {140.0f, -140.0f}, {240.0f, 100.0f}, [&d] { d.OnNoClick(); });
}

void BuildPause(cp::Object& root) {
  cp::Object* panel;
  const float h = 640.0f;
  auto& d = DialogRoot<PauseDialog>(root, h, panel);
  d.title = &Title(*panel, "Paused", h);
  MakeButton(*panel, "PauseClose", "", ButtonColor::Red, {270.0f, h * 0.5f - 20.0f}, {84.0f, 84.0f}, [&d] { d.OnCloseClick(); },
             Icon::Close, true);
  Label(*panel, "MusicLabel", "Music", 30, {-110.0f, 190.0f}, {160.0f, 40.0f});
  Label(*panel, "SoundLabel", "Sound", 30, {110.0f, 190.0f}, {160.0f, 40.0f});
  d.music = &MakeToggle(*panel, "PauseMusic", Icon::Music, Icon::MusicOff, {-110.0f, 120.0f});
  d.sound = &MakeToggle(*panel, "PauseSound", Icon::Sound, Icon::SoundOff, {110.0f, 120.0f});
  // The handlers are named for a yes or no question: Continue is the no, Menu is the yes, and the
  // close button has a handler of its own.
  MakeButton(*panel, "PauseContinue", "Continue", ButtonColor::Green, {0.0f, -10.0f}, {400.0f, 100.0f}, [&d] { d.OnNoClick(); },
             Icon::Play, true);
  MakeButton(*panel, "PauseReplay", "Replay", ButtonColor::Blue, {0.0f, -125.0f}, {400.0f, 100.0f}, [&d] { d.OnReplayClick(); },
             Icon::Replay, true);
  MakeButton(*panel, "PauseMenu", "Menu", ButtonColor::Orange, {0.0f, -240.0f}, {400.0f, 100.0f}, [&d] { d.OnYesClick(); },
             Icon::Home, true);
}

// The star count an animator state of the stars row stands for: its pulse ("two") and the rest it
// settles in ("Donetwo") both count; any other state is 0.
int StarCountOf(std::string_view state) {
  constexpr std::string_view done = "Done";
  // substr stops at the end of a short name, so names under four letters just fail the test.
  // "Donetwo" loses its first four letters and gives 2, as "two" does; "Idle" matches nothing and
  // gives 0.
  if (state.substr(0, done.size()) == done) state.remove_prefix(done.size());
  return state == "one" ? 1 : state == "two" ? 2 : state == "three" ? 3 : 0;
}

// Lights the completion dialog's filled stars one after another once its animator names a count.
class StarsRow : public cp::Behaviour {
 public:
  cp::Animator* anim = nullptr;
  std::vector<cp::Object*> filled;
  void Update() override {
    if (!anim) return;
    const int n = StarCountOf(anim->currentStateName());
    if (n == 0) return;
    // since_ is -1 until the first frame with a count, and from then on adds up the seconds. The
    // clock waits for the animator to enter a pulse, so the row stays unlit while Idle lasts.
    if (since_ < 0.0) since_ = 0.0;
    since_ += scene().deltaTime();
    for (int i = 0; i < n && i < static_cast<int>(filled.size()); ++i) {
      // Star i starts 0.25 s after star i - 1; a negative t means its turn has not come, and it
      // stays inactive.
      const double t = since_ - 0.25 * i;
      if (t < 0.0) continue;
      filled[static_cast<std::size_t>(i)]->SetActive(true);
      // The star pops on its own clock t: from 0.4 to 1.3 in 0.15 s, back to 1.0 by 0.3 s, then
      // still. With since_ at 0.5, star 0 has t 0.5 and scale 1.0, star 1 has t 0.25 and scale 1.3
      // - 0.667 * 0.3 = 1.1, and star 2 has t 0 and starts at 0.4.
      const float k = t < 0.15 ? 0.4f + static_cast<float>(t / 0.15) * 0.9f : t < 0.3 ? 1.3f - static_cast<float>((t - 0.15) / 0.15) * 0.3f : 1.0f;
      filled[static_cast<std::size_t>(i)]->SetLocalScale({k, k, 1.0f});
    }
  }

 private:
  double since_ = -1.0;
};

void BuildComplete(cp::Object& root) {
  cp::Object* panel;
  const float h = 660.0f;
  auto& d = DialogRoot<CompleteDialog>(root, h, panel);
  cp::Object& won = Element(*panel, "Complete", {0.5f, 0.5f}, {0.0f, h * 0.5f - 10.0f}, {460.0f, 96.0f});
  Picture(won, art::Button(ButtonColor::Green)).raycastTarget = false;
  Label(won, "CompleteTitle", "Level Complete!", 44, {0.0f, 4.0f}, {440.0f, 80.0f}, Color::White());
  cp::Object& lost = Element(*panel, "Fail", {0.5f, 0.5f}, {0.0f, h * 0.5f - 10.0f}, {460.0f, 96.0f});
  Picture(lost, art::Button(ButtonColor::Red)).raycastTarget = false;
  Label(lost, "FailTitle", "Level Failed", 44, {0.0f, 4.0f}, {440.0f, 80.0f}, Color::White());
  // Both banners lie in the same place and both are still active here. The dialog gets a pointer
  // to each, so the choice between them is made there, not in this builder.
  d.complete = &won;
  d.fail = &lost;

  cp::Object& stars = Element(*panel, "Stars", {0.5f, 0.5f}, {0.0f, 150.0f}, {480.0f, 160.0f});
  auto& starsAnim = stars.Add<cp::Animator>(PulseAnimator("stars", {"one", "two", "three"}));
  auto& row = stars.Add<StarsRow>();
  row.anim = &starsAnim;
  for (int i = 0; i < 3; ++i) {
    // The middle star is bigger, 150 against 120, and sits 20 higher. Each filled star covers an
    // empty one exactly, so switching it on fills the slot without touching the empty star.
    const Vec2 pos(-150.0f + 150.0f * i, i == 1 ? 20.0f : 0.0f);
    const float size = i == 1 ? 150.0f : 120.0f;
    Element(stars, "StarEmpty" + std::to_string(i), {0.5f, 0.5f}, pos, {size, size}).Add<ui::Image>(art::StarSprite(false)).raycastTarget = false;
    cp::Object& f = Element(stars, "StarFilled" + std::to_string(i), {0.5f, 0.5f}, pos, {size, size});
    f.Add<ui::Image>(art::StarSprite(true)).raycastTarget = false;
    f.SetActive(false);
    row.filled.push_back(&f);
  }
  d.starsAnim = &starsAnim;

  Label(*panel, "ScoreCaption", "Score", 32, {0.0f, 30.0f}, {300.0f, 44.0f});
  cp::Object& score = Element(*panel, "Score", {0.5f, 0.5f}, {0.0f, -30.0f}, {400.0f, 80.0f});
  auto& scoreText = score.Add<ui::Text>("0", 64, GOLD);
  scoreText.outline = 4.0f;
  d.scoreText = &scoreText;
  d.scoreAnim = &score.Add<cp::Animator>(PulseAnimator("score", {"animate"}));

  d.replayButton = &MakeButton(*panel, "CompleteReplay", "Replay", ButtonColor::Blue, {-140.0f, -200.0f}, {250.0f, 100.0f},
                               [&d] { d.OnReplayClick(); }, Icon::Replay, true).object();
  d.continueButton = &MakeButton(*panel, "CompleteContinue", "Next", ButtonColor::Green, {140.0f, -200.0f}, {250.0f, 100.0f},
                                 [&d] { d.OnContinueClick(); }, Icon::Next, true).object();
}

void BuildVideoBack(cp::Object& root) {
  cp::Object* panel;
  const float h = 720.0f;
  auto& d = DialogRoot<VideoBack>(root, h, panel);
  d.title = &Title(*panel, "Continue?", h);
  BuildRubyCounter(*panel, "VideoBackBalance", {0.5f, 0.5f}, {0.0f, h * 0.5f - 100.0f});
  d.message = &Label(*panel, "Message", "The balls are about to reach the hole! Push them back and keep playing?", 34,
                     {0.0f, 140.0f}, {540.0f, 150.0f});
  MakeButton(*panel, "VideoBackWatch", "Watch a video", ButtonColor::Green, {0.0f, 10.0f}, {440.0f, 100.0f},
             [&d] { d.WatchVideo(); }, Icon::Play, true);
  // The 6 is plain text, not tied to any price constant: the charge is up to RubiesClick, so a
  // change of price has to be made in both places.
  MakeButton(*panel, "VideoBackRubies", "Continue for 6", ButtonColor::Blue, {0.0f, -105.0f}, {440.0f, 100.0f},
             [&d] { d.RubiesClick(); }, Icon::Ruby, true);
  MakeButton(*panel, "VideoBackReplay", "Replay", ButtonColor::Orange, {-115.0f, -230.0f}, {215.0f, 100.0f},
             [&d] { d.ReplayClick(); }, Icon::Replay, true);
  MakeButton(*panel, "VideoBackGiveUp", "Give up", ButtonColor::Red, {115.0f, -230.0f}, {215.0f, 100.0f},
             [&d] { d.DongOver(); });
}

}  // namespace

// ------------------------------------------------------------------ shared by every dialog

std::shared_ptr<const cp::AnimatorController> DialogAnimator() {
  // One controller, built on the first call, serves every dialog made by DialogRoot. Show grows
  // from 0.7 and transparent to 1.06 at 0.21 s, then settles to full size by 0.3 s.
  static std::shared_ptr<const cp::AnimatorController> c = [] {
    cp::Pose small;
    small.scale = Vec2(0.7f);
    small.tint = Color::White().WithAlpha(0.0f);
    cp::Pose big;
    big.scale = Vec2(1.06f);
    cp::Pose rest;
    auto a = std::make_shared<cp::AnimatorController>();
    a->name = "dialog";
    a->defaultState = "Idle";
    a->states = {{"Idle", 0.0f, false, "", {{0.0f, rest}}},
                 {"Show", 0.3f, false, "Idle", {{0.0f, small}, {0.7f, big}, {1.0f, rest}}},
                 {"Hide", 0.25f, false, "Gone", {{0.0f, rest}, {1.0f, small}}},
                 {"Gone", 0.0f, false, "", {{0.0f, small}}}};
    // Hide can start from Idle or cut into Show, so a dialog can be closed while it is still
    // opening. It ends in Gone, small and transparent, and no row leaves Gone: this animator does
    // not bring a hidden dialog back.
    a->transitions = {{"Idle", "Show", "show"}, {"Idle", "Hide", "hide"}, {"Show", "Hide", "hide"}};
    return a;
  }();
  return c;
}

// ------------------------------------------------------------------ rubies and the shop

cp::Object& BuildRubyCounter(cp::Object& parent, const std::string& name, cp::Vec2 anchor, cp::Vec2 pos) {
  cp::Object& box = Element(parent, name, anchor, pos, {170.0f, 76.0f});
  Picture(box, art::ProgressFrame()).raycastTarget = false;
  Element(box, name + "Icon", {0.5f, 0.5f}, {-52.0f, 2.0f}, {56.0f, 56.0f}).Add<ui::Image>(art::IconSprite(Icon::Ruby)).raycastTarget = false;
  auto& text = Label(box, name + "Text", "", 38, {22.0f, 2.0f}, {110.0f, 60.0f}, GOLD);
  // The text starts blank: CurrencyBallance sits on the text's own object and gets the text to
  // work on. Without wrapping, a long balance stays on one line.
  text.wrap = false;
  text.object().Add<CurrencyBallance>().text = &text;
  return box;
}

namespace {

// Indexed by booster id, the same id that picks the icon, the pack size and the purchase, so the
// order must follow the ids. The loop in BuildShopBoosters reads five entries.
const char* const BOOSTER_NAMES[] = {"Bomb rain", "Bomb ball", "Rainbow ball", "Colour ball", "Roll back"};

void BuildShopBoosters(cp::Object& content, ShopDialog& d) {
  for (int id = 0; id < 5; ++id) {
    // Rows sit at 215, 107, -1, -109 and -217. They are 98 high and 108 apart, which leaves 10
    // between them.
    const float y = 215.0f - 108.0f * static_cast<float>(id);
    cp::Object& row = Element(content, "ShopRow" + std::to_string(id), {0.5f, 0.5f}, {0.0f, y}, {560.0f, 98.0f});
    Picture(row, art::ProgressFrame()).raycastTarget = false;
    cp::Object& icon = Element(row, "ShopIcon" + std::to_string(id), {0.5f, 0.5f}, {-228.0f, 0.0f}, {80.0f, 80.0f});
    icon.Add<ui::Image>(art::BoosterIcon(id)).raycastTarget = false;
    auto& name = Label(row, "ShopName" + std::to_string(id), BOOSTER_NAMES[id], 30, {-70.0f, 16.0f}, {230.0f, 40.0f});
    name.align = ui::Text::Align::Left;
    name.wrap = false;
    auto& count = Label(row, "ShopCount" + std::to_string(id),
                        "x" + std::to_string(d.BOOSTER_NUMBERS[static_cast<std::size_t>(id)]) + " per pack", 24,
                        {-70.0f, -20.0f}, {230.0f, 34.0f}, GOLD);
    count.align = ui::Text::Align::Left;
    count.wrap = false;
    // The label is made from BOOSTER_PRICE and so follows that constant. id is captured by value
    // because the loop variable is gone by the time of a press; d is the dialog that holds the
    // row.
    MakeButton(row, "ShopBuy" + std::to_string(id), std::to_string(ShopDialog::BOOSTER_PRICE), ButtonColor::Green,
               {190.0f, 0.0f}, {160.0f, 80.0f}, [&d, id] { d.OnBuyBoosterClick(id); }, Icon::Ruby, true);
  }
}

void BuildShopRubies(cp::Object& content, ShopDialog& d) {
  struct Offer {
    const char* name;
    const char* title;
    const char* text;
    ButtonColor color;
    std::function<void()> onClick;
  };
  // The array lives only while this function runs. The button gets a copy of onClick, and that
  // copy holds just the reference to d.
  const Offer offers[] = {
      {"ShopVideo", "Watch a video", "Watch it to the end for 6 rubies", ButtonColor::Green, [&d] { d.OnVideoClick(); }},
      {"ShopVideo2", "Bonus video", "One more video, 6 more rubies", ButtonColor::Blue, [&d] { d.OnVideo2Click(); }},
  };
  for (int i = 0; i < 2; ++i) {
    const Offer& o = offers[i];
    const float y = 165.0f - 200.0f * static_cast<float>(i);
    cp::Object& card = Element(content, std::string(o.name) + "Card", {0.5f, 0.5f}, {0.0f, y}, {560.0f, 184.0f});
    Picture(card, art::ProgressFrame()).raycastTarget = false;
    cp::Object& pile = Element(card, std::string(o.name) + "Rubies", {0.5f, 0.5f}, {-210.0f, 8.0f}, {110.0f, 110.0f});
    pile.Add<ui::Image>(art::IconSprite(Icon::Ruby)).raycastTarget = false;
    Label(card, std::string(o.name) + "Plus", "+6", 34, {-210.0f, -58.0f}, {110.0f, 40.0f}, GOLD);
    auto& title = Label(card, std::string(o.name) + "Title", o.title, 34, {50.0f, 56.0f}, {360.0f, 44.0f}, GOLD);
    title.wrap = false;
    Label(card, std::string(o.name) + "Text", o.text, 24, {50.0f, 14.0f}, {380.0f, 34.0f}).wrap = false;
    MakeButton(card, o.name, "Watch", o.color, {50.0f, -46.0f}, {240.0f, 70.0f}, o.onClick, Icon::Play, true);
  }
  Label(content, "ShopRubiesHint", "Rubies also fall on the path while you play: hit them with a ball!", 26,
        {0.0f, -200.0f}, {540.0f, 80.0f});
}

void BuildShop(cp::Object& root) {
  cp::Object* panel;
  const float h = 810.0f;
  auto& d = DialogRoot<ShopDialog>(root, h, panel);
  d.title = &Title(*panel, "Shop", h);
  MakeButton(*panel, "ShopClose", "", ButtonColor::Red, {270.0f, h * 0.5f - 20.0f}, {84.0f, 84.0f}, [&d] { d.CloseDialog(); },
             Icon::Close, true);
  BuildRubyCounter(*panel, "ShopBalance", {0.5f, 0.5f}, {0.0f, h * 0.5f - 110.0f});

  auto& tabs = panel->Add<TabBehaviour>();
  d.tabs = &tabs;
  const char* const names[] = {"Boosters", "Get rubies"};
  for (int i = 0; i < 2; ++i) {
    // Tabs at y 205 and 80 high end at 165, and the 560 high contents centred on -115 begin
    // exactly there. They end at -395, 10 above the panel's bottom edge.
    const Vec2 at(-140.0f + 280.0f * static_cast<float>(i), h * 0.5f - 200.0f);
    auto& b = MakeButton(*panel, "ShopTab" + std::to_string(i), names[i], ButtonColor::Grey, at, {270.0f, 80.0f}, nullptr);
    // The lit tab is a child laid over the grey button at the same size. Its picture takes no
    // raycasts, so it does not block the button underneath.
    cp::Object& lit = Element(b.object(), "ShopTabSelected" + std::to_string(i), {0.5f, 0.5f}, {0.0f, 0.0f}, {270.0f, 80.0f});
    Picture(lit, art::Button(ButtonColor::Orange)).raycastTarget = false;
    Label(lit, "ShopTabSelectedLabel" + std::to_string(i), names[i], 36, {0.0f, 3.0f}, {250.0f, 80.0f}).wrap = false;
    // The three lists run in parallel: entry i is a tab's button, its lit look and its content, so
    // they must be filled together.
    tabs.tabButtons.push_back(&b);
    tabs.selectedTabs.push_back(&lit);
    cp::Object& content = Element(*panel, "ShopContent" + std::to_string(i), {0.5f, 0.5f}, {0.0f, -115.0f}, {580.0f, 560.0f});
    tabs.tabContents.push_back(&content);
  }
  BuildShopBoosters(*tabs.tabContents[0], d);
  BuildShopRubies(*tabs.tabContents[1], d);
  // This comes last, once d.tabs is set, the lists are full and the contents are built, and it
  // makes the boosters the tab the shop opens with.
  d.SetTab(ShopDialog::BOOSTERS_TAB);
}

void BuildBonusText(cp::Object& root) {
  auto& text = root.Add<BonusText>();
  (void)text;
  // The two children are bare renderers, with colour and order but no sprite yet. The dark one is
  // 0.03 right and down and one order lower, so it shows as a shadow behind the gold face.
  cp::Object& shadow = root.scene().CreateObject("Shadow", &root);
  shadow.SetLocalPosition({0.03f, -0.03f, 0.0f});
  auto& sr = shadow.Add<cp::SpriteRenderer>();
  sr.color = Color{0.1f, 0.05f, 0.0f, 1.0f};
  sr.sortingOrder = 40;
  cp::Object& face = root.scene().CreateObject("Face", &root);
  auto& fr = face.Add<cp::SpriteRenderer>();
  fr.color = GOLD;
  fr.sortingOrder = 41;
}

void BuildMarker(cp::Object& root) {
  root.SetLocalScale({0.28f, 0.28f, 1.0f});
  auto& r = root.Add<cp::SpriteRenderer>(art::StarSprite(true));
  r.sortingOrder = 42;
}

// ------------------------------------------------------------------ guides

struct GuideLook {
  Guide::Type type;
  const char* title;
  const char* text;
  // A function and not a sprite, so that filling the table fetches no art; BuildGuides calls it
  // when the guide is built. The lambdas capture nothing, which lets them convert to a plain
  // function pointer.
  const cp::Sprite& (*picture)();  // what the guide is about, drawn left of its words
};

const GuideLook GUIDES[] = {
    {Guide::Type::SwitchBalls, "Switch balls", "Tap the cannon to swap the ball you hold with the next one.",
     []() -> const cp::Sprite& { return art::IconSprite(Icon::Replay); }},
    {Guide::Type::TipSkipBall, "Skip a ball", "No good spot for this colour? Swap it and keep the chain away from the hole.",
     []() -> const cp::Sprite& { return art::IconSprite(Icon::Next); }},
    {Guide::Type::TipSwitchBalls, "Swap colours", "Tap the cannon to swap balls. Plan two shots ahead!",
     []() -> const cp::Sprite& { return art::IconSprite(Icon::Replay); }},
    {Guide::Type::boss, "Boss!", "Hit the boss with matches near it to bring its health down.",
     []() -> const cp::Sprite& { return art::BossSprite(art::BossLook::SkullKing); }},
    {Guide::Type::bossxanh, "Giant boss", "Shoot your balls straight at the giant to empty its health bar.",
     []() -> const cp::Sprite& { return art::BossSprite(art::BossLook::Giant); }},
    {Guide::Type::ngaunhien, "Surprise", "Some balls change when they land. Watch closely!",
     []() -> const cp::Sprite& { return art::ItemSprite(art::ItemLook::Color); }},
    {Guide::Type::lua, "Fire ball", "Four explosions in a row turn your next ball into fire.",
     []() -> const cp::Sprite& { return art::IconSprite(Icon::Fire); }},
    {Guide::Type::khicau, "Balloons", "Shoot the balloons to pop them before they block your shots.",
     []() -> const cp::Sprite& { return art::Balloon(); }},
    {Guide::Type::bang, "Ice", "Frozen balls need more than one hit. Break the ice first.",
     []() -> const cp::Sprite& { return art::IceCover(2); }},
    {Guide::Type::bossbang, "Ice boss", "The ice boss freezes your cannon. Keep shooting to thaw it.",
     []() -> const cp::Sprite& { return art::BossSprite(art::BossLook::IceQueen); }},
    {Guide::Type::bossbien, "Shape boss", "This boss changes shape. Match balls next to it to hurt it.",
     []() -> const cp::Sprite& { return art::BossSprite(art::BossLook::Shapeshifter); }},
    {Guide::Type::banhno, "Bomb cakes", "Cakes explode when a match touches them. Use them well!",
     []() -> const cp::Sprite& { return art::ItemSprite(art::ItemLook::Bomb); }},
    {Guide::Type::bomtime, "Time bomb", "Clear the time bomb before its timer runs out!",
     []() -> const cp::Sprite& { return art::BombTimerDigit(5); }},
};

void BuildGuides(cp::Object& canvas) {
  cp::Object& holder = Element(canvas, "Guides", {0.5f, 0.5f}, {0.0f, 0.0f}, {720.0f, 1280.0f});
  holder.Get<RectTransform>()->Stretch();
  for (const GuideLook& look : GUIDES) {
    cp::Object& g = Element(holder, std::string("Guide_") + Guide::Name(look.type), {0.5f, 0.5f}, {0.0f, 0.0f}, {720.0f, 1280.0f});
    g.Get<RectTransform>()->Stretch();
    auto& guide = g.Add<Guide>();
    guide.type = look.type;
    guide.autoHideAfterTime = 5.0;
    cp::Object& content = Element(g, "Content", {0.5f, 0.6f}, {0.0f, 0.0f}, {620.0f, 380.0f});
    Picture(content, art::Panel()).raycastTarget = true;
    cp::Object& icon = Element(content, "Picture", {0.5f, 0.5f}, {-215.0f, 40.0f}, {120.0f, 120.0f});
    auto& picture = icon.Add<ui::Image>(look.picture());
    picture.raycastTarget = false;
    picture.preserveAspect = true;
    Label(content, "GuideTitle", look.title, 42, {60.0f, 130.0f}, {440.0f, 56.0f}, GOLD);
    Label(content, "GuideText", look.text, 28, {60.0f, 30.0f}, {440.0f, 140.0f});
    Guide* gp = &guide;
    MakeButton(content, "GuideOk", "Got it", ButtonColor::Green, {0.0f, -125.0f}, {220.0f, 84.0f}, [gp] { gp->Done(); });
    guide.content = &content;
    // The Guide sits on the parent, which stays active, so it can go on running while its content
    // is off.
    content.SetActive(false);
  }
}

}  // namespace

void RegisterLevelInterfaceTemplates(cp::Scene& scene) {
  // These names are used again as strings: the dialog names in the controller's baseDialogs,
  // "BonusText" in MonoUtils. A name changed here alone would leave its slot naming a template
  // that is not registered.
  scene.RegisterTemplate("Dialog_YesNo", BuildYesNo);
  scene.RegisterTemplate("Dialog_Ok", BuildOk);
  scene.RegisterTemplate("Dialog_QuitGame", BuildQuit);
  scene.RegisterTemplate("Dialog_Rate", BuildRate);
  scene.RegisterTemplate("Dialog_Pause", BuildPause);
  scene.RegisterTemplate("Dialog_Complete", BuildComplete);
  scene.RegisterTemplate("Dialog_VideoBack", BuildVideoBack);
  scene.RegisterTemplate("Dialog_Shop", BuildShop);
  scene.RegisterTemplate("BonusText", BuildBonusText);
  scene.RegisterTemplate("ScoreMarker", BuildMarker);
}

// Makes the layers above the play and returns the controller so that a caller can fill further
// slots, as BuildLevelInterface does with PromoteQuit. Canvas order 10 for the dialogs and 20 for
// the toast put both over the footer's 5.
DialogController& BuildDialogLayer(cp::Scene& s) {
  // Dialogs over everything, with the dim overlay behind them.
  cp::Object& dialogCanvasObj = s.CreateObject("DialogCanvas");
  dialogCanvasObj.Add<RectTransform>().Stretch();
  dialogCanvasObj.Add<ui::Canvas>().sortingOrder = 10;
  FitCanvas(dialogCanvasObj, true);
  cp::Object& overlay = Element(dialogCanvasObj, "DialogOverlay", {0.5f, 0.5f}, {0.0f, 0.0f}, {720.0f, 1280.0f});
  overlay.Get<RectTransform>()->Stretch();
  overlay.Add<ui::Image>(art::WhiteSprite(), Color{0.02f, 0.03f, 0.1f, 0.62f});
  overlay.Add<DialogOverlay>();
  auto& dialogs = dialogCanvasObj.Add<DialogController>();
  dialogs.baseDialogs[static_cast<std::size_t>(DialogType::QuitGame)] = "Dialog_QuitGame";
  dialogs.baseDialogs[static_cast<std::size_t>(DialogType::Pause)] = "Dialog_Pause";
  dialogs.baseDialogs[static_cast<std::size_t>(DialogType::YesNo)] = "Dialog_YesNo";
  dialogs.baseDialogs[static_cast<std::size_t>(DialogType::Ok)] = "Dialog_Ok";
  dialogs.baseDialogs[static_cast<std::size_t>(DialogType::Complete)] = "Dialog_Complete";
  dialogs.baseDialogs[static_cast<std::size_t>(DialogType::Rate)] = "Dialog_Rate";
  dialogs.baseDialogs[static_cast<std::size_t>(DialogType::Shop)] = "Dialog_Shop";

  // The toast, above the dialogs.
  cp::Object& toastCanvasObj = s.CreateObject("ToastCanvas");
  toastCanvasObj.Add<RectTransform>().Stretch();
  toastCanvasObj.Add<ui::Canvas>().sortingOrder = 20;
  FitCanvas(toastCanvasObj);
  cp::Object& toastObj = Element(toastCanvasObj, "Toast", {0.5f, 0.0f}, {0.0f, 220.0f}, {680.0f, 80.0f});
  toastObj.Add<cp::Animator>(ToastAnimator());
  cp::Object& toastBack = Element(toastObj, "ToastBackground", {0.5f, 0.5f}, {0.0f, 0.0f}, {300.0f, 76.0f});
  Picture(toastBack, art::Button(ButtonColor::Grey), Color{0.2f, 0.22f, 0.3f, 0.92f}).raycastTarget = false;
  cp::Object& toastText = Element(toastObj, "ToastText", {0.5f, 0.5f}, {0.0f, 3.0f}, {660.0f, 70.0f});
  auto& toastLabel = toastText.Add<ui::Text>("", 32, Color::White());
  toastLabel.outline = 2.0f;
  auto& toast = toastObj.Add<Toast>();
  toast.backgroundTransform = &toastBack;
  toast.messageTransform = &toastLabel;
  return dialogs;
}

// Call this after the footer is built and after ScoreNumber and MonoUtils have set their
// instances: whatever is absent is skipped silently, and the score, the skirt or the bonus target
// stays unlinked. main gets pointers to the progress bar and the compliment.
void BuildLevelInterface(cp::Scene& s, MainController& main) {
  // --- the play's bar: score, progress with stars, pause and replay
  cp::Object& canvasObj = s.CreateObject("LevelCanvas");
  canvasObj.Add<RectTransform>().Stretch();
  auto& levelCanvas = canvasObj.Add<ui::Canvas>();
  FitCanvas(canvasObj);

  cp::Object& bar = Element(canvasObj, "TopBar", {0.5f, 1.0f}, {0.0f, -70.0f}, {700.0f, 120.0f});
  bar.Add<Headerinmain>();
  cp::Object& scoreBox = Element(bar, "ScoreBox", {0.5f, 0.5f}, {-255.0f, 0.0f}, {190.0f, 90.0f});
  Picture(scoreBox, art::ProgressFrame()).raycastTarget = false;
  auto& scoreText = Element(scoreBox, "ScoreText", {0.5f, 0.5f}, {0.0f, 2.0f}, {176.0f, 80.0f}).Add<ui::Text>("0", 42, GOLD);
  scoreText.outline = 3.0f;

  cp::Object& frame = Element(bar, "Progress", {0.5f, 0.5f}, {10.0f, -8.0f}, {290.0f, 48.0f});
  Picture(frame, art::ProgressFrame()).raycastTarget = false;
  cp::Object& fill = Element(frame, "ProgressFill", {0.0f, 0.5f}, {8.0f, 0.0f}, {274.0f, 32.0f});
  // With the pivot on the left edge, a change of width grows or shrinks the bar on its right. The
  // fill starts 8 in from the frame, and 8 + 274 + 8 is the frame's 290.
  fill.Get<RectTransform>()->pivot = {0.0f, 0.5f};
  Picture(fill, art::ProgressFill()).raycastTarget = false;
  auto& progress = fill.Add<CProgress>();
  for (std::size_t i = 0; i < progress.targetsPercent.size(); ++i) {
    // Turns a share of the bar into a place measured from the frame's centre: left edge -145,
    // inset 8, then the share of 274. A target of 0.5 gives 0; one of 1.0 gives 137 and is held at
    // 128, so that a star at the end does not stick out as far.
    const float x = -145.0f + 8.0f + 274.0f * progress.targetsPercent[i];
    const Vec2 pos(std::min(x, 128.0f), 32.0f);
    Element(frame, "StarSlot" + std::to_string(i), {0.5f, 0.5f}, pos, {50.0f, 50.0f}).Add<ui::Image>(art::StarSprite(false)).raycastTarget = false;
    cp::Object& star = Element(frame, "Star" + std::to_string(i), {0.5f, 0.5f}, pos, {50.0f, 50.0f});
    star.Add<ui::Image>(art::StarSprite(true)).raycastTarget = false;
    star.SetActive(false);
    progress.stars.push_back(&star);
  }
  MakeButton(bar, "ReplayButton", "", ButtonColor::Blue, {215.0f, 0.0f}, {84.0f, 84.0f}, nullptr, Icon::Replay, true)
      .object().Add<ReplayButton>();
  MakeButton(bar, "PauseButton", "", ButtonColor::Orange, {305.0f, 0.0f}, {84.0f, 84.0f}, nullptr, Icon::Pause, true)
      .object().Add<PauseButton>();

  // Under the score, in the header, so that it moves with it on tall screens.
  BuildRubyCounter(bar, "LevelRubies", {0.5f, 0.5f}, {-260.0f, -98.0f});
  // The level's video button: the continue offer's "watch" shows its video.
  s.CreateObject("RewardedButton").Add<RewardedButton>();

  if (ScoreNumber::instance) {
    ScoreNumber::instance->text = &scoreText;
    ScoreNumber::instance->progress = &progress;
  }
  main.progress = &progress;

  // --- under the footer, down to the screen's edge: tall screens lift the footer off the bottom
  if (cp::Object* footer = s.Find("FooterBar")) {
    const auto* look = footer->Get<ui::Image>();
    // The skirt hangs from the bar: its anchors span the bar's bottom edge and its pivot is at its
    // own top, so it reaches 400 down. It takes the bar's colour to continue it, and falls back to
    // the value BuildFooter uses if the bar has no image.
    cp::Object& skirt = Element(*footer, "FooterSkirt", {0.5f, 0.0f}, {0.0f, 0.0f}, {0.0f, 400.0f});
    auto* rect = skirt.Get<RectTransform>();
    rect->anchorMin = {0.0f, 0.0f};
    rect->anchorMax = {1.0f, 0.0f};
    rect->pivot = {0.5f, 1.0f};
    skirt.Add<ui::Image>(art::WhiteSprite(), look ? look->color : Color::Hex(0x0E1430C0)).raycastTarget = true;
  }

  // --- the compliment pop-up over the play
  cp::Object& pop = Element(canvasObj, "Compliment", {0.5f, 0.5f}, {0.0f, 120.0f}, {600.0f, 140.0f});
  auto& popAnim = pop.Add<cp::Animator>(ComplimentAnimator());
  auto& compliment = pop.Add<Compliment>();
  compliment.anim = &popAnim;
  auto& words = Element(pop, "ComplimentText", {0.5f, 0.5f}, {0.0f, 0.0f}, {600.0f, 140.0f}).Add<ui::Text>("", 84, GOLD);
  words.outline = 5.0f;
  words.shadow = Color{0.3f, 0.1f, 0.0f, 0.8f};
  compliment.label = &words;
  main.compliment = &compliment;

  // --- guides
  s.CreateObject("GuideController").Add<GuideController>();
  BuildGuides(canvasObj);

  // --- dialogs over everything, with the dim overlay behind them; the toast above them
  DialogController& dialogs = BuildDialogLayer(s);
  // In this scene the slot named PromoteQuit carries the offer to go on playing. BuildDialogLayer
  // does not set it.
  dialogs.baseDialogs[static_cast<std::size_t>(DialogType::PromoteQuit)] = "Dialog_VideoBack";

  // --- where bonuses fly: the score display, in world units, wherever the fitting puts it
  if (MonoUtils::instance) {
    MonoUtils::instance->bonusText = "BonusText";
    auto& target = scoreBox.Add<ScoreTarget>();
    target.canvas = &levelCanvas;
    // Sets the target now; without this it would keep its earlier value until the first
    // LateUpdate.
    target.Place();
  }
}

}  // namespace content
