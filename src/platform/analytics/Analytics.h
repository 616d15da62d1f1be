#pragma once
// The analytics service: the standard select-content and level-up events. Every event is logged,
// written as one JSON line (time, event, parameters) to analytics.jsonl in the data folder when one
// is set (the file is capped: past MAX_FILE_BYTES it moves to analytics.jsonl.1 and a new one
// starts), and, when a receiver address is set, posted to it in batches. The last select-content
// event is kept for the runner and tests.
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace cp::analytics {

class Analytics {
 public:
  virtual ~Analytics() = default;
  virtual void SelectContent(const std::string& contentType) = 0;
};

using Params = std::vector<std::pair<std::string, std::string>>;

inline constexpr std::size_t MAX_FILE_BYTES = 1u << 20;
// Events waiting to be posted; older ones are dropped (and counted) past this.
inline constexpr std::size_t MAX_QUEUE = 256;
inline constexpr std::size_t MAX_BATCH = 32;

void SetService(Analytics* service);
// The folder of analytics.jsonl (empty: no file).
void UseDataFolder(const std::string& dir);
// The receiver of the batches (empty: nothing is posted).
void UsePostUrl(const std::string& url);

void SelectContent(const std::string& contentType);
// The select-content event with its content-type, item-id and value parameters.
void SelectContent(const Params& params);
void LevelUp(const std::string& level);
// Any event with its parameters.
void LogEvent(const std::string& event, const Params& params);

// Posts the next batch when none is on its way, and collects the answer of the last one. Called
// once a frame; never waits.
void Pump();

const std::string& lastContentType();
int eventCount();
// Events dropped because the receiver was away or the queue was full.
int droppedCount();
std::string FilePath();
// Starts the counts again (a new run in the same process).
void ResetCounts();

}  // namespace cp::analytics
