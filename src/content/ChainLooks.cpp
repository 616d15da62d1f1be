#include "content/ChainLooks.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "content/art/Art.h"
#include "content/art/Obstacles.h"
#include "enemies/Hole.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"

namespace content {

namespace {

// Depths behind the balls (z grows away from the camera): the backdrop, then the grooves, then
// the holes, all behind the chain at z 0.
constexpr float BACKDROP_DEPTH = 20.0f;
constexpr float GROOVE_DEPTH = 2.0f;
constexpr float HOLE_DEPTH = 1.0f;

const cp::Material& MaterialFor(Sphere::Type type, int colorIndex) {
  const int t = static_cast<int>(type);
  if (t >= 0 && t <= 5) return art::BallMaterial(std::clamp(colorIndex, 0, 5));
  if (type == Sphere::Type::Color) return art::ColorChangerMaterial(colorIndex);
  return art::SpecialBallMaterial(t);
}

// An effect made where a ball explodes or changes colour takes that ball's colour.
class TakeBallColor : public cp::Behaviour {
 public:
  explicit TakeBallColor(bool colorChange) : colorChange_(colorChange) {}
  void Start() override {
    const cp::Vec3 at = object().position();
    const Sphere* best = nullptr;
    float bestD = 0.5f;
    for (cp::Object* o : scene().FindAllWithTag("Sphere")) {
      const cp::Vec3 d = o->position() - at;
      const float dist = std::sqrt(d.x * d.x + d.y * d.y);
      if (dist < bestD)
        if (const Sphere* s = o->Get<Sphere>()) best = s, bestD = dist;
    }
    if (!best) return;
    if (auto* burst = object().Get<cp::ParticleBurst>()) {
      const int c = std::clamp(best->colorIndex, 0, 5);
      const double start = burst->startTime;
      burst->settings = colorChange_ ? art::ColorChange(c) : art::Explosion(c);
      burst->startTime = start;
    }
  }

 private:
  bool colorChange_;
};

// A picture name's trailing number ("Ice3" -> 3), or -1; also -1 for a number too long for an int
// (a level file may name "Sky99999999999"), which no picture has.
int TrailingNumber(const std::string& s) {
  std::size_t i = s.size();
  while (i > 0 && std::isdigit(static_cast<unsigned char>(s[i - 1]))) --i;
  if (i == s.size()) return -1;
  long long n = 0;
  for (std::size_t k = i; k < s.size(); ++k) {
    n = n * 10 + (s[k] - '0');
    if (n > std::numeric_limits<int>::max()) return -1;
  }
  return static_cast<int>(n);
}

int BackdropIndex(const std::string& look) {
  const int named = art::FindBackdrop(look);
  if (named >= 0) return named;
  const int looks = static_cast<int>(art::BackdropNames().size());
  const int n = TrailingNumber(look);
  if (n >= 0) return n % looks;
  // Any other name still gets a backdrop, the same one every time.
  unsigned h = 0;
  for (char c : look) h = h * 31u + static_cast<unsigned char>(c);
  return static_cast<int>(h % static_cast<unsigned>(looks));
}

}  // namespace

void AttachBallLook(cp::Object& ball, Sphere::Type type, int colorIndex) {
  auto& mesh = ball.Add<cp::MeshRenderer>(MaterialFor(type, colorIndex));
  mesh.radius = Sphere::RADIUS;
}

void AttachTraceLook(cp::Object& trace, int) {
  auto& mesh = trace.Add<cp::MeshRenderer>(art::SpecialBallMaterial(static_cast<int>(Sphere::Type::Trace)));
  mesh.radius = Sphere::RADIUS;
}

void AttachShadowLook(cp::Object& shadow) {
  auto& r = shadow.Add<cp::SpriteRenderer>(art::BallShadow());
  r.sortingOrder = -1;
}

void AttachIceCoverLook(cp::Object& cover) {
  auto& r = cover.Add<cp::SpriteRenderer>(art::IceCover(1));
  r.sortingOrder = 1;
}

void AttachEffectLook(cp::Object& effect, const std::string& name) {
  cp::BurstSettings s;
  if (name == "BombExplosion" || name == "BomtimeExplosion") s = art::BombExplosion();
  else if (name == "HiddenExplosion") s = art::Reveal();
  else if (name == "ColorExplosion") s = art::ColorChange(0);
  else if (name == "GhostExplosion") s = art::Explosion(7);
  else if (name.rfind("BreakIce", 0) == 0) s = art::IceBreak();
  else if (name == "SmokeHole") s = art::HoleSmoke();
  else s = art::Explosion(0);
  auto& burst = effect.Add<cp::ParticleBurst>(std::move(s));
  burst.sortingOrder = 5;
  if (name == "SphereExplosion" || name == "ColorExplosion") effect.Add<TakeBallColor>(name == "ColorExplosion");
}

void AttachPathLook(cp::Object& path, const std::vector<cp::Vec3>& waypoints) {
  if (waypoints.size() < 2) return;
  // The groove's picture is laid out in world units about the origin.
  path.SetPosition({0.0f, 0.0f, GROOVE_DEPTH});
  path.Add<cp::SpriteRenderer>(art::PathGroove(waypoints));
}

void AttachHoleLook(cp::Object& hole, int) {
  // The hole sits at the path's end; its picture goes behind the balls that roll into it.
  cp::Object& look = hole.scene().CreateObject("HoleLook", &hole);
  look.SetLocalPosition({0.0f, 0.0f, HOLE_DEPTH});
  look.Add<cp::SpriteRenderer>(art::HolePicture(0));
  look.Add<hangKivo>();
}

void AttachBackdropLook(cp::Object& quad, const std::string& look) {
  if (look.empty()) return;
  cp::Object& picture = quad.scene().CreateObject("Backdrop", &quad);
  picture.SetLocalPosition({0.0f, 0.0f, BACKDROP_DEPTH});
  auto& r = picture.Add<cp::SpriteRenderer>(art::Backdrop(BackdropIndex(look)));
  // Tall enough for any phone (the camera keeps the width, the height varies), at the picture's own aspect.
  r.size = cp::Vec2(9.0f, 16.0f);
}

void AttachDecorationLook(cp::Object& decoration, const std::string& look) {
  // Decorations are small props on the backdrop: a cactus, a rock, flowers, a stone ball...
  cp::Object& picture = decoration.scene().CreateObject("Decoration", &decoration);
  picture.SetLocalPosition({0.0f, 0.0f, BACKDROP_DEPTH * 0.5f});
  if (look == "Stone") {
    picture.Add<cp::MeshRenderer>(art::SpecialBallMaterial(static_cast<int>(Sphere::Type::Stone)));
  } else if (const cp::Sprite* prop = look == "Star" ? nullptr : art::DecorationSprite(look)) {
    picture.Add<cp::SpriteRenderer>(*prop);
  } else {
    // A star, faint, as before for any name the art does not know.
    picture.Add<cp::SpriteRenderer>(art::StarSprite(true)).color = cp::Color::White().WithAlpha(0.6f);
  }
}

void ApplyBallMaterial(cp::Object& ball, const std::string& material) {
  auto* mesh = ball.Get<cp::MeshRenderer>();
  if (!mesh) return;
  static const char* const NAMES[art::BALL_MATERIALS] = {"Colour1", "Colour2", "Colour3", "Colour4",
                                                         "Colour5", "Colour6", "Black",   "Hidden"};
  for (int i = 0; i < art::BALL_MATERIALS; ++i)
    if (material == NAMES[i]) {
      mesh->material = art::BallMaterial(i);
      return;
    }
}

void ApplyPicture(cp::Object& target, const std::string& picture) {
  auto* r = target.Get<cp::SpriteRenderer>();
  if (!r) return;
  if (picture.rfind("Ice", 0) == 0) {
    const int n = TrailingNumber(picture);
    if (n >= 1) r->sprite = art::IceCover(n);
  } else if (picture.rfind("BombTimer", 0) == 0) {
    const int n = TrailingNumber(picture);
    if (n >= 0) r->sprite = art::BombTimerDigit(n);
  } else if (picture.rfind("Hole", 0) == 0) {
    const int n = TrailingNumber(picture);
    if (n >= 0 && n < art::HOLE_PICTURES) r->sprite = art::HolePicture(n);
  }
}

}  // namespace content
