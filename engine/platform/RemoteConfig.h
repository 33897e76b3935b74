#pragma once
// The remote settings service: a few text values that the game reads from an address outside
// it (the versions of the update prompt). Transport-neutral: the client keeps the values, the
// activation and the cache, a transport only reads the bytes at the address.
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Services.h"
#include "engine/platform/DependencyStatus.h"
#include "engine/platform/Task.h"

namespace eng {

class RemoteConfigClient {
 public:
  virtual ~RemoteConfigClient() = default;
  // Whether the service can be used here.
  virtual Task<DependencyStatus> checkDependencies() = 0;
  // Reads the settings at the address, unless a fetch ended less than cacheExpiration ago
  // (zero: always reads). The fetched values are not active until activated.
  virtual Task<Done> fetch(std::chrono::seconds cacheExpiration) = 0;
  // Makes the fetched values the active ones. Asked for while a fetch is under way, it makes
  // that fetch's values active as soon as they are in, before the fetch task ends.
  virtual Task<Done> activate() = 0;
  // The active value of key, or an empty text. Any thread.
  virtual std::string value(const std::string& key) const = 0;
};

// Reads the bytes at an address, off the calling thread; calls done once, on any thread.
class SettingsTransport {
 public:
  struct Result {
    bool ok = false;
    std::string body;
    std::string error;  // why it failed, for the log
  };
  virtual ~SettingsTransport() = default;
  virtual void get(const std::string& url, std::function<void(Result)> done) = 0;
};

// The largest settings text accepted.
inline constexpr std::size_t kMaxSettingsBytes = 64 * 1024;

// The client over any transport: fetched values, activation, and the active values kept in a
// cache file (written whole), so that the last active values survive a restart.
class RemoteSettings : public RemoteConfigClient {
 public:
  RemoteSettings(std::string url, std::unique_ptr<SettingsTransport> transport,
                 std::filesystem::path cacheFile);
  // Ends the transport first: no callback reaches a destroyed client.
  ~RemoteSettings() override;

  Task<DependencyStatus> checkDependencies() override;
  Task<Done> fetch(std::chrono::seconds cacheExpiration) override;
  Task<Done> activate() override;
  std::string value(const std::string& key) const override;

  const std::string& url() const { return url_; }

 private:
  void fetched(SettingsTransport::Result r, Task<Done> task);
  void activateLocked();

  const std::string url_;
  std::unique_ptr<SettingsTransport> transport_;
  const std::filesystem::path cacheFile_;
  mutable std::mutex mutex_;
  std::map<std::string, std::string> active_;
  std::map<std::string, std::string> fetched_;
  bool haveFetched_ = false;  // fetched_ holds values not yet active
  bool fetching_ = false;
  std::vector<Task<Done>> activations_;  // asked for during the fetch under way
  std::chrono::steady_clock::time_point lastFetch_{};
  bool everFetched_ = false;
};

// Desktop transport: libcurl on a worker thread per read, with the rules of net::Limits
// (connect 3 s, whole read 10 s, at most kMaxSettingsBytes, redirects only to https, at most
// 3). caFile: the certificate authorities to trust instead of the system's (tests).
std::unique_ptr<SettingsTransport> makeCurlSettingsTransport(std::string caFile = {},
                                                             long totalTimeoutMs = 10000);

// The desktop client for an address, with its cache in the temporary cache folder.
std::unique_ptr<RemoteConfigClient> makeDesktopRemoteConfig(const std::string& url,
                                                            std::string caFile = {});

// The address used: the one set for this run, else the build setting, else the settings file
// that comes with the game's assets.
std::string remoteSettingsAddress();
void setRemoteSettingsAddress(std::string url);  // empty: back to the build's choice

// The client of the current engine's services; the desktop one for remoteSettingsAddress()
// until another is set. Setting null ends the current one (its transfers stop) and the next
// use makes a new one; the engine ends its client with its other services, after every
// component. Main thread.
RemoteConfigClient& remoteConfig();
void setRemoteConfig(std::unique_ptr<RemoteConfigClient> client);
template <>
struct ServiceDefault<RemoteConfigClient> {
  static std::unique_ptr<RemoteConfigClient> make();
};

// Test double: answers the dependency check with status; each fetch either ends at once with
// the given values (autoAnswer), or waits for answer() / failFetch().
class FakeRemoteConfig : public RemoteConfigClient {
 public:
  DependencyStatus status = DependencyStatus::Available;
  bool autoAnswer = true;
  bool autoFail = false;  // with autoAnswer: every fetch fails
  std::map<std::string, std::string> values;
  int fetches = 0, activations = 0;

  Task<DependencyStatus> checkDependencies() override { return Task<DependencyStatus>::succeeded(status); }
  Task<Done> fetch(std::chrono::seconds) override {
    ++fetches;
    Task<Done> t;
    std::lock_guard l(mutex_);
    pending_.push_back(t);
    if (autoAnswer) {
      pending_.pop_back();
      activeValues_ = values;
      if (autoFail) t.fail("the test server is down");
      else t.succeed({});
    }
    return t;
  }
  Task<Done> activate() override {
    ++activations;
    return Task<Done>::succeeded({});
  }
  std::string value(const std::string& key) const override {
    std::lock_guard l(mutex_);
    auto it = activeValues_.find(key);
    return it == activeValues_.end() ? std::string{} : it->second;
  }
  // Ends the oldest waiting fetch with these values made active.
  void answer(std::map<std::string, std::string> v) {
    Task<Done> t = take();
    {
      std::lock_guard l(mutex_);
      activeValues_ = std::move(v);
    }
    t.succeed({});
  }
  void failFetch(std::string reason) { take().fail(std::move(reason)); }
  size_t waiting() const {
    std::lock_guard l(mutex_);
    return pending_.size();
  }

 private:
  Task<Done> take() {
    std::lock_guard l(mutex_);
    Task<Done> t = pending_.front();
    pending_.erase(pending_.begin());
    return t;
  }
  mutable std::mutex mutex_;
  std::vector<Task<Done>> pending_;
  std::map<std::string, std::string> activeValues_;
};

}  // namespace eng
