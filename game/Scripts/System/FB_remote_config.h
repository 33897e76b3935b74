#pragma once
#include <memory>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Task.h"
#include "engine/time/Routine.h"

namespace eng {
class RemoteConfigClient;
}

// The menu's update check: asks the remote settings for "min_version" and "latest_version"
// and compares them with the game's own version. Older than "min_version": the required
// prompt and no Play button; older than "latest_version": the optional prompt, which the
// player can dismiss; otherwise the Play button. The Play button shows 3 seconds after the
// scene starts at the latest, unless a prompt has been shown.
class FB_remote_config : public eng::Component {
  ENG_COMPONENT(FB_remote_config)
 public:
  eng::GameObject* ShouldUpdate = nullptr;
  eng::GameObject* LatestUpdate = nullptr;
  eng::GameObject* PlayBtn = nullptr;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void dump(nlohmann::json& out) const override;

  // Starts the fetch and the activation; the returned task ends after FetchComplete ran on the
  // main thread.
  eng::Task<eng::Done> FetchDataAsync();
  // The optional prompt's dismiss control: hides it and shows the Play button.
  void NoUpdate();

  bool versionChecking() const { return isVersionChecking; }

 private:
  // What the client's threads hold instead of the component: null once it is destroyed.
  struct Link;

  // How long after the scene's start the Play button shows at the latest.
  static constexpr double kPlayButtonSeconds = 3.0;

  void InitializeFirebase();
  // startBtnShow once the real clock reaches due.
  eng::Routine startBtnShowAt(double due);
  void startBtnShow();
  void FetchComplete(const eng::Task<eng::Done>& fetchTask);
  void CheckVersion();
  std::optional<bool> isShouldUpdate();
  std::optional<bool> isNeedUpdate();
  std::optional<bool> compare(const char* key, const std::string& remote);

  bool isVersionChecking = false;
  std::shared_ptr<Link> link_;
  // The engine's client, taken on the main thread: the fetch may start on a thread of the
  // client, where the engine's services are not to be looked up.
  eng::RemoteConfigClient* client_ = nullptr;
};
