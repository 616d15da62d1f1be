/*
 * Owns the objects and runs their behaviours through the frame's phases. A behaviour enters the
 * lists through AddBehaviour when it is attached, waits in pendingStarts_ until it is awake,
 * enabled and active, and gets updates once Start has been called. Destruction has two steps:
 * DestroyNow marks the tree as gone and runs its hooks, and RemoveDestroyed later drops the
 * pointers and frees the memory. Until that second step the lists may still hold destroyed
 * objects, so lookups and phases check for them. Scene loads wait in pendingScene_ until
 * RunPendingSceneLoad.
 */
#include "platform/scene/Scene.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/Log.h"
#include "platform/debug/DebugHooks.h"
#include "platform/physics/ContactSystem.h"
#include "platform/routine/RoutineRunner.h"
#include "platform/scene/Camera.h"
#include "platform/tween/TweenManager.h"

namespace cp {

RoutineId Behaviour::StartRoutine(Routine routine) {
  // A destroyed or inactive object starts nothing, and the caller gets id 0.
  if (object().destroyed() || !object().activeInHierarchy()) return 0;
  return scene().routines().Start(*this, std::move(routine));
}
void Behaviour::StopRoutine(RoutineId id) { scene().routines().Stop(id); }
void Behaviour::StopAllRoutines() { scene().routines().StopAllOf(*this); }

Scene::Scene(Clock& clock, Random& random, Input& input)
    : clock_(clock),
      random_(random),
      input_(input),
      routines_(std::make_unique<RoutineRunner>(clock)),
      tweens_(std::make_unique<TweenManager>(clock)),
      contacts_(std::make_unique<ContactSystem>()),
      debug_(std::make_unique<DebugHooks>()) {}

Scene::~Scene() {
  // Every object still alive is destroyed with the scene and hears about it, exactly as with
  // Destroy(): singletons clear their instance pointers, so nothing outlives the scene pointing
  // into it. Everything reads as gone before the first hook runs.
  std::vector<Object*> alive;
  for (auto& o : objects_)
    if (!o->destroyed()) alive.push_back(o.get());
  for (Object* o : alive) o->MarkDestroyed();
  for (Object* o : alive)
    o->ForEachBehaviour([](Behaviour& b) {
      if (b.enabledState_) {
        b.enabledState_ = false;
        b.OnDisable();
      }
      // A behaviour that never had Awake gets no OnDestroy, so the two hooks stay paired.
      if (b.awoken_) b.OnDestroy();
    });
  // Routine frames may hold references into objects: drop them before the objects.
  routines_.reset();
  tweens_.reset();
  contacts_.reset();
  objects_.clear();
}

Object& Scene::CreateObject(std::string name, Object* parent) {
  auto object = std::make_unique<Object>(*this, std::move(name), nextId_++);
  Object& ref = *object;
  objects_.push_back(std::move(object));
  if (parent) {
    // Linked directly, without SetParent: the new object keeps its default local transform and so
    // sits at the parent's origin.
    ref.parent_ = parent;
    parent->children_.push_back(&ref);
  }
  return ref;
}

void Scene::RegisterTemplate(const std::string& name, TemplateBuilder builder) {
  // Registering a name again replaces its builder.
  templates_[name] = std::move(builder);
}

bool Scene::HasTemplate(const std::string& name) const { return templates_.count(name) > 0; }

Object& Scene::Build(std::string name, const TemplateBuilder& builder, Object* parent) {
  Object& root = CreateObject(std::move(name), parent);
  // While this is set, Attach holds back Awake and OnEnable, so the hooks later see all the
  // components and children the builder added.
  root.building_ = true;
  builder(root);
  root.building_ = false;
  if (root.activeInHierarchy()) {
    root.AwakeTree();
    root.EnableTree();
  }
  return root;
}

Object& Scene::InstantiateImpl(const std::string& templateName, const Vec3* position,
                               const Quat* rotation, Object* parent) {
  auto it = templates_.find(templateName);
  if (it == templates_.end()) throw std::out_of_range("unknown template '" + templateName + "'");
  // Copy the builder: a builder may register templates while it runs.
  TemplateBuilder builder = it->second;
  // The transform is set inside the wrapped builder, after the template's own and before any
  // Awake, so hooks already read the final position. The parent is linked by then, which lets
  // SetPosition turn the world position into a local one.
  return Build(templateName,
               [&](Object& root) {
                 builder(root);
                 if (position) root.SetPosition(*position);
                 if (rotation) root.SetRotation(*rotation);
               },
               parent);
}

Object& Scene::Instantiate(const std::string& templateName, Object* parent) {
  return InstantiateImpl(templateName, nullptr, nullptr, parent);
}
Object& Scene::Instantiate(const std::string& templateName, const Vec3& position, Object* parent) {
  return InstantiateImpl(templateName, &position, nullptr, parent);
}
Object& Scene::Instantiate(const std::string& templateName, const Vec3& position,
                           const Quat& rotation, Object* parent) {
  return InstantiateImpl(templateName, &position, &rotation, parent);
}

void Scene::Destroy(Object& object, double delaySeconds) {
  if (object.destroyed()) return;
  if (delaySeconds > 0.0) {
    // At least one tick is added, so a positive delay that converts to 0 ticks still falls due on
    // a later tick. The Ref reads as none if the object is destroyed earlier by other means.
    delayedDestroys_.push_back({clock_.Now() + std::max<Tick>(1, SecondsToTicks(delaySeconds)), Ref<Object>(object)});
    return;
  }
  DestroyNow(object);
}

void Scene::DestroyNow(Object& object) {
  const bool routinesToStop = object.AnyLiveRoutines();
  // The parent must not keep a pointer to an object about to be freed. Links below the object
  // stay, since the marking and the hooks still walk them.
  if (object.parent_) std::erase(object.parent_->children_, &object);
  // Marked before the hooks run: a hook that calls Destroy on this tree again returns early, and
  // Refs to it already read as none.
  object.MarkDestroyed();
  anyDestroyed_ = true;
  if (routinesToStop) routines_->StopAllUnder(object);
  object.ForEachBehaviour([](Behaviour& b) {
    if (b.enabledState_) {
      b.enabledState_ = false;
      b.OnDisable();
    }
    if (b.awoken_) b.OnDestroy();
  });
}

void Scene::OnTreeDeactivated(Object& root) {
  if (root.AnyLiveRoutines()) routines_->StopAllUnder(root);
}

void Scene::AddBehaviour(Behaviour& behaviour) {
  // These are plain pointers; the object owns the behaviour, so RemoveDestroyed must clear the
  // lists before it frees the object.
  behaviours_.push_back(&behaviour);
  updaters_.push_back(&behaviour);
  lateUpdaters_.push_back(&behaviour);
  pendingStarts_.push_back(&behaviour);
}

Object* Scene::FindWithTag(const std::string& tag) const {
  for (auto& o : objects_)
    if (!o->destroyed() && o->tag_ == tag && o->activeInHierarchy()) return o.get();
  return nullptr;
}

std::vector<Object*> Scene::FindAllWithTag(const std::string& tag) const {
  std::vector<Object*> out;
  for (auto& o : objects_)
    if (!o->destroyed() && o->tag_ == tag && o->activeInHierarchy()) out.push_back(o.get());
  return out;
}

Object* Scene::Find(const std::string& name) const {
  for (auto& o : objects_)
    if (!o->destroyed() && o->name_ == name && o->activeInHierarchy()) return o.get();
  return nullptr;
}

std::size_t Scene::liveObjectCount() const {
  // Destroyed objects stay in objects_ until RemoveDestroyed, so its size can be larger than this
  // count.
  return static_cast<std::size_t>(
      std::count_if(objects_.begin(), objects_.end(), [](const auto& o) { return !o->destroyed(); }));
}

Camera* Scene::mainCamera() const {
  // The first tagged object that has a Camera wins; without one, the first camera on an active
  // object is used.
  for (auto* o : FindAllWithTag("MainCamera"))
    if (auto* c = o->Get<Camera>()) return c;
  return FindFirst<Camera>();
}

// --- scenes ---

void Scene::RegisterScene(int index, std::string name, SceneBuilder builder) {
  sceneBuilders_[index] = SceneEntry{std::move(name), std::move(builder)};
}

// Just a request: a second call before the load replaces the first, and -1 means that nothing is
// waiting.
void Scene::LoadScene(int index) { pendingScene_ = index; }

std::map<int, std::string> Scene::sceneNames() const {
  std::map<int, std::string> names;
  for (const auto& [index, entry] : sceneBuilders_) names[index] = entry.name;
  return names;
}

void Scene::LoadSceneNow(int index) {
  auto it = sceneBuilders_.find(index);
  if (it == sceneBuilders_.end()) {
    log::Error("LoadScene: no scene with index {}", index);
    return;
  }
  // Cleared before the hooks and the builder run, so a LoadScene call made by one of them is kept
  // for a later load.
  pendingScene_ = -1;
  // Roots are enough, as children go with them. The size is reread each turn, so an object created
  // by a destroy hook is visited as well.
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    Object& o = *objects_[i];
    if (!o.destroyed() && !o.parent_ && !o.persistent_) DestroyNow(o);
  }
  delayedDestroys_.clear();
  // The old objects are freed before the builder adds new ones.
  RemoveDestroyed();
  sceneIndex_ = index;
  sceneName_ = it->second.name;
  ++sceneLoads_;
  // A copy, because the builder may register this index again and replace the stored function
  // while it runs.
  SceneBuilder builder = it->second.builder;
  builder(*this);
}

// --- frame phases ---

void Scene::RunStarts() {
  if (pendingStarts_.empty()) return;
  // The two lists trade places every frame, so that waiting behaviours cost no allocation.
  std::vector<Behaviour*>& pending = startsBuffer_;
  pending.clear();
  // After the swap, behaviours attached during a Start land in pendingStarts_, not in the list
  // being walked, and get their turn at the next RunStarts.
  pending.swap(pendingStarts_);
  for (auto* b : pending) {
    if (b->object().destroyed() || b->started_) continue;
    if (!b->awoken_ || !b->enabled_ || !b->object().activeInHierarchy()) {
      pendingStarts_.push_back(b);  // starts once it is active
      continue;
    }
    b->started_ = true;
    b->Start();
  }
}

void Scene::RunDelayedDestroys() {
  if (delayedDestroys_.empty()) return;
  const Tick now = clock_.Now();
  std::vector<Ref<Object>> due;
  // Due entries are taken out first, because a hook run by DestroyNow may add delayed destroys to
  // this same vector. At tick 12 an entry due at 12 is taken and one due at 13 stays.
  std::erase_if(delayedDestroys_, [&](const DelayedDestroy& d) {
    if (d.due > now) return false;
    due.push_back(d.target);
    return true;
  });
  // Destroying one target may take a later one with it, for example its child; that Ref then reads
  // as none and is skipped.
  for (auto& r : due)
    if (auto* o = r.get()) DestroyNow(*o);
}

void Scene::RunUpdates() {
  // The count is fixed up front, so behaviours added during the pass wait for the next one. Access
  // by index still works if the vector grows.
  const std::size_t count = updaters_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Behaviour* b = updaters_[i];
    if (b->noUpdate_) {
      // Erasing here would shift the entries under the loop, so the pass leaves a note and
      // RemoveDestroyed does it.
      pruneUpdaters_ = true;
    } else if (b->started_ && b->enabled_ && !b->object().destroyed() && b->object().activeInHierarchy()) {
      b->Update();
    }
  }
}

void Scene::RunLateUpdates() {
  const std::size_t count = lateUpdaters_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Behaviour* b = lateUpdaters_[i];
    if (b->noLateUpdate_) {
      // As in RunUpdates, the entry is skipped now and erased after the pass.
      pruneUpdaters_ = true;
    } else if (b->started_ && b->enabled_ && !b->object().destroyed() && b->object().activeInHierarchy()) {
      b->LateUpdate();
    }
  }
}

void Scene::NotifyApplicationPause(bool paused) {
  applicationPaused_ = paused;
  // A handler may create objects: walk a copy of the list as it was.
  const std::vector<Behaviour*> current = behaviours_;
  for (Behaviour* b : current)
    if (!b->object().destroyed()) b->OnApplicationPause(paused);
}

void Scene::RemoveDestroyed() {
  // The update lists are also trimmed when nothing was destroyed, if a pass met a behaviour to
  // drop.
  if (pruneUpdaters_ || anyDestroyed_) {
    pruneUpdaters_ = false;
    std::erase_if(updaters_, [](Behaviour* b) { return b->noUpdate_ || b->object().destroyed(); });
    std::erase_if(lateUpdaters_, [](Behaviour* b) { return b->noLateUpdate_ || b->object().destroyed(); });
  }
  if (!anyDestroyed_) return;
  anyDestroyed_ = false;
  // The tests reach the object through the behaviour, so both must still exist here. That is why
  // objects_, which owns them, is trimmed last.
  std::erase_if(behaviours_, [](Behaviour* b) { return b->object().destroyed(); });
  std::erase_if(pendingStarts_, [](Behaviour* b) { return b->object().destroyed(); });
  std::erase_if(objects_, [](const std::unique_ptr<Object>& o) { return o->destroyed(); });
}

void Scene::RunPendingSceneLoad() {
  if (pendingScene_ >= 0) LoadSceneNow(pendingScene_);
}

}  // namespace cp
