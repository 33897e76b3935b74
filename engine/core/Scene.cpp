// A scene's roots, the building of a scene over frames, and the scene manager's calls on
// the current engine.
#include "engine/core/Scene.h"

#include "engine/core/Engine.h"

namespace eng {

Scene::Scene(std::string name)
    : name_(std::move(name)), container_(std::make_unique<GameObject>("")) {
  // These two marks let GameObject::scene() get from any node back to this scene, and make
  // parent() return null for the roots.
  container_->isContainer_ = true;
  container_->containerScene_ = this;
}
Scene::~Scene() = default;

GameObject& Scene::createRoot(std::string name) {
  GameObject& o = container_->addChild(std::move(name));
  if (Engine::hasCurrent()) Engine::current().refreshActive(o);
  return o;
}

// Looks at direct roots only, hidden ones included, and the first of several namesakes wins;
// find() goes deeper but skips hidden objects.
GameObject* Scene::rootByName(std::string_view name) const {
  for (auto& r : container_->children())
    if (r->name() == name) return r.get();
  return nullptr;
}

GameObject* Scene::find(std::string_view name) const {
  return container_->findShown(name);
}

// ---- SceneManager: the current engine's scenes ----
void SceneManager::registerScene(const std::string& name, SceneBuilder builder) {
  Engine::current().registerScene(name, std::move(builder));
}
void SceneManager::registerPlainScene(const std::string& name, PlainSceneBuilder builder) {
  // The co_return makes this lambda a coroutine, so b runs whole on the first step(), not when the
  // builder is called. b lives in the lambda and s is a reference: both must outlive the
  // SceneBuild.
  Engine::current().registerScene(name, [b = std::move(builder)](Scene& s) -> SceneBuild {
    b(s);
    co_return;
  });
}
bool SceneManager::hasScene(const std::string& name) {
  return Engine::current().hasScene(name);
}
std::vector<std::string> SceneManager::sceneNames() {
  return Engine::current().sceneNames();
}
void SceneManager::LoadScene(const std::string& name) {
  Engine::current().loadScene(name);
}
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
  return Engine::current().loadSceneAsync(name);
}
Scene* SceneManager::GetActiveScene() {
  return Engine::current().activeScene();
}
std::string SceneManager::activeSceneName() {
  Scene* s = GetActiveScene();
  return s ? s->name() : std::string{};
}

// An exception in the builder is caught into the promise and ends the coroutine, so it is rethrown
// here, to whoever drives the build. done() is true from then on, and further steps do nothing.
void SceneBuild::step() {
  if (done()) return;
  h_.resume();
  if (h_.done() && h_.promise().error) std::rethrow_exception(h_.promise().error);
}

}  // namespace eng
