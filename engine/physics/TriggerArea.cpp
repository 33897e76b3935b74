#include "engine/physics/TriggerArea.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_set>
#include <utility>

#include "engine/core/GameObject.h"

namespace eng {
namespace {

std::vector<TriggerArea*>& areas() {
  static std::vector<TriggerArea*> list;
  return list;
}

struct Contact {
  TriggerArea* a;
  TriggerArea* b;
  std::weak_ptr<void> ta, tb;
  bool live() const { return !ta.expired() && !tb.expired(); }
};

std::vector<Contact>& contacts() {
  static std::vector<Contact> list;
  return list;
}

enum class Kind { Enter, Stay, Exit };

// Every component of the object with the contact hooks hears the report.
void tell(TriggerArea& self, TriggerArea& other, Kind kind) {
  std::vector<std::pair<TriggerHandler*, std::weak_ptr<void>>> handlers;
  for (auto& c : self.gameObject().components())
    if (auto* h = dynamic_cast<TriggerHandler*>(c.get())) handlers.push_back({h, c->lifeToken()});
  std::weak_ptr<void> otherLife = other.lifeToken(), selfLife = self.lifeToken();
  for (auto& [h, life] : handlers) {
    if (life.expired() || otherLife.expired() || selfLife.expired()) return;
    switch (kind) {
      case Kind::Enter: h->OnTriggerEnter2D(other); break;
      case Kind::Stay: h->OnTriggerStay2D(other); break;
      case Kind::Exit: h->OnTriggerExit2D(other); break;
    }
  }
}

void report(Contact c, Kind kind) {
  if (!c.live()) return;
  tell(*c.a, *c.b, kind);
  if (!c.live()) return;
  tell(*c.b, *c.a, kind);
}

bool circleBox(Vec2 c, float r, const Rect& b) {
  float dx = c.x - std::clamp(c.x, b.x, b.x + b.w);
  float dy = c.y - std::clamp(c.y, b.y, b.y + b.h);
  return dx * dx + dy * dy <= r * r;
}

bool boxesOverlap(const Rect& a, const Rect& b) {
  return a.x <= b.x + b.w && b.x <= a.x + a.w && a.y <= b.y + b.h && b.y <= a.y + a.h;
}

}  // namespace

// ---- areas ----
Vec2 TriggerArea::worldScale() const {
  Vec3 s = gameObject().transform().lossyScale();
  return {std::fabs(s.x), std::fabs(s.y)};
}

Vec2 TriggerArea::worldCenter() const {
  Vec3 p = gameObject().transform().position();
  Vec3 s = gameObject().transform().lossyScale();
  return {p.x + offset.x * s.x, p.y + offset.y * s.y};
}

void TriggerArea::OnEnable() { areas().push_back(this); }

void TriggerArea::OnDisable() {
  std::erase(areas(), this);
  TriggerContacts::endContactsOf(*this);
}

const std::vector<TriggerArea*>& TriggerArea::all() { return areas(); }

Rect BoxArea::worldBounds() const {
  Vec2 c = worldCenter(), s = worldScale();
  float w = size.x * s.x, h = size.y * s.y;
  return {c.x - w / 2, c.y - h / 2, w, h};
}

bool BoxArea::containsPoint(Vec2 p) const {
  Rect b = worldBounds();
  return p.x >= b.x && p.x <= b.x + b.w && p.y >= b.y && p.y <= b.y + b.h;
}

bool BoxArea::overlaps(const TriggerArea& other) const {
  if (auto* c = dynamic_cast<const CircleArea*>(&other)) return circleBox(c->worldCenter(), c->worldRadius(), worldBounds());
  return boxesOverlap(worldBounds(), other.worldBounds());
}

float CircleArea::worldRadius() const {
  Vec2 s = worldScale();
  return radius * std::max(s.x, s.y);
}

Rect CircleArea::worldBounds() const {
  Vec2 c = worldCenter();
  float r = worldRadius();
  return {c.x - r, c.y - r, 2 * r, 2 * r};
}

bool CircleArea::containsPoint(Vec2 p) const {
  Vec2 d = p - worldCenter();
  float r = worldRadius();
  return d.x * d.x + d.y * d.y <= r * r;
}

bool CircleArea::overlaps(const TriggerArea& other) const {
  if (auto* c = dynamic_cast<const CircleArea*>(&other)) {
    Vec2 d = c->worldCenter() - worldCenter();
    float r = worldRadius() + c->worldRadius();
    return d.x * d.x + d.y * d.y <= r * r;
  }
  return circleBox(worldCenter(), worldRadius(), other.worldBounds());
}

// ---- contacts ----
namespace {

// A contact's two areas in a fixed order, whichever side found it.
struct PairKey {
  const TriggerArea* lo;
  const TriggerArea* hi;
  PairKey(const TriggerArea* a, const TriggerArea* b) : lo(std::min(a, b)), hi(std::max(a, b)) {}
  bool operator==(const PairKey&) const = default;
};
struct PairHash {
  size_t operator()(const PairKey& k) const {
    return std::hash<const void*>{}(k.lo) * 31 + std::hash<const void*>{}(k.hi);
  }
};

// The touching pairs (i < j, in that order) of the areas: a sweep along x over their bounds
// finds the candidates, so that areas far apart cost nothing beyond the sort.
std::vector<std::pair<size_t, size_t>> touchingPairs(const std::vector<TriggerArea*>& list) {
  struct Box {
    Rect r;
    size_t i;
  };
  std::vector<Box> boxes;
  boxes.reserve(list.size());
  for (size_t i = 0; i < list.size(); ++i) boxes.push_back({list[i]->worldBounds(), i});
  std::sort(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) { return a.r.x < b.r.x; });
  std::vector<std::pair<size_t, size_t>> pairs;
  for (size_t k = 0; k < boxes.size(); ++k) {
    const Rect& a = boxes[k].r;
    for (size_t m = k + 1; m < boxes.size() && boxes[m].r.x <= a.x + a.w; ++m) {
      const Rect& b = boxes[m].r;
      if (a.y > b.y + b.h || b.y > a.y + a.h) continue;
      size_t i = std::min(boxes[k].i, boxes[m].i), j = std::max(boxes[k].i, boxes[m].i);
      if (&list[i]->gameObject() == &list[j]->gameObject()) continue;
      if (list[i]->overlaps(*list[j])) pairs.push_back({i, j});
    }
  }
  std::sort(pairs.begin(), pairs.end());  // the order the reports come in does not depend on the sweep
  return pairs;
}

}  // namespace

void TriggerContacts::step() {
  auto list = areas();
  std::vector<Contact> now;
  for (auto [i, j] : touchingPairs(list)) now.push_back({list[i], list[j], list[i]->lifeToken(), list[j]->lifeToken()});
  std::unordered_set<PairKey, PairHash> touching;
  touching.reserve(now.size());
  for (auto& n : now) touching.insert({n.a, n.b});

  auto before = std::move(contacts());
  contacts().clear();
  std::vector<Contact> ended, stayed, began;
  std::unordered_set<PairKey, PairHash> known;
  known.reserve(before.size());
  for (auto& c : before) {
    if (!c.live()) continue;  // an area gone since: its address may belong to a new one now
    known.insert({c.a, c.b});
    (touching.count({c.a, c.b}) ? stayed : ended).push_back(c);
  }
  for (auto& n : now)
    if (!known.count({n.a, n.b})) began.push_back(n);
  contacts() = stayed;
  contacts().insert(contacts().end(), began.begin(), began.end());
  for (auto& c : ended) report(c, Kind::Exit);
  for (auto& c : stayed) report(c, Kind::Stay);
  for (auto& c : began) report(c, Kind::Enter);
}

void TriggerContacts::endContactsOf(TriggerArea& area) {
  std::vector<Contact> ending;
  std::erase_if(contacts(), [&](const Contact& c) {
    bool mine = c.a == &area || c.b == &area;
    if (mine) ending.push_back(c);
    return mine;
  });
  for (auto& c : ending) report(c, Kind::Exit);
}

size_t TriggerContacts::contactCount() { return contacts().size(); }

void TriggerContacts::clear() { contacts().clear(); }

}  // namespace eng
