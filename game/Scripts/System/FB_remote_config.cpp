#include "game/Scripts/System/FB_remote_config.h"

#include <cmath>
#include <mutex>
#include <nlohmann/json.hpp>

#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/RemoteConfig.h"
#include "engine/time/Time.h"
#include "game/Scripts/System/VersionText.h"

using namespace eng;

struct FB_remote_config::Link {
  std::mutex mutex;
  FB_remote_config* self = nullptr;
};

void FB_remote_config::Awake() {
  link_ = std::make_shared<Link>();
  link_->self = this;
  client_ = &remoteConfig();
  // The check may end on a thread of the client; from there the fetch starts, and only its
  // result comes back to the main thread.
  client_->checkDependencies().continueWith([link = link_](const Task<DependencyStatus>& t) {
    DependencyStatus status = t.result().value_or(DependencyStatus::Unavailable);
    std::lock_guard l(link->mutex);
    if (!link->self) return;
    if (status == DependencyStatus::Available)
      link->self->InitializeFirebase();
    else
      Log::error(std::string("Could not resolve all Firebase dependencies: ") +
                 dependencyStatusName(status));
  });
}

void FB_remote_config::Start() {
  // Counted in real time from the scene's start, which is where its first frame (this one)
  // began. Not in game time from here: that would add the first frame's delta, and game time
  // takes at most a short step after a frame that blocked (a first draw, a slow disk), so
  // either would show Play late.
  const double sceneStart = Time::realtimeExact() - Time::unscaledDeltaTime();
  StartCoroutine(startBtnShowAt(sceneStart + kPlayButtonSeconds));
}

Routine FB_remote_config::startBtnShowAt(double due) {
  double left = due - Time::realtimeExact();
  if (left > 0) {
    // RealSeconds counts in float: rounded down, so that the wait never ends after due.
    float wait = static_cast<float>(left);
    if (wait > left) wait = std::nextafter(wait, 0.0f);
    co_await RealSeconds{wait};
  }
  startBtnShow();
}

void FB_remote_config::OnDestroy() {
  if (!link_) return;
  std::lock_guard l(link_->mutex);
  link_->self = nullptr;
}

void FB_remote_config::dump(nlohmann::json& out) const { out["isVersionChecking"] = isVersionChecking; }

void FB_remote_config::InitializeFirebase() {
  Log::info("Firebase 초기화 완료");
  FetchDataAsync();
}

Task<Done> FB_remote_config::FetchDataAsync() {
  Log::info("Fetching data...");
  RemoteConfigClient& client = *client_;
  Task<Done> fetch = client.fetch(std::chrono::seconds(0));
  client.activate();  // applies to this fetch's values as soon as they are in
  return fetch.continueWithOnMainThread([link = link_](const Task<Done>& ended) {
    std::lock_guard l(link->mutex);
    if (link->self) link->self->FetchComplete(ended);
  });
}

void FB_remote_config::startBtnShow() {
  if (!isVersionChecking && PlayBtn) PlayBtn->SetActive(true);
}

void FB_remote_config::FetchComplete(const Task<Done>& fetchTask) {
  if (fetchTask.isCompletedSuccessfully()) {
    Log::info("Fetch completed successfully!");
    CheckVersion();
    return;
  }
  // A network fault never holds the player back.
  Log::error("Fetch failed: " + Log::printable(fetchTask.error()));
  if (!isVersionChecking && PlayBtn) PlayBtn->SetActive(true);
}

void FB_remote_config::CheckVersion() {
  auto show = [](GameObject* o, bool on) {
    if (o) o->SetActive(on);
  };
  std::optional<bool> should = isShouldUpdate();
  if (!should) return;
  if (*should) {
    isVersionChecking = true;
    show(ShouldUpdate, true);
    show(PlayBtn, false);
    return;
  }
  std::optional<bool> need = isNeedUpdate();
  if (!need) return;
  if (*need) {
    isVersionChecking = true;
    show(LatestUpdate, true);
    show(PlayBtn, false);
    return;
  }
  show(PlayBtn, true);
}

std::optional<bool> FB_remote_config::isShouldUpdate() {
  std::string remote = client_->value("min_version");
  Log::info("최소버전" + Log::printable(remote));
  return compare("min_version", remote);
}

std::optional<bool> FB_remote_config::isNeedUpdate() {
  std::string remote = client_->value("latest_version");
  Log::info("최신버전" + Log::printable(remote));
  Log::info(Application::version());
  return compare("latest_version", remote);
}

std::optional<bool> FB_remote_config::compare(const char* key, const std::string& remote) {
  std::string why;
  std::optional<bool> newer = lumi::isNewerVersion(remote, Application::version(), &why);
  if (!newer)
    Log::warning(std::string("버전을 비교할 수 없습니다 (") + key + " \"" + Log::printable(remote) + "\" / " +
                 Log::printable(Application::version()) + "): " + Log::printable(why));
  return newer;
}

void FB_remote_config::NoUpdate() {
  if (LatestUpdate) LatestUpdate->SetActive(false);
  if (PlayBtn) PlayBtn->SetActive(true);
}
