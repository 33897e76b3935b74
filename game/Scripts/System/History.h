#pragma once
// An undo history of values: the value now, the earlier ones that undo goes back to, and the
// later ones that redo brings back after an undo. It keeps at most `limit` earlier values;
// the oldest is forgotten first. Recording a new value after undos drops the redo values.
#include <cstddef>
#include <deque>
#include <utility>

namespace lumi {

template <class T>
class History {
 public:
  static constexpr std::size_t kDefaultLimit = 100;

  explicit History(T now = T{}, std::size_t limit = kDefaultLimit)
      : now_(std::move(now)), limit_(limit) {}

  const T& now() const { return now_; }
  bool canUndo() const { return !undo_.empty(); }
  bool canRedo() const { return !redo_.empty(); }
  std::size_t undoCount() const { return undo_.size(); }
  std::size_t redoCount() const { return redo_.size(); }
  std::size_t limit() const { return limit_; }

  // A new value becomes the present: one step that undo can take back.
  void record(T value) {
    undo_.push_back(std::move(now_));
    if (undo_.size() > limit_) undo_.pop_front();
    now_ = std::move(value);
    redo_.clear();
  }
  // Forgets every step and starts again from this value.
  void reset(T value) {
    undo_.clear();
    redo_.clear();
    now_ = std::move(value);
  }
  // Replaces the present without making a step (it keeps what the steps around it are).
  void amend(T value) { now_ = std::move(value); }

  // The value one step back (null when there is none); it becomes the present.
  const T* undo() {
    if (undo_.empty()) return nullptr;
    redo_.push_back(std::move(now_));
    now_ = std::move(undo_.back());
    undo_.pop_back();
    return &now_;
  }
  // The value one step forward again after an undo (null when there is none).
  const T* redo() {
    if (redo_.empty()) return nullptr;
    undo_.push_back(std::move(now_));
    now_ = std::move(redo_.back());
    redo_.pop_back();
    return &now_;
  }

 private:
  T now_;
  std::deque<T> undo_, redo_;
  std::size_t limit_;
};

}  // namespace lumi
