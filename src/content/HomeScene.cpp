/*
 * Builds the title scene in layers: the backdrop and a decorative ball chain in the world, then
 * the persistent object and controllers, then the canvas with title, buttons and switches, and
 * last the dialog layer for quitting. HomeChain animates itself from scene time and shares its
 * path with the builder, which puts the hole at its end. The small helpers (Element, Label, Icon
 * and the button makers) build on each other so that every interface piece starts with a
 * RectTransform. The registered builder runs when the scene is loaded, not when it is registered.
 */
#include "content/HomeScene.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/LevelInterface.h"
#include "content/LevelScene.h"
#include "content/PersistentObject.h"
#include "content/PromoteQuitLayout.h"
#include "content/ScreenFitting.h"
#include "content/art/Art.h"
#include "content/art/Home.h"
#include "platform/anim/Animator.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleBurst.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "shell/ButtonMusicToggle.h"
#include "shell/ButtonSoundToggle.h"
#include "shell/FirstSceneController.h"
#include "shell/GotoScene.h"
#include "shell/HomeController.h"
#include "shell/fitting/TallScreen.h"
#include "util/CUtils.h"

namespace content {

namespace {

using cp::Color;
using cp::Vec2;
using cp::ui::RectTransform;
namespace ui = cp::ui;

// The decorative chain: balls roll along a path that wraps round the Play button and drop into
// a hole, new ones keep coming in from the left; now and then one bursts and changes colour.
class HomeChain : public cp::Behaviour {
 public:
  static constexpr float BALL_RADIUS = 0.26f;
  // One ball's diameter, so neighbours just touch.
  static constexpr float SPACING = 2.0f * BALL_RADIUS;
  static constexpr float SPEED = 0.55f;  // world units a second
  // Together with the spacing this sets the cycle, 40 × 0.52 = 20.8 world units, or about 38
  // seconds for one ball. The cycle must be longer than the path, or no ball would reach the hole.
  static constexpr int BALLS = 40;
  static constexpr float SINK_LENGTH = 0.45f;

  // Sums the segment lengths so that at_[i] is the distance from the entrance to point i. This
  // happens in the constructor, not in Start, because BuildWorld reads the path's end right after
  // adding the component. The path needs at least two points for Sample to have a segment.
  HomeChain() : points_(art::HomePath()) {
    at_.push_back(0.0f);
    for (std::size_t i = 1; i < points_.size(); ++i) at_.push_back(at_.back() + glm::length(points_[i] - points_[i - 1]));
  }

  const std::vector<cp::Vec3>& points() const { return points_; }

  void Start() override {
    for (int i = 0; i < BALLS; ++i) {
      cp::Object& ball = scene().CreateObject("HomeBall", &object());
      // The upper bound is exclusive, as Burst relies on when it picks an index, so this gives one
      // of the six colours 0 to 5.
      const int color = scene().random().Range(0, 6);
      ball.Add<cp::MeshRenderer>(art::BallMaterial(color)).radius = BALL_RADIUS;
      cp::Object& shadow = scene().CreateObject("Shadow", &ball);
      shadow.SetLocalPosition({0.07f, -0.07f, 0.0f});
      shadow.Add<cp::SpriteRenderer>(art::BallShadow()).sortingOrder = -1;
      balls_.push_back(&ball);
      // Distances are never negative, so -1 keeps the first Place from taking a ball for one that
      // has just come round again.
      last_.push_back(-1.0f);
    }
    // Puts the balls on the path at once, so that none is seen waiting at the origin.
    Place();
  }

  void Update() override {
    Place();
    const auto frame = scene().clock().Now();
    // Fires on frames 75, 225, 375 and so on, after Place, so the burst starts where the ball is
    // now. It counts frames, so the pause between bursts varies with the frame rate.
    if (frame > 0 && frame % 150 == 75) Burst();
  }

 private:
  float Length() const { return at_.back(); }

  // Turns a distance along the path into a point by finding the segment that contains it and
  // interpolating. With at_ = {0, 1, 3} and d = 1.5, the segment runs from point 1 to point 2 and
  // the result lies (1.5 - 1) / 2 = 0.25 of the way along. The clamp keeps d at the exact end on
  // the last segment, where the search would run past the list.
  cp::Vec3 Sample(float d, cp::Vec3& dir) const {
    const std::size_t i = std::clamp<std::size_t>(
        static_cast<std::size_t>(std::upper_bound(at_.begin(), at_.end(), d) - at_.begin()), 1, points_.size() - 1);
    const cp::Vec3 a = points_[i - 1], b = points_[i];
    // The lower limit avoids dividing by zero when two points coincide.
    const float seg = std::max(1e-5f, at_[i] - at_[i - 1]);
    dir = (b - a) / seg;
    return a + (b - a) * ((d - at_[i - 1]) / seg);
  }

  // Computes each ball's distance afresh from the scene time instead of adding up steps, so the
  // spacing cannot drift. Balls whose distance lies past the path's end are hidden until they wrap
  // round to the entrance.
  void Place() {
    const float cycle = SPACING * BALLS;
    const float head = static_cast<float>(scene().time()) * SPEED;
    for (std::size_t i = 0; i < balls_.size(); ++i) {
      cp::Object& ball = *balls_[i];
      // Adding a cycle keeps the value positive, since fmod would return a negative distance for a
      // negative input. At 2 seconds head is 1.1: ball 0 is at 1.1, ball 1 at 0.58, ball 2 at
      // 0.06, and ball 3 wraps to 20.34.
      const float d = std::fmod(head + cycle - static_cast<float>(i) * SPACING, cycle);
      // Back at the entrance after the hole: a new ball of a new colour.
      if (d < last_[i])
        if (auto* mesh = ball.Get<cp::MeshRenderer>()) mesh->material = art::BallMaterial(scene().random().Range(0, 6));
      last_[i] = d;
      const bool onPath = d <= Length();
      ball.SetActive(onPath);
      if (!onPath) continue;
      cp::Vec3 dir(1, 0, 0);
      // Taken before the move, because the roll below is worked out from how far the ball really
      // travelled.
      const cp::Vec3 before = ball.position();
      ball.SetPosition(Sample(d, dir));
      // Swallowed: the last stretch into the hole shrinks the ball away.
      const float k = std::clamp((Length() - d) / SINK_LENGTH, 0.05f, 1.0f);
      // Halfway through the sink stretch, 0.225 from the end, the scale is 0.5; the lower limit of
      // 0.05 keeps it from reaching zero.
      ball.SetLocalScale({k, k, k});
      const cp::Vec3 moved = ball.position() - before;
      const float step = std::sqrt(moved.x * moved.x + moved.y * moved.y);
      // A step near zero has no direction to divide by, and one of 0.2 or more is a jump, such as
      // from the hole back to the entrance, which must not spin the ball.
      if (step > 1e-5f && step < 0.2f) {
        const cp::Vec3 axis(moved.y / step, -moved.x / step, 0.0f);
        // Rolls without slipping: a step of 0.026 turns the ball by 0.026 / 0.26 = 0.1 radians
        // about the axis lying across its motion. The new turn is multiplied on the left so that
        // it applies in world axes, and normalizing stops rounding errors from building up in the
        // rotation over many frames.
        ball.SetRotation(glm::normalize(glm::angleAxis(step / BALL_RADIUS, axis) * ball.rotation()));
      }
    }
  }

  // Picks a random ball that is on the path and right of x = -3.3, which leaves out those still
  // coming in at the left edge. The ball is not removed: it takes the colour of the burst and
  // keeps its place, so the chain has no gap.
  void Burst() {
    std::vector<cp::Object*> visible;
    for (auto* b : balls_)
      if (b->activeSelf() && b->position().x > -3.3f) visible.push_back(b);
    if (visible.empty()) return;
    cp::Object& ball = *visible[static_cast<std::size_t>(scene().random().Range(0, static_cast<int>(visible.size())))];
    const int color = scene().random().Range(0, 6);
    cp::Object& fx = scene().CreateObject("HomeBurst");
    // Moved towards the camera so that the burst appears in front of the ball.
    fx.SetPosition(ball.position() - cp::Vec3(0, 0, 0.5f));
    fx.Add<cp::ParticleBurst>(art::Explosion(color)).sortingOrder = 5;
    scene().Destroy(fx, 1.2);
    if (auto* mesh = ball.Get<cp::MeshRenderer>()) mesh->material = art::BallMaterial(color);
  }

  std::vector<cp::Vec3> points_;
  // Runs parallel to points_: the distance along the path at each point, rising from 0.
  std::vector<float> at_;
  std::vector<cp::Object*> balls_;
  // Runs parallel to balls_: each ball's distance at the last Place; a smaller new value means
  // that it has wrapped.
  std::vector<float> last_;
};

// A slow breath for the Play button, a gentle float for the title.
std::shared_ptr<const cp::AnimatorController> LoopAnimator(const std::string& name, float length, cp::Pose mid) {
  cp::Pose rest;
  auto a = std::make_shared<cp::AnimatorController>();
  a->name = name;
  a->defaultState = "Loop";
  // The first and last keys are the same rest pose, so the loop starts over without a jump. The
  // state's name must match defaultState.
  a->states = {{"Loop", length, true, "", {{0.0f, rest}, {0.5f, mid}, {1.0f, rest}}}};
  return a;
}

// The shared base of the interface pieces: a child of parent with its RectTransform already in
// place, so callers can add graphics or fetch the transform straight away.
cp::Object& Element(cp::Object& parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size) {
  cp::Object& o = parent.scene().CreateObject(name, &parent);
  o.Add<RectTransform>(anchor, pos, size);
  return o;
}

ui::Text& Label(cp::Object& parent, const std::string& name, const std::string& text, int size, Color color, Vec2 anchor,
                Vec2 pos, Vec2 box, float outline) {
  auto& t = Element(parent, name, anchor, pos, box).Add<ui::Text>(text, size, color);
  t.outline = outline;
  // The shadow is set for every label, even one with an outline of 0 such as the version text.
  t.shadow = Color{0.08f, 0.0f, 0.2f, 0.55f};
  return t;
}

cp::Object& Icon(cp::Object& parent, const std::string& name, const cp::Sprite& sprite, float size) {
  cp::Object& o = Element(parent, name, {0.5f, 0.5f}, {0.0f, 3.0f}, {size, size});
  // The picture takes no touches, so they reach the button it lies on.
  o.Add<ui::Image>(sprite).raycastTarget = false;
  return o;
}

// A round button with an icon and a caption below it.
ui::Button& RoundIconButton(cp::Object& parent, const std::string& name, art::ButtonColor color, const cp::Sprite& icon,
                            const std::string& caption, Vec2 anchor, Vec2 pos, std::function<void()> onClick) {
  cp::Object& o = Element(parent, name, anchor, pos, {120.0f, 120.0f});
  o.Add<ui::Image>(art::RoundButton(color));
  auto& b = o.Add<ui::Button>();
  // An empty function adds no listener, so a button can be made without an action.
  if (onClick) b.AddListener(std::move(onClick));
  Icon(o, name + "Icon", icon, 66.0f);
  if (!caption.empty()) Label(o, name + "Caption", caption, 26, Color::Hex(0xF4ECFFFF), {0.5f, 0.0f}, {0.0f, -22.0f}, {200.0f, 36.0f}, 2.5f);
  return b;
}

// Keeps a switch button's icon in step with its state.
class SwitchIcon : public cp::Behaviour {
 public:
  TButton* button = nullptr;
  cp::Object* onIcon = nullptr;
  cp::Object* offIcon = nullptr;
  // Runs after the frame's Update calls, so a switch flipped in this frame shows the right icon in
  // the same frame.
  void LateUpdate() override {
    if (!button) return;
    if (onIcon) onIcon->SetActive(button->IsOn());
    if (offIcon) offIcon->SetActive(!button->IsOn());
  }
};

// The music or sound switch: blue while on, grey while off, with the matching icon.
template <typename Toggle>
void SwitchButton(cp::Object& parent, const std::string& name, art::Icon on, art::Icon off, Vec2 pos) {
  cp::Object& o = Element(parent, name, {1.0f, 1.0f}, pos, {100.0f, 100.0f});
  o.Add<ui::Image>(art::RoundButton(art::ButtonColor::Blue));
  o.Add<ui::Button>();
  auto& toggle = o.Add<Toggle>();
  toggle.on = art::RoundButton(art::ButtonColor::Blue);
  toggle.off = art::RoundButton(art::ButtonColor::Grey);
  auto& icon = o.Add<SwitchIcon>();
  // Toggle must derive from TButton, through which SwitchIcon asks for the state.
  icon.button = &toggle;
  icon.onIcon = &Icon(o, name + "On", art::IconSprite(on), 58.0f);
  icon.offIcon = &Icon(o, name + "Off", art::IconSprite(off), 58.0f);
  // Just a starting state; the first LateUpdate shows whichever icon fits the saved or current
  // setting of the switch.
  icon.offIcon->SetActive(false);
}

// Depth orders the picture, with z growing away from the camera: the backdrop at 20, the groove at
// 2, the hole 1 behind the path's end, and the balls in front, so that they roll over the hole
// before vanishing.
void BuildWorld(cp::Scene& s, const ContentOptions& options) {
  AddScreenFitting(s, options);
  cp::Object& backdrop = s.CreateObject("Backdrop");
  backdrop.SetPosition({0.0f, 0.0f, 20.0f});
  backdrop.Add<cp::SpriteRenderer>(art::HomeBackdrop()).size = Vec2(9.0f, 16.0f);
  backdrop.Add<homebg>();

  cp::Object& chainObj = s.CreateObject("HomeChain");
  auto& chain = chainObj.Add<HomeChain>();
  cp::Object& groove = s.CreateObject("HomeGroove");
  groove.SetPosition({0.0f, 0.0f, 2.0f});
  groove.Add<cp::SpriteRenderer>(art::HomeGroove());
  cp::Object& hole = s.CreateObject("HomeHole");
  hole.SetPosition(chain.points().back() + cp::Vec3(0, 0, 1.0f));
  hole.Add<cp::SpriteRenderer>(art::HolePicture(4));
}

void BuildInterface(cp::Scene& s) {
  cp::Object& canvasObj = s.CreateObject("HomeCanvas");
  canvasObj.Add<RectTransform>().Stretch();
  canvasObj.Add<ui::Canvas>();
  FitCanvas(canvasObj);

  // The title: glow, balls and the name; on tall screens it comes down to share the height.
  cp::Pose up;
  up.offset = Vec2(0.0f, 8.0f);
  cp::Object& logo = Element(canvasObj, "HomeLogo", {0.5f, 1.0f}, {0.0f, -250.0f}, {640.0f, 420.0f});
  logo.Add<cp::Animator>(LoopAnimator("HomeLogo", 3.2f, up));
  logo.Add<ui::Image>(art::HomeLogoArt()).raycastTarget = false;
  // Element has already added the RectTransform, so the lookup finds it.
  logo.Add<logox>().rectTransform = logo.Get<RectTransform>();
  Label(logo, "HomeTitleTop", "CHAIN", 118, Color::Hex(0xFFE36EFF), {0.5f, 0.5f}, {0.0f, 62.0f}, {470.0f, 120.0f}, 8.0f);
  Label(logo, "HomeTitleBottom", "POP!", 150, Color::Hex(0xFF8A3DFF), {0.5f, 0.5f}, {0.0f, -52.0f}, {440.0f, 150.0f}, 9.0f);
  Label(logo, "HomeTagline", "Match three, clear the chain!", 28, Color::Hex(0xFFF1D6FF), {0.5f, 0.5f}, {0.0f, -164.0f},
        {640.0f, 44.0f}, 2.0f);

  // Play, in the middle of the chain's loop.
  cp::Pose big;
  big.scale = Vec2(1.06f);
  cp::Object& play = Element(canvasObj, "HomePlay", {0.5f, 0.5f}, {0.0f, -30.0f}, {380.0f, 150.0f});
  play.Add<cp::Animator>(LoopAnimator("HomePlay", 1.6f, big));
  // Sliced keeps the button's rounded ends in shape while its middle stretches to this size.
  play.Add<ui::Image>(art::Button(art::ButtonColor::Green)).type = ui::Image::Type::Sliced;
  play.Add<ui::Button>();
  auto& goPlay = play.Add<ButtonPlay>();
  // Checked while the home scene is being built. RegisterScenes registers the map after this
  // scene, so the same check made at registration would miss it.
  goPlay.gotoIndex = s.HasScene(MAP_SCENE) ? MAP_SCENE : LEVEL_SCENE;
  goPlay.useScreenFader = true;
  cp::Object& playIcon = Element(play, "HomePlayIcon", {0.5f, 0.5f}, {-112.0f, 4.0f}, {84.0f, 84.0f});
  playIcon.Add<ui::Image>(art::IconSprite(art::Icon::Play)).raycastTarget = false;
  Label(play, "HomePlayLabel", "PLAY", 78, Color::White(), {0.5f, 0.5f}, {34.0f, 6.0f}, {260.0f, 120.0f}, 5.0f);

  // The switches in the top corner, the links along the bottom.
  SwitchButton<ButtonMusicToggle>(canvasObj, "HomeMusic", art::Icon::Music, art::Icon::MusicOff, {-186.0f, -74.0f});
  SwitchButton<ButtonSoundToggle>(canvasObj, "HomeSound", art::Icon::Sound, art::Icon::SoundOff, {-70.0f, -74.0f});
  RoundIconButton(canvasObj, "HomeRate", art::ButtonColor::Orange, art::HomeIconSprite(art::HomeIcon::Rate), "Rate us",
                  {0.5f, 0.0f}, {-220.0f, 190.0f}, [] { CUtils::RateGame(); });
  RoundIconButton(canvasObj, "HomeMoreGames", art::ButtonColor::Red, art::HomeIconSprite(art::HomeIcon::MoreGames),
                  "More games", {0.5f, 0.0f}, {0.0f, 190.0f}, [] { CUtils::OpenOtherGame(); });
  RoundIconButton(canvasObj, "HomePrivacy", art::ButtonColor::Blue, art::HomeIconSprite(art::HomeIcon::Privacy), "Privacy",
                  {0.5f, 0.0f}, {220.0f, 190.0f}, [] { CUtils::OpenPrivacyPolicy(); });
  BuildRubyCounter(canvasObj, "HomeRubies", {0.0f, 1.0f}, {110.0f, -74.0f});
  Label(canvasObj, "HomeVersion", "v" + CUtils::GetAndroidVersion(), 22, Color::Hex(0xB9A8E0FF), {0.5f, 0.0f}, {0.0f, 40.0f}, {300.0f, 30.0f},
        0.0f);
}

void BuildHome(cp::Scene& s, const ContentOptions& options) {
  // Comes first because the world built next already asks for the home art.
  art::PreloadHome();
  BuildWorld(s, options);
  // The persistent object first: the controllers below start its music and count the entry.
  EnsurePersistent(s);
  s.CreateObject("HomeController").Add<HomeController>();
  s.CreateObject("FirstSceneController").Add<FirstSceneController>();
  BuildInterface(s);
  UsePromoteQuitDialog(s, BuildDialogLayer(s));
}

}  // namespace

void RegisterHomeScene(cp::Scene& scene, const ContentOptions& options) {
  RegisterLevelInterfaceTemplates(scene);
  // The options are captured by copy, since the builder can run long after the caller's object is
  // gone.
  scene.RegisterScene(HOME_SCENE, "Home", [options](cp::Scene& s) { BuildHome(s, options); });
}

}  // namespace content
