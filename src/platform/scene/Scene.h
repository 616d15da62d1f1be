#pragma once
// The world of objects that the frame loop runs: creation (also from named templates), lookup by
// tag and name, destruction at once or after a delay, and the per-frame phases.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "platform/scene/Object.h"

namespace cp {

class Input;
class RoutineRunner;
class TweenManager;
class ContactSystem;
class Camera;
class DebugHooks;

// Builds an object's components and children into a freshly created root.
using TemplateBuilder = std::function<void(Object& root)>;

class Scene {
 public:
  Scene(Clock& clock, Random& random, Input& input);
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  ~Scene();

  Clock& clock() const { return clock_; }
  Random& random() const { return random_; }
  Input& input() const { return input_; }
  RoutineRunner& routines() const { return *routines_; }
  TweenManager& tweens() const { return *tweens_; }
  ContactSystem& contacts() const { return *contacts_; }
  // Dump sections and script handlers for the headless runner.
  DebugHooks& debug() const { return *debug_; }
  double time() const { return clock_.Time(); }
  float deltaTime() const { return clock_.DeltaTime(); }

  // --- objects ---
  Object& CreateObject(std::string name, Object* parent = nullptr);
  void RegisterTemplate(const std::string& name, TemplateBuilder builder);
  bool HasTemplate(const std::string& name) const;
  // A copy of a named template at a world position (throws std::out_of_range for an unknown name).
  // The copy keeps the template's own transform unless a position (and rotation) is given.
  Object& Instantiate(const std::string& templateName, Object* parent = nullptr);
  Object& Instantiate(const std::string& templateName, const Vec3& position, Object* parent = nullptr);
  Object& Instantiate(const std::string& templateName, const Vec3& position, const Quat& rotation,
                      Object* parent = nullptr);
  // Builds an object from a builder without registering it.
  Object& Build(std::string name, const TemplateBuilder& builder, Object* parent = nullptr);

  // Destroys the object and its children now (they read as gone at once, and are freed at the end
  // of the frame), or after `delaySeconds` of game time.
  void Destroy(Object& object, double delaySeconds = 0.0);

  // Active objects only, in creation order.
  Object* FindWithTag(const std::string& tag) const;
  std::vector<Object*> FindAllWithTag(const std::string& tag) const;
  Object* Find(const std::string& name) const;
  // Every live component of type T on active objects, in creation order of their objects.
  template <typename T>
  std::vector<T*> FindAll() const {
    std::vector<T*> out;
    for (auto& o : objects_)
      if (!o->destroyed() && o->activeInHierarchy())
        for (auto* t : o->GetAll<T>()) out.push_back(t);
    return out;
  }
  template <typename T>
  T* FindFirst() const {
    for (auto& o : objects_)
      if (!o->destroyed() && o->activeInHierarchy())
        if (auto* t = o->Get<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Object>>& objects() const { return objects_; }
  std::size_t liveObjectCount() const;

  // The camera that maps the pointer to the world (tag "MainCamera"), if any.
  Camera* mainCamera() const;

  // --- scenes by index ---
  // Scene content is built by a builder registered per index; loading happens at the end of
  // the frame: every object that is not persistent is destroyed, then the builder runs.
  using SceneBuilder = std::function<void(Scene&)>;
  void RegisterScene(int index, std::string name, SceneBuilder builder);
  void LoadScene(int index);
  void LoadSceneNow(int index);
  int sceneIndex() const { return sceneIndex_; }
  const std::string& sceneName() const { return sceneName_; }
  bool HasScene(int index) const { return sceneBuilders_.count(index) > 0; }
  // The registered scenes' names by index.
  std::map<int, std::string> sceneNames() const;
  // How many scenes have been loaded so far: a behaviour of the persistent object sees a new
  // scene (a reload of the same one too) when this changes.
  std::uint64_t sceneLoads() const { return sceneLoads_; }

  // The app went to the background or came back: every live behaviour hears it, whether or not
  // it is active (a phone pauses hidden objects too), in creation order.
  void NotifyApplicationPause(bool paused);
  bool applicationPaused() const { return applicationPaused_; }

  // The game asks to end (the quit button, a closed window): the run stops after this frame.
  void RequestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // --- frame phases, run by the Engine in the frame order ---
  void RunStarts();
  void RunDelayedDestroys();
  void RunUpdates();
  void RunLateUpdates();
  void RemoveDestroyed();
  void RunPendingSceneLoad();

 private:
  friend class Object;
  void AddBehaviour(Behaviour& behaviour);
  void OnTreeDeactivated(Object& root);
  void DestroyNow(Object& object);
  Object& InstantiateImpl(const std::string& templateName, const Vec3* position, const Quat* rotation,
                          Object* parent);

  struct DelayedDestroy {
    Tick due;
    Ref<Object> target;
  };
  struct SceneEntry {
    std::string name;
    SceneBuilder builder;
  };

  Clock& clock_;
  Random& random_;
  Input& input_;
  std::unique_ptr<RoutineRunner> routines_;
  std::unique_ptr<TweenManager> tweens_;
  std::unique_ptr<ContactSystem> contacts_;
  std::unique_ptr<DebugHooks> debug_;
  std::uint64_t nextId_ = 1;
  std::vector<std::unique_ptr<Object>> objects_;
  std::vector<Behaviour*> behaviours_;  // creation order
  // The behaviours not yet known to lack an Update (a LateUpdate), in creation order: most have
  // neither, and the frame's two passes need not look at them again.
  std::vector<Behaviour*> updaters_, lateUpdaters_;
  bool pruneUpdaters_ = false;
  std::vector<Behaviour*> pendingStarts_;
  std::vector<Behaviour*> startsBuffer_;
  std::vector<DelayedDestroy> delayedDestroys_;
  std::unordered_map<std::string, TemplateBuilder> templates_;
  std::unordered_map<int, SceneEntry> sceneBuilders_;
  int sceneIndex_ = -1;
  std::string sceneName_;
  int pendingScene_ = -1;
  std::uint64_t sceneLoads_ = 0;
  bool anyDestroyed_ = false;
  bool quitRequested_ = false;
  bool applicationPaused_ = false;
};

}  // namespace cp
