#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIControllers.h"
#include "game/BuildList.h"
#include "game/autopilot/PlayerModel.h"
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
    GameObject* panel = scene.Find("TutorialPanel");
    GameObject* label = scene.Find("HintText");
    ASSERT_NE(runner, nullptr);
    ASSERT_NE(ui, nullptr);
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(label, nullptr);
    slide = panel->GetComponent<Animator>();
    hint = label->GetComponent<Text>();
    card.emplace(*panel, *ui);
  }
  void TearDown() override { Log::SetConsoleEnabled(true); }

  void StartRace(game::PlayerModel model = game::PlayerModel::Expert) {
    game::SeatPlayer(model, engine.sceneManager().activeScene(), *runner);
    ui->StartGamePressed();
  }
  // The zone whose box holds the runner's centre, or -1.
  int ZoneAroundTheRunner() const {
    for (std::size_t i = 0; i < zones.size(); ++i) {
      if (Inside(runner->transform().position(), zones[i].volume)) return static_cast<int>(i);
    }
    return -1;
  }
  bool Touches(const game::TutorialZonePlacement& zone) const {
    return Inside(runner->transform().position(), zone.volume, kReach);
  }
  bool ClearOfEveryZone() const {
    return std::none_of(zones.begin(), zones.end(), [this](const auto& zone) { return Touches(zone); });
  }
  // Slid in all the way and still, with the hint of `tutorialNo`.
  bool FullyInWith(int tutorialNo) const {
    return card->Shown() && slide->currentStateName() == "Present" &&
           hint->text == game::TutorialLevels::HintText(tutorialNo);
  }
  bool EndWindowUp() const { return ui->endGameWindow && ui->endGameWindow->gameObject().activeInHierarchy(); }

  Engine engine;
  std::vector<game::TutorialZonePlacement> zones;
  game::PlayerScript* runner = nullptr;
  game::UIManager* ui = nullptr;
  Animator* slide = nullptr;  // the card's "SlideIn" and "SlideOut"
  Text* hint = nullptr;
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
// hidden again; and from a slide after the finish on, unseen (it fades out with the race panel),
// the end window included.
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
      ASSERT_EQ(hint->text, game::TutorialLevels::HintText(z.tutorialNo));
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
      ASSERT_TRUE(card->Invisible()) << "after the finish: " << card->Describe();
    }
  }
  EXPECT_GE(endWindowFor, 1.0f) << "the end window never came";
}

// The move each hint names, and for the moves that last, whether the runner is in the middle of
// one.
struct HintedMove {
  int tutorialNo;
  const char* name;
  int (*count)(const game::MoveTally&);
  bool (*underWay)(const game::PlayerScript&);  // null for a move made in a moment
};

constexpr HintedMove kHintedMoves[] = {
    {0, "jump", [](const game::MoveTally& m) { return m.jumps; }, nullptr},
    {1, "roll", [](const game::MoveTally& m) { return m.slides; }, nullptr},
    {2, "hurdle", [](const game::MoveTally& m) { return m.hurdles; }, nullptr},
    {3, "vault", [](const game::MoveTally& m) { return m.vaults; }, nullptr},
    {4, "wall run", [](const game::MoveTally& m) { return m.wallRuns; },
     [](const game::PlayerScript& r) { return !r.grounded && (r.onLeftWall || r.onRightWall); }},
    {5, "climb", [](const game::MoveTally& m) { return m.climbs; },
     [](const game::PlayerScript& r) { return r.onFrontWall; }},
    {6, "wall jump", [](const game::MoveTally& m) { return m.wallJumps; }, nullptr},
};

const HintedMove& MoveOf(int tutorialNo) {
  return *std::find_if(std::begin(kHintedMoves), std::end(kHintedMoves),
                       [tutorialNo](const HintedMove& m) { return m.tutorialNo == tutorialNo; });
}

class TrainingHintMovesTest : public TrainingHintPanelTest, public ::testing::WithParamInterface<game::PlayerModel> {};

// From the runner's reaching a zone to its reaching the next, every time it starts the move the
// zone names, and every frame of a climb or a wall run, the card is all the way in with that
// move's hint: no zone slides its hint out before its move, nor in too late for it. For the
// autopilot's expert and for a player who merely steers where the hints point.
TEST_P(TrainingHintMovesTest, EveryHintIsFullyInWhileItsMoveIsMade) {
  std::sort(zones.begin(), zones.end(), [](const auto& a, const auto& b) {
    return a.volume.center.z - a.volume.size.z * 0.5f < b.volume.center.z - b.volume.size.z * 0.5f;
  });
  StartRace(GetParam());
  std::size_t next = 0;  // the zone the runner reaches next
  const HintedMove* hinted = nullptr;
  int countBefore = 0;
  std::vector<int> madeIn(zones.size(), 0);  // moves started, per zone
  for (int frame = 0; frame < 60 / kFrameSeconds && !game::GameManager::Instance->gameEnded; ++frame) {
    engine.Tick(kFrameSeconds);
    if (next < zones.size() && Touches(zones[next])) {
      hinted = &MoveOf(zones[next].tutorialNo);
      countBefore = hinted->count(runner->moves);
      ++next;
    }
    if (!hinted) continue;
    const int count = hinted->count(runner->moves);
    const bool started = count > countBefore;
    countBefore = count;
    if (!started && !(hinted->underWay && hinted->underWay(*runner))) continue;
    madeIn[next - 1] += started ? 1 : 0;
    ASSERT_TRUE(FullyInWith(hinted->tutorialNo))
        << hinted->name << " at z " << runner->transform().position().z << ", frame " << frame << ": card "
        << slide->currentStateName() << " reading \"" << hint->text << "\", " << card->Describe();
  }
  ASSERT_TRUE(game::GameManager::Instance->gameEnded);
  EXPECT_EQ(next, zones.size()) << "zones reached";
  for (std::size_t i = 0; i < zones.size(); ++i) {
    EXPECT_GT(madeIn[i], 0) << "no " << MoveOf(zones[i].tutorialNo).name << " in its zone";
  }
}

INSTANTIATE_TEST_SUITE_P(Players, TrainingHintMovesTest,
                         ::testing::Values(game::PlayerModel::Expert, game::PlayerModel::Casual),
                         [](const auto& param) { return std::string(game::PlayerModelName(param.param)); });

}  // namespace
}  // namespace ll::test
