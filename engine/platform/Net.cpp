/*
 * Runs one GET per call through a libcurl that is loaded at run time, and lets another thread end
 * it. get() wraps the request in a Transfer, whose run() tests the address, sets the options,
 * registers its multi handle with the Stopper and drives libcurl until the transfer is done or
 * stopped. Body bytes come back through onWrite() to the request's onData once the status and
 * content type have passed. A refusal found on the way is kept in refusal_, and run() makes it the
 * error of the Outcome.
 */
#include "engine/platform/Net.h"
#include "engine/platform/NetAddress.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <lumidoll/settings.h>
#include <memory>

#include "engine/platform/SharedLibrary.h"

namespace eng::net {
namespace {

// The libcurl functions the game calls, without their "curl_" (some of them are macros of
// curl.h's type checks under their full names).
// clang-format off
#define LUMI_CURL_FUNCTIONS(X)                                                                   \
  X(global_init) X(free) X(url) X(url_cleanup) X(url_set) X(url_get) X(slist_append)          \
  X(slist_free_all) X(easy_init) X(easy_cleanup) X(easy_setopt) X(easy_getinfo)               \
  X(easy_strerror) X(multi_init) X(multi_cleanup) X(multi_add_handle) X(multi_remove_handle) \
  X(multi_perform) X(multi_info_read) X(multi_poll) X(multi_wakeup)
// clang-format on

struct Curl {
#define LUMI_CURL_POINTER(f) decltype(&::curl_##f) f = nullptr;
  LUMI_CURL_FUNCTIONS(LUMI_CURL_POINTER)
#undef LUMI_CURL_POINTER
};

// libcurl, loaded and started by the first address read or transfer (on the network's own
// threads, so the start of the game never waits for it); null, with an error logged once,
// when it is missing.
const Curl* curl() {
  // Statics in a function are set up once, in this order, even when several threads arrive
  // together; the others wait. The table is filled and global_init run inside the set-up of ready,
  // so no caller sees a half-filled table.
  static SharedLibrary library("libcurl.so.4", "network");
  static Curl table;
  static bool ready = library.load([](SharedLibrary& lib) {
#define LUMI_CURL_FIND(f) lib.find(table.f, "curl_" #f);
    LUMI_CURL_FUNCTIONS(LUMI_CURL_FIND)
#undef LUMI_CURL_FIND
  }) && table.global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  return ready ? &table : nullptr;
}

}  // namespace

bool readAddress(const std::string& url, std::string* scheme, std::string* host) {
  const Curl* c = curl();
  if (!c) return false;
  std::unique_ptr<CURLU, decltype(c->url_cleanup)> u(c->url(), c->url_cleanup);
  if (!u || c->url_set(u.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return false;
  auto part = [&](CURLUPart which) {
    // url_get hands over a string that must go back through curl_free, which accepts null. A part
    // the address lacks comes out empty and is no failure.
    char* p = nullptr;
    std::string s;
    if (c->url_get(u.get(), which, &p, 0) == CURLUE_OK && p) s = p;
    c->free(p);
    return s;
  };
  *scheme = lowerAscii(part(CURLUPART_SCHEME));
  *host = part(CURLUPART_HOST);
  return true;
}

// ---- stopping ----
void Stopper::stop() {
  // Held while waking the handles: run() must pass through unwatch(), which takes the same mutex,
  // before it frees its handle, so none in the list can vanish during the loop.
  std::lock_guard l(mutex_);
  stopped_ = true;
  // A transfer is watched only once libcurl is loaded.
  for (void* m : multis_) curl()->multi_wakeup(static_cast<CURLM*>(m));
  cv_.notify_all();
}

bool Stopper::waitFor(std::chrono::milliseconds d) {
  std::unique_lock l(mutex_);
  return !cv_.wait_for(l, d, [&] { return stopped_.load(); });
}

bool Stopper::watch(void* multi) {
  std::lock_guard l(mutex_);
  // Test and entry share one lock with stop(): a stop either comes first and is seen here, or
  // comes later and finds the handle in the list.
  if (stopped_) return false;
  multis_.push_back(multi);
  return true;
}

void Stopper::unwatch(void* multi) {
  std::lock_guard l(mutex_);
  std::erase(multis_, multi);
}

// ---- transfers ----
class Transfer {
 public:
  Transfer(const Request& r, Stopper& s) : req_(r), stopper_(s) {}

  Outcome run() {
    Outcome out;
    std::string why;
    if (!addressAllowed(req_.url, &why)) {
      out.error = why;
      return out;
    }
    c_ = curl();
    if (!c_) {
      out.error = "the network library is missing";
      return out;
    }
    std::unique_ptr<CURL, decltype(c_->easy_cleanup)> easy(c_->easy_init(), c_->easy_cleanup);
    std::unique_ptr<CURLM, decltype(c_->multi_cleanup)> multi(c_->multi_init(), c_->multi_cleanup);
    if (!easy || !multi) {
      out.error = "the network library could not start";
      return out;
    }
    easy_ = easy.get();
    std::unique_ptr<curl_slist, decltype(c_->slist_free_all)> headers(nullptr, c_->slist_free_all);
    for (auto& h : req_.headers) headers.reset(c_->slist_append(headers.release(), h.c_str()));
    configure(headers.get());

    c_->multi_add_handle(multi.get(), easy_);
    if (!stopper_.watch(multi.get())) {
      c_->multi_remove_handle(multi.get(), easy_);
      out.stopped = true;
      out.error = "stopped";
      return out;
    }
    CURLcode result = CURLE_OK;
    bool done = false;
    while (!done) {
      int running = 0;
      if (c_->multi_perform(multi.get(), &running) != CURLM_OK) {
        result = CURLE_FAILED_INIT;
        break;
      }
      int queued = 0;
      while (CURLMsg* m = c_->multi_info_read(multi.get(), &queued))
        if (m->msg == CURLMSG_DONE) {
          result = m->data.result;
          done = true;
        }
      if (done || !running) break;
      // A stop that falls between this test and the poll is not lost: a wakeup sent while nobody
      // polls makes the next multi_poll return at once.
      if (stopper_.stopped()) break;
      c_->multi_poll(multi.get(), nullptr, 0, 1000, nullptr);
    }
    stopper_.unwatch(multi.get());
    c_->multi_remove_handle(multi.get(), easy_);

    c_->easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &out.status);
    if (!done) {
      out.stopped = stopper_.stopped();
      out.error = out.stopped ? "stopped" : "the transfer broke off";
      return out;
    }
    // Tested before result, because a callback that returns 0 shows up there as a plain write
    // error, which would hide the real reason.
    if (!refusal_.empty()) {
      out.error = refusal_;
      return out;
    }
    if (result == CURLE_FILESIZE_EXCEEDED) {
      out.error = "the answer is larger than " + std::to_string(req_.limits.maxBody) + " bytes";
      return out;
    }
    if (result != CURLE_OK) {
      out.error = c_->easy_strerror(result);
      if (errbuf_[0]) out.error += std::string(" (") + errbuf_ + ")";
      return out;
    }
    // An answer without a body never calls write(), so its status and type are checked here; a 404
    // with no content would otherwise count as success.
    if (isHttp() && !checkAnswer()) {
      out.error = refusal_;
      return out;
    }
    out.ok = true;
    return out;
  }

 private:
  bool isHttp() const {
    char* scheme = nullptr;
    c_->easy_getinfo(easy_, CURLINFO_SCHEME, &scheme);
    std::string s = scheme ? lowerAscii(scheme) : "";
    return s == "http" || s == "https";
  }

  void configure(curl_slist* headers) {
    std::string scheme, host;
    readAddress(req_.url, &scheme, &host);
    // Only the scheme the address was accepted with, and redirects only to https.
    std::string protocols = scheme == "https" ? "https" : scheme + ",https";
    c_->easy_setopt(easy_, CURLOPT_URL, req_.url.c_str());
    // libcurl holds a redirect against this list as well as the next one, so a loopback http
    // address gets "http,https" here.
    c_->easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, protocols.c_str());
    c_->easy_setopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    c_->easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 1L);
    c_->easy_setopt(easy_, CURLOPT_MAXREDIRS, req_.limits.maxRedirects);
    c_->easy_setopt(easy_, CURLOPT_SSL_VERIFYPEER, 1L);
    c_->easy_setopt(easy_, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!req_.caFile.empty()) c_->easy_setopt(easy_, CURLOPT_CAINFO, req_.caFile.c_str());
    c_->easy_setopt(easy_, CURLOPT_CONNECTTIMEOUT_MS, req_.limits.connectTimeoutMs);
    if (req_.limits.totalTimeoutMs > 0)
      c_->easy_setopt(easy_, CURLOPT_TIMEOUT_MS, req_.limits.totalTimeoutMs);
    if (req_.limits.maxBody > 0)
      c_->easy_setopt(easy_, CURLOPT_MAXFILESIZE_LARGE,
                      static_cast<curl_off_t>(req_.limits.maxBody));
    c_->easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
    c_->easy_setopt(easy_, CURLOPT_ERRORBUFFER, errbuf_);
    std::string agent = std::string(lumi::settings::kProductName) + "/" + lumi::settings::kVersion;
    // libcurl copies text options, so agent may be local. It keeps only pointers to the error
    // buffer, the header list and this, which must last until the transfer ends.
    c_->easy_setopt(easy_, CURLOPT_USERAGENT, agent.c_str());
    if (headers) c_->easy_setopt(easy_, CURLOPT_HTTPHEADER, headers);
    c_->easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &Transfer::onWrite);
    c_->easy_setopt(easy_, CURLOPT_WRITEDATA, this);
  }

  // The status and the content type, once the answer's head is in.
  bool checkAnswer() {
    long status = 0;
    c_->easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
    if (status != 200) {
      refusal_ = "the server answered " + std::to_string(status);
      return false;
    }
    if (!req_.contentType.empty()) {
      char* type = nullptr;
      c_->easy_getinfo(easy_, CURLINFO_CONTENT_TYPE, &type);
      // A prefix match: "Text/Event-Stream; charset=utf-8" passes for "text/event-stream". Only
      // the answer's type is lowered, so contentType must be given in lower case.
      if (!type || lowerAscii(type).rfind(req_.contentType, 0) != 0) {
        refusal_ = "the answer is not " + req_.contentType;
        return false;
      }
    }
    return true;
  }

  static size_t onWrite(char* data, size_t size, size_t n, void* self) {
    return static_cast<Transfer*>(self)->write(std::string_view(data, size * n));
  }
  size_t write(std::string_view piece) {
    // By the first piece the head is complete, so the body of an error page never reaches onData.
    // Returning 0 for a piece makes libcurl break off.
    if (!headChecked_) {
      headChecked_ = true;
      if (isHttp() && !checkAnswer()) return 0;
    }
    received_ += piece.size();
    // Counted before delivery: with maxBody 10 and two pieces of 6 bytes, onData gets the first,
    // and the second makes 12 and is refused whole.
    if (req_.limits.maxBody > 0 && received_ > req_.limits.maxBody) {
      refusal_ = "the answer is larger than " + std::to_string(req_.limits.maxBody) + " bytes";
      return 0;
    }
    if (req_.onData && !req_.onData(piece)) {
      if (refusal_.empty()) refusal_ = "the answer was refused";
      return 0;
    }
    return piece.size();
  }

  const Request& req_;
  Stopper& stopper_;
  const Curl* c_ = nullptr;
  CURL* easy_ = nullptr;
  char errbuf_[CURL_ERROR_SIZE] = {};
  bool headChecked_ = false;
  size_t received_ = 0;
  std::string refusal_;
};

Outcome get(const Request& request, Stopper& stopper) { return Transfer(request, stopper).run(); }

// Takes the request by value because its onData is replaced. A failed read leaves body empty, so
// half an answer is never handed on.
Outcome getBody(Request request, Stopper& stopper, std::string* body) {
  body->clear();
  request.onData = [body](std::string_view piece) {
    body->append(piece);
    return true;
  };
  Outcome out = get(request, stopper);
  if (!out.ok) body->clear();
  return out;
}

}  // namespace eng::net
