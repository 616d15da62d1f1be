#pragma once
// An event as a list of callbacks; Add returns an id that Remove takes back. Raising works on a
// copy, so a callback may add or remove listeners.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

template <typename... Args>
class Event {
 public:
  using Fn = std::function<void(Args...)>;
  std::uint64_t Add(Fn fn) {
    entries_.push_back({++next_, std::move(fn)});
    return next_;
  }
  void Remove(std::uint64_t id) {
    std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
  }
  void Clear() { entries_.clear(); }
  bool empty() const { return entries_.empty(); }
  void Raise(Args... args) const {
    const auto copy = entries_;
    for (const auto& e : copy) e.fn(args...);
  }

 private:
  struct Entry {
    std::uint64_t id;
    Fn fn;
  };
  std::vector<Entry> entries_;
  std::uint64_t next_ = 0;
};
