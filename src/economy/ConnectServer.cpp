#include "economy/ConnectServer.h"

#include "platform/core/Log.h"
#include "platform/net/Http.h"

namespace {
ContentSettings& Current() {
  static ContentSettings settings;
  return settings;
}
}  // namespace

void ConnectServer::UseSettings(const ContentSettings& settings) { Current() = settings; }
const ContentSettings& ConnectServer::Settings() { return Current(); }

cp::Routine ConnectServer::GetDataFromServer(std::string url, std::function<void(const std::string&)> onGetDataSuccess,
                                            std::size_t maxBytes) {
  const std::shared_ptr<cp::net::Transfer> transfer = cp::net::Get(url, maxBytes);
  cp::net::Transfer* t = transfer.get();
  // Polled once a frame; the frame never waits for the network.
  cp::WaitUntil answered([t] {
    cp::net::Poll();
    return t->done();
  });
  co_await answered;
  if (!t->ok()) {
    // An offline phone is the normal case, not a fault: the line shows with --verbose.
    cp::log::Info("Error: GetDataFromServer - {} ({})", t->error(), url);
    co_return;
  }
  if (t->body().empty()) {
    cp::log::Info("GetDataFromServer: {}: empty answer, ignored", url);
    co_return;
  }
  cp::log::Info("GetDataFromServer: {}: {} bytes", url, t->body().size());
  if (onGetDataSuccess) onGetDataSuccess(t->body());
}
