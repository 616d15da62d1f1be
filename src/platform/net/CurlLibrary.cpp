// libcurl's functions the game uses, forwarded to the library opened on first use (see
// SharedLibrary.h), which PreloadHttpLibrary starts opening on a worker at start-up.
#define CURL_DISABLE_TYPECHECK 1
#include <curl/curl.h>

#include <cstdarg>
#include <mutex>
#include <thread>

#include "platform/core/SharedLibrary.h"
#include "platform/net/Http.h"

namespace {

cp::SharedLibrary& Library() {
  static cp::SharedLibrary lib{"libcurl.so.4", "libcurl-gnutls.so.4", "libcurl.so"};
  return lib;
}

template <typename F>
F* Resolve(const char* name) {
  return reinterpret_cast<F*>(Library().Symbol(name));
}

}  // namespace

namespace cp::net {

void PreloadHttpLibrary() {
  static std::once_flag started;
  // Detached: a run that ends before it is done waits for it only at exit.
  std::call_once(started, [] {
    if (!Library().loaded()) std::thread([] { Library().Load(); }).detach();
  });
}

bool LoadHttpLibrary() { return Library().Load(); }

std::string HttpLibraryError() { return Library().error(); }

}  // namespace cp::net

extern "C" {

CURLcode curl_global_init(long flags) {
  static auto* fn = Resolve<decltype(curl_global_init)>("curl_global_init");
  return fn != nullptr ? fn(flags) : CURLE_FAILED_INIT;
}

CURL* curl_easy_init(void) {
  static auto* fn = Resolve<decltype(curl_easy_init)>("curl_easy_init");
  return fn != nullptr ? fn() : nullptr;
}

void curl_easy_cleanup(CURL* curl) {
  static auto* fn = Resolve<decltype(curl_easy_cleanup)>("curl_easy_cleanup");
  if (fn != nullptr) fn(curl);
}

// The one value after the option is a long, a pointer (object, text or function) or a curl_off_t,
// as the option's number says; it is passed on as that type.
CURLcode curl_easy_setopt(CURL* curl, CURLoption option, ...) {
  static auto* fn = Resolve<decltype(curl_easy_setopt)>("curl_easy_setopt");
  if (fn == nullptr) return CURLE_FAILED_INIT;
  std::va_list args;
  va_start(args, option);
  CURLcode rc;
  if (option < CURLOPTTYPE_OBJECTPOINT) {
    rc = fn(curl, option, va_arg(args, long));
  } else if (option >= CURLOPTTYPE_OFF_T && option < CURLOPTTYPE_BLOB) {
    rc = fn(curl, option, va_arg(args, curl_off_t));
  } else {
    rc = fn(curl, option, va_arg(args, void*));
  }
  va_end(args);
  return rc;
}

// Every piece of information is written through one pointer.
CURLcode curl_easy_getinfo(CURL* curl, CURLINFO info, ...) {
  static auto* fn = Resolve<decltype(curl_easy_getinfo)>("curl_easy_getinfo");
  if (fn == nullptr) return CURLE_FAILED_INIT;
  std::va_list args;
  va_start(args, info);
  const CURLcode rc = fn(curl, info, va_arg(args, void*));
  va_end(args);
  return rc;
}

const char* curl_easy_strerror(CURLcode code) {
  static auto* fn = Resolve<decltype(curl_easy_strerror)>("curl_easy_strerror");
  return fn != nullptr ? fn(code) : "the HTTP library (libcurl) cannot be loaded";
}

CURLM* curl_multi_init(void) {
  static auto* fn = Resolve<decltype(curl_multi_init)>("curl_multi_init");
  return fn != nullptr ? fn() : nullptr;
}

CURLMcode curl_multi_add_handle(CURLM* multi, CURL* easy) {
  static auto* fn = Resolve<decltype(curl_multi_add_handle)>("curl_multi_add_handle");
  return fn != nullptr ? fn(multi, easy) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_remove_handle(CURLM* multi, CURL* easy) {
  static auto* fn = Resolve<decltype(curl_multi_remove_handle)>("curl_multi_remove_handle");
  return fn != nullptr ? fn(multi, easy) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_perform(CURLM* multi, int* running) {
  static auto* fn = Resolve<decltype(curl_multi_perform)>("curl_multi_perform");
  if (fn == nullptr) {
    if (running != nullptr) *running = 0;
    return CURLM_BAD_HANDLE;
  }
  return fn(multi, running);
}

CURLMsg* curl_multi_info_read(CURLM* multi, int* left) {
  static auto* fn = Resolve<decltype(curl_multi_info_read)>("curl_multi_info_read");
  if (fn == nullptr) {
    if (left != nullptr) *left = 0;
    return nullptr;
  }
  return fn(multi, left);
}

CURLMcode curl_multi_poll(CURLM* multi, struct curl_waitfd extraFds[], unsigned int extraCount, int timeoutMs,
                          int* ret) {
  static auto* fn = Resolve<decltype(curl_multi_poll)>("curl_multi_poll");
  return fn != nullptr ? fn(multi, extraFds, extraCount, timeoutMs, ret) : CURLM_BAD_HANDLE;
}

curl_slist* curl_slist_append(curl_slist* list, const char* data) {
  static auto* fn = Resolve<decltype(curl_slist_append)>("curl_slist_append");
  return fn != nullptr ? fn(list, data) : nullptr;
}

void curl_slist_free_all(curl_slist* list) {
  static auto* fn = Resolve<decltype(curl_slist_free_all)>("curl_slist_free_all");
  if (fn != nullptr) fn(list);
}

}  // extern "C"
