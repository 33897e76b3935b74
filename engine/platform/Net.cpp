#include "engine/platform/Net.h"
#include "engine/platform/NetAddress.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <lumidoll/settings.h>
#include <memory>

namespace eng::net {
namespace {

void globalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

bool readAddress(const std::string& url, std::string* scheme, std::string* host) {
  globalInit();
  std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> u(curl_url(), curl_url_cleanup);
  if (!u || curl_url_set(u.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return false;
  auto part = [&](CURLUPart which) {
    char* p = nullptr;
    std::string s;
    if (curl_url_get(u.get(), which, &p, 0) == CURLUE_OK && p) s = p;
    curl_free(p);
    return s;
  };
  *scheme = lowerAscii(part(CURLUPART_SCHEME));
  *host = part(CURLUPART_HOST);
  return true;
}

// ---- stopping ----
void Stopper::stop() {
  std::lock_guard l(mutex_);
  stopped_ = true;
  for (void* m : multis_) curl_multi_wakeup(static_cast<CURLM*>(m));
  cv_.notify_all();
}

bool Stopper::waitFor(std::chrono::milliseconds d) {
  std::unique_lock l(mutex_);
  return !cv_.wait_for(l, d, [&] { return stopped_.load(); });
}

bool Stopper::watch(void* multi) {
  std::lock_guard l(mutex_);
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
    globalInit();
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> easy(curl_easy_init(), curl_easy_cleanup);
    std::unique_ptr<CURLM, decltype(&curl_multi_cleanup)> multi(curl_multi_init(), curl_multi_cleanup);
    if (!easy || !multi) {
      out.error = "the network library could not start";
      return out;
    }
    easy_ = easy.get();
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(nullptr, curl_slist_free_all);
    for (auto& h : req_.headers) headers.reset(curl_slist_append(headers.release(), h.c_str()));
    configure(headers.get());

    curl_multi_add_handle(multi.get(), easy_);
    if (!stopper_.watch(multi.get())) {
      curl_multi_remove_handle(multi.get(), easy_);
      out.stopped = true;
      out.error = "stopped";
      return out;
    }
    CURLcode result = CURLE_OK;
    bool done = false;
    while (!done) {
      int running = 0;
      if (curl_multi_perform(multi.get(), &running) != CURLM_OK) {
        result = CURLE_FAILED_INIT;
        break;
      }
      int queued = 0;
      while (CURLMsg* m = curl_multi_info_read(multi.get(), &queued))
        if (m->msg == CURLMSG_DONE) {
          result = m->data.result;
          done = true;
        }
      if (done || !running) break;
      if (stopper_.stopped()) break;
      curl_multi_poll(multi.get(), nullptr, 0, 1000, nullptr);
    }
    stopper_.unwatch(multi.get());
    curl_multi_remove_handle(multi.get(), easy_);

    curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &out.status);
    if (!done) {
      out.stopped = stopper_.stopped();
      out.error = out.stopped ? "stopped" : "the transfer broke off";
      return out;
    }
    if (!refusal_.empty()) {
      out.error = refusal_;
      return out;
    }
    if (result == CURLE_FILESIZE_EXCEEDED) {
      out.error = "the answer is larger than " + std::to_string(req_.limits.maxBody) + " bytes";
      return out;
    }
    if (result != CURLE_OK) {
      out.error = curl_easy_strerror(result);
      if (errbuf_[0]) out.error += std::string(" (") + errbuf_ + ")";
      return out;
    }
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
    curl_easy_getinfo(easy_, CURLINFO_SCHEME, &scheme);
    std::string s = scheme ? lowerAscii(scheme) : "";
    return s == "http" || s == "https";
  }

  void configure(curl_slist* headers) {
    std::string scheme, host;
    readAddress(req_.url, &scheme, &host);
    // Only the scheme the address was accepted with, and redirects only to https.
    std::string protocols = scheme == "https" ? "https" : scheme + ",https";
    curl_easy_setopt(easy_, CURLOPT_URL, req_.url.c_str());
    curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, protocols.c_str());
    curl_easy_setopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy_, CURLOPT_MAXREDIRS, req_.limits.maxRedirects);
    curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!req_.caFile.empty()) curl_easy_setopt(easy_, CURLOPT_CAINFO, req_.caFile.c_str());
    curl_easy_setopt(easy_, CURLOPT_CONNECTTIMEOUT_MS, req_.limits.connectTimeoutMs);
    if (req_.limits.totalTimeoutMs > 0) curl_easy_setopt(easy_, CURLOPT_TIMEOUT_MS, req_.limits.totalTimeoutMs);
    if (req_.limits.maxBody > 0)
      curl_easy_setopt(easy_, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(req_.limits.maxBody));
    curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy_, CURLOPT_ERRORBUFFER, errbuf_);
    std::string agent = std::string(lumi::settings::kProductName) + "/" + lumi::settings::kVersion;
    curl_easy_setopt(easy_, CURLOPT_USERAGENT, agent.c_str());
    if (headers) curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &Transfer::onWrite);
    curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);
  }

  // The status and the content type, once the answer's head is in.
  bool checkAnswer() {
    long status = 0;
    curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
    if (status != 200) {
      refusal_ = "the server answered " + std::to_string(status);
      return false;
    }
    if (!req_.contentType.empty()) {
      char* type = nullptr;
      curl_easy_getinfo(easy_, CURLINFO_CONTENT_TYPE, &type);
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
    if (!headChecked_) {
      headChecked_ = true;
      if (isHttp() && !checkAnswer()) return 0;
    }
    received_ += piece.size();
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
  CURL* easy_ = nullptr;
  char errbuf_[CURL_ERROR_SIZE] = {};
  bool headChecked_ = false;
  size_t received_ = 0;
  std::string refusal_;
};

Outcome get(const Request& request, Stopper& stopper) { return Transfer(request, stopper).run(); }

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
