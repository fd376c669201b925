#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/UIControllers.h"
#include "game/BuildList.h"
#include "game/autopilot/PlayerModel.h"
#include "game/course/HintPanel.h"
#include "game/course/TutorialLevels.h"
#include "game/levels/LevelCatalogue.h"
#include "game/race/GameManager.h"
#include "game/runner/PlayerScript.h"
#include "game/ui/UIManager.h"
#include "tests/game/course/HintPanelProbe.h"

namespace ll::test {
namespace {

constexpr float kFrameSeconds = 0.02f;
// A slide is over this long after the runner's centre crossed into or out of a zone's reach.
constexpr float kSettled = UIAnimationTimings::kHintSlide + 3 * kFrameSeconds;
// How far beyond a zone's faces the runner's capsule can still touch it (radius 0.3, half
// height 0.8), with room to spare.
constexpr Vector3 kReach{0.5f, 1.0f, 0.5f};

bool Inside(Vector3 point, const game::CourseBox& box, Vector3 margin = Vector3{0.0f}) {
  const Vector3 half = box.size * 0.5f + margin;
  const Vector3 d = glm::abs(point - box.center);
  return d.x <= half.x && d.y <= half.y && d.z <= half.z;
}

// The training level as the game opens it (build index 1), raced by the autopilot from the start
// button to the end window, with the hint card watched every frame.
class TrainingHintPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetConsoleEnabled(false);
    game::InstallBuildList(engine.sceneManager());
    const game::LevelLoadResult described = game::DescribeLevel(game::kTrainingBuildIndex);
    ASSERT_TRUE(described) << described.error;
    zones = described.level->tutorialZones;
    ASSERT_EQ(zones.size(), 7u);

    ASSERT_TRUE(engine.sceneManager().LoadNow(game::kTrainingBuildIndex));
    engine.Tick(kFrameSeconds);
    Scene& scene = engine.sceneManager().activeScene();
    runner = scene.FindObjectOfType<game::PlayerScript>();
    ui = scene.FindObjectOfType<game::UIManager>();
    panel = scene.FindObjectOfType<game::HintPanel>();
    ASSERT_NE(runner, nullptr);
    ASSERT_NE(ui, nullptr);
    ASSERT_NE(panel, nullptr);
    card.emplace(*panel, *ui);
  }
  void TearDown() override { Log::SetConsoleEnabled(true); }

  void StartRace() {
    game::SeatPlayer(game::PlayerModel::Expert, engine.sceneManager().activeScene(), *runner);
    ui->StartGamePressed();
  }
  // The zone whose box holds the runner's centre, or -1.
  int ZoneAroundTheRunner() const {
    for (std::size_t i = 0; i < zones.size(); ++i) {
      if (Inside(runner->transform().position(), zones[i].volume)) return static_cast<int>(i);
    }
    return -1;
  }
  bool ClearOfEveryZone() const {
    for (const game::TutorialZonePlacement& zone : zones) {
      if (Inside(runner->transform().position(), zone.volume, kReach)) return false;
    }
    return true;
  }
  bool EndWindowUp() const { return ui->endGameWindow && ui->endGameWindow->gameObject().activeInHierarchy(); }

  Engine engine;
  std::vector<game::TutorialZonePlacement> zones;
  game::PlayerScript* runner = nullptr;
  game::UIManager* ui = nullptr;
  game::HintPanel* panel = nullptr;
  std::optional<HintPanelProbe> card;
};

TEST_F(TrainingHintPanelTest, NoCardShowsOnTheFirstFrameNorBeforeTheStart) {
  EXPECT_TRUE(card->Hidden()) << card->Describe();
  for (int frame = 0; frame < 50; ++frame) {
    engine.Tick(kFrameSeconds);
    ASSERT_TRUE(card->Hidden()) << "frame " << frame << ": " << card->Describe();
  }
}

// Every frame of the race: hidden until the first zone; in each zone, once the slide is over,
// on screen with that zone's hint and clear of the rank label and the top row; between zones
// hidden again; and from a slide after the finish on, hidden, the end window included.
TEST_F(TrainingHintPanelTest, TheCardSlidesInForEachZoneAndAwayBetweenThemAndAtTheFinish) {
  StartRace();
  int zone = -1;
  float inZoneFor = 0.0f, clearFor = 0.0f;
  bool reachedAZone = false;
  std::set<int> readInPlace;
  int hiddenGaps = 0;
  bool wasSettledClear = false;
  for (int frame = 0; frame < 60 / kFrameSeconds && !game::GameManager::Instance->gameEnded; ++frame) {
    engine.Tick(kFrameSeconds);
    const int around = ZoneAroundTheRunner();
    inZoneFor = around >= 0 && around == zone ? inZoneFor + kFrameSeconds : 0.0f;
    zone = around;
    clearFor = ClearOfEveryZone() ? clearFor + kFrameSeconds : 0.0f;
    reachedAZone = reachedAZone || !ClearOfEveryZone();

    if (!reachedAZone) {
      ASSERT_TRUE(card->Hidden()) << "before the first zone, frame " << frame << ": " << card->Describe();
    }
    if (inZoneFor >= kSettled) {
      const game::TutorialZonePlacement& z = zones[static_cast<std::size_t>(zone)];
      ASSERT_TRUE(card->Shown()) << "zone " << zone << ": " << card->Describe();
      ASSERT_EQ(card->Overlapped(), "") << "zone " << zone << ": " << card->Describe();
      ASSERT_EQ(panel->text->text, game::TutorialLevels::HintText(z.tutorialNo));
      readInPlace.insert(zone);
    }
    const bool settledClear = reachedAZone && clearFor >= kSettled;
    if (settledClear) {
      ASSERT_TRUE(card->Hidden()) << "between zones, frame " << frame << ": " << card->Describe();
    }
    if (settledClear && !wasSettledClear) ++hiddenGaps;
    wasSettledClear = settledClear;
  }
  ASSERT_TRUE(game::GameManager::Instance->gameEnded);
  EXPECT_EQ(readInPlace.size(), zones.size()) << "zones whose hint was seen in place";
  EXPECT_EQ(hiddenGaps, static_cast<int>(zones.size())) << "a gap after every zone";

  float sinceTheFinish = 0.0f;
  float endWindowFor = 0.0f;
  for (int frame = 0; frame < 8 / kFrameSeconds && endWindowFor < 1.0f; ++frame) {
    engine.Tick(kFrameSeconds);
    sinceTheFinish += kFrameSeconds;
    if (EndWindowUp()) endWindowFor += kFrameSeconds;
    if (sinceTheFinish >= kSettled) {
      ASSERT_TRUE(card->Hidden()) << "after the finish: " << card->Describe();
    }
  }
  EXPECT_GE(endWindowFor, 1.0f) << "the end window never came";
}

}  // namespace
}  // namespace ll::test
