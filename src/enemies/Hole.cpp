#include "enemies/Hole.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>
#include <string>

#include "chain/Sphere.h"
#include "chain/SphereController.h"
#include "level/MonoUtils.h"
#include "platform/debug/DebugHooks.h"
#include "platform/scene/Scene.h"
#include "shell/Sound.h"

int hangKivo::PictureFor(float d) {
  if (d >= 10.0f) return 0;
  if (d > 9.5f) return 1;
  if (d > 9.0f) return 2;
  if (d > 8.0f) return 3;  // 8.5 < d ≤ 9 and 8 < d ≤ 8.5 share a picture
  if (d > 1.0f) {
    // Half-unit steps from picture 5 (7.5 < d ≤ 8) to picture 18 (1 < d ≤ 1.5).
    static const float UPPER[] = {8.0f, 7.5f, 7.0f, 6.5f, 6.0f, 5.5f, 5.0f, 4.5f, 4.0f, 3.5f, 3.0f, 2.5f, 2.0f, 1.5f};
    int n = 5;
    for (float upper : UPPER) {
      if (d > upper - 0.5f) return n;
      ++n;
    }
  }
  return 20;
}

void hangKivo::Awake() {
  cp::Scene& s = scene();
  s.debug().AddDumpSection("hole", [&s](nlohmann::json& dump) {
    const hangKivo* hole = s.FindFirst<hangKivo>();
    if (!hole) return;
    dump["hole"] = {{"picture", hole->picture()}, {"distance", std::round(hole->Khoangcach * 100.0f) / 100.0f},
                    {"smokes", hole->smokes()}};
  });
}

void hangKivo::ShowPicture(int n) {
  if (n == picture_) return;
  picture_ = n;
  MonoUtils* utils = MonoUtils::instance;
  if (utils && utils->applyPicture && n < static_cast<int>(utils->HangKivo.size()))
    utils->applyPicture(object(), utils->HangKivo[static_cast<std::size_t>(n)]);
}

cp::Object& hangKivo::MakeSmoke() {
  ++smokes_;
  const cp::Vec3 at = object().position() + cp::Vec3(-0.05f, 0.0f, -0.5f);
  MonoUtils* utils = MonoUtils::instance;
  if (utils && scene().HasTemplate(utils->smokeHolePrefab)) return scene().Instantiate(utils->smokeHolePrefab, at);
  cp::Object& smoke = scene().CreateObject("SmokeHole");
  smoke.SetPosition(at);
  return smoke;
}

void hangKivo::Update() {
  // No chain, or a chain with no ball on its path yet (or any more), is nowhere near the hole:
  // reading its distance as 0 would show the wide-open hole and smoke before anything rolls.
  const SphereController* chain = SphereController::instance;
  const bool rolling = chain && !chain->spheres.empty();
  Follow(rolling ? chain->KhoangCachLo() : std::numeric_limits<float>::infinity());
}

void hangKivo::Follow(float d) {
  Khoangcach = std::isfinite(d) ? d : 0.0f;
  ShowPicture(PictureFor(d));
  if (d < 9.0f && !smokeHole) {
    if (Sound::instance) Sound::instance->Play(Sound::Others::Ganchet, 0.5f);
    smokeHole = MakeSmoke();
    // Very close already: a second, thicker smoke; the first one stays for the rest of the level.
    if (d < 2.5f) smokeHole = MakeSmoke();
  }
  if (d >= 9.0f && smokeHole) {
    scene().Destroy(*smokeHole);
    smokeHole = nullptr;
  }
}
