/*
 * Opens a library from a list of candidate names and looks its functions up. Symbol goes through
 * Load, so callers need no set-up; one mutex guards the handle and the last failure text.
 */
#include "platform/core/SharedLibrary.h"

#include <dlfcn.h>

namespace cp {

SharedLibrary::SharedLibrary(std::initializer_list<const char*> names) : names_(names.begin(), names.end()) {}

bool SharedLibrary::Load() {
  // Runs once even when every name fails: later calls report the same failure without trying
  // again.
  std::call_once(once_, [this] {
    std::string tried;
    for (const std::string& name : names_) {
      // Lazy: of a library's thousands of functions the game calls a dozen.
      if (void* h = dlopen(name.c_str(), RTLD_LAZY | RTLD_LOCAL)) {
        std::lock_guard lock(mutex_);
        handle_ = h;
        return;
      }
      const char* why = dlerror();
      if (!tried.empty()) tried += "; ";
      tried += why != nullptr ? why : name + ": cannot be opened";
    }
    std::lock_guard lock(mutex_);
    error_ = tried;
  });
  std::lock_guard lock(mutex_);
  return handle_ != nullptr;
}

bool SharedLibrary::loaded() {
  std::lock_guard lock(mutex_);
  return handle_ != nullptr;
}

std::string SharedLibrary::error() {
  std::lock_guard lock(mutex_);
  return error_;
}

void* SharedLibrary::Symbol(const char* name) {
  // Load takes the mutex itself and must return before the lock below, as the mutex is not
  // recursive.
  if (!Load()) return nullptr;
  std::lock_guard lock(mutex_);
  dlerror();
  void* fn = dlsym(handle_, name);
  if (fn == nullptr) {
    const char* why = dlerror();
    error_ = why != nullptr ? why : std::string(name) + ": not in the library";
  }
  return fn;
}

}  // namespace cp
