/*
 * Opens a loading scene, then loads the game scene from there while easing a bar toward its
 * progress. Start empties the bar and launches the coroutine. That steps once per frame until the
 * load is done or the bar is full.
 */
#include "game/Scripts/LoadSc.h"

#include <algorithm>
#include <sstream>

#include "engine/core/Scene.h"
#include "engine/platform/Log.h"
#include "engine/time/Time.h"
#include "engine/ui/Graphic.h"

using namespace eng;

std::string LoadSc::nextScene;

void LoadSc::LoadScene(const std::string& sceneName) {
  nextScene = sceneName;
  SceneManager::LoadScene("LoadScene");
}

void LoadSc::Start() {
  if (progressBar) progressBar->setFillAmount(0.0f);
  StartCoroutine(LoadSceneRoutine());
}

namespace {
// A float as a plain decimal number: "0", "0.9", "0.225".
std::string decimal(float v) {
  std::ostringstream ss;
  ss << v;
  return ss.str();
}
}  // namespace

Routine LoadSc::LoadSceneRoutine() {
  co_await NextFrame{};
  auto op = SceneManager::LoadSceneAsync("GameScene");
  Log::info("Pro :" + decimal(op->progress));
  float timer = 0;
  for (;;) {
    if (op->isDone) co_return;
    co_await NextFrame{};
    timer += Time::deltaTime();
    if (!progressBar) continue;
    float fill = progressBar->fillAmount();
    float t = std::clamp(timer, 0.0f, 1.0f);
    if (op->progress < 0.9f) {
      // With the bar at 0.2, progress 0.6 and timer 0.5, fill becomes 0.2 + 0.4 * 0.5 = 0.4.
      fill = fill + (op->progress - fill) * t;
      progressBar->setFillAmount(fill);
      if (fill >= op->progress) timer = 0;
    } else {
      op->allowSceneActivation = true;
      fill = fill + (1.0f - fill) * t;
      progressBar->setFillAmount(fill);
      // Exact equality is reachable because t is capped at 1, where the whole remaining gap is
      // added.
      if (progressBar->fillAmount() == 1.0f) {
        Log::info("끝!");
        co_return;
      }
    }
  }
}
