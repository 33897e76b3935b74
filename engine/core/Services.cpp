#include "engine/core/Services.h"

#include <algorithm>
#include <atomic>

namespace eng {

size_t Services::nextId() {
  static std::atomic<size_t> next{0};
  return next++;
}

void Services::place(size_t id, void* ptr, Deleter del) {
  if (id >= slots_.size()) slots_.resize(id + 1);
  // The slot is emptied before the old service ends, so that its destructor finds no
  // half-ended service of its own type.
  Slot old = std::exchange(slots_[id], Slot{ptr, del});
  std::erase(order_, id);
  if (ptr) order_.push_back(id);
  if (old.ptr) old.del(old.ptr);
}

void Services::clear() {
  while (!order_.empty()) {
    size_t id = order_.back();
    order_.pop_back();
    Slot old = std::exchange(slots_[id], Slot{});
    if (old.ptr) old.del(old.ptr);
  }
}

}  // namespace eng
