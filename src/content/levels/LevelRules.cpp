/*
 * Holds a read level against the limits of the 9:16 screen and gathers one line of text per fault.
 * The paths are sampled once into waypoint lines, and the checks then treat each line as straight
 * stretches, measured in x and y only. Small geometry helpers give the distances between points,
 * stretches and boxes. The checks share nothing but the level and the fault list, so their order
 * decides only the order of the report. Path faults name the nearest control point instead of the
 * sampled waypoint, since the level file holds control points.
 */
#include "content/levels/LevelRules.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "chain/Sphere.h"
#include "shooter/BallShooter.h"
#include "content/art/Art.h"
#include "platform/tween/CatmullRom.h"

namespace content {

namespace {

// Waypoints are where ball centres travel, so the limits below move an edge inwards by this much
// to keep the whole ball clear.
constexpr float R = Sphere::RADIUS;
// Two stretches closer than this would show balls on top of each other.
constexpr float BALL = 2.0f * R;
// Stretches of one path nearer than this along the path are neighbours, not a crossing: a bend
// as tight as two balls side by side is about this long.
constexpr float NEIGHBOUR_ARC = 4.0f * R;


// Rounds for messages only; the checks compare the full floats. snprintf cuts a huge value to the
// buffer instead of running past it.
std::string Num(float v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(v));
  return buffer;
}

std::string Point(const cp::Vec3& p) { return "(" + Num(p.x) + ", " + Num(p.y) + ")"; }

// The control point a waypoint was sampled nearest to: what a designer edits.
std::size_t NearestNode(const std::vector<cp::Vec3>& nodes, const cp::Vec3& p) {
  // Squared distances order the nodes just as real ones would, so no root is taken. On a tie the
  // earlier node stays, and an empty list gives 0.
  std::size_t best = 0;
  float bestD = 1e30f;
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const cp::Vec3 d = nodes[i] - p;
    const float dd = d.x * d.x + d.y * d.y;
    if (dd < bestD) {
      bestD = dd;
      best = i;
    }
  }
  return best;
}

// Projects p onto the line through a and b, then clamps t so the nearest point stays on the
// stretch. A stretch of no length takes t = 0 and gives the plain distance to a, which
// CheckCannonClear uses for the last waypoint.
float PointSegment(const cp::Vec3& p, const cp::Vec3& a, const cp::Vec3& b) {
  const float dx = b.x - a.x, dy = b.y - a.y;
  const float len2 = dx * dx + dy * dy;
  float t = len2 > 0.0f ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0.0f;
  t = std::clamp(t, 0.0f, 1.0f);
  const float ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y;
  return std::sqrt(ex * ex + ey * ey);
}

// Two stretches cross when each has its ends on opposite sides of the other. For (0,0)-(2,0) and
// (1,-1)-(1,1) the sides are -2, 2 and 2, -2, so they cross. A side of 0 counts as not positive,
// so stretches lying on one line give false; the callers' end-point distances then report the
// touch as 0.
bool Crosses(const cp::Vec3& a, const cp::Vec3& b, const cp::Vec3& c, const cp::Vec3& d) {
  auto side = [](const cp::Vec3& p, const cp::Vec3& q, const cp::Vec3& r) {
    return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
  };
  const float s1 = side(a, b, c), s2 = side(a, b, d), s3 = side(c, d, a), s4 = side(c, d, b);
  return ((s1 > 0) != (s2 > 0)) && ((s3 > 0) != (s4 > 0));
}

// Distance from a stretch of path to a box (0 when it runs through it).
float SegmentBox(const cp::Vec3& a, const cp::Vec3& b, const BoardCover& box) {
  auto inside = [&](const cp::Vec3& p) { return p.x >= box.left && p.x <= box.right && p.y >= box.bottom && p.y <= box.top; };
  // Needed before the edge loop: a stretch wholly inside the box crosses no edge and would
  // otherwise get its distance to the border.
  if (inside(a) || inside(b)) return 0.0f;
  // The corners go round the box in order, so c[i] and the next one always form an edge, never a
  // diagonal.
  const cp::Vec3 c[4] = {{box.left, box.bottom, 0.0f}, {box.right, box.bottom, 0.0f}, {box.right, box.top, 0.0f}, {box.left, box.top, 0.0f}};
  float d = 1e30f;
  for (int i = 0; i < 4; ++i) {
    const cp::Vec3& e0 = c[i];
    const cp::Vec3& e1 = c[(i + 1) % 4];
    if (Crosses(a, b, e0, e1)) return 0.0f;
    // Only the edge's first corner is measured against the stretch; the four turns together cover
    // every corner.
    d = std::min({d, PointSegment(e0, a, b), PointSegment(a, e0, e1), PointSegment(b, e0, e1)});
  }
  return d;
}

float SegmentSegment(const cp::Vec3& a, const cp::Vec3& b, const cp::Vec3& c, const cp::Vec3& d) {
  // When two straight stretches do not cross, their closest approach is at an end of one of them,
  // so four end-point distances are enough.
  if (Crosses(a, b, c, d)) return 0.0f;
  return std::min({PointSegment(a, c, d), PointSegment(b, c, d), PointSegment(c, a, b), PointSegment(d, a, b)});
}

// Distance along the path from its entrance to each waypoint.
std::vector<float> Arc(const std::vector<cp::Vec3>& w) {
  // Holds one entry per waypoint, starting at 0, so entries can be subtracted to get the length
  // between two waypoints. No waypoints give an empty result, which PathLength handles.
  std::vector<float> arc(w.size(), 0.0f);
  for (std::size_t i = 1; i < w.size(); ++i) {
    const cp::Vec3 d = w[i] - w[i - 1];
    arc[i] = arc[i - 1] + std::sqrt(d.x * d.x + d.y * d.y);
  }
  return arc;
}

// The most balls a wave can bring onto a path.
int MostBalls(const Attack& wave) {
  // A written list of balls takes precedence over ballTo, even a list of nothing but whitespace,
  // which counts as 0 balls.
  if (!wave.listBalls.empty()) {
    std::string trimmed = wave.listBalls;
    while (!trimmed.empty() && std::isspace(static_cast<unsigned char>(trimmed.back()))) trimmed.pop_back();
    std::size_t start = 0;
    while (start < trimmed.size() && std::isspace(static_cast<unsigned char>(trimmed[start]))) ++start;
    if (start >= trimmed.size()) return 0;
    int n = 1;
    // Counts the separators between the trimmed ends: "1 2 3" has two, so n goes from 1 to 3.
    // Untrimmed, a trailing newline would add a ball that is not there.
    for (std::size_t i = start; i < trimmed.size(); ++i) n += std::isspace(static_cast<unsigned char>(trimmed[i])) ? 1 : 0;
    return n;
  }
  return std::max(wave.ballTo, 1);
}

// Made for a single Run: it keeps a reference to the level, which must outlive it, and Run moves
// the fault list out.
class Rules {
 public:
  explicit Rules(const LevelFile& level) : level_(level) {}

  std::vector<std::string> Run() {
    // The smaller count keeps the index inside level_.paths when numPaths and the listed paths
    // differ; paths beyond numPaths are not checked.
    const int paths = std::min<int>(level_.attacks.numPaths, static_cast<int>(level_.paths.size()));
    std::vector<std::vector<cp::Vec3>> waypoints;
    for (int i = 0; i < paths; ++i) waypoints.push_back(cp::SampleCatmullRomWaypoints(level_.paths[i]));
    // The fallback height of -4.6 lies above LOWEST_CANNON_Y (-4.67), so a level that names no
    // cannon position passes CheckCannon.
    const cp::Vec3 cannon = level_.attacks.cannonPosition.value_or(cp::Vec3(0.0f, -4.6f, 0.0f));
    CheckCannon(cannon);
    for (int i = 0; i < paths; ++i) {
      CheckArea(i, waypoints[i]);
      CheckCannonClear(i, waypoints[i], cannon);
      CheckCovers(i, waypoints[i]);
      CheckWaves(i, waypoints[i]);
    }
    CheckSpacing(waypoints);
    CheckPlacedClear();
    CheckLooks();
    return std::move(faults_);
  }

 private:
  void Fault(const std::string& field, const std::string& message) {
    faults_.push_back(level_.fileName + ": " + field + ": " + message);
  }
  std::string NodeField(int path, const cp::Vec3& p) const {
    return "paths[" + std::to_string(path) + "].nodes[" + std::to_string(NearestNode(level_.paths[path], p)) + "]";
  }

  // Works in two steps. A place outside the play area gets one fault and stops there; a place
  // inside may still be too low. At y -4.80 the centre is above the footer's top (-5.08), but 0.41
  // lower the cannon reaches -5.21, so the second test reports it.
  void CheckCannon(const cp::Vec3& c) {
    if (std::fabs(c.x) > SCREEN_HALF_WIDTH || c.y > HEADER_BOTTOM || c.y < FOOTER_TOP) {
      Fault("cannonPosition", "expected a place on the play area between the top bar and the footer (x within ±" +
                                  Num(SCREEN_HALF_WIDTH) + ", y " + Num(FOOTER_TOP) + " to " + Num(HEADER_BOTTOM) +
                                  "), found " + Point(c));
      return;
    }
    // The slack lets a file's -4.67 through whichever way its float rounds.
    if (c.y < LOWEST_CANNON_Y - 1e-4f)
      Fault("cannonPosition", "the cannon sinks into the booster footer at " + Point(c) + " (its turret and the next ball reach " +
                                  Num(CANNON_BOTTOM) + " below its centre and the footer's top is at y " + Num(FOOTER_TOP) +
                                  ": y " + Num(LOWEST_CANNON_Y) + " or above expected)");
  }

  // One fault per path and edge: the first waypoint that leaves the area.
  void CheckArea(int path, const std::vector<cp::Vec3>& w) {
    // Testing waypoints alone is enough here, because a straight stretch reaches its furthest x
    // and y at its ends. A flag per edge lets one path report several edges, each once.
    bool side = false, top = false, header = false, footer = false;
    for (const cp::Vec3& p : w) {
      if (!side && std::fabs(p.x) > SCREEN_HALF_WIDTH - R) {
        side = true;
        Fault(NodeField(path, p), "the path leaves the screen at the side near " + Point(p) + " (balls need |x| ≤ " +
                                      Num(SCREEN_HALF_WIDTH - R) + " at 9:16)");
      }
      // With a radius of 0.26 the screen limit is 6.14 and the top bar's is 4.84: y 6.3 is off the
      // screen, y 5.0 is under the bar. The bar and footer branches repeat the screen limit
      // because, once `top` is set, later points off the screen fall through to them and would be
      // reported again as the wrong fault.
      if (!top && (p.y > SCREEN_HALF_HEIGHT - R || p.y < -SCREEN_HALF_HEIGHT + R)) {
        top = true;
        Fault(NodeField(path, p), "the path leaves the screen at the top or bottom near " + Point(p));
      } else if (!header && p.y > HEADER_BOTTOM - R && p.y <= SCREEN_HALF_HEIGHT - R) {
        header = true;
        Fault(NodeField(path, p), "the path runs under the top bar near " + Point(p) + " (balls need y ≤ " +
                                      Num(HEADER_BOTTOM - R) + ")");
      } else if (!footer && p.y < FOOTER_TOP + R && p.y >= -SCREEN_HALF_HEIGHT + R) {
        footer = true;
        Fault(NodeField(path, p), "the path runs under the booster footer near " + Point(p) + " (balls need y ≥ " +
                                      Num(FOOTER_TOP + R) + ")");
      }
    }
  }

  void CheckCannonClear(int path, const std::vector<cp::Vec3>& w, const cp::Vec3& cannon) {
    // A sliding cannon is tested by height alone, since it may stand anywhere along its row. At y
    // -4.6 the band runs from -5.31 to -3.40.
    if (level_.attacks.shooterType != BallShooter::Type::Rotate) {
      // The band the sliding cannon sweeps: its turret below the row, its barrel above it.
      const float low = cannon.y - CANNON_CLEARANCE, high = cannon.y + CANNON_REACH;
      for (std::size_t i = 0; i < w.size(); ++i) {
        const cp::Vec3& b = w[i + 1 < w.size() ? i + 1 : i];
        // A stretch is clear only if both ends lie below the band or both above it, so one that
        // jumps right across is caught although neither end is inside.
        if (std::max(w[i].y, b.y) < low || std::min(w[i].y, b.y) > high) continue;
        Fault(NodeField(path, w[i]), "the path runs through the sliding cannon's row near " + Point(w[i]) +
                                         " (the cannon slides at y " + Num(cannon.y) + " with its barrel up: balls need y above " +
                                         Num(high) + " or below " + Num(low) + ")");
        return;
      }
      return;
    }
    for (std::size_t i = 0; i < w.size(); ++i) {
      // Measures the stretch to the next waypoint, not just the waypoint, so a long stretch
      // passing close between two samples is noticed. The last waypoint is paired with itself.
      const float d = i + 1 < w.size() ? PointSegment(cannon, w[i], w[i + 1]) : PointSegment(cannon, w[i], w[i]);
      if (d < CANNON_REACH) {
        Fault(NodeField(path, w[i]), "the path runs under the cannon's barrel at " + Point(cannon) + " (" + Num(d) +
                                         " from its centre; the barrel turns with the aim, so at least " +
                                         Num(CANNON_REACH) + " expected)");
        return;
      }
    }
  }

  // Placed bodies keep clear of the interface over the board: one fault per object, at the first
  // cover its body (or a point it moves to) reaches under.
  void CheckPlacedClear() {
    for (std::size_t i = 0; i < level_.objects.size(); ++i) {
      const PlacedObject& o = level_.objects[i];
      const float radius = PlacedBodyRadius(o.templateName);
      // A radius of 0 marks a kind with no body at its position, so its route is not looked at
      // either.
      if (radius <= 0.0f) continue;
      std::vector<std::pair<std::string, cp::Vec3>> spots = {{"position", o.position}};
      // A top shooter glides between the waypoints of its `mover`, a boss between those of its `moves`.
      for (const char* route : {"mover", "moves"}) {
        // Routes are optional, and whatever does not have the expected shape is passed over
        // without a fault. contains has to come before operator[], which must not read an absent
        // key from a const json.
        if (!o.settings || !o.settings->contains(route) || !(*o.settings)[route].is_object()) continue;
        const auto& m = (*o.settings)[route];
        for (const char* key : {"A", "B", "C"})
          if (m.contains(key) && m[key].is_array() && m[key].size() >= 2 && m[key][0].is_number() && m[key][1].is_number())
            spots.push_back({"settings." + std::string(route) + "." + key, cp::Vec3(m[key][0].get<float>(), m[key][1].get<float>(), 0.0f)});
      }
      // Objects are held against both tables, while for paths CheckArea deals with the bars. The
      // pointers refer to constant tables, so they stay valid.
      std::vector<const BoardCover*> covers;
      for (const BoardCover& c : BOARD_COVERS) covers.push_back(&c);
      for (const BoardCover& c : BAR_COVERS) covers.push_back(&c);
      bool found = false;
      for (const auto& [key, p] : spots) {
        for (const BoardCover* c : covers) {
          if (found || (*c->placedBy && !Places(c->placedBy))) continue;
          // Each gap is 0 while the point is within the box's span on that axis. A body of 0.5 at
          // (-1.5, 4.0) is 0.25 right of the rubies counter and 0.34 below it, so d is about 0.42
          // and it is reported. A distance equal to the radius passes.
          const float dx = std::max({c->left - p.x, 0.0f, p.x - c->right});
          const float dy = std::max({c->bottom - p.y, 0.0f, p.y - c->top});
          const float d = std::sqrt(dx * dx + dy * dy);
          if (d >= radius) continue;
          found = true;
          Fault("quad.objects[" + std::to_string(i) + "]." + key,
                "the " + o.templateName + " at " + Point(p) + " stands under " + c->name + " (its body reaches " +
                    Num(radius) + "; keep it that far from x " + Num(c->left) + " to " + Num(c->right) + ", y " +
                    Num(c->bottom) + " to " + Num(c->top) + ")");
        }
        if (found) break;
      }
    }
  }

  // One fault per path and cover: where the path first comes within a ball's radius of it.
  void CheckCovers(int path, const std::vector<cp::Vec3>& w) {
    for (const BoardCover& cover : BOARD_COVERS) {
      if (*cover.placedBy && !Places(cover.placedBy)) continue;
      for (std::size_t i = 0; i < w.size(); ++i) {
        // Measures whole stretches, since one can cut a cover's corner with both its waypoints
        // clear of it.
        const float d = SegmentBox(w[i], w[i + 1 < w.size() ? i + 1 : i], cover);
        if (d >= R) continue;
        Fault(NodeField(path, w[i]), "the path runs under " + std::string(cover.name) + " near " + Point(w[i]) +
                                         " (balls need to keep " + Num(R) + " from x " + Num(cover.left) + " to " +
                                         Num(cover.right) + ", y " + Num(cover.bottom) + " to " + Num(cover.top) + ")");
        break;
      }
    }
  }

  bool Places(const std::string& templateName) const {
    for (const PlacedObject& o : level_.objects)
      if (o.templateName == templateName) return true;
    return false;
  }

  // Pairs of stretches closer than a ball: on two paths anywhere, on one path where they are not
  // neighbours along it. One fault per pair of paths, at the first place found.
  void CheckSpacing(const std::vector<std::vector<cp::Vec3>>& paths) {
    for (std::size_t a = 0; a < paths.size(); ++a)
      for (std::size_t b = a; b < paths.size(); ++b) {
        const auto& wa = paths[a];
        const auto& wb = paths[b];
        const std::vector<float> arcA = Arc(wa), arcB = Arc(wb);
        bool found = false;
        // Written as i + 1 < size because size - 1 would wrap round to a huge number for a path
        // without waypoints.
        for (std::size_t i = 0; i + 1 < wa.size() && !found; ++i)
          for (std::size_t j = (a == b ? i + 1 : 0); j + 1 < wb.size() && !found; ++j) {
            // The length of path between the end of stretch i and the start of stretch j. For j =
            // i + 1 it is 0: the two share a waypoint, so their distance of 0 would make every
            // path fault itself.
            if (a == b && arcB[j] - arcA[i + 1] < NEIGHBOUR_ARC) continue;
            const float d = SegmentSegment(wa[i], wa[i + 1], wb[j], wb[j + 1]);
            if (d >= BALL) continue;
            found = true;
            const std::string other = a == b ? "itself" : "path " + std::to_string(b);
            Fault(NodeField(static_cast<int>(a), wa[i]),
                  "the path comes " + Num(d) + " from " + other + " near " + Point(wa[i]) + " and " + Point(wb[j]) +
                      " (at least a ball, " + Num(BALL) + ", expected; level files have no bridges)");
          }
      }
  }

  void CheckWaves(int path, const std::vector<cp::Vec3>& w) {
    const float length = PathLength(w);
    // Rounds down, as part of a spacing holds no ball: a length of 20.7 spacings has room for 20.
    // A wave of 20 needs 21 with its pusher and is reported.
    const int room = static_cast<int>(length / Sphere::SPACING);
    // Run calls this for every path, so each wave must fit each path, and one too long for two
    // paths is reported for both.
    for (std::size_t i = 0; i < level_.attacks.attacks.size(); ++i) {
      const int n = MostBalls(level_.attacks.attacks[i]) + 1;  // the pusher behind the wave
      if (n > room)
        Fault("attacks[" + std::to_string(i) + "]",
              "the wave brings up to " + std::to_string(n) + " balls with its pusher, path " + std::to_string(path) +
                  " holds " + std::to_string(room) + " (" + Num(length) + " units long)");
    }
  }

  void CheckLooks() {
    if (!level_.backdrop.empty()) {
      const std::string& look = level_.backdrop;
      // The looks the art draws; a name ending in a number picks a backdrop by that number.
      const bool named = art::FindBackdrop(look) >= 0;
      // Only the last character is tested, so any name ending in a digit passes without being
      // looked up.
      const bool numbered = !look.empty() && std::isdigit(static_cast<unsigned char>(look.back()));
      if (!named && !numbered) Fault("quad.backdrop", "expected a backdrop look (" + List(art::BackdropNames()) + ", or a name ending in a number), found \"" + look + "\"");
    }
    for (std::size_t i = 0; i < level_.objects.size(); ++i) {
      const PlacedObject& o = level_.objects[i];
      const std::string field = "quad.objects[" + std::to_string(i) + "]";
      // A decoration that leaves out its look is accepted; only a look that is written must be
      // among the known names.
      if (o.templateName == "Decoration" && o.settings->contains("look")) {
        const std::string look = (*o.settings)["look"].get<std::string>();
        const auto& looks = art::DecorationNames();
        if (std::find(looks.begin(), looks.end(), look) == looks.end())
          Fault(field + ".settings.look", "expected a decoration look (" + List(looks) + "), found \"" + look + "\"");
      }
      const cp::Vec3& p = o.position;
      // Tests the position alone, without the body's radius, and for every kind of object,
      // including those CheckPlacedClear skips.
      if (std::fabs(p.x) > SCREEN_HALF_WIDTH || std::fabs(p.y) > SCREEN_HALF_HEIGHT)
        Fault(field + ".position", "expected a place on the screen (x within ±" + Num(SCREEN_HALF_WIDTH) +
                                       ", y within ±" + Num(SCREEN_HALF_HEIGHT) + "), found " + Point(p));
    }
  }

  static std::string List(const std::vector<std::string>& names) {
    std::string s;
    for (const std::string& n : names) s += (s.empty() ? "" : ", ") + n;
    return s;
  }

  const LevelFile& level_;
  std::vector<std::string> faults_;
};

}  // namespace

float PlacedBodyRadius(const std::string& templateName) {
  // rfind from position 0 is a prefix test, so every name starting with BossManager counts. The
  // names below must match in full, which is why "Ban" and "Ban1" are both listed.
  if (templateName.rfind("BossManager", 0) == 0) return 1.2f;
  static const char* const BODIES[] = {"Ban",      "Ban1",       "BanSkull",      "SpriteBan",     "BanOGIua",
                                       "BanOGIua1", "ConBossBanOGiua", "BanOTren2", "BanOTren3", "QuaySung",
                                       "TatHienVatChan", "BombTime", "UltimateIceBoom", "RubyIncrease"};
  for (const char* name : BODIES)
    if (templateName == name) return 0.5f;
  // Any name not listed ends up here and is skipped by CheckPlacedClear, so a new template with a
  // visible body has to be added above to be checked.
  return 0.0f;
}

float PathLength(const std::vector<cp::Vec3>& waypoints) {
  const std::vector<float> arc = Arc(waypoints);
  return arc.empty() ? 0.0f : arc.back();
}

std::vector<std::string> CheckLevelRules(const LevelFile& level) { return Rules(level).Run(); }

}  // namespace content
