#pragma once
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace eng {

// A signal is the publishing side of an event: the component that declares it keeps it
// private and emits it. Everyone else sees only its Sink, which can connect handlers and
// nothing more, so no scene builder can emit or clear another component's event.
//
// A handler is connected in one of two ways:
//  - with an owner (a component's lifeToken()): it stays connected while the owner lives.
//    This is the binding a scene builder makes between a widget and a handler.
//  - without one: connect returns a Connection, and the handler stays connected while that
//    connection lives (it disconnects when it dies).
// Connecting or disconnecting while the signal is being emitted is safe: emit calls the
// handlers connected when it began that are still connected.

// What the copy of a signal starts with when its component is copied from a template. Every
// signal says which when it is declared.
enum class SignalCopy {
  // No connections: handlers stay with the template.
  kEmpty,
  // Its own copy of every connection made with an owner (same handler, same owner), so that
  // a copy does what its template does; connections held by a Connection stay with the
  // template, whose holder can disconnect only those. Nothing done to either signal
  // afterwards reaches the other.
  kOwnedBindings,
};

namespace detail {
struct SlotState {
  bool live = true;
};
}  // namespace detail

// Keeps one handler connected while it lives; moving it moves the connection.
class [[nodiscard]] Connection {
 public:
  Connection() = default;
  Connection(Connection&& o) noexcept : slot_(std::exchange(o.slot_, {})) {}
  Connection& operator=(Connection&& o) noexcept {
    if (this != &o) {
      disconnect();
      slot_ = std::exchange(o.slot_, {});
    }
    return *this;
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection() { disconnect(); }

  void disconnect() {
    if (auto s = slot_.lock()) s->live = false;
    slot_.reset();
  }
  // Whether the handler is still connected (its signal may have been destroyed since).
  bool connected() const {
    auto s = slot_.lock();
    return s && s->live;
  }

 private:
  template <class...>
  friend class Signal;
  explicit Connection(std::weak_ptr<detail::SlotState> slot) : slot_(std::move(slot)) {}
  std::weak_ptr<detail::SlotState> slot_;
};

template <class... Args>
class Signal;

// The connecting side of a signal.
template <class... Args>
class Sink {
 public:
  using Handler = std::function<void(Args...)>;
  explicit Sink(Signal<Args...>& signal) : signal_(&signal) {}

  // Connected while the returned connection lives.
  Connection connect(Handler h) { return signal_->connectScoped(std::move(h)); }
  // Connected while owner lives. An owner that is already gone connects nothing.
  void connect(Handler h, std::weak_ptr<void> owner) {
    signal_->connectOwned(std::move(h), std::move(owner));
  }

 private:
  Signal<Args...>* signal_;
};

template <class... Args>
class Signal {
 public:
  using Handler = std::function<void(Args...)>;

  explicit Signal(SignalCopy onCopy) : onCopy_(onCopy) {}
  // A copy follows the policy the original was declared with.
  Signal(const Signal& o) : onCopy_(o.onCopy_) {
    if (onCopy_ != SignalCopy::kOwnedBindings) return;
    for (const auto& s : o.slots_)
      if (s->live && s->owned && !s->owner.expired())
        slots_.push_back(std::make_shared<Slot>(s->handler, s->owner, true));
  }
  Signal& operator=(const Signal&) = delete;
  ~Signal() { clear(); }

  Sink<Args...> sink() { return Sink<Args...>(*this); }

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
    // Drop handlers that were disconnected or whose owners are gone.
    std::erase_if(slots_, [](const std::shared_ptr<Slot>& s) {
      return !s->live || (s->owned && s->owner.expired());
    });
  }
  void clear() {
    for (auto& s : slots_) s->live = false;
    slots_.clear();
  }
  // Handlers connected now, whose owners (if any) are alive.
  size_t size() const {
    size_t n = 0;
    for (const auto& s : slots_) n += s->live && !(s->owned && s->owner.expired());
    return n;
  }

 private:
  friend class Sink<Args...>;
  struct Slot : detail::SlotState {
    Slot(Handler h, std::weak_ptr<void> o, bool isOwned)
        : handler(std::move(h)), owner(std::move(o)), owned(isOwned) {}
    Handler handler;
    std::weak_ptr<void> owner;
    bool owned;
  };

  Connection connectScoped(Handler h) {
    auto slot = std::make_shared<Slot>(std::move(h), std::weak_ptr<void>{}, false);
    slots_.push_back(slot);
    return Connection(std::weak_ptr<detail::SlotState>(slot));
  }
  void connectOwned(Handler h, std::weak_ptr<void> owner) {
    if (owner.expired()) return;
    slots_.push_back(std::make_shared<Slot>(std::move(h), std::move(owner), true));
  }

  SignalCopy onCopy_;
  std::vector<std::shared_ptr<Slot>> slots_;
};

}  // namespace eng
