#pragma once
#include "engine/core/Compat.h"
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace eng {

class Services;

// A scene: a named set of root objects. Only the active scene (and the holder of objects
// that survive loads) is live: its components get their hooks.
class Scene {
 public:
  explicit Scene(std::string name);
  ~Scene();
  const std::string& name() const { return name_; }

  GameObject& createRoot(std::string name);
  size_t rootCount() const { return container_->childCount(); }
  GameObject* root(size_t i) const { return container_->child(i); }
  // The first root of that name, shown or not.
  GameObject* rootByName(std::string_view name) const;
  // First object of that name shown in the hierarchy, depth-first in child order.
  GameObject* find(std::string_view name) const;
  bool isLive() const { return live_; }
  // The services of the engine the scene belongs to.
  Services& services() const;
  GameObject& container() { return *container_; }

 private:
  friend class Engine;
  friend class GameObject;
  std::string name_;
  std::unique_ptr<GameObject> container_;
  bool live_ = false;
};

// The building of a scene, spread over frames: a builder co_yields the fraction (0..1) of
// its work done so far; a background load resumes it once per frame.
class SceneBuild {
 public:
  struct promise_type {
    float progress = 0;
    std::exception_ptr error;
    SceneBuild get_return_object() {
      return SceneBuild(co::coroutine_handle<promise_type>::from_promise(*this));
    }
    co::suspend_always initial_suspend() noexcept { return {}; }
    co::suspend_always final_suspend() noexcept { return {}; }
    co::suspend_always yield_value(float p) noexcept {
      progress = p;
      return {};
    }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = co::coroutine_handle<promise_type>;
  SceneBuild() = default;
  explicit SceneBuild(Handle h) : h_(h) {}
  SceneBuild(SceneBuild&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  SceneBuild& operator=(SceneBuild&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  ~SceneBuild() {
    if (h_) h_.destroy();
  }
  bool done() const { return !h_ || h_.done(); }
  float progress() const { return done() ? 1.0f : h_.promise().progress; }
  // Runs one step; rethrows a builder's exception.
  void step();
  void runToEnd() {
    while (!done()) step();
  }

 private:
  Handle h_{};
};

using SceneBuilder = std::function<SceneBuild(Scene&)>;
using PlainSceneBuilder = std::function<void(Scene&)>;

// A background load's state.
class AsyncOperation {
 public:
  float progress = 0;            // 0..1: 0.9 when the scene is built, 1.0 when it is active
  bool isDone = false;           // the new scene is active
  bool allowSceneActivation = true;
};

class SceneManager {
 public:
  // A builder that co_yields its progress...
  static void registerScene(const std::string& name, SceneBuilder builder);
  // ...or one that builds everything in one go.
  static void registerPlainScene(const std::string& name, PlainSceneBuilder builder);
  static bool hasScene(const std::string& name);
  static std::vector<std::string> sceneNames();
  // Replaces the active scene at the end of the frame.
  static void LoadScene(const std::string& name);
  // Builds the scene over the coming frames and activates it when built (and allowed).
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
  static Scene* GetActiveScene();
  static std::string activeSceneName();
};

}  // namespace eng
