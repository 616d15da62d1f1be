#include "content/HomeScene.h"

#include <functional>
#include <string>

#include "content/LevelInterface.h"
#include "content/LevelScene.h"
#include "content/PersistentObject.h"
#include "content/art/Art.h"
#include "platform/scene/Camera.h"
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
#include "util/CUtils.h"

namespace content {

namespace {

using cp::Color;
using cp::Vec2;
using cp::ui::RectTransform;
namespace ui = cp::ui;

cp::Object& Element(cp::Object& parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size) {
  cp::Object& o = parent.scene().CreateObject(name, &parent);
  o.Add<RectTransform>(anchor, pos, size);
  return o;
}

ui::Button& IconButton(cp::Object& parent, const std::string& name, art::ButtonColor color, art::Icon icon, Vec2 pos,
                       std::function<void()> onClick) {
  cp::Object& o = Element(parent, name, {0.5f, 0.0f}, pos, {110.0f, 110.0f});
  o.Add<ui::Image>(art::Button(color)).type = ui::Image::Type::Sliced;
  auto& b = o.Add<ui::Button>();
  if (onClick) b.AddListener(std::move(onClick));
  Element(o, name + "Icon", {0.5f, 0.5f}, {0.0f, 2.0f}, {64.0f, 64.0f}).Add<ui::Image>(art::IconSprite(icon)).raycastTarget = false;
  return b;
}

// Keeps a switch button's icon in step with its state.
class SwitchIcon : public cp::Behaviour {
 public:
  TButton* button = nullptr;
  cp::Object* onIcon = nullptr;
  cp::Object* offIcon = nullptr;
  void LateUpdate() override {
    if (!button) return;
    if (onIcon) onIcon->SetActive(button->IsOn());
    if (offIcon) offIcon->SetActive(!button->IsOn());
  }
};

template <typename Toggle>
void SwitchButton(cp::Object& parent, const std::string& name, art::Icon on, art::Icon off, Vec2 pos) {
  cp::Object& o = Element(parent, name, {0.5f, 0.0f}, pos, {110.0f, 110.0f});
  o.Add<ui::Image>(art::Button(art::ButtonColor::Blue)).type = ui::Image::Type::Sliced;
  o.Add<ui::Button>();
  auto& toggle = o.Add<Toggle>();
  toggle.on = art::Button(art::ButtonColor::Blue);
  toggle.off = art::Button(art::ButtonColor::Grey);
  auto& icon = o.Add<SwitchIcon>();
  icon.button = &toggle;
  icon.onIcon = &Element(o, name + "On", {0.5f, 0.5f}, {0.0f, 2.0f}, {64.0f, 64.0f});
  icon.onIcon->Add<ui::Image>(art::IconSprite(on)).raycastTarget = false;
  icon.offIcon = &Element(o, name + "Off", {0.5f, 0.5f}, {0.0f, 2.0f}, {64.0f, 64.0f});
  icon.offIcon->Add<ui::Image>(art::IconSprite(off)).raycastTarget = false;
}

void BuildHome(cp::Scene& s) {
  cp::Object& camera = s.CreateObject("Main Camera");
  camera.SetTag("MainCamera");
  camera.Add<cp::Camera>();
  cp::Object& backdrop = s.CreateObject("Backdrop");
  backdrop.SetPosition({0.0f, 0.0f, 20.0f});
  backdrop.Add<cp::SpriteRenderer>(art::Backdrop(0)).size = Vec2(9.0f, 16.0f);

  // The persistent object first: the controllers below start its music and count the entry.
  EnsurePersistent(s);
  s.CreateObject("HomeController").Add<HomeController>();
  s.CreateObject("FirstSceneController").Add<FirstSceneController>();

  cp::Object& canvasObj = s.CreateObject("HomeCanvas");
  canvasObj.Add<RectTransform>().Stretch();
  canvasObj.Add<ui::Canvas>();

  auto& title = Element(canvasObj, "Title", {0.5f, 1.0f}, {0.0f, -260.0f}, {640.0f, 160.0f}).Add<ui::Text>("chainpop", 110,
                                                                                                          Color::Hex(0xFFE27AFF));
  title.outline = 6.0f;

  cp::Object& play = Element(canvasObj, "HomePlay", {0.5f, 0.5f}, {0.0f, -60.0f}, {380.0f, 140.0f});
  play.Add<ui::Image>(art::Button(art::ButtonColor::Green)).type = ui::Image::Type::Sliced;
  play.Add<ui::Button>();
  auto& goPlay = play.Add<ButtonPlay>();
  goPlay.gotoIndex = s.HasScene(MAP_SCENE) ? MAP_SCENE : LEVEL_SCENE;
  goPlay.useScreenFader = true;
  auto& playText = Element(play, "HomePlayLabel", {0.5f, 0.5f}, {0.0f, 4.0f}, {360.0f, 120.0f}).Add<ui::Text>("Play", 72, Color::White());
  playText.outline = 4.0f;

  IconButton(canvasObj, "HomeRate", art::ButtonColor::Orange, art::Icon::Next, {-240.0f, 150.0f}, [] { CUtils::RateGame(); });
  IconButton(canvasObj, "HomePrivacy", art::ButtonColor::Blue, art::Icon::Lock, {-120.0f, 150.0f}, [] { CUtils::OpenPrivacyPolicy(); });
  IconButton(canvasObj, "HomeMoreGames", art::ButtonColor::Orange, art::Icon::Play, {0.0f, 150.0f}, [] { CUtils::OpenOtherGame(); });
  SwitchButton<ButtonMusicToggle>(canvasObj, "HomeMusic", art::Icon::Music, art::Icon::MusicOff, {120.0f, 150.0f});
  SwitchButton<ButtonSoundToggle>(canvasObj, "HomeSound", art::Icon::Sound, art::Icon::SoundOff, {240.0f, 150.0f});

  auto& dialogs = BuildDialogLayer(s);
  (void)dialogs;
}

}  // namespace

void RegisterHomeScene(cp::Scene& scene, const ContentOptions& /*options*/) {
  RegisterLevelInterfaceTemplates(scene);
  scene.RegisterScene(HOME_SCENE, "Home", [](cp::Scene& s) { BuildHome(s); });
}

}  // namespace content
