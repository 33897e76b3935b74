#include "engine/physics/TriggerArea.h"

#include <algorithm>
#include <cmath>
#include <memory>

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
void TriggerContacts::step() {
  auto list = areas();
  std::vector<std::weak_ptr<void>> life;
  for (auto* a : list) life.push_back(a->lifeToken());
  std::vector<Contact> now;
  for (size_t i = 0; i < list.size(); ++i)
    for (size_t j = i + 1; j < list.size(); ++j) {
      TriggerArea *a = list[i], *b = list[j];
      if (&a->gameObject() == &b->gameObject()) continue;
      if (a->overlaps(*b)) now.push_back({a, b, life[i], life[j]});
    }
  auto same = [](const Contact& x, const Contact& y) {
    return (x.a == y.a && x.b == y.b) || (x.a == y.b && x.b == y.a);
  };
  auto before = std::move(contacts());
  contacts().clear();
  std::vector<Contact> ended, stayed, began;
  for (auto& c : before) {
    if (!c.live()) continue;
    bool still = std::any_of(now.begin(), now.end(), [&](const Contact& n) { return same(n, c); });
    (still ? stayed : ended).push_back(c);
  }
  for (auto& n : now)
    if (std::none_of(before.begin(), before.end(), [&](const Contact& c) { return same(n, c); })) began.push_back(n);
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
