#pragma once
// A small HTTP server on 127.0.0.1 for the network tests, on plain sockets so that it can
// misbehave at will: answer nothing, trickle, stream without end. Each connection runs on its own
// thread; the server stops them all (they check `stopping`) when it goes.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace nettest {

// One request as the handler sees it.
struct Exchange {
  int fd;
  std::string method, path, body;
  const std::atomic<bool>& stopping;

  // Writes all of `data`; false once the peer has gone or the server stops.
  bool Send(const std::string& data) const {
    std::size_t sent = 0;
    while (sent < data.size()) {
      if (stopping) return false;
      const ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return false;
      sent += static_cast<std::size_t>(n);
    }
    return true;
  }
  // Sleeps up to `ms`, cut short when the server stops; false when it stops.
  bool Pause(int ms) const {
    for (int i = 0; i < ms / 10 && !stopping; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return !stopping;
  }
};

using Handler = std::function<void(const Exchange&)>;

// A whole answer with a status, a content type and a body.
inline std::string Answer(int status, const std::string& body, const std::string& extraHeaders = "") {
  return "HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\nConnection: close\r\n" + extraHeaders + "\r\n" + body;
}

class TestServer {
 public:
  // Answers every path with 404 until routes are added.
  TestServer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    ::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(listener_, 16);
    socklen_t len = sizeof addr;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] { Accept(); });
  }
  ~TestServer() {
    stopping_ = true;
    thread_.join();
    for (auto& t : connections_) t.join();
    ::close(listener_);
  }

  // The handler of one path (the path with its query, as the request has it).
  void Route(const std::string& path, Handler handler) {
    std::lock_guard lock(mutex_);
    routes_[path] = std::move(handler);
  }
  // The handler of every path not routed.
  void Fallback(Handler handler) {
    std::lock_guard lock(mutex_);
    fallback_ = std::move(handler);
  }
  std::string Root() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
  int port() const { return port_; }
  // Requests seen, in order ("GET /v1/config.txt").
  std::vector<std::string> Requests() {
    std::lock_guard lock(mutex_);
    return requests_;
  }
  std::vector<std::string> Bodies() {
    std::lock_guard lock(mutex_);
    return bodies_;
  }

 private:
  void Accept() {
    while (!stopping_) {
      pollfd p{listener_, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      const int fd = ::accept(listener_, nullptr, nullptr);
      if (fd < 0) continue;
      connections_.emplace_back([this, fd] { Serve(fd); });
    }
  }

  void Serve(int fd) {
    std::string request;
    char buffer[4096];
    std::size_t headerEnd = std::string::npos;
    while (!stopping_ && request.size() < (256u << 10)) {
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      request.append(buffer, static_cast<std::size_t>(n));
      headerEnd = request.find("\r\n\r\n");
      if (headerEnd == std::string::npos) continue;
      // A body announced by Content-Length is read whole.
      const std::size_t cl = request.find("Content-Length: ");
      const std::size_t want = cl == std::string::npos || cl > headerEnd ? 0 : std::stoul(request.substr(cl + 16));
      if (request.size() >= headerEnd + 4 + want) break;
    }
    if (headerEnd != std::string::npos) {
      const std::size_t sp1 = request.find(' '), sp2 = request.find(' ', sp1 + 1);
      Exchange ex{fd, request.substr(0, sp1), request.substr(sp1 + 1, sp2 - sp1 - 1), request.substr(headerEnd + 4),
                  stopping_};
      Handler handler;
      {
        std::lock_guard lock(mutex_);
        requests_.push_back(ex.method + " " + ex.path);
        if (!ex.body.empty()) bodies_.push_back(ex.body);
        const auto it = routes_.find(ex.path);
        handler = it != routes_.end() ? it->second : fallback_;
      }
      if (handler) handler(ex);
      else ex.Send(Answer(404, "no such file"));
    }
    ::close(fd);
  }

  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
  std::vector<std::thread> connections_;
  std::mutex mutex_;
  std::map<std::string, Handler> routes_;
  Handler fallback_;
  std::vector<std::string> requests_, bodies_;
};

// A port on 127.0.0.1 where nothing listens (bound, then closed again).
inline int ClosedPort() {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  ::getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(s);
  return ntohs(addr.sin_port);
}

}  // namespace nettest
