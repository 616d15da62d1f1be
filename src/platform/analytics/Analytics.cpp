#include "platform/analytics/Analytics.h"

#include "platform/core/Log.h"

namespace cp::analytics {

namespace {
Analytics* service = nullptr;
std::string last;
int events = 0;
}  // namespace

void SetService(Analytics* s) { service = s; }

void SelectContent(const std::string& contentType) {
  last = contentType;
  ++events;
  log::Info("analytics: select_content {}", contentType);
  if (service) service->SelectContent(contentType);
}

const std::string& lastContentType() { return last; }
int eventCount() { return events; }

}  // namespace cp::analytics
