#include "chainpop/lib/LevelGenerator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <regex>

#include "chain/Sphere.h"
#include "content/levels/LevelFile.h"
#include "content/levels/LevelRules.h"
#include "platform/tween/CatmullRom.h"

namespace chainpop {

namespace {

using nlohmann::ordered_json;
using Points = std::vector<cp::Vec3>;
constexpr float PI = 3.14159265f;

// The box every path keeps to: inside the sides with room for a bend's bulge, below the rubies
// counter, and above the cannon's row at the bottom.
constexpr float LEFT = -3.0f, RIGHT = 3.0f, TOP = 3.9f, BOTTOM = -3.3f;
// A lower top where a shooter floats under the top bar, and one under the countdown's text.
constexpr float TOP_UNDER_SHOOTER = 3.3f;
constexpr float TOP_UNDER_COUNTDOWN = 3.15f;
// A sliding cannon's row: as low as the whole cannon stays above the booster footer, rounded up to
// the hundredths the file keeps (the slack absorbs the sum's float noise).
const float SLIDING_ROW = std::ceil(content::LOWEST_CANNON_Y * 100.0f - 0.01f) / 100.0f;

struct Layout {
  std::vector<Points> paths;
  cp::Vec3 cannon{0.0f, -4.6f, 0.0f};
  std::string shooter = "Rotate";
};

// What a level's set pieces ask of its layout.
struct LayoutWish {
  float top = TOP;
  // A turning cannon at the bottom: the cannon's buttons and the flame level with it need one.
  bool bottomRotate = false;
  // From 60 on a sliding cannon is `Up` or `Down`; before, always `Up`.
  bool bothSliders = false;
};

cp::Vec3 P(float x, float y) { return {x, y, 0.0f}; }

float Distance2(const cp::Vec3& a, const cp::Vec3& b) { return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y); }

float Uniform(std::mt19937_64& rng, float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); }
int Pick(std::mt19937_64& rng, int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); }

// Rows from the top down, turning at the sides; `slant` tilts alternate rows into a zig-zag.
Layout Serpentine(std::mt19937_64& rng, const LayoutWish& wish, float slant) {
  const float top = wish.top;
  Layout l;
  const int rows = Pick(rng, 4, 6);
  const float bottom = BOTTOM + Uniform(rng, 0.0f, 0.4f);
  const float gap = (top - bottom - slant) / static_cast<float>(rows - 1);
  Points nodes;
  const bool fromLeft = Pick(rng, 0, 1) == 0;
  for (int r = 0; r < rows; ++r) {
    const bool rightward = (r % 2 == 0) == fromLeft;
    const float y0 = top - gap * static_cast<float>(r);
    const float y1 = y0 - (r % 2 == 0 ? slant : 0.0f);
    const float a = rightward ? LEFT : RIGHT, b = rightward ? RIGHT : LEFT;
    for (int k = 0; k <= 3; ++k) {
      const float t = static_cast<float>(k) / 3.0f;
      nodes.push_back(P(a + (b - a) * t, y0 + (y1 - y0) * t));
    }
  }
  // The last row stops short of the far side: the hole sits on the board, not in a corner.
  nodes.back() = P(nodes.back().x * 0.35f, nodes.back().y);
  l.paths.push_back(nodes);
  // A sliding cannon under a serpentine reaches every row's ends; half the time it turns instead.
  if (Pick(rng, 0, 1) == 0 && !wish.bottomRotate) {
    l.shooter = wish.bothSliders && Pick(rng, 0, 1) == 0 ? "Down" : "Up";
    l.cannon = P(0.0f, SLIDING_ROW);
  }
  return l;
}

// A spiral from the outside in round the cannon in the middle; two arms half a turn apart make
// two interleaved paths.
Layout Spiral(std::mt19937_64& rng, int arms) {
  Layout l;
  const float cy = Uniform(rng, 0.0f, 0.4f);
  l.cannon = P(0.0f, cy);
  const float rxOut = 3.0f, ryOut = std::min(TOP - cy, cy - BOTTOM);
  // The hole stands well clear of the cannon: the chain's last stretch is not under its barrel.
  const float rIn = 1.8f;
  // One arm: radial steps of a turn's pitch; two arms: half a pitch between them.
  const float pitchX = arms == 1 ? Uniform(rng, 0.85f, 1.1f) : 1.5f;
  const float turns = (rxOut - rIn) / pitchX;
  const bool clockwise = Pick(rng, 0, 1) == 0;
  const float start = arms == 1 ? PI / 2.0f : PI;
  for (int arm = 0; arm < arms; ++arm) {
    Points nodes;
    const int steps = static_cast<int>(turns * 12.0f);
    for (int s = 0; s <= steps; ++s) {
      const float f = static_cast<float>(s) / static_cast<float>(steps);
      const float angle = start + (clockwise ? -1.0f : 1.0f) * (2.0f * PI * turns * f + PI * static_cast<float>(arm));
      const float rx = rxOut + (rIn - rxOut) * f;
      const float ry = ryOut + (rIn - ryOut) * f;
      nodes.push_back(P(rx * std::cos(angle), cy + ry * std::sin(angle)));
    }
    l.paths.push_back(nodes);
  }
  return l;
}

// Two paths, one in each half, mirrored: columns down and up the sides, holes near the middle,
// the cannon between them.
Layout Mirrored(float top) {
  Layout l;
  const int columns = 3;  // an odd count: the holes at the bottom, near the middle
  const float bottom = BOTTOM + 0.5f;
  // The bends at the top stay clear of the rubies counter.
  top -= 0.35f;
  Points left;
  for (int c = 0; c < columns; ++c) {
    // The inner column keeps the barrel's reach (and a ball) from the cannon between them.
    const float x = -3.0f + 0.875f * static_cast<float>(c);
    const bool down = c % 2 == 0;
    const float y0 = down ? top : bottom, y1 = down ? bottom : top;
    for (int k = 0; k <= 3; ++k) left.push_back(P(x, y0 + (y1 - y0) * static_cast<float>(k) / 3.0f));
  }
  Points right;
  for (const cp::Vec3& p : left) right.push_back(P(-p.x, p.y));
  l.paths = {left, right};
  // Between the inner columns, where it sees both of them whole.
  l.cannon = P(0.0f, 0.3f);
  return l;
}

// An S of two loops, the upper one clockwise round the cannon and the lower one curling inwards.
Layout DoubleLoop(std::mt19937_64& rng, float top) {
  Layout l;
  // Loops as wide as the board and a little flattened, so that the path is long enough to play.
  const float r1 = std::min(1.8f, (top - 0.4f) / 2.0f), w1 = 2.7f;
  const float c1 = top - r1;
  const float r2 = Uniform(rng, 1.75f, 1.95f), w2 = 2.8f;
  const float c2 = c1 - r1 - r2;
  const float sx = Pick(rng, 0, 1) == 0 ? 1.0f : -1.0f;  // mirrored half the time
  Points nodes;
  for (int d = 180; d >= -90; d -= 30) {
    const float a = static_cast<float>(d) * PI / 180.0f;
    nodes.push_back(P(sx * w1 * std::cos(a), c1 + r1 * std::sin(a)));
  }
  for (int d = 120; d <= 400; d += 30) {
    const float a = static_cast<float>(d) * PI / 180.0f;
    const float k = 1.0f - 0.45f * static_cast<float>(d - 120) / 280.0f;
    nodes.push_back(P(sx * w2 * k * std::cos(a), c2 + r2 * k * std::sin(a)));
  }
  l.paths.push_back(nodes);
  // In the middle of the upper loop: the whole loop in sight, the lower one past the waist.
  l.cannon = P(0.0f, c1);
  return l;
}


// A polyline through `corners` with each inner corner cut: a node `cut` before it and one `cut`
// after it along the sides, and a node in the middle of a long side so that it stays straight.
Points CutCorners(const Points& corners, float cut) {
  auto toward = [](const cp::Vec3& from, const cp::Vec3& to, float d) {
    const float len = std::sqrt(Distance2(from, to));
    return len < 1e-4f ? from : from + (to - from) * (d / len);
  };
  Points nodes;
  for (std::size_t i = 0; i < corners.size(); ++i) {
    const cp::Vec3 c = corners[i];
    if (i == 0 || i + 1 == corners.size()) {
      nodes.push_back(c);
      continue;
    }
    const cp::Vec3 a = corners[i - 1], b = corners[i + 1];
    const cp::Vec3 before = toward(c, a, cut), after = toward(c, b, cut);
    if (Distance2(a, c) > 4.0f) nodes.push_back((nodes.back() + before) * 0.5f);
    nodes.push_back(before);
    nodes.push_back(after);
  }
  return nodes;
}

// A rectangular spiral round the cannon in the middle: straight sides whose corners are cut, so
// the chain turns on a short bend.
Layout SquareSpiral(std::mt19937_64& rng, float boardTop) {
  Layout l;
  // It keeps a band under the top bar open for what the level places.
  const float high = boardTop - 1.2f;
  const float cy = (high + BOTTOM) / 2.0f;
  l.cannon = P(0.0f, cy);
  const float hx = 3.0f, hy = (high - BOTTOM) / 2.0f;
  const float pitch = Uniform(rng, 0.85f, 1.0f);
  const float sx = Pick(rng, 0, 1) == 0 ? 1.0f : -1.0f;
  // The corners, clockwise from the top left; each side after the first three moves in a pitch.
  Points corners = {P(-hx, hy), P(hx, hy), P(hx, -hy)};
  float left = -hx, right = hx, top = hy, bottom = -hy;
  for (int side = 0; side < 16; ++side) {
    const cp::Vec3 last = corners.back();
    cp::Vec3 next;
    switch (side % 4) {
      case 0: left += pitch; next = P(left, last.y); break;     // along the bottom
      case 1: top -= pitch; next = P(last.x, top); break;       // up the left
      case 2: right -= pitch; next = P(right, last.y); break;   // along the top
      default: bottom += pitch; next = P(last.x, bottom); break;  // down the right
    }
    // The innermost side, and the hole on it, stay well clear of the barrel.
    if (std::min(right - left, top - bottom) < 2.0f * 1.8f) break;
    corners.push_back(next);
  }
  Points nodes = CutCorners(corners, 0.45f);
  for (cp::Vec3& p : nodes) p = P(sx * p.x, cy + p.y);
  l.paths.push_back(nodes);
  return l;
}

// Two horseshoes one inside the other: down a side, across the bottom, up the other side, in,
// and back the same way inside, round a turning cannon in the middle.
Layout Horseshoe(std::mt19937_64& rng, float top) {
  Layout l;
  const float bottom = BOTTOM + Uniform(rng, 0.0f, 0.3f);
  const float outer = 3.0f, inner = Uniform(rng, 1.95f, 2.1f);
  const float gap = outer - inner;
  const float innerBottom = bottom + gap;
  const float sx = Pick(rng, 0, 1) == 0 ? 1.0f : -1.0f;
  const Points corners = {P(-outer, top), P(-outer, bottom), P(outer, bottom), P(outer, top - 0.2f),
                          P(inner, top - 0.2f), P(inner, innerBottom), P(-inner, innerBottom), P(-inner, top - 0.6f)};
  Points nodes = CutCorners(corners, std::min(0.45f, 0.45f * gap));
  for (cp::Vec3& p : nodes) p.x *= sx;
  l.paths.push_back(nodes);
  l.cannon = P(0.0f, innerBottom + Uniform(rng, 1.7f, 2.3f));
  return l;
}

// Rows across the board like a serpentine's, each a wave of one or two crests.
Layout Wavy(std::mt19937_64& rng, const LayoutWish& wish) {
  Layout l;
  const int rows = Pick(rng, 4, 5);
  const float amplitude = Uniform(rng, 0.25f, 0.4f);
  const float waves = Pick(rng, 0, 1) == 0 ? 1.5f : 2.0f;
  const float top = wish.top - amplitude, bottom = BOTTOM + amplitude + 0.1f;
  const float gap = (top - bottom) / static_cast<float>(rows - 1);
  const bool fromLeft = Pick(rng, 0, 1) == 0;
  Points nodes;
  for (int r = 0; r < rows; ++r) {
    const bool rightward = (r % 2 == 0) == fromLeft;
    const float y = top - gap * static_cast<float>(r);
    for (int k = 0; k <= 8; ++k) {
      const float t = static_cast<float>(k) / 8.0f;
      const float x = rightward ? LEFT + (RIGHT - LEFT) * t : RIGHT - (RIGHT - LEFT) * t;
      // Every row in step with the one above, so that the gap between them stays even.
      nodes.push_back(P(x, y + amplitude * std::sin(2.0f * PI * waves * (x - LEFT) / (RIGHT - LEFT))));
    }
  }
  // The last row stops short of the middle: the hole sits on the board.
  nodes.resize(nodes.size() - 3);
  l.paths.push_back(nodes);
  if (!wish.bottomRotate && Pick(rng, 0, 2) > 0) {
    l.shooter = wish.bothSliders && Pick(rng, 0, 1) == 0 ? "Down" : "Up";
    l.cannon = P(0.0f, SLIDING_ROW);
  }
  return l;
}

// One long loop round the board's edge with square shoulders; the hole waits just short of the
// entrance, and the cannon turns in the middle.
Layout LongLoop(std::mt19937_64& rng, float top) {
  Layout l;
  const float cy = (top + BOTTOM) / 2.0f + Uniform(rng, -0.2f, 0.2f);
  const float hx = 3.0f, hy = std::min(top - cy, cy - BOTTOM);
  const float sx = Pick(rng, 0, 1) == 0 ? 1.0f : -1.0f;
  Points nodes;
  // A superellipse of exponent 4 from just right of the top round to the top right shoulder.
  for (int d = 75; d <= 75 + 320; d += 16) {
    const float a = static_cast<float>(d) * PI / 180.0f;
    const float c = std::cos(a), s = std::sin(a);
    const float x = hx * (c < 0 ? -1.0f : 1.0f) * std::sqrt(std::fabs(c));
    const float y = hy * (s < 0 ? -1.0f : 1.0f) * std::sqrt(std::fabs(s));
    nodes.push_back(P(sx * x, cy + y));
  }
  l.paths.push_back(nodes);
  l.cannon = P(0.0f, cy + Uniform(rng, -0.5f, 0.5f));
  return l;
}

Layout MakeLayout(const std::string& shape, std::mt19937_64& rng, const LayoutWish& wish) {
  if (shape == "serpentine") return Serpentine(rng, wish, 0.0f);
  if (shape == "zigzag") return Serpentine(rng, wish, Uniform(rng, 0.5f, 0.8f));
  if (shape == "spiral") return Spiral(rng, 1);
  if (shape == "twin-spiral") return Spiral(rng, 2);
  if (shape == "mirrored") return Mirrored(wish.top);
  if (shape == "square-spiral") return SquareSpiral(rng, wish.top);
  if (shape == "horseshoe") return Horseshoe(rng, wish.top);
  if (shape == "wavy") return Wavy(rng, wish);
  if (shape == "long-loop") return LongLoop(rng, wish.top);
  return DoubleLoop(rng, wish.top);
}

double Round2(float v) { return std::round(static_cast<double>(v) * 100.0) / 100.0; }

ordered_json Point(const cp::Vec3& p) { return ordered_json::array({Round2(p.x), Round2(p.y)}); }

// The tokens of a listed wave: plain balls of the colour rule with ice and time bombs spread in.
std::string ListedWave(const RampStep& step, int balls, std::mt19937_64& rng) {
  std::vector<std::string> tokens(static_cast<std::size_t>(balls), "x");
  auto spread = [&](int count, auto make) {
    for (int k = 0; k < count; ++k) {
      const int at = std::clamp(balls * (k + 1) / (count + 1) + Pick(rng, -1, 1), 1, balls - 1);
      tokens[static_cast<std::size_t>(at)] = make();
    }
  };
  spread(step.ice, [&] { return "i" + std::to_string(Pick(rng, 1, std::max(1, step.iceLayers))); });
  spread(step.bombTime, [] { return std::string("a"); });
  spread(step.hidden, [] { return std::string("h"); });
  std::string list;
  for (const std::string& t : tokens) list += (list.empty() ? "" : " ") + t;
  return list;
}

ordered_json Waves(const RampStep& step, float shortestPath, std::mt19937_64& rng) {
  const int room = static_cast<int>(shortestPath / Sphere::SPACING) - 1;
  ordered_json waves = ordered_json::array();
  for (int w = 0; w < step.waves; ++w) {
    const bool first = w == 0;
    const int want = first ? step.firstWave : step.laterWave;
    int most = std::max(6, first ? room * 7 / 10 : room / 2);
    // From 60 on all the waves together bring at most what the path holds once: on a short path
    // the later waves are smaller.
    if (step.level >= 60 && !first) most = std::min(most, std::max(10, (room - step.firstWave) / (step.waves - 1) + 4));
    if (step.level >= 60 && first) most = std::min(most, room * 11 / 20 + 4);
    const int n = std::min(want, most - 4);
    ordered_json wave;
    if (!first) wave["delay"] = Pick(rng, 4, 7);
    // Ice and time bombs can only be listed; the later waves carry them so the opening is plain.
    if (!first && (step.ice > 0 || step.bombTime > 0)) {
      wave["listBalls"] = ListedWave(step, n, rng);
    } else {
      wave["ballFrom"] = n;
      wave["ballTo"] = n + 4;
      if (step.hidden) wave["numHidden"] = step.hidden;
      if (step.black) wave["numBlack"] = step.black;
      if (step.ghost) wave["numGhost"] = step.ghost;
      if (step.stone) wave["numStone"] = step.stone;
    }
    waves.push_back(wave);
  }
  return waves;
}


ordered_json Placed(const std::string& name, const cp::Vec3& at, std::mt19937_64& rng) {
  ordered_json o;
  o["template"] = name;
  o["position"] = Point(at);
  if (name == "Ban" || name == "Ban1" || name == "BanSkull")
    o["settings"] = {{"distance", Pick(rng, 5, 7)}};
  else if (name == "TatHienVatChan")
    o["settings"] = {{"a", Pick(rng, 2, 3)}, {"b", Pick(rng, 2, 3)}};
  else if (name == "BanOTren2")
    o["settings"] = ordered_json{{"distance", 3.0},
                                 {"maxcount", 2},
                                 {"mover", {{"A", Point(P(-1.2f, at.y))}, {"B", Point(P(1.4f, at.y))}, {"speed", 0.8}}}};
  return o;
}

// The open board of a draft: spots clear of every path and of the cannon, and what stands already.
class Board {
 public:
  Board(const std::vector<Points>& waypoints, const Layout& layout, float top)
      : waypoints_(waypoints), cannon_(layout.cannon), sliding_(layout.shooter != "Rotate"), top_(top) {
    for (float y = top - 0.2f; y >= -3.4f; y -= 0.35f)
      for (float x = -2.8f; x <= 2.81f; x += 0.35f)
        if (Free(P(x, y), 0.95f)) spots_.push_back(P(x, y));
  }

  // Whether a body at `p` keeps `clear` from every path and stays out of the cannon's way.
  bool Free(const cp::Vec3& p, float clear) const {
    if (sliding_ ? p.y < cannon_.y + 1.9f : Distance2(p, cannon_) < 2.0f * 2.0f) return false;
    return Open(p, clear);
  }
  // Whether a body at `p` keeps `clear` from every path, near the cannon or not.
  bool Open(const cp::Vec3& p, float clear) const {
    if (std::fabs(p.x) > 2.9f || p.y > top_ - 0.15f || p.y < -3.6f) return false;
    for (const Points& w : waypoints_)
      for (const cp::Vec3& q : w)
        if (Distance2(p, q) < clear * clear) return false;
    return true;
  }
  // Every point of the segment a body glides along is free.
  bool FreeLine(const cp::Vec3& a, const cp::Vec3& b, float clear) const {
    for (int k = 0; k <= 10; ++k)
      if (!Free(a + (b - a) * (static_cast<float>(k) / 10.0f), clear)) return false;
    return true;
  }

  // The free spot farthest from what stands already, in the upper board first, never nearer than
  // a body's width to another.
  std::optional<cp::Vec3> Take(std::mt19937_64& rng) {
    const cp::Vec3* best = nullptr;
    float bestScore = -1e9f;
    for (const cp::Vec3& s : spots_) {
      float nearest = 9.0f;
      for (const cp::Vec3& t : taken_) nearest = std::min(nearest, std::sqrt(Distance2(s, t)));
      if (nearest < 1.05f) continue;
      const float score = std::min(nearest, 3.0f) + 0.15f * s.y + Uniform(rng, 0.0f, 0.3f);
      if (score > bestScore) {
        bestScore = score;
        best = &s;
      }
    }
    if (!best) return std::nullopt;
    taken_.push_back(*best);
    return *best;
  }
  void Mark(const cp::Vec3& p) { taken_.push_back(p); }
  const cp::Vec3& cannon() const { return cannon_; }
  bool sliding() const { return sliding_; }
  // The point `fraction` of the way along the first path.
  cp::Vec3 Along(float fraction) const {
    const Points& w = waypoints_.front();
    return w[std::min(w.size() - 1, static_cast<std::size_t>(fraction * static_cast<float>(w.size())))];
  }

 private:
  const std::vector<Points>& waypoints_;
  cp::Vec3 cannon_;
  bool sliding_;
  float top_;
  std::vector<cp::Vec3> spots_;
  std::vector<cp::Vec3> taken_;
};

ordered_json Object(const std::string& name, const cp::Vec3& at, ordered_json settings = nullptr, ordered_json movers = nullptr) {
  ordered_json o;
  o["template"] = name;
  o["position"] = Point(at);
  if (!settings.is_null()) o["settings"] = std::move(settings);
  if (!movers.is_null()) o["movers"] = std::move(movers);
  return o;
}

ordered_json Points3(const std::vector<cp::Vec3>& points) {
  ordered_json list = ordered_json::array();
  for (const cp::Vec3& p : points) list.push_back(Point(p));
  return list;
}

// A set piece's objects, or false when this board has no room for it (the draft is tried again).
bool AddFeature(const std::string& feature, Board& b, ordered_json& objects, std::mt19937_64& rng) {
  auto spot = [&]() { return b.Take(rng); };
  const cp::Vec3 cannon = b.cannon();
  if (feature == "balloons") {
    // Balloons come and go at three places; the middle shooter fires in their pauses.
    std::vector<cp::Vec3> at;
    for (int k = 0; k < 3; ++k)
      if (auto p = spot()) at.push_back(*p);
    auto shooter = spot();
    if (at.size() < 3 || !shooter) return false;
    objects.push_back(Object("ConChanHienRa", P(0.0f, 0.0f), {{"ThoiGianHien", 3}, {"distance", 3.0}, {"vitri", Points3(at)}}));
    objects.push_back(Object("BanOGIua", *shooter));
    return true;
  }
  if (feature == "sideways" || feature == "mixed-sideways") {
    // Blocks slide in from the left along the row of a free spot.
    auto lane = spot();
    if (!lane) return false;
    if (feature == "mixed-sideways") {
      objects.push_back(Object("ConChanBossBan", P(-3.5f, lane->y), {{"ThoiGianHien", 3}, {"speed", 0.9}}));
      return true;
    }
    auto shooter = spot();
    if (!shooter) return false;
    objects.push_back(Object("HienThiConChanKivoDiNgang", P(-3.5f, lane->y), {{"ThoiGianHien", 4}, {"speed", 0.8}, {"distance", 4.0}}));
    objects.push_back(Object("BanOGIua1", *shooter));
    return true;
  }
  if (feature == "gun") {
    // The turning gun fires at the cannon when a ball passes its trigger on the path.
    auto at = spot();
    if (!at) return false;
    objects.push_back(Object("QuaySung", *at, {{"touchPoint", Point(cannon)}, {"trigger", Point(b.Along(Uniform(rng, 0.3f, 0.5f)))}, {"speed", 3.0}}));
    return true;
  }
  if (feature == "pathed") {
    // Shots fly from the board's side to the cannon at a steady rate.
    auto lane = spot();
    if (!lane) return false;
    const float side = lane->x < 0.0f ? -3.2f : 3.2f;
    objects.push_back(Object("PathedProjectileSpawner", P(side, lane->y),
                             {{"destination", Point(cannon)}, {"speed", 1.6}, {"fireRate", Pick(rng, 5, 7)}, {"tag", Pick(rng, 0, 1) ? "Ball" : "Ball1"}}));
    return true;
  }
  if (feature == "timer" || feature == "survive") {
    // "timer": beat the clock, time balls on the board buy seconds; "survive": hold the chain
    // off until the clock runs out.
    const bool survive = feature == "survive";
    objects.push_back(Object("TimerCountdown", P(0.0f, 0.0f), {{"timed", survive ? 150 : 300}, {"winOrLose", survive}}));
    if (survive) return true;
    std::vector<cp::Vec3> at;
    for (int k = 0; k < 3; ++k)
      if (auto p = spot()) at.push_back(*p);
    if (at.size() < 2) return false;
    objects.push_back(Object("HienTimerBall", P(0.0f, 0.0f), {{"time", 9}, {"point", Points3(at)}}));
    return true;
  }
  if (feature == "fire") {
    // A flame level with the cannon at one side: a shot through it turns into a fire ball.
    if (b.sliding() || cannon.y > -4.0f) return false;
    objects.push_back(Object("Fireer", P(0.0f, 0.0f), {{"fire", Point(P(Pick(rng, 0, 1) ? 2.9f : -2.9f, cannon.y))}}));
    return true;
  }
  if (feature == "ice-bomb") {
    auto at = spot();
    if (!at) return false;
    objects.push_back(Object("UltimateIceBoom", *at, {{"timeL", Pick(rng, 5, 9)}, {"timeH", 12}}));
    return true;
  }
  if (feature == "bomb") {
    // The bomb timer stands in the line of fire, 1.6 from the cannon: clear of the barrel, and
    // in the way of the shots that go its way.
    // The bot and the player aim first at the chain's front, which is near the entrance while the
    // bomb ticks: the bomb stands on the way there.
    for (int tries = 0; tries < 16; ++tries) {
      const cp::Vec3 front = b.Along(0.1f + 0.02f * static_cast<float>(tries));
      const float a = std::atan2(front.y - cannon.y, front.x - cannon.x);
      const cp::Vec3 at = cannon + P(1.6f * std::cos(a), 1.6f * std::sin(a));
      if (!b.Open(at, 0.95f)) continue;
      b.Mark(at);
      objects.push_back(Object("BombTime", at));
      return true;
    }
    return false;
  }
  if (feature == "top3") {
    // The laser shooter glides under the top bar (the path keeps below it).
    objects.push_back(Object("BanOTren3", P(0.0f, 4.45f),
                             {{"distance", 2.5}, {"maxcount", 1},
                              {"mover", {{"A", Point(P(-1.2f, 4.45f))}, {"B", Point(P(1.4f, 4.45f))}, {"C", Point(P(0.1f, 4.1f))}, {"speed", 0.9}}}}));
    return true;
  }
  if (feature == "top2") {
    // The floating top shooter of the balloon guide, gliding under the top bar.
    objects.push_back(Placed("BanOTren2", P(0.0f, 4.45f), rng));
    return true;
  }
  if (feature == "blob") {
    auto at = spot();
    if (!at) return false;
    objects.push_back(Object("ConBossBanOGiua", *at, {{"distance", 4.0}}));
    return true;
  }
  if (feature == "buttons") {
    // Arrows beside a turning cannon at the bottom move it along its row.
    if (b.sliding() || cannon.y > -4.0f) return false;
    objects.push_back(Object("MoveCannonLeft", P(cannon.x - 2.0f, cannon.y)));
    objects.push_back(Object("MoveCannonRight", P(cannon.x + 2.0f, cannon.y)));
    return true;
  }
  if (feature == "moving-enemy") {
    // A star shooter gliding to and fro along an open stretch of the board.
    for (int tries = 0; tries < 6; ++tries) {
      auto a = spot();
      if (!a) return false;
      for (const float dx : {1.8f, -1.8f, 1.2f, -1.2f}) {
        const cp::Vec3 end = P(a->x + dx, a->y);
        if (!b.FreeLine(*a, end, 0.95f)) continue;
        b.Mark(end);
        objects.push_back(Object("SpriteBan", *a, nullptr,
                                 ordered_json::array({{{"kind", "MoveOnLine"}, {"pointA", Point(*a)}, {"pointB", Point(end)}, {"speed", 0.5}, {"easeType", "easeInOutSine"}}})));
        return true;
      }
    }
    return false;
  }
  if (feature == "circling-enemy") {
    // A shooter circling a free spot, upright as it goes.
    for (int tries = 0; tries < 6; ++tries) {
      auto c = spot();
      if (!c) return false;
      bool open = true;
      for (int k = 0; k < 8 && open; ++k) {
        const float a = static_cast<float>(k) * PI / 4.0f;
        open = b.Free(P(c->x + 0.35f * std::cos(a), c->y + 0.35f * std::sin(a)), 0.8f);
      }
      if (!open) continue;
      objects.push_back(Object("Ban1", P(c->x + 0.35f, c->y), {{"distance", Pick(rng, 5, 7)}},
                               ordered_json::array({{{"kind", "MoveOnCircle"}, {"center", Point(*c)}, {"radius", 0.35}, {"speed", 0.8}, {"currentAngle", 0}},
                                                    {{"kind", "DontRotate"}}})));
      return true;
    }
    return false;
  }
  if (feature == "rubies") {
    auto a = spot();
    auto c = spot();
    if (!a || !c) return false;
    objects.push_back(Object("RubyIncrease", *a));
    objects.push_back(Object("RubyIncrease", *c, nullptr, ordered_json::array({{{"kind", "DestroyAfterTime"}, {"time", 40}}})));
    return true;
  }
  // Decorations for the quiet levels, each with a mover of its own.
  auto decoration = [&](const char* look, ordered_json movers) {
    auto at = spot();
    if (!at) return false;
    objects.push_back(Object("Decoration", *at, {{"look", look}}, std::move(movers)));
    return true;
  };
  if (feature == "star") return decoration("Star", ordered_json::array({{{"kind", "CRotate"}, {"speed", 40}}}));
  if (feature == "flower") return decoration("Flower", ordered_json::array({{{"kind", "CsRotate"}}}));
  if (feature == "shell" || feature == "mushroom") {
    for (int tries = 0; tries < 6; ++tries) {
      auto c = spot();
      if (!c) return false;
      const Points loop = {*c, *c + P(0.3f, 0.2f), *c + P(0.0f, 0.4f), *c + P(-0.3f, 0.2f), *c};
      bool open = true;
      for (const cp::Vec3& p : loop) open = open && b.Free(p, 0.8f);
      if (!open) continue;
      if (feature == "shell")
        objects.push_back(Object("Decoration", *c, {{"look", "Shell"}},
                                 ordered_json::array({{{"kind", "MoveOnPath"}, {"paths", Points3(loop)}, {"speed", 0.3}, {"loopType", "loop"}, {"easeType", "linear"}},
                                                      {{"kind", "LimitPosition"}, {"minXAndY", Point(*c + P(-0.35f, -0.05f))}, {"maxXAndY", Point(*c + P(0.35f, 0.45f))}}})));
      else
        objects.push_back(Object("Decoration", *c, {{"look", "Mushroom"}},
                                 ordered_json::array({{{"kind", "MovingEme"}, {"pos1", Point(loop[1])}, {"pos2", Point(loop[2])}, {"pos3", Point(loop[3])}, {"speed", 0.4}}})));
      return true;
    }
    return false;
  }
  if (feature == "ruby-maker")
    return decoration("Rock", ordered_json::array({{{"kind", "InstantiateObject"}, {"gameObj", {{"template", "RubyIncrease"}}}, {"delayTime", 8},
                                                    {"repeat", true}, {"numRepeat", 3}, {"gapTime", 15}, {"isChild", false}}}));
  if (feature == "entrance") {
    // The cannon rolls in at the start; a palm stands by.
    objects.push_back(Object("MoveCannon", P(0.0f, 0.0f)));
    return decoration("Palm", nullptr);
  }
  return false;
}

const char* const BACKDROP_NAMES[] = {"Meadow", "Lagoon", "Dusk", "Desert", "Forest", "Snow", "Night"};

std::optional<content::LevelFile> Read(const ordered_json& file, std::vector<std::string>& faults) {
  content::LevelLoad load = content::ParseLevel(file.dump(), "draft");
  if (!load.ok()) {
    faults = load.faults;
    return std::nullopt;
  }
  return load.level;
}

}  // namespace

// Levels 13 to 18 bring in one thing at a time after the first dozen: a breather, ice, black
// balls, another breather, two interleaved spirals, then a hard one before the bosses.
RampStep EarlyStep(int level) {
  RampStep s;
  s.level = level;
  switch (level) {
    case 13:
      s = {level, 0.44f, 4, 2, 26, 10, 1, 0, 0, 0, 0, 1, 0, true, "zigzag", {}, "quiet level after two paths", {}};
      break;
    case 14:
      s = {level, 0.46f, 5, 2, 26, 12, 0, 0, 0, 0, 3, 1, 0, false, "spiral", {"Ban"}, "ice-covered balls come in", {}};
      break;
    case 15:
      s = {level, 0.44f, 5, 2, 24, 10, 0, 1, 0, 0, 0, 1, 0, false, "double-loop", {"SpriteBan"}, "black balls", {}};
      break;
    case 16:
      s = {level, 0.42f, 4, 2, 26, 10, 1, 0, 0, 0, 0, 1, 0, true, "serpentine", {}, "quiet level", {}};
      break;
    case 17:
      s = {level, 0.45f, 5, 2, 18, 8, 1, 0, 0, 0, 2, 1, 0, false, "twin-spiral", {"Ban1"}, "two interleaved paths with ice", {}};
      break;
    default:
      s = {level, 0.48f, 5, 3, 28, 12, 0, 1, 0, 1, 2, 2, 0, false, "zigzag", {"BanSkull"}, "hard level before the bosses", {}};
      break;
  }
  return s;
}

// From 60 to 199: five colours, six from 120 (one fewer on the quiet levels), three waves growing
// to 30 and 14 balls, more hidden, black, ghost and stone balls and thicker ice as the levels go
// on, a hard level on every number ending in 4 or 9 and a quiet one on every number ending in 1
// or 6. Every level
// but the quiet ones brings a set piece, taken in turn from the table below so that each one
// comes back every seventeen levels or so; the quiet ones a decoration with a mover. Two paths
// are only for quiet levels.
RampStep LateStep(int level) {
  static const char* const ONE_PATH[] = {"serpentine", "spiral", "square-spiral", "zigzag", "horseshoe", "double-loop", "wavy", "long-loop"};
  static const char* const QUIET[] = {"mirrored", "long-loop", "twin-spiral", "wavy", "horseshoe", "square-spiral"};
  static const char* const ENEMIES[] = {"BanSkull", "TatHienVatChan", "SpriteBan", "Ban1", "Ban", "ConBossBanOGiua"};
  static const char* const FEATURES[] = {"balloons", "gun", "timer", "moving-enemy", "sideways", "ice-bomb", "pathed", "circling-enemy", "top3",
                                         "rubies", "survive", "mixed-sideways", "fire", "blob", "bomb", "buttons", "top2"};
  static const char* const DECOR[] = {"star", "shell", "entrance", "flower", "ruby-maker", "mushroom", "rubies"};
  auto guide = [](int n) { return n == 69 || n == 83 || n == 134; };  // the time-bomb guide
  RampStep s;
  s.level = level;
  const int band = level - 21;
  s.quiet = level % 5 == 1;
  const bool hard = !guide(level) && level % 5 == 4;
  // The draft's pace: the tuning scales speed and waves to the wins the level should give.
  s.speed = 0.40f + 0.0003f * static_cast<float>(level - 60) - (s.quiet ? 0.04f : 0.0f);
  s.colours = s.quiet ? (level >= 100 ? 5 : 4) : level >= 150 ? 6 : 5;
  s.waves = s.quiet ? 2 : 3;
  s.firstWave = std::min(30, 22 + band / 8) - (s.quiet ? 4 : 0);
  s.laterWave = std::min(14, 10 + band / 12);
  if (!s.quiet) {
    s.hidden = 2;
    // A ghost or one black ball: neither ever matches, and two of them left on a path keep it from
    // being cleared (a path is cleared with at most one ball besides stones left on it).
    s.ghost = level >= 130 || level % 3 == 0 ? 1 : 0;
    s.black = 1 - s.ghost;
    s.stone = level % 2 == 1 ? (hard && level >= 150 ? 2 : 1) : 0;
    s.ice = std::min(3, 2 + band / 40);
    s.iceLayers = level >= 170 ? 4 : 3;
    if (level % 4 == 2) s.bombTime = 1;
  }
  // The set pieces in turn: count the levels since 60 that took one.
  int turn = 0, quietTurn = 0;
  for (int n = 60; n < level; ++n) {
    if (n % 10 == 0) continue;  // the boss and set-piece levels are drawn by hand
    if (n % 5 == 1) ++quietTurn;
    else if (!guide(n)) ++turn;
  }
  if (s.quiet) {
    s.shape = QUIET[(level / 5) % 6];
    s.features = {DECOR[quietTurn % 7]};
    s.note = "quiet level after a hard one";
    return s;
  }
  s.shape = ONE_PATH[(level * 3 + level / 10) % 8];
  const int count = 1 + (hard ? 1 : 0);
  for (int k = 0; k < count; ++k) s.enemies.push_back(ENEMIES[(level + 2 * k) % 6]);
  if (guide(level)) {
    // Time bombs in the chain to clear with a direct hit, as on level 35.
    s.bombTime = 2;
    s.enemies.resize(1);
    s.note = "time-bomb balls for the time-bomb guide";
    return s;
  }
  s.features = {FEATURES[turn % 17]};
  // The cannon's buttons and the flame level with it want a turning cannon at the bottom.
  if (s.features.front() == "buttons" || s.features.front() == "fire") s.shape = level % 3 == 0 ? "zigzag" : level % 3 == 1 ? "wavy" : "serpentine";
  // The bomb timer stands beside a turning cannon in the open middle of a long loop, where the
  // shots that go its way pop it.
  if (s.features.front() == "bomb") s.shape = "long-loop";
  // A top shooter is enemy enough beside one more.
  if (s.features.front() == "top2" || s.features.front() == "top3") s.enemies.resize(1);
  s.note = std::string(hard ? "hard level, " : "") + "set piece: " + s.features.front();
  return s;
}

RampStep RampFor(int level) {
  if (level >= 13 && level <= 18) return EarlyStep(level);
  if (level >= 60) return LateStep(level);
  RampStep s;
  s.level = level;
  const int band = level - 21;  // 0 at the first generated level
  s.quiet = level % 5 == 1;     // after every boss and every fifth level
  const bool hard = level % 5 == 4 || level % 5 == 9;
  s.speed = std::min(0.56f, 0.42f + 0.0032f * static_cast<float>(band)) - (s.quiet ? 0.05f : 0.0f);
  s.colours = level <= 25 ? 4 : level <= 45 ? 5 : 6;
  if (s.quiet) s.colours = std::max(4, s.colours - 1);
  s.waves = level < 35 || s.quiet ? 2 : 3;
  s.firstWave = 24 + band / 5 - (s.quiet ? 4 : 0);
  s.laterWave = 10 + band / 8;
  if (!s.quiet) {
    s.hidden = level >= 21 ? 1 + (level >= 45 ? 1 : 0) : 0;
    s.black = level >= 25 ? 1 + (hard && level >= 40 ? 1 : 0) : 0;
    s.ghost = level >= 28 && level % 3 == 0 ? 1 : 0;
    s.stone = level >= 31 && level % 2 == 1 ? 1 : 0;
    s.ice = level >= 22 ? 2 + band / 12 : 0;
    s.iceLayers = level >= 50 ? 3 : level >= 35 ? 2 : 1;
  }
  static const char* const SHAPES[] = {"serpentine", "spiral", "mirrored", "zigzag", "twin-spiral", "double-loop"};
  s.shape = SHAPES[(level * 5) % 6];
  // Two paths are the hardest thing: from 40 on never on a hard level, from 50 on only on quiet ones.
  if (((level >= 50 && !s.quiet) || (level >= 40 && hard)) &&
      (s.shape == std::string("mirrored") || s.shape == std::string("twin-spiral")))
    s.shape = level % 2 == 0 ? "zigzag" : "spiral";
  // Enemies: one from 22, two on hard levels from 35, three on hard levels from 50.
  static const char* const EARLY[] = {"Ban", "SpriteBan", "Ban1"};
  static const char* const LATER[] = {"BanSkull", "TatHienVatChan", "SpriteBan", "Ban1", "Ban"};
  if (!s.quiet && level >= 22) {
    const int count = 1 + (hard && level >= 35 ? 1 : 0) + (hard && level >= 50 ? 1 : 0);
    for (int k = 0; k < count; ++k)
      s.enemies.push_back(level < 30 ? EARLY[(level + k) % 3] : LATER[(level + 2 * k) % 5]);
  }
  // Two chains already ask for two places at once: two waves and one enemy at most beside them.
  if (s.shape == std::string("mirrored") || s.shape == std::string("twin-spiral")) {
    s.waves = std::min(s.waves, 2);
    if (s.enemies.size() > 1) s.enemies.resize(1);
  }
  if (level == 23) {
    // The balloon guide: the floating shooter under the top bar that the player learns to beat.
    s.enemies = {"BanOTren2"};
    s.note = "floating top shooter for the balloon guide";
  }
  if (level == 35) {
    // The time-bomb guide: bombs in the chain to clear with a direct hit.
    s.bombTime = 2;
    s.note = "time-bomb balls for the time-bomb guide";
  }
  if (level >= 41 && !s.quiet && level % 4 == 2) s.bombTime = 1;
  if (s.quiet) s.note = "quiet level after a hard one";
  return s;
}

GeneratedLevel GenerateLevel(const RampStep& step, std::uint64_t seed) {
  GeneratedLevel out;
  auto has = [](const std::vector<std::string>& list, const char* name) { return std::find(list.begin(), list.end(), name) != list.end(); };
  LayoutWish wish;
  if (has(step.enemies, "BanOTren2") || has(step.features, "top3") || has(step.features, "top2")) wish.top = TOP_UNDER_SHOOTER;
  if (has(step.features, "timer") || has(step.features, "survive")) wish.top = TOP_UNDER_COUNTDOWN;
  wish.bottomRotate = has(step.features, "buttons") || has(step.features, "fire");
  wish.bothSliders = step.level >= 60;
  // After ten failed drafts of its own family a level takes the next one; a level that may not
  // have two paths only takes the families of one.
  static const std::vector<std::string> ALL = {"serpentine", "spiral", "mirrored", "zigzag", "twin-spiral", "double-loop",
                                               "square-spiral", "horseshoe", "wavy", "long-loop"};
  static const std::vector<std::string> ONE_PATH = {"serpentine", "spiral", "zigzag", "double-loop", "square-spiral", "horseshoe", "wavy", "long-loop"};
  const bool twoAllowed = step.level < 60 || step.shape == "mirrored" || step.shape == "twin-spiral";
  std::vector<std::string> families = twoAllowed ? ALL : ONE_PATH;
  if (step.level < 60) families.resize(6);
  for (int attempt = 0; attempt < 60; ++attempt) {
    std::mt19937_64 rng(seed * 1000003ull + static_cast<std::uint64_t>(step.level) * 7919ull + static_cast<std::uint64_t>(attempt));
    std::string shape = step.shape;
    if (attempt >= 10) {
      const auto it = std::find(families.begin(), families.end(), step.shape);
      const std::size_t at = it == families.end() ? 0 : static_cast<std::size_t>(it - families.begin());
      shape = families[(at + static_cast<std::size_t>(attempt / 10)) % families.size()];
    }
    const Layout layout = MakeLayout(shape, rng, wish);
    std::vector<Points> waypoints;
    float shortest = 1e9f;
    for (const Points& p : layout.paths) {
      waypoints.push_back(cp::SampleCatmullRomWaypoints(p));
      shortest = std::min(shortest, content::PathLength(waypoints.back()));
    }
    ordered_json f;
    f["$schema"] = "level.schema.json";
    f["speed"] = Round2(step.speed - (layout.paths.size() > 1 ? 0.06f : 0.0f));
    f["numPaths"] = static_cast<int>(layout.paths.size());
    // Two chains bring twice the balls: one colour fewer keeps them as hard as one.
    f["colorball"] = layout.paths.size() > 1 ? std::max(3, step.colours - 1) : step.colours;
    f["maxSameBalls"] = 4;
    f["sameBallCoef"] = step.quiet ? 240 : 200;
    // Quiet levels late in the game drop items more often.
    if (step.quiet && step.level >= 60) f["itemConfig"] = {{"maxItems", 6}, {"randomCoef", 40}, {"minExplodeBalls", 4}, {"gapTime", 9}};
    f["attacks"] = Waves(step, shortest, rng);
    f["shooterType"] = layout.shooter;
    f["cannonPosition"] = ordered_json::array({Round2(layout.cannon.x), Round2(layout.cannon.y), 0});
    f["score"] = 3000 + 100 * step.level;  // a first guess; the balance sets the real target
    ordered_json paths = ordered_json::array();
    for (const Points& p : layout.paths) {
      ordered_json nodes = ordered_json::array();
      for (const cp::Vec3& q : p) nodes.push_back(Point(q));
      paths.push_back({{"nodes", nodes}});
    }
    f["paths"] = paths;
    ordered_json objects = ordered_json::array();
    Board board(waypoints, layout, wish.top);
    bool placedAll = true;
    for (const std::string& enemy : step.enemies) {
      if (enemy == "BanOTren2") {
        objects.push_back(Placed(enemy, P(0.0f, 4.45f), rng));
        continue;
      }
      // Spread out: the free spot farthest from what stands already, in the upper board first.
      const std::optional<cp::Vec3> at = board.Take(rng);
      if (!at) {
        placedAll = false;
        break;
      }
      objects.push_back(Placed(enemy, *at, rng));
    }
    for (const std::string& feature : step.features) placedAll = placedAll && AddFeature(feature, board, objects, rng);
    // From 21 on the level scene's background changer picks the backdrop by level range.
    f["quad"] = ordered_json::object();
    if (step.level < 21) f["quad"]["backdrop"] = BACKDROP_NAMES[step.level % 7];
    f["quad"]["objects"] = objects;
    out.file = f;
    out.shape = shape;
    out.attempts = attempt + 1;
    out.faults.clear();
    if (!placedAll) {
      out.faults.push_back("no free spot for every enemy and set piece");
      continue;
    }
    std::optional<content::LevelFile> read = Read(f, out.faults);
    if (!read) continue;
    out.faults = content::CheckLevelRules(*read);
    if (out.faults.empty()) return out;
  }
  return out;
}

std::string LevelText(const ordered_json& file) {
  std::string text = file.dump(2);
  // Points on one line: [x, y] and [x, y, z].
  static const std::regex point(R"(\[\s*(-?[0-9.eE+-]+),\s*(-?[0-9.eE+-]+)(,\s*(-?[0-9.eE+-]+))?\s*\])");
  text = std::regex_replace(text, point, "[$1, $2$3]");
  return text + "\n";
}

int GenerateLevels(int from, int to, std::uint64_t seed, const std::string& outDir, bool overwrite) {
  int failed = 0;
  std::error_code ec;
  std::filesystem::create_directories(outDir, ec);
  for (int level = from; level <= to; ++level) {
    const RampStep step = RampFor(level);
    const std::string path = content::LevelFilePath(outDir, level);
    if (!overwrite && std::filesystem::exists(path)) {
      std::printf("level %3d: %s exists, kept (--overwrite replaces it)\n", level, path.c_str());
      continue;
    }
    const GeneratedLevel g = GenerateLevel(step, seed);
    if (!g.faults.empty()) {
      std::fprintf(stderr, "level %3d: no draft passed the rules; the last said: %s\n", level, g.faults.front().c_str());
      ++failed;
      continue;
    }
    std::ofstream(path) << LevelText(g.file);
    std::printf("level %3d: %-11s speed %.2f colours %d waves %d enemies %zu%s%s (%d drafts)\n", level, g.shape.c_str(),
                static_cast<double>(step.speed), step.colours, step.waves, step.enemies.size(),
                step.note.empty() ? "" : ", ", step.note.c_str(), g.attempts);
  }
  return failed > 0 ? 1 : 0;
}

}  // namespace chainpop
