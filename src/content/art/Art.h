#pragma once
// The game's look, drawn in code at start-up (no picture files): ball materials, special balls,
// shadow, ice covers, path grooves, hole pictures, the cannon and its animations, backdrops,
// interface pieces and effects. Every call returns the same shared picture each time; pictures
// are made the first time they are asked for.
//
// Attaching looks to templates:
//
//   // a chain ball of colour i (MonoUtils.sphereMaterials[i]; 6 = black look, 7 = hidden look)
//   ball.Add<cp::MeshRenderer>(content::art::BallMaterial(i));
//   // a special ball, by its Sphere.Type number (7 MultiColor, 8 Bomb, 14 Fire ...)
//   ball.Add<cp::MeshRenderer>(content::art::SpecialBallMaterial(8));
//   // the colour-changer ball (Sphere.Type Color) of colour i
//   ball.Add<cp::MeshRenderer>(content::art::ColorChangerMaterial(i));
//   // shadow (draw it under the ball: same z, lower order)
//   auto& sh = shadow.Add<cp::SpriteRenderer>(content::art::BallShadow()); sh.sortingOrder = -1;
//   // ice cover with n layers left (1..4), the hole picture n (0..20), an explosion effect
//   cover.Add<cp::SpriteRenderer>(content::art::IceCover(n));
//   hole.Add<cp::SpriteRenderer>(content::art::HolePicture(n));
//   fx.Add<cp::ParticleBurst>(content::art::Explosion(colorIndex));
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleBurst.h"
#include "platform/render/SpriteRenderer.h"

namespace content::art {

// Pixels of art per world unit.
inline constexpr float PIXELS_PER_UNIT = 128.0f;
inline constexpr int BALL_MATERIALS = 8;   // 0-5 colours, 6 black, 7 hidden
inline constexpr int HOLE_PICTURES = 21;
inline constexpr int CANNON_LOOKS = 6;     // look numbers 1..6
inline constexpr int BACKDROPS = 4;     // the level ranges' backdrops: looks 0..3

// --- balls ---
// The colour of a normal ball (index 0-5), the black (6) and hidden (7) looks.
cp::Color BallColor(int index);
// MonoUtils.sphereMaterials: 0-5 colours, 6 black, 7 hidden. Out-of-range indexes give the hidden look.
const cp::Material& BallMaterial(int index);
// The look of a ball of Sphere.Type number `type` (0-21). Colours 0-5 give BallMaterial; Color
// (11) gives the colour changer of colour 0 (use ColorChangerMaterial for the others); Hidden (12)
// and Black (13) give materials 7 and 6.
const cp::Material& SpecialBallMaterial(int type);
const cp::Material& ColorChangerMaterial(int colorIndex);
const cp::Sprite& BallShadow();
// 1..4 layers of ice (clamped).
const cp::Sprite& IceCover(int layers);

// --- the board ---
// Picture n of the hole at the end of a path, 0 (calm) .. 20 (the chain is at the hole).
const cp::Sprite& HolePicture(int n);
// The groove a chain rolls in, drawn along waypoints (world units). The sprite's pivot is the
// world origin: put it on an object at (0, 0, z) behind the balls.
cp::Sprite PathGroove(const std::vector<cp::Vec3>& waypoints, float width = 0.66f);
// The backdrop looks a level names in its quad ("Meadow", "Snow", ...), by look number.
const std::vector<std::string>& BackdropNames();
// The number of the look named `name`, or -1.
int FindBackdrop(const std::string& name);
// Backdrop look n (clamped to the looks there are), drawn for 9 × 16 world units: a 9:16 screen
// (7.2 × 12.8) shows its middle. Scenery stays at the edges; where the paths run it is calm.
const cp::Sprite& Backdrop(int n);
// The props a level may place on its backdrop (Decoration's "look"): "Cactus", "Rock", ...
const std::vector<std::string>& DecorationNames();
// The picture of decoration `name`, about one world unit tall, its pivot at the foot; null for
// "Stone" (a stone ball's material shows it) and for names that are not decorations.
const cp::Sprite* DecorationSprite(const std::string& name);

// --- the cannon ---
// The cannon of look number 1..6 (its barrel points up, the pivot is the turret's centre), at rest
// and firing.
const cp::Sprite& Cannon(int look);
const cp::Sprite& CannonFire(int look);
// Animations "idle{n}", "ban{n}", "begin{n}", "dongbang{n}", "cantshoot{n}" for every look n.
std::shared_ptr<const cp::SkeletonData> CannonSkeleton();
// Animations the enemies and bosses use: "idle", "hello", "shoot", "shoott", "shootp", "trungdan",
// "caution", "bienmat", "hienra", "begin".
std::shared_ptr<const cp::SkeletonData> EnemySkeleton();

// --- interface ---
enum class ButtonColor { Green, Blue, Orange, Red, Grey };
enum class Icon { Pause, Play, Music, Sound, SoundOff, MusicOff, Close, Home, Replay, Settings, Lock, Ruby, Next, Fire };
const cp::Sprite& Panel();            // sliced
const cp::Sprite& Button(ButtonColor color);  // sliced
const cp::Sprite& IconSprite(Icon icon);
const cp::Sprite& StarSprite(bool filled);
const cp::Sprite& ProgressFrame();    // sliced
const cp::Sprite& ProgressFill();     // sliced
const cp::Sprite& WhiteSprite();      // a plain square, for tinted fills
// An interface pop-up: "Idle" (hidden or resting), trigger "show" pops in to "Shown", trigger
// "hide" to "Hidden"... see the table in Art.cpp.
std::shared_ptr<const cp::AnimatorController> PopupAnimator();

// --- effects ---
cp::BurstSettings Explosion(int colorIndex);
cp::BurstSettings BombExplosion();
cp::BurstSettings ColorChange(int colorIndex);
cp::BurstSettings IceBreak();
cp::BurstSettings Reveal();
cp::BurstSettings HoleSmoke();

// On in a headless run: nothing is drawn there, so the large pictures (backdrops, grooves, holes,
// the cannon, ball bodies and halos, icons) get their sizes at once and are painted only if their
// pixels are ever read (a screenshot). Off (the default) in a window, which paints its art ahead.
void SetPaintOnDemand(bool onDemand);

// Makes the common pictures now (start-up), so the first frames do not pay for them.
void Preload();
// The same on worker threads, while the caller does something else (opens the window). No art
// may be asked for until the future is ready.
std::future<void> PreloadAsync();

}  // namespace content::art
