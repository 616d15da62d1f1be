#pragma once
// The components of one kind that are alive, so that a search through a scene for that kind (the
// canvases of a raycast, the world controls under the pointer) looks at its few instead of
// asking every object. A component joins when it is attached and leaves when it is destroyed.
#include <algorithm>
#include <mutex>
#include <vector>

#include "platform/scene/Object.h"

namespace cp::ui {

template <typename T>
class LiveList {
 public:
  static void Join(T* t) {
    const std::lock_guard lock(Mutex());
    List().push_back(t);
  }
  static void Leave(T* t) {
    const std::lock_guard lock(Mutex());
    std::erase(List(), t);
  }
  // Those of `scene`, one per object (the first, as Get finds it), in the order the objects were
  // made (a scene keeps its objects in that order, which their ids follow); inactive ones included.
  static std::vector<T*> Of(const Scene& scene) {
    std::vector<T*> out;
    {
      const std::lock_guard lock(Mutex());
      for (T* t : List())
        if (&t->scene() == &scene && t->object().template Get<T>() == t) out.push_back(t);
    }
    std::sort(out.begin(), out.end(), [](const T* a, const T* b) { return a->object().id() < b->object().id(); });
    return out;
  }

 private:
  // Never destroyed: components of scenes still alive at exit leave last.
  static std::mutex& Mutex() {
    static auto* mutex = new std::mutex;
    return *mutex;
  }
  static std::vector<T*>& List() {
    static auto* list = new std::vector<T*>;
    return *list;
  }
};

}  // namespace cp::ui
