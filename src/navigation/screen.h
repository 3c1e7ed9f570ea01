#pragma once
// Adapts a phone interface to the device's screen: a logical height and a canvas-scaler match
// from the aspect ratio, the API level, and letting the window draw into the display cut-out.

namespace game {

class Screen {
 public:
  /// The reference aspect ratio, 9:16.
  static constexpr float STANDARD_SCREEN_RATIO = 0.5625f;

  /// 1136 on screens at least as wide as 9:16; otherwise 640 over the aspect ratio.
  static float GetLogicScreenHeight();
  /// 1 (match the height) on screens at least as wide as 9:16, 0 (the width) on taller ones.
  static float GetCanvasScalerMatch();
  /// The device's API level.
  static int GetSdkInt();
  /// From API 28 on, posts a task to the device's UI thread that lets the window extend into
  /// cut-outs on the short edges; returns at once.
  static void SetFullScreen();

  /// The logical height for a W x H screen in pixels.
  static float LogicHeightFor(float width, float height);
};

}  // namespace game
