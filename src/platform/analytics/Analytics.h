#pragma once
// The analytics service: the standard select-content event. Without a registered service the
// events are only logged; the last one is kept for the runner and tests.
#include <string>

namespace cp::analytics {

class Analytics {
 public:
  virtual ~Analytics() = default;
  virtual void SelectContent(const std::string& contentType) = 0;
};

void SetService(Analytics* service);
void SelectContent(const std::string& contentType);
const std::string& lastContentType();
int eventCount();

}  // namespace cp::analytics
