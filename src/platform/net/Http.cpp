/*
 * Runs HTTP transfers on one libcurl multi handle, without a thread of its own. Get and PostJson
 * return a transfer at once, already failed if it could not start; after that it advances only
 * while Poll or WaitIdle is called. Poll lets curl deliver body data to Write, then hands each
 * ended transfer to Finish, which sets the result and takes it out of the client. Timeouts,
 * counters and the offline reason are shared by all transfers.
 */
#include "platform/net/Http.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <unordered_map>

#include "platform/os/OpenUrl.h"

namespace cp::net {

namespace {

Timeouts timeouts;
NetStats stats;
std::string offline;

class TransferImpl;

// The multi handle and the transfers in it. Made on first use and kept for the run (the
// transfers of routines still alive at exit must find it).
class Client {
 public:
  Client() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi_ = curl_multi_init();
  }
  CURLM* multi() const { return multi_; }
  void Add(CURL* easy, TransferImpl* t) {
    // The map does not own the transfer; its destructor takes the entry out, so no dangling
    // pointer stays behind.
    live_[easy] = t;
    curl_multi_add_handle(multi_, easy);
    ++stats.inFlight;
  }
  // Takes a transfer out, whether it ended or is dropped mid-way.
  void Remove(CURL* easy) {
    // Finish and the destructor both call this for a completed transfer; the second call finds
    // nothing, so inFlight drops only once.
    if (live_.erase(easy) == 0) return;
    curl_multi_remove_handle(multi_, easy);
    --stats.inFlight;
  }
  void Poll();
  bool Idle() const { return live_.empty(); }

 private:
  CURLM* multi_ = nullptr;
  std::unordered_map<CURL*, TransferImpl*> live_;
};

Client* client = nullptr;  // never destroyed: see above

Client& TheClient() {
  if (!client) client = new Client;
  return *client;
}

// One request and its result. Curl holds raw pointers to this object and its error buffer, so it
// must stay at one address until the easy handle is cleaned up.
class TransferImpl : public Transfer {
 public:
  TransferImpl(const std::string& url, std::size_t cap) : cap_(cap) { url_ = url; }
  ~TransferImpl() override {
    if (easy_) {
      // An easy handle has to leave the multi handle before it is cleaned up; the header list goes
      // last because the easy handle refers to it.
      TheClient().Remove(easy_);
      curl_easy_cleanup(easy_);
    }
    if (headers_) curl_slist_free_all(headers_);
  }

  // Sets up and starts; false (with the error set) when curl refuses the address or an option.
  bool Start(const std::string* postBody) {
    easy_ = curl_easy_init();
    if (!easy_) {
      const std::string why = HttpLibraryError();
      return Fail(why.empty() ? "cannot start a transfer" : "cannot start a transfer (" + why + ")");
    }
    errorText_[0] = '\0';
    // Copied at the start, so a later SetTimeouts affects only transfers started after it.
    const Timeouts t = timeouts;
    bool ok = curl_easy_setopt(easy_, CURLOPT_URL, url_.c_str()) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK;
    ok = ok && curl_easy_setopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") == CURLE_OK;
    if (!ok) return Fail("not an address this game fetches");
    curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy_, CURLOPT_MAXREDIRS, MAX_REDIRECTS);
    curl_easy_setopt(easy_, CURLOPT_CONNECTTIMEOUT_MS, t.connectMs);
    curl_easy_setopt(easy_, CURLOPT_TIMEOUT_MS, t.totalMs);
    curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYHOST, 2L);
    // Keeps curl from using signals for its timeouts, which do not mix with threads.
    curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
    // This machine's own addresses never go through a proxy from the environment.
    curl_easy_setopt(easy_, CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");
    // A declared length over the cap is refused before any of the body comes.
    curl_easy_setopt(easy_, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(cap_));
    curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &TransferImpl::Write);
    curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy_, CURLOPT_ERRORBUFFER, errorText_);
    curl_easy_setopt(easy_, CURLOPT_USERAGENT, "chainpop");
    if (postBody) {
      headers_ = curl_slist_append(nullptr, "Content-Type: application/json");
      curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, headers_);
      // The size must be set before the body: COPYPOSTFIELDS copies that many bytes at once, so
      // zero bytes inside are kept and the caller's string may go away afterwards.
      curl_easy_setopt(easy_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(postBody->size()));
      curl_easy_setopt(easy_, CURLOPT_COPYPOSTFIELDS, postBody->c_str());
    }
    TheClient().Add(easy_, this);
    return true;
  }

  void Finish(CURLcode code) {
    curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status_);
    // Checked first because stopping in Write makes curl report a mere write error, which would
    // hide the real reason.
    if (overCap_ || code == CURLE_FILESIZE_EXCEEDED) {
      error_ = "body larger than " + std::to_string(cap_) + " bytes";
    } else if (code != CURLE_OK) {
      error_ = errorText_[0] ? errorText_ : curl_easy_strerror(code);
    } else if (status_ < 200 || status_ >= 300) {
      error_ = "HTTP " + std::to_string(status_);
    }
    done_ = true;
    ++(error_.empty() ? stats.done : stats.failed);
    // A failed transfer keeps no partial body and no error page.
    if (!error_.empty()) body_.clear();
    TheClient().Remove(easy_);
  }

  // Ends a transfer that never reached the client, so inFlight is not touched.
  bool Fail(const std::string& why) {
    error_ = why;
    done_ = true;
    ++stats.failed;
    return false;
  }

 private:
  // Called by curl during a poll for each piece of body. Returning fewer bytes than were offered
  // aborts the transfer.
  static std::size_t Write(char* data, std::size_t size, std::size_t n, void* user) {
    auto* self = static_cast<TransferImpl*>(user);
    const std::size_t bytes = size * n;
    stats.bytes += bytes;
    // Catches bodies whose length was not declared. With a cap of 100 and 90 bytes held, a piece
    // of 10 fits, but one of 20 makes 110 and aborts.
    if (self->body_.size() + bytes > self->cap_) {
      self->overCap_ = true;
      return 0;  // aborts the transfer
    }
    self->body_.append(data, bytes);
    return bytes;
  }

  std::size_t cap_;
  CURL* easy_ = nullptr;
  curl_slist* headers_ = nullptr;
  bool overCap_ = false;
  char errorText_[CURL_ERROR_SIZE];
};

void Client::Poll() {
  if (live_.empty()) return;
  int running = 0;
  curl_multi_perform(multi_, &running);
  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    const auto it = live_.find(msg->easy_handle);
    // The result is passed by value because Finish removes the handle, after which neither the
    // message nor the iterator may be used.
    if (it != live_.end()) it->second->Finish(msg->data.result);
  }
}

std::shared_ptr<Transfer> StartTransfer(const std::string& url, std::size_t cap, const std::string* postBody) {
  auto t = std::make_shared<TransferImpl>(url, cap);
  if (!offline.empty()) {
    t->Fail(offline);
    return t;
  }
  if (!os::IsWebAddress(url)) {
    t->Fail("not an http:// or https:// address");
    return t;
  }
  // The return value can be ignored: a failure is already recorded in the transfer.
  t->Start(postBody);
  return t;
}

}  // namespace

void SetOffline(std::string reason) { offline = std::move(reason); }
const std::string& OfflineReason() { return offline; }

void SetTimeouts(const Timeouts& t) { timeouts = t; }
Timeouts GetTimeouts() { return timeouts; }

std::shared_ptr<Transfer> Get(const std::string& url, std::size_t maxBytes) {
  return StartTransfer(url, maxBytes, nullptr);
}

std::shared_ptr<Transfer> PostJson(const std::string& url, const std::string& body) {
  return StartTransfer(url, TEXT_BODY_CAP, &body);
}

// Nothing was ever started while there is no client: the library is not set up for a poll.
void Poll() {
  if (client) client->Poll();
}

bool WaitIdle(double seconds) {
  if (!client) return true;
  Client& live = *client;
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (true) {
    live.Poll();
    if (live.Idle()) return true;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    // Sleeps until there is network activity, for 50 ms at most and never past the deadline: with
    // 20 ms left it waits 20.
    curl_multi_poll(live.multi(), nullptr, 0, static_cast<int>(std::min<long long>(left.count(), 50)), nullptr);
  }
}

NetStats Stats() { return stats; }

void ResetStats() {
  // Transfers still running will each subtract one later; with two running, a count reset to 0
  // would end at -2.
  const int inFlight = stats.inFlight;
  stats = {};
  stats.inFlight = inFlight;
}

}  // namespace cp::net
