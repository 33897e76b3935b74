#pragma once
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace eng {

// A list of handlers. A connection made with an owner's life token dies with the owner
// (a component), and connecting or disconnecting while the event is being emitted is safe:
// emit calls the handlers connected when it began that are still connected.
template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  // Returns an id for disconnect().
  int connect(Handler h, std::weak_ptr<void> owner = {}) {
    bool owned = !owner.expired();
    slots_.push_back(std::make_shared<Slot>(Slot{nextId_, std::move(h), std::move(owner), owned}));
    return nextId_++;
  }
  void disconnect(int id) {
    for (auto it = slots_.begin(); it != slots_.end(); ++it)
      if ((*it)->id == id) {
        (*it)->live = false;
        slots_.erase(it);
        return;
      }
  }
  void clear() {
    for (auto& s : slots_) s->live = false;
    slots_.clear();
  }
  size_t size() const { return slots_.size(); }

  void emit(Args... args) {
    auto snapshot = slots_;
    for (auto& s : snapshot) {
      if (!s->live) continue;
      if (s->owned && s->owner.expired()) {
        s->live = false;
        continue;
      }
      s->handler(args...);
    }
    // Drop handlers whose owners are gone.
    std::erase_if(slots_, [](const std::shared_ptr<Slot>& s) {
      return !s->live || (s->owned && s->owner.expired());
    });
  }
  void operator()(Args... args) { emit(args...); }

 private:
  struct Slot {
    int id;
    Handler handler;
    std::weak_ptr<void> owner;
    bool owned;
    bool live = true;
  };
  std::vector<std::shared_ptr<Slot>> slots_;
  int nextId_ = 1;
};

}  // namespace eng
