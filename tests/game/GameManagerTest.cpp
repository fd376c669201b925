/*
 * Drives a spawned race through its manager and checks the start, pause, resume and end flags, the
 * models the racers wear, and the animator speeds saved by a pause and given back by a resume. The
 * fixture lays a floor, spawns the race and runs one frame, in which the scene starts and the
 * racers are dressed; the tests then call the manager and read the racers. The saved character and
 * the random seed are global state that the dressing reads, so a test has to set them before that
 * frame.
 */
#include <functional>
#include <map>
#include <set>
#include <string>

#include "engine/core/Random.h"
#include "engine/particles/TrailRenderer.h"
#include "game/characters/ChangeAnimator.h"
#include "game/characters/CharacterRoster.h"
#include "game/course/DistanceMeter.h"
#include "tests/game/RaceFixture.h"

namespace ll::test {
namespace {

class GameManagerTest : public RaceFixture {
 public:
  // Public, because the free function ExpectFlags below names this type from outside the fixture.
  struct Flags {
    bool started, paused, ended, runnerMoves;
  };

 protected:
  // `beforeTheStart` runs once the race is spawned, before the scene starts and dresses it.
  void BeginWithRivals(
      int count, const std::function<void()>& beforeTheStart = [] {}) {
    Floor();
    game::RaceSetup setup;
    // Rivals line up along x two units apart from -3, so three of them stand at -3, -1 and 1.
    for (int i = 0; i < count; ++i) setup.rivalStarts.push_back({-3.0f + 2.0f * i, 0.8f, 0});
    race = game::SpawnRace(*scene, setup);
    // The last chance to change the seed, the name lists or the model list: after the next frame
    // the racers are already dressed.
    beforeTheStart();
    Frame();
  }
  static std::string ModelName(int model) {
    return std::string(game::Characters()[static_cast<std::size_t>(model)].modelName);
  }
  Flags Now() {
    return {race.manager->gameStarted, race.manager->gamePaused, race.manager->gameEnded, runner().canMove};
  }
};

void ExpectFlags(const char* state, GameManagerTest::Flags now, bool started, bool paused, bool ended, bool moves) {
  SCOPED_TRACE(state);
  EXPECT_EQ(now.started, started);
  EXPECT_EQ(now.paused, paused);
  EXPECT_EQ(now.ended, ended);
  EXPECT_EQ(now.runnerMoves, moves);
}

TEST_F(GameManagerTest, RacersLeftUnwiredAreNamedOnceAndTheRaceStillStarts) {
  for (const bool wired : {true, false}) {
    SCOPED_TRACE(wired ? "wired" : "racers unwired");
    ResetScene();
    log.Clear();
    Floor();
    race = game::SpawnRace(*scene, {});
    // Cleared before the first frame, so the scene starts with the field already empty.
    if (!wired) race.manager->allPlayersTransform.reset();
    // Three frames rather than one, so that a message repeated per frame would push the count past
    // 1.
    Frames(3);
    EXPECT_EQ(log.Count("GameManager on \"GameManager\": field allPlayersTransform is not wired"), wired ? 0 : 1);
    StartRace();
    EXPECT_TRUE(runner().canMove);
  }
}

// Started stays set through a pause and after the end, and the end sets paused as well, so paused
// alone does not tell a halted race from a finished one.
TEST_F(GameManagerTest, StateTableFromSetupThroughPauseToTheEnd) {
  BeginWithRivals(2);
  ExpectFlags("setup", Now(), false, false, false, false);
  race.manager->StartGame();
  ExpectFlags("running", Now(), true, false, false, true);
  EXPECT_TRUE(rival(0).canMove && rival(1).canMove);
  race.manager->PauseGame();
  ExpectFlags("paused", Now(), true, true, false, false);
  EXPECT_EQ(body(runner()).constraints, RigidbodyConstraints::FreezeAll);
  race.manager->ResumeGame();
  ExpectFlags("running again", Now(), true, false, false, true);
  EXPECT_EQ(body(rival(1)).constraints, RigidbodyConstraints::FreezeRotation);
  race.manager->EndGame();
  ExpectFlags("ended", Now(), true, true, true, false);
  Simulate(0.2f);
  EXPECT_TRUE(body(runner()).isKinematic);
  EXPECT_FLOAT_EQ(runner().playerAnimator->speed, 0.0f);
  EXPECT_TRUE(runner().confettiEffect->isPlaying());
}

TEST_F(GameManagerTest, SetupDressesTheRunnerWithTheSavedCharacterAndEveryRival) {
  // The character is saved as the number of its enum value, and has to be there before the frame
  // that dresses the runner.
  PlayerPrefs::SetInt("ChoosenCharacter", static_cast<int>(game::ModelIDs::skier));
  BeginWithRivals(3);
  ASSERT_TRUE(runner().playerBody);
  EXPECT_EQ(runner().playerBody->name(), "skier");
  EXPECT_EQ(&runner().playerBody->transform().parent()->gameObject(), &runner().gameObject());
  EXPECT_EQ(runner().playerBody->transform().localScale(), Vector3(0.4f));
  EXPECT_FLOAT_EQ(runner().playerAnimator->speed, 1.2f);
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(rival(i).playerBody);
    EXPECT_TRUE(rival(i).playerAnimator);
    EXPECT_FALSE(rival(i).canMove);
  }
  EXPECT_EQ(race.manager->enemies.size(), 3u);
}

// The start meant here is the scene's, not the race's: StartGame is never called, and the trails
// still come on. 0.12 s lies just past the tenth of a second.
TEST_F(GameManagerTest, HandTrailsComeOnATenthOfASecondAfterTheStart) {
  BeginWithRivals(0);
  auto* look = runner().playerBody->GetComponent<game::ChangeAnimator>();
  ASSERT_NE(look, nullptr);
  EXPECT_FALSE(look->leftHandTrail->gameObject().activeSelf());
  Simulate(0.12f);
  EXPECT_TRUE(look->leftHandTrail->gameObject().activeSelf());
  EXPECT_TRUE(look->rightHandTrail->gameObject().activeSelf());
  EXPECT_TRUE(runner().playerAnimator->GetBool("NotMainMenu"));
}

TEST_F(GameManagerTest, SavedCharacterOutsideTheListRacesAsTheGoalkeeper) {
  PlayerPrefs::SetInt("ChoosenCharacter", 99);
  BeginWithRivals(0);
  EXPECT_EQ(runner().playerBody->name(), "goalkeeper");
  EXPECT_EQ(log.Count("Saved character 99 is not in the model list; racing as 7"), 1);
}

TEST_F(GameManagerTest, SecondStartChangesNothing) {
  BeginWithRivals(1);
  race.manager->StartGame();
  race.manager->PauseGame();
  // A start that took effect here would let the racers move while the race is paused.
  race.manager->StartGame();
  EXPECT_FALSE(runner().canMove);
  EXPECT_FALSE(rival().canMove);
}

// A pause sets the animator speeds to 0. If the second one saved again it would store those zeros,
// and the resume would leave the racers' animations standing still.
TEST_F(GameManagerTest, SecondPauseKeepsTheSpeedsTheFirstSaved) {
  BeginWithRivals(1);
  race.manager->StartGame();
  rival().playerAnimator->speed = 1.5f;
  race.manager->PauseGame();
  race.manager->PauseGame();
  race.manager->ResumeGame();
  EXPECT_FLOAT_EQ(runner().playerAnimator->speed, 1.2f);
  EXPECT_FLOAT_EQ(rival().playerAnimator->speed, 1.5f);
}

TEST_F(GameManagerTest, EveryRivalHasAPauseSlotAndFinishedRivalsAreStillFrozen) {
  BeginWithRivals(3);
  EXPECT_GE(race.manager->enemiesAnimatorSpeed.size(), 3u);
  race.manager->StartGame();
  // An inactive rival is still in the manager's list, unlike a destroyed one, so the pause has to
  // reach it too.
  rival(1).gameObject().SetActive(false);  // finished
  rival(2).playerAnimator->speed = 1.7f;
  race.manager->PauseGame();
  EXPECT_FLOAT_EQ(rival(1).playerAnimator->speed, 0.0f);
  EXPECT_FALSE(rival(1).canMove);
  race.manager->ResumeGame();
  EXPECT_FLOAT_EQ(rival(2).playerAnimator->speed, 1.7f);
}

TEST_F(GameManagerTest, DestroyedRivalIsSkippedAndTheNextUsesItsSlot) {
  BeginWithRivals(3);
  race.manager->StartGame();
  rival(2).playerAnimator->speed = 1.9f;
  Object::Destroy(rival(1).gameObject());
  // Lets the destruction go through before the pause walks the rivals.
  Frame();
  race.manager->PauseGame();
  // Slots count only the rivals that still exist: rival 0 takes slot 0 and rival 2 moves up to
  // slot 1. The resume has to skip in the same way, or the 1.9 would go to the wrong racer.
  EXPECT_FLOAT_EQ(race.manager->enemiesAnimatorSpeed[1], 1.9f);
  race.manager->ResumeGame();
  EXPECT_FLOAT_EQ(race.rivals[2]->playerAnimator->speed, 1.9f);
}

// The decay is a fixed factor per frame, whatever the frame's length, so the test counts frames
// and not seconds. After 100 frames 0.2 has shrunk to about 0.073 and 1.0 to about 0.606. One
// frame more or fewer would shift them by about 0.0007 and 0.003, well outside the tolerance.
TEST_F(GameManagerTest, AfterTheEndSmoothingAndSpeedLinesDecayPerFrame) {
  BeginWithRivals(0);
  race.manager->StartGame();
  race.camera->cameraSmoothing = 0.2f;
  runner().speedEffect->main().simulationSpeed = 1.0f;
  race.manager->EndGame();
  Frames(100);
  EXPECT_NEAR(race.camera->cameraSmoothing, 0.2f * std::pow(0.99f, 100), 1e-4f);
  EXPECT_NEAR(runner().speedEffect->main().simulationSpeed, std::pow(0.995f, 100), 1e-4f);
}

// Every rival wears the next draw of the game's sequence over the whole model list, one draw
// each: a seeded race dresses its field the same way every time. The rivals here have no names
// to draw, so the models are the only draws of the scene's start.
TEST_F(GameManagerTest, EachRivalWearsTheNextDrawOverTheWholeList) {
  constexpr int kRivals = 7;
  const int runnerModel = static_cast<int>(game::ModelIDs::skier);
  bool sawTheRunnersModel = false, sawARepeat = false;
  for (std::uint64_t seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    ResetScene();
    PlayerPrefs::SetInt("ChoosenCharacter", runnerModel);
    BeginWithRivals(kRivals, [&] {
      // Seeded after the spawn, so draws made while spawning cannot shift the sequence.
      Random::InitState(seed);
      for (const Ref<game::Enemy>& r : race.rivals) r->GetComponent<game::DistanceMeter>()->playerNames.clear();
    });
    // A second stream with the same seed replays the draws, one per rival in spawn order.
    RandomStream expected(seed);
    std::set<int> worn;
    for (std::size_t i = 0; i < kRivals; ++i) {
      const int draw = expected.Range(0, game::kCharacterCount);
      EXPECT_EQ(rival(i).playerBody->name(), ModelName(draw)) << "rival " << i;
      sawTheRunnersModel = sawTheRunnersModel || draw == runnerModel;
      // The insert fails when an earlier rival of this race already wears the model. Once a repeat
      // is known the insert is skipped, which is harmless, as the set serves nothing else.
      sawARepeat = sawARepeat || !worn.insert(draw).second;
    }
  }
  EXPECT_TRUE(sawTheRunnersModel) << "no seed here dresses a rival as the runner: pick others";
  EXPECT_TRUE(sawARepeat) << "no seed here dresses two rivals alike: pick others";
}

// Over many seeded races every character of the list turns up on some rival, the runner's own
// included, and some fields have two rivals dressed alike.
TEST_F(GameManagerTest, RivalsWearEveryCharacterTheRunnersAndOneAnothersIncluded) {
  PlayerPrefs::SetInt("ChoosenCharacter", static_cast<int>(game::ModelIDs::hockey));
  std::map<std::string, int> worn;
  int fieldsWithARepeat = 0, fieldsWithTheRunnersModel = 0;
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    ResetScene();
    // The name lists stay as they are here: name draws may mix with the model draws, since no
    // exact sequence is expected.
    BeginWithRivals(7, [seed] { Random::InitState(seed); });
    std::set<std::string> field;
    bool repeat = false;
    for (std::size_t i = 0; i < 7; ++i) {
      const std::string& model = rival(i).playerBody->name();
      ++worn[model];
      // The insert comes first so that it runs for each rival even after a repeat; the set must be
      // complete for the look-up of the runner's model below.
      repeat = !field.insert(model).second || repeat;
    }
    fieldsWithARepeat += repeat ? 1 : 0;
    fieldsWithTheRunnersModel += field.count(runner().playerBody->name()) > 0 ? 1 : 0;
  }
  // Models are counted by name, so 280 dressed rivals must between them show as many different
  // names as the list has characters.
  EXPECT_EQ(static_cast<int>(worn.size()), game::kCharacterCount);
  EXPECT_GT(fieldsWithTheRunnersModel, 0);
  EXPECT_GT(fieldsWithARepeat, 0);
}

TEST_F(GameManagerTest, AListOfOneCharacterDressesEveryRacerInIt) {
  // The one entry sits at index 0 of the new list, while ModelName(3) still looks it up in the
  // full roster.
  BeginWithRivals(3, [this] { race.manager->availableModels = {game::CharacterModels()[3]}; });
  EXPECT_EQ(runner().playerBody->name(), ModelName(3));
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(rival(i).playerBody->name(), ModelName(3)) << i;
}

// With a count of 0 the setup gets no rival starts, so the manager's list is empty and StartGame
// must still set the runner going.
TEST_F(GameManagerTest, LevelWithoutRivalsStartsOnlyTheRunner) {
  BeginWithRivals(0);
  race.manager->StartGame();
  EXPECT_TRUE(race.manager->enemies.empty());
  EXPECT_TRUE(runner().canMove);
  EXPECT_TRUE(runner().playerAnimator->GetBool("CanRun"));
}

}  // namespace
}  // namespace ll::test
