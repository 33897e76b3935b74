// The remote settings and push messages in the browser: settings read with the browser's
// fetch (emscripten_fetch), or from the packed files for a file:// address; push messages
// are not received in a page.
#include <emscripten/fetch.h>

#include <cstring>
#include <memory>
#include <string>

#include "engine/backend/web/WebPlatform.h"
#include "engine/platform/Application.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/Messaging.h"
#include "engine/platform/Net.h"
#include "engine/platform/RemoteConfig.h"

namespace eng::web {
namespace {

// "file:///a%20b" -> "/a b"; empty when the address has a host or a broken escape.
std::string filePath(const std::string& url) {
  std::string rest = url.substr(std::strlen("file://"));
  if (rest.empty() || rest[0] != '/') return {};
  std::string out;
  for (size_t i = 0; i < rest.size(); ++i) {
    if (rest[i] != '%') {
      out += rest[i];
      continue;
    }
    if (i + 2 >= rest.size() || !std::isxdigit(static_cast<unsigned char>(rest[i + 1])) ||
        !std::isxdigit(static_cast<unsigned char>(rest[i + 2])))
      return {};
    out += static_cast<char>(std::stoi(rest.substr(i + 1, 2), nullptr, 16));
    i += 2;
  }
  return out;
}

class FetchSettingsTransport : public SettingsTransport {
 public:
  // Reads end with the transport: a fetch answered after it is gone reports to no one.
  ~FetchSettingsTransport() override { *alive_ = false; }

  void get(const std::string& url, std::function<void(Result)> done) override {
    std::string why;
    if (!net::addressAllowed(url, &why)) return done({false, {}, why});
    if (net::isFileAddress(url)) return done(readFile(url));

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = 10000;
    attr.userData = new Pending{alive_, std::move(done)};
    attr.onsuccess = [](emscripten_fetch_t* f) { finish(f, true); };
    attr.onerror = [](emscripten_fetch_t* f) { finish(f, false); };
    emscripten_fetch(&attr, url.c_str());
  }

 private:
  struct Pending {
    std::shared_ptr<bool> alive;
    std::function<void(Result)> done;
  };

  static Result readFile(const std::string& url) {
    std::string path = filePath(url), why;
    if (path.empty()) return {false, {}, "not a local file address: " + url};
    auto text = files::read(path, &why);
    if (!text) return {false, {}, why};
    if (text->size() > kMaxSettingsBytes) return {false, {}, "the settings are larger than allowed"};
    return {true, std::move(*text), {}};
  }

  static void finish(emscripten_fetch_t* f, bool ok) {
    std::unique_ptr<Pending> p(static_cast<Pending*>(f->userData));
    Result r;
    if (!ok || f->status != 200) {
      r.error = f->status ? "the server answered " + std::to_string(f->status) : "the address could not be read";
    } else if (static_cast<std::size_t>(f->numBytes) > kMaxSettingsBytes) {
      r.error = "the settings are larger than allowed";
    } else {
      r.ok = true;
      r.body.assign(f->data, static_cast<std::size_t>(f->numBytes));
    }
    emscripten_fetch_close(f);
    if (*p->alive) p->done(std::move(r));
  }

  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// A page keeps no push-message stream open: with an address it says so once.
class PageMessaging : public MessagingClient {
 public:
  Task<DependencyStatus> checkDependencies() override {
    if (messagingAddress().empty()) return Task<DependencyStatus>::succeeded(DependencyStatus::NotConfigured);
    Log::info("push messages are not received in the browser");
    return Task<DependencyStatus>::succeeded(DependencyStatus::Unavailable);
  }
};

}  // namespace

void installNetServices() {
  std::filesystem::path cache = std::filesystem::path(Application::temporaryCachePath()) / "remote_settings.json";
  setRemoteConfig(std::make_unique<RemoteSettings>(remoteSettingsAddress(),
                                                   std::make_unique<FetchSettingsTransport>(), cache));
  setMessaging(std::make_unique<PageMessaging>());
}

}  // namespace eng::web
