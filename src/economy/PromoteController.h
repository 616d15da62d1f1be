#pragma once
// The list of our other games to promote, read from the content server (promote.txt) and cached
// for the next start; their feature pictures are kept in the picture cache. A game is offered
// only once its picture is there. Lives on the persistent object.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "economy/ConnectServer.h"

enum class PromoteType { QuitDialog = 0, PopupDialog = 1 };

// One promoted game.
struct Promote {
  PromoteType type = PromoteType::QuitDialog;
  std::string package;
  std::string featureUrl;
  int featureWidth = 0, featureHeight = 0;
  std::string message;
  int rewardType = 0;  // 2: rubies; 0: none
  int rewardValue = 0;
  std::string rewardMessage;
};

// A promotion text ({"promotes": [...]}). Nothing, with `error` naming `source`, when the text is
// not such an object; an entry of the wrong form is left out with a line in the log.
std::optional<std::vector<Promote>> ParsePromotes(const std::string& text, const std::string& source, std::string& error);

class PromoteController : public ConnectServer {
 public:
  static PromoteController* instance;
  // Entries past this many are left out: each one means a picture download.
  static constexpr std::size_t MAX_PROMOTES = 16;
  static constexpr int REWARD_RUBIES = 2;

  // The list in use; none until a cached or downloaded one was read.
  std::optional<std::vector<Promote>> promotes;
  // Credits rubies for an installation reward (the currency sets it when it exists).
  static inline std::function<void(int)> creditRubies;

  std::string KeyPref() const { return "promotes_" + versionAPI; }

  ~PromoteController() override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

  // The list in use, else the cached one (which then is in use).
  const std::optional<std::vector<Promote>>& GetPromotes();
  // Caches a downloaded list that parses, puts it in use and fetches its pictures. A text that
  // does not parse is refused and the list in use (and its cache) stays.
  void ApplyPromotion(const std::string& data);
  void CacheFeature();
  // A game of that type to offer: not installed and with its picture in the cache, one chosen at
  // random; none when none qualifies.
  std::optional<Promote> GetPromote(PromoteType promoteType);
  std::vector<std::string> GetPackages() const;
  void OnInstallClick(const std::string& package);
  bool IsRewarded(const std::string& package) const;
  // Pays the reward of every installed game whose Install button was pressed and not yet paid.
  void UpdatePromotion();
  void Reward(const std::string& package);
};
