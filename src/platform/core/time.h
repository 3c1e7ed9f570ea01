#pragma once
// The engine's clocks: scaled game time (stopped by a time scale of 0), unscaled and real time,
// the fixed physics step, and frame counting.

#include <cstdint>

namespace platform {

/// The clock values of one engine; the frame loop writes them, `Time` reads them.
struct TimeState {
  double time = 0;              // scaled seconds since start, at the start of this frame
  double unscaledTime = 0;      // unscaled seconds since start, at the start of this frame
  double realtime = 0;          // real seconds since start, advanced as the frame is stepped
  double fixedTime = 0;         // scaled seconds at the current or last fixed step
  float deltaTime = 0;          // scaled length of this frame (clamped by maximumDeltaTime)
  float unscaledDeltaTime = 0;  // real length of this frame
  float fixedDeltaTime = 0.02f;
  float timeScale = 1;
  float maximumDeltaTime = 1.0f / 3.0f;
  double fixedAccumulator = 0;
  std::int64_t frameCount = 0;
  std::int64_t fixedStepCount = 0;
  int targetFrameRate = -1;
  bool inFixedStep = false;
};

/// Read access to the current engine's clocks, and the settings game code may change.
class Time {
 public:
  /// Scaled seconds since start (at the start of the frame, or of the fixed step in FixedUpdate).
  static float GetTime();
  /// Scaled length of this frame; inside a fixed step, the fixed step length.
  static float GetDeltaTime();
  static float GetUnscaledDeltaTime();
  static float GetUnscaledTime();
  /// Real seconds since the engine started; advances even while the time scale is 0.
  static float GetRealtimeSinceStartup();
  static float GetFixedTime();
  static float GetFixedDeltaTime();
  static void SetFixedDeltaTime(float seconds);
  /// 1 is normal speed; 0 stops scaled time and fixed steps.
  static float GetTimeScale();
  static void SetTimeScale(float scale);
  static std::int64_t GetFrameCount();
  /// Frames per second the window loop aims for; -1 means as fast as the display allows.
  static int GetTargetFrameRate();
  static void SetTargetFrameRate(int fps);
  /// The longest scaled frame the loop accepts; longer frames are cut to it.
  static float GetMaximumDeltaTime();
  static void SetMaximumDeltaTime(float seconds);
};

}  // namespace platform
