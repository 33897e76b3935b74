#include "engine/core/Engine.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <limits>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "engine/input/Input.h"
#include "engine/platform/Log.h"
#include "engine/platform/MainThread.h"
#include "engine/render/LateArt.h"
#include "engine/time/Time.h"

namespace eng {
namespace {
Engine* g_current = nullptr;
std::atomic<bool> g_signalQuit{false};
std::mutex g_wakerMutex;
std::function<void()> g_waker;

double steadySeconds() {
  using namespace std::chrono;
  static const auto start = steady_clock::now();
  return duration<double>(steady_clock::now() - start).count();
}
}  // namespace

Engine::Engine(EngineOptions options) : options_(std::move(options)) {
  if (g_current) throw std::logic_error("only one Engine may exist at a time");
  g_current = this;
  g_signalQuit = false;
  MainThread::clear();  // work meant for an earlier engine's objects
  // Work posted from another thread ends the loop's idle wait.
  MainThread::setWakeHandler([] { wakeMainLoop(); });
  active_ = std::make_unique<Scene>("");
  active_->live_ = true;
  persistent_ = std::make_unique<Scene>("DontDestroyOnLoad");
  persistent_->live_ = true;
}

Engine::~Engine() {
  // Components may look at the engine while they are destroyed.
  asyncOp_.reset();
  buildTask_ = SceneBuild{};
  building_.reset();
  if (active_) destroyTree(active_->container());
  active_.reset();
  if (persistent_) destroyTree(persistent_->container());
  persistent_.reset();
  engineRoutines_.clear();
  MainThread::setWakeHandler(nullptr);
  MainThread::clear();
  // The services end while the engine is still the current one: a double or a platform
  // piece may look at the engine as it ends.
  services_.clear();
  g_current = nullptr;
}

Engine& Engine::current() {
  if (!g_current) throw std::logic_error("no Engine");
  return *g_current;
}
bool Engine::hasCurrent() { return g_current != nullptr; }

Services& Component::services() const {
  return Engine::current().services();
}
Services& Scene::services() const {
  return Engine::current().services();
}
void Engine::signalQuit() { g_signalQuit = true; }

namespace {
int g_signalPipe[2] = {-1, -1};

extern "C" void onQuitSignal(int) {
  g_signalQuit = true;
  // A loop blocked in its idle wait must see the quit: a thread of our own wakes it, since
  // a signal handler may call almost nothing itself (write is one of the few).
  if (g_signalPipe[1] >= 0) {
    // A full pipe already holds a wake-up, so a failed write loses nothing.
    char b = 1;
    [[maybe_unused]] ssize_t written = ::write(g_signalPipe[1], &b, 1);
  }
}
}  // namespace

void Engine::installSignalHandlers() {
  static std::once_flag started;
  std::call_once(started, [] {
    if (::pipe(g_signalPipe) != 0) return;
    std::thread([] {
      for (char b;;) {
        ssize_t n = ::read(g_signalPipe[0], &b, 1);
        if (n > 0) wakeMainLoop();
        else if (n == 0 || errno != EINTR) break;
      }
    }).detach();
  });
  struct sigaction sa {};
  sa.sa_handler = onQuitSignal;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
}

int Engine::addSystem(Phase phase, std::function<void()> fn) {
  systems_.push_back({nextSystem_, phase, std::move(fn)});
  return nextSystem_++;
}
void Engine::removeSystem(int id) {
  std::erase_if(systems_, [id](const System& s) { return s.id == id; });
}
void Engine::runPhase(Phase phase) {
  // Copy: a system may add or remove systems.
  auto systems = systems_;
  for (auto& s : systems)
    if (s.phase == phase) s.fn();
}

// ---- scenes ----
void Engine::registerScene(const std::string& name, SceneBuilder builder) {
  builders_[name] = std::move(builder);
}
std::vector<std::string> Engine::sceneNames() const {
  std::vector<std::string> out;
  for (auto& [n, b] : builders_) out.push_back(n);
  return out;
}
void Engine::loadScene(const std::string& name) {
  if (!hasScene(name)) {
    Log::error("scene '" + name + "' is not registered");
    return;
  }
  pendingLoad_ = name;
}
std::shared_ptr<AsyncOperation> Engine::loadSceneAsync(const std::string& name) {
  auto op = std::make_shared<AsyncOperation>();
  if (!hasScene(name)) {
    Log::error("scene '" + name + "' is not registered");
    return op;  // never completes, as a missing scene would not
  }
  building_ = std::make_unique<Scene>(name);
  buildTask_ = builders_[name](*building_);  // suspended at its start: nothing built yet
  buildFinished_ = false;
  // Art still on its way (a browser fetching the rest after the menu) is most of the wait:
  // the scene becomes active only once it is all there.
  const LateArt* late = services_.find<LateArt>();
  artShare_ = late && !late->complete() ? 0.9f : 0.0f;
  asyncOp_ = op;
  return op;
}

float Engine::asyncProgress() const {
  const LateArt* late = services_.find<LateArt>();
  const bool artThere = !late || late->complete();
  if (buildFinished_ && artThere) return 0.9f;
  float built = buildFinished_ ? 1.0f : std::clamp(buildTask_.progress(), 0.0f, 1.0f);
  float art = artThere ? 1.0f : late->progress();
  // Short of 0.9 until both are done: 0.9 means that only the activation is left.
  return std::min(0.9f * ((1 - artShare_) * built + artShare_ * art), artThere ? 0.9f : 0.899f);
}
void Engine::loadSceneNow(const std::string& name) {
  pendingLoad_ = name;
  applySceneChange();
}
Scene& Engine::targetScene() { return (buildingNow_ && building_) ? *building_ : *active_; }

void Engine::activate(std::unique_ptr<Scene> scene) {
  // The old scene dies with its components and their routines.
  if (active_) destroyTree(active_->container());
  pendingStarts_.clear();
  active_ = std::move(scene);
  active_->live_ = true;
  // Every component is awoken before any starts; Start comes in the next frame.
  refreshActive(active_->container());
}

void Engine::applySceneChange() {
  if (!pendingLoad_.empty()) {
    std::string name = std::exchange(pendingLoad_, {});
    // A plain load replaces any background load in progress.
    asyncOp_.reset();
    buildTask_ = SceneBuild{};
    building_.reset();
    auto scene = std::make_unique<Scene>(name);
    building_ = std::move(scene);
    buildingNow_ = true;
    try {
      SceneBuild build = builders_[name](*building_);
      build.runToEnd();
    } catch (...) {
      buildingNow_ = false;
      throw;
    }
    buildingNow_ = false;
    scene = std::move(building_);
    activate(std::move(scene));
    return;
  }
  if (!asyncOp_) return;
  if (!buildFinished_) {
    buildingNow_ = true;
    try {
      buildTask_.step();
    } catch (...) {
      buildingNow_ = false;
      throw;
    }
    buildingNow_ = false;
    if (buildTask_.done()) buildFinished_ = true;
    asyncOp_->progress = asyncProgress();
    return;  // activation comes at the earliest in the next frame
  }
  if (asyncOp_->progress < 0.9f) {
    // Built, and waiting for the art: activation comes in the frame after the last file.
    asyncOp_->progress = asyncProgress();
    return;
  }
  if (!asyncOp_->allowSceneActivation) return;
  auto op = std::move(asyncOp_);
  buildTask_ = SceneBuild{};
  activate(std::move(building_));
  op->progress = 1.0f;
  op->isDone = true;
}

// ---- lifecycle ----
void Engine::refreshActive(GameObject& obj) {
  if (!obj.live()) return;
  // Awake every newly shown component of the subtree first, then enable/disable.
  std::vector<Component*> toWake;
  std::vector<std::pair<Component*, bool>> toSwitch;
  bool rootActive = obj.isContainer_ || obj.activeInHierarchy();
  std::vector<std::pair<GameObject*, bool>> work{{&obj, rootActive}};
  while (!work.empty()) {
    auto [o, active] = work.back();
    work.pop_back();
    for (auto& c : o->components_) {
      if (c->destroyed_) continue;
      if (active && !c->awoken_) toWake.push_back(c.get());
      bool want = active && c->enabled;
      if (want != c->enabledState_) toSwitch.push_back({c.get(), want});
    }
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it)
      work.push_back({it->get(), active && (*it)->active_});
  }
  // Hooks may change the tree; the weak tokens tell which components are still there.
  std::vector<std::weak_ptr<void>> wakeTokens;
  for (auto* c : toWake) wakeTokens.push_back(c->life_);
  for (size_t i = 0; i < toWake.size(); ++i) {
    if (wakeTokens[i].expired() || toWake[i]->awoken_) continue;
    toWake[i]->awoken_ = true;
    toWake[i]->Awake();
  }
  std::vector<std::weak_ptr<void>> switchTokens;
  for (auto& [c, want] : toSwitch) switchTokens.push_back(c->life_);
  for (size_t i = 0; i < toSwitch.size(); ++i) {
    auto [c, want] = toSwitch[i];
    if (switchTokens[i].expired() || c->enabledState_ == want || !c->awoken_) continue;
    c->enabledState_ = want;
    if (want) {
      c->OnEnable();
      if (!c->started_) queueStart(*c);
    } else {
      c->OnDisable();
    }
  }
}

void Engine::queueStart(Component& c) { pendingStarts_.push_back({&c, c.life_}); }

void Engine::runStarts() {
  // Starts may create objects that need starting too.
  for (size_t i = 0; i < pendingStarts_.size(); ++i) {
    auto [c, token] = pendingStarts_[i];
    if (token.expired() || c->started_ || !c->enabledState_) continue;
    c->started_ = true;
    c->Start();
  }
  pendingStarts_.clear();
}

void Engine::scheduleDestroy(GameObject& obj) {
  obj.pendingDestroy_ = true;
  pendingDestroy_.push_back({&obj, obj.life_});
}

void Engine::destroyTree(GameObject& obj) {
  std::vector<Component*> comps;
  collectComponents(obj, comps, false);
  std::vector<std::weak_ptr<void>> tokens;
  for (auto* c : comps) tokens.push_back(c->life_);
  for (size_t i = 0; i < comps.size(); ++i) {
    Component* c = comps[i];
    if (tokens[i].expired() || c->destroyed_) continue;
    if (c->enabledState_) {
      c->enabledState_ = false;
      c->OnDisable();
    }
    c->destroyed_ = true;
    c->StopAllCoroutines();
    c->invokes_.clear();
    if (c->awoken_) c->OnDestroy();
  }
  if (obj.isContainer_) {
    obj.children_.clear();
  } else {
    auto self = obj.detach();  // freed here
  }
}

void Engine::destroyPending() {
  if (pendingDestroy_.empty()) return;
  auto list = std::move(pendingDestroy_);
  pendingDestroy_.clear();
  // Objects under another pending one go with it.
  std::vector<GameObject*> tops;
  for (auto& [o, token] : list) {
    if (token.expired()) continue;
    bool covered = false;
    for (GameObject* a = o->parent_; a; a = a->parent_)
      if (a->pendingDestroy_) covered = true;
    if (!covered) tops.push_back(o);
  }
  for (GameObject* o : tops) destroyTree(*o);
}

void Engine::collectComponents(GameObject& root, std::vector<Component*>& out, bool activeOnly,
                               Wanted wanted) {
  if (activeOnly && !root.isContainer_ && !root.active_) return;
  for (auto& c : root.components_)
    if (!wanted || wanted(*c)) out.push_back(c.get());
  for (auto& ch : root.children_) collectComponents(*ch, out, activeOnly, wanted);
}

void Engine::forEachLiveComponent(const std::function<void(Component&)>& fn, bool activeOnly,
                                  Wanted wanted) {
  std::vector<Component*> comps;
  collectComponents(persistent_->container(), comps, activeOnly, wanted);
  if (active_) collectComponents(active_->container(), comps, activeOnly, wanted);
  std::vector<std::weak_ptr<void>> tokens;
  tokens.reserve(comps.size());
  for (auto* c : comps) tokens.push_back(c->life_);
  for (size_t i = 0; i < comps.size(); ++i)
    if (!tokens[i].expired() && !comps[i]->destroyed_) fn(*comps[i]);
}

void Engine::pollRoutines(bool endOfFrame) {
  // Routines and calls started during the walk cannot be due before the next frame, so the
  // components that have none when it begins are left out.
  forEachLiveComponent(
      [&](Component& c) {
        if (!c.routines_.empty()) c.pollRoutines(endOfFrame);
        if (!endOfFrame) c.runDueInvokes();
      },
      false, [](const Component& c) { return !c.routines_.empty() || !c.invokes_.empty(); });
  for (size_t i = 0; i < engineRoutines_.size(); ++i) engineRoutines_[i].poll(endOfFrame);
  std::erase_if(engineRoutines_, [](const Routine& r) { return r.done(); });
}

void Engine::startEngineRoutine(Routine r) {
  r.start();
  if (!r.done()) engineRoutines_.push_back(std::move(r));
}

// ---- notices ----
void Engine::notifyPause(bool paused) {
  forEachLiveComponent(
      [&](Component& c) {
        if (c.awoken_) c.OnApplicationPause(paused);
      },
      false);
}

void Engine::deliverQuit() {
  forEachLiveComponent(
      [&](Component& c) {
        if (c.awoken_) c.OnApplicationQuit();
      },
      false);
  quitDone_ = true;
}

// ---- idle ----
double Engine::secondsUntilWork() const {
  if (!pendingStarts_.empty() || !pendingLoad_.empty() || asyncOp_ || !pendingDestroy_.empty() ||
      quitRequested_ || g_signalQuit || MainThread::pending() > 0)
    return 0;
  double soonest = std::numeric_limits<double>::infinity();
  const float scale = Time::timeScale();
  const double now = Time::timeExact();
  std::vector<GameObject*> stack{&persistent_->container()};
  if (active_) stack.push_back(&active_->container());
  while (!stack.empty() && soonest > 0) {
    GameObject* o = stack.back();
    stack.pop_back();
    for (auto& c : o->components_) {
      if (c->destroyed_) continue;
      for (auto& slot : c->routines_)
        if (!slot->stopped && !slot->routine.done())
          soonest = std::min(soonest, slot->routine.secondsUntilReady());
      for (auto& call : c->invokes_)
        if (scale > 0) soonest = std::min(soonest, std::max(0.0, (call.due - now) / scale));
    }
    for (auto& ch : o->children_) stack.push_back(ch.get());
  }
  for (const Routine& r : engineRoutines_)
    if (!r.done()) soonest = std::min(soonest, r.secondsUntilReady());
  return soonest;
}

void Engine::wakeMainLoop() {
  std::lock_guard<std::mutex> lock(g_wakerMutex);
  if (g_waker) g_waker();
}

void Engine::setMainLoopWaker(std::function<void()> waker) {
  std::lock_guard<std::mutex> lock(g_wakerMutex);
  g_waker = std::move(waker);
}

// ---- the frame ----
void Engine::advanceClock() {
  auto& t = Time::s();
  float unscaled;
  if (options_.useFixedDelta) {
    unscaled = options_.fixedDelta;
    t.realtime = options_.realClock ? options_.realClock() : t.realtime + unscaled;
  } else {
    double now = options_.realClock ? options_.realClock() : steadySeconds();
    if (lastClock_ < 0) lastClock_ = now - options_.fixedDelta;
    // A long stall (debugger, suspended window) must not make one giant step.
    double elapsed = std::max(0.0, now - lastClock_);
    unscaled = static_cast<float>(std::min(elapsed, 0.1));
    // A wait the loop chose passes in full, so that what was due at its end is due now.
    if (sleptOnPurpose_) t.time += (elapsed - unscaled) * t.timeScale;
    lastClock_ = now;
    t.realtime = now;
  }
  sleptOnPurpose_ = false;
  t.unscaledDelta = unscaled;
  t.delta = unscaled * t.timeScale;
  t.time += t.delta;
  t.frame += 1;
}

void Engine::frame() {
  if (quitDone_) return;
  if (g_signalQuit.exchange(false)) requestQuit();
  advanceClock();

  runPhase(Phase::PollEvents);
  Input::beginFrame();
  runStarts();
  runPhase(Phase::UiEvents);

  fixedAccumulator_ += Time::deltaTime();
  const double fixed = Time::fixedDeltaTime();
  int steps = 0;
  while (fixedAccumulator_ + 1e-9 >= fixed && steps < 8) {
    fixedAccumulator_ -= fixed;
    ++steps;
    forEachLiveComponent(
        [](Component& c) {
          if (c.enabledState_ && c.started_) c.FixedUpdate();
        },
        true, [](const Component& c) { return (c.frameHooks() & Component::kFixedUpdateHook) != 0; });
    runPhase(Phase::FixedStep);
  }
  if (steps == 8) fixedAccumulator_ = 0;

  runStarts();
  MainThread::drain();  // what other threads handed over, such as an ended settings fetch
  forEachLiveComponent(
      [](Component& c) {
        if (c.enabledState_ && c.started_) c.Update();
      },
      true, [](const Component& c) { return (c.frameHooks() & Component::kUpdateHook) != 0; });

  pollRoutines(false);
  runPhase(Phase::Render);
  runPhase(Phase::Present);
  pollRoutines(true);
  runPhase(Phase::EndOfFrame);

  destroyPending();
  applySceneChange();

  if (quitRequested_) deliverQuit();
}

void Engine::run() {
  while (!quitDone_) frame();
}

void Engine::runSeconds(double seconds) {
  double end = Time::timeExact() + seconds - 1e-9;
  while (!quitDone_ && Time::timeExact() < end) frame();
}

}  // namespace eng
