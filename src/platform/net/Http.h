#pragma once
// HTTP GET (and a small POST for analytics) over libcurl's multi interface, driven from the frame
// loop: Poll() never waits, so a slow or silent server never holds up a frame. Only http and https
// are spoken (redirects included, at most MAX_REDIRECTS), TLS certificates are checked, every
// transfer has a connect and a total timeout, and every body a byte cap that aborts the transfer
// as soon as it is passed.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace cp::net {

inline constexpr long MAX_REDIRECTS = 3;
// Caps of the bodies the game asks for.
inline constexpr std::size_t TEXT_BODY_CAP = 64u << 10;
inline constexpr std::size_t PICTURE_BODY_CAP = 2u << 20;

struct Timeouts {
  long connectMs = 5000;
  long totalMs = 15000;
};
// The timeouts of transfers started from now on (tests shorten them).
void SetTimeouts(const Timeouts& timeouts);
Timeouts GetTimeouts();

// One transfer. It ends by itself; dropping the last handle to it aborts it.
class Transfer {
 public:
  virtual ~Transfer() = default;
  bool done() const { return done_; }
  // Ended with a 2xx answer and a body within the cap.
  bool ok() const { return done_ && error_.empty(); }
  // Why it failed: curl's text, "HTTP 404", "body larger than 65536 bytes" ... (empty when ok).
  const std::string& error() const { return error_; }
  const std::string& body() const { return body_; }
  long status() const { return status_; }
  const std::string& url() const { return url_; }

 protected:
  std::string url_, body_, error_;
  long status_ = 0;
  bool done_ = false;
};

// Closes the network for the run when `reason` is not empty: every request from then on ends at once
// as failed with `reason` as its error, as one to an unreachable server does, and nothing is
// opened or sent. An empty reason opens it again. For the runs that must play the same on every
// machine (the bot, replays), which also skip the library's start-up.
void SetOffline(std::string reason);
// The reason the network is closed; empty while it is open.
const std::string& OfflineReason();

// Starts a GET of `url` with a body cap of `maxBytes`. A malformed or non-web address ends at once
// with an error.
std::shared_ptr<Transfer> Get(const std::string& url, std::size_t maxBytes);
// Starts a POST of `body` (JSON) to `url`; the answer's body is capped at TEXT_BODY_CAP.
std::shared_ptr<Transfer> PostJson(const std::string& url, const std::string& body);

// Starts opening the HTTP library (libcurl, loaded on first use) on a worker thread, so that the
// first request finds it ready instead of waiting for it.
void PreloadHttpLibrary();
// Opens it now, on the caller's thread; false when it cannot be opened.
bool LoadHttpLibrary();
// Why the HTTP library could not be opened; empty while it loads or once it has.
std::string HttpLibraryError();

// Moves every transfer on as far as it can go without waiting. Called by whoever waits on a
// transfer, once a frame or more; cheap when nothing is in flight.
void Poll();

// Waits (wall clock, at most `seconds`) until no transfer is in flight, polling. For headless runs
// that are told to let the network catch up; never called by the game's frames.
bool WaitIdle(double seconds);

// Counts for the runner's dump.
struct NetStats {
  int inFlight = 0;
  int done = 0;    // ended well
  int failed = 0;  // ended with an error (aborted ones included)
  std::uint64_t bytes = 0;  // body bytes received
};
NetStats Stats();
// Starts the ended-transfer counts and bytes again (a new run in the same process).
void ResetStats();

}  // namespace cp::net
