/*
 * Supplies the clipboard behaviour that needs no system: an in-memory copy and paste, a logging
 * variant on top of it, and link sharing that falls back to copying. The two accessors look up the
 * current engine's services, so an engine must be current.
 */
#include "engine/platform/Clipboard.h"

#include "engine/core/Engine.h"
#include "engine/platform/Log.h"

namespace eng {

// For clipboards that answer at once (a browser's overrides this with its own share sheet).
std::shared_future<Clipboard::Shared> Clipboard::shareLink(const std::string& url,
                                                           const std::string&) {
  // get() waits for the copy, so a clipboard that answers later would hold up the caller here.
  return ready(copy(url).get() ? Shared::Copied : Shared::Failed);
}

std::shared_future<bool> MemoryClipboard::copy(const std::string& text) {
  content = text;
  return ready(true);
}

std::shared_future<std::optional<std::string>> MemoryClipboard::paste() {
  return ready(content);
}

std::shared_future<bool> LoggingClipboard::copy(const std::string& text) {
  Log::info("would copy " + Log::printable(text));
  return MemoryClipboard::copy(text);
}

Clipboard& clipboard() {
  return Engine::current().services().get<Clipboard>();
}

LinkInbox& linkInbox() {
  return Engine::current().services().get<LinkInbox>();
}

}  // namespace eng
