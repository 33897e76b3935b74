#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Geometry.h"

namespace eng {

enum class TouchScreenKeyboardType { Default, ASCIICapable };

// The text-entry keyboard. Open() gives a handle that the game polls each frame for its
// status and text. On the desktop it is an overlay bar at the bottom of the canvas showing
// the text being typed (system text input, so input methods such as Korean work): Enter
// finishes (Done), Escape cancels (Canceled), a press outside the bar loses focus
// (LostFocus). While it is open the Back key goes to it: Input::GetKeyDown(KeyCode::Back)
// stays false in the frame that cancels it. One keyboard is open at a time; opening another
// takes the focus from the first (LostFocus).
class TouchScreenKeyboard {
 public:
  enum class Status { Visible, Done, Canceled, LostFocus };

  static std::shared_ptr<TouchScreenKeyboard> Open(std::string text,
                                                   TouchScreenKeyboardType type = TouchScreenKeyboardType::Default);
  // The open keyboard, or null.
  static std::shared_ptr<TouchScreenKeyboard> visibleKeyboard();
  static bool isOpen() { return visibleKeyboard() != nullptr; }

  std::string text;
  // Above 0: the most letters (UTF-8 characters; a stray byte counts as one) typing may make
  // the text; more is dropped. The bar shows the count against it.
  int characterLimit = 0;
  Status status() const { return status_; }
  // The letters of a text as characterLimit counts them.
  static int letterCount(std::string_view s);
  // The last n letters of s (all of it when it has fewer).
  static std::string_view lastLetters(std::string_view s, int n);
  bool active() const { return status_ == Status::Visible; }
  // The whole text selected, as a field opened on a text that is there to be replaced: the
  // first letter typed (or composed) replaces it, Backspace clears it, a press on the bar
  // keeps it and puts the typing after it. Typing always clears the selection.
  void selectAll() { selected_ = !text.empty(); }
  bool textSelected() const { return selected_ && !text.empty(); }
  TouchScreenKeyboardType type() const { return type_; }
  // Closes it as the game would by hiding it (LostFocus when still open).
  void close();

  // The bar, in canvas units (origin bottom-left): on the canvas's bottom edge, or just above
  // the part of the window the system's own keyboard covers.
  static Rect barRect();
  // How many window pixels at the window's bottom the system's on-screen keyboard covers
  // (a phone browser reports it); 0 when none.
  static void setCoveredHeight(float windowPixels);
  static float coveredHeight();
  // Applies this frame's input to the open keyboard; runs before the UI events.
  static void processInput();
  // Forgets the open keyboard (engine shutdown, tests).
  static void reset();

  explicit TouchScreenKeyboard(TouchScreenKeyboardType t) : type_(t) {}

 private:
  void finish(Status s);
  void insert(const std::string& typed);
  void backspace();
  // The selected text goes before the first letter typed or composed.
  void replaceSelection();
  TouchScreenKeyboardType type_;
  Status status_ = Status::Visible;
  bool selected_ = false;
};

}  // namespace eng
