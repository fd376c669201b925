#include <cmath>

#include "engine/physics/BoxCollider.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/course/DistanceMeter.h"
#include "game/course/EndFlag.h"
#include "game/prefabs/CoursePrefabs.h"
#include "tests/game/course/CourseTestSupport.h"

namespace ll::test {
namespace {

constexpr float kFlagZ = 100.0f;
constexpr float kHeight = 0.8f;  // racers' centres and the flag share it, so distances are along Z

// A runner and five rivals held still by kinematic bodies, placed at exact distances from the flag.
class EndFlagTest : public CourseFixture {
 protected:
  void SetUp() override {
    Floor();
    Begin({.rivalStarts = {{-4, kHeight, 0}, {-2, kHeight, 0}, {2, kHeight, 0}, {4, kHeight, 0}, {5, kHeight, 0}}});
    levelInfo = &MakePrimaryUi();
    for (Component* racer : racers()) body(*racer).isKinematic = true;
    for (Component* racer : racers()) Place(*racer, 100, racer->transform().position().x);
    bar = &game::SpawnProgressBar(*scene);
    flag = &game::SpawnEndFlag(*scene, {0, kHeight, kFlagZ}, {12, 3, 1}, *race.racers);
    Frame();
  }
  Text& MakePrimaryUi() {
    GameObject& ui = scene->CreateGameObject("Primary UI");
    GameObject& label = scene->CreateGameObject("LevelInfo", &ui.transform());
    Text& text = label.AddComponent<Text>();
    text.text = "Level 1";
    return text;
  }
  std::vector<Component*> racers() {
    std::vector<Component*> all{&runner()};
    for (std::size_t i = 0; i < race.rivals.size(); ++i) all.push_back(&rival(i));
    return all;
  }
  // At `distance` from the flag, `x` to the side (which changes the distance a little).
  void Place(Component& racer, float distance, float x = 0.0f) {
    racer.transform().setPosition({x, kHeight, kFlagZ - distance});
  }
  game::DistanceMeter& meter(Component& racer) { return *racer.GetComponent<game::DistanceMeter>(); }
  int rank(Component& racer) { return meter(racer).positionInRace; }
  std::string label(Component& racer) { return meter(racer).playerPos->text; }
  // Ranks every racer, then lets the labels catch up.
  void Rank() { Frames(2); }

  Text* levelInfo = nullptr;
  Slider* bar = nullptr;
  game::EndFlag* flag = nullptr;
};

TEST_F(EndFlagTest, RanksEveryRacerByDistanceAndLabelsIt) {
  const float distances[] = {30, 10, 50, 20, 70, 5};  // runner, rivals 0..4
  const int expected[] = {4, 2, 5, 3, 6, 1};
  const char* texts[] = {"4th", "2nd", "5th", "3rd", "6th", "1st"};
  std::vector<Component*> all = racers();
  for (std::size_t i = 0; i < all.size(); ++i) Place(*all[i], distances[i], all[i]->transform().position().x);
  Rank();
  for (std::size_t i = 0; i < all.size(); ++i) {
    SCOPED_TRACE(all[i]->gameObject().name());
    EXPECT_EQ(rank(*all[i]), expected[i]);
    EXPECT_EQ(label(*all[i]), texts[i]);
    EXPECT_NEAR(meter(*all[i]).distance, glm::distance(all[i]->transform().position(), flag->transform().position()),
                1e-4f);
  }
  // The runner without a label of its own shows its rank on the race screen's level text.
  EXPECT_EQ(meter(runner()).playerPos.get(), levelInfo);
  EXPECT_EQ(levelInfo->text, "4th");
}

TEST_F(EndFlagTest, ListHoldsEveryRacerInContainerOrderAtStart) {
  ASSERT_EQ(flag->distanceFromtheEnd.size(), 6u);
  EXPECT_EQ(flag->player.get(), &runner());
  EXPECT_FLOAT_EQ(flag->distanceBeweenPlayerAtStart, 100.0f);
  EXPECT_EQ(flag->progressSlider.get(), bar);
}

TEST_F(EndFlagTest, ArrivingRivalLeavesTheCourseAndKeepsItsRank) {
  Place(rival(2), 1, 2);
  Rank();
  ASSERT_EQ(rank(rival(2)), 1);
  flag->OnTriggerEnter(collider(rival(2)));
  EXPECT_EQ(flag->startPos, 1);
  EXPECT_FALSE(rival(2).gameObject().activeSelf());
  EXPECT_EQ(flag->distanceFromtheEnd.size(), 6u);
  const float frozen = meter(rival(2)).distance;
  Place(runner(), 3);
  Rank();
  EXPECT_EQ(rank(rival(2)), 1);
  EXPECT_EQ(meter(rival(2)).distance, frozen);
  EXPECT_EQ(rank(runner()), 2);
}

// Three finished rivals: the nearest racer on the course is 4th and their labels stay as they were.
TEST_F(EndFlagTest, FinishedRivalsFreezeAtTheFront) {
  for (std::size_t i = 0; i < 3; ++i) Place(rival(i), 1.0f + static_cast<float>(i));
  Rank();
  for (std::size_t i = 0; i < 3; ++i) flag->OnTriggerEnter(collider(rival(i)));
  ASSERT_EQ(flag->startPos, 3);
  const std::string frozenLabels[] = {label(rival(0)), label(rival(1)), label(rival(2))};
  Place(rival(3), 4.5f, 4);
  Place(runner(), 40);
  Rank();
  EXPECT_EQ(rank(rival(3)), 4);
  EXPECT_EQ(label(rival(3)), "4th");
  EXPECT_EQ(rank(runner()), 5);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(rank(rival(i)), static_cast<int>(i) + 1);
    EXPECT_EQ(label(rival(i)), frozenLabels[i]);
  }
}

// The frozen distance stays in the sort: a racer coming nearer passes in front of it, which
// re-ranks the finished rival and freezes the nearer racer's own rank.
TEST_F(EndFlagTest, RacerNearerThanAFrozenDistancePassesInFrontOfIt) {
  Place(rival(0), 3, -4);
  Place(runner(), 20);
  Rank();
  flag->OnTriggerEnter(collider(rival(0)));
  Place(runner(), 6);
  Rank();
  ASSERT_EQ(rank(runner()), 2);
  Place(runner(), 1);
  Rank();
  EXPECT_EQ(flag->distanceFromtheEnd.front().get(), &meter(runner()));
  EXPECT_EQ(rank(rival(0)), 2);
  EXPECT_EQ(rank(runner()), 2);  // stopped changing
  Place(runner(), 60);
  Rank();
  EXPECT_EQ(rank(runner()), 2);
}

// Mirrored to both sides of the flag the distances are equal: last frame's order stands.
TEST_F(EndFlagTest, EqualDistancesKeepThePreviousOrder) {
  game::Enemy& left = rival(1);
  game::Enemy& right = rival(2);
  Place(left, 10, -2);
  Place(right, 9, 2);
  Rank();
  ASSERT_EQ(rank(right), 1);
  ASSERT_EQ(rank(left), 2);
  Place(left, 10, -2);
  Place(right, 10, 2);
  Rank();
  ASSERT_EQ(meter(left).distance, meter(right).distance);
  EXPECT_EQ(rank(right), 1);
  EXPECT_EQ(rank(left), 2);
  Place(left, 8, -2);
  Rank();
  Place(right, 8, 2);
  Rank();
  EXPECT_EQ(rank(left), 1);
  EXPECT_EQ(rank(right), 2);
}

TEST_F(EndFlagTest, RunnerArrivalEndsTheRaceAndStopsTheRanking) {
  for (std::size_t i = 0; i < 2; ++i) {
    Place(rival(i), 1.0f + static_cast<float>(i));
  }
  Rank();
  for (std::size_t i = 0; i < 2; ++i) flag->OnTriggerEnter(collider(rival(i)));
  Place(runner(), 2.5f);
  Rank();
  ASSERT_EQ(rank(runner()), 3);
  flag->OnTriggerEnter(collider(runner()));
  EXPECT_TRUE(race.manager->gameEnded);
  EXPECT_FALSE(flag->gameObject().activeSelf());
  Place(rival(4), 0.5f, 5);
  Rank();
  EXPECT_EQ(rank(runner()), 3);
  EXPECT_EQ(levelInfo->text, "3rd");
  EXPECT_NE(rank(rival(4)), 1);
}

// The place at the finish is the finishing order: rivals who crossed the line first come first,
// even when the runner kept the front rank in the live ranking all along.
TEST_F(EndFlagTest, TheRunnersPlaceIsTheFinishingOrderWhateverItsLiveRank) {
  struct Case {
    std::size_t rivalsIn;
    int place;
  };
  for (const Case& c : {Case{0, 1}, Case{1, 2}, Case{3, 4}, Case{5, 6}}) {
    ResetScene();
    SetUp();
    Place(runner(), 0.5f);
    Rank();
    ASSERT_EQ(rank(runner()), 1);
    for (std::size_t i = 0; i < c.rivalsIn; ++i) {
      Place(rival(i), 1.0f + static_cast<float>(i));  // behind the runner in the live ranking
      flag->OnTriggerEnter(collider(rival(i)));
      Rank();
    }
    flag->OnTriggerEnter(collider(runner()));
    Rank();
    EXPECT_EQ(rank(runner()), c.place) << c.rivalsIn << " rivals in";
    EXPECT_EQ(levelInfo->text, game::DistanceMeter::RankText(c.place)) << c.rivalsIn << " rivals in";
  }
}

TEST_F(EndFlagTest, UntaggedCollidersAreIgnored) {
  GameObject& crate = course.Box("Crate", {0, 1, kFlagZ}, {1, 1, 1});
  flag->OnTriggerEnter(*crate.GetComponent<Collider>());
  EXPECT_EQ(flag->startPos, 0);
  EXPECT_TRUE(crate.activeSelf());
  EXPECT_TRUE(flag->gameObject().activeSelf());
  EXPECT_FALSE(race.manager->gameEnded);
}

TEST_F(EndFlagTest, ProgressBarFollowsTheRunnersShareOfTheWay) {
  flag->GetComponent<BoxCollider>()->setEnabled(false);  // the runner may stand right on the flag
  struct Case {
    float distance;
    float progress;
  };
  for (const Case& c : {Case{100, 0}, Case{50, 50}, Case{25, 75}, Case{0, 100}, Case{120, 0}}) {
    SCOPED_TRACE(c.distance);
    Place(runner(), c.distance);
    Frame();
    EXPECT_NEAR(flag->distanceBetweenPlayer, c.distance, 1e-3f);
    EXPECT_NEAR(bar->value(), c.progress, 1e-3f);  // 120 away reads -20, which the bar holds at 0
  }
}

// At the start line the runner stands straight in front of the flag and the rivals to its sides,
// a touch farther; the two mirrored rivals tie and keep their order in the container.
TEST_F(EndFlagTest, RanksAreShownFromTheFirstFrameBeforeTheStart) {
  Rank();
  EXPECT_FALSE(race.manager->gameStarted);
  const int expected[] = {1, 4, 2, 3, 5, 6};  // runner, rivals at x = -4, -2, 2, 4, 5
  std::vector<Component*> all = racers();
  for (std::size_t i = 0; i < all.size(); ++i) EXPECT_EQ(rank(*all[i]), expected[i]) << i;
  EXPECT_EQ(levelInfo->text, "1st");
  EXPECT_EQ(label(rival(4)), "6th");
}

// Scene-level cases that need their own container or flag placement.
class EndFlagSceneTest : public CourseFixture {};

TEST_F(EndFlagSceneTest, RunnerStartingAtTheFlagHasFullProgress) {
  Floor();
  Begin();
  body(runner()).isKinematic = true;
  Slider& bar = game::SpawnProgressBar(*scene);
  game::EndFlag& flag = game::SpawnEndFlag(*scene, runner().transform().position(), {12, 3, 1}, *race.racers);
  flag.GetComponent<BoxCollider>()->setEnabled(false);  // measuring only: no arrival
  Frames(2);
  EXPECT_EQ(flag.distanceBeweenPlayerAtStart, 0.0f);
  EXPECT_FALSE(std::isnan(bar.value()));
  EXPECT_EQ(bar.value(), 100.0f);
}

TEST_F(EndFlagSceneTest, ChildWithoutADistanceMeterIsLeftOutOfTheRanking) {
  Floor();
  Begin({.rivalStarts = {{3, 0.8f, 20}}});
  scene->CreateGameObject("Cardboard Cutout", &race.racers->transform());
  game::EndFlag& flag = game::SpawnEndFlag(*scene, {0, 0.8f, 50}, {12, 3, 1}, *race.racers);
  Frames(3);
  EXPECT_EQ(log.Count("Racer 'Cardboard Cutout' has no DistanceMeter; it is left out of the ranking"), 1);
  EXPECT_EQ(flag.distanceFromtheEnd.size(), 2u);
  EXPECT_EQ(rival().GetComponent<game::DistanceMeter>()->positionInRace, 1);
  EXPECT_EQ(runner().GetComponent<game::DistanceMeter>()->positionInRace, 2);
}

// The flag's volume catches the runner running into it.
TEST_F(EndFlagSceneTest, RunnerRunningIntoTheFlagEndsTheRace) {
  Floor();
  Begin();
  game::EndFlag& flag = game::SpawnEndFlag(*scene, {0, 0, 8}, {12, 3, 1}, *race.racers);
  StartRace();
  for (int i = 0; i < 150 && !race.manager->gameEnded; ++i) Steps(1);
  EXPECT_TRUE(race.manager->gameEnded);
  EXPECT_FALSE(flag.gameObject().activeSelf());
  EXPECT_GT(runner().transform().position().z, 6.5f);
}

TEST_F(EndFlagSceneTest, RivalRunningIntoTheFlagLeavesTheCourse) {
  Floor();
  Begin({.rivalStarts = {{3, 0.8f, 0}}});
  game::EndFlag& flag = game::SpawnEndFlag(*scene, {0, 0, 8}, {12, 3, 1}, *race.racers);
  body(runner()).isKinematic = true;
  runner().canMove = false;
  StartRace();
  runner().canMove = false;
  for (int i = 0; i < 150 && rival().gameObject().activeSelf(); ++i) Steps(1);
  EXPECT_FALSE(rival().gameObject().activeSelf());
  EXPECT_EQ(flag.startPos, 1);
  EXPECT_FALSE(race.manager->gameEnded);
}

}  // namespace
}  // namespace ll::test
