// The waiting screen before a race: a hand drags from side to side under the start button, the
// way a finger steers, and neither lies over the runner and its marker.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "game/BuildList.h"
#include "game/prefabs/RaceInterfacePrefabs.h"
#include "game/ui/UIManager.h"
#include "tests/game/RaceFixture.h"
#include "tests/game/ui/DrawnRunner.h"

namespace ll::test {
namespace {

constexpr float kStepSeconds = 0.02f;

const RectTransform& RectOf(const Scene& scene, const char* name) {
  const GameObject* object = scene.Find(name);
  EXPECT_NE(object, nullptr) << name;
  return *object->GetComponent<RectTransform>();
}

class WaitingScreenTest : public RaceFixture {};

// The fingertip travels the whole track, to one end and the other, and the hand comes back to
// do it again for as long as the screen waits; it is drawn whole while it drags.
TEST_F(WaitingScreenTest, TheHandDragsAlongItsTrackFromSideToSideOverAndOver) {
  Floor();
  game::SpawnRaceInterface(*scene);
  Begin();
  // The waiting screen's own, not the steering prompt's.
  const Transform& hint = RectOf(*scene, "HandHint").transform();
  const RectTransform& hand = *hint.Find("DragHand")->gameObject().GetComponent<RectTransform>();
  const float reach = 0.5f * hint.Find("DragTrack")->gameObject().GetComponent<RectTransform>()->sizeDelta().x;
  ASSERT_GT(reach, 100.0f);
  int sweepsLeft = 0, sweepsRight = 0;
  bool atLeft = false, atRight = false;
  float opaqueTravel = 0.0f;
  for (float t = 0.0f; t < 12.0f; t += kStepSeconds) {
    Frame(kStepSeconds);
    const float x = hand.animatedOffset().x;
    if (x < -0.98f * reach && !atLeft) ++sweepsLeft;
    if (x > 0.98f * reach && !atRight) ++sweepsRight;
    atLeft = x < -0.98f * reach;
    atRight = x > 0.98f * reach;
    EXPECT_GE(x, -reach - 0.01f);
    EXPECT_LE(x, reach + 0.01f);
    if (GroupState::Of(hand.gameObject()).alpha > 0.999f) opaqueTravel = std::max(opaqueTravel, std::abs(x));
  }
  EXPECT_GE(sweepsLeft, 3) << "to the left end in every loop";
  EXPECT_GE(sweepsRight, 3) << "to the right end in every loop";
  EXPECT_GT(opaqueTravel, 0.98f * reach) << "drawn whole at the ends of its drag";
}

// On the phone's screen, in the first level and in one with a full field of eight racers: the
// start button and the hand, all along its drag, leave the runner and its marker in view.
TEST(WaitingScreenOnCoursesTest, TheStartButtonAndTheHandLeaveTheRunnerInView) {
  for (int buildIndex : {2, 6}) {
    SCOPED_TRACE("build index " + std::to_string(buildIndex));
    Log::SetConsoleEnabled(false);
    Engine engine;
    game::InstallBuildList(engine.sceneManager());
    Screen::SetResolution(540, 960);
    ASSERT_TRUE(engine.sceneManager().LoadNow(buildIndex));
    Scene& level = engine.sceneManager().activeScene();
    const game::PlayerScript& runner = *level.FindObjectOfType<game::PlayerScript>();
    Ref<Camera> camera;
    for (float t = 0.0f; t < 4.0f; t += kStepSeconds) {
      engine.Tick(kStepSeconds);
      const std::optional<Rect> drawn = DrawnRunner(runner, camera);
      ASSERT_TRUE(drawn) << "the runner waits in front of the camera";
      // The hint's rect holds the hand's whole drag.
      for (const char* piece : {"StartButton", "HandHint"}) {
        EXPECT_FALSE(RectOf(level, piece).screenRect().Overlaps(*drawn)) << piece << " at " << t << " s";
      }
    }
    Log::SetConsoleEnabled(true);
  }
}

}  // namespace
}  // namespace ll::test
