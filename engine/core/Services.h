#pragma once
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace eng {

// What a service is when nobody installed one: a default-constructed T. An interface
// specialises this to name its desktop implementation.
template <class T>
struct ServiceDefault {
  static std::unique_ptr<T> make() { return std::make_unique<T>(); }
};

// The services of one engine: the state of time, input and the view, the preference store,
// and the platform's pieces (permissions, gallery, share sheet, URL opener, ...), one of each
// type. A service is made on first use from its default unless one was installed; tests
// install doubles on their engine, and everything here dies with the engine, the last
// installed first.
class Services {
  using Deleter = void (*)(void*);

 public:
  Services() = default;
  ~Services() { clear(); }
  Services(const Services&) = delete;
  Services& operator=(const Services&) = delete;

  // The service of type T: the installed one, else its default (made now).
  template <class T>
  T& get() {
    size_t i = id<T>();
    if (i < slots_.size() && slots_[i].ptr) return *static_cast<T*>(slots_[i].ptr);
    return *set<T>(ServiceDefault<T>::make());
  }
  // The service of type T when there is one; never makes a default.
  template <class T>
  T* find() const {
    size_t i = id<T>();
    return i < slots_.size() ? static_cast<T*>(slots_[i].ptr) : nullptr;
  }
  // Installs a service in place of the one before (which ends now) and returns it. Null
  // removes it, so that the next get() makes the default again.
  template <class T>
  T* set(std::unique_ptr<T> service) {
    T* raw = service.release();
    place(id<T>(), raw, raw ? Deleter([](void* p) { delete static_cast<T*>(p); }) : nullptr);
    return raw;
  }
  template <class T>
  void reset() {
    place(id<T>(), nullptr, nullptr);
  }

  // Ends every service, the last installed first.
  void clear();

 private:
  struct Slot {
    void* ptr = nullptr;
    Deleter del = nullptr;
  };
  static size_t nextId();
  template <class T>
  static size_t id() {
    static const size_t i = nextId();
    return i;
  }
  void place(size_t id, void* ptr, Deleter del);

  std::vector<Slot> slots_;    // by type id
  std::vector<size_t> order_;  // installed ids, oldest first
};

}  // namespace eng
