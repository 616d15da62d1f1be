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
// A lower top where a shooter floats under the top bar.
constexpr float TOP_UNDER_SHOOTER = 3.3f;

struct Layout {
  std::vector<Points> paths;
  cp::Vec3 cannon{0.0f, -4.6f, 0.0f};
  std::string shooter = "Rotate";
};

cp::Vec3 P(float x, float y) { return {x, y, 0.0f}; }

float Uniform(std::mt19937_64& rng, float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); }
int Pick(std::mt19937_64& rng, int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); }

// Rows from the top down, turning at the sides; `slant` tilts alternate rows into a zig-zag.
Layout Serpentine(std::mt19937_64& rng, float top, float slant) {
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
  if (Pick(rng, 0, 1) == 0) {
    l.shooter = "Up";
    l.cannon = P(0.0f, -5.0f);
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
  const float rIn = 1.35f;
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
    const float x = -3.0f + 1.0f * static_cast<float>(c);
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

Layout MakeLayout(const std::string& shape, std::mt19937_64& rng, float top) {
  if (shape == "serpentine") return Serpentine(rng, top, 0.0f);
  if (shape == "zigzag") return Serpentine(rng, top, Uniform(rng, 0.5f, 0.8f));
  if (shape == "spiral") return Spiral(rng, 1);
  if (shape == "twin-spiral") return Spiral(rng, 2);
  if (shape == "mirrored") return Mirrored(top);
  return DoubleLoop(rng, top);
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
    const int most = std::max(6, first ? room * 7 / 10 : room / 2);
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

float Distance2(const cp::Vec3& a, const cp::Vec3& b) { return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y); }

// Spots of the board at least `clear` from every path and from the cannon, for placed objects.
std::vector<cp::Vec3> FreeSpots(const std::vector<Points>& waypoints, const cp::Vec3& cannon, float clear, float top) {
  std::vector<cp::Vec3> spots;
  for (float y = top - 0.2f; y >= -3.4f; y -= 0.35f)
    for (float x = -2.8f; x <= 2.81f; x += 0.35f) {
      const cp::Vec3 p = P(x, y);
      if (Distance2(p, cannon) < 2.0f * 2.0f) continue;
      bool ok = true;
      for (const Points& w : waypoints)
        for (const cp::Vec3& q : w) ok = ok && Distance2(p, q) >= clear * clear;
      if (ok) spots.push_back(p);
    }
  return spots;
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
      s = {level, 0.44f, 4, 2, 26, 10, 1, 0, 0, 0, 0, 1, 0, true, "zigzag", {}, "quiet level after two paths"};
      break;
    case 14:
      s = {level, 0.46f, 5, 2, 26, 12, 0, 0, 0, 0, 3, 1, 0, false, "spiral", {"Ban"}, "ice-covered balls come in"};
      break;
    case 15:
      s = {level, 0.44f, 5, 2, 24, 10, 0, 1, 0, 0, 0, 1, 0, false, "double-loop", {"SpriteBan"}, "black balls"};
      break;
    case 16:
      s = {level, 0.42f, 4, 2, 26, 10, 1, 0, 0, 0, 0, 1, 0, true, "serpentine", {}, "quiet level"};
      break;
    case 17:
      s = {level, 0.45f, 5, 2, 18, 8, 1, 0, 0, 0, 2, 1, 0, false, "twin-spiral", {"Ban1"}, "two interleaved paths with ice"};
      break;
    default:
      s = {level, 0.48f, 5, 3, 28, 12, 0, 1, 0, 1, 2, 2, 0, false, "zigzag", {"BanSkull"}, "hard level before the bosses"};
      break;
  }
  return s;
}

RampStep RampFor(int level) {
  if (level >= 13 && level <= 18) return EarlyStep(level);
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
  const bool floating = std::find(step.enemies.begin(), step.enemies.end(), "BanOTren2") != step.enemies.end();
  const float top = floating ? TOP_UNDER_SHOOTER : TOP;
  for (int attempt = 0; attempt < 40; ++attempt) {
    std::mt19937_64 rng(seed * 1000003ull + static_cast<std::uint64_t>(step.level) * 7919ull + static_cast<std::uint64_t>(attempt));
    // After ten failed drafts of its own family a level takes the next one.
    static const char* const FAMILIES[] = {"serpentine", "spiral", "mirrored", "zigzag", "twin-spiral", "double-loop"};
    std::string shape = step.shape;
    if (attempt >= 10) {
      const auto* it = std::find(std::begin(FAMILIES), std::end(FAMILIES), step.shape);
      shape = FAMILIES[((it - std::begin(FAMILIES)) + attempt / 10) % 6];
    }
    const Layout layout = MakeLayout(shape, rng, top);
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
    std::vector<cp::Vec3> spots = FreeSpots(waypoints, layout.cannon, 0.95f, top);
    std::vector<cp::Vec3> taken;
    bool placedAll = true;
    for (const std::string& enemy : step.enemies) {
      if (enemy == "BanOTren2") {
        objects.push_back(Placed(enemy, P(0.0f, 4.45f), rng));
        continue;
      }
      // Spread out: the free spot farthest from what stands already, in the upper board first.
      const cp::Vec3* best = nullptr;
      float bestScore = -1e9f;
      for (const cp::Vec3& s : spots) {
        float nearest = 9.0f;
        for (const cp::Vec3& t : taken) nearest = std::min(nearest, std::sqrt(Distance2(s, t)));
        const float score = std::min(nearest, 3.0f) + 0.15f * s.y + Uniform(rng, 0.0f, 0.3f);
        if (score > bestScore) {
          bestScore = score;
          best = &s;
        }
      }
      if (!best) {
        placedAll = false;
        break;
      }
      taken.push_back(*best);
      objects.push_back(Placed(enemy, *best, rng));
    }
    // From 21 on the level scene's background changer picks the backdrop by level range.
    f["quad"] = ordered_json::object();
    if (step.level < 21) f["quad"]["backdrop"] = BACKDROP_NAMES[step.level % 7];
    f["quad"]["objects"] = objects;
    out.file = f;
    out.shape = shape;
    out.attempts = attempt + 1;
    out.faults.clear();
    if (!placedAll) {
      out.faults.push_back("no free spot for every enemy");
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
