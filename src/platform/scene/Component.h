#pragma once
// A component lives on one object; behaviours add the engine's hooks.
#include <memory>

#include "platform/scene/Ref.h"

namespace cp {

class Object;
class Scene;

class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  Object& object() const { return *object_; }
  Scene& scene() const;
  // The object's life token, so that Ref<Component> dies with the object.
  const std::shared_ptr<Life>& life() const;

 protected:
  // Called once the component is on its object (before any behaviour hook).
  virtual void OnAttached() {}

 private:
  friend class Object;
  Object* object_ = nullptr;
};

}  // namespace cp
