#pragma once

namespace eng {

// Frame timing. The clock is read once per frame by the engine; everything here is the
// value for the current frame of the current engine.
class Time {
 public:
  static float time() { return static_cast<float>(s().time); }
  static float deltaTime() { return s().delta; }
  static float unscaledTime() { return static_cast<float>(s().realtime); }
  static float unscaledDeltaTime() { return s().unscaledDelta; }
  static float realtimeSinceStartup() { return static_cast<float>(s().realtime); }
  static float fixedDeltaTime() { return s().fixedDelta; }
  static float timeScale() { return s().timeScale; }
  static void setTimeScale(float v) { s().timeScale = v < 0 ? 0 : v; }
  static long long frameCount() { return s().frame; }

  static double timeExact() { return s().time; }
  static double realtimeExact() { return s().realtime; }

 private:
  friend class Engine;  // advances the clock
  struct State {
    double time = 0;
    double realtime = 0;
    float delta = 0;
    float unscaledDelta = 0;
    float fixedDelta = 0.02f;
    float timeScale = 1;
    long long frame = 0;
  };
  static State& s();
};

}  // namespace eng
