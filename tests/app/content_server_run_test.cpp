// The executable against a content server: --content-server and the waitNet script event let a
// headless run see the server's configuration and promotion in its dump, and the next run without
// the server shows the cached copies; a bad --content-server is refused.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "../economy/TestServer.h"
#include "AppHarness.h"
#include "platform/net/Http.h"

namespace {

namespace fs = std::filesystem;
using nettest::Answer;
using nettest::Exchange;

std::string Png() {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 20, 10, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 10, 200, 90, 255));
  const fs::path path = apptest::TempDir("chainpop-png-") / "p.png";
  IMG_SavePNG(s, path.c_str());
  SDL_FreeSurface(s);
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

nlohmann::json LastDump(const fs::path& dump) {
  std::ifstream in(dump);
  std::string line, last;
  while (std::getline(in, line)) last = line;
  return nlohmann::json::parse(last);
}

TEST(ContentServerRun, ADumpShowsTheServersCopiesThenTheCachedOnesWithTheServerGone) {
  const fs::path dir = apptest::TempDir("chainpop-content-run-");
  fs::remove_all(dir / "data");
  const fs::path script = dir / "script.json", dump = dir / "dump.jsonl";
  std::ofstream(script) << R"([{"t": 0.2, "waitNet": 5}, {"t": 0.4, "waitNet": 5}, {"t": 1.0, "key": "Escape"}])";
  std::string root;
  {
    nettest::TestServer server;
    root = server.Root();
    const std::string png = Png();
    const std::string promote = R"({"promotes": [{"type": 0, "package": "games.chainpop.puzzle", "featureUrl": ")" +
                                root + R"(v1/f.png", "featureWidth": 20, "featureHeight": 10, "message": "Hi"}]})";
    server.Route("/v1/config.txt", [](const Exchange& ex) { ex.Send(Answer(200, R"({"rewardedVideoPeriod": 45})")); });
    server.Route("/v1/promote.txt", [promote](const Exchange& ex) { ex.Send(Answer(200, promote)); });
    server.Route("/v1/f.png", [png](const Exchange& ex) { ex.Send(Answer(200, png)); });
    ASSERT_EQ(apptest::RunMain({"--headless", "--data-dir", (dir / "data").string(), "--content-server", root,
                                "--script", script.string(), "--seconds", "1.5", "--dump", dump.string()}),
              0);
  }
  nlohmann::json d = LastDump(dump);
  EXPECT_EQ(d["config"]["source"], "server");
  EXPECT_EQ(d["config"]["rewardedVideoPeriod"], 45);
  EXPECT_EQ(d["promotes"], nlohmann::json::parse(R"([{"package": "games.chainpop.puzzle", "type": 0, "cached": true}])"));
  EXPECT_EQ(d["net"]["done"], 3);
  EXPECT_EQ(d["dialogs"], nlohmann::json::parse(R"(["PromoteQuit"])"));

  // The server is gone: the cached configuration and the same dialog.
  ASSERT_EQ(apptest::RunMain({"--headless", "--data-dir", (dir / "data").string(), "--content-server", root,
                              "--script", script.string(), "--seconds", "1.5", "--dump", dump.string()}),
            0);
  d = LastDump(dump);
  EXPECT_EQ(d["config"]["source"], "cache");
  EXPECT_EQ(d["config"]["rewardedVideoPeriod"], 45);
  EXPECT_EQ(d["net"]["failed"], 2);
  EXPECT_EQ(d["dialogs"], nlohmann::json::parse(R"(["PromoteQuit"])"));

  EXPECT_EQ(apptest::RunMain({"--headless", "--seconds", "0.1", "--content-server", "file:///etc/"}), 2);
  fs::remove_all(dir);
}

// The bot plays the same on every machine: a server that is there is not asked, and the
// requests fail at once as with no server, leaving the settings' configuration in use.
TEST(ContentServerRun, ABotRunAsksNoServer) {
  const fs::path dir = apptest::TempDir("chainpop-content-bot-");
  const fs::path dump = dir / "dump.jsonl";
  nettest::TestServer server;
  server.Fallback([](const Exchange& ex) { ex.Send(Answer(200, R"({"rewardedVideoPeriod": 45})")); });
  ASSERT_EQ(apptest::RunMain({"--headless", "--bot", "--level", "1", "--seconds", "0.5", "--content-server",
                              server.Root(), "--dump", dump.string()}),
            0);
  const nlohmann::json d = LastDump(dump);
  EXPECT_EQ(d["config"]["source"], "default");
  EXPECT_EQ(d["net"]["done"], 0);
  EXPECT_GE(d["net"]["failed"], 1);
  EXPECT_EQ(d["net"]["inFlight"], 0);
  EXPECT_TRUE(server.Requests().empty());
  fs::remove_all(dir);
}

}  // namespace
