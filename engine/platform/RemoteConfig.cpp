/*
 * Fetches a set of settings, serves the activated set to value() and keeps it in a cache file.
 * With the libcurl transport a fetch runs on a worker thread and ends in fetched(), which parses
 * the answer into fetched_; activate() then copies it to active_, which value() reads, and writes
 * the cache. An activation asked for during a fetch waits for its end. mutex_ guards this state
 * between the threads. The lower part holds that transport and picks the address.
 */
#include "engine/platform/RemoteConfig.h"

#include <lumidoll/settings.h>

#include <atomic>
#include <list>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/platform/Application.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/Net.h"
#include "engine/platform/SettingsText.h"
#include "engine/platform/ShareSheet.h"
#include "engine/render/Assets.h"

namespace eng {

// ---- the client ----
RemoteSettings::RemoteSettings(std::string url, std::unique_ptr<SettingsTransport> transport,
                               std::filesystem::path cacheFile)
    : url_(std::move(url)), transport_(std::move(transport)), cacheFile_(std::move(cacheFile)) {
  // The set activated in an earlier run serves until the first activation of this one.
  if (cacheFile_.empty() || !std::filesystem::exists(cacheFile_)) return;
  std::string why;
  auto text = files::read(cacheFile_, &why);
  if (!text || !readSettingsText(*text, &active_, &why))
    Log::warning("the cached remote settings " + cacheFile_.string() + " are left unused: " + why);
}

RemoteSettings::~RemoteSettings() {
  // Stops and joins the transport's reads while the members they report to still exist.
  transport_.reset();
}

Task<DependencyStatus> RemoteSettings::checkDependencies() {
  if (url_.empty()) return Task<DependencyStatus>::succeeded(DependencyStatus::NotConfigured);
  std::string why;
  if (!net::addressAllowed(url_, &why)) {
    Log::warning("the remote settings address is refused: " + why);
    return Task<DependencyStatus>::succeeded(DependencyStatus::AddressRefused);
  }
  return Task<DependencyStatus>::succeeded(DependencyStatus::Available);
}

Task<Done> RemoteSettings::fetch(std::chrono::seconds cacheExpiration) {
  Task<Done> task;
  {
    std::lock_guard l(mutex_);
    auto age = std::chrono::steady_clock::now() - lastFetch_;
    // With an expiry of 3600 s and a success 600 s ago, the task succeeds without a read; an
    // expiry of 0 forces one. A failure does not set lastFetch_, so it does not hold back a retry.
    if (cacheExpiration.count() > 0 && everFetched_ && age < cacheExpiration) {
      task.succeed({});
      return task;
    }
    // Set in a locked block that ends before the read starts: a refused address or a stopped
    // transport calls fetched() on this very thread, and it locks mutex_ again.
    fetching_ = true;
  }
  std::string why;
  if (!net::addressAllowed(url_, &why)) {
    // Goes through fetched() so that fetching_ is cleared and waiting activations are completed.
    fetched({false, {}, why}, task);
    return task;
  }
  transport_->get(url_, [this, task](SettingsTransport::Result r) { fetched(std::move(r), task); });
  return task;
}

void RemoteSettings::fetched(SettingsTransport::Result r, Task<Done> task) {
  std::map<std::string, std::string> values;
  std::string why = r.error;
  int skipped = 0;
  bool ok = r.ok;
  if (ok && r.body.size() > kMaxSettingsBytes) {
    ok = false;
    why = "the answer is larger than " + std::to_string(kMaxSettingsBytes) + " bytes";
  }
  if (ok) ok = readSettingsText(r.body, &values, &why, &skipped);
  if (ok && skipped > 0)
    Log::warning("the remote settings hold " + std::to_string(skipped) + " values that are not texts; they are left out");
  std::vector<Task<Done>> activations;
  {
    std::lock_guard l(mutex_);
    fetching_ = false;
    if (ok) {
      fetched_ = std::move(values);
      haveFetched_ = true;
      everFetched_ = true;
      lastFetch_ = std::chrono::steady_clock::now();
      if (!activations_.empty()) activateLocked();
    }
    // Taken out under the lock and completed after it, so code that runs on completion can call
    // value() or activate(). They succeed after a failed fetch too, with active_ unchanged.
    activations.swap(activations_);
  }
  for (auto& a : activations) a.succeed({});
  if (ok) task.succeed({});
  else task.fail(why);
}

Task<Done> RemoteSettings::activate() {
  std::lock_guard l(mutex_);
  if (fetching_) {
    Task<Done> later;
    activations_.push_back(later);
    return later;
  }
  if (haveFetched_) activateLocked();
  return Task<Done>::succeeded({});
}

// The caller holds mutex_. If the cache cannot be written, the new values are still active for
// this run.
void RemoteSettings::activateLocked() {
  active_ = fetched_;
  haveFetched_ = false;
  if (cacheFile_.empty()) return;
  std::string why;
  if (!files::writeWhole(cacheFile_, writeSettingsText(active_), &why))
    Log::error("the remote settings could not be kept in the cache: " + why);
}

std::string RemoteSettings::value(const std::string& key) const {
  std::lock_guard l(mutex_);
  auto it = active_.find(key);
  return it == active_.end() ? std::string{} : it->second;
}

// ---- the desktop transport ----
namespace {

class CurlSettingsTransport : public SettingsTransport {
 public:
  CurlSettingsTransport(std::string caFile, long totalTimeoutMs)
      : caFile_(std::move(caFile)), totalTimeoutMs_(totalTimeoutMs) {}
  ~CurlSettingsTransport() override {
    // Stopping and emptying the list under the lock that get() holds means no worker can be added
    // afterwards and missed by the join.
    std::list<Worker> workers;
    {
      std::lock_guard l(mutex_);
      stopper_.stop();
      workers.swap(workers_);
    }
    // Joined outside the lock: a reader's callback may ask for another read, which then
    // ends at once as stopped.
    for (auto& w : workers) w.thread.join();
  }

  void get(const std::string& url, std::function<void(Result)> done) override {
    std::unique_lock l(mutex_);
    if (stopper_.stopped()) {
      // Unlocked first, because done may call get() again.
      l.unlock();
      done({false, {}, "stopped"});
      return;
    }
    reapFinished();
    auto finished = std::make_shared<std::atomic<bool>>(false);
    net::Request req;
    req.url = url;
    req.caFile = caFile_;
    req.limits.totalTimeoutMs = totalTimeoutMs_;
    req.limits.maxBody = kMaxSettingsBytes;
    // The thread owns copies of the request and the callback, and uses this, which the
    // destructor's join keeps valid. The flag is set after done returns, so a worker marked
    // finished has only to end.
    workers_.push_back({std::thread([this, req, done = std::move(done), finished] {
                          Result r;
                          net::Outcome out = net::getBody(req, stopper_, &r.body);
                          r.ok = out.ok;
                          r.error = out.error;
                          done(std::move(r));
                          *finished = true;
                        }),
                        finished});
  }

 private:
  struct Worker {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> finished;
  };
  void reapFinished() {
    for (auto it = workers_.begin(); it != workers_.end();) {
      // A callback that calls get() from its own worker finds its flag still false, so no thread
      // tries to join itself.
      if (*it->finished) {
        it->thread.join();
        it = workers_.erase(it);
      } else {
        ++it;
      }
    }
  }

  const std::string caFile_;
  const long totalTimeoutMs_;
  net::Stopper stopper_;
  std::mutex mutex_;
  std::list<Worker> workers_;
};

std::mutex g_mutex;
std::string g_address;

}  // namespace

std::unique_ptr<SettingsTransport> makeCurlSettingsTransport(std::string caFile, long totalTimeoutMs) {
  return std::make_unique<CurlSettingsTransport>(std::move(caFile), totalTimeoutMs);
}

std::unique_ptr<RemoteConfigClient> makeDesktopRemoteConfig(const std::string& url, std::string caFile) {
  std::filesystem::path cache = std::filesystem::path(Application::temporaryCachePath()) / "remote_settings.json";
  return std::make_unique<RemoteSettings>(url, makeCurlSettingsTransport(std::move(caFile)), cache);
}

std::string remoteSettingsAddress() {
  {
    std::lock_guard l(g_mutex);
    if (!g_address.empty()) return g_address;
  }
  // The address set at run time comes first, then the configured one, then the file among the
  // assets, made absolute because a file address needs a full path.
  if (*lumi::settings::kRemoteConfigUrl) return lumi::settings::kRemoteConfigUrl;
  return fileUrl(std::filesystem::absolute(Assets::path("settings/remote_settings.json")));
}

// Clients made earlier keep their address; an empty url gives way to the other sources again.
void setRemoteSettingsAddress(std::string url) {
  std::lock_guard l(g_mutex);
  g_address = std::move(url);
}

std::unique_ptr<RemoteConfigClient> ServiceDefault<RemoteConfigClient>::make() {
  return makeDesktopRemoteConfig(remoteSettingsAddress());
}

RemoteConfigClient& remoteConfig() {
  return Engine::current().services().get<RemoteConfigClient>();
}

void setRemoteConfig(std::unique_ptr<RemoteConfigClient> client) {
  // The one before ends in here: its reads stop and join.
  Engine::current().services().set<RemoteConfigClient>(std::move(client));
}

}  // namespace eng
