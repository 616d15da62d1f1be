/*
 * Runs the `chainpop levels` subcommands: parses the arguments, picks the one subcommand given and
 * returns its exit code. Validate and coverage load the numbered level files of a folder and print
 * what they find; preview loads one level's scene headless, lays marks over it and writes a
 * picture. Balance forks one bot game per level and seed and collects each report through a pipe.
 * Once all games have ended it sums them per level into a JSON report, a plot and, if asked, new
 * score targets.
 */
#include "chainpop/lib/LevelsCommand.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <CLI/CLI.hpp>
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <nlohmann/json.hpp>

#include "chainpop/lib/App.h"
#include "chainpop/lib/LevelGenerator.h"
#include "chainpop/lib/LevelTargets.h"
#include "chainpop/lib/Window.h"
#include "content/Content.h"
#include "content/LevelScene.h"
#include "content/art/Art.h"
#include "content/levels/LevelCoverage.h"
#include "content/levels/LevelFile.h"
#include "content/levels/LevelRules.h"
#include "platform/core/Log.h"
#include "platform/crypto/Crypto.h"
#include "platform/prefs/Preferences.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Object.h"
#include "platform/tween/CatmullRom.h"
#include "progress/CPlayerPrefs.h"
#include "shooter/BallShooter.h"
#include "util/GameSettings.h"

namespace chainpop {

namespace {

using nlohmann::json;

// Exit codes of the subcommands: FAILED is for levels, files or games that did not come out right,
// BAD_ARGUMENTS for a command line that cannot be used and, in preview, for settings that cannot
// be read.
constexpr int DONE = 0;
constexpr int FAILED = 1;
constexpr int BAD_ARGUMENTS = 2;

void Say(const std::string& message) { std::fprintf(stderr, "chainpop levels: %s\n", message.c_str()); }

// The level numbers with a file in `dir`, ascending.
std::vector<int> LevelNumbers(const std::string& dir) {
  std::vector<int> numbers;
  std::error_code ec;
  // At most six digits, so stoi cannot overflow, and no leading zero: Level_12.json counts,
  // Level_012.json and Level_0.json do not.
  static const std::regex name("Level_([1-9][0-9]{0,5})\\.json");
  // With the error_code form a folder that cannot be opened gives no entries instead of an
  // exception, and callers see an empty list.
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    std::smatch m;
    const std::string file = entry.path().filename().string();
    if (std::regex_match(file, m, name)) numbers.push_back(std::stoi(m[1].str()));
  }
  // Directory order is unspecified, while Spans and the per-level output rely on ascending
  // numbers.
  std::sort(numbers.begin(), numbers.end());
  return numbers;
}

// --- validate ---

// Faults known and waiting for the level's own designer, from DIR/pending-faults.txt: each line
// "Level_<n>.json: words of the fault" (# starts a comment). A fault that matches a line is printed
// as pending and does not fail the check; a line that matches no fault is said to be stale.
struct Pending {
  std::string file, words;
  // Set once a fault has matched; lines left false are reported as stale at the end of Validate.
  bool used = false;
};

std::vector<Pending> ReadPending(const std::string& dir) {
  std::vector<Pending> pending;
  // A folder without this file needs no special case: the first getline fails and the list stays
  // empty.
  std::ifstream in(std::filesystem::path(dir) / "pending-faults.txt");
  std::string line;
  while (std::getline(in, line)) {
    // Splits at the first colon followed by a space, so `Level_7.json: too short: path 1` gives
    // the file name and the words `too short: path 1`. Lines without such a separator are skipped
    // with no message.
    const std::size_t colon = line.find(": ");
    if (line.empty() || line[0] == '#' || colon == std::string::npos) continue;
    pending.push_back({line.substr(0, colon), line.substr(colon + 2)});
  }
  return pending;
}

// Returns DONE only when no level is left with a fault of its own; pending faults and stale lines
// do not change the result.
int Validate(const std::string& dir) {
  const std::vector<int> numbers = LevelNumbers(dir);
  if (numbers.empty()) {
    Say(dir + ": no level files (Level_<number>.json) found");
    return FAILED;
  }
  std::vector<Pending> pending = ReadPending(dir);
  int failed = 0, faults = 0, waiting = 0;
  for (const int n : numbers) {
    content::LevelLoad load = content::LoadLevel(dir, n);
    std::vector<std::string> found = load.faults;
    // The rules need a parsed level, so a file that failed to load is judged by its load faults
    // alone.
    if (load.ok()) found = content::CheckLevelRules(*load.level);
    int own = 0;
    for (const std::string& f : found) {
      const std::string file = content::LevelFileName(n);
      // The words may sit anywhere in the fault's text, so one pending line can cover several
      // faults of a file. The search stops at the first match: of two lines that match the same
      // faults, the later one is called stale.
      auto match = std::find_if(pending.begin(), pending.end(), [&](const Pending& p) {
        return p.file == file && f.find(p.words) != std::string::npos;
      });
      if (match != pending.end()) {
        match->used = true;
        ++waiting;
        std::printf("pending: %s\n", f.c_str());
        continue;
      }
      std::printf("%s\n", f.c_str());
      ++own;
    }
    faults += own;
    // faults counts single faults and failed counts levels: a level with three faults adds 3 and
    // 1.
    failed += own == 0 ? 0 : 1;
  }
  for (const Pending& p : pending)
    if (!p.used) std::printf("pending-faults.txt: %s: %s: no such fault any more; the line can go\n", p.file.c_str(), p.words.c_str());
  std::printf("%zu levels checked, %d failed, %d faults", numbers.size(), failed, faults);
  if (waiting > 0) std::printf(", %d pending (pending-faults.txt)", waiting);
  std::printf("\n");
  return failed == 0 ? DONE : FAILED;
}

// --- coverage ---

// Level numbers as spans: 3, 7-9, 12.
std::string Spans(const std::vector<int>& levels) {
  std::string out;
  // i is the start of a run and j its end: for 3, 7, 8, 9, 12 the second pass starts at 7, j moves
  // on to the 9, `7-9` is added and i jumps to the 12. The numbers must ascend without repeats.
  for (std::size_t i = 0; i < levels.size();) {
    std::size_t j = i;
    while (j + 1 < levels.size() && levels[j + 1] == levels[j] + 1) ++j;
    out += (out.empty() ? "" : ", ") + std::to_string(levels[i]) + (j > i ? "-" + std::to_string(levels[j]) : "");
    i = j + 1;
  }
  return out;
}

int Coverage(const std::string& dir) {
  const std::vector<int> numbers = LevelNumbers(dir);
  std::vector<content::LevelFile> files;
  files.reserve(numbers.size());
  // read[i] is the number of files[i]; a level that fails to load goes into neither list, which
  // keeps the two in step.
  std::vector<int> read;
  for (const int n : numbers) {
    content::LevelLoad load = content::LoadLevel(dir, n);
    if (!load.ok()) {
      Say(load.Message());
      continue;
    }
    files.push_back(std::move(*load.level));
    read.push_back(n);
  }
  // Pointers into files are taken only once the vector is complete, since a growing vector may
  // move its elements.
  std::vector<std::pair<int, const content::LevelFile*>> levels;
  for (std::size_t i = 0; i < files.size(); ++i) levels.emplace_back(read[i], &files[i]);
  std::printf("%-7s %-36s %6s  levels\n", "group", "kind", "count");
  for (const content::KindUse& u : content::KindCoverage(levels))
    std::printf("%-7s %-36s %6zu  %s%s\n", u.group.c_str(), (u.kind + (u.boss ? " (boss)" : "")).c_str(), u.levels.size(),
                Spans(u.levels).c_str(), u.levels.empty() ? "-" : "");
  std::printf("%zu levels read\n", read.size());
  // An empty folder or a single unreadable level is a failure, though the table is still printed
  // for the levels that could be read.
  return read.size() == numbers.size() && !numbers.empty() ? DONE : FAILED;
}

// --- preview ---

// A tinted square of `size` world units on top of the board.
void Mark(cp::Scene& s, const cp::Vec3& at, float size, cp::Color color) {
  cp::Object& o = s.CreateObject("PreviewMark");
  o.SetPosition({at.x, at.y, -5.0f});
  const cp::Sprite& white = content::art::WhiteSprite();
  const cp::Vec2 w = white.worldSize();
  // The scale is the wanted size over the sprite's own: a sprite 0.04 units wide marked at 0.08
  // gets scale 2. The lower bound keeps a sprite of no size from dividing by zero.
  o.SetLocalScale({size / std::max(w.x, 1e-3f), size / std::max(w.y, 1e-3f), 1.0f});
  o.Add<cp::SpriteRenderer>(white).color = color;
}

// Draws a circle as 48 small marks, one every 7.5 degrees (6.2831853 is a full turn in radians).
void Ring(cp::Scene& s, const cp::Vec3& c, float radius, cp::Color color) {
  for (int i = 0; i < 48; ++i) {
    const float a = static_cast<float>(i) * 6.2831853f / 48.0f;
    Mark(s, {c.x + radius * std::cos(a), c.y + radius * std::sin(a), 0.0f}, 0.06f, color);
  }
}

// The level is read here for the geometry to mark, and the scene is told the same folder and
// number through the options. A level that does not load ends the command before an engine is
// made.
int Preview(int number, const std::string& levelsDir, const std::string& assetsDir, const std::string& out) {
  content::LevelLoad load = content::LoadLevel(levelsDir, number);
  if (!load.ok()) {
    Say(load.Message());
    return FAILED;
  }
  const content::LevelFile& level = *load.level;
  GameSettings settings;
  try {
    settings = LoadGameSettings(GameSettingsPath(assetsDir));
  } catch (const SettingsError& e) {
    Say(e.what());
    return BAD_ARGUMENTS;
  }
  CPlayerPrefs::UseSettings(settings.prefs);
  const auto store = cp::Preferences::InMemory("a level preview keeps nothing");
  content::ContentOptions options;
  options.assetsDir = assetsDir;
  options.levelsDir = levelsDir;
  options.level = number;
  options.headless = true;
  options.camera = settings.camera;
  options.dataDir = std::filesystem::temp_directory_path().string();
  cp::Engine engine(1);
  content::RegisterScenes(engine.scene(), options);
  // Blocks until the preload has ended, so none of it runs alongside the scene load below.
  content::PreloadAsync().wait();
  engine.input().SetScreenSize(SCREENSHOT_WIDTH, SCREENSHOT_HEIGHT);
  engine.scene().LoadSceneNow(content::LEVEL_SCENE);
  engine.Step();

  cp::Scene& s = engine.scene();
  // The guide would cover the board.
  if (cp::Object* guides = s.Find("Guides")) guides->SetActive(false);
  const cp::Color pathColor[2] = {cp::Color::Hex(0x40E0FFFF), cp::Color::Hex(0xFFD040FF)};
  // The sampled curve gets small coloured marks and the file's own control points larger white
  // ones. With two colours, a third path takes the first one's again.
  for (std::size_t i = 0; i < level.paths.size(); ++i) {
    const std::vector<cp::Vec3> w = cp::SampleCatmullRomWaypoints(level.paths[i]);
    for (const cp::Vec3& p : w) Mark(s, p, 0.08f, pathColor[i % 2]);
    for (const cp::Vec3& p : level.paths[i]) Mark(s, p, 0.16f, cp::Color::White());
    // front and back need at least one point, so a path that samples to nothing gets no end marks.
    if (!w.empty()) {
      Mark(s, w.front(), 0.34f, cp::Color::Hex(0x30FF60FF));  // where the waves spawn
      Mark(s, w.back(), 0.34f, cp::Color::Hex(0xFF3030FF));   // the hole
    }
  }
  const cp::Vec3 cannon = level.attacks.cannonPosition.value_or(cp::Vec3(0.0f, -4.6f, 0.0f));
  // A rotating cannon's reach is a circle; for other shooter types two dotted lines bound the
  // strip from CANNON_CLEARANCE below the cannon to CANNON_REACH above it.
  if (level.attacks.shooterType == BallShooter::Type::Rotate) {
    Ring(s, cannon, content::CANNON_REACH, cp::Color::Hex(0xFF60FFFF));
  } else {
    // The band a sliding cannon sweeps.
    for (float x = -content::SCREEN_HALF_WIDTH; x <= content::SCREEN_HALF_WIDTH; x += 0.2f)
      for (const float y : {cannon.y - content::CANNON_CLEARANCE, cannon.y + content::CANNON_REACH})
        Mark(s, {x, y, 0.0f}, 0.06f, cp::Color::Hex(0xFF60FFFF));
  }
  for (const content::PlacedObject& o : level.objects)
    Ring(s, o.position, std::max(0.3f, content::PlacedBodyRadius(o.templateName)), cp::Color::Hex(0xFF9020FF));
  // The edges a path must keep inside: the top bar and the footer.
  for (float x = -content::SCREEN_HALF_WIDTH; x <= content::SCREEN_HALF_WIDTH; x += 0.2f) {
    Mark(s, {x, content::HEADER_BOTTOM, 0.0f}, 0.05f, cp::Color::Hex(0xFF4040C0));
    Mark(s, {x, content::FOOTER_TOP, 0.0f}, 0.05f, cp::Color::Hex(0xFF4040C0));
  }
  engine.Step();
  std::string error;
  if (!WriteScreenshot(engine, out, error, SCREENSHOT_WIDTH, SCREENSHOT_HEIGHT)) {
    Say(error);
    return FAILED;
  }
  // Rule faults are printed but do not change the exit code, so a draft that breaks the rules can
  // still be looked at.
  for (const std::string& f : content::CheckLevelRules(level)) std::printf("%s\n", f.c_str());
  std::printf("%s: level %d drawn\n", out.c_str(), number);
  return DONE;
}

// --- balance ---

struct Game {
  // level and seed must stay the first two fields: Balance fills a Game as {level, seed} and
  // leaves the rest at their defaults.
  int level = 0;
  int seed = 0;
  // pid and fd are set by Start in the parent; Drain closes fd and puts it back to -1 when the
  // game is over.
  pid_t pid = -1;
  int fd = -1;
  // Gathered over several Drain calls, since one read brings at most 4096 bytes.
  std::string out;
  std::chrono::steady_clock::time_point started;
  double wall = 0.0;
  // Holds a parsed report only while failure is empty, so Balance checks failure first.
  json report;
  std::string failure;  // a crash or an unreadable report
};

// The result serves as the child's argv[0]; Start calls RunApp in the forked child rather than
// executing this path.
std::string SelfPath() {
  std::error_code ec;
  const auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string("chainpop") : p.string();
}

// Each game runs in a child forked from this process (which has loaded every library and run no
// game), writing to a pipe: it starts in a fraction of the time a new executable takes, which is
// most of a short game's cost.
bool Start(Game& g, const std::string& exe, const std::vector<std::string>& common) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return false;
  std::vector<std::string> args = {exe, "--headless", "--bot", "--report", "--level", std::to_string(g.level),
                                   "--seed", std::to_string(g.seed)};
  args.insert(args.end(), common.begin(), common.end());
  std::fflush(nullptr);  // nothing buffered here is written twice
  g.started = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    // From here on, what the game prints to stdout goes down the pipe to Drain; stderr is thrown
    // away if /dev/null opens.
    dup2(pipeFds[1], STDOUT_FILENO);
    close(pipeFds[0]);
    close(pipeFds[1]);
    const int quiet = open("/dev/null", O_WRONLY);
    if (quiet >= 0) dup2(quiet, STDERR_FILENO);
    // The pointers lead into the strings of args, which therefore must outlive the RunApp call.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int code = RunApp(static_cast<int>(args.size()), argv.data());
    // _exit skips the stdio flush along with the exit handlers inherited from the parent, so a
    // report still in the stdout buffer has to be flushed by hand.
    std::fflush(stdout);
    _exit(code);
  }
  // The parent must drop its write end: while that stays open, read would not report the end of
  // the output. Closing it before the next Start also keeps later children from inheriting it.
  close(pipeFds[1]);
  if (pid < 0) {
    close(pipeFds[0]);
    return false;
  }
  g.pid = pid;
  g.fd = pipeFds[0];
  return true;
}

// Reads what the game printed; at its end, waits for it and reads its report line.
bool Drain(Game& g) {
  char buffer[4096];
  // One read per call, made after poll said the pipe is ready, so a slow game does not hold up the
  // others. Zero or a negative result counts as the end of the output.
  const ssize_t n = read(g.fd, buffer, sizeof buffer);
  if (n > 0) {
    g.out.append(buffer, static_cast<std::size_t>(n));
    return false;
  }
  close(g.fd);
  g.fd = -1;
  int status = 0;
  // Collects the exit status and releases the process entry. It may wait a moment, as the pipe can
  // close shortly before the child is gone.
  waitpid(g.pid, &status, 0);
  g.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - g.started).count();
  if (WIFSIGNALED(status)) {
    g.failure = "crashed (signal " + std::to_string(WTERMSIG(status)) + ")";
    return true;
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    g.failure = "exited with " + std::to_string(WEXITSTATUS(status));
    return true;
  }
  // The report is the last line.
  std::string line = g.out;
  while (!line.empty() && line.back() == '\n') line.pop_back();
  // With the trailing newlines gone, the report starts after the last newline left; output of a
  // single line has none and is parsed whole.
  const std::size_t start = line.rfind('\n');
  try {
    g.report = json::parse(start == std::string::npos ? line : line.substr(start + 1));
  } catch (const json::exception&) {
    g.failure = "printed no report";
  }
  return true;
}

// Sorts its own copy, so the caller's order is kept. 9, 1, 6, 4 becomes 1, 4, 6, 9 and gives 5; no
// values give 0, which is what a level without wins reports as its median win score.
double Median(std::vector<double> v) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

// Win % as bars and the median time as dots, per level, with a few labels.
bool Plot(const json& levels, const std::string& path, std::string& error) {
  const int n = static_cast<int>(levels.size());
  // Bars get thinner as levels are added: 30 levels get 40 pixels each, 100 get 12 and 200 get 6,
  // which makes the picture 1320 wide (60 + 1200 + 60).
  const int barW = std::clamp(1200 / std::max(n, 1), 3, 40);
  const int left = 60, bottom = 40, top = 30, height = 300;
  const int width = std::max(left + barW * n + 60, 520);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, top + height + bottom, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    error = path + ": cannot make the plot (" + SDL_GetError() + ")";
    return false;
  }
  auto fill = [&](int x, int y, int w, int h, Uint32 rgb) {
    SDL_Rect r{x, y, w, h};
    SDL_FillRect(surface, &r, SDL_MapRGB(surface->format, (rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255));
  };
  fill(0, 0, width, surface->h, 0xFFFFFF);
  // Starting at 1 keeps the division by maxTime below away from zero when the medians are all 0;
  // beyond that the longest median sets the top of the time axis.
  double maxTime = 1.0;
  for (const json& l : levels) maxTime = std::max(maxTime, l["medianTime"].get<double>());
  for (int k = 0; k <= 4; ++k) fill(left, top + height * k / 4, barW * n, 1, 0xDDDDDD);
  for (int i = 0; i < n; ++i) {
    const double win = levels[i]["winPercent"].get<double>();
    // 45 % wins make a bar 135 of the 300 pixels high. y grows downwards, so the bar starts at top
    // + height - h.
    const int h = static_cast<int>(std::lround(win / 100.0 * height));
    fill(left + i * barW + 1, top + height - h, std::max(barW - 2, 1), h, 0x4CAF50);
    const double t = levels[i]["medianTime"].get<double>();
    const int y = top + height - static_cast<int>(std::lround(t / maxTime * height));
    // The shift by 3 centres the 6-pixel dot on the middle of the bar and on its time.
    fill(left + i * barW + barW / 2 - 3, y - 3, 6, 6, 0xE65100);
  }
  fill(left, top + height, barW * n, 2, 0x000000);
  fill(left - 2, top, 2, height, 0x000000);
  bool fonts = TTF_WasInit() || TTF_Init() == 0;
  // Labels are optional: without SDL_ttf or this font the plot is still drawn and saved, with no
  // text.
  TTF_Font* font = fonts ? TTF_OpenFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 12) : nullptr;
  if (font) {
    auto text = [&](const std::string& s, int x, int y, SDL_Color c) {
      SDL_Surface* t = TTF_RenderUTF8_Blended(font, s.c_str(), c);
      if (!t) return;
      SDL_Rect r{x, y, t->w, t->h};
      SDL_BlitSurface(t, nullptr, surface, &r);
      SDL_FreeSurface(t);
    };
    text("win % (green bars, left axis)   median time (orange dots, right axis, s)", left, 8, {0, 0, 0, 255});
    for (int k = 0; k <= 4; ++k) {
      text(std::to_string(100 - 25 * k), 20, top + height * k / 4 - 7, {0, 100, 0, 255});
      text(std::to_string(static_cast<int>(maxTime * (4 - k) / 4)), left + barW * n + 6, top + height * k / 4 - 7,
           {200, 80, 0, 255});
    }
    // Keeps the level numbers from running into each other: bars of 12 pixels label every third
    // level, 36 pixels apart, and bars of 40 label each one.
    const int every = std::max(1, 40 / barW);
    for (int i = 0; i < n; i += every)
      text(std::to_string(levels[i]["level"].get<int>()), left + i * barW, top + height + 6, {0, 0, 0, 255});
    TTF_CloseFont(font);
  }
  const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
  if (!ok) error = path + ": cannot write the plot (" + IMG_GetError() + ")";
  SDL_FreeSurface(surface);
  return ok;
}

struct BalanceOptions {
  // to = 0 means no upper limit.
  int from = 1, to = 0;
  int seeds = 20;
  // 0 means one job per hardware thread.
  int jobs = 0;
  double seconds = 900.0;
  bool setTargets = false;
  std::string out, plot, levelsDir, assetsDir;
};

int Balance(const BalanceOptions& o) {
  std::vector<int> numbers;
  for (const int n : LevelNumbers(o.levelsDir))
    if (n >= o.from && (o.to == 0 || n <= o.to)) numbers.push_back(n);
  if (numbers.empty()) {
    Say(o.levelsDir + ": no level files in the range");
    return FAILED;
  }
  // Tries the report path before the games start, so a bad path does not cost a whole run. Append
  // mode leaves an existing report as it is until the new one replaces it at the end.
  std::ofstream check(o.out, std::ios::app);
  if (!check) {
    Say(o.out + ": cannot write the report");
    return FAILED;
  }
  check.close();
  // Games are reached by index and filled in place, so the list is completed before the first
  // start and not resized afterwards.
  std::vector<Game> games;
  for (const int level : numbers)
    for (int seed = 1; seed <= o.seeds; ++seed) games.push_back({level, seed});
  // hardware_concurrency may return 0 when the count is unknown; with no job at all the loop below
  // could not start a game.
  const int jobs = o.jobs > 0 ? o.jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  const std::string exe = SelfPath();
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%g", o.seconds);
  const std::vector<std::string> common = {"--seconds", seconds, "--levels-dir", o.levelsDir, "--assets-dir", o.assetsDir};
  // What every game would otherwise set up again in its child: OpenSSL's algorithms (fetched on
  // first use). The bot's games use no network.
  cp::crypto::Md5Hex("");
  const auto began = std::chrono::steady_clock::now();
  // next is the first game not yet tried, done counts games that ended or failed to start, and
  // running holds the indices of games with an open pipe.
  std::size_t next = 0, done = 0;
  std::vector<std::size_t> running;
  while (done < games.size()) {
    while (running.size() < static_cast<std::size_t>(jobs) && next < games.size()) {
      if (!Start(games[next], exe, common)) {
        // A game that cannot start counts as done at once; otherwise the loop would wait for it
        // without end.
        games[next].failure = "could not start";
        ++done;
      } else {
        running.push_back(next);
      }
      ++next;
    }
    // running can only be empty here once each game has been tried and is done, so the loop
    // condition ends the loop. A poll with nothing to watch would just sleep out its second.
    if (running.empty()) continue;
    std::vector<pollfd> fds;
    for (const std::size_t i : running) fds.push_back({games[i].fd, POLLIN, 0});
    poll(fds.data(), fds.size(), 1000);
    for (std::size_t k = 0; k < fds.size(); ++k) {
      // POLLHUP counts as ready because a child that closed its end with nothing left to read may
      // raise only that; ignoring it would leave the finished game undrained.
      if (!(fds[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      const std::size_t i = running[k];
      if (Drain(games[i])) {
        ++done;
        // The slot is marked instead of erased because running[k] must stay matched to fds[k]
        // until this pass is over; the erase after it makes room for new games.
        running[k] = SIZE_MAX;
      }
    }
    std::erase(running, SIZE_MAX);
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();

  json levels = json::array();
  double gameSeconds = 0.0, gameWall = 0.0;
  int crashes = 0;
  // Walks the levels in order and picks their games out of the whole list, so the report does not
  // depend on which game finished first.
  for (const int level : numbers) {
    int wins = 0;
    std::vector<double> scores, times, winScores, barScores;
    std::map<std::string, int> causes;
    int stars[4] = {0, 0, 0, 0};
    json failures = json::array();
    for (const Game& g : games) {
      if (g.level != level) continue;
      if (!g.failure.empty()) {
        // A failed game adds no score or time to the medians but stays in the number of games: 9
        // wins and 2 crashes in 20 seeds are 45 %, not 50 %.
        ++crashes;
        ++causes["crash"];
        failures.push_back({{"seed", g.seed}, {"failure", g.failure}});
        continue;
      }
      const json& r = g.report;
      const std::string result = r.value("result", "running");
      // The medians use the moment the level ended, with time standing in when endTime is not a
      // number; the speed figure is summed from time instead.
      const double t = r["endTime"].is_number() ? r["endTime"].get<double>() : r.value("time", 0.0);
      gameSeconds += r.value("time", 0.0);
      gameWall += g.wall;
      times.push_back(t);
      scores.push_back(r.value("score", 0));
      if (result == "won") {
        ++wins;
        stars[std::clamp(r.value("stars", 0), 0, 3)]++;
        // The stars are read from the bar when the level ends; bonuses still flying then count
        // for the score but not for the stars, so the target is set from the bar's score.
        const json& end = r.contains("endScore") && r["endScore"].is_number() ? r["endScore"] : r["score"];
        winScores.push_back(r.value("score", 0));
        barScores.push_back(end.is_number() ? end.get<double>() : 0.0);
      } else if (result == "lost") {
        // A loss with five or more balls in the holes is put down to holes, one with four to
        // other; a report without bot data counts as 0.
        const int holes = r.contains("bot") ? r["bot"].value("ballsInHoles", 0) : 0;
        ++causes[holes >= 5 ? "holes" : "other"];
      } else {
        // Takes each result that is neither won nor lost, including a report that names none.
        ++causes["timeout"];
      }
    }
    const int played = o.seeds;
    json entry = {{"level", level},
                  {"games", played},
                  {"winPercent", 100.0 * wins / std::max(played, 1)},
                  {"medianScore", Median(scores)},
                  {"starsOfWins", {{"0", stars[0]}, {"1", stars[1]}, {"2", stars[2]}, {"3", stars[3]}}},
                  {"medianWinScore", Median(winScores)},
                  {"medianTime", Median(times)},
                  {"losses", causes}};
    if (!failures.empty()) entry["failures"] = failures;
    // A level with fewer than two wins keeps its target. Files are changed only here, after the
    // last game has ended, so one level's new target cannot affect games of the same run.
    if (o.setTargets && barScores.size() >= 2) {
      const int target = TargetFromWins(barScores);
      std::string error;
      // The entry names the new target only when the file took it.
      if (SetScoreTarget(content::LevelFilePath(o.levelsDir, level), target, error)) entry["scoreTarget"] = target;
      else Say(error);
      // The stars these wins would have been given against the new target.
      int again[4] = {0, 0, 0, 0};
      for (const double w : barScores) again[std::clamp(StarsAt(w, target), 0, 3)]++;
      entry["starsOfWinsAtTarget"] = {{"0", again[0]}, {"1", again[1]}, {"2", again[2]}, {"3", again[3]}};
    }
    levels.push_back(entry);
    std::printf("level %3d: win %5.1f%%  median score %7.0f  stars 0/1/2/3 %d/%d/%d/%d  median time %6.1f s", level,
                entry["winPercent"].get<double>(), Median(scores), stars[0], stars[1], stars[2], stars[3], Median(times));
    for (const auto& [cause, count] : causes) std::printf("  %s %d", cause.c_str(), count);
    std::printf("\n");
  }
  // Both sums are per game, so parallel jobs do not inflate the figure: twenty games of 300 game
  // seconds that took 6 s each give 50, whether run one or ten at a time.
  const double speed = gameWall > 0 ? gameSeconds / gameWall : 0.0;
  const json report = {{"seeds", o.seeds},
                       {"jobs", jobs},
                       {"gameSecondsLimit", o.seconds},
                       {"wallSeconds", wall},
                       {"gameSeconds", gameSeconds},
                       {"realTimeFactor", speed},
                       {"crashes", crashes},
                       {"levels", levels}};
  std::ofstream out(o.out, std::ios::trunc);
  out << report.dump(1) << '\n';
  out.close();
  std::printf("%zu games in %.1f s on %d jobs; one game runs %.0f times real time; %d crashed or failed\n",
              games.size(), wall, jobs, speed, crashes);
  // Tested after close, so a failed last flush counts too.
  int code = out ? DONE : FAILED;
  if (!out) Say(o.out + ": cannot write the report");
  // The plot comes after the report is on disk, so a plot that cannot be written changes the exit
  // code but loses no results.
  if (!o.plot.empty()) {
    std::string error;
    if (!Plot(levels, o.plot, error)) {
      Say(error);
      code = FAILED;
    }
  }
  // Crashed, unreadable or unstarted games fail the command even when the report was written.
  return crashes > 0 ? FAILED : code;
}

}  // namespace

// Expects the whole command line, the program's name first and the `levels` word second, so argc
// must be at least 2.
int RunLevelsCommand(int argc, char** argv) {
  CLI::App app{"chainpop levels: check, picture and balance the level files", "chainpop levels"};
  // Exactly one subcommand is required, which is why the end of this function can take balance as
  // given once the other four are ruled out.
  app.require_subcommand(1);
  std::string assetsDir = CHAINPOP_ASSETS_DIR;
  app.add_option("--assets-dir", assetsDir, "Built-in assets folder")->check(CLI::ExistingDirectory);

  std::string validateDir;
  CLI::App* validate = app.add_subcommand("validate", "Check every Level_<n>.json in DIR (default: the built-in levels); exit 1 when any level fails");
  validate->add_option("DIR", validateDir, "Folder of level files")->check(CLI::ExistingDirectory);

  std::string coverageDir;
  CLI::App* coverage = app.add_subcommand("coverage", "Count the levels in DIR (default: the built-in levels) that use each placeable kind, mover, special ball and sliding cannon");
  coverage->add_option("DIR", coverageDir, "Folder of level files")->check(CLI::ExistingDirectory);

  int previewLevel = 0;
  std::string previewOut, previewDir;
  CLI::App* preview = app.add_subcommand("preview", "Draw a level's paths, cannon, objects and spawn points over its backdrop");
  preview->add_option("N", previewLevel, "Level number")->required()->check(CLI::Range(1, 200));
  preview->add_option("--out", previewOut, "PNG file to write")->required();
  preview->add_option("--levels-dir", previewDir, "Folder of level files")->check(CLI::ExistingDirectory);

  BalanceOptions b;
  CLI::App* balance = app.add_subcommand("balance", "The bot plays each level --seeds times, on --jobs cores, and reports win %, median score, stars, median time and losses by cause");
  balance->add_option("--from", b.from, "First level (default 1)")->check(CLI::Range(1, 200));
  balance->add_option("--to", b.to, "Last level (default: the last level file)")->check(CLI::Range(1, 200));
  balance->add_option("--seeds", b.seeds, "Games per level, seeds 1 to K (default 20)")->check(CLI::Range(1, 10000));
  balance->add_option("--jobs", b.jobs, "Games at once (default: every core)")->check(CLI::Range(1, 1024));
  balance->add_option("--seconds", b.seconds, "Game seconds a game may last before it counts as a timeout (default 900)")
      ->check(CLI::Range(1.0, 100000.0));
  balance->add_option("--out", b.out, "JSON report to write")->required();
  balance->add_option("--plot", b.plot, "PNG with win % and median time per level");
  balance->add_option("--levels-dir", b.levelsDir, "Folder of level files")->check(CLI::ExistingDirectory);
  balance->add_flag("--set-targets", b.setTargets,
                    "Write each level's score target from its wins into its file (the best quarter of the wins fills the bar)");

  int genFrom = 21, genTo = 21;
  std::uint64_t genSeed = 1;
  std::string genOut;
  bool genOverwrite = false;
  CLI::App* generate = app.add_subcommand(
      "generate", "Designer's tool: draft Level_<n>.json files from the ramp table, each kept only when the level rules pass it");
  generate->add_option("--from", genFrom, "First level (default 21)")->check(CLI::Range(1, 200));
  generate->add_option("--to", genTo, "Last level (default: --from)")->check(CLI::Range(1, 200));
  generate->add_option("--seed", genSeed, "Layout seed (default 1): another seed, other drafts");
  generate->add_option("--out", genOut, "Folder to write the files to")->required();
  generate->add_flag("--overwrite", genOverwrite, "Replace files that exist");

  try {
    // CLI11 takes the first entry it is handed for the program's name. Skipping one entry puts
    // `levels` in that place, and parsing starts at the word after it.
    app.parse(argc - 1, argv + 1);
  } catch (const CLI::CallForHelp& e) {
    // CallForHelp is a kind of ParseError and has to be caught before it; exit prints the help
    // text and returns 0.
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    std::fprintf(stderr, "chainpop levels: %s (see --help)\n", e.what());
    return BAD_ARGUMENTS;
  }
  cp::log::Init(false);
  // Built after parsing, so --assets-dir moves the default levels folder as well.
  const std::string builtIn = assetsDir + "/levels";
  // A subcommand's App converts to true when it was given on the command line.
  if (*validate) return Validate(validateDir.empty() ? builtIn : validateDir);
  if (*coverage) return Coverage(coverageDir.empty() ? builtIn : coverageDir);
  if (*generate) {
    if (genTo < genFrom) genTo = genFrom;
    return GenerateLevels(genFrom, genTo, genSeed, genOut, genOverwrite);
  }
  if (*preview) return Preview(previewLevel, previewDir.empty() ? builtIn : previewDir, assetsDir, previewOut);
  // The range checks look at each option by itself, so the two are compared here. 0 marks --to as
  // not given, a value its range of 1 to 200 keeps off the command line.
  if (b.to != 0 && b.to < b.from) {
    Say("balance: --to must be at least --from");
    return BAD_ARGUMENTS;
  }
  b.levelsDir = b.levelsDir.empty() ? builtIn : b.levelsDir;
  b.assetsDir = assetsDir;
  return Balance(b);
}

}  // namespace chainpop
