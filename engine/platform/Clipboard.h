#pragma once
// The system clipboard, and handing a link to the system's share sheet where there is one:
// SDL's clipboard on the desktop (installed by the SDL backend), the browser's clipboard and
// Web Share in a page, the log in headless runs, and a test double. A browser answers later,
// so every answer comes through a future.
#include <deque>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Services.h"

namespace eng {

class Clipboard {
 public:
  enum class Shared {
    Shared,     // the share sheet took the link
    Copied,     // there is no share sheet: the link is on the clipboard instead
    Dismissed,  // the player closed the share sheet
    Failed,     // neither worked
  };

  virtual ~Clipboard() = default;
  // Puts the text on the clipboard; true once it is there.
  virtual std::shared_future<bool> copy(const std::string& text) = 0;
  // The clipboard's text; nothing when it holds none or may not be read.
  virtual std::shared_future<std::optional<std::string>> paste() = 0;
  // Offers a link to the share sheet; without one, copies it.
  virtual std::shared_future<Shared> shareLink(const std::string& url, const std::string& title);

  // An answer that is there at once.
  template <class T>
  static std::shared_future<T> ready(T value) {
    std::promise<T> p;
    p.set_value(std::move(value));
    return p.get_future().share();
  }
};

// Until a backend installs one: a clipboard of this run only, in memory.
class MemoryClipboard : public Clipboard {
 public:
  std::shared_future<bool> copy(const std::string& text) override;
  std::shared_future<std::optional<std::string>> paste() override;
  std::optional<std::string> content;
};
template <>
struct ServiceDefault<Clipboard> {
  static std::unique_ptr<Clipboard> make() { return std::make_unique<MemoryClipboard>(); }
};

// Headless runs: what would be copied goes to the log ("would copy TEXT") and is kept for a
// paste later in the same run; the system's clipboard is never touched.
class LoggingClipboard : public MemoryClipboard {
 public:
  std::shared_future<bool> copy(const std::string& text) override;
};

// Test double: keeps every text copied and every link offered, and pastes `content`.
class RecordingClipboard : public Clipboard {
 public:
  std::shared_future<bool> copy(const std::string& text) override {
    copied.push_back(text);
    content = text;
    return ready(copyWorks);
  }
  std::shared_future<std::optional<std::string>> paste() override { return ready(content); }
  std::shared_future<Shared> shareLink(const std::string& url, const std::string& title) override {
    offered.push_back(url);
    if (shareAnswer) return ready(*shareAnswer);
    return Clipboard::shareLink(url, title);
  }
  std::optional<std::string> content;
  std::vector<std::string> copied, offered;
  bool copyWorks = true;
  std::optional<Shared> shareAnswer;  // unset: no share sheet, so the link is copied
};

// Links handed to the game from outside the game (the command line, the page's own address)
// for it to take when it is ready, oldest first.
class LinkInbox {
 public:
  void hand(std::string link) { links_.push_back(std::move(link)); }
  std::optional<std::string> take() {
    if (links_.empty()) return std::nullopt;
    std::string l = std::move(links_.front());
    links_.pop_front();
    return l;
  }
  bool empty() const { return links_.empty(); }
  // The address of the page the game runs in (a browser's origin and path); empty where it
  // runs in no page. Links to the game start with it there.
  std::string ownAddress;

 private:
  std::deque<std::string> links_;
};

// The clipboard and the inbox of the current engine's services.
Clipboard& clipboard();
LinkInbox& linkInbox();

}  // namespace eng
