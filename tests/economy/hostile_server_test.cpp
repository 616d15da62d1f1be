// Content servers that misbehave, each on 127.0.0.1 and bounded in time: nothing listening, no
// answer, a trickle, a body far over the cap, redirect loops and redirects to other schemes, HTTP
// errors, texts of the wrong shape, and promotion lists whose picture addresses try to leave the
// cache folder. In every case the game keeps stepping frames while the request is out, memory
// stays within the body cap, the last good configuration stays in use and the log says why.
#include "RemoteGame.h"

#include <set>

namespace {

using nettest::Answer;
using nettest::Exchange;
using nettest::TestServer;
using remotetest::RemoteGame;
namespace fs = std::filesystem;

struct HostileCase {
  const char* name;
  nettest::Handler config;  // how /v1/config.txt is answered (none: nothing listens)
  const char* logged;       // what the log must say
  bool cachesText = false;  // a text that arrives but does not parse is still cached
};

void Trickle(const Exchange& ex) {
  if (!ex.Send("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n")) return;
  while (ex.Send("{") && ex.Pause(1000)) {
  }
}

// 100 MB announced, streamed in 16 KiB pieces until the client gives up.
void HugeDeclared(const Exchange& ex) {
  if (!ex.Send("HTTP/1.1 200 OK\r\nContent-Length: 100000000\r\n\r\n")) return;
  const std::string piece(16384, ' ');
  for (int i = 0; i < 6400 && ex.Send(piece); ++i) {
  }
}

// 100 MB in chunks, with no length announced: only the running cap can stop it.
void HugeChunked(const Exchange& ex) {
  if (!ex.Send("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n")) return;
  const std::string chunk = "4000\r\n" + std::string(16384, ' ') + "\r\n";
  for (int i = 0; i < 6400 && ex.Send(chunk); ++i) {
  }
}

nettest::Handler Redirect(const std::string& to) {
  return [to](const Exchange& ex) { ex.Send(Answer(302, "", "Location: " + to + "\r\n")); };
}

nettest::Handler Text(int status, const std::string& body) {
  return [status, body](const Exchange& ex) { ex.Send(Answer(status, body)); };
}

std::string Nested(int depth) { return std::string(static_cast<std::size_t>(depth), '[') + std::string(static_cast<std::size_t>(depth), ']'); }

const HostileCase CASES[] = {
    {"no server listening", nullptr, "Couldn't connect"},
    {"accepts and never answers", [](const Exchange& ex) { ex.Pause(4000); }, "timed out"},
    {"a byte a second", Trickle, "timed out"},
    {"100 MB announced", HugeDeclared, "body larger than 65536 bytes"},
    {"100 MB in chunks", HugeChunked, "body larger than 65536 bytes"},
    {"a redirect loop", Redirect("/v1/config.txt"), "Maximum (3) redirects followed"},
    {"a redirect to file:", Redirect("file:///etc/passwd"), "Protocol \"file\" not supported"},
    {"a redirect to gopher:", Redirect("gopher://127.0.0.1/"), "Protocol \"gopher\" not supported"},
    {"an empty body", Text(200, ""), "empty answer, ignored"},
    {"HTTP 500", Text(500, "oops"), "HTTP 500"},
    {"HTTP 404", Text(404, "gone"), "HTTP 404"},
    {"JSON of the wrong shape", Text(200, "[1, 2, 3]"), "expected a JSON object", true},
    {"a field of the wrong kind", Text(200, R"({"rewardedVideoPeriod": "soon"})"), "rewardedVideoPeriod: expected a whole number", true},
    {"invalid JSON", Text(200, R"({"rewardedVideoPeriod": )"), "not valid JSON", true},
    {"JSON nested 30,000 deep", Text(200, Nested(30000)), "nest", true},
    {"JSON nested 100,000 deep", Text(200, Nested(100000)), "body larger than 65536 bytes"},
};

TEST_F(RemoteGame, AHostileServerLeavesTheGameRunningAndTheLastGoodConfigurationInUse) {
  for (const HostileCase& c : CASES) {
    SCOPED_TRACE(c.name);
    SetPlain("game_config_v1", remotetest::GOOD_CONFIG);
    std::unique_ptr<TestServer> server;
    std::string root = "http://127.0.0.1:" + std::to_string(nettest::ClosedPort()) + "/";
    if (c.config) {
      server = std::make_unique<TestServer>();
      server->Route("/v1/config.txt", c.config);
      root = server->Root();
    }
    const cp::net::NetStats before = cp::net::Stats();
    Start(root);
    ASSERT_EQ(ConfigController::instance->source, ConfigController::Source::Cache);
    // The game goes on stepping while the request is out: a frame never waits for it.
    engine->Step();
    const int frames = Settle();
    EXPECT_GE(frames, 3);
    const cp::net::NetStats after = cp::net::Stats();
    EXPECT_EQ(after.inFlight, 0);
    EXPECT_EQ(after.failed - before.failed + after.done - before.done, 2);  // config.txt and promote.txt
    EXPECT_LE(after.bytes - before.bytes, cp::net::TEXT_BODY_CAP + (64u << 10));
    EXPECT_EQ(ConfigController::instance->source, ConfigController::Source::Cache);
    EXPECT_EQ(ConfigController::Config().rewardedVideoPeriod, 77);
    EXPECT_NE(log.Text().find(c.logged), std::string::npos) << log.Text().substr(0, 2000);
    // Only a text that arrived is cached; a failed transfer leaves the cache alone.
    EXPECT_EQ(GetPlain("game_config_v1") != remotetest::GOOD_CONFIG, c.cachesText);
    engine.reset();
    server.reset();
  }
}

TEST(DeepJson, ATextNested100000DeepIsRefusedWithoutExhaustingTheStack) {
  std::string error;
  EXPECT_FALSE(ParseGameConfig(Nested(100000), "config.txt", error));
  EXPECT_NE(error.find("config.txt"), std::string::npos);
  EXPECT_FALSE(ParsePromotes("{\"promotes\": " + Nested(100000) + "}", "promote.txt", error));
  EXPECT_NE(error.find("promote.txt"), std::string::npos);
}

// The promotion list's picture addresses and the cache names they get.
struct PictureCase {
  std::string path;   // after the server's root
  std::string name;   // the expected file name in the cache ("#sha" : a SHA-256 name, then the extension)
  bool cached;        // whether a picture ends up there
};

TEST_F(RemoteGame, PictureAddressesNeverNameAFileOutsideTheCacheAndOnlyPicturesAreKept) {
  TestServer server;
  const std::string png = remotetest::PngBytes(16, 8);
  std::string hugeHeader = png.substr(0, 24);  // a PNG header claiming 30000 x 30000 pixels
  hugeHeader[16] = 0, hugeHeader[17] = 0, hugeHeader[18] = 0x75, hugeHeader[19] = 0x30;
  hugeHeader[20] = 0, hugeHeader[21] = 0, hugeHeader[22] = 0x75, hugeHeader[23] = 0x30;
  hugeHeader += std::string(1000, '\0');
  server.Fallback([&](const Exchange& ex) {
    if (ex.path.find("notimage") != std::string::npos) ex.Send(Answer(200, "<html>not a picture</html>"));
    else if (ex.path.find("huge") != std::string::npos) ex.Send(Answer(200, hugeHeader));
    else ex.Send(Answer(200, png));
  });
  const std::vector<PictureCase> cases = {
      {"img/../../prefs", "prefs", true},
      {"img/..%2f..%2fprefs.sqlite3", "#sha.sqlite3", true},
      {"img/%2e%2e%2f", "#sha", true},
      {"img/", "#sha", true},
      {"img/" + std::string(5000, 'a') + ".png", "#sha.png", true},
      {"img/.hidden.png", "#sha.png", true},
      {"img/feature.png?v=../../x", "feature.png", true},
      {"img/notimage.png", "notimage.png", false},
      {"img/huge.png", "huge.png", false},
  };
  std::string promotes = R"({"promotes": [)";
  for (std::size_t i = 0; i < cases.size(); ++i)
    promotes += std::string(i ? "," : "") + R"({"type": 0, "package": "games.p)" + std::to_string(i) +
                R"(", "featureUrl": ")" + server.Root() + cases[i].path + R"(", "featureWidth": 16, "featureHeight": 8})";
  promotes += "]}";
  server.Route("/v1/promote.txt", [&](const Exchange& ex) { ex.Send(Answer(200, promotes)); });
  Start(server.Root());
  Settle();

  const std::string folder = CUtils::PictureFolder();
  std::printf("%-40s  %s\n", "feature address (after the root)", "cache file");
  for (const PictureCase& c : cases) {
    const std::string url = server.Root() + c.path;
    const fs::path local = CUtils::GetLocalPath(url);
    std::printf("%-40.40s  %s%s\n", c.path.c_str(), local.filename().c_str(), CUtils::IsCacheExists(url) ? "" : " (not kept)");
    SCOPED_TRACE(c.path.substr(0, 60));
    EXPECT_EQ(local.parent_path(), fs::path(folder));
    const std::string file = local.filename().string();
    if (c.name.rfind("#sha", 0) == 0) {
      EXPECT_EQ(file.size(), 64 + c.name.size() - 4);
      EXPECT_EQ(file.substr(64), c.name.substr(4));
    } else {
      EXPECT_EQ(file, c.name);
    }
    EXPECT_EQ(CUtils::IsCacheExists(url), c.cached);
  }
  EXPECT_NE(log.Text().find("not a PNG picture"), std::string::npos);
  EXPECT_NE(log.Text().find("30000x30000"), std::string::npos);
  // Only the promoted games whose picture is kept can be offered.
  std::set<std::string> offered;
  for (int i = 0; i < 200; ++i)
    if (auto p = PromoteController::instance->GetPromote(PromoteType::QuitDialog)) offered.insert(p->package);
  EXPECT_EQ(offered.count("games.p7"), 0u);
  EXPECT_EQ(offered.count("games.p8"), 0u);
  EXPECT_EQ(offered.size(), 7u);

  // Nothing was written outside the cache folder but the store and its journal.
  engine.reset();
  std::vector<std::string> outside;
  for (const auto& entry : fs::recursive_directory_iterator(dir.path())) {
    if (!entry.is_regular_file()) continue;
    const std::string p = entry.path().string();
    if (p.rfind(folder + "/", 0) == 0) continue;
    if (entry.path().filename().string().rfind("prefs.sqlite3", 0) == 0) continue;
    outside.push_back(p);
  }
  EXPECT_TRUE(outside.empty()) << outside.front();
  // And no half-written picture is left behind.
  for (const auto& entry : fs::directory_iterator(folder)) EXPECT_NE(entry.path().filename().string().rfind(".incoming", 0), 0u);
}

}  // namespace
