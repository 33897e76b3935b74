#include "engine/physics/TriggerArea.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace eng {
namespace {

struct Contact {
  TriggerArea* a;
  TriggerArea* b;
  std::weak_ptr<void> ta, tb;
  bool live() const { return !ta.expired() && !tb.expired(); }
};

// The current engine's areas and contacts.
struct TriggerState {
  std::vector<TriggerArea*> areas;
  std::vector<Contact> contacts;
  // Counts the changes of the list of areas, so a step can tell that it is the same as before.
  uint64_t areasVersion = 0;
  uint64_t steppedVersion = ~uint64_t{0};
};
TriggerState& state() {
  return Engine::current().services().get<TriggerState>();
}

std::vector<TriggerArea*>& areas() {
  return state().areas;
}
std::vector<Contact>& contacts() {
  return state().contacts;
}
uint64_t& areasVersion() {
  return state().areasVersion;
}

enum class Kind { Enter, Stay, Exit };

using Handlers = std::vector<std::pair<TriggerHandler*, std::weak_ptr<void>>>;

// The contact hooks on an object, looked up once per step while a step reports (an object
// with many contacts would otherwise search its components for every one).
std::unordered_map<const GameObject*, Handlers>*& stepHandlers() {
  static std::unordered_map<const GameObject*, Handlers>* cache = nullptr;
  return cache;
}

Handlers handlersOf(const GameObject& obj) {
  Handlers out;
  for (auto& c : obj.components())
    if (auto* h = dynamic_cast<TriggerHandler*>(c.get())) out.push_back({h, c->lifeToken()});
  return out;
}

// Every component of the object with the contact hooks hears the report.
void tell(TriggerArea& self, TriggerArea& other, Kind kind) {
  Handlers own;
  const Handlers* found = nullptr;
  if (auto* cache = stepHandlers()) {
    auto it = cache->find(&self.gameObject());
    if (it == cache->end()) it = cache->emplace(&self.gameObject(), handlersOf(self.gameObject())).first;
    found = &it->second;
  } else {
    own = handlersOf(self.gameObject());
    found = &own;
  }
  // The cache only ever gains entries during a step and its nodes stay put, so the list can
  // be walked in place even when a handler makes contacts elsewhere.
  std::weak_ptr<void> otherLife = other.lifeToken(), selfLife = self.lifeToken();
  for (auto& [h, life] : *found) {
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

void TriggerArea::OnEnable() {
  areas().push_back(this);
  stepped = false;
  ++areasVersion();
}

void TriggerArea::OnDisable() {
  std::erase(areas(), this);
  ++areasVersion();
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
  if (auto* c = other.asCircle()) return circleBox(c->worldCenter(), c->worldRadius(), worldBounds());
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
  if (auto* c = other.asCircle()) {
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
  // When no area has moved, changed or come or gone since the last step, every contact is as
  // it was: only the stays are reported, at a cost of the areas and contacts there are.
  uint64_t& steppedVersion = state().steppedVersion;
  bool still = steppedVersion == areasVersion();
  for (TriggerArea* a : list) {
    Rect b = a->worldBounds();
    if (!a->stepped || b.x != a->steppedBounds.x || b.y != a->steppedBounds.y || b.w != a->steppedBounds.w ||
        b.h != a->steppedBounds.h)
      still = false;
    a->steppedBounds = b;
    a->stepped = true;
  }
  steppedVersion = areasVersion();
  if (still) {
    std::erase_if(contacts(), [](const Contact& c) { return !c.live(); });
    auto stays = contacts();
    std::unordered_map<const GameObject*, Handlers> handlers;
    stepHandlers() = &handlers;
    struct Reset {
      ~Reset() { stepHandlers() = nullptr; }
    } reset;
    for (auto& c : stays) report(c, Kind::Stay);
    return;
  }
  const auto pairs = touchingPairs(list);
  // Both sides as sorted keys: which old contacts still touch, and which touching pairs are
  // new, are then binary searches (no per-pair allocation).
  std::vector<PairKey> touching;
  touching.reserve(pairs.size());
  for (auto [i, j] : pairs) touching.emplace_back(list[i], list[j]);
  auto byAddress = [](const PairKey& x, const PairKey& y) {
    return std::less<const void*>{}(x.lo, y.lo) || (x.lo == y.lo && std::less<const void*>{}(x.hi, y.hi));
  };
  std::vector<PairKey> touchingSorted = touching;
  std::sort(touchingSorted.begin(), touchingSorted.end(), byAddress);

  auto before = std::move(contacts());
  contacts().clear();
  std::vector<Contact> ended, stayed, began;
  std::vector<PairKey> known;
  known.reserve(before.size());
  stayed.reserve(before.size());
  for (auto& c : before) {
    if (!c.live()) continue;  // an area gone since: its address may belong to a new one now
    PairKey k(c.a, c.b);
    known.push_back(k);
    bool still = std::binary_search(touchingSorted.begin(), touchingSorted.end(), k, byAddress);
    (still ? stayed : ended).push_back(std::move(c));
  }
  std::sort(known.begin(), known.end(), byAddress);
  for (size_t n = 0; n < pairs.size(); ++n)
    if (!std::binary_search(known.begin(), known.end(), touching[n], byAddress)) {
      TriggerArea *a = list[pairs[n].first], *b = list[pairs[n].second];
      began.push_back({a, b, a->lifeToken(), b->lifeToken()});
    }
  contacts() = stayed;
  contacts().insert(contacts().end(), began.begin(), began.end());
  std::unordered_map<const GameObject*, Handlers> handlers;
  stepHandlers() = &handlers;
  struct Reset {
    ~Reset() { stepHandlers() = nullptr; }
  } reset;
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

void TriggerContacts::clear() {
  contacts().clear();
  ++areasVersion();  // the next step finds the contacts afresh
}

}  // namespace eng
