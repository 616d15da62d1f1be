// The content server's configuration and promotion list at start: fetched and cached, offered in
// home's quit dialog, kept for the next start without a server; the defaults without either; the
// Install button; analytics events in the local file and posted in batches.
#include "RemoteGame.h"

#include <nlohmann/json.hpp>

#include "economy/CFirebase.h"
#include "economy/PromoteQuitDialog.h"
#include "platform/os/LocalClock.h"
#include "platform/ui/EventSystem.h"

namespace {

using remotetest::RemoteGame;
using nettest::Answer;
using nettest::Exchange;
using nettest::TestServer;

// The picture's address is the root and the relative path joined as they are, so the root must end
// with a slash. The list claims 560 x 280 whatever size the served file has.
std::string PromoteText(const std::string& root, const std::string& picture = "v1/feature.png") {
  return R"({"promotes": [{"type": 0, "package": "games.chainpop.puzzle", "featureUrl": ")" + root + picture +
         R"(", "featureWidth": 560, "featureHeight": 280, "message": "Try it", "rewardType": 2, "rewardValue": 20,
            "rewardMessage": "20 rubies"}]})";
}

// Serves a configuration, a promotion list and its picture.
void ServeContent(TestServer& server, const std::string& config) {
  // Built before the routes and copied into the handlers, which go on answering after this
  // function has returned. The PNG is 40 x 20, unlike the 560 x 280 in the list, so a test can
  // tell which size the dialog uses.
  const std::string promote = PromoteText(server.Root()), png = remotetest::PngBytes(40, 20);
  server.Route("/v1/config.txt", [config](const Exchange& ex) { ex.Send(Answer(200, config)); });
  server.Route("/v1/promote.txt", [promote](const Exchange& ex) { ex.Send(Answer(200, promote)); });
  server.Route("/v1/feature.png", [png](const Exchange& ex) { ex.Send(Answer(200, png)); });
}

TEST_F(RemoteGame, AStartFetchesBothFilesAndTheNextStartWithoutTheServerUsesTheCache) {
  {
    // The server lives only in this block, so nothing answers at its address during the second
    // start.
    TestServer server;
    ServeContent(server, remotetest::GOOD_CONFIG);
    Start(server.Root());
    Settle();
    ASSERT_TRUE(ConfigController::instance);
    EXPECT_EQ(ConfigController::instance->source, ConfigController::Source::Server);
    // 77 is neither the -1 passed in nor the default 30, so it can only be the served value.
    EXPECT_EQ(ConfigController::RewardedVideoPeriod(-1), 77);
    EXPECT_TRUE(CUtils::IsCacheExists(server.Root() + "v1/feature.png"));
    EXPECT_EQ(CUtils::GetLocalPath(server.Root() + "v1/feature.png"), dir / "pictures/feature.png");
    EXPECT_EQ(Back(), DialogType::PromoteQuit);
    // The dialog shows the picture at the list's size and the caption.
    auto* dialog = DialogController::instance->current->object().Get<PromoteQuitDialog>();
    ASSERT_TRUE(dialog && dialog->feature && dialog->promote);
    EXPECT_TRUE(dialog->feature->object().activeSelf());
    EXPECT_EQ(dialog->feature->sprite.rect.w, 560);
    EXPECT_EQ(dialog->promoteMessage->text, "Try it");
  }
  // The first game ends before the second is started, which then has only the stored texts and
  // pictures to go by.
  engine.reset();
  Start("http://127.0.0.1:" + std::to_string(nettest::ClosedPort()) + "/");
  Settle();
  EXPECT_EQ(ConfigController::instance->source, ConfigController::Source::Cache);
  EXPECT_EQ(ConfigController::Config().rewardedVideoPeriod, 77);
  EXPECT_NE(log.Text().find("Error: GetDataFromServer - "), std::string::npos);
  // The stored list still names the stopped server's address for the picture, and the promotion is
  // offered because that picture is in the cache.
  EXPECT_EQ(Back(), DialogType::PromoteQuit);
}

TEST_F(RemoteGame, WithNoServerAndNoCacheTheDefaultsHoldAndTheBackKeyAsksThePlainQuestion) {
  Start("http://127.0.0.1:" + std::to_string(nettest::ClosedPort()) + "/");
  Settle();
  EXPECT_EQ(ConfigController::instance->source, ConfigController::Source::Default);
  EXPECT_EQ(ConfigController::Config().rewardedVideoPeriod, 30);
  // No list, so no promotion; Back then opens QuitGame where a start with a list gets PromoteQuit.
  EXPECT_FALSE(PromoteController::instance->GetPromote(PromoteType::QuitDialog));
  EXPECT_EQ(Back(), DialogType::QuitGame);
}

TEST_F(RemoteGame, AConfigurationWithoutThePeriodSetsItToZeroAndOtherKeysToEmpty) {
  TestServer server;
  // The served text replaces the whole configuration and is not laid over the defaults: the period
  // it leaves out becomes 0, not 30, and androidPackageID becomes empty. The unknown key is
  // ignored and does not make the text invalid.
  ServeContent(server, R"({"adPeriod": 9, "unknownKey": [1, 2]})");
  Start(server.Root());
  Settle();
  EXPECT_EQ(ConfigController::instance->source, ConfigController::Source::Server);
  EXPECT_EQ(ConfigController::Config().rewardedVideoPeriod, 0);
  EXPECT_EQ(ConfigController::Config().adPeriod, 9);
  EXPECT_EQ(ConfigController::Config().androidPackageID, "");
}

TEST_F(RemoteGame, InstallOpensTheStorePageStoresTheClickAndPaysNothingWhileNoAppCountsAsInstalled) {
  TestServer server;
  ServeContent(server, remotetest::GOOD_CONFIG);
  int credited = 0;
  PromoteController::creditRubies = [&credited](int n) { credited += n; };
  Start(server.Root());
  Settle();
  ASSERT_EQ(Back(), DialogType::PromoteQuit);
  ASSERT_TRUE(cp::ui::ClickNamed(engine->scene(), "PromoteInstall"));
  // RunUntil takes a point on the engine's clock, not a duration, hence the current time plus half
  // a second.
  engine->RunUntil(engine->clock().Time() + 0.5);
  EXPECT_TRUE(CPlayerPrefs::GetBool("games.chainpop.puzzle_clicked_install", false));
  ASSERT_FALSE(opened.empty());
  EXPECT_EQ(opened.back(), "https://play.google.com/store/apps/details?id=games.chainpop.puzzle");
  EXPECT_FALSE(DialogController::instance->IsDialogShowing());
  // Back from the store: the reward waits for an installation the game cannot see.
  engine->scene().NotifyApplicationPause(true);
  engine->scene().NotifyApplicationPause(false);
  EXPECT_FALSE(PromoteController::instance->IsRewarded("games.chainpop.puzzle"));
  EXPECT_EQ(credited, 0);
  // The hook is static and refers to the local credited, so it must not stay set after the test.
  PromoteController::creditRubies = nullptr;
}

TEST_F(RemoteGame, AnalyticsEventsGoToTheLocalFileAndArePostedInBatchesOrDroppedWithACount) {
  TestServer server;
  server.Route("/events", [](const Exchange& ex) { ex.Send(Answer(200, "ok")); });
  cp::analytics::UseDataFolder(dir.path());
  cp::analytics::UsePostUrl(server.Root() + "events");
  // The game's content root is a closed port, so the test server has nothing but the analytics
  // posts to answer.
  Start("http://127.0.0.1:" + std::to_string(nettest::ClosedPort()) + "/");
  // The counter can already stand above zero from earlier tests in the process, so the test
  // compares differences.
  const int before = cp::analytics::eventCount();
  CFirebase::LogEvent(3);
  CFirebase::LogEvent("shop", "pack1");
  CFirebase::LogEvent("shop", "pack2", "40");
  CFirebase::LogLevelUp(4);
  Settle();
  EXPECT_EQ(cp::analytics::eventCount(), before + 4);
  std::ifstream in(dir / "analytics.jsonl");
  std::vector<nlohmann::json> lines;
  // One JSON object per line. parse throws on a broken line, so a half-written event fails the
  // test too.
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0]["event"], "select_content");
  EXPECT_EQ(lines[0]["params"]["content_type"], "Level:3");
  EXPECT_EQ(lines[2]["params"], nlohmann::json({{"content_type", "shop"}, {"item_id", "pack2"}, {"value", "40"}}));
  EXPECT_EQ(lines[3]["event"], "level_up");
  EXPECT_EQ(lines[3]["params"]["level"], "LevelUp:4");
  EXPECT_TRUE(lines[0]["time"].is_number());
  // One batch of the four.
  const std::vector<std::string> bodies = server.Bodies();
  ASSERT_EQ(bodies.size(), 1u);
  EXPECT_EQ(nlohmann::json::parse(bodies[0])["events"].size(), 4u);

  // The receiver away: the batch is dropped and counted.
  const int dropped = cp::analytics::droppedCount();
  cp::analytics::UsePostUrl("http://127.0.0.1:" + std::to_string(nettest::ClosedPort()) + "/events");
  CFirebase::LogEvent(5);
  Settle();
  EXPECT_EQ(cp::analytics::droppedCount(), dropped + 1);
  EXPECT_NE(log.Text().find("events not delivered"), std::string::npos);
}

TEST(AnalyticsFile, PastItsCapTheFileMovesAsideOnceAndANewOneStarts) {
  TempDir dir;
  servicestest::LogCapture quiet;
  cp::analytics::UseDataFolder(dir.path());
  const std::string big(2000, 'x');
  const std::size_t perLine = 2100;
  // Each line takes over 2000 bytes, and 2100 is used as its estimate. With a cap of 210,000
  // bytes, for example, that gives 210,000 / 2100 * 2 + 10 = 210 events, about twice what one file
  // may hold, so the file has to move aside.
  for (std::size_t i = 0; i < cp::analytics::MAX_FILE_BYTES / perLine * 2 + 10; ++i)
    cp::analytics::SelectContent({{"content_type", big}});
  cp::analytics::UseDataFolder("");
  namespace fs = std::filesystem;
  // file_size throws when the file is missing, so these two lines also show that both files exist.
  EXPECT_LE(fs::file_size(dir / "analytics.jsonl"), cp::analytics::MAX_FILE_BYTES);
  EXPECT_LE(fs::file_size(dir / "analytics.jsonl.1"), cp::analytics::MAX_FILE_BYTES);
  EXPECT_FALSE(fs::exists(dir / "analytics.jsonl.2"));
}

TEST_F(RemoteGame, APromotionTextThatDoesNotParseLeavesTheListInUseAndItsCache) {
  TestServer server;
  const std::string good = PromoteText(server.Root());
  // Stored before the start, this list is the one in use when the server's answer arrives.
  SetPlain("promotes_v1", good);
  server.Route("/v1/promote.txt", [](const Exchange& ex) { ex.Send(Answer(200, R"({"promotes": {"type": 0}})")); });
  Start(server.Root());
  Settle();
  ASSERT_TRUE(PromoteController::instance->promotes);
  EXPECT_EQ(PromoteController::instance->GetPackages(), std::vector<std::string>{"games.chainpop.puzzle"});
  // The refused text must not overwrite the stored list, or the next start would have no usable
  // one.
  EXPECT_EQ(GetPlain("promotes_v1"), good);
  EXPECT_NE(log.Text().find("the promotion list in use stays"), std::string::npos);
  // Its picture never came: the game is not offered.
  EXPECT_FALSE(PromoteController::instance->GetPromote(PromoteType::QuitDialog));
}

}  // namespace

namespace {

TEST(ContentSettings, FaultsNameTheFieldAndWhatWasExpectedAndLeftOutFieldsKeepTheDefaults) {
  TempDir dir;
  const std::string path = dir / "settings.json";
  // These sections are complete, so the fault reported can only come from the content that each
  // case appends.
  const std::string base = R"("prefs": {"salt": 1, "derivationSalt": [1,2,3,4,5,6,7,8,9,10,11,12,13]},
      "links": {"store": "https://a.example/s", "storePagePrefix": "https://a.example/p?id=",
                "privacyPolicy": "https://a.example/p", "otherGame": "https://a.example/o"})";
  const struct {
    std::string content;
    const char* expected;
  } cases[] = {
      {R"("content": [])", "content: expected an object"},
      {R"("content": {"rootUrl": "http://a.example/v"})", "content.rootUrl: expected an http:// or https:// address ending with '/'"},
      {R"("content": {"rootUrl": "file:///etc/"})", "content.rootUrl: expected an http:// or https:// address"},
      {R"("content": {"versionAPI": "../prefs"})", "content.versionAPI: expected a folder name"},
      {R"("content": {"analyticsUrl": "gopher://a/"})", "content.analyticsUrl: expected an http:// or https:// address or \"\""},
      {R"("content": {"defaultConfig": 30})", "content.defaultConfig: expected an object of configuration keys, found 30"},
  };
  for (const auto& c : cases) {
    // The unnamed stream is destroyed at the end of the statement, which writes the file out and
    // closes it before LoadGameSettings reads it.
    std::ofstream(path) << "{" << base << ", " << c.content << "}";
    try {
      LoadGameSettings(path);
      ADD_FAILURE() << c.content << ": loaded";
    } catch (const SettingsError& e) {
      // The expected text may be only the beginning of the message, so it is searched for and not
      // compared as a whole.
      EXPECT_NE(std::string(e.what()).find(path + ": " + c.expected), std::string::npos) << e.what();
    }
  }
  std::ofstream(path) << "{" << base << R"(, "content": {"versionAPI": "v2"}})";
  const ContentSettings s = LoadGameSettings(path).content;
  EXPECT_EQ(s.rootUrl, "http://127.0.0.1:8765/");
  EXPECT_EQ(s.versionAPI, "v2");
  EXPECT_EQ(s.analyticsUrl, "");
  // A default configuration of the wrong kinds is refused by the game at start, naming the key.
  std::string error;
  // The second argument is a label put in front of the fault, which lets one parser speak for the
  // settings file here and for config.txt below.
  EXPECT_FALSE(ParseGameConfig(R"({"admob": {"iosBanner": 3}})", "settings.json: content.defaultConfig", error));
  EXPECT_EQ(error, "settings.json: content.defaultConfig: admob.iosBanner: expected a text, found 3");
  EXPECT_FALSE(ParseGameConfig(R"({"rewardedVideoPeriod": -5})", "config.txt", error));
  EXPECT_EQ(error, "config.txt: rewardedVideoPeriod: expected a whole number from 0 to 2147483647, found -5");
}

}  // namespace
