#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Geometry.h"

namespace eng {

class Scene;
class GameObject;

// Position and scale of an object relative to its parent (no rotation).
class Transform {
 public:
  Vec3 localPosition{};
  Vec3 localScale{1, 1, 1};
  Vec3 position() const;
  void setPosition(Vec3 world);
  Vec3 lossyScale() const;
  GameObject& gameObject() const { return *owner_; }

 private:
  friend class GameObject;
  GameObject* owner_ = nullptr;
};

// A node of the scene tree. It owns its children and components.
class GameObject {
 public:
  explicit GameObject(std::string name = "GameObject");
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string t) { tag_ = std::move(t); }
  bool CompareTag(std::string_view t) const { return tag_ == t; }

  // Own shown state, and shown in the hierarchy (it and every ancestor shown).
  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const;
  void SetActive(bool on);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  // The parent object; null for a root object of a scene.
  GameObject* parent() const;
  Scene* scene() const;
  // Creates a new child at the end of the child list.
  GameObject& addChild(std::string name);
  // Moves this object under a new parent (null: a root of its scene), at the end.
  // With worldPositionStays the world position is kept, otherwise the local one.
  void setParent(GameObject* newParent, bool worldPositionStays = true);

  size_t childCount() const { return children_.size(); }
  GameObject* child(size_t index) const;
  // Direct child by name, or a '/' path of names below this object; shown or not.
  GameObject* findChild(std::string_view nameOrPath) const;
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }

  // Position among its siblings, hidden ones counted.
  int siblingIndex() const;
  void setSiblingIndex(int index);
  void setAsLastSibling();
  void setAsFirstSibling() { setSiblingIndex(0); }

  template <class T, class... A>
  T& addComponent(A&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T& ref = *c;
    attach(std::move(c));
    return ref;
  }
  template <class T>
  T* getComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  // On this object or below it, depth-first; hidden objects only with includeInactive.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = getComponent<T>()) return t;
    for (auto& ch : children_)
      if (includeInactive || ch->active_)
        if (auto* t = ch->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    collect<T>(out, includeInactive);
    return out;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // The first object of that name shown in the hierarchy of the active scene, depth-first in
  // child order; null when there is none.
  static GameObject* Find(std::string_view name);
  // A new root object in the active scene.
  static GameObject& Create(std::string name);
  // Destroys the object with its children and components at the end of the frame.
  static void Destroy(GameObject* obj);
  // Copies a template subtree with its components, under parent (null: a root of the active
  // scene), keeping the template's local position.
  static GameObject& Instantiate(const GameObject& original, GameObject* parent = nullptr);
  // Keeps the (root) object alive across scene loads.
  static void DontDestroyOnLoad(GameObject* obj);

  bool pendingDestroy() const { return pendingDestroy_; }
  std::weak_ptr<void> lifeToken() const { return life_; }
  // Depth-first search among objects shown in the hierarchy, this one included.
  GameObject* findShown(std::string_view name);

 private:
  friend class Scene;
  friend class Engine;
  friend class Transform;
  void attach(std::unique_ptr<Component> c);
  std::unique_ptr<GameObject> detach();
  bool live() const;
  template <class T>
  void collect(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !active_) return;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (auto& ch : children_) ch->collect<T>(out, includeInactive);
  }
  std::unique_ptr<GameObject> cloneTree(CloneMap& map) const;

  std::string name_;
  std::string tag_ = "Untagged";
  bool active_ = true;
  bool pendingDestroy_ = false;
  bool isContainer_ = false;  // the invisible holder of a scene's root objects
  Scene* containerScene_ = nullptr;
  GameObject* parent_ = nullptr;
  Transform transform_;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace eng
