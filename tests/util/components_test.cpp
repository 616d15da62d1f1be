// The interface components on the real frame loop: buttons with two looks, toggles, radio groups,
// tabs, number steppers, countdown labels and the paged scroll view.
#include <gtest/gtest.h>

#include "util/ComponentsFixture.h"
#include "shell/MyButton.h"
#include "util/components/CButton.h"

namespace {

using componenttest::Components;
using componenttest::NameOf;
using componenttest::Picture;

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

}  // namespace
