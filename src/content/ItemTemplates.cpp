/*
 * Sets up what a level drops or shows on the path, and the booster bar. RegisterItemTemplates
 * stores a builder under each template name, while BuildFooter makes its objects at once in the
 * given scene. The nine items share RegisterItem, which differs by behaviour type and look and
 * adds ItemLookPulse for the breathing and blinking; the booster effects and the coin have
 * builders of their own. Footer buttons are wired from the inside out under one booster id: the
 * text goes into BoosterNumber, and BoosterNumber into FooterBooster.
 */
#include "content/ItemTemplates.h"

#include <cmath>
#include <string>

#include "content/art/Art.h"
#include "content/art/Items.h"
#include "level/BoosterNumber.h"
#include "level/FooterBooster.h"
#include "level/ItemKinds.h"
#include "level/MonoUtils.h"
#include "platform/physics/TriggerVolume.h"
#include "platform/render/ParticleBurst.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphic.h"

namespace content {

namespace {

constexpr float ITEM_RADIUS = 0.36f;
// Items sit in front of the balls.
constexpr int ITEM_ORDER = 4;

// An item gently breathes while it waits, and blinks in its last two seconds.
class ItemLookPulse : public cp::Behaviour {
 public:
  void Start() override { born_ = scene().time(); }
  void Update() override {
    // Age counts from Start in scene time. The scale swings between 0.93 and 1.07 and, at 5
    // radians per second, takes about 1.26 s per breath.
    const double age = scene().time() - born_;
    const float s = 1.0f + 0.07f * std::sin(static_cast<float>(age) * 5.0f);
    object().SetLocalScale(cp::Vec3(s, s, 1.0f));
    if (auto* r = object().Get<cp::SpriteRenderer>()) {
      // In the last two seconds the sprite shows for 0.2 s and hides for 0.1 s, in step with the
      // whole age: an age of 10.25 leaves 0.05 after division by 0.3, which falls in the shown
      // part. This hides the item's own renderer; the glow child has another.
      const bool ending = age > Item::LIFETIME - 2.0;
      r->visible = !ending || std::fmod(age, 0.3) < 0.2;
    }
  }

 private:
  double born_ = 0.0;
};

// Swings the hammer's head down onto its object's position in 0.4 s.
class HammerSwing : public cp::Behaviour {
 public:
  void Start() override {
    // "Arm" must match the child's name in the hammer template, or nothing swings. The arm turns
    // from -20 to 90 degrees and speeds up on the way: at half time InQuad has done a quarter of
    // the turn, so it stands at 7.5.
    if (cp::Object* arm = object().FindChild("Arm")) {
      arm->SetLocalAngleZ(-20.0f);
      scene().tweens().RotateZTo(*arm, 90.0f, 0.4).SetEase(cp::Ease::InQuad);
    }
  }
};

template <typename T>
void RegisterItem(cp::Scene& scene, const std::string& name, art::ItemLook look) {
  // look is captured by value because the stored builder outlives this call.
  scene.RegisterTemplate(name, [look](cp::Object& root) {
    root.SetTag("Item");
    root.Add<T>();
    cp::TriggerVolume::AddSphere(root, ITEM_RADIUS);
    cp::Object& glow = root.scene().CreateObject("Glow", &root);
    auto& g = glow.Add<cp::SpriteRenderer>(art::ItemGlow());
    g.blend = cp::Blend::Add;
    g.sortingOrder = ITEM_ORDER - 1;
    root.Add<cp::SpriteRenderer>(art::ItemSprite(look)).sortingOrder = ITEM_ORDER;
    root.Add<ItemLookPulse>();
  });
}

cp::Object& UiElement(cp::Scene& s, const std::string& name, cp::Object& parent, cp::Vec2 anchor, cp::Vec2 pos,
                      cp::Vec2 size) {
  cp::Object& o = s.CreateObject(name, &parent);
  o.Add<cp::ui::RectTransform>(anchor, pos, size);
  return o;
}

}  // namespace

void RegisterItemTemplates(cp::Scene& scene) {
  const MonoUtils names;
  using L = art::ItemLook;
  // The index picks the name and must agree with the type and look beside it: a swapped pair would
  // register one item's behaviour under another item's name.
  RegisterItem<ItemBomb>(scene, names.items[0], L::Bomb);
  RegisterItem<ItemMultiColor>(scene, names.items[1], L::MultiColor);
  RegisterItem<ItemColor>(scene, names.items[2], L::Color);
  RegisterItem<ItemBackward>(scene, names.items[3], L::Backward);
  RegisterItem<ItemPause>(scene, names.items[4], L::Pause);
  RegisterItem<ItemRainBomb>(scene, names.items[5], L::RainBomb);
  RegisterItem<ItemLaser>(scene, names.items[6], L::Laser);
  RegisterItem<ItemArrow>(scene, names.items[7], L::Arrow);
  RegisterItem<ItemCoin>(scene, names.items[8], L::Coin);

  // The falling bomb takes the chain ball it lands on ("bua"); it is small, so it reaches the
  // chain only at the end of its fall.
  scene.RegisterTemplate(names.rainBomb, [](cp::Object& root) {
    root.SetTag("bua");
    cp::TriggerVolume::AddSphere(root, 0.3f);
    root.Add<cp::SpriteRenderer>(art::RainBombSprite()).sortingOrder = ITEM_ORDER + 1;
  });
  // The hammer is only a picture; its impact takes the balls around the target ("bua").
  scene.RegisterTemplate(names.hammer, [](cp::Object& root) {
    cp::Object& arm = root.scene().CreateObject("Arm", &root);
    arm.SetLocalPosition({1.29f, 0.0f, -0.2f});
    arm.Add<cp::SpriteRenderer>(art::HammerSprite()).sortingOrder = ITEM_ORDER + 2;
    root.Add<HammerSwing>();
  });
  scene.RegisterTemplate(names.cubehammer, [](cp::Object& root) {
    root.SetTag("bua");
    cp::TriggerVolume::AddSphere(root, 0.55f);
    root.Add<cp::ParticleBurst>(art::BombExplosion()).sortingOrder = ITEM_ORDER + 1;
  });
  scene.RegisterTemplate(names.coin, [](cp::Object& root) {
    root.Add<cp::SpriteRenderer>(art::CoinSprite()).sortingOrder = ITEM_ORDER + 3;
    root.Add<Coin>();
  });
}

void BuildFooter(cp::Scene& s) {
  cp::Object& canvasObject = s.CreateObject("Footer");
  // Order 5 keeps the footer below the dialog canvas (10) and the toast canvas (20).
  canvasObject.Add<cp::ui::Canvas>().sortingOrder = 5;
  cp::Object& bar = s.CreateObject("FooterBar", &canvasObject);
  auto& barRect = bar.Add<cp::ui::RectTransform>();
  // Anchors from 0 to 1 with a zero width delta stretch the bar over the canvas, and the bottom
  // pivot makes it rise 132 from the lower edge.
  barRect.anchorMin = {0.0f, 0.0f};
  barRect.anchorMax = {1.0f, 0.0f};
  barRect.pivot = {0.5f, 0.0f};
  barRect.anchoredPosition = {0.0f, 0.0f};
  barRect.sizeDelta = {0.0f, 132.0f};
  auto& barImage = bar.Add<cp::ui::Image>(art::WhiteSprite(), cp::Color::Hex(0x0E1430C0));
  barImage.raycastTarget = true;

  constexpr float SPACING = 136.0f;
  for (int id = 0; id < Quillon::Utils::BOOSTER_COUNT; ++id) {
    // Ids 0 to 4 give x of -272, -136, 0, 136 and 272. The 2.0 is the middle id of five, so
    // another booster count needs another offset to stay centred.
    const float x = (static_cast<float>(id) - 2.0f) * SPACING;
    cp::Object& button = UiElement(s, "Booster" + std::to_string(id), bar, {0.5f, 0.5f}, {x, 0}, {112, 104});
    button.Add<cp::ui::Image>(art::Button(art::ButtonColor::Blue)).type = cp::ui::Image::Type::Sliced;
    cp::Object& icon = UiElement(s, "Icon", button, {0.5f, 0.5f}, {0, 4}, {76, 76});
    icon.Add<cp::ui::Image>(art::BoosterIcon(id)).raycastTarget = false;
    cp::Object& badge = UiElement(s, "Number", button, {1.0f, 1.0f}, {-12, -12}, {46, 46});
    badge.Add<cp::ui::Image>(art::CountBadge()).raycastTarget = false;
    cp::Object& countText = UiElement(s, "Text", badge, {0.5f, 0.5f}, {0, 0}, {46, 46});
    auto& text = countText.Add<cp::ui::Text>("2", 26, cp::Color::White());
    text.outline = 2.0f;
    auto& number = badge.Add<BoosterNumber>();
    number.boosterID = id;
    number.text = &text;
    button.Add<cp::ui::Button>();
    auto& booster = button.Add<FooterBooster>();
    booster.boosterID = id;
    booster.boosterNumber = &number;
  }
}

}  // namespace content
