#include "content/MapScene.h"

#include <algorithm>
#include <cmath>
#include <functional>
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
#include "platform/render/Text.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Object.h"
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
// Above the last land: room for the finale and the header.
constexpr float TOP_ROOM = 420.0f;
constexpr float BUTTON_SIZE = 112.0f;
// The trail swings this far either side of the middle, one swing every few levels.
constexpr float SWING = 205.0f;
constexpr float SWING_PER_LEVEL = 0.72f;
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

// The trail's x at a height of the map: between two buttons, along the line joining them.
float TrailX(float y) {
  for (int level = 1; level < CommonConst::TOTAL_LEVELS; ++level) {
    const Vec2 a = MapButtonPosition(level), b = MapButtonPosition(level + 1);
    if (y > b.y) continue;
    if (y <= a.y) return a.x;
    return a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y);
  }
  return MapButtonPosition(CommonConst::TOTAL_LEVELS).x;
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
  for (int level = std::max(1, first - 1); level <= last && level < CommonConst::TOTAL_LEVELS; ++level) {
    const Vec2 p0 = MapButtonPosition(std::max(1, level - 1)), p1 = MapButtonPosition(level);
    const Vec2 p2 = MapButtonPosition(level + 1), p3 = MapButtonPosition(std::min(CommonConst::TOTAL_LEVELS, level + 2));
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
      if (UnderButton(q, p1, level < frontier) || UnderButton(q, p2, level + 1 < frontier)) continue;
      // Each stone belongs to the land it lies in.
      if (q.y < bottom || q.y >= bottom + height) continue;
      Picture(Element(group, "Stone", {0.0f, 0.0f}, at(q), {40.0f, 28.0f}), art::MapTrailStone(land));
    }
  }
  // Props beside the trail, the farther ones drawn first.
  std::vector<Prop> props;
  // (The last land keeps its top for the finale.)
  const float span = (land == art::MAP_LANDS - 1 ? height - TOP_ROOM : height) - 120.0f;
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
  const float y = MapContentHeight() - TOP_ROOM * 0.5f + 10.0f;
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

cp::Vec2 MapButtonPosition(int level) {
  const int i = std::clamp(level, 1, CommonConst::TOTAL_LEVELS) - 1;
  const int land = i / art::LEVELS_PER_LAND, step = i % art::LEVELS_PER_LAND;
  const float y = static_cast<float>(land) * LAND_HEIGHT + FIRST_BUTTON + static_cast<float>(step) * BUTTON_STEP;
  return {MAP_WIDTH * 0.5f + SWING * std::sin(static_cast<float>(i) * SWING_PER_LEVEL), y};
}

float MapContentHeight() { return static_cast<float>(art::MAP_LANDS) * LAND_HEIGHT + TOP_ROOM; }

void RegisterMapScene(cp::Scene& scene, const ContentOptions& options) {
  RegisterLevelInterfaceTemplates(scene);
  scene.RegisterTemplate(STAR_EFFECT, BuildStarEffect);
  scene.RegisterScene(MAP_SCENE, "Map", [options](cp::Scene& s) { BuildMap(s, options); });
}

}  // namespace content
