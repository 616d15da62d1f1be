/*
 * Works out which levels use each kind of thing. KindCoverage first lists the kinds from the
 * catalogues of the readers and from the tables here, each with no levels. It then walks the
 * levels in ascending number and adds each number to the kinds found in that level's objects,
 * movers, waves and cannon. A kind that no level uses therefore stays in the result with an empty
 * list.
 */
#include "content/levels/LevelCoverage.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "content/levels/BossMoves.h"
#include "content/levels/BossObjects.h"
#include "content/levels/LevelMovers.h"
#include "content/levels/LevelObjects.h"
#include "shooter/BallShooter.h"

namespace content {

namespace {

// The chain balls a wave can bring, by the token or the count that makes them.
struct BallKind {
  // The name reported for the kind. A null token means that Iced decides instead of a comparison.
  const char* name;
  const char* token;
  // The wave's count for this ball when the wave has no list. Null means such a wave can't be
  // credited with it.
  int Attack::*count;
};
const BallKind BALL_KINDS[] = {{"Hidden", "h", &Attack::numHidden}, {"Black", "b", &Attack::numBlack},
                               {"Ghost", "g", &Attack::numGhost},   {"Stone", "s", &Attack::numStone},
                               {"BombTime", "a", nullptr},          {"Ice", nullptr, nullptr}};

std::vector<std::string> Tokens(const std::string& list) {
  std::vector<std::string> tokens;
  std::istringstream in(list);
  for (std::string t; in >> t;) tokens.push_back(t);
  return tokens;
}

// An ice-covered ball: a token with an "i" and a digit after it.
bool Iced(const std::string& token) {
  // Only the first "i" is looked at: "2i3" counts, "i" alone does not. The cast is needed because
  // isdigit is undefined for negative char values.
  const std::size_t i = token.find('i');
  return i != std::string::npos && i + 1 < token.size() && std::isdigit(static_cast<unsigned char>(token[i + 1]));
}

// A wave with a list is judged by its tokens alone and one without by its counts, so numHidden of
// 3 beside a list adds nothing. A token must match whole: "hi2" counts as Ice but not as Hidden.
bool Brings(const LevelFile& level, const BallKind& kind) {
  for (const Attack& wave : level.attacks.attacks) {
    if (wave.listBalls.empty()) {
      if (kind.count && wave.*kind.count > 0) return true;
      continue;
    }
    for (const std::string& t : Tokens(wave.listBalls))
      if (kind.token ? t == kind.token : Iced(t)) return true;
  }
  return false;
}

}  // namespace

std::vector<std::string> MoverKindNames() {
  // The reader names every kind it knows when it refuses one: that list is the catalogue.
  std::vector<std::string> faults;
  // A kind given as a number can't be a known name, which draws the refusal. The parsing below
  // depends on its wording: "expected one of A, B, found 0" gives A and B. If either phrase
  // changes, the result is empty.
  CheckMovers(nlohmann::json::array({{{"kind", 0}}}), "m", faults);
  std::vector<std::string> names;
  const std::string lead = "expected one of ", tail = ", found ";
  if (faults.empty()) return names;
  const std::string& f = faults.front();
  const std::size_t from = f.find(lead), to = f.rfind(tail);
  if (from == std::string::npos || to == std::string::npos || to < from) return names;
  std::istringstream in(f.substr(from + lead.size(), to - from - lead.size()));
  for (std::string name; std::getline(in, name, ',');) {
    // For a piece of spaces only, the search returns npos and the erase empties the name, so the
    // next line drops it.
    name.erase(0, name.find_first_not_of(' '));
    if (!name.empty()) names.push_back(name);
  }
  return names;
}

std::vector<KindUse> KindCoverage(const std::vector<std::pair<int, const LevelFile*>>& levels) {
  std::vector<KindUse> uses;
  for (const auto& [name, kind] : LevelObjectKinds()) uses.push_back({"placed", name, name.rfind("BossManager", 0) == 0, {}});
  for (const std::string& name : MoverKindNames()) uses.push_back({"mover", name, false, {}});
  for (const BallKind& b : BALL_KINDS) uses.push_back({"ball", b.name, false, {}});
  for (const char* sliding : {"Up", "Down"}) uses.push_back({"cannon", sliding, false, {}});
  for (const std::string& name : BossMoveKindNames()) uses.push_back({"moves", name, true, {}});
  for (const std::string& name : BossAppearKindNames()) uses.push_back({"appear", name, true, {}});
  std::map<std::pair<std::string, std::string>, std::size_t> index;
  // Positions rather than pointers, filled in once the list has its final length.
  for (std::size_t i = 0; i < uses.size(); ++i) index[{uses[i].group, uses[i].kind}] = i;
  // Ignores a kind that is not in the catalogue. Comparing with the last number alone is enough to
  // avoid duplicates because levels arrive in ascending order: three bosses of one kind on level
  // 10 add 10 once.
  auto mark = [&](const std::string& group, const std::string& kind, int level) {
    auto it = index.find({group, kind});
    if (it == index.end()) return;
    std::vector<int>& l = uses[it->second].levels;
    if (l.empty() || l.back() != level) l.push_back(level);
  };
  std::vector<std::pair<int, const LevelFile*>> sorted = levels;
  std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [n, level] : sorted) {
    for (const PlacedObject& o : level->objects) {
      mark("placed", o.templateName, n);
      // A boss names its routine and the way it comes on in its settings.
      for (const char* group : {"moves", "appear"}) {
        // Settings must not be null here; ReadQuad sets an empty object when the file gives none.
        // Movers may be null, which is why they are tested below.
        const auto it = o.settings->find(group);
        if (it != o.settings->end() && it->is_object() && it->contains("kind") && (*it)["kind"].is_string())
          mark(group, (*it)["kind"].get<std::string>(), n);
      }
      if (o.movers)
        for (const auto& m : *o.movers)
          if (m.is_object() && m.contains("kind") && m["kind"].is_string()) mark("mover", m["kind"].get<std::string>(), n);
    }
    for (const BallKind& b : BALL_KINDS)
      if (Brings(*level, b)) mark("ball", b.name, n);
    // Rotate is the plain cannon and has no entry. Name must give the same "Up" and "Down" as the
    // list above for the mark to land.
    if (level->attacks.shooterType != BallShooter::Type::Rotate) mark("cannon", BallShooter::Name(level->attacks.shooterType), n);
  }
  return uses;
}

}  // namespace content
