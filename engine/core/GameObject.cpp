/*
 * Runs a tree of objects in which a parent owns its children through unique_ptr and a child points
 * back with a raw parent_. A scene's roots hang under a hidden container node: parent() reports it
 * as null, while code that must reach or pass it follows parent_ itself. World positions are
 * computed on demand by climbing the ancestors, so nothing is cached that could go stale. Changes
 * that can alter what is shown or live update the tree first and then call the engine's
 * refreshActive. Copying takes two passes, one to clone the nodes and one to redirect the
 * references between them.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/platform/Log.h"

namespace eng {

// ---- Transform ----
Vec3 Transform::position() const {
  // Each ancestor scales the running point and then adds its own offset. Local x 2 under a parent
  // at x 10 with scale 3 gives 10 + 2 * 3 = 16.
  Vec3 p = localPosition;
  for (GameObject* a = owner_->parent(); a; a = a->parent()) {
    const Transform& t = a->transform_;
    p = {t.localPosition.x + p.x * t.localScale.x, t.localPosition.y + p.y * t.localScale.y,
         t.localPosition.z + p.z * t.localScale.z};
  }
  return p;
}

Vec3 Transform::lossyScale() const {
  Vec3 s = localScale;
  for (GameObject* a = owner_->parent(); a; a = a->parent())
    s = {s.x * a->transform_.localScale.x, s.y * a->transform_.localScale.y,
         s.z * a->transform_.localScale.z};
  return s;
}

// The inverse of position(): world x 16 under a parent at 10 with total scale 3 stores (16 - 10) /
// 3 = 2. An axis whose parent scale is 0 has no inverse and gets local 0.
void Transform::setPosition(Vec3 world) {
  GameObject* p = owner_->parent();
  if (!p) {
    localPosition = world;
  } else {
    Vec3 pp = p->transform_.position();
    Vec3 ps = p->transform_.lossyScale();
    auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    localPosition = {div(world.x - pp.x, ps.x), div(world.y - pp.y, ps.y), div(world.z - pp.z, ps.z)};
  }
}

// ---- GameObject ----
GameObject::GameObject(std::string name) : name_(std::move(name)) { transform_.owner_ = this; }

GameObject::~GameObject() {
  // Children first, then own components, newest first.
  children_.clear();
  while (!components_.empty()) components_.pop_back();
}

GameObject* GameObject::parent() const {
  return (parent_ && !parent_->isContainer_) ? parent_ : nullptr;
}

Scene* GameObject::scene() const {
  // Climbs by parent_, since parent() would stop short of the container that knows the scene. A
  // tree that ends in an ordinary object belongs to no scene and yields null.
  const GameObject* o = this;
  while (o->parent_) o = o->parent_;
  return o->isContainer_ ? o->containerScene_ : nullptr;
}

bool GameObject::live() const {
  Scene* s = scene();
  return s && s->isLive();
}

// Being in a scene is not required: a detached tree with its flags on counts as active too.
bool GameObject::activeInHierarchy() const {
  for (const GameObject* o = this; o && !o->isContainer_; o = o->parent_)
    if (!o->active_) return false;
  return true;
}

void GameObject::SetActive(bool on) {
  if (active_ == on) return;
  active_ = on;
  if (Engine::hasCurrent()) Engine::current().refreshActive(*this);
}

// The new node has no components yet and no refresh is requested here; attach requests one when a
// component arrives.
GameObject& GameObject::addChild(std::string name) {
  auto child = std::make_unique<GameObject>(std::move(name));
  child->parent_ = this;
  GameObject& ref = *child;
  children_.push_back(std::move(child));
  return ref;
}

// Hands ownership to the caller, who must store the result, or the object and its subtree die with
// it. Null means there was no parent_ to take it from.
std::unique_ptr<GameObject> GameObject::detach() {
  if (!parent_) return nullptr;
  auto& sib = parent_->children_;
  auto it = std::find_if(sib.begin(), sib.end(), [this](auto& p) { return p.get() == this; });
  std::unique_ptr<GameObject> self = std::move(*it);
  sib.erase(it);
  parent_ = nullptr;
  return self;
}

void GameObject::setParent(GameObject* newParent, bool worldPositionStays) {
  GameObject* target = newParent;
  if (!target) {
    Scene* s = scene();
    if (!s) return;
    target = &s->container();
  }
  // Same parent means no change at all, so the object keeps its place among its siblings.
  if (target == parent_) return;
  for (GameObject* a = target; a; a = a->parent_)
    if (a == this) {
      Log::error("cannot make " + name_ + " a child of its own descendant");
      return;
    }
  // Must be read before detach(), which clears parent_ and with it the ancestors that position()
  // climbs. Only the position is restored later; localScale stays, so the total scale may change
  // with the new parent.
  Vec3 world = transform_.position();
  auto self = detach();
  if (!self) return;
  self->parent_ = target;
  target->children_.push_back(std::move(self));
  if (worldPositionStays) transform_.setPosition(world);
  if (Engine::hasCurrent()) Engine::current().refreshActive(*this);
}

GameObject* GameObject::child(size_t index) const {
  return index < children_.size() ? children_[index].get() : nullptr;
}

GameObject* GameObject::findChild(std::string_view path) const {
  const GameObject* cur = this;
  // Takes one name per round: "a/b" looks for "a" here, then "b" below it. The first child of a
  // name is final, with no return to a later namesake if the rest of the path fails. An empty path
  // yields this object.
  while (!path.empty()) {
    auto slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    const GameObject* next = nullptr;
    for (auto& ch : cur->children_)
      if (ch->name_ == part) {
        next = ch.get();
        break;
      }
    if (!next) return nullptr;
    cur = next;
  }
  return const_cast<GameObject*>(cur);
}

int GameObject::siblingIndex() const {
  if (!parent_) return 0;
  auto& sib = parent_->children_;
  for (size_t i = 0; i < sib.size(); ++i)
    if (sib[i].get() == this) return static_cast<int>(i);
  return 0;
}

void GameObject::setSiblingIndex(int index) {
  if (!parent_) return;
  auto& sib = parent_->children_;
  int cur = siblingIndex();
  auto self = std::move(sib[cur]);
  sib.erase(sib.begin() + cur);
  // Clamped after the removal, so the index counts the list without this object. Moving A to 2 in
  // A B C D leaves B C D and gives B C A D; 3 or more puts it last.
  index = std::clamp(index, 0, static_cast<int>(sib.size()));
  sib.insert(sib.begin() + index, std::move(self));
}

void GameObject::setAsLastSibling() { setSiblingIndex(INT32_MAX); }

void GameObject::attach(std::unique_ptr<Component> c) {
  c->owner_ = this;
  components_.push_back(std::move(c));
  if (Engine::hasCurrent()) Engine::current().refreshActive(*this);
}

// A hidden node cuts off its whole subtree. The container is never a match itself but its children
// are searched.
GameObject* GameObject::findShown(std::string_view name) {
  if (!active_) return nullptr;
  if (!isContainer_ && name_ == name) return this;
  for (auto& ch : children_)
    if (auto* f = ch->findShown(name)) return f;
  return nullptr;
}

GameObject* GameObject::Find(std::string_view name) {
  if (!Engine::hasCurrent()) return nullptr;
  Scene* s = Engine::current().activeScene();
  return s ? s->find(name) : nullptr;
}

GameObject& GameObject::Create(std::string name) {
  return Engine::current().targetScene().createRoot(std::move(name));
}

void GameObject::Destroy(GameObject* obj) {
  if (!obj || obj->isContainer_ || obj->pendingDestroy_) return;
  Engine::current().scheduleDestroy(*obj);
}

// Records the new address of each object, transform and copied component in map, for the remap
// pass in Instantiate. The copy has its own life_ token and does not inherit pendingDestroy_.
std::unique_ptr<GameObject> GameObject::cloneTree(CloneMap& map) const {
  auto copy = std::make_unique<GameObject>(name_);
  copy->tag_ = tag_;
  copy->active_ = active_;
  copy->transform_.localPosition = transform_.localPosition;
  copy->transform_.localScale = transform_.localScale;
  map.map[this] = copy.get();
  map.map[&transform_] = &copy->transform_;
  for (auto& c : components_) {
    auto cc = c->clone();
    if (!cc) {
      Log::error(std::string("component ") + c->typeName() + " on " + name_ + " cannot be copied");
      continue;
    }
    cc->owner_ = copy.get();
    map.map[c.get()] = cc.get();
    // Added directly, not through attach, so no refresh runs on a half-built copy.
    copy->components_.push_back(std::move(cc));
  }
  for (auto& ch : children_) {
    auto cch = ch->cloneTree(map);
    cch->parent_ = copy.get();
    copy->children_.push_back(std::move(cch));
  }
  return copy;
}

GameObject& GameObject::Instantiate(const GameObject& original, GameObject* parent) {
  CloneMap map;
  auto copy = original.cloneTree(map);
  // Re-point every copied component at the copy's parts.
  std::vector<GameObject*> stack{copy.get()};
  // Starts only once the map is complete, since a component may refer to a part that was cloned
  // after it.
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    for (auto& c : o->components_) c->remap(map);
    for (auto& ch : o->children_) stack.push_back(ch.get());
  }
  GameObject* target = parent ? parent : &Engine::current().targetScene().container();
  copy->parent_ = target;
  GameObject& ref = *copy;
  target->children_.push_back(std::move(copy));
  Engine::current().refreshActive(ref);
  return ref;
}

void GameObject::DontDestroyOnLoad(GameObject* obj) {
  if (!obj) return;
  while (obj->parent()) obj = obj->parent();  // the whole root goes
  Scene& keep = Engine::current().persistentScene();
  // A root that is already kept stays where it is.
  if (obj->scene() == &keep) return;
  auto self = obj->detach();
  self->parent_ = &keep.container();
  keep.container().children_.push_back(std::move(self));
  Engine::current().refreshActive(*obj);
}

}  // namespace eng
