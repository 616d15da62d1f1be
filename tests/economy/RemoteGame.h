#pragma once
// The game on its home scene against a content server the test runs on 127.0.0.1: the player's
// store and the picture cache in a temporary folder, short network timeouts, the browser replaced,
// and the log captured.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "../platform/prefs/TempDir.h"
#include "../util/ServicesFixture.h"
#include "TestServer.h"
#include "content/Content.h"
#include "economy/ConfigController.h"
#include "economy/ConnectServer.h"
#include "economy/PromoteController.h"
#include "platform/analytics/Analytics.h"
#include "platform/input/Input.h"
#include "platform/net/Http.h"
#include "platform/os/OpenUrl.h"
#include "platform/prefs/Preferences.h"
#include "platform/scene/Engine.h"
#include "progress/CPlayerPrefs.h"
#include "shell/Dialog.h"
#include "util/CUtils.h"
#include "util/GameSettings.h"

namespace remotetest {

// A PNG picture of w × h pixels, made by SDL_image.
inline std::string PngBytes(int w, int h) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 40, 90, 255));
  const std::string path = (std::filesystem::temp_directory_path() / ("chainpop-png-" + std::to_string(::getpid()))).string();
  IMG_SavePNG(s, path.c_str());
  SDL_FreeSurface(s);
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  std::filesystem::remove(path);
  return bytes;
}

// Presses keys at the next frame.
class Keys : public cp::InputSource {
 public:
  void Press(cp::Key k) { keys_.push_back(k); }
  void Sample(cp::Input& input, const cp::Scene&) override {
    for (cp::Key k : keys_) input.KeyDown(k);
    keys_.clear();
  }

 private:
  std::vector<cp::Key> keys_;
};

inline const char* GOOD_CONFIG = R"({"rewardedVideoPeriod": 77, "adPeriod": 5})";

class RemoteGame : public testing::Test {
 protected:
  void SetUp() override {
    const GameSettings settings = LoadGameSettings(GameSettingsPath(CHAINPOP_SOURCE_DIR "/assets"));
    CPlayerPrefs::UseSettings(settings.prefs);
    CUtils::UseLinks(settings.links);
    OpenStore();
    cp::net::SetTimeouts({500, 1500});
    CUtils::UseDataFolder(dir.path());
    cp::os::SetBrowser([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
  }
  void TearDown() override {
    engine.reset();
    cp::net::SetTimeouts({});
    CUtils::UseDataFolder("");
    cp::analytics::UseDataFolder("");
    cp::analytics::UsePostUrl("");
    ConnectServer::UseSettings({});
    cp::os::SetBrowser(nullptr);
    CUtils::UseLinks({});
  }

  void OpenStore() {
    std::string error;
    store = cp::Preferences::Open(dir / "prefs.sqlite3", error);
    ASSERT_TRUE(store) << error;
    CPlayerPrefs::useRijndael(true);
  }

  // A stored cache text, as the fetchers keep it (encryption off).
  static void SetPlain(const std::string& key, const std::string& text) {
    CPlayerPrefs::useRijndael(false);
    CPlayerPrefs::SetString(key, text);
    CPlayerPrefs::useRijndael(true);
  }
  static std::string GetPlain(const std::string& key) {
    CPlayerPrefs::useRijndael(false);
    std::string text = CPlayerPrefs::GetString(key, "");
    CPlayerPrefs::useRijndael(true);
    return text;
  }

  // Starts the game on home with the content server at `root`; its first frame sends the requests.
  void Start(const std::string& root) {
    ContentSettings c;
    c.rootUrl = root;
    c.defaultConfig = R"({"rewardedVideoPeriod": 30})";
    ConnectServer::UseSettings(c);
    engine = std::make_unique<cp::Engine>(1);
    engine->SetInputSource(&keys);
    content::ContentOptions options;
    options.assetsDir = CHAINPOP_SOURCE_DIR "/assets";
    options.levelsDir = options.dataDir = dir.path();
    options.headless = true;
    content::RegisterScenes(engine->scene(), options);
    engine->scene().LoadSceneNow(content::StartScene(options));
  }

  // Steps frames until no request is in flight (at most `seconds` of wall-clock time); how many
  // frames were stepped.
  int Settle(double seconds = 8.0) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int frames = 0;
    do {
      engine->Step();
      ++frames;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } while ((frames < 3 || cp::net::Stats().inFlight > 0) && std::chrono::steady_clock::now() < end);
    engine->Step();
    return frames + 1;
  }

  // The back key on home; the dialog it opened (none: nothing opened).
  DialogType Back() {
    keys.Press(cp::Key::Escape);
    engine->Step();
    engine->Step();
    DialogController* d = DialogController::instance;
    EXPECT_TRUE(d && d->current);
    return d && d->current ? d->current->dialogType : DialogType::Settings;
  }

  TempDir dir;
  std::unique_ptr<cp::Preferences> store;
  Keys keys;
  std::unique_ptr<cp::Engine> engine;
  std::vector<std::string> opened;
  servicestest::LogCapture log;
};

}  // namespace remotetest
