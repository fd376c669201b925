#pragma once
#include <cstdint>

namespace ll {

// The clocks of one engine. Game time is scaled by `timeScale`; inside a fixed step
// `deltaTime` is the fixed step and `time` the fixed-step clock, as components expect.
struct TimeState {
  double time = 0.0;          // s, scaled game time at the start of this frame
  double fixedTime = 0.0;     // s, scaled game time of the current or last fixed step
  double unscaledTime = 0.0;  // s, real time of the frame loop
  float deltaTime = 0.0f;     // s, scaled duration of this frame
  float unscaledDeltaTime = 0.0f;
  // s, the platform's clock: every frame at its full length, even past `maximumDeltaTime`, for
  // what promises the player seconds on a watch whatever the frame rate (an ad's countdown).
  double realtimeSinceStartup = 0.0;
  float realDeltaTime = 0.0f;     // s, this frame's full length
  float fixedDeltaTime = 0.02f;   // s, physics step
  float maximumDeltaTime = 0.1f;  // s, longest frame the loop accepts before it slows time
  float timeScale = 1.0f;
  std::uint64_t frameCount = 0;
  bool inFixedTimeStep = false;
};

// Static view of the current engine's clocks.
class Time {
 public:
  static float deltaTime();
  static float unscaledDeltaTime();
  static float fixedDeltaTime();
  static double time();
  static double unscaledTime();
  static double realtimeSinceStartup();
  static std::uint64_t frameCount();
  static float timeScale();
  static void setTimeScale(float scale);
  static bool inFixedTimeStep();
};

}  // namespace ll
