/*
 * Keeps an object's transform, its place in the tree and its behaviours' hooks in step as the tree
 * changes. Just local transforms are stored; world values are worked out through the parents on
 * every call. When the effective active state turns on, Awake runs through the tree before
 * OnEnable does; when it turns off, OnDisable runs and the scene stops the tree's routines. The
 * behaviour flags awoken_ and enabledState_ record which hooks have run, so overlapping calls do
 * not repeat them. Destruction here only clears the life flags; the scene frees the memory later.
 */
#include "platform/scene/Object.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/scene/Scene.h"

namespace cp {

Scene& Component::scene() const { return object_->scene(); }
const std::shared_ptr<Life>& Component::life() const { return object_->life(); }

Object::Object(Scene& scene, std::string name, std::uint64_t id)
    : scene_(&scene), id_(id), name_(std::move(name)) {}

Object::~Object() { life_->alive = false; }

bool Object::activeInHierarchy() const {
  for (const Object* o = this; o; o = o->parent_)
    if (!o->activeSelf_) return false;
  return !destroyed();
}

bool Object::persistent() const {
  // The root's flag decides for the whole tree, so a flag set on a child counts for nothing while
  // it has a parent.
  const Object* o = this;
  while (o->parent_) o = o->parent_;
  return o->persistent_;
}

void Object::SetActive(bool active) {
  if (active == activeSelf_ || destroyed()) return;
  // Hooks follow the effective state, not the flag: under an inactive parent the flag changes and
  // no hook runs.
  const bool was = activeInHierarchy();
  activeSelf_ = active;
  const bool now = activeInHierarchy();
  if (was && !now) {
    DisableTree();
    scene_->OnTreeDeactivated(*this);
  } else if (!was && now) {
    AwakeTree();
    EnableTree();
  }
}

// --- transform ---

Vec3 Object::position() const {
  return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Object::SetPosition(const Vec3& world) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
}

Quat Object::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }

void Object::SetRotation(const Quat& world) {
  localRotation_ = parent_ ? glm::inverse(parent_->rotation()) * world : world;
}

Vec3 Object::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

Vec3 Object::TransformPoint(const Vec3& local) const {
  // Scale first, then rotate, then translate. With position (1,0,0), 90 degrees about z and scale
  // 2, local (1,0,0) becomes (2,0,0), then (0,2,0), then (1,2,0).
  return position() + rotation() * (lossyScale() * local);
}

Vec3 Object::InverseTransformPoint(const Vec3& world) const {
  Vec3 scale = lossyScale();
  Vec3 p = glm::inverse(rotation()) * (world - position());
  // An axis scaled to zero has no inverse, so it gives 0 instead of dividing by zero.
  for (int i = 0; i < 3; ++i) p[i] = scale[i] != 0.0f ? p[i] / scale[i] : 0.0f;
  return p;
}

// --- hierarchy ---

bool Object::IsDescendantOf(const Object& other) const {
  for (const Object* o = parent_; o; o = o->parent_)
    if (o == &other) return true;
  return false;
}

Object* Object::FindChild(const std::string& name) const {
  for (auto* c : children_)
    if (c->name_ == name) return c;
  return nullptr;
}

void Object::SetParent(Object* parent, bool keepWorld) {
  if (parent == parent_) return;
  if (parent == this || (parent && parent->IsDescendantOf(*this))) {
    log::Warn("SetParent: '{}' cannot become a child of its own descendant '{}'", name_, parent->name_);
    return;
  }
  // Read the state and world transform before relinking, because all of them are computed through
  // parent_.
  const bool wasActive = activeInHierarchy();
  const Vec3 worldPos = position();
  const Quat worldRot = rotation();
  const Vec3 worldScale = lossyScale();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (keepWorld) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    Vec3 ps = parent_ ? parent_->lossyScale() : Vec3(1.0f);
    // A world scale of 6 under a parent scale of 2 is stored as 3. Under a zero parent scale the
    // world value is kept as the local one.
    for (int i = 0; i < 3; ++i) localScale_[i] = ps[i] != 0.0f ? worldScale[i] / ps[i] : worldScale[i];
  }
  const bool nowActive = activeInHierarchy();
  if (wasActive && !nowActive) {
    DisableTree();
    scene_->OnTreeDeactivated(*this);
  } else if (!wasActive && nowActive) {
    AwakeTree();
    EnableTree();
  }
}

// --- components and hooks ---

void Object::Attach(std::unique_ptr<Component> component) {
  component->object_ = this;
  auto* behaviour = As<Behaviour>(component.get());
  Component* raw = component.get();
  components_.push_back(std::move(component));
  raw->OnAttached();
  if (!behaviour) return;
  scene_->AddBehaviour(*behaviour);
  bool building = false;
  // Build flags just its root, so a child made inside a builder finds the flag by walking up. Its
  // hooks then wait for Build to wake the whole tree.
  for (const Object* o = this; o; o = o->parent_) building = building || o->building_;
  if (building || !activeInHierarchy()) return;
  behaviour->awoken_ = true;
  behaviour->Awake();
  // Awake may have destroyed, disabled, deactivated or already enabled this behaviour, so
  // everything is checked again.
  if (!destroyed() && behaviour->enabled_ && activeInHierarchy() && !behaviour->enabledState_) {
    behaviour->enabledState_ = true;
    behaviour->OnEnable();
  }
}

void Object::ForEachBehaviour(const std::function<void(Behaviour&)>& fn) const {
  // Index loops reread the size, so a hook that grows the vector breaks no iterator and the added
  // entries are visited too.
  for (std::size_t i = 0; i < components_.size(); ++i)
    if (auto* b = As<Behaviour>(components_[i].get())) fn(*b);
  for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->ForEachBehaviour(fn);
}

void Object::AwakeTree() {
  // An Awake may destroy its own object (a second copy of a singleton): the rest of the tree then
  // never wakes, so nothing of the copy registers itself anywhere.
  if (destroyed() || !activeInHierarchy()) return;
  for (std::size_t i = 0; i < components_.size(); ++i) {
    auto* b = As<Behaviour>(components_[i].get());
    if (b && !b->awoken_) {
      // Set before the call, so a nested AwakeTree started from Awake skips this behaviour.
      b->awoken_ = true;
      b->Awake();
      if (destroyed()) return;
    }
  }
  for (std::size_t i = 0; i < children_.size(); ++i)
    if (children_[i]->activeSelf_) children_[i]->AwakeTree();
}

void Object::EnableTree() {
  if (destroyed() || !activeInHierarchy()) return;
  for (std::size_t i = 0; i < components_.size(); ++i) {
    auto* b = As<Behaviour>(components_[i].get());
    if (b && b->awoken_ && b->enabled_ && !b->enabledState_) {
      b->enabledState_ = true;
      b->OnEnable();
    }
  }
  for (std::size_t i = 0; i < children_.size(); ++i)
    if (children_[i]->activeSelf_) children_[i]->EnableTree();
}

void Object::DisableTree() {
  ForEachBehaviour([](Behaviour& b) {
    if (b.enabledState_) {
      // Cleared before the hook, so SetEnabled(false) inside OnDisable does not call it a second
      // time.
      b.enabledState_ = false;
      b.OnDisable();
    }
  });
}

bool Object::AnyLiveRoutines() const {
  bool any = false;
  ForEachBehaviour([&](Behaviour& b) { any = any || b.liveRoutines_ > 0; });
  return any;
}

void Object::MarkDestroyed() {
  life_->alive = false;
  for (auto* c : children_) c->MarkDestroyed();
}

// --- Behaviour ---

void Behaviour::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  Object& o = object();
  // Before Awake, or while inactive, just the flag changes; EnableTree reads it later and calls
  // OnEnable then.
  if (!enabled && enabledState_) {
    enabledState_ = false;
    OnDisable();
  } else if (enabled && awoken_ && o.activeInHierarchy() && !enabledState_) {
    enabledState_ = true;
    OnEnable();
  }
}

bool Behaviour::IsActiveAndEnabled() const { return enabled_ && object().activeInHierarchy(); }

}  // namespace cp
