#include "engine/physics/TriggerArea.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace eng {
namespace {

// An enabled area as the contact step knows it.
struct AreaRec {
  TriggerArea* area = nullptr;
  std::weak_ptr<void> life;
  uint64_t since = 0;  // when it was enabled: of a pair, the earlier one comes first
  // Its shape as the last step saw it: a step looks again only at the pairs of areas whose
  // shape differs (or that are new).
  Rect bounds{};
  Vec2 center{};
  float radius = 0;
  bool stepped = false;
  bool moved = false;    // this step
  uint64_t queried = 0;  // the step that last looked for its new pairs
  // The contact hooks on its object, and the tags they hear (none: all); looked up again
  // when the object gains components.
  struct Hearer {
    TriggerHandler* handler;
    std::weak_ptr<void> life;
    std::string tag;
  };
  std::vector<Hearer> hearers;
  size_t componentsSeen = ~size_t{0};
  bool hearsAll = false;
  std::string tag;                 // its object's tag as last seen
  bool hearingStale = false;       // hearers looked up again between steps
  std::vector<uint32_t> contacts;  // the slots of its contacts, in no order
};

struct Contact {
  AreaRec* a = nullptr;  // the earlier-enabled side, told first
  AreaRec* b = nullptr;
  uint64_t order = 0;         // contacts are reported in the order they began
  uint32_t atA = 0, atB = 0;  // its place in a's and b's lists
  uint32_t gen = 0;           // counts the uses of the slot
  uint64_t checked = 0;       // the step that last checked it
  bool live = false;
  bool entered = false;  // its enter has been reported
  bool heard = false;    // someone hears it: in the list of stays
};

// A contact as a step's report lists hold it: gone when its slot was freed or used again.
struct ContactRef {
  uint32_t slot, gen;
};

struct PairKey {
  const AreaRec* lo;
  const AreaRec* hi;
  bool operator==(const PairKey&) const = default;
};
struct PairHash {
  size_t operator()(const PairKey& k) const {
    uint64_t x = reinterpret_cast<uintptr_t>(k.lo), y = reinterpret_cast<uintptr_t>(k.hi);
    uint64_t h = (x * 0x9e3779b97f4a7c15ull) ^ (y * 0xc2b2ae3d27d4eb4full);
    return static_cast<size_t>(h ^ (h >> 32));  // 32-bit builds keep the high bits too
  }
};

// The current engine's areas and contacts.
struct TriggerState {
  std::vector<TriggerArea*> areas;             // enabled, in the order they were
  std::vector<std::unique_ptr<AreaRec>> recs;  // the same, in the same order
  std::unordered_map<const TriggerArea*, AreaRec*> recOf;
  std::vector<Contact> slots;
  std::vector<uint32_t> freeSlots;
  std::unordered_map<PairKey, uint32_t, PairHash> byPair;
  std::map<uint64_t, uint32_t> heard;  // the contacts someone hears, by order
  size_t liveContacts = 0;
  uint64_t nextSince = 0, nextOrder = 0, stamp = 0;
  // Reports call outside code, which may disable areas: their records are kept until the
  // outermost report is over, since the report lists may still name them.
  int reporting = 0;
  std::vector<std::unique_ptr<AreaRec>> retired;
};
TriggerState& state() {
  return Engine::current().services().get<TriggerState>();
}

struct ReportScope {
  TriggerState& s;
  explicit ReportScope(TriggerState& st) : s(st) { ++s.reporting; }
  ~ReportScope() {
    if (--s.reporting == 0) s.retired.clear();
  }
  ReportScope(const ReportScope&) = delete;
  ReportScope& operator=(const ReportScope&) = delete;
};

// Looks the hooks of the area's object up again if it gained components, and notes its tag;
// true when either changed.
bool refreshHearing(AreaRec& r) {
  const GameObject& obj = r.area->gameObject();
  bool changed = false;
  if (obj.components().size() != r.componentsSeen) {
    r.componentsSeen = obj.components().size();
    r.hearers.clear();
    r.hearsAll = false;
    for (auto& c : obj.components())
      if (auto* h = dynamic_cast<TriggerHandler*>(c.get())) {
        std::string_view tag = h->contactTag();
        r.hearers.push_back({h, c->lifeToken(), std::string(tag)});
        r.hearsAll = r.hearsAll || tag.empty();
      }
    changed = true;
  }
  if (obj.tag() != r.tag) {
    r.tag = obj.tag();
    changed = true;
  }
  return changed;
}

bool hears(const AreaRec& self, const AreaRec& other) {
  if (self.hearsAll) return true;
  for (auto& h : self.hearers)
    if (h.tag == other.tag) return true;
  return false;
}

bool alive(const TriggerState& s, ContactRef r) {
  const Contact& c = s.slots[r.slot];
  return c.live && c.gen == r.gen;
}

enum class Kind { Enter, Stay, Exit };

// Every hook on self's object that hears contacts with other's tag hears the report. While
// the contact is named (a stay or an enter), it is told only as long as the contact lasts.
void tell(TriggerState& s, AreaRec& self, AreaRec& other, Kind kind, const ContactRef* contact) {
  if (self.life.expired() || other.life.expired()) return;
  if (self.area->gameObject().components().size() != self.componentsSeen) {
    refreshHearing(self);
    self.hearingStale = true;  // the next step looks again at who hears its contacts
  }
  // By index: a hook may add components, and so hearers (they are only ever added).
  for (size_t i = 0; i < self.hearers.size(); ++i) {
    const AreaRec::Hearer& h = self.hearers[i];
    if (h.life.expired() || other.life.expired() || self.life.expired()) return;
    if (contact && !alive(s, *contact)) return;
    if (!h.tag.empty() && h.tag != other.area->gameObject().tag()) continue;
    TriggerHandler* handler = h.handler;
    switch (kind) {
      case Kind::Enter:
        handler->OnTriggerEnter2D(*other.area);
        break;
      case Kind::Stay:
        handler->OnTriggerStay2D(*other.area);
        break;
      case Kind::Exit:
        handler->OnTriggerExit2D(*other.area);
        break;
    }
  }
}

// Both sides hear it, the earlier-enabled first.
void report(TriggerState& s, AreaRec& a, AreaRec& b, Kind kind, const ContactRef* contact) {
  tell(s, a, b, kind, contact);
  tell(s, b, a, kind, contact);
}

void setHeard(TriggerState& s, uint32_t slot) {
  Contact& c = s.slots[slot];
  bool h = hears(*c.a, *c.b) || hears(*c.b, *c.a);
  if (h == c.heard) return;
  c.heard = h;
  if (h)
    s.heard.emplace(c.order, slot);
  else
    s.heard.erase(c.order);
}

uint32_t addContact(TriggerState& s, AreaRec& lo, AreaRec& hi) {
  uint32_t slot;
  if (!s.freeSlots.empty()) {
    slot = s.freeSlots.back();
    s.freeSlots.pop_back();
  } else {
    slot = static_cast<uint32_t>(s.slots.size());
    s.slots.emplace_back();
  }
  Contact& c = s.slots[slot];
  uint32_t gen = c.gen + 1;
  c = Contact{};
  c.gen = gen;
  c.a = &lo;
  c.b = &hi;
  c.order = s.nextOrder++;
  c.live = true;
  c.atA = static_cast<uint32_t>(lo.contacts.size());
  lo.contacts.push_back(slot);
  c.atB = static_cast<uint32_t>(hi.contacts.size());
  hi.contacts.push_back(slot);
  s.byPair.emplace(PairKey{&lo, &hi}, slot);
  ++s.liveContacts;
  setHeard(s, slot);
  return slot;
}

// Takes the contact at pos out of the area's list (the last one takes its place).
void unlist(TriggerState& s, AreaRec& r, uint32_t pos) {
  uint32_t last = r.contacts.back();
  r.contacts[pos] = last;
  r.contacts.pop_back();
  if (pos < r.contacts.size()) {
    Contact& m = s.slots[last];
    (m.a == &r ? m.atA : m.atB) = pos;
  }
}

void removeContact(TriggerState& s, uint32_t slot) {
  Contact& c = s.slots[slot];
  unlist(s, *c.a, c.atA);
  unlist(s, *c.b, c.atB);
  s.byPair.erase(PairKey{c.a, c.b});
  if (c.heard) s.heard.erase(c.order);
  c.live = false;
  c.heard = false;
  s.freeSlots.push_back(slot);
  --s.liveContacts;
}

// Ends every contact of the area at once, reporting each that had begun, in their order.
void endAll(TriggerState& s, AreaRec& r) {
  std::vector<uint32_t> mine = r.contacts;
  std::sort(mine.begin(), mine.end(),
            [&](uint32_t x, uint32_t y) { return s.slots[x].order < s.slots[y].order; });
  std::vector<std::pair<AreaRec*, AreaRec*>> ending;
  for (uint32_t slot : mine) {
    const Contact& c = s.slots[slot];
    if (c.entered) ending.push_back({c.a, c.b});  // one nobody heard begin does not end
    removeContact(s, slot);
  }
  ReportScope scope(s);
  for (auto [a, b] : ending) report(s, *a, *b, Kind::Exit, nullptr);
}

bool boundsMeet(const Rect& a, const Rect& b) {
  return a.x <= b.x + b.w && b.x <= a.x + a.w && a.y <= b.y + b.h && b.y <= a.y + a.h;
}

// Whether the two touch now (lo the earlier-enabled; their bounds as this step saw them).
bool touching(const AreaRec& lo, const AreaRec& hi) {
  return boundsMeet(lo.bounds, hi.bounds) && lo.area->overlaps(*hi.area);
}

bool circleBox(Vec2 c, float r, const Rect& b) {
  float dx = c.x - std::clamp(c.x, b.x, b.x + b.w);
  float dy = c.y - std::clamp(c.y, b.y, b.y + b.h);
  return dx * dx + dy * dy <= r * r;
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
  return boundsMeet(worldBounds(), other.worldBounds());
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

void TriggerArea::OnEnable() {
  TriggerState& s = state();
  if (s.recOf.count(this)) return;
  auto rec = std::make_unique<AreaRec>();
  rec->area = this;
  rec->life = lifeToken();
  rec->since = s.nextSince++;
  s.recOf[this] = rec.get();
  s.recs.push_back(std::move(rec));
  s.areas.push_back(this);
}

void TriggerArea::OnDisable() {
  TriggerState& s = state();
  auto found = s.recOf.find(this);
  if (found == s.recOf.end()) return;
  AreaRec* rec = found->second;
  s.recOf.erase(found);
  std::erase(s.areas, this);
  auto at =
      std::find_if(s.recs.begin(), s.recs.end(), [&](const auto& r) { return r.get() == rec; });
  std::unique_ptr<AreaRec> gone = std::move(*at);
  s.recs.erase(at);
  {
    ReportScope scope(s);
    endAll(s, *gone);
    s.retired.push_back(std::move(gone));  // freed when the outermost report is over
  }
}

const std::vector<TriggerArea*>& TriggerArea::all() {
  return state().areas;
}

void TriggerContacts::step() {
  TriggerState& s = state();
  const uint64_t stamp = ++s.stamp;

  // What moved or changed shape (or is new), and whose hearing changed.
  std::vector<AreaRec*> moved;
  for (auto& up : s.recs) {
    AreaRec& r = *up;
    Rect b = r.area->worldBounds();
    const CircleArea* circle = r.area->asCircle();
    Vec2 center = circle ? circle->worldCenter() : Vec2{};
    float radius = circle ? circle->worldRadius() : 0;
    r.moved = !r.stepped || !(b == r.bounds) || !(center == r.center) || radius != r.radius;
    if (r.moved) {
      r.bounds = b;
      r.center = center;
      r.radius = radius;
      r.stepped = true;
      moved.push_back(&r);
    }
    if (refreshHearing(r) || r.hearingStale) {
      r.hearingStale = false;
      for (uint32_t slot : r.contacts) setHeard(s, slot);
    }
  }

  // The contacts of what moved that no longer touch (a pair that both stayed still touches).
  std::vector<uint32_t> ended;
  for (AreaRec* m : moved)
    for (uint32_t slot : m->contacts) {
      Contact& c = s.slots[slot];
      if (c.checked == stamp) continue;
      c.checked = stamp;
      if (!touching(*c.a, *c.b)) ended.push_back(slot);
    }

  // The new pairs of what moved: each moved area against every other (a few moved), or a
  // sweep along x over all the bounds that keeps the pairs with a moved side (many moved).
  std::vector<std::pair<AreaRec*, AreaRec*>> began;
  auto consider = [&](AreaRec& p, AreaRec& q) {
    AreaRec& lo = p.since < q.since ? p : q;
    AreaRec& hi = p.since < q.since ? q : p;
    if (&lo.area->gameObject() == &hi.area->gameObject()) return;
    if (!lo.area->overlaps(*hi.area)) return;
    if (!s.byPair.count(PairKey{&lo, &hi})) began.push_back({&lo, &hi});
  };
  constexpr size_t kFewMoved = 16;
  if (moved.size() <= kFewMoved) {
    for (AreaRec* m : moved) {
      m->queried = stamp;
      for (auto& up : s.recs) {
        AreaRec& o = *up;
        if (&o == m || (o.moved && o.queried == stamp)) continue;  // that pair is looked at
        if (boundsMeet(m->bounds, o.bounds)) consider(*m, o);
      }
    }
  } else {
    std::vector<AreaRec*> byX;
    byX.reserve(s.recs.size());
    for (auto& up : s.recs) byX.push_back(up.get());
    std::sort(byX.begin(), byX.end(),
              [](const AreaRec* a, const AreaRec* b) { return a->bounds.x < b->bounds.x; });
    for (size_t k = 0; k < byX.size(); ++k) {
      const Rect& a = byX[k]->bounds;
      for (size_t m = k + 1; m < byX.size() && byX[m]->bounds.x <= a.x + a.w; ++m) {
        if (!byX[k]->moved && !byX[m]->moved) continue;
        const Rect& b = byX[m]->bounds;
        if (a.y > b.y + b.h || b.y > a.y + a.h) continue;
        consider(*byX[k], *byX[m]);
      }
    }
  }

  // Ends first in the order the contacts began; the new ones by the order of their areas.
  std::sort(ended.begin(), ended.end(),
            [&](uint32_t x, uint32_t y) { return s.slots[x].order < s.slots[y].order; });
  std::sort(began.begin(), began.end(), [](const auto& x, const auto& y) {
    return x.first->since != y.first->since ? x.first->since < y.first->since
                                            : x.second->since < y.second->since;
  });
  std::vector<std::pair<AreaRec*, AreaRec*>> ending;
  ending.reserve(ended.size());
  for (uint32_t slot : ended) {
    ending.push_back({s.slots[slot].a, s.slots[slot].b});
    removeContact(s, slot);
  }
  // The stays are the contacts someone hears that were there before this step.
  std::vector<ContactRef> stays;
  stays.reserve(s.heard.size());
  for (auto [order, slot] : s.heard) stays.push_back({slot, s.slots[slot].gen});
  std::vector<ContactRef> begun;
  begun.reserve(began.size());
  for (auto [lo, hi] : began) {
    uint32_t slot = addContact(s, *lo, *hi);
    begun.push_back({slot, s.slots[slot].gen});
  }

  ReportScope scope(s);
  for (auto [a, b] : ending) report(s, *a, *b, Kind::Exit, nullptr);
  for (const ContactRef& r : stays)
    if (alive(s, r)) report(s, *s.slots[r.slot].a, *s.slots[r.slot].b, Kind::Stay, &r);
  for (const ContactRef& r : begun) {
    if (!alive(s, r)) continue;  // ended before anyone heard it begin
    s.slots[r.slot].entered = true;
    report(s, *s.slots[r.slot].a, *s.slots[r.slot].b, Kind::Enter, &r);
  }
}

void TriggerContacts::endContactsOf(TriggerArea& area) {
  TriggerState& s = state();
  auto found = s.recOf.find(&area);
  if (found != s.recOf.end()) endAll(s, *found->second);
}

size_t TriggerContacts::contactCount() {
  return state().liveContacts;
}

void TriggerContacts::clear() {
  // Dropped without reports; the next step finds every contact afresh.
  TriggerState& s = state();
  for (auto& r : s.recs) {
    r->contacts.clear();
    r->stepped = false;
  }
  for (Contact& c : s.slots) c.live = false;
  s.freeSlots.clear();
  for (uint32_t i = 0; i < s.slots.size(); ++i) s.freeSlots.push_back(i);
  s.byPair.clear();
  s.heard.clear();
  s.liveContacts = 0;
}

}  // namespace eng
