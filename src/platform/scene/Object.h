#pragma once
// A scene object: name, tag, active flag, transform and hierarchy, and its components.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/ComponentCast.h"
#include "platform/scene/Ref.h"

namespace cp {

class Scene;

class Object {
 public:
  Object(Scene& scene, std::string name, std::uint64_t id);
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  ~Object();

  Scene& scene() const { return *scene_; }
  std::uint64_t id() const { return id_; }
  const std::shared_ptr<Life>& life() const { return life_; }
  bool destroyed() const { return !life_->alive; }

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(const std::string& tag) const { return tag_ == tag; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void SetActive(bool active);

  // Survives scene loads (the persistent object of the app).
  void DontDestroyOnLoad() { persistent_ = true; }
  bool persistent() const;

  // --- transform ---
  const Vec3& localPosition() const { return localPosition_; }
  void SetLocalPosition(const Vec3& p) { localPosition_ = p; }
  const Quat& localRotation() const { return localRotation_; }
  void SetLocalRotation(const Quat& q) { localRotation_ = q; }
  const Vec3& localScale() const { return localScale_; }
  void SetLocalScale(const Vec3& s) { localScale_ = s; }

  Vec3 position() const;
  void SetPosition(const Vec3& world);
  Quat rotation() const;
  void SetRotation(const Quat& world);
  // Product of the scales up the hierarchy (exact without rotated, non-uniform parents).
  Vec3 lossyScale() const;
  // Rotation about z in degrees, world and local.
  float angleZ() const { return AngleZ(rotation()); }
  void SetAngleZ(float degrees) { SetRotation(RotationZ(degrees)); }
  float localAngleZ() const { return AngleZ(localRotation_); }
  void SetLocalAngleZ(float degrees) { localRotation_ = RotationZ(degrees); }

  Vec3 TransformPoint(const Vec3& local) const;
  Vec3 InverseTransformPoint(const Vec3& world) const;

  // --- hierarchy ---
  Object* parent() const { return parent_; }
  const std::vector<Object*>& children() const { return children_; }
  // Re-parents; with keepWorld the world position, rotation and scale stay as they are.
  void SetParent(Object* parent, bool keepWorld = true);
  bool IsDescendantOf(const Object& other) const;
  Object* FindChild(const std::string& name) const;

  // --- components ---
  template <typename T, typename... Args>
  T& Add(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    Attach(std::move(component));
    return ref;
  }
  template <typename T>
  T* Get() const {
    for (auto& c : components_)
      if (auto* t = As<T>(c.get())) return t;
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetAll() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = As<T>(c.get())) out.push_back(t);
    return out;
  }
  // The first T on this object or below it, depth first; inactive children included.
  template <typename T>
  T* GetInChildren() const {
    if (auto* t = Get<T>()) return t;
    for (auto* child : children_)
      if (auto* t = child->GetInChildren<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class Scene;
  void Attach(std::unique_ptr<Component> component);
  void AwakeTree();
  void EnableTree();
  void DisableTree();
  void MarkDestroyed();
  bool AnyLiveRoutines() const;
  // Every behaviour on this object and below it (a hook may add components or children).
  void ForEachBehaviour(const std::function<void(Behaviour&)>& fn) const;

  Scene* scene_;
  std::uint64_t id_;
  std::shared_ptr<Life> life_ = std::make_shared<Life>();
  std::string name_;
  std::string tag_ = "Untagged";
  bool activeSelf_ = true;
  bool persistent_ = false;
  bool building_ = false;  // a template is still adding components: hooks wait until it is done
  Vec3 localPosition_{0.0f};
  Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 localScale_{1.0f};
  Object* parent_ = nullptr;
  std::vector<Object*> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace cp
