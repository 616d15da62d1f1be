#pragma once
// Replays: a run's seed, level, screen, the player's stored values at its start and every input as
// the frame took it (frame numbers, screen pixels, script events), with a hash of the game state
// at the end. Played back, the same inputs reach the same frames and the hash must come out equal.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/scene/Engine.h"

namespace chainpop {

// A hash of the game's state (16 hex digits): every chain's balls in order (type, position rounded
// to 1e-4), the score, the level's status and result, the balls in the holes and the random
// source's state. Integer rounding of the positions keeps it the same in every build that runs
// the same float operations.
std::string StateHash(cp::Engine& engine);
// The text that StateHash hashes, to compare two runs by eye.
std::string StateText(cp::Engine& engine);

// FNV-1a over bytes, as 16 hex digits.
std::string HashText(const std::string& bytes);

struct ReplayInput {
  std::int64_t frame = 0;
  std::string kind;      // down, move, up, key, or a script event's name (click, hold, ...)
  float x = 0, y = 0;    // screen pixels (down, move)
  std::string key;       // key
  nlohmann::json value;  // a script event's value
};

struct Replay {
  std::string build;  // version and build type of the recording game
  std::uint64_t seed = 1;
  int level = 0;
  std::string scene;
  int width = 0, height = 0;  // the screen
  std::string levelFileHash;  // of the level file as the recording read it
  nlohmann::json prefs = nlohmann::json::object();  // the store at the start: key -> {kind: value}
  std::int64_t lastFrame = 0;
  std::vector<ReplayInput> inputs;
  std::string hash;
};

// This game's build, for replays: "0.1.0 Release".
std::string BuildVersion();

// Reads a replay; nothing with the file, the field and what was expected in `error`.
std::optional<Replay> LoadReplay(const std::string& path, std::string& error);
bool SaveReplay(const Replay& replay, const std::string& path, std::string& error);

// The player's stored values as a replay keeps them, and back into a store.
nlohmann::json SnapshotPrefs();
void RestorePrefs(const nlohmann::json& prefs);

// The hash of the level file a run of `level` reads from `levelsDir` (empty when unreadable).
std::string LevelFileHash(const std::string& levelsDir, int level);

// Compares a replayed run's end with the recording, saying on standard error what differs.
bool ReplayMatches(const Replay& replay, cp::Engine& engine, const std::string& hash, const std::string& levelHash,
                   const std::string& path);

// Wraps the run's input (a script, the bot, or nothing) and writes down what each frame took.
class RecordingInput : public cp::InputSource {
 public:
  RecordingInput(cp::Engine& engine, cp::InputSource* inner);
  ~RecordingInput() override;
  void Sample(cp::Input& input, const cp::Scene& scene) override;
  std::vector<ReplayInput>& inputs() { return inputs_; }

 private:
  cp::Engine& engine_;
  cp::InputSource* inner_;
  std::int64_t frame_ = -1;
  bool held_ = false;
  cp::Vec2 position_{0.0f};
  std::vector<ReplayInput> inputs_;
};

// Feeds a replay's inputs at their frames.
class ReplayPlayback : public cp::InputSource {
 public:
  explicit ReplayPlayback(const Replay& replay) : replay_(replay) {}
  void Sample(cp::Input& input, const cp::Scene& scene) override;

 private:
  const Replay& replay_;
  std::int64_t frame_ = -1;
  std::size_t next_ = 0;
};

}  // namespace chainpop
