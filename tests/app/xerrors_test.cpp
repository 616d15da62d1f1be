// The X error catcher: a window destroyed from outside is a close, other errors stay Xlib's.
#include <gtest/gtest.h>

#include "chainpop/lib/XErrors.h"

namespace {

TEST(XErrors, TheWindowsLossIsNotedAndWhatFollowsItIgnored) {
#if __has_include(<X11/X.h>)
  constexpr int BAD_VALUE = 2, BAD_WINDOW = 3, BAD_DRAWABLE = 9, BAD_ACCESS = 10;
  const struct {
    int firstError;
    bool lost;
  } cases[] = {{BAD_WINDOW, true}, {BAD_DRAWABLE, true}, {BAD_VALUE, false}, {BAD_ACCESS, false}};
  for (const auto& c : cases) {
    chainpop::ForgetXWindowLoss();
    EXPECT_EQ(chainpop::NoteXError(c.firstError), c.lost) << c.firstError;
    EXPECT_EQ(chainpop::XWindowLost(), c.lost) << c.firstError;
    // Once the window is gone, its teardown's errors (the renderer's too) end nothing.
    if (c.lost) {
      EXPECT_TRUE(chainpop::NoteXError(BAD_VALUE));
    }
  }
  chainpop::ForgetXWindowLoss();
#else
  GTEST_SKIP() << "no X11 here";
#endif
}

}  // namespace
