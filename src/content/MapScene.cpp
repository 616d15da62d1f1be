#include "content/MapScene.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "content/LevelInterface.h"
#include "content/PersistentObject.h"
#include "content/ScreenFitting.h"
#include "content/art/Art.h"
#include "content/art/MapArt.h"
#include "economy/RewardedButton.h"
#include "platform/anim/Animator.h"
#include "platform/input/Input.h"
#include "platform/render/Text.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Object.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "progress/LevelButton.h"
#include "progress/LevelController.h"
#include "progress/MapController.h"
#include "progress/MapFooter.h"
#include "shell/fitting/CCamera.h"
#include "shell/Dialog.h"
#include "shell/GotoScene.h"
#include "util/CUtils.h"
#include "util/CommonConst.h"
#include "util/components/CButton.h"

namespace content {

namespace {

using cp::Color;
using cp::Vec2;
using cp::ui::RectTransform;
namespace ui = cp::ui;
namespace art = content::art;

// --- layout (virtual pixels) ---
constexpr float MAP_WIDTH = 720.0f;
constexpr float LAND_HEIGHT = 3400.0f;
// The first button of a land sits this far above the land's start; the next ones a step apart.
constexpr float FIRST_BUTTON = 260.0f;
constexpr float BUTTON_STEP = 160.0f;
constexpr float BUTTON_SIZE = 112.0f;
// The trail swings this far either side of the middle, one swing every few levels.
constexpr float SWING = 205.0f;
constexpr float SWING_PER_LEVEL = 0.72f;

// The top end is laid out by hand for the view of the map scrolled to its end, whatever the
// screen's shape (the interface is 1280 to 1560 virtual pixels high): the header and the bars
// under it take the top 226 pixels, the finale stands below them, then the last three levels; Play
// stands at the bottom of the screen, between 1142 and 1490 pixels below the map's top (lifted
// on the tallest screens), where a long stretch of trail climbs with no button on it.
constexpr int TOP_END_FIRST = 190;
// The trail's x for levels 190 to 200: a swing wide enough that the frontier's marker, over its
// button, stays clear of the next level's button.
constexpr float TOP_END_X[] = {195.0f, 300.0f, 410.0f, 515.0f, 605.0f, 500.0f, 395.0f, 290.0f, 430.0f, 300.0f, 420.0f};
// Levels 198 to 200 are placed down from the map's top (levels up to 197 keep the usual rise).
constexpr int LAST_THREE = 198;
constexpr float LAST_THREE_FROM_TOP[] = {1040.0f, 860.0f, 680.0f};
// The map's top lies this far above level 197: the stretch of trail below level 198, long enough
// that level 197 and its stars stay below even the tallest view of the map's top.
constexpr float TOP_ABOVE_197 = 1652.0f;
// Where the climb below level 198 bends (x, and y below the map's top): with the map scrolled to
// its end, it winds down under Play.
constexpr Vec2 CLIMB_BENDS[] = {{175.0f, 1450.0f}, {535.0f, 1235.0f}};
// The finale's middle, below the map's top.
constexpr float FINALE_FROM_TOP = 380.0f;
constexpr float STONE_GAP = 30.0f;
// Land groups this far outside the view are switched off (they cost drawing only).
constexpr float CULL_MARGIN = 320.0f;
constexpr const char* STAR_EFFECT = "MapStarEffect";

const Color INK = Color::Hex(0xFFF4D6FF);
const Color GOLD = Color::Hex(0xFFD23FFF);


// Whether a trail stone at q would lie under the button at p or, on a level that shows its stars,
// under the row of stars over it.
bool UnderButton(Vec2 q, Vec2 p, bool starred) {
  if (glm::length(q - p) < BUTTON_SIZE * 0.55f) return true;
  const Vec2 d = q - p;
  return starred && std::fabs(d.x) < 76.0f && d.y > 20.0f && d.y < 106.0f;
}

float Hash01(int a, int b) {
  std::uint32_t h = static_cast<std::uint32_t>(a) * 2654435761u ^ static_cast<std::uint32_t>(b) * 40503u;
  h = (h ^ (h >> 15)) * 2246822519u;
  return static_cast<float>((h ^ (h >> 13)) & 0xFFFFu) / 65536.0f;
}

// A point the trail passes: a level's button, or a bend between two buttons (level 0).
struct TrailPoint {
  Vec2 at;
  int level;
};

// The trail from level 1 up, each point higher than the one before.
const std::vector<TrailPoint>& Trail() {
  static const std::vector<TrailPoint> points = [] {
    std::vector<TrailPoint> out;
    for (int level = 1; level <= CommonConst::TOTAL_LEVELS; ++level) {
      out.push_back({MapButtonPosition(level), level});
      // The long climb below the last three levels winds from side to side.
      if (level == LAST_THREE - 1)
        for (const Vec2& bend : CLIMB_BENDS) out.push_back({{bend.x, MapContentHeight() - bend.y}, 0});
    }
    return out;
  }();
  return points;
}

// The trail's x at a height of the map: between two of its points, along the line joining them.
float TrailX(float y) {
  const auto& trail = Trail();
  for (std::size_t k = 0; k + 1 < trail.size(); ++k) {
    const Vec2 a = trail[k].at, b = trail[k + 1].at;
    if (y > b.y) continue;
    if (y <= a.y) return a.x;
    return a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y);
  }
  return trail.back().at.x;
}

cp::Object& Element(cp::Object& parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size) {
  cp::Object& o = parent.scene().CreateObject(name, &parent);
  o.Add<RectTransform>(anchor, pos, size);
  return o;
}

ui::Image& Picture(cp::Object& o, const cp::Sprite& sprite, Color c = Color::White(), bool raycast = false) {
  auto& img = o.Add<ui::Image>(sprite, c);
  if (sprite.sliced()) img.type = ui::Image::Type::Sliced;
  img.raycastTarget = raycast;
  return img;
}

ui::Text& Label(cp::Object& parent, const std::string& name, const std::string& text, int size, Vec2 pos, Vec2 box,
                Color color = INK) {
  auto& t = Element(parent, name, {0.5f, 0.5f}, pos, box).Add<ui::Text>(text, size, color);
  t.outline = size >= 40 ? 3.0f : 2.0f;
  return t;
}

// A header or footer button: a coloured face with an icon and an optional label.
ui::Button& BarButton(cp::Object& parent, const std::string& name, art::ButtonColor color, art::Icon icon, const std::string& text,
                      Vec2 pos, Vec2 size, std::function<void()> onClick) {
  cp::Object& o = Element(parent, name, {0.5f, 0.5f}, pos, size);
  Picture(o, art::Button(color), Color::White(), true);
  auto& b = o.Add<ui::Button>();
  if (onClick) b.AddListener(std::move(onClick));
  const float iconSize = std::min(64.0f, size.y - 28.0f);
  // The icon and the label sit side by side, centred together on the face.
  constexpr int LABEL_SIZE = 34;
  constexpr float GAP = 10.0f;
  const float textW = text.empty() ? 0.0f : std::min(cp::text::Measure(text, cp::FontStyle::Bold, LABEL_SIZE).x, size.x - iconSize - 36.0f - GAP);
  const float left = text.empty() ? -iconSize * 0.5f : -(iconSize + GAP + textW) * 0.5f;
  Picture(Element(o, name + "Icon", {0.5f, 0.5f}, {left + iconSize * 0.5f, 2.0f}, {iconSize, iconSize}), art::IconSprite(icon));
  if (!text.empty()) Label(o, name + "Label", text, LABEL_SIZE, {left + iconSize + GAP + textW * 0.5f, 3.0f}, {textW + 8.0f, size.y});
  return b;
}

// --- the frontier effect: a pulsing halo and a marker bobbing over the button ---

std::shared_ptr<const cp::AnimatorController> PulseLoop() {
  static std::shared_ptr<const cp::AnimatorController> c = [] {
    cp::Pose small, big;
    small.scale = Vec2(0.9f);
    small.tint = Color::White().WithAlpha(0.65f);
    big.scale = Vec2(1.12f);
    auto a = std::make_shared<cp::AnimatorController>();
    a->name = "map glow";
    a->defaultState = "Pulse";
    a->states = {{"Pulse", 1.1f, true, "", {{0.0f, small}, {0.5f, big}, {1.0f, small}}}};
    return a;
  }();
  return c;
}

std::shared_ptr<const cp::AnimatorController> BobLoop() {
  static std::shared_ptr<const cp::AnimatorController> c = [] {
    cp::Pose low, high;
    high.offset = Vec2(0.0f, 14.0f);
    auto a = std::make_shared<cp::AnimatorController>();
    a->name = "map marker";
    a->defaultState = "Bob";
    a->states = {{"Bob", 0.9f, true, "", {{0.0f, low}, {0.5f, high}, {1.0f, low}}}};
    return a;
  }();
  return c;
}

void BuildStarEffect(cp::Object& root) {
  root.Add<RectTransform>(Vec2(0.5f), Vec2(0.0f), Vec2(180.0f));
  cp::Object& glow = Element(root, "Glow", {0.5f, 0.5f}, {0.0f, 0.0f}, {180.0f, 180.0f});
  Picture(glow, art::MapGlow());
  glow.Add<cp::Animator>(PulseLoop());
  cp::Object& marker = Element(root, "Marker", {0.5f, 0.5f}, {0.0f, 104.0f}, {62.0f, 76.0f});
  Picture(marker, art::MapMarker());
  marker.Add<cp::Animator>(BobLoop());
}

// Shows a locked button's padlock.
class LockBadge : public cp::Behaviour {
 public:
  CButton* button = nullptr;
  cp::Object* badge = nullptr;
  void LateUpdate() override {
    if (button && badge) badge->SetActive(!button->IsActive());
  }
};

// Virtual pixels of an element's canvas to screen pixels.
float PixelsPerVirtual(const RectTransform& rt) {
  const cp::Input& in = rt.scene().input();
  for (const cp::Object* o = &rt.object(); o; o = o->parent())
    if (const auto* canvas = o->Get<ui::Canvas>()) {
      const float w = canvas->ScreenVirtualSize(in.screenWidth(), in.screenHeight()).x;
      return w > 0.0f && in.screenWidth() > 0 ? static_cast<float>(in.screenWidth()) / w : 1.0f;
    }
  return 1.0f;
}

// Keeps Play clear of the ads at the bottom of the screen: while the banner (it comes with the
// shop) or the big banner (with some dialogs) shows, the footer stands above it. The ads have a
// canvas of their own, so the two are compared in screen pixels.
class FooterClearsAds : public cp::Behaviour {
 public:
  static constexpr float GAP = 8.0f;  // virtual pixels between the ad's top and the footer
  RectTransform* footer = nullptr;

  void Start() override {
    // (Hidden ones too: the ads are switched on and off as they show.)
    for (const auto& o : scene().objects())
      if (!o->destroyed() && (o->name() == "AdBanner" || o->name() == "AdBigBanner")) ads_.emplace_back(o.get());
  }
  void LateUpdate() override {
    if (!footer) return;
    // Where the footer stands without ads (MapFooter has placed it for the screen's shape).
    if (!placed_) base_ = footer->anchoredPosition;
    placed_ = true;
    footer->anchoredPosition = base_;
    const ui::RectF at = OnScreen(*footer);
    float adTop = 0.0f;  // the highest top of the ads over the footer, screen pixels from the bottom
    for (const cp::Ref<cp::Object>& ad : ads_)
      if (const cp::Object* o = ad.get(); o && o->activeInHierarchy())
        if (const auto* rt = o->Get<RectTransform>()) {
          const ui::RectF r = OnScreen(*rt);
          if (r.x < at.x + at.w && at.x < r.x + r.w && r.y < at.y + at.h && at.y < r.y + r.h) adTop = std::max(adTop, r.y + r.h);
        }
    if (adTop > 0.0f) footer->anchoredPosition.y += (adTop - at.y) / PixelsPerVirtual(*footer) + GAP;
  }

  // An element's rectangle in screen pixels from the screen's bottom left.
  static ui::RectF OnScreen(const RectTransform& rt) {
    const ui::RectF r = rt.Rect();
    const float k = PixelsPerVirtual(rt);
    return {r.x * k, r.y * k, r.w * k, r.h * k};
  }

 private:
  std::vector<cp::Ref<cp::Object>> ads_;
  cp::Vec2 base_{0.0f};
  bool placed_ = false;
};

// The header's count of the stars won: the stored counts of the levels behind the frontier. A
// level there that has no count (the frontier moved by other means) wears a star but earned none.
class StarsCounter : public cp::Behaviour {
 public:
  ui::Text* text = nullptr;
  void Start() override {
    int won = 0;
    const int behind = std::min(LevelController::GetUnlockLevel() - 1, CommonConst::TOTAL_LEVELS);
    for (int level = 1; level <= behind; ++level) {
      const int n = LevelController::GetNumStar(level, 0);
      if (n >= 1 && n <= 3) won += n;
    }
    if (text) text->text = std::to_string(won) + " / " + std::to_string(3 * CommonConst::TOTAL_LEVELS);
  }
};

// Switches off what lies outside the view: 200 levels of ground, trail and props, and the labels
// and stars of 200 buttons, are far more than a screen, and only the view is drawn. The buttons
// themselves stay on (they take clicks by name and keep their state); only their looks go.
class MapCuller : public cp::Behaviour {
 public:
  struct Group {
    cp::Object* object;
    float bottom, top;
  };
  MapController* map = nullptr;
  RectTransform* view = nullptr;
  std::vector<Group> groups;
  // The looks of the level buttons (their labels, stars and locks).
  std::vector<Group> looks;
  void LateUpdate() override {
    if (!map || !view) return;
    const float y0 = map->scrollY() - CULL_MARGIN, y1 = map->scrollY() + view->Rect().h + CULL_MARGIN;
    for (const Group& g : groups) g.object->SetActive(g.top >= y0 && g.bottom <= y1);
    for (const Group& g : looks) g.object->SetActive(g.top >= y0 && g.bottom <= y1);
  }
};

// --- the lands ---

struct Prop {
  Vec2 at;  // foot, in content pixels
  float size;
  int variant;  // -1: a bush of the land below
};

void AddProp(std::vector<Prop>& props, float y, int seed) {
  const float trail = TrailX(y);
  // The wider side of the trail, far enough from it and from the screen's edge.
  const bool right = trail < MAP_WIDTH * 0.5f;
  const float lo = right ? trail + 150.0f : 50.0f, hi = right ? MAP_WIDTH - 50.0f : trail - 150.0f;
  if (hi - lo < 10.0f) return;
  const float x = lo + (hi - lo) * Hash01(seed, 1);
  const int variant = Hash01(seed, 2) < 0.5f ? 0 : Hash01(seed, 3) < 0.6f ? 1 : 2;
  const float size = (variant == 0 ? 130.0f : 100.0f) + 30.0f * Hash01(seed, 4);
  props.push_back({{x, y}, size, variant});
}

void BuildLand(cp::Object& content, int land, float bottom, float height, MapCuller& culler) {
  cp::Object& group = content.scene().CreateObject("Land" + std::to_string(land + 1), &content);
  auto& rt = group.Add<RectTransform>(Vec2(0.5f, 0.0f), Vec2(0.0f, bottom), Vec2(MAP_WIDTH, height));
  rt.pivot = {0.5f, 0.0f};
  culler.groups.push_back({&group, bottom, bottom + height});
  auto at = [&](Vec2 contentPoint) { return Vec2(contentPoint.x, contentPoint.y - bottom); };

  // Ground: the land's picture, repeated upwards.
  const int tiles = static_cast<int>(std::ceil(height / 1500.0f));
  const float tileH = height / static_cast<float>(tiles);
  for (int k = 0; k < tiles; ++k) {
    cp::Object& tile = Element(group, "Ground", {0.0f, 0.0f}, {MAP_WIDTH * 0.5f, tileH * (static_cast<float>(k) + 0.5f)},
                               {MAP_WIDTH, tileH + 1.0f});
    // The ground takes the drags that scroll the map.
    Picture(tile, art::MapGround(land), Color::White(), true);
  }
  // The land below blends into this one over its first rows.
  if (land > 0) {
    const float seam = tileH * static_cast<float>(art::MAP_SEAM_ROWS) / static_cast<float>(art::MapGround(land).rect.h);
    Picture(Element(group, "Seam", {0.0f, 0.0f}, {MAP_WIDTH * 0.5f, seam * 0.5f}, {MAP_WIDTH, seam}), art::MapSeam(land));
  }

  // The trail: stones along a smooth curve through the buttons, none under a button.
  const int first = land * art::LEVELS_PER_LAND + 1;
  const int last = std::min(CommonConst::TOTAL_LEVELS, first + art::LEVELS_PER_LAND - 1);
  const int frontier = LevelController::GetUnlockLevel();
  // Whether a stone at q would lie under the button of a trail point (none under a bend).
  auto underButton = [frontier](Vec2 q, const TrailPoint& p) { return p.level > 0 && UnderButton(q, p.at, p.level < frontier); };
  const auto& points = Trail();
  for (std::size_t k = 0; k + 1 < points.size(); ++k) {
    // Only the pieces of the trail that reach into this land.
    if (points[k + 1].at.y < bottom || points[k].at.y >= bottom + height) continue;
    const TrailPoint &a = points[k], &b = points[k + 1];
    const Vec2 p0 = points[k > 0 ? k - 1 : 0].at, p1 = a.at, p2 = b.at, p3 = points[std::min(k + 2, points.size() - 1)].at;
    auto curve = [&](float t) {
      const float t2 = t * t, t3 = t2 * t;
      return 0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 + (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
    };
    float travelled = 0.0f;
    Vec2 prev = p1;
    for (int s = 1; s <= 200; ++s) {
      const Vec2 q = curve(static_cast<float>(s) / 200.0f);
      travelled += glm::length(q - prev);
      prev = q;
      if (travelled < STONE_GAP) continue;
      travelled = 0.0f;
      if (underButton(q, a) || underButton(q, b)) continue;
      // Each stone belongs to the land it lies in.
      if (q.y < bottom || q.y >= bottom + height) continue;
      Picture(Element(group, "Stone", {0.0f, 0.0f}, at(q), {40.0f, 28.0f}), art::MapTrailStone(land));
    }
  }
  // Props beside the trail, the farther ones drawn first.
  std::vector<Prop> props;
  // (The last land keeps its top, above the last level, for the finale.)
  const float span = (land == art::MAP_LANDS - 1 ? MapButtonPosition(CommonConst::TOTAL_LEVELS).y - bottom : height) - 120.0f;
  for (int k = 0; k < 22; ++k) AddProp(props, bottom + 60.0f + span * (static_cast<float>(k) + Hash01(land, k) * 0.8f) / 22.0f, land * 100 + k);
  // Bushes of the land below along the seam, away from the trail.
  if (land > 0)
    for (int k = 0; k < 5; ++k) {
      const float x = 40.0f + 160.0f * static_cast<float>(k) + 40.0f * Hash01(land, 50 + k);
      if (std::fabs(x - TrailX(bottom)) > 110.0f) props.push_back({{x, bottom - 30.0f + 40.0f * Hash01(land, 60 + k)}, 90.0f, -1});
    }
  std::sort(props.begin(), props.end(), [](const Prop& a, const Prop& b) { return a.at.y > b.at.y; });
  for (const Prop& p : props)
    Picture(Element(group, "Prop", {0.0f, 0.0f}, at({p.at.x, p.at.y + p.size * 0.42f}), {p.size, p.size}),
            p.variant < 0 ? art::MapProp(land - 1, 1) : art::MapProp(land, p.variant));

  // The land's sign where its trail begins.
  // (The first land's sits above the footer.)
  const float signY = bottom + (land == 0 ? 330.0f : 40.0f);
  const float trail = TrailX(signY);
  // Far enough aside to leave the nearest button's stars clear.
  const float signX = trail < MAP_WIDTH * 0.5f ? std::min(MAP_WIDTH - 155.0f, trail + 255.0f) : std::max(155.0f, trail - 255.0f);
  cp::Object& sign = Element(group, "Sign", {0.0f, 0.0f}, at({signX, signY}), {300.0f, 92.0f});
  Picture(sign, art::MapSignBoard());
  Label(sign, "SignName", art::MapLandName(land), 30, {0.0f, 12.0f}, {280.0f, 40.0f}, Color::White());
  Label(sign, "SignLevels", "Levels " + std::to_string(first) + " - " + std::to_string(last), 22, {0.0f, -20.0f}, {280.0f, 30.0f}, GOLD);
}

void BuildFinale(cp::Object& content) {
  const float y = MapContentHeight() - FINALE_FROM_TOP;
  cp::Object& top = Element(content, "Finale", {0.5f, 0.0f}, {0.0f, y}, {260.0f, 260.0f});
  Picture(Element(top, "FinaleGlow", {0.5f, 0.5f}, {0.0f, 0.0f}, {260.0f, 260.0f}), art::MapGlow());
  Picture(Element(top, "FinaleStar", {0.5f, 0.5f}, {0.0f, 6.0f}, {150.0f, 150.0f}), art::StarSprite(true));
  Label(top, "FinaleText", "More levels soon!", 32, {0.0f, -110.0f}, {400.0f, 44.0f}, GOLD);
}

// --- the level buttons ---

void BuildLevelButton(cp::Object& holder, int level, MapCuller& culler) {
  const Vec2 at = MapButtonPosition(level);
  cp::Object& o = Element(holder, "MapLevel" + std::to_string(level), {0.0f, 0.0f}, at, Vec2(BUTTON_SIZE));
  auto& face = Picture(o, art::MapLevelButton(art::MapButtonLook::Open), Color::White(), true);
  o.Add<ui::Button>();
  auto& look = o.Add<CButton>();
  look.images = {&face};
  look.activeSprites = {art::MapLevelButton(art::MapButtonLook::Open)};
  look.inactiveSprites = {art::MapLevelButton(art::MapButtonLook::Locked)};
  look.activeTextColor = Color::White();
  look.inActiveTextColor = Color::Hex(0xE4E7EEFF);
  // What is drawn over the face, in one holder that the culler switches off out of view.
  cp::Object& looks = Element(o, "Look", {0.5f, 0.5f}, {0.0f, 0.0f}, Vec2(BUTTON_SIZE));
  culler.looks.push_back({&looks, at.y - BUTTON_SIZE * 0.5f, at.y + 120.0f});
  auto& text = Label(looks, "Label", std::to_string(level), level >= 100 ? 34 : 46, {0.0f, 0.0f}, {BUTTON_SIZE, 60.0f}, Color::White());
  text.outline = 3.5f;
  look.buttonText = &text;

  auto& button = o.Add<LevelButton>();
  button.levelText = &text;
  button.starEffect = STAR_EFFECT;
  button.passedSprite = art::MapLevelButton(art::MapButtonLook::Done);
  cp::Object& stars = Element(looks, "Stars", {0.5f, 0.5f}, {0.0f, 64.0f}, {130.0f, 56.0f});
  const Vec2 slots[3] = {{-38.0f, -6.0f}, {0.0f, 4.0f}, {38.0f, -6.0f}};
  const float sizes[3] = {40.0f, 48.0f, 40.0f};
  cp::Object* lit[3];
  for (int k = 0; k < 3; ++k) {
    Picture(Element(stars, "StarSlot" + std::to_string(k + 1), {0.5f, 0.5f}, slots[k], Vec2(sizes[k])), art::StarSprite(false));
    lit[k] = &Element(stars, "Star" + std::to_string(k + 1), {0.5f, 0.5f}, slots[k], Vec2(sizes[k]));
    Picture(*lit[k], art::StarSprite(true));
  }
  button.stars = &stars;
  button.star1 = lit[0];
  button.star2 = lit[1];
  button.star3 = lit[2];
  stars.SetActive(false);

  cp::Object& lock = Element(looks, "Lock", {0.5f, 0.5f}, {34.0f, -34.0f}, {44.0f, 44.0f});
  Picture(lock, art::IconSprite(art::Icon::Lock));
  lock.SetActive(false);
  auto& badge = o.Add<LockBadge>();
  badge.button = &look;
  badge.badge = &lock;
}

// --- header and footer ---

void BuildBars(cp::Scene& s) {
  cp::Object& canvasObj = s.CreateObject("MapBarsCanvas");
  canvasObj.Add<RectTransform>().Stretch();
  canvasObj.Add<ui::Canvas>().sortingOrder = 5;
  FitCanvas(canvasObj);

  cp::Object& header = Element(canvasObj, "MapHeader", {0.5f, 1.0f}, {0.0f, -76.0f}, {700.0f, 124.0f});
  Picture(header, art::Panel(), Color::White(), true);
  // Home on a click and on the back key, while no dialog is open.
  auto& home = BarButton(header, "MapBack", art::ButtonColor::Orange, art::Icon::Home, "", {-282.0f, 0.0f}, {96.0f, 92.0f}, nullptr)
                   .object()
                   .Add<ButtonGotoScene>();
  home.sceneIndex = HOME_SCENE;
  home.useScreenFader = true;
  home.useKeyCode = true;
  Picture(Element(header, "MapStarsIcon", {0.5f, 0.5f}, {-150.0f, 2.0f}, {64.0f, 64.0f}), art::StarSprite(true));
  auto& count = Label(header, "MapStarsText", "", 40, {-30.0f, 2.0f}, {190.0f, 60.0f}, GOLD);
  count.align = ui::Text::Align::Left;
  count.object().Add<StarsCounter>().text = &count;
  BarButton(header, "MapShop", art::ButtonColor::Green, art::Icon::Ruby, "Shop", {232.0f, 0.0f}, {190.0f, 92.0f}, [] {
    if (MapController::instance) MapController::instance->OpenShop();
  });
  // Under the header: the rubies and the free-rubies video.
  BuildRubyCounter(canvasObj, "MapRubies", {0.5f, 1.0f}, {-250.0f, -186.0f});
  BarButton(canvasObj, "MapVideo", art::ButtonColor::Blue, art::Icon::Play, "+6 free", {0.0f, 0.0f}, {236.0f, 80.0f}, nullptr)
      .object()
      .Add<RewardedButtonmap>();
  if (cp::Object* video = s.Find("MapVideo")) {
    auto* rt = video->Get<RectTransform>();
    rt->anchorMin = rt->anchorMax = {0.5f, 1.0f};
    rt->anchoredPosition = {222.0f, -186.0f};
  }

  // The footer plays the frontier level (the last one once every level is won).
  cp::Object& footer = Element(canvasObj, "MapFooter", {0.5f, 0.0f}, {0.0f, 84.0f}, {420.0f, 116.0f});
  auto& lift = footer.Add<MapFooter>();
  lift.rectTransform = footer.Get<RectTransform>();
  lift.tallPosition = {0.0f, 124.0f};
  footer.Add<FooterClearsAds>().footer = lift.rectTransform;
  const int next = std::clamp(LevelController::GetUnlockLevel(), 1, CommonConst::TOTAL_LEVELS);
  BarButton(footer, "MapPlay", art::ButtonColor::Green, art::Icon::Play, "Play  " + std::to_string(next), {0.0f, 0.0f}, {380.0f, 108.0f},
            [&s, next] {
              if (cp::Object* b = s.Find("MapLevel" + std::to_string(next)))
                if (auto* level = b->Get<LevelButton>()) level->OnClick();
            });
}

}  // namespace

void PaintMapAhead() {
  art::PaintMapAhead((std::clamp(LevelController::GetUnlockLevel(), 1, CommonConst::TOTAL_LEVELS) - 1) / art::LEVELS_PER_LAND);
}

namespace {

void BuildMap(cp::Scene& s, const ContentOptions& options) {
  // The map opens on the frontier's land: its pictures are painted first, on a worker, while the
  // map is built (headless, nothing is painted unless a screenshot reads it).
  if (!options.headless) PaintMapAhead();
  const ScreenFittingParts fitting = AddScreenFitting(s, options);
  if (fitting.mainCamera)
    if (cp::Camera* camera = fitting.mainCamera->object().Get<cp::Camera>()) camera->background = art::MapLandTint(0);
  EnsurePersistent(s);

  // The map fills the designed area; the cover bars take what a screen shows beyond it.
  cp::Object& canvasObj = s.CreateObject("MapCanvas");
  canvasObj.Add<RectTransform>().Stretch();
  canvasObj.Add<ui::Canvas>();
  FitCanvas(canvasObj);
  cp::Object& view = s.CreateObject("MapView", &canvasObj);
  auto& viewRect = view.Add<RectTransform>();
  viewRect.Stretch();
  auto& scroll = view.Add<ui::ScrollRect>();
  scroll.vertical = true;
  scroll.horizontal = false;
  cp::Object& contentObj = s.CreateObject("MapContent", &view);
  auto& content = contentObj.Add<RectTransform>(Vec2(0.5f, 0.0f), Vec2(0.0f), Vec2(MAP_WIDTH, MapContentHeight()));
  content.pivot = {0.5f, 0.0f};
  scroll.content = &content;

  auto& culler = contentObj.Add<MapCuller>();
  culler.view = &viewRect;
  for (int land = 0; land < art::MAP_LANDS; ++land) {
    const float bottom = static_cast<float>(land) * LAND_HEIGHT;
    const float height = land == art::MAP_LANDS - 1 ? MapContentHeight() - bottom : LAND_HEIGHT;
    BuildLand(contentObj, land, bottom, height, culler);
  }
  BuildFinale(contentObj);

  cp::Object& buttons = s.CreateObject("LevelButtons", &contentObj);
  buttons.Add<RectTransform>().Stretch();
  for (int level = 1; level <= CommonConst::TOTAL_LEVELS; ++level) BuildLevelButton(buttons, level, culler);

  BuildBars(s);
  BuildDialogLayer(s);

  // Built last and whole: its creation step scrolls to the frontier among the buttons above.
  s.Build("MapController", [&](cp::Object& root) {
    auto& map = root.Add<MapController>();
    map.levelButtons = &buttons;
    map.content = &content;
    map.scrollRect = &scroll;
    map.music = Music::Type::Home;
    culler.map = &map;
  });
}

}  // namespace

namespace {

// A level's place on the usual rise: a step up from the one before, swinging about the middle.
Vec2 UsualPosition(int level) {
  const int i = level - 1;
  const int land = i / art::LEVELS_PER_LAND, step = i % art::LEVELS_PER_LAND;
  const float y = static_cast<float>(land) * LAND_HEIGHT + FIRST_BUTTON + static_cast<float>(step) * BUTTON_STEP;
  return {MAP_WIDTH * 0.5f + SWING * std::sin(static_cast<float>(i) * SWING_PER_LEVEL), y};
}

}  // namespace

static_assert(std::size(TOP_END_X) == CommonConst::TOTAL_LEVELS - TOP_END_FIRST + 1);
static_assert(std::size(LAST_THREE_FROM_TOP) == CommonConst::TOTAL_LEVELS - LAST_THREE + 1);

cp::Vec2 MapButtonPosition(int level) {
  level = std::clamp(level, 1, CommonConst::TOTAL_LEVELS);
  Vec2 p = UsualPosition(level);
  if (level >= TOP_END_FIRST) p.x = TOP_END_X[level - TOP_END_FIRST];
  if (level >= LAST_THREE) p.y = MapContentHeight() - LAST_THREE_FROM_TOP[level - LAST_THREE];
  return p;
}

float MapContentHeight() { return UsualPosition(LAST_THREE - 1).y + TOP_ABOVE_197; }

void RegisterMapScene(cp::Scene& scene, const ContentOptions& options) {
  RegisterLevelInterfaceTemplates(scene);
  scene.RegisterTemplate(STAR_EFFECT, BuildStarEffect);
  scene.RegisterScene(MAP_SCENE, "Map", [options](cp::Scene& s) { BuildMap(s, options); });
}

}  // namespace content
