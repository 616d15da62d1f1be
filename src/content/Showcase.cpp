/*
 * Builds a demonstration scene out of objects made in code. RegisterShowcase stores a builder;
 * when it runs it makes the camera, backdrop and audio sources first, then the chain and the
 * cannon, and the interface last, because the button listeners hold references to the chain and
 * the audio sources. The chain works out its balls' places from the scene clock, and its distance
 * from the path's end picks the hole's picture. The cannon aims and fires on its own, without
 * touching the chain.
 */
#include "content/Showcase.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/art/Art.h"
#include "content/sound/Sounds.h"
#include "platform/audio/AudioSource.h"
#include "platform/debug/DebugHooks.h"
#include "platform/input/Input.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/tween/CatmullRom.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Controls.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "util/components/CButton.h"
#include "util/components/TimerText.h"

namespace content {

namespace {

constexpr float BALL_RADIUS = 0.26f;
// One ball diameter, 0.52 units, so neighbours on a straight stretch just touch.
constexpr float SPACING = 2.0f * BALL_RADIUS;

// Ball looks along the row: every type of ball, with runs of normal colours between them.
struct RowBall {
  // For types 0 to 5 LookOf reads the colour and not the type, so the table keeps both numbers
  // equal there.
  int type;   // Sphere.Type number
  int color;  // for normal and colour-changer balls
  // Layers of ice over the ball; 0 means no cover, and Start then makes no Ice child.
  int ice = 0;
};
// The first entry is the front ball, since Place puts index 0 at the head and the others behind
// it. The 42 entries span 41 × 0.52 = 21.32 units from the first centre to the last.
const std::vector<RowBall>& Row() {
  static const std::vector<RowBall> row = {
      {0, 0},  {0, 0},  {7, 0},  {2, 2},     {2, 2},  {8, 0},  {3, 3},  {3, 3},  {3, 3},  {11, 4}, {1, 1},
      {1, 1},  {14, 0}, {4, 4},  {4, 4, 1},  {12, 0}, {5, 5},  {5, 5},  {17, 0}, {0, 0},  {13, 0}, {2, 2, 2},
      {19, 0}, {3, 3},  {20, 0}, {1, 1},     {1, 1},  {15, 0}, {4, 4},  {16, 0}, {5, 5, 3}, {21, 0}, {0, 0},
      {18, 0}, {11, 1}, {2, 2},  {2, 2, 4},  {6, 0},  {10, 0}, {3, 3},  {11, 5}, {4, 4}};
  return row;
}

const cp::Material& LookOf(const RowBall& b) {
  if (b.type <= 5) return art::BallMaterial(b.color);
  // Type 11 needs its own case because its look depends on the colour as well as the type.
  if (b.type == 11) return art::ColorChangerMaterial(b.color);
  return art::SpecialBallMaterial(b.type);
}

// The path the row rolls on, from the entrance (off screen at the top left) to the hole.
std::vector<cp::Vec3> PathNodes() {
  // The balls, the groove and the hole use the points sampled from these nodes, so moving a node
  // moves them together.
  return {{-4.3f, 4.35f, 0}, {2.3f, 4.25f, 0},  {2.85f, 3.45f, 0}, {2.2f, 2.7f, 0},  {-2.3f, 2.55f, 0},
          {-2.85f, 1.75f, 0}, {-2.2f, 1.0f, 0}, {2.2f, 0.85f, 0},  {2.85f, 0.05f, 0}, {2.2f, -0.7f, 0},
          {-1.0f, -0.85f, 0}, {-2.3f, -1.5f, 0}};
}

// Distance along a polyline to a point and the direction there.
struct PathSampler {
  std::vector<cp::Vec3> points;
  // Runs parallel to points, starts at 0 and does not decrease, which the binary search in Sample
  // depends on.
  std::vector<float> at;  // distance at each point
  float length = 0.0f;

  // Points (0,0), (3,0), (3,4) give at = 0, 3, 7 and a length of 7. An empty list still gets the
  // one entry 0, so at.back() is valid.
  explicit PathSampler(std::vector<cp::Vec3> p) : points(std::move(p)) {
    at.push_back(0.0f);
    for (std::size_t i = 1; i < points.size(); ++i) at.push_back(at.back() + glm::length(points[i] - points[i - 1]));
    length = at.back();
  }
  // Finds the segment that holds d and interpolates inside it. With at = 0, 3, 7 and d = 5,
  // upper_bound gives index 2, the fraction is (5 - 3) / 4 = 0.5 and the result is (3,2), heading
  // (0,1). With fewer than two points dir is left unwritten, so the caller gives it a value first.
  cp::Vec3 Sample(float d, cp::Vec3* dir) const {
    if (points.size() < 2) return points.empty() ? cp::Vec3(0) : points[0];
    std::size_t i = static_cast<std::size_t>(std::upper_bound(at.begin(), at.end(), d) - at.begin());
    // Beyond either end the nearest segment is used and the fraction leaves 0..1, so the point
    // runs on in a straight line: d = 9 on the path above gives 1.5 and (3,6).
    i = std::clamp<std::size_t>(i, 1, points.size() - 1);
    const cp::Vec3 a = points[i - 1], b = points[i];
    // The lower bound keeps the divisions finite when two neighbouring points coincide.
    const float seg = std::max(1e-5f, at[i] - at[i - 1]);
    if (dir) *dir = (b - a) / seg;
    return a + (b - a) * ((d - at[i - 1]) / seg);
  }
};

// Rolls the row of balls along the path: it creeps towards the hole and backs off again, so the
// balls turn both ways and the hole shows its whole range of alarm. Now and then a ball bursts
// and comes back in another colour.
class ShowcaseChain : public cp::Behaviour {
 public:
  ShowcaseChain() : path_(cp::SampleCatmullRomWaypoints(PathNodes())) {}

  // Creates the balls in row order, so an index in balls_ is also the place counted from the
  // front. Shadow and ice are children of their ball, so Place has to move the ball alone.
  void Start() override {
    const auto& row = Row();
    for (std::size_t i = 0; i < row.size(); ++i) {
      cp::Object& ball = scene().CreateObject("Ball" + std::to_string(i), &object());
      ball.SetTag("ShowcaseBall");
      auto& mesh = ball.Add<cp::MeshRenderer>(LookOf(row[i]));
      mesh.radius = BALL_RADIUS;
      cp::Object& shadow = scene().CreateObject("Shadow", &ball);
      shadow.SetLocalPosition({0.07f, -0.07f, 0.0f});
      shadow.Add<cp::SpriteRenderer>(art::BallShadow()).sortingOrder = -1;
      if (row[i].ice > 0) {
        cp::Object& ice = scene().CreateObject("Ice", &ball);
        ice.SetLocalPosition({0.0f, 0.0f, -0.27f});
        ice.Add<cp::SpriteRenderer>(art::IceCover(row[i].ice)).sortingOrder = 1;
      }
      balls_.push_back(&ball);
    }
    // The groove, behind the balls.
    cp::Object& groove = scene().CreateObject("Groove");
    // Larger z lies further back: the groove at 2, the hole at 1, its smoke at 0.5 and the balls
    // at 0.
    groove.SetPosition({0.0f, 0.0f, 2.0f});
    groove.Add<cp::SpriteRenderer>(art::PathGroove(path_.points));
    // The hole at the end, its picture chosen by how near the front ball is.
    cp::Object& hole = scene().CreateObject("Hole");
    hole.SetPosition(path_.points.back() + cp::Vec3(0, 0, 1.0f));
    // Picture 0 matches the starting value of holePicture_; Place swaps the sprite only when the
    // number differs from that field.
    hole_ = &hole.Add<cp::SpriteRenderer>(art::HolePicture(0));
    cp::Object& smoke = scene().CreateObject("HoleSmoke");
    smoke.SetPosition(path_.points.back() + cp::Vec3(0, 0.1f, 0.5f));
    smoke.Add<cp::ParticleBurst>(art::HoleSmoke());

    // The section reports the front ball's position, or the origin for an empty row. The lambda
    // holds this, so it must not run after the behaviour is gone.
    scene().debug().AddDumpSection("demo", [this](nlohmann::json& dump) {
      const cp::Vec3 p = balls_.empty() ? cp::Vec3(0) : balls_.front()->position();
      dump["demo"] = {{"pos", {p.x, p.y, p.z}}, {"waypoints", path_.points.size()}, {"hole", holePicture_}};
    }, &object());
    // Comes last because Place uses balls_ and may write through hole_. It puts the row on the
    // path before the first Update.
    Place();
  }

  void Update() override {
    Place();
    // A burst every 2.2 s at a ball on screen.
    const auto frame = scene().clock().Now();
    // The first burst comes at frame 66, then at 198, 330 and so on; 132 frames are 2.2 s at 60 a
    // second.
    if (frame > 0 && frame % 132 == 66) Burst(static_cast<std::size_t>(scene().random().Range(0, 18)));
  }

  // Pops ball `index` (counted from the front): an explosion, a sound, and a new colour.
  void Burst(std::size_t index) {
    // Callers pass random indexes without knowing the row's length, so a number past the end, or
    // an empty row, does nothing.
    if (index >= balls_.size()) return;
    cp::Object& ball = *balls_[index];
    cp::Object& fx = scene().CreateObject("Burst");
    fx.SetPosition(ball.position() - cp::Vec3(0, 0, 0.5f));
    const int color = scene().random().Range(0, 6);
    auto* mesh = ball.Get<cp::MeshRenderer>();
    // The ball keeps no type of its own, so a bomb is recognised by the text "special 8" in its
    // material's name. Renaming that material would turn bombs into ordinary bursts.
    const bool bomb = mesh && mesh->material.name.find("special 8") != std::string::npos;
    fx.Add<cp::ParticleBurst>(bomb ? art::BombExplosion() : art::Explosion(color)).sortingOrder = 5;
    scene().Destroy(fx, 1.2);
    // The object stays in the row and only its material changes, so no gap opens. A bomb keeps its
    // look, while another special ball becomes a normal one from then on.
    if (mesh && !bomb) mesh->material = art::BallMaterial(color);
    if (sound_) sound_->PlayOneShot(sound::Effect(2), 0.6f);  // Explosion
  }
  // Set by the scene builder after the behaviour is added, and not owned here. While it is null,
  // bursts are silent.
  cp::AudioSource* sound_ = nullptr;

 private:
  // Gives the front ball's distance along the path after t seconds. It starts at 3.0 and advances
  // 2.4 units a second until it meets the swaying limit, then follows whichever is smaller. Both
  // curves are continuous, so the change from one to the other makes no jump.
  float Head(double t) const {
    // From the entrance the row rolls in, then sways between halfway and the hole's rim.
    const float full = path_.length - 0.05f;
    const float in = static_cast<float>(t) * 2.4f + 3.0f;
    // The cosine term runs from 0 to 1 and back in about 14 s, which moves the limit between 5.5
    // units short of full and full itself.
    const float sway = full - 5.5f + 5.5f * static_cast<float>(0.5 - 0.5 * std::cos(t * 0.45));
    return std::min(in, sway);
  }

  // Positions come from the time alone, so a skipped frame leaves no drift; only the balls'
  // rotation builds up from one call to the next.
  void Place() {
    const float head = Head(scene().time());
    for (std::size_t i = 0; i < balls_.size(); ++i) {
      cp::Object& ball = *balls_[i];
      const float d = head - static_cast<float>(i) * SPACING;
      cp::Vec3 dir(1, 0, 0);
      const cp::Vec3 p = path_.Sample(std::max(d, 0.0f), &dir);
      const cp::Vec3 before = ball.position();
      // Balls that have not entered yet wait in a straight line to the left of the first point.
      // With the head at 3.0, ball 5 is at 0.4 on the path and ball 6 at -0.12, so it stands 0.12
      // left of the entrance.
      ball.SetPosition(d >= 0.0f ? p : path_.points.front() + cp::Vec3(d, 0, 0));
      // Roll: turn about the axis across the motion, by the distance over the radius.
      const cp::Vec3 moved = ball.position() - before;
      const float step = std::sqrt(moved.x * moved.x + moved.y * moved.y);
      // A ball at rest would divide by zero in the axis, and a jump of a unit or more is not
      // rolling, so neither turns the ball.
      if (step > 1e-5f && step < 1.0f) {
        // Moving right gives the axis (0,-1,0), which carries the near side of the ball along with
        // the motion. A step of 0.26 turns it one radian. The new turn is multiplied on the left
        // so that it acts about world axes, and normalising stops rounding errors from piling up.
        const cp::Vec3 axis(moved.y / step, -moved.x / step, 0.0f);
        ball.SetRotation(glm::normalize(glm::angleAxis(step / BALL_RADIUS, axis) * ball.rotation()));
      }
    }
    const float toHole = path_.length - head;
    // Alarm rises over the last 3.2 units: 1.6 from the end gives 0.5 and picture 10, and the
    // closest approach of 0.05 gives 0.98, which rounds to picture 20.
    const float alarm = std::clamp(1.0f - toHole / 3.2f, 0.0f, 1.0f);
    const int n = std::clamp(static_cast<int>(std::lround(alarm * (art::HOLE_PICTURES - 1))), 0, art::HOLE_PICTURES - 1);
    if (n != holePicture_) {
      holePicture_ = n;
      hole_->sprite = art::HolePicture(n);
    }
  }

  PathSampler path_;
  // Front ball first. The scene made these objects; the pointers do not own them.
  std::vector<cp::Object*> balls_;
  cp::SpriteRenderer* hole_ = nullptr;
  int holePicture_ = 0;
};

// The cannon turns towards the pointer (or sweeps slowly until the pointer shows up) and fires
// on a press outside the interface.
class ShowcaseCannon : public cp::Behaviour {
 public:
  // Expects a SkeletonAnimation on the same object and uses it unchecked, so the builder adds that
  // first. The opening animation plays once, with the looping idle queued behind it.
  void Start() override {
    skeleton_ = object().Get<cp::SkeletonAnimation>();
    skeleton_->SetAnimation(0, "begin1", false);
    skeleton_->AddAnimation(0, "idle1", true, 0);
    loaded_ = &scene().CreateObject("Loaded", &object());
    loaded_->SetLocalPosition({0.0f, 0.0f, -0.1f});
    loaded_->Add<cp::MeshRenderer>(art::BallMaterial(nextColor_)).radius = 0.2f;
  }

  void Update() override {
    const cp::Input& in = scene().input();
    const cp::Camera* cam = scene().mainCamera();
    // A position of exactly (0,0) is taken as no pointer yet. Once set, the flag stays set and the
    // sweep does not return.
    if (in.pointerPosition() != cp::Vec2(0.0f)) seenPointer_ = true;
    float angle;
    if (seenPointer_ && cam) {
      const cp::Vec3 target = cam->ScreenToWorld(in.pointerPosition());
      const cp::Vec3 d = target - object().position();
      angle = std::atan2(d.y, d.x) * cp::RAD2DEG - 90.0f;
      // The barrel points up at angle 0, hence the 90 degrees taken off above. A target down and
      // to the left at -135 becomes -225; adding 360 makes it 135, which clamps to 85 on the left.
      // Without the wrap it would clamp to -85, on the wrong side.
      angle = std::clamp(angle < -180.0f ? angle + 360.0f : angle, -85.0f, 85.0f);
    } else {
      angle = 38.0f * static_cast<float>(std::sin(scene().time() * 0.8));
    }
    object().SetAngleZ(angle);
    // Checked after the turn, so the shot leaves along the angle just set.
    if (in.pointerPressed() && !cp::ui::IsPointerOverAny(scene())) Fire();
  }

  // Plays the firing animation on track 1, leaving the idle on track 0. The shot takes the loaded
  // colour before a new one is drawn, so what flies out is what the cannon showed.
  void Fire() {
    skeleton_->SetAnimation(1, "ban1", false);
    cp::Object& shot = scene().CreateObject("Shot");
    const float a = (object().angleZ() + 90.0f) * cp::DEG2RAD;
    const cp::Vec3 dir(std::cos(a), std::sin(a), 0.0f);
    shot.SetPosition(object().position() + dir * 0.7f + cp::Vec3(0, 0, -0.2f));
    shot.Add<cp::MeshRenderer>(art::BallMaterial(nextColor_)).radius = BALL_RADIUS;
    scene().tweens().MoveTo(shot, shot.position() + dir * 9.0f, 0.75);
    // The lifetime equals the tween's, so the shot vanishes as it completes its 9 units.
    scene().Destroy(shot, 0.75);
    // The step is at least 1 and less than 6, so the next colour differs from the last: colour 4
    // with a draw of 3 gives 8 % 6 = 2.
    nextColor_ = (nextColor_ + 1 + scene().random().Range(0, 4)) % 6;
    loaded_->Get<cp::MeshRenderer>()->material = art::BallMaterial(nextColor_);
    if (auto* s = object().Get<cp::AudioSource>()) s->PlayOneShot(sound::Effect(0), 0.7f);  // Shoot
  }

 private:
  cp::SkeletonAnimation* skeleton_ = nullptr;
  cp::Object* loaded_ = nullptr;
  int nextColor_ = 2;
  bool seenPointer_ = false;
};

// Music starts once its track has been made in the background.
class ShowcaseMusic : public cp::Behaviour {
 public:
  explicit ShowcaseMusic(bool enabled) : enabled_(enabled) {}
  void Start() override {
    // When disabled, track_ stays null and Update returns at once.
    if (!enabled_) return;
    track_ = sound::MusicTrack(1);
    if (track_) track_->Prefetch();
  }
  void Update() override {
    auto* src = object().Get<cp::AudioSource>();
    // Polls until the track is ready. It also restarts a source that has stopped, so silencing the
    // music has to be done by muting, as the interface does.
    if (!track_ || !src || src->isPlaying() || !track_->ready()) return;
    src->clip = track_;
    src->loop = true;
    src->SetVolume(0.45f);
    src->Play();
  }

 private:
  bool enabled_;
  cp::ClipRef track_;
};

// Every button of the scene clicks while this lives. When it goes, it takes its click away only
// if no one has set another since.
class ClickSound : public cp::Behaviour {
 public:
  // A named type instead of a lambda, so that OnDestroy can find it again with target and compare
  // its owner.
  struct Click {
    ClickSound* owner;
    void operator()(cp::ui::Button&) const {
      if (auto* src = owner->object().Get<cp::AudioSource>()) src->PlayOneShot(sound::ButtonClick(), 0.8f);
    }
  };
  // The hook is shared by the buttons, so this replaces whatever handler was there.
  void Awake() override { cp::ui::Button::beforeAnyClick = Click{this}; }
  void OnDestroy() override {
    if (const Click* c = cp::ui::Button::beforeAnyClick.target<Click>(); c && c->owner == this)
      cp::ui::Button::beforeAnyClick = nullptr;
  }
};

// --- interface ---

cp::Object& Element(cp::Scene& s, const std::string& name, cp::Object& parent, cp::Vec2 anchor, cp::Vec2 pos,
                    cp::Vec2 size) {
  cp::Object& o = s.CreateObject(name, &parent);
  o.Add<cp::ui::RectTransform>(anchor, pos, size);
  return o;
}

cp::ui::Text& Label(cp::Scene& s, cp::Object& parent, const std::string& text, int size, cp::Color color,
                    cp::Vec2 anchor = {0.5f, 0.5f}, cp::Vec2 pos = {0, 0}, cp::Vec2 box = {0, 0}) {
  cp::Object& o = s.CreateObject("Text", &parent);
  auto& rt = o.Add<cp::ui::RectTransform>(anchor, pos, box);
  // A zero box makes the label fill its parent, as MakeButton's captions do.
  if (box == cp::Vec2(0.0f)) rt.Stretch();
  auto& t = o.Add<cp::ui::Text>(text, size, color);
  t.outline = 2.0f;
  t.shadow = cp::Color::Black().WithAlpha(0.45f);
  return t;
}

cp::ui::Button& MakeButton(cp::Scene& s, cp::Object& parent, const std::string& name, art::ButtonColor color,
                           const std::string& caption, cp::Vec2 anchor, cp::Vec2 pos, cp::Vec2 size) {
  cp::Object& o = Element(s, name, parent, anchor, pos, size);
  auto& img = o.Add<cp::ui::Image>(art::Button(color));
  img.type = cp::ui::Image::Type::Sliced;
  auto& b = o.Add<cp::ui::Button>();
  Label(s, o, caption, 30, cp::Color::White()).outline = 2.5f;
  return b;
}

// The listeners capture chain, sfx and music by reference, so these must live as long as the
// buttons do.
void BuildInterface(cp::Scene& s, ShowcaseChain& chain, cp::AudioSource& sfx, cp::AudioSource& music) {
  cp::Object& canvasObj = s.CreateObject("Canvas");
  canvasObj.Add<cp::ui::Canvas>();

  // Top bar: the title, a progress bar, stars and a pause button.
  cp::Object& top = s.CreateObject("TopBar", &canvasObj);
  auto& topRt = top.Add<cp::ui::RectTransform>();
  topRt.anchorMin = {0.0f, 1.0f};
  topRt.anchorMax = {1.0f, 1.0f};
  topRt.pivot = {0.5f, 1.0f};
  topRt.anchoredPosition = {0.0f, -10.0f};
  topRt.sizeDelta = {-20.0f, 110.0f};
  auto& topImg = top.Add<cp::ui::Image>(art::Panel());
  topImg.type = cp::ui::Image::Type::Sliced;
  // Makes the bar count as interface under the pointer, so a press on it does not fire the cannon.
  topImg.raycastTarget = true;
  auto& title = Label(s, top, "chainpop", 40, cp::Color::Hex(0xFFE27AFF), {0.0f, 0.5f}, {150.0f, 16.0f}, {260.0f, 50.0f});
  title.align = cp::ui::Text::Align::Left;
  auto& sub = Label(s, top, "Art showcase", 22, cp::Color::Hex(0xCFE0FFFF), {0.0f, 0.5f}, {150.0f, -24.0f}, {260.0f, 30.0f});
  sub.align = cp::ui::Text::Align::Left;
  sub.outline = 0.0f;
  cp::Object& frame = Element(s, "Progress", top, {0.5f, 0.5f}, {110.0f, 14.0f}, {230.0f, 30.0f});
  auto& frameImg = frame.Add<cp::ui::Image>(art::ProgressFrame());
  frameImg.type = cp::ui::Image::Type::Sliced;
  frameImg.raycastTarget = false;
  cp::Object& fill = s.CreateObject("Fill", &frame);
  fill.Add<cp::ui::RectTransform>().Stretch(4.0f);
  auto& fillImg = fill.Add<cp::ui::Image>(art::ProgressFill());
  fillImg.type = cp::ui::Image::Type::Filled;
  fillImg.fillAmount = 0.62f;
  fillImg.raycastTarget = false;
  for (int i = 0; i < 3; ++i) {
    cp::Object& star = Element(s, "Star" + std::to_string(i + 1), top, {0.5f, 0.5f},
                               {40.0f + 70.0f * static_cast<float>(i), -26.0f}, {40.0f, 40.0f});
    star.Add<cp::ui::Image>(art::StarSprite(i < 2)).raycastTarget = false;
  }
  // How long the showcase has been up.
  cp::Object& playTime = Element(s, "PlayTime", top, {0.5f, 0.5f}, {-50.0f, -26.0f}, {90.0f, 30.0f});
  playTime.Add<cp::ui::Text>("", 24, cp::Color::Hex(0xCFE0FFFF)).outline = 0.0f;
  playTime.Add<TimerText>().runOnStart = true;
  cp::Object& pause = Element(s, "PauseButton", top, {1.0f, 0.5f}, {-56.0f, 0.0f}, {76.0f, 76.0f});
  pause.Add<cp::ui::Image>(art::Button(art::ButtonColor::Orange)).type = cp::ui::Image::Type::Sliced;
  cp::Object& pauseIcon = Element(s, "Icon", pause, {0.5f, 0.5f}, {0.0f, 2.0f}, {44.0f, 44.0f});
  pauseIcon.Add<cp::ui::Image>(art::IconSprite(art::Icon::Music)).raycastTarget = false;
  auto& musicButton = pause.Add<cp::ui::Button>();
  // Despite the object's name, this toggles the music's mute and swaps the icon to match; nothing
  // is paused.
  musicButton.AddListener([&music, &pauseIcon] {
    music.SetMute(!music.mute());
    pauseIcon.Get<cp::ui::Image>()->sprite = art::IconSprite(music.mute() ? art::Icon::MusicOff : art::Icon::Music);
  });

  // Bottom panel: a line of text and three buttons.
  cp::Object& bottom = s.CreateObject("BottomPanel", &canvasObj);
  auto& botRt = bottom.Add<cp::ui::RectTransform>();
  botRt.anchorMin = {0.0f, 0.0f};
  botRt.anchorMax = {1.0f, 0.0f};
  botRt.pivot = {0.5f, 0.0f};
  botRt.anchoredPosition = {0.0f, 12.0f};
  botRt.sizeDelta = {-24.0f, 176.0f};
  bottom.Add<cp::ui::Image>(art::Panel()).type = cp::ui::Image::Type::Sliced;
  auto& hint = Label(s, bottom, "Tap the board to fire. Buttons make sounds.", 24, cp::Color::Hex(0xE8EEFFFF),
                     {0.5f, 1.0f}, {0.0f, -36.0f}, {640.0f, 36.0f});
  hint.outline = 0.0f;
  cp::Object& row = Element(s, "Buttons", bottom, {0.5f, 0.0f}, {0.0f, 62.0f}, {660.0f, 84.0f});
  auto& burst = MakeButton(s, row, "BurstButton", art::ButtonColor::Red, "Burst", {0.0f, 0.5f}, {106.0f, 0.0f}, {200.0f, 80.0f});
  burst.AddListener([&chain, &s] { chain.Burst(static_cast<std::size_t>(s.random().Range(0, 12))); });
  auto& sound = MakeButton(s, row, "SoundButton", art::ButtonColor::Blue, "Sound", {0.5f, 0.5f}, {0.0f, 0.0f}, {200.0f, 80.0f});
  // The local variable called sound does not hide the namespace here, since a name before :: is
  // looked up among namespaces and types.
  sound.AddListener([&sfx, &s] { sfx.PlayOneShot(sound::Effect(s.random().Range(0, sound::EFFECT_COUNT)), 0.7f); });
  auto& disabled = MakeButton(s, row, "LockedButton", art::ButtonColor::Grey, "Locked", {1.0f, 0.5f}, {-106.0f, 0.0f}, {200.0f, 80.0f});
  auto& locked = disabled.object().Add<CButton>();
  locked.images = {disabled.object().Get<cp::ui::Image>()};
  locked.activeSprites = {art::Button(art::ButtonColor::Green)};
  locked.inactiveSprites = {art::Button(art::ButtonColor::Grey)};
  locked.buttonText = disabled.object().GetInChildren<cp::ui::Text>();
  locked.inActiveTextColor = cp::Color::Hex(0xC8C8C8FF);
  // Called after the pictures, text and colour are filled in, so the inactive look has something
  // to apply.
  locked.SetActiveSprite(false);
  cp::Object& lock = Element(s, "Lock", disabled.object(), {1.0f, 1.0f}, {-14.0f, -12.0f}, {40.0f, 40.0f});
  lock.Add<cp::ui::Image>(art::IconSprite(art::Icon::Lock)).raycastTarget = false;
}

}  // namespace

void RegisterShowcase(cp::Scene& scene, const ContentOptions& options) {
  // Copied into the builder by value, because the builder may run after options is gone.
  const bool music = !options.headless;
  scene.RegisterScene(SHOWCASE_SCENE, "Showcase", [music](cp::Scene& s) {
    art::Preload();
    cp::Object& camera = s.CreateObject("Main Camera");
    camera.SetTag("MainCamera");
    camera.Add<cp::Camera>();

    cp::Object& backdrop = s.CreateObject("Backdrop");
    backdrop.SetPosition({0.0f, 0.0f, 20.0f});
    backdrop.Add<cp::SpriteRenderer>(art::Backdrop(0)).size = cp::Vec2(9.0f, 16.0f);

    cp::Object& audio = s.CreateObject("Audio");
    auto& sfx = audio.Add<cp::AudioSource>();
    // Music has a separate source so that muting it leaves the effects audible. ClickSound goes on
    // the Audio object instead, where it finds the effects source.
    cp::Object& musicObj = s.CreateObject("Music");
    auto& musicSource = musicObj.Add<cp::AudioSource>();
    musicObj.Add<ShowcaseMusic>(music);
    audio.Add<ClickSound>();

    cp::Object& chainObj = s.CreateObject("Chain");
    auto& chain = chainObj.Add<ShowcaseChain>();
    chain.sound_ = &sfx;

    cp::Object& cannon = s.CreateObject("Cannon");
    cannon.SetPosition({0.0f, -3.25f, -0.5f});
    cannon.Add<cp::SpriteRenderer>(art::Cannon(1));
    cannon.Add<cp::SkeletonAnimation>(art::CannonSkeleton());
    cannon.Add<cp::AudioSource>();
    cannon.Add<ShowcaseCannon>();

    BuildInterface(s, chain, sfx, musicSource);
  });
}

}  // namespace content
