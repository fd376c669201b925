/*
 * Checks touches and mouse buttons as game code reads them, frame by frame. Scripted pointer
 * events are queued, each frame turns them into phases, positions and movement, and the static
 * Input calls report that frame's state until the next one. A touch stays listed for one frame
 * after it ends or is cancelled, so the count and the list order lag behind the device by that
 * frame.
 */
#include <gtest/gtest.h>

#include "tests/engine/input/InputTestSupport.h"

namespace ll::test {
namespace {

using PointerTest = InputFixture;

TEST_F(PointerTest, TouchGoesThroughItsPhasesFrameByFrame) {
  input.PointerDown(4, {100.0f, 200.0f});
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  Touch touch = Input::GetTouch(0);
  EXPECT_EQ(touch.fingerId, 4);
  EXPECT_EQ(touch.phase, TouchPhase::Began);
  EXPECT_EQ(touch.position, Vector2(100.0f, 200.0f));
  EXPECT_EQ(touch.deltaPosition, Vector2(0.0f));

  input.PointerMove(4, {130.0f, 190.0f});
  Frame();
  touch = Input::GetTouch(0);
  EXPECT_EQ(touch.phase, TouchPhase::Moved);
  // Movement is measured from the previous frame's position: 130 - 100 = 30 and 190 - 200 = -10.
  EXPECT_EQ(touch.deltaPosition, Vector2(30.0f, -10.0f));

  Frame();
  touch = Input::GetTouch(0);
  EXPECT_EQ(touch.phase, TouchPhase::Stationary);
  EXPECT_EQ(touch.deltaPosition, Vector2(0.0f));
  EXPECT_TRUE(Input::anyPointerDown());

  input.PointerUp(4, {140.0f, 190.0f});
  Frame();
  touch = Input::GetTouch(0);
  // The finger is still listed in its last frame, with its final movement of 140 - 130 = 10, but
  // no longer counts as down.
  EXPECT_EQ(touch.phase, TouchPhase::Ended);
  EXPECT_EQ(touch.deltaPosition, Vector2(10.0f, 0.0f));
  EXPECT_FALSE(Input::anyPointerDown());

  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(PointerTest, TapBetweenFramesBeginsThenEnds) {
  input.PointerDown(0, {10.0f, 10.0f});
  // Both events precede the first frame, so the lift is held back one frame; otherwise game code
  // would not see the touch begin.
  input.PointerUp(0, {10.0f, 10.0f});
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(PointerTest, FingersKeepTheOrderTheyCameDownIn) {
  input.PointerDown(7, {1.0f, 1.0f});
  input.PointerDown(2, {2.0f, 2.0f});
  Frame();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 2);
  input.PointerCancel(7);
  Frame();
  // The cancelled finger keeps index 0 for this frame, and finger 2 moves up only in the next.
  // Follow a finger by its fingerId, not by its index.
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 2);
}

TEST_F(PointerTest, TouchOutOfRangeReadsCancelledWithAnError) {
  const Touch touch = Input::GetTouch(0);
  EXPECT_EQ(touch.fingerId, -1);
  EXPECT_EQ(touch.phase, TouchPhase::Canceled);
  EXPECT_TRUE(log.Contains("Touch 0 asked for while 0 fingers are down; it reads as cancelled", LogLevel::Error));
}

TEST_F(PointerTest, MouseButtonDownAndUpLastOneFrame) {
  input.MouseMove({320.0f, 40.0f});
  input.MouseButtonDown(0);
  // As with a tap, the release waits for the next frame, so the button reads as pressed in this
  // one.
  input.MouseButtonUp(0);
  Frame();
  EXPECT_EQ(Input::mousePosition(), Vector2(320.0f, 40.0f));
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  // Mouse buttons count as pointers here, not just fingers.
  EXPECT_TRUE(Input::anyPointerDown());
  EXPECT_FALSE(Input::GetMouseButton(1));
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::anyPointerDown());
  Frame();
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

TEST_F(PointerTest, MouseButtonThatDoesNotExistReadsReleasedAndLogsOnce) {
  input.MouseButtonDown(9);
  Frame();
  EXPECT_FALSE(Input::GetMouseButton(9));
  EXPECT_FALSE(Input::GetMouseButtonDown(9));
  // The press and both reads name the same missing button, yet they leave one line between them.
  EXPECT_EQ(log.Count("Mouse button 9 does not exist; it reads as released"), 1);
}

}  // namespace
}  // namespace ll::test
