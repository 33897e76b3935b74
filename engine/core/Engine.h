#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Services.h"

namespace eng {

// Where in a frame a system runs. Frame order:
//   PollEvents -> (input applied) -> UiEvents -> fixed steps (FixedStep after each step's
//   FixedUpdate) -> work posted to the main thread (MainThread) -> Update -> routines and scheduled calls -> Render -> Present ->
//   end-of-frame routines -> deferred destruction -> pending scene change.
enum class Phase { PollEvents, UiEvents, FixedStep, Render, Present, EndOfFrame };

struct EngineOptions {
  bool headless = true;
  // Fixed frame delta (headless runs): game and real time advance by exactly this much.
  float fixedDelta = 1.0f / 60.0f;
  bool useFixedDelta = true;
  // Real clock in seconds; default steady_clock. Ignored with useFixedDelta unless set.
  std::function<double()> realClock;
};

// The one engine of the process (tests make a fresh one per test): scenes, the frame loop,
// the systems of the presentation layers, and the application notices.
class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& current();
  static bool hasCurrent();

  const EngineOptions& options() const { return options_; }
  // The services of this engine (time, input, the view, preferences, platform pieces).
  Services& services() { return services_; }

  // One whole frame.
  void frame();
  // Frames until quit; returns when the quit notice has been delivered.
  void run();
  void runFrames(int n) {
    for (int i = 0; i < n && !quitDone_; ++i) frame();
  }
  // Frames until game time has advanced by at least seconds.
  void runSeconds(double seconds);

  // Systems of the other engine layers, called in registration order within their phase.
  int addSystem(Phase phase, std::function<void()> fn);
  void removeSystem(int id);

  // Scenes.
  void registerScene(const std::string& name, SceneBuilder builder);
  bool hasScene(const std::string& name) const { return builders_.count(name) != 0; }
  std::vector<std::string> sceneNames() const;
  void loadScene(const std::string& name);
  std::shared_ptr<AsyncOperation> loadSceneAsync(const std::string& name);
  // Builds and activates a scene at once (start-up and tests).
  void loadSceneNow(const std::string& name);
  Scene* activeScene() const { return active_.get(); }
  Scene& persistentScene() { return *persistent_; }
  // The scene that new root objects go to: the one being built, else the active one.
  Scene& targetScene();

  // Application notices.
  void notifyPause(bool paused);
  void requestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  bool quitDone() const { return quitDone_; }
  // Set from a signal handler; the next frame turns it into a quit.
  static void signalQuit();
  // SIGINT and SIGTERM become a quit (with its notice) at the next frame.
  static void installSignalHandlers();

  // Engine-owned routines (the script runner); polled with the components' routines.
  void startEngineRoutine(Routine r);

  // Called by GameObject when objects appear, change shown state or move.
  void refreshActive(GameObject& obj);
  void scheduleDestroy(GameObject& obj);
  void queueStart(Component& c);

  // Idle waiting. Real seconds until the next routine or scheduled call is due: 0 when the
  // next frame has work anyway (a start, a load, a wait for a frame or a condition), infinity
  // when only input or a wake-up can bring any. A loop with nothing to draw blocks this long.
  double secondsUntilWork() const;
  // After the loop slept on purpose, the time that passed counts in full for game time and
  // deadlines at the next frame, though that frame's delta stays the usual one.
  void noteIdleSleep() { sleptOnPurpose_ = true; }
  // Wakes a loop blocked in its idle wait, from any thread (a queue of work for the main
  // thread calls it after adding to the queue). The platform installs how; without one it
  // does nothing.
  static void wakeMainLoop();
  static void setMainLoopWaker(std::function<void()> waker);

 private:
  void advanceClock();
  void runPhase(Phase phase);
  void runStarts();
  // wanted, when given, picks the components the walk calls (the others cost no call).
  using Wanted = bool (*)(const Component&);
  void forEachLiveComponent(const std::function<void(Component&)>& fn, bool activeOnly,
                            Wanted wanted = nullptr);
  void collectComponents(GameObject& root, std::vector<Component*>& out, bool activeOnly,
                         Wanted wanted = nullptr);
  void destroyPending();
  void destroyTree(GameObject& obj);
  void applySceneChange();
  void activate(std::unique_ptr<Scene> scene);
  // A background load's progress: its building, and the art still arriving when it began.
  float asyncProgress() const;
  void pollRoutines(bool endOfFrame);
  void deliverQuit();

  // First member, so ended last: components may use services while they are destroyed.
  Services services_;
  EngineOptions options_;
  std::map<std::string, SceneBuilder> builders_;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  std::unique_ptr<Scene> building_;
  SceneBuild buildTask_;
  std::shared_ptr<AsyncOperation> asyncOp_;
  bool buildFinished_ = false;
  float artShare_ = 0;  // of a background load's progress: the late art's arrival
  std::string pendingLoad_;
  std::vector<std::pair<GameObject*, std::weak_ptr<void>>> pendingDestroy_;
  bool buildingNow_ = false;
  std::vector<std::pair<Component*, std::weak_ptr<void>>> pendingStarts_;
  struct System {
    int id;
    Phase phase;
    std::function<void()> fn;
  };
  std::vector<System> systems_;
  int nextSystem_ = 1;
  std::vector<Routine> engineRoutines_;
  double fixedAccumulator_ = 0;
  double lastClock_ = -1;
  bool quitRequested_ = false;
  bool quitDone_ = false;
  bool sleptOnPurpose_ = false;
};

}  // namespace eng
