// Enemy bodies and shots.
#include "content/art/Enemies.h"

#include <cmath>
#include <map>

#include "content/art/Art.h"
#include "content/art/Paint.h"

namespace content::art {

namespace {

// Paints every enemy body and shot from simple shapes and hands the results out as sprites. A
// request goes through EnemySprite or ShotSprite, which look in a map of their own and run the
// matching draw function only when the look is not there yet. The draw function layers shapes on a
// fresh canvas, later ones covering earlier ones, so the order of the paint calls is part of each
// picture. ShotHit stands apart from the painting and picks a ready-made burst for a shot.
const Color INK = Color::Hex(0x1B1F33FF);
const Color WHITE = Color::White();

// The pivot is the middle of the canvas, not of the drawn shape, so a body painted off centre,
// like the gun's base 8 pixels up, also sits off centre in the world.
cp::Sprite Make(const Paint& p, const std::string& name) {
  cp::Sprite s = cp::Sprite::Of(p.ToImage(name), PIXELS_PER_UNIT);
  s.pivot = {0.5f, 0.5f};
  return s;
}

// A round eye looking down towards the player (y grows downwards in the painter).
void Eye(Paint& p, Vec2 c, float r, const Color& iris = INK) {
  p.Circle(c, r, WHITE);
  // The iris sits 0.3 r low and has radius 0.55 r, so it reaches 0.85 r down and stays inside the
  // white. With r = 13 that is 11.05 pixels.
  p.Circle(c + Vec2(0, r * 0.3f), r * 0.55f, iris);
  p.Circle(c + Vec2(-r * 0.2f, 0), r * 0.2f, WHITE);
}

// This is a full disc 4 pixels larger than the body, not a ring. Call it before painting the body,
// which then covers all but the rim.
void Outline(Paint& p, Vec2 c, float r) { p.Circle(c, r + 4, INK); }

// Offsets are in pixels from the canvas centre c, with negative y upwards. Nothing may reach
// further than 80 from c, or the canvas edge cuts it off.
cp::Sprite DrawEnemy(EnemyLook look) {
  const int n = 160;
  Paint p(n, n);
  const Vec2 c{n * 0.5f, n * 0.5f};
  p.Circle(c + Vec2(0, 8), 62, Color{0, 0, 0, 0.3f}, 6);  // soft shadow
  switch (look) {
    case EnemyLook::Crab: {
      const Color body = Color::Hex(0xE8503AFF);
      // The factor s mirrors the claws and legs to both sides. They are painted before the body so
      // that its disc hides the inner ends of the arms.
      for (int s : {-1, 1}) {
        p.Line(c + Vec2(s * 40.0f, 10), c + Vec2(s * 68.0f, -20), 14, INK);
        p.Line(c + Vec2(s * 40.0f, 10), c + Vec2(s * 68.0f, -20), 8, body);
        p.Circle(c + Vec2(s * 66.0f, -28), 18, INK);
        p.Circle(c + Vec2(s * 66.0f, -28), 14, Shade(body, 1.15f));
        p.Polygon({c + Vec2(s * 60.0f, -40), c + Vec2(s * 74.0f, -52), c + Vec2(s * 72.0f, -30)}, INK);
        for (int k = 0; k < 3; ++k)
          p.Line(c + Vec2(s * (30.0f + k * 10), 30), c + Vec2(s * (44.0f + k * 12), 56), 6, Shade(body, 0.7f));
      }
      Outline(p, c + Vec2(0, 12), 44);
      // The first function gives the shape, the second its colour. The shade runs from 30 above c
      // to 60 below, while the body spans -32 to 56, so the clamp is needed at the top, where the
      // ratio falls just below 0.
      p.Shape(0, 0, n, n, [c](Vec2 q) { return SdCircle(q, c + Vec2(0, 12), 44); },
              [c, body](Vec2 q) { return Mix(Shade(body, 1.3f), Shade(body, 0.75f), std::clamp((q.y - c.y + 30) / 90.0f, 0.0f, 1.0f)); });
      Eye(p, c + Vec2(-17, -4), 13);
      Eye(p, c + Vec2(17, -4), 13);
      p.Line(c + Vec2(-12, 30), c + Vec2(12, 30), 4, INK);
      break;
    }
    case EnemyLook::Skull: {
      const Color bone = Color::Hex(0xF1EBD8FF);
      Outline(p, c + Vec2(0, -6), 50);
      p.RoundRect(c.x - 30, c.y + 20, 60, 36, 10, INK);
      // The cranium goes over the jaw's dark backing and the bone jaw over both, so the two bone
      // parts merge without a dark line between them.
      p.Circle(c + Vec2(0, -6), 50, bone);
      p.RoundRect(c.x - 26, c.y + 22, 52, 30, 8, bone);
      const Color glow = Color::Hex(0x5CFF8AFF);
      for (int s : {-1, 1}) {
        p.Circle(c + Vec2(s * 20.0f, -4), 16, INK);
        p.Circle(c + Vec2(s * 20.0f, -2), 6, glow);
      }
      p.Polygon({c + Vec2(0, 14), c + Vec2(-7, 26), c + Vec2(7, 26)}, INK);
      // The teeth are gaps drawn at x = -18, -9, 0, 9 and 18, within the jaw's half width of 26,
      // and end at its lower edge, 52 below c.
      for (int k = -2; k <= 2; ++k) p.Line(c + Vec2(k * 9.0f, 40), c + Vec2(k * 9.0f, 52), 3, INK);
      break;
    }
    case EnemyLook::Star: {
      p.Star(c, 66, 34, 5, -90, INK);
      p.Star(c, 60, 30, 5, -90, Color::Hex(0xFFD23FFF));
      p.Star(c + Vec2(0, -4), 40, 20, 5, -90, Color::Hex(0xFFE98AFF));
      Eye(p, c + Vec2(-13, -6), 9);
      Eye(p, c + Vec2(13, -6), 9);
      // The two strokes meet at y = 22, lower than their ends at 16, which makes the mouth a grin.
      p.Line(c + Vec2(-12, 16), c + Vec2(0, 22), 4, INK);
      p.Line(c + Vec2(0, 22), c + Vec2(12, 16), 4, INK);
      break;
    }
    case EnemyLook::Blob: {
      const Color body = Color::Hex(0x8E4FD8FF);
      Outline(p, c + Vec2(0, 6), 52);
      p.Shape(0, 0, n, n, [c](Vec2 q) { return SdCircle(q, c + Vec2(0, 6), 52); },
              [c, body](Vec2 q) { return Mix(Shade(body, 1.4f), Shade(body, 0.7f), std::clamp((q.y - c.y + 40) / 100.0f, 0.0f, 1.0f)); });
      Eye(p, c + Vec2(0, -2), 24, Color::Hex(0xC0202CFF));
      for (int k = -1; k <= 1; ++k) p.Circle(c + Vec2(k * 20.0f, 48), 8, Shade(body, 0.6f));
      break;
    }
    case EnemyLook::Robot: {
      const Color steel = Color::Hex(0x9AA7BDFF);
      p.RoundRect(c.x - 58, c.y - 46, 116, 96, 20, INK);
      p.RoundRectGradient(c.x - 54, c.y - 42, 108, 88, 16, Shade(steel, 1.3f), Shade(steel, 0.7f));
      p.Line(c + Vec2(0, -46), c + Vec2(0, -66), 6, INK);
      // The lamp's top is 68 + 9 = 77 above c, only 3 pixels from the canvas edge, so there is
      // hardly room for a taller antenna.
      p.Circle(c + Vec2(0, -68), 9, Color::Hex(0xFF4F4FFF));
      p.RoundRect(c.x - 40, c.y - 18, 80, 30, 12, INK);
      p.Circle(c + Vec2(0, -3), 12, Color::Hex(0xFF3030FF));
      p.Circle(c + Vec2(-3, -6), 4, WHITE);
      // Subtracting half the width of 10 centres each slot on k * 14, which leaves gaps of 4
      // pixels.
      for (int k = -2; k <= 2; ++k) p.RoundRect(c.x + k * 14.0f - 5, c.y + 24, 10, 14, 3, INK);
      break;
    }
    case EnemyLook::Gun: {
      const Color metal = Color::Hex(0x4E5A6EFF);
      // The barrel points down: the gun's up axis is turned away from where it fires.
      p.RoundRect(c.x - 16, c.y, 32, 72, 8, INK);
      p.RoundRect(c.x - 12, c.y + 2, 24, 66, 6, Shade(metal, 1.2f));
      p.RoundRect(c.x - 18, c.y + 58, 36, 14, 5, INK);
      // The base comes after the barrel so that it hides the barrel's upper end.
      Outline(p, c + Vec2(0, -8), 40);
      p.Circle(c + Vec2(0, -8), 40, metal);
      p.Circle(c + Vec2(0, -8), 26, Shade(metal, 1.35f));
      p.Circle(c + Vec2(0, -8), 10, Color::Hex(0xFFB020FF));
      break;
    }
  }
  return Make(p, "enemy");
}

cp::Sprite DrawShot(ShotLook look) {
  const int n = 80;
  Paint p(n, look == ShotLook::Laser ? 160 : n);
  // Taking y from p.h() keeps c central on both canvas sizes: (40, 40) for most shots, (40, 80)
  // for the laser.
  const Vec2 c{n * 0.5f, p.h() * 0.5f};
  switch (look) {
    case ShotLook::IceOrb:
      p.Circle(c, 24, Color::Hex(0x9FE8FF66), 8);
      p.Circle(c, 16, Color::Hex(0x2C7FD8FF));
      p.Circle(c, 12, Color::Hex(0x8FD8FFFF));
      p.Star(c, 12, 4, 6, 0, WHITE);
      break;
    case ShotLook::Spike:
      p.Star(c, 26, 14, 10, 0, INK);
      p.Star(c, 22, 12, 10, 0, Color::Hex(0x7A2BB8FF));
      p.Circle(c + Vec2(-4, -4), 5, WHITE.WithAlpha(0.6f));
      break;
    case ShotLook::StarShot:
      p.Star(c, 22, 10, 5, -90, Color::Hex(0xFF9E1BFF));
      p.Star(c, 16, 7, 5, -90, Color::Hex(0xFFF08AFF));
      break;
    case ShotLook::Laser:
      // The beam's y values count from the canvas top, not from c. Each layer keeps equal margins
      // at both ends: 6 + 148 leaves 6 of 160, 10 + 140 leaves 10, 14 + 132 leaves 14.
      p.RoundRect(c.x - 14, 6, 28, 148, 14, Color::Hex(0xFF303066), 6);
      p.RoundRect(c.x - 8, 10, 16, 140, 8, Color::Hex(0xFF3B3BFF));
      p.RoundRect(c.x - 3, 14, 6, 132, 3, Color::Hex(0xFFE0E0FF));
      break;
    case ShotLook::Skull:
      p.Circle(c + Vec2(0, -2), 20, INK);
      p.Circle(c + Vec2(0, -2), 17, Color::Hex(0xF1EBD8FF));
      p.Circle(c + Vec2(-7, -3), 5, Color::Hex(0x2ECC57FF));
      p.Circle(c + Vec2(7, -3), 5, Color::Hex(0x2ECC57FF));
      p.RoundRect(c.x - 9, c.y + 10, 18, 10, 3, Color::Hex(0xF1EBD8FF));
      break;
    case ShotLook::Kunai:
    case ShotLook::IceBlade: {
      // Both blades share one shape with its tip towards the top of the image; only the blade
      // colour tells them apart.
      const Color blade = look == ShotLook::Kunai ? Color::Hex(0xC9D3E0FF) : Color::Hex(0x7FE0FFFF);
      p.Polygon({c + Vec2(0, -30), c + Vec2(11, 4), c + Vec2(-11, 4)}, INK);
      p.Polygon({c + Vec2(0, -26), c + Vec2(8, 2), c + Vec2(-8, 2)}, blade);
      p.RoundRect(c.x - 4, c.y + 4, 8, 18, 3, Color::Hex(0x6B3A1FFF));
      p.Ring(c + Vec2(0, 26), 5, 2.5f, INK);
      break;
    }
    case ShotLook::Shadow:
      p.Circle(c, 24, Color::Hex(0x5A2A8A55), 8);
      p.Circle(c, 15, Color::Hex(0x2A1240FF));
      p.Circle(c + Vec2(-5, -3), 4, Color::Hex(0xD6A8FFFF));
      p.Circle(c + Vec2(5, -3), 4, Color::Hex(0xD6A8FFFF));
      break;
    case ShotLook::Bomb:
      p.Circle(c + Vec2(0, 4), 20, Color::Hex(0x23252EFF));
      p.Circle(c + Vec2(-7, -3), 6, WHITE.WithAlpha(0.35f));
      p.RoundRect(c.x - 6, c.y - 22, 12, 9, 2, Color::Hex(0x6B6F80FF));
      // The spark reaches 28 + 9 = 37 above c, 3 pixels short of the canvas edge.
      p.Star(c + Vec2(6, -28), 9, 4, 8, 0, Color::Hex(0xFFD34DFF));
      break;
    case ShotLook::Bullet:
      p.Circle(c, 14, Color::Hex(0xBFF4FF88), 5);
      p.Circle(c, 9, Color::Hex(0x38B6FFFF));
      p.Circle(c + Vec2(-3, -3), 3, WHITE);
      break;
    case ShotLook::Fire:
      p.Circle(c + Vec2(0, 8), 22, Color::Hex(0xFF5A1E99), 6);
      p.Polygon({c + Vec2(0, -30), c + Vec2(18, 10), c + Vec2(0, 24), c + Vec2(-18, 10)}, Color::Hex(0xFF7A1EFF));
      p.Polygon({c + Vec2(0, -14), c + Vec2(9, 12), c + Vec2(0, 20), c + Vec2(-9, 12)}, Color::Hex(0xFFE05AFF));
      break;
    case ShotLook::Muzzle:
      p.Circle(c, 34, Color::Hex(0xFF404055), 12);
      p.Circle(c, 18, Color::Hex(0xFF8080CC), 6);
      p.Circle(c, 8, WHITE);
      break;
  }
  return Make(p, "shot");
}

}  // namespace

// The first request for a look pays for the painting, later ones only for a lookup. The returned
// reference stays valid while other looks are added, because std::map does not move its elements,
// and nothing here erases them.
const cp::Sprite& EnemySprite(EnemyLook look) {
  static std::map<EnemyLook, cp::Sprite> cache;
  auto it = cache.find(look);
  if (it != cache.end()) return it->second;
  return cache.emplace(look, DrawEnemy(look)).first->second;
}

const cp::Sprite& ShotSprite(ShotLook look) {
  static std::map<ShotLook, cp::Sprite> cache;
  auto it = cache.find(look);
  if (it != cache.end()) return it->second;
  return cache.emplace(look, DrawShot(look)).first->second;
}

// StarShot, Skull, Kunai and Muzzle take the default burst. A newly added look falls there too
// unless it gets a case, so Kunai and IceBlade burst differently despite their common shape.
cp::BurstSettings ShotHit(ShotLook look) {
  switch (look) {
    case ShotLook::IceOrb:
    case ShotLook::Bullet:
    case ShotLook::IceBlade: return IceBreak();
    case ShotLook::Laser:
    case ShotLook::Bomb:
    case ShotLook::Fire: return BombExplosion();
    case ShotLook::Spike:
    case ShotLook::Shadow: return ColorChange(5);
    default: return Explosion(3);
  }
}

}  // namespace content::art
