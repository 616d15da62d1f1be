#pragma once
// A shared library opened with dlopen the first time one of its functions is asked for, instead of
// being linked into the executable. The sound mixer, the PNG reader and writer and the HTTP client
// bring about sixty libraries with them; loaded at start they cost a headless run, which draws no
// picture, plays no sound and may make no request, more than its whole level takes. The game calls
// these libraries' functions by their usual names: small forwarding definitions (one per function,
// in the module that uses it) look the real one up here.
#include <initializer_list>
#include <mutex>
#include <string>
#include <vector>

namespace cp {

class SharedLibrary {
 public:
  // `names` are tried in order (the run-time name first, then the development link).
  SharedLibrary(std::initializer_list<const char*> names);
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;

  // The address of a function of the library, opening it on first use; null (and `error()` says
  // why) when the library or the function is not there. Safe from any thread.
  void* Symbol(const char* name);
  // Opens the library now (on the caller's thread); false when it cannot be opened.
  bool Load();
  bool loaded();
  std::string error();

 private:
  std::vector<std::string> names_;
  std::once_flag once_;
  std::mutex mutex_;
  void* handle_ = nullptr;
  std::string error_;
};

}  // namespace cp
