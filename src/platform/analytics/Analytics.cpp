/*
 * Turns an event into one line of JSON and hands it to the log, to a size-capped file and to a
 * queue; the last two are skipped while no folder or address is set. Pump empties the queue in
 * batches, with one transfer on its way at a time. The state is shared by plain file-level
 * variables without a lock, so calls have to come from one thread.
 */
#include "platform/analytics/Analytics.h"

#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/net/Http.h"
#include "platform/os/LocalClock.h"

namespace cp::analytics {

namespace {
Analytics* service = nullptr;
std::string last;
int events = 0;
int dropped = 0;
std::string folder;
std::string postUrl;
std::deque<std::string> queue;
std::shared_ptr<net::Transfer> posting;
std::size_t postingCount = 0;

void WriteLine(const std::string& line) {
  if (folder.empty()) return;
  namespace fs = std::filesystem;
  std::error_code ec;
  const std::string path = FilePath();
  // The 1 is the line break. At 1,048,500 bytes a line of 100 makes 1,048,601, past the 1,048,576
  // allowed, so the file moves first. If the move fails, the line still goes to the old file.
  if (fs::exists(path, ec) && fs::file_size(path, ec) + line.size() + 1 > MAX_FILE_BYTES) {
    fs::rename(path, path + ".1", ec);
    if (ec) cp::log::Warn("analytics: cannot move {} aside: {}", path, ec.message());
  }
  std::ofstream out(path, std::ios::app);
  out << line << '\n';
  if (!out) cp::log::Warn("analytics: cannot write {}", path);
}

void Queue(const std::string& line) {
  if (postUrl.empty()) return;
  if (queue.size() >= MAX_QUEUE) {
    queue.pop_front();
    ++dropped;
  }
  queue.push_back(line);
}
}  // namespace

void SetService(Analytics* s) { service = s; }
void UseDataFolder(const std::string& dir) { folder = dir; }
void UsePostUrl(const std::string& url) { postUrl = url; }
std::string FilePath() { return folder.empty() ? std::string() : folder + "/analytics.jsonl"; }

void LogEvent(const std::string& event, const Params& params) {
  ++events;
  nlohmann::json p = nlohmann::json::object();
  for (const auto& [k, v] : params) p[k] = v;
  const nlohmann::json line = {{"time", os::LocalTimeSeconds()}, {"event", event}, {"params", p}};
  // Texts from anywhere: invalid UTF-8 is replaced rather than thrown over.
  const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  log::Info("analytics: {}", text);
  WriteLine(text);
  Queue(text);
}

void SelectContent(const std::string& contentType) {
  last = contentType;
  LogEvent("select_content", {{"content_type", contentType}});
  if (service) service->SelectContent(contentType);
}

void SelectContent(const Params& params) {
  // The last matching pair wins; without one, the earlier content type stays.
  for (const auto& [k, v] : params)
    if (k == "content_type") last = v;
  LogEvent("select_content", params);
}

void LevelUp(const std::string& level) { LogEvent("level_up", {{"level", level}}); }

void Pump() {
  if (posting) {
    net::Poll();
    if (!posting->done()) return;
    // A failed batch is not queued again: its events left the queue when it was built, so they
    // count as dropped. postingCount still holds that batch's size here.
    if (!posting->ok()) {
      dropped += static_cast<int>(postingCount);
      log::Warn("analytics: {} events not delivered to {}: {} ({} dropped so far)", postingCount, postUrl,
                posting->error(), dropped);
    }
    posting.reset();
  }
  if (postUrl.empty() || queue.empty()) return;
  std::string body = "{\"events\":[";
  postingCount = 0;
  while (!queue.empty() && postingCount < MAX_BATCH) {
    // The count is 0 for the first event, so commas only go between events, which are JSON text
    // already.
    if (postingCount++) body += ',';
    body += queue.front();
    queue.pop_front();
  }
  body += "]}";
  posting = net::PostJson(postUrl, body);
}

const std::string& lastContentType() { return last; }
int eventCount() { return events; }
int droppedCount() { return dropped; }

void ResetCounts() {
  events = 0;
  dropped = 0;
  last.clear();
}

}  // namespace cp::analytics
