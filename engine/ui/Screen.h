#pragma once

namespace ll {

// The size of the window (or the page's canvas) or of the imagined phone screen (headless runs and
// tests), in pixels. The windowed game sets it every frame from its window, and as soon as the
// window changes size; the interface lays itself out from it, in the phone-shaped part of it (see
// PlayArea).
// Each engine has its own screen, the headless phone's until told otherwise.
class Screen {
 public:
  static constexpr int kHeadlessWidth = 1080;   // px, a common portrait phone
  static constexpr int kHeadlessHeight = 1920;  // px

  static int width();
  static int height();
  // Dots per inch; 0 when the platform does not know.
  static float dpi();

  // A size that is not at least one pixel each way is refused with one error line.
  static void SetResolution(int width, int height);
  static void SetDpi(float dpi);

  // Moves on with every change of size, so layouts know when to recompute.
  static unsigned long long version();
};

}  // namespace ll
