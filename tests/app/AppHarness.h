#pragma once
// Runs the game's command line in-process, as the executable would, for the runner's tests.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "chainpop/lib/App.h"

namespace apptest {

// A folder of this test process under the system's temporary folder.
inline std::filesystem::path TempDir(const std::string& prefix) {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / (prefix + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  return dir;
}

// `chainpop args...`; returns the exit code.
inline int RunMain(std::vector<std::string> args) {
  args.insert(args.begin(), "chainpop");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  return chainpop::RunApp(static_cast<int>(argv.size()), argv.data());
}

}  // namespace apptest
