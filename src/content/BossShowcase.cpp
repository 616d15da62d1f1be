/*
 * Registers a scene builder that lays the bosses out in two columns, each with its health bar
 * parts and a caption, and hands pointers to them to one BossGallery. From then on the gallery
 * drives everything from scene time alone: when the step number changes it switches clip,
 * backdrop, caption and bar length for all exhibits together. The bar fills and captions have no
 * proper content until its first Update.
 */
#include "content/BossShowcase.h"

#include <cmath>
#include <string>
#include <vector>

#include "content/art/Art.h"
#include "content/art/Bosses.h"
#include "platform/render/ParticleBurst.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

namespace content {

namespace {

// Each animation plays for this long, in this order; the backdrop changes with each one.
constexpr double STEP = 1.5;
// The order also sets the health bar: entry i is shown with 1 - i/10 of the bar, so "idle" is full
// and "die" has a tenth left. Update compares against some of these names, so renaming one means
// changing it there too.
const char* const CLIPS[] = {"idle", "hello", "trungdan", "shoot", "shoott", "shootp", "caution", "bienmat", "hienra", "die"};
constexpr int CLIP_COUNT = static_cast<int>(std::size(CLIPS));

// Pointers to parts of one boss; the scene holds the objects and the gallery merely changes them.
struct Exhibit {
  cp::SkeletonAnimation* skeleton;
  cp::SpriteRenderer* fill;
  cp::Object* body;
  cp::ui::Text* label;
  art::BossLook look;
};

class BossGallery : public cp::Behaviour {
 public:
  std::vector<Exhibit> exhibits;
  cp::SpriteRenderer* backdrop = nullptr;

  void Update() override {
    const int step = static_cast<int>(std::floor(scene().time() / STEP));
    // Work is done once per step; the start value -1 makes step 0 count as a change, so the first
    // Update fills in captions and bars.
    if (step == shown_) return;
    shown_ = step;
    const std::string clip = CLIPS[step % CLIP_COUNT];
    const auto& names = art::BackdropNames();
    if (backdrop) backdrop->sprite = art::Backdrop(step % static_cast<int>(names.size()));
    const float life = 1.0f - static_cast<float>(step % CLIP_COUNT) / static_cast<float>(CLIP_COUNT);
    for (Exhibit& e : exhibits) {
      // Track 0 loops "idle" from the start, so clearing track 1 is enough to return to it.
      if (clip == "idle") e.skeleton->ClearTrack(1);
      else e.skeleton->SetAnimation(1, clip, clip == "caution");
      e.label->text = clip + " - " + names[static_cast<std::size_t>(step) % names.size()];
      const cp::Sprite& full = art::BossBarFill();
      e.fill->size = full.worldSize() * cp::Vec2(life, 1.0f);
      // The fill shrinks about its centre, so it is moved left by half of what it lost to keep its
      // left end still. With life 0.4 and width W it is 0.4W wide and centred at -0.3W, so it
      // still starts at -0.5W.
      e.fill->object().SetLocalPosition({-full.worldSize().x * (1.0f - life) * 0.5f, 1.3f, -0.1f});
      if (clip == "trungdan" || clip == "die") {
        cp::Object& fx = scene().CreateObject("Burst");
        fx.SetPosition(e.body->position() + cp::Vec3(0.4f, 0.3f, -1.0f));
        fx.Add<cp::ParticleBurst>(clip == "die" ? art::BossDeath(e.look) : art::BossHit(e.look)).sortingOrder = 5;
        scene().Destroy(fx, 3.0);
      }
    }
  }

 private:
  int shown_ = -1;
};

}  // namespace

void RegisterBossShowcase(cp::Scene& scene) {
  scene.RegisterScene(BOSS_SHOWCASE_SCENE, "Bosses", [](cp::Scene& s) {
    cp::Object& camera = s.CreateObject("Main Camera");
    camera.SetTag("MainCamera");
    camera.Add<cp::Camera>();
    cp::Object& backdrop = s.CreateObject("Backdrop");
    backdrop.SetPosition({0.0f, 0.0f, 20.0f});
    auto& picture = backdrop.Add<cp::SpriteRenderer>(art::Backdrop(0));
    picture.size = cp::Vec2(9.0f, 16.0f);

    cp::Object& canvasObj = s.CreateObject("Canvas");
    canvasObj.Add<cp::ui::Canvas>();
    auto& gallery = s.CreateObject("Gallery").Add<BossGallery>();
    gallery.backdrop = &picture;
    const std::vector<art::BossLook> looks = art::BossLooks();
    for (std::size_t i = 0; i < looks.size(); ++i) {
      // Even indices go left and odd ones right, with a new row every two: i = 3 gives x 1.8 and y
      // 4.0 - 3.6 = 0.4.
      const cp::Vec3 at{i % 2 == 0 ? -1.8f : 1.8f, 4.0f - 3.6f * static_cast<float>(i / 2), 0.0f};
      cp::Object& body = s.CreateObject("Boss");
      body.SetPosition(at);
      body.Add<cp::SpriteRenderer>(art::BossSprite(looks[i]));
      auto& skeleton = body.Add<cp::SkeletonAnimation>(art::BossSkeleton(looks[i]));
      skeleton.SetAnimation(0, "idle", true);
      cp::Object& bar = s.CreateObject("BossCanvas", &body);
      bar.SetLocalPosition({0.0f, 1.3f, 0.0f});
      bar.Add<cp::SpriteRenderer>(art::BossBarFrame());
      cp::Object& fill = s.CreateObject("Fill", &body);
      auto& fillRenderer = fill.Add<cp::SpriteRenderer>(art::BossBarFill());
      fillRenderer.sortingOrder = 1;
      cp::Object& cap = s.CreateObject("Cap", &body);
      cap.SetLocalPosition({-1.0f, 1.3f, -0.2f});
      cap.Add<cp::SpriteRenderer>(art::BossBarCap()).sortingOrder = 2;
      cp::Object& label = s.CreateObject("Label", &canvasObj);
      // Reckons 100 canvas units to a world unit and sits 140 below the boss: a boss at (1.8, 0.4)
      // has its caption at (180, -100).
      label.Add<cp::ui::RectTransform>(cp::Vec2(0.5f), cp::Vec2(at.x * 100.0f, at.y * 100.0f - 140.0f), cp::Vec2(340.0f, 34.0f));
      auto& text = label.Add<cp::ui::Text>("", 24, cp::Color::White());
      text.outline = 2.0f;
      gallery.exhibits.push_back({&skeleton, &fillRenderer, &body, &text, looks[i]});
    }
  });
}

}  // namespace content
