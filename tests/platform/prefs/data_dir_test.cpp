// Where the player's data goes, by the XDG rules, and creating that folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/os/DataDir.h"
#include "platform/prefs/TempDir.h"

namespace {

// Sets (or unsets) an environment variable for the scope.
class ScopedEnv {
 public:
  // The name is kept as a bare pointer and used again in the destructor, so it must outlive the
  // object; the tests pass literals. The old value is copied, because setenv() may invalidate what
  // getenv() returned.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    // Unset and set to empty are different states: an old empty value is set again, and only a
    // variable that did not exist is removed.
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(DataDir, FollowsTheXdgDataHome) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* expected;
  };
  const Case cases[] = {
      {"/x/data", "/home/p", "/x/data/chainpop"},
      {nullptr, "/home/p", "/home/p/.local/share/chainpop"},
      {"", "/home/p", "/home/p/.local/share/chainpop"},
      {"relative/data", "/home/p", "/home/p/.local/share/chainpop"},  // relative values are ignored
  };
  for (const Case& c : cases) {
    // Both variables are restored at the end of each round, so no case sees the settings of the
    // one before.
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    ScopedEnv home("HOME", c.home);
    EXPECT_EQ(cp::DefaultDataDir(), c.expected) << (c.xdg ? c.xdg : "(unset)");
  }
}

TEST(DataDir, CreatesMissingFoldersPrivateToThePlayer) {
  TempDir dir;
  const std::string nested = dir / "a/b/chainpop";
  std::string error;
  ASSERT_TRUE(cp::EnsureDataDir(nested, error)) << error;
  struct stat st{};
  ASSERT_EQ(stat(nested.c_str(), &st), 0);
  // The mask drops the file type bits and leaves the permissions.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_TRUE(cp::EnsureDataDir(nested, error));  // already there

  std::ofstream(dir / "file") << "x";
  EXPECT_FALSE(cp::EnsureDataDir(dir / "file", error));
  EXPECT_NE(error.find("not a folder"), std::string::npos) << error;
  // This path runs through the plain file made above, so no folder can be created there.
  EXPECT_FALSE(cp::EnsureDataDir(dir / "file/below", error));
  EXPECT_NE(error.find(dir / "file/below"), std::string::npos) << error;
  EXPECT_FALSE(cp::EnsureDataDir("", error));
}

}  // namespace
