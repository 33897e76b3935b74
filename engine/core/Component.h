#pragma once
#include <functional>
#include <memory>
#include <type_traits>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/time/Routine.h"

namespace eng {

class GameObject;
class Services;
class Transform;
class Component;

// Maps the objects and components of a template to those of its copy, so that a copied
// component can point at the copy's own parts instead of the template's.
struct CloneMap {
  std::unordered_map<const void*, void*> map;
  template <class T>
  T* operator()(T* original) const {
    auto it = map.find(original);
    return it == map.end() ? original : static_cast<T*>(it->second);
  }
};

using RoutineId = int;

// A behaviour attached to a GameObject. The engine calls the hooks:
//   Awake      once, when the object is first shown in a live scene (every component of a
//              scene is awoken before any gets Start)
//   OnEnable / OnDisable   when the component starts / stops taking part
//   Start      once, before its first Update
//   Update     every frame; FixedUpdate every fixed 50 Hz step
//   OnApplicationPause(paused), OnApplicationQuit   application notices
//   OnDestroy  when its object is destroyed (its routines and scheduled calls die with it)
class Component {
 public:
  Component() = default;
  Component(const Component& other) : enabled(other.enabled) {}
  Component& operator=(const Component&) = delete;
  virtual ~Component();

  GameObject& gameObject() const { return *owner_; }
  // The services of the engine this component lives in.
  Services& services() const;
  Transform& transform() const;
  bool isActiveAndEnabled() const { return enabledState_; }
  void setEnabled(bool on);
  bool enabled = true;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}

  // Copies for Instantiate; ENG_COMPONENT defines it. A component without it cannot be part
  // of a template that is copied. Its signals copy as each was declared (SignalCopy): the
  // widgets' signals carry their owner-bound handlers, so a copied button calls what its
  // template calls, through a binding of its own.
  virtual std::unique_ptr<Component> clone() const { return nullptr; }
  // After a copy: re-point fields at the copy's own objects.
  virtual void remap(const CloneMap& /*map*/) {}
  virtual const char* typeName() const { return "Component"; }
  // Which per-frame hooks the class overrides, so that the frame loop calls only those that
  // do something; ENG_COMPONENT works it out, and a class without it gets every call.
  enum FrameHook : unsigned { kUpdateHook = 1, kFixedUpdateHook = 2 };
  virtual unsigned frameHooks() const { return kUpdateHook | kFixedUpdateHook; }
  // State for the automation dump.
  virtual void dump(nlohmann::json& /*out*/) const {}

  // Starts a routine: it runs at once up to its first wait, then from the frame loop.
  RoutineId StartCoroutine(Routine routine);
  void StopCoroutine(RoutineId id);
  void StopAllCoroutines();
  size_t routineCount() const;

  // Calls fn after delay seconds of game time (at the earliest on the next frame).
  void Invoke(std::string name, float delay, std::function<void()> fn);
  bool IsInvoking(std::string_view name) const;
  bool IsInvoking() const { return !invokes_.empty(); }
  void CancelInvoke(std::string_view name);
  void CancelInvoke() { invokes_.clear(); }

  // A token that lives as long as the component: owner of event connections.
  std::weak_ptr<void> lifeToken() const { return life_; }

 private:
  friend class GameObject;
  friend class Engine;
  struct RoutineSlot {
    RoutineId id;
    Routine routine;
    bool stopped = false;  // stopping is deferred: a routine may stop itself while running
  };
  struct ScheduledCall {
    std::string name;
    double due;
    long long frame;
    std::function<void()> fn;
  };
  void pollRoutines(bool endOfFrame);
  void runDueInvokes();

  GameObject* owner_ = nullptr;
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
  bool awoken_ = false;
  bool enabledState_ = false;
  bool started_ = false;
  bool destroyed_ = false;
  RoutineId nextRoutine_ = 1;
  std::vector<std::unique_ptr<RoutineSlot>> routines_;
  std::vector<ScheduledCall> invokes_;
};

// The hooks a component class overrides: a hook it does not declare resolves to Component's
// own; one it declares where it cannot be seen from here counts as overridden.
template <class T>
constexpr unsigned frameHooksOf() {
  using Plain = void (Component::*)();
  unsigned hooks = 0;
  if constexpr (requires { &T::Update; }) {
    if constexpr (!std::is_same_v<decltype(&T::Update), Plain>) hooks |= Component::kUpdateHook;
  } else {
    hooks |= Component::kUpdateHook;
  }
  if constexpr (requires { &T::FixedUpdate; }) {
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), Plain>)
      hooks |= Component::kFixedUpdateHook;
  } else {
    hooks |= Component::kFixedUpdateHook;
  }
  return hooks;
}

// Inside a component class: makes it copyable by Instantiate and names it in dumps.
#define ENG_COMPONENT(Type)                                          \
 public:                                                             \
  std::unique_ptr<::eng::Component> clone() const override {         \
    return std::make_unique<Type>(*this);                            \
  }                                                                  \
  const char* typeName() const override { return #Type; }            \
  unsigned frameHooks() const override {                             \
    return ::eng::frameHooksOf<Type>();                              \
  }                                                                  \
                                                                     \
 private:

// A weak pointer to an object or component: get() is null once it is destroyed.
template <class T>
class Weak {
 public:
  Weak() = default;
  Weak(T* p) : p_(p), token_(p ? p->lifeToken() : std::weak_ptr<void>{}) {}
  T* get() const { return token_.expired() ? nullptr : p_; }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }

 private:
  T* p_ = nullptr;
  std::weak_ptr<void> token_;
};

}  // namespace eng
