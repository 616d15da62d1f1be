/*
 * Holds the list of promoted games, picks one to offer and pays for installations. Start takes the
 * cached list first, settles rewards that are due, then downloads a fresh text that ApplyPromotion
 * parses, caches and puts in `promotes`, which the other methods read. Payment rests on two stored
 * flags per package: the Install click sets one, and Reward sets the other so that UpdatePromotion
 * passes over that package from then on.
 */
#include "economy/PromoteController.h"

#include <nlohmann/json.hpp>

#include "economy/PlainCache.h"
#include "platform/core/Log.h"
#include "platform/debug/DebugHooks.h"
#include "platform/net/Http.h"
#include "platform/scene/Scene.h"
#include "progress/CPlayerPrefs.h"
#include "shell/FirstSceneController.h"
#include "shell/Toast.h"
#include "util/CUtils.h"
#include "util/JsonInput.h"

PromoteController* PromoteController::instance = nullptr;

namespace {

using nlohmann::json;

// One entry; false with `error` naming the field when it is of the wrong form.
bool ReadPromote(const json& e, Promote& p, const std::string& where, std::string& error) {
  if (!e.is_object()) {
    error = where + ": expected an object, found " + JsonExcerpt(e);
    return false;
  }
  // Both readers treat an absent or null key as success and leave the field at its default; they
  // return false only for a value of the wrong kind or range.
  const auto text = [&](const char* key, std::string& out) {
    const auto it = e.find(key);
    if (it == e.end() || it->is_null()) return true;
    if (!it->is_string()) error = where + "." + key + ": expected a text, found " + JsonExcerpt(*it);
    else out = it->get<std::string>();
    return it->is_string();
  };
  const auto integer = [&](const char* key, int& out, std::int64_t lo, std::int64_t hi) {
    const auto it = e.find(key);
    if (it == e.end() || it->is_null()) return true;
    // The unsigned test comes first because a value past the signed 64-bit range would wrap to a
    // negative one. It also refuses anything above 1073741824, whatever `hi` is.
    const bool ok = it->is_number_integer() && !(it->is_number_unsigned() && it->get<std::uint64_t>() > 1u << 30) &&
                    it->get<std::int64_t>() >= lo && it->get<std::int64_t>() <= hi;
    if (!ok) error = where + "." + key + ": expected a whole number from " + std::to_string(lo) + " to " +
                     std::to_string(hi) + ", found " + JsonExcerpt(*it);
    else out = static_cast<int>(it->get<std::int64_t>());
    return ok;
  };
  int type = 0;
  const bool ok = integer("type", type, 0, 1) && text("package", p.package) && text("featureUrl", p.featureUrl) &&
                  integer("featureWidth", p.featureWidth, 0, CUtils::MAX_PICTURE_SIDE) &&
                  integer("featureHeight", p.featureHeight, 0, CUtils::MAX_PICTURE_SIDE) && text("message", p.message) &&
                  integer("rewardType", p.rewardType, 0, 2) && integer("rewardValue", p.rewardValue, 0, 1000000) &&
                  text("rewardMessage", p.rewardMessage);
  // The cast yields a declared PromoteType even after a failure: `type` starts at 0 and is written
  // only when it is 0 or 1.
  p.type = static_cast<PromoteType>(type);
  return ok;
}

}  // namespace

std::optional<std::vector<Promote>> ParsePromotes(const std::string& text, const std::string& source, std::string& error) {
  std::string reason;
  const std::optional<json> parsed = ParseJsonInput(text, reason);
  if (!parsed) {
    error = source + ": " + reason;
    return std::nullopt;
  }
  const json& o = *parsed;
  const auto list = o.is_object() ? o.find("promotes") : o.end();
  if (!o.is_object() || list == o.end() || !list->is_array()) {
    error = source + ": expected an object {\"promotes\": [...]}, found " + JsonExcerpt(o);
    return std::nullopt;
  }
  std::vector<Promote> promotes;
  for (std::size_t i = 0; i < list->size(); ++i) {
    // The limit counts accepted entries, not positions. With 20 entries of which the first two are
    // malformed, entries 0 to 17 are read and the loop stops at 18.
    if (promotes.size() == PromoteController::MAX_PROMOTES) {
      cp::log::Warn("{}: promotes: {} entries, only the first {} are used", source, list->size(),
                    PromoteController::MAX_PROMOTES);
      break;
    }
    Promote p;
    std::string problem;
    if (ReadPromote((*list)[i], p, source + ": promotes[" + std::to_string(i) + "]", problem)) promotes.push_back(p);
    else cp::log::Warn("{}; that entry is left out", problem);
  }
  return promotes;
}

PromoteController::~PromoteController() {
  // Cleared only when it still points here, so that the end of an older controller does not
  // unregister a newer one.
  if (instance == this) instance = nullptr;
}

void PromoteController::Awake() {
  instance = this;
  // Captures nothing and looks up `instance` at each call, so it answers false once the controller
  // is gone.
  FirstSceneController::getPromote = [] {
    return instance && instance->GetPromote(PromoteType::QuitDialog).has_value();
  };
  scene().debug().AddDumpSection("promotes", [this](json& dump) {
    json list = json::array();
    if (promotes)
      for (const Promote& p : *promotes)
        list.push_back({{"package", p.package}, {"type", static_cast<int>(p.type)}, {"cached", CUtils::IsCacheExists(p.featureUrl)}});
    dump["promotes"] = list;
  }, &object());
}

void PromoteController::Start() {
  // Has to run before UpdatePromotion, which sees only packages in `promotes` and would find none
  // before the cached list is loaded.
  GetPromotes();
  UpdatePromotion();
  StartRoutine(GetDataFromServer(rootUrl + versionAPI + "/promote.txt",
                                 [this](const std::string& data) { ApplyPromotion(data); }, cp::net::TEXT_BODY_CAP));
}

void PromoteController::OnDestroy() {
  if (instance == this) instance = nullptr;
  FirstSceneController::getPromote = nullptr;
}

void PromoteController::OnApplicationPause(bool paused) {
  // The return to the game is when an installation made in the store can first be noticed.
  if (!paused) UpdatePromotion();
}

const std::optional<std::vector<Promote>>& PromoteController::GetPromotes() {
  if (promotes) return promotes;
  const std::string key = KeyPref();
  // With no cached text `promotes` stays empty, which is the normal state of a first start and
  // gets no warning.
  if (!CPlayerPrefs::HasKey(key)) return promotes;
  std::string error;
  promotes = ParsePromotes(PlainCache::Read(key), key + " (cached promotion list)", error);
  if (!promotes) cp::log::Warn("{}; no game is promoted until a good list arrives", error);
  return promotes;
}

void PromoteController::ApplyPromotion(const std::string& data) {
  std::string error;
  std::optional<std::vector<Promote>> parsed = ParsePromotes(data, rootUrl + versionAPI + "/promote.txt", error);
  if (!parsed) {
    cp::log::Warn("{}; the promotion list in use stays", error);
    return;
  }
  // The text is cached as received, but only after it parsed, so a bad download cannot replace a
  // good cached list. The key contains versionAPI, which keeps the lists of different versions
  // apart.
  PlainCache::Write(KeyPref(), data);
  promotes = std::move(parsed);
  cp::log::Info("promotion: the server's list is in use ({} games)", promotes->size());
  CacheFeature();
}

void PromoteController::CacheFeature() {
  if (!promotes) return;
  for (const Promote& p : *promotes) {
    // Without a picture address there is nothing to fetch, and GetPromote does not offer such an
    // entry either.
    if (p.featureUrl.empty()) continue;
    StartRoutine(CUtils::CachePicture(p.featureUrl, nullptr));
  }
}

std::optional<Promote> PromoteController::GetPromote(PromoteType promoteType) {
  if (!promotes) return std::nullopt;
  // The pointers lead into `promotes`, so the list must not change before the return, which copies
  // the chosen entry out.
  std::vector<const Promote*> candidates;
  for (const Promote& p : *promotes)
    if (p.type == promoteType && !CUtils::IsAppInstalled(p.package) && !p.featureUrl.empty() &&
        CUtils::IsCacheExists(p.featureUrl))
      candidates.push_back(&p);
  // The random choice needs at least one candidate.
  if (candidates.empty()) return std::nullopt;
  return *CUtils::GetRandom(scene().random(), candidates);
}

std::vector<std::string> PromoteController::GetPackages() const {
  std::vector<std::string> packages;
  if (promotes)
    for (const Promote& p : *promotes) packages.push_back(p.package);
  return packages;
}

void PromoteController::OnInstallClick(const std::string& package) { CPlayerPrefs::SetBool(package + "_clicked_install", true); }

bool PromoteController::IsRewarded(const std::string& package) const {
  return CPlayerPrefs::GetBool(package + "_rewarded", false);
}

void PromoteController::UpdatePromotion() {
  for (const std::string& package : GetPackages()) {
    // The paid flag is read again for each package, so one that is listed twice is not paid a
    // second time in the same pass.
    if (!CUtils::IsAppInstalled(package) || IsRewarded(package)) continue;
    if (CPlayerPrefs::GetBool(package + "_clicked_install", false)) Reward(package);
  }
}

void PromoteController::Reward(const std::string& package) {
  // Set whatever the reward type is, so a package whose entries carry no rubies is also settled
  // and skipped later.
  CPlayerPrefs::SetBool(package + "_rewarded", true);
  if (!promotes) return;
  for (const Promote& p : *promotes) {
    if (p.package != package || p.rewardType != REWARD_RUBIES) continue;
    if (creditRubies) creditRubies(p.rewardValue);
    if (Toast::instance) Toast::instance->ShowMessage(p.rewardMessage, 1.5);
    // Only the first rubies entry of the package pays: two entries worth 50 and 80 credit 50.
    break;
  }
}
