#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/ui/Text.h"
#include "game/course/TutorialLevels.h"
#include "game/prefabs/CoursePrefabs.h"
#include "tests/game/course/CourseTestSupport.h"

namespace ll::test {
namespace {

// A hint panel whose controller only holds the two triggers, so a fired trigger stays set until
// the test looks.
std::shared_ptr<const AnimatorController> PanelController() {
  AnimatorController::Builder b("HintPanel");
  b.AddTrigger("SlideIn").AddTrigger("SlideOut");
  b.AddState("Panel");
  return b.Build();
}

class TutorialLevelsTest : public CourseFixture {
 protected:
  void SetUp() override {
    Floor();
    GameObject& panel = scene->CreateGameObject("HintPanel");
    animator = &panel.AddComponent<Animator>();
    animator->setRuntimeAnimatorController(PanelController());
    hint = &panel.AddComponent<Text>();
    hint->text = "Old hint";
  }
  game::TutorialLevels& Zone(int number, Vector3 center = {0, 1, 150}) {
    return game::SpawnTutorialZone(*scene, center, {12, 2, 2}, number, *animator, *hint);
  }
  Animator* animator = nullptr;
  Text* hint = nullptr;
};

TEST_F(TutorialLevelsTest, EachZoneNamesItsMove) {
  const char* expected[] = {"Auto Jump",     "Auto Roll",  "Auto Jump Over", "Auto Vault",
                            "Auto Wall Run", "Auto Climb", "Wall Jump"};
  std::vector<game::TutorialLevels*> zones;
  for (int n = 0; n < 7; ++n) zones.push_back(&Zone(n));
  game::TutorialLevels& noHint = Zone(7);
  game::TutorialLevels& negative = Zone(-1);
  Begin();
  for (int n = 0; n < 7; ++n) {
    animator->ResetTrigger("SlideIn");
    zones[static_cast<std::size_t>(n)]->OnTriggerEnter(collider(runner()));
    EXPECT_EQ(hint->text, expected[n]);
    EXPECT_TRUE(animator->GetBool("SlideIn")) << n;
  }
  for (game::TutorialLevels* zone : {&noHint, &negative}) {
    animator->ResetTrigger("SlideIn");
    zone->OnTriggerEnter(collider(runner()));
    EXPECT_EQ(hint->text, "Wall Jump");  // the panel slides in with the text it had
    EXPECT_TRUE(animator->GetBool("SlideIn"));
  }
}

TEST_F(TutorialLevelsTest, LeavingSlidesThePanelOut) {
  game::TutorialLevels& zone = Zone(3);
  Begin();
  zone.OnTriggerExit(collider(runner()));
  EXPECT_TRUE(animator->GetBool("SlideOut"));
  EXPECT_FALSE(animator->GetBool("SlideIn"));
  EXPECT_EQ(hint->text, "Old hint");
}

TEST_F(TutorialLevelsTest, RivalsChangeNothing) {
  game::TutorialLevels& zone = Zone(2);
  Begin({.rivalStarts = {{3, 0.8f, 0}}});
  zone.OnTriggerEnter(collider(rival()));
  zone.OnTriggerExit(collider(rival()));
  EXPECT_FALSE(animator->GetBool("SlideIn"));
  EXPECT_FALSE(animator->GetBool("SlideOut"));
  EXPECT_EQ(hint->text, "Old hint");
}

// Two overlapping zones: the runner runs into both, the panel is told twice and shows the last.
TEST_F(TutorialLevelsTest, OverlappingZonesShowTheHintEnteredLast) {
  Zone(0, {0, 1, 4});
  Zone(5, {0, 1, 5});
  Begin();
  StartRace();
  int slideIns = 0;
  for (int i = 0; i < 60; ++i) {
    Steps(1);
    if (animator->GetBool("SlideIn")) {
      ++slideIns;
      animator->ResetTrigger("SlideIn");
    }
  }
  EXPECT_EQ(slideIns, 2);
  EXPECT_EQ(hint->text, "Auto Climb");
  EXPECT_TRUE(animator->GetBool("SlideOut"));
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);  // tutorial zones leave the game's speed alone
}

}  // namespace
}  // namespace ll::test
