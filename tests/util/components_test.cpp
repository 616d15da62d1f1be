// The interface components on the real frame loop: buttons with two looks, toggles, radio groups,
// tabs, number steppers, countdown labels and the paged scroll view.
#include <gtest/gtest.h>

#include "util/ComponentsFixture.h"
#include <climits>
#include <string>
#include <vector>

#include "platform/routine/RoutineRunner.h"
#include "shell/MyButton.h"
#include "shell/Sound.h"
#include "util/ServicesFixture.h"
#include "util/components/CButton.h"
#include "util/components/ClockText.h"
#include "util/components/RadioGroup.h"
#include "util/components/SnapScrollRect.h"
#include "util/components/TabBehaviour.h"
#include "util/components/TimerText.h"
#include "util/components/ToggleButton.h"
#include "util/components/UpDownNumber.h"

namespace {

using componenttest::Components;
using componenttest::NameOf;
using componenttest::Picture;
using servicestest::LogCapture;
using servicestest::Services;

// Every text a label shows, in order, one entry per change, read at the end of each frame.
struct TextLog {
  explicit TextLog(cp::Engine& engine, const cp::ui::Text& text) {
    engine.OnFrameEnd([this, &text](cp::Engine&) {
      if (shown.empty() || shown.back() != text.text) shown.push_back(text.text);
    });
  }
  std::vector<std::string> shown;
};

TEST(CButton, AnInactiveButtonIsNotClickableAndShowsItsInactiveLook) {
  Components g;
  cp::ui::Button& b = g.MakeButton("Level7");
  int clicks = 0;
  b.AddListener([&] { ++clicks; });
  auto& c = b.object().Add<CButton>();
  cp::ui::Image* frame = b.object().Get<cp::ui::Image>();
  cp::ui::Image& lock = g.Element("Lock", &b.object()).Add<cp::ui::Image>(Picture("lock-start"));
  cp::ui::Image& extra = g.Element("Extra", &b.object()).Add<cp::ui::Image>(Picture("extra"));
  c.images = {frame, &lock, &extra};  // more images than sprites: the last keeps its picture
  c.activeSprites = {Picture("frame-on"), Picture("open")};
  c.inactiveSprites = {Picture("frame-off"), Picture("locked")};
  c.activeTextColor = cp::Color::White();
  c.inActiveTextColor = cp::Color::Black();
  c.buttonText = &g.MakeText("Label", &b.object());
  c.SetText("7");
  g.engine.Step();
  EXPECT_EQ(c.button, &b);  // found on its object
  EXPECT_TRUE(c.IsActive());

  c.SetActiveSprite(false);
  EXPECT_FALSE(c.IsActive());
  EXPECT_FALSE(g.Click("Level7"));
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(NameOf(frame->sprite), "frame-off");
  EXPECT_EQ(NameOf(lock.sprite), "locked");
  EXPECT_EQ(NameOf(extra.sprite), "extra");
  EXPECT_EQ(c.buttonText->color, cp::Color::Black());
  EXPECT_EQ(c.buttonText->text, "7");

  c.SetActiveSprite(true);
  EXPECT_TRUE(g.Click("Level7"));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(NameOf(frame->sprite), "frame-on");
  EXPECT_EQ(NameOf(lock.sprite), "open");
  EXPECT_EQ(c.buttonText->color, cp::Color::White());
}

TEST(TButton, AClickFlipsItAndShowsTheMatchingPicture) {
  Components g;
  cp::ui::Button& b = g.MakeButton("Vibrate");
  auto& t = b.object().Add<TButton>();
  t.on = Picture("on");
  t.off = Picture("off");
  g.engine.Step();
  ASSERT_TRUE(g.Click("Vibrate"));
  EXPECT_FALSE(t.IsOn());
  EXPECT_EQ(NameOf(b.object().Get<cp::ui::Image>()->sprite), "off");
  t.SetIsOn(true);
  EXPECT_EQ(NameOf(b.object().Get<cp::ui::Image>()->sprite), "on");
}

TEST(ToggleButton, ShowsTheOnButtonOrTheOffButton) {
  Components g;
  auto& t = g.Element("Vibration").Add<ToggleButton>();
  t.on = &g.MakeButton("VibrationOn", &t.object());
  t.off = &g.MakeButton("VibrationOff", &t.object());
  g.engine.Step();
  EXPECT_TRUE(t.on->object().activeSelf());
  EXPECT_FALSE(t.off->object().activeSelf());
  t.Toggle();
  EXPECT_FALSE(t.isOn);
  EXPECT_FALSE(t.on->object().activeSelf());
  EXPECT_TRUE(t.off->object().activeSelf());
}

TEST(RadioGroup, StartsOnTheStoredChoiceAndStoresItWhenSaved) {
  Services s;
  LogCapture log;
  const struct {
    int stored;
    int selected;
  } cases[] = {{2, 2}, {7, 0}, {-1, 0}};
  for (const auto& c : cases) {
    Components g;
    CPlayerPrefs::SetInt("language", c.stored);
    auto& r = g.Element("Languages").Add<RadioGroup>();
    r.preferenceKey = "language";
    for (int i = 0; i < 3; ++i) r.highlights.push_back(&g.Element("Highlight" + std::to_string(i), &r.object()));
    g.engine.Step();
    EXPECT_EQ(r.selectedIndex, c.selected) << c.stored;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(r.highlights[i]->activeSelf(), i == c.selected) << c.stored << " " << i;
  }
  EXPECT_NE(log.Text().find("language: expected an item from 0 to 2, found 7"), std::string::npos) << log.Text();

  Components g;
  auto& r = g.Element("Languages").Add<RadioGroup>();
  r.preferenceKey = "language";
  for (int i = 0; i < 3; ++i) r.highlights.push_back(&g.Element("Highlight" + std::to_string(i), &r.object()));
  g.engine.Step();
  r.OnItemClick(1);
  r.OnItemClick(3);  // no such item
  EXPECT_EQ(r.selectedIndex, 1);
  EXPECT_EQ(CPlayerPrefs::GetInt("language", -1), -1);  // nothing stored until saved
  r.SaveChanged();
  EXPECT_EQ(CPlayerPrefs::GetInt("language", -1), 1);
  EXPECT_TRUE(r.highlights[1]->activeSelf());
  EXPECT_FALSE(r.highlights[0]->activeSelf());
}

// Records the hooks in the order they run.
struct RecordingTabs : TabBehaviour {
  std::string calls;
  void TabVisible(int j) override { calls += "v" + std::to_string(j); }
  void TabSelected(int j) override {
    calls += "s" + std::to_string(j);
    TabBehaviour::TabSelected(j);
  }
  void TabUnselected(int j) override {
    calls += "u" + std::to_string(j);
    TabBehaviour::TabUnselected(j);
  }
};

TEST(TabBehaviour, StartsOnTheFirstShownContentAndShowsOnlyTheChosenTab) {
  Components g;
  cp::Object& soundObject = g.scene().CreateObject("Sound");
  auto& sound = soundObject.Add<Sound>();
  auto& tabs = g.Element("Shop").Add<RecordingTabs>();
  for (int i = 0; i < 3; ++i) {
    tabs.tabButtons.push_back(&g.MakeButton("Tab" + std::to_string(i), &tabs.object()));
    tabs.tabContents.push_back(&g.Element("Content" + std::to_string(i), &tabs.object()));
    tabs.selectedTabs.push_back(&g.Element("Selected" + std::to_string(i), &tabs.tabButtons[i]->object()));
  }
  tabs.tabContents[0]->SetActive(false);
  g.engine.Step();
  EXPECT_EQ(tabs.currentTab, 1);
  EXPECT_EQ(tabs.calls, "");

  const int clicks = sound.buttonCount();
  ASSERT_TRUE(g.Click("Tab2"));
  EXPECT_EQ(sound.buttonCount(), clicks + 1);  // the button's click, once
  EXPECT_EQ(tabs.currentTab, 2);
  EXPECT_EQ(tabs.calls, "v0u0v1u1v2s2");
  for (int j = 0; j < 3; ++j) {
    EXPECT_EQ(tabs.tabContents[j]->activeSelf(), j == 2) << j;
    EXPECT_EQ(tabs.selectedTabs[j]->activeSelf(), j == 2) << j;
  }

  tabs.SetCurrentTab(0);  // from code: it clicks itself
  EXPECT_EQ(sound.buttonCount(), clicks + 2);
  EXPECT_EQ(tabs.currentTab, 0);
  EXPECT_TRUE(tabs.tabContents[0]->activeSelf());
  EXPECT_FALSE(tabs.tabContents[2]->activeSelf());
}

TEST(UpDownNumber, StepsStayWithinTheLimits) {
  const struct {
    bool hasLimit;
    int min, max, start, delta;
    int expected;
    const char* text;
  } cases[] = {
      {true, 1, 10, 9, 5, 10, "10/10"},
      {true, 1, 10, 2, -5, 1, "1/10"},
      {true, 1, 10, 4, 1, 5, "5/10"},
      {false, 1, 10, 2, -5, 1, "1"},
      {false, 1, 10, 9, 100, 109, "109"},        // without a limit only the minimum holds
      {true, 5, 3, 4, 1, 5, "5/3"},               // a limit below the minimum: the minimum
      {false, 0, 1, INT_MAX, 1, INT_MAX, "2147483647"},  // no wrap-around
  };
  for (const auto& c : cases) {
    Components g;
    auto& u = g.Element("Amount").Add<UpDownNumber>();
    u.object().Add<cp::ui::Text>();
    u.hasLimit = c.hasLimit;
    u.min = c.min;
    u.max = c.max;
    u.number = c.start;
    std::vector<int> heard;
    u.onNumberChanged.Add([&](int n) { heard.push_back(n); });
    g.engine.Step();
    u.OnNumberChanged(c.delta);
    EXPECT_EQ(u.Number(), c.expected) << c.start << " + " << c.delta;
    EXPECT_EQ(u.object().Get<cp::ui::Text>()->text, c.text) << c.start << " + " << c.delta;
    EXPECT_EQ(heard, std::vector<int>{c.expected});
  }
  // Not set up (max 0): nothing moves and nothing is raised.
  Components g;
  auto& u = g.Element("Amount").Add<UpDownNumber>();
  int raised = 0;
  u.onNumberChanged.Add([&](int) { ++raised; });
  u.number = 3;
  u.OnNumberChanged(1);
  EXPECT_EQ(u.Number(), 3);
  EXPECT_EQ(raised, 0);
  u.SetNumber(8);  // setting it shows and raises
  EXPECT_EQ(raised, 1);
}

TEST(TimerText, CountingDownFromThreeCompletesOnTheFourthTick) {
  Components g;
  auto& t = g.Element("Countdown").Add<TimerText>();
  auto& label = t.object().Add<cp::ui::Text>();
  t.countUp = false;
  t.runOnStart = true;
  t.timeValue = 3;
  TextLog log(g.engine, label);
  double completedAt = -1.0;
  int completions = 0;
  t.onCountDownComplete.Add([&] {
    completedAt = g.engine.clock().Time();
    ++completions;
  });
  const double start = g.engine.clock().Time() + cp::FRAME_SECONDS;  // its first frame
  g.RunFor(6.0);
  EXPECT_EQ(log.shown, (std::vector<std::string>{"00:03", "00:02", "00:01", "00:00"}));
  EXPECT_EQ(completions, 1);
  EXPECT_NEAR(completedAt - start, 4.0, 1e-9);
  EXPECT_FALSE(t.isRunning);
  EXPECT_EQ(t.timeValue, 0);
}

TEST(TimerText, StopLetsThePendingTickRunOnceAndRunAgainNeverCountsTwice) {
  Components g;
  auto& t = g.Element("Countdown").Add<TimerText>();
  auto& label = t.object().Add<cp::ui::Text>();
  t.countUp = false;
  t.timeValue = 5;
  int completions = 0;
  t.onCountDownComplete.Add([&] { ++completions; });
  g.engine.Step();
  t.Run();
  t.Run();  // the second replaces the first
  g.RunFor(1.5);
  EXPECT_EQ(t.timeValue, 4);
  EXPECT_EQ(label.text, "00:04");
  t.Stop();
  g.RunFor(1.0);
  EXPECT_EQ(t.timeValue, 3);        // the pending tick ran
  EXPECT_EQ(label.text, "00:04");   // without showing it
  g.RunFor(3.0);
  EXPECT_EQ(t.timeValue, 3);        // and the count is over
  EXPECT_EQ(g.scene().routines().count(), 0u);

  // Stopped at 0, the pending tick is the completion.
  t.SetTime(1);
  t.Run();
  g.RunFor(1.5);
  EXPECT_EQ(label.text, "00:00");
  t.Stop();
  g.RunFor(2.0);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(g.scene().routines().count(), 0u);

  // Counting up; hidden for a while, it goes on when shown again.
  t.countUp = true;
  t.SetTime(-4);
  EXPECT_EQ(t.timeValue, 0);
  t.Run();
  g.RunFor(2.5);
  EXPECT_EQ(t.timeValue, 2);
  t.object().SetActive(false);
  g.RunFor(3.0);
  t.object().SetActive(true);
  g.RunFor(1.5);
  EXPECT_EQ(t.timeValue, 3);
  EXPECT_EQ(label.text, "00:03");
}

TEST(TimerText, TheShownFieldsFollowTheFlags) {
  const struct {
    bool hour, minute, second;
    const char* text;
  } cases[] = {
      {false, true, true, "02:05"},     // hours dropped
      {true, true, true, "01:02:05"},
      {true, true, false, "01:02"},
      {true, false, true, "02:05"},     // no minutes: minutes and seconds after all
  };
  Components g;
  auto& t = g.Element("Clock").Add<TimerText>();
  t.timeValue = 3725;
  for (const auto& c : cases) {
    t.showHour = c.hour;
    t.showMinute = c.minute;
    t.showSecond = c.second;
    EXPECT_EQ(t.TimeText(), c.text);
  }
}

TEST(ClockText, CountsDownToTheActionAndFollowsTheDeviceClockAfterABreak) {
  Services s;
  Components g;
  auto& clock = g.Element("GiftClock").Add<ClockText>();
  auto& label = clock.object().Add<cp::ui::Text>();
  clock.action = "daily_gift";
  clock.duration = 3;
  clock.availableFirstTime = false;
  clock.contentWhenComplete = "Open!";
  int completions = 0;
  clock.onClockComplete.Add([&] { ++completions; });
  TextLog log(g.engine, label);
  // The device's clock runs with game time.
  const double start = s.now;
  const double startTime = g.engine.clock().Time();
  g.engine.OnFrameEnd([&](cp::Engine& e) { s.now = start + (e.clock().Time() - startTime); });
  g.RunFor(4.0);
  EXPECT_EQ(log.shown, (std::vector<std::string>{"00:00:03", "00:00:02", "00:00:01", "Open!"}));
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(CUtils::IsActionAvailable("daily_gift", 3));

  // Marked again with an hour to wait; 100 s pass on the device while the app is away.
  CUtils::SetActionTime("daily_gift");
  clock.duration = 3600;
  clock.ShowClockText();
  g.engine.Step();
  EXPECT_EQ(label.text, "01:00:00");
  s.now += 1000.0;
  g.scene().NotifyApplicationPause(true);
  g.scene().NotifyApplicationPause(false);
  g.engine.Step();
  EXPECT_EQ(clock.remainingTime, 2600);
  EXPECT_EQ(label.text, "00:43:20");
  // Away past the end: it completes on coming back.
  s.now += 5000.0;
  g.scene().NotifyApplicationPause(true);
  g.scene().NotifyApplicationPause(false);
  EXPECT_EQ(label.text, "Open!");
  EXPECT_EQ(completions, 2);
}

// A 400-wide viewport over five 400-wide pages side by side.
class Pages : public Components {
 public:
  Pages() {
    cp::Object& view = Element("Episodes");
    view.Get<cp::ui::RectTransform>()->sizeDelta = {400.0f, 300.0f};
    view.Add<cp::ui::Image>();
    snap = &view.Add<SnapScrollRect>();
    snap->horizontal = true;
    snap->vertical = false;
    snap->screens = 5;
    cp::Object& content = scene().CreateObject("Content", &view);
    auto& rt = content.Add<cp::ui::RectTransform>();
    rt.anchorMin = rt.anchorMax = rt.pivot = {0.0f, 0.5f};
    rt.sizeDelta = {2000.0f, 300.0f};
    snap->content = &rt;
    for (int i = 0; i < 5; ++i) snap->indicators.push_back(&Element("Dot" + std::to_string(i)));
    snap->tabName = &MakeText("EpisodeName");
    snap->tabNamePrefix = "Episode ";
    snap->onPageChanged.Add([this](int p) { changes.push_back(p); });
    engine.Step();
  }
  // Lets go after a drag whose last frame moved `lastDelta` virtual pixels, `travel` in all.
  void Fling(float travel, float lastDelta) {
    snap->BeginDrag();
    if (travel != lastDelta) snap->Drag({travel - lastDelta, 0.0f});
    snap->Drag({lastDelta, 0.0f});
    snap->EndDrag();
  }
  SnapScrollRect* snap = nullptr;
  std::vector<int> changes;
};

TEST(SnapScrollRect, AFlingChoosesThePageByWhereItIsAndHowFastItGoes) {
  const struct {
    int from;
    float travel, lastDelta;  // virtual pixels; negative shows the pages after
    int page;
  } cases[] = {
      {0, -1.0f, -1.0f, 0},       // 60 px/s: back to the nearest
      {0, -3.0f, -3.0f, 1},       // 180 px/s: one on
      {0, -30.0f, -30.0f, 4},     // 1800 px/s: four on
      {2, 5.0f, 5.0f, 1},         // 300 px/s the other way: one back
      {2, -250.0f, -1.0f, 3},     // a slow drag past half a page: the nearest is the next
      {2, -150.0f, -1.0f, 2},     // not past half: it stays
      {3, -250.0f, -250.0f, 4},   // as fast as it goes, no further than the last page
      {1, 400.0f, 100.0f, 0},     // and no further back than the first
  };
  for (const auto& c : cases) {
    Pages g;
    g.snap->GoToPage(c.from, true, true);
    g.changes.clear();
    g.Fling(c.travel, c.lastDelta);
    EXPECT_EQ(g.snap->page(true), c.page) << c.from << " " << c.travel << " " << c.lastDelta;
    g.RunFor(2.0);
    EXPECT_FALSE(g.snap->gliding());
    EXPECT_FLOAT_EQ(g.snap->normalizedPosition().x, static_cast<float>(c.page) / 4.0f);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(g.snap->indicators[i]->activeSelf(), i == c.page);
    EXPECT_EQ(g.snap->tabName->text, "Episode " + std::to_string(c.page + 1));
    EXPECT_EQ(g.changes, c.page == c.from ? std::vector<int>{} : std::vector<int>{c.page});
  }
}

TEST(SnapScrollRect, APointerFlingAndThePageButtons) {
  Pages g;
  // The pointer, through the event system: a quick drag to the left turns a page or more.
  struct Pointer : cp::InputSource {
    std::vector<std::pair<int, cp::Vec2>> events;  // 0 down, 1 move, 2 up
    std::size_t next = 0;
    void Sample(cp::Input& in, const cp::Scene&) override {
      in.SetScreenSize(720, 1280);
      if (next >= events.size()) return;
      const auto& [kind, at] = events[next++];
      if (kind == 0) in.PointerDown(at);
      if (kind == 1) in.PointerMove(at);
      if (kind == 2) in.PointerUp();
    }
  } pointer;
  pointer.events = {{0, {400, 640}}, {1, {380, 640}}, {1, {350, 640}}, {1, {320, 640}}, {2, {320, 640}}};
  g.engine.SetInputSource(&pointer);
  g.RunFor(2.0);
  g.engine.SetInputSource(nullptr);
  EXPECT_GE(g.snap->page(true), 1);
  EXPECT_FLOAT_EQ(g.snap->normalizedPosition().x, static_cast<float>(g.snap->page(true)) / 4.0f);

  g.snap->GoToPage(3, true, true);
  g.snap->NextPage(true);
  g.snap->NextPage(true);  // already the last
  EXPECT_EQ(g.snap->page(true), 4);
  g.RunFor(2.0);
  EXPECT_FLOAT_EQ(g.snap->normalizedPosition().x, 1.0f);
  g.snap->PreviousPage(true);
  EXPECT_EQ(g.snap->page(true), 3);
  g.RunFor(2.0);
  EXPECT_FLOAT_EQ(g.snap->normalizedPosition().x, 0.75f);
}

}  // namespace
