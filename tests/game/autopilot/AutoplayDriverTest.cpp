#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/progress/BuildIndices.h"
#include "game/BuildList.h"
#include "game/autopilot/Autopilot.h"
#include "game/autopilot/AutoplayDriver.h"
#include "game/headless/HeadlessSession.h"
#include "game/race/GameManager.h"
#include "game/rivals/Enemy.h"
#include "game/runner/PlayerScript.h"
#include "game/ui/UIManager.h"

namespace ll::test {
namespace {

using Pressed = game::AutoplayDriver::Pressed;

constexpr float kFrameSeconds = 0.02f;
constexpr game::AutoplayPace kPace{.menuSeconds = 1.5, .endWindowSeconds = 2.0};
// Frames enough for any press to come due: a whole race, its end window and a scene switch.
constexpr int kMostFramesToAPress = 6000;

// The whole game from its main menu with a fresh saved progress in memory, the driver at the
// controls and called after every frame, as the window's autopilot calls it.
class AutoplayDriverTest : public ::testing::Test {
 protected:
  struct Press {
    Pressed pressed = Pressed::Nothing;
    double at = -1.0;  // s of game time
  };

  AutoplayDriverTest() {
    Log::SetConsoleEnabled(false);
    engine_ = std::make_unique<Engine>();
    game::SilenceAudio(*engine_);
    game::CloseAdsByThemselves();
    game::InstallBuildList(engine_->sceneManager());
    engine_->sceneManager().LoadNow(game::kMainMenuBuildIndex);
  }
  ~AutoplayDriverTest() override {
    engine_.reset();
    Log::SetConsoleEnabled(true);
  }

  Pressed Frame() {
    engine_->Tick(kFrameSeconds);
    return driver_.AfterFrame(*engine_);
  }

  // Frames until the driver presses a button; `watch` sees every frame before the driver does.
  template <class Watch>
  Press NextPress(Watch watch) {
    for (int i = 0; i < kMostFramesToAPress; ++i) {
      engine_->Tick(kFrameSeconds);
      watch();
      if (const Pressed pressed = driver_.AfterFrame(*engine_); pressed != Pressed::Nothing) return {pressed, Now()};
    }
    return {};
  }
  Press NextPress() {
    return NextPress([] {});
  }

  Scene& ActiveScene() const { return engine_->sceneManager().activeScene(); }
  double Now() const { return engine_->time().time; }
  int ActiveBuildIndex() const { return engine_->sceneManager().activeScene().buildIndex(); }
  bool RaceStarted() const { return game::GameManager::Instance && game::GameManager::Instance->gameStarted; }
  game::PlayerScript* Runner() const {
    return engine_->sceneManager().activeScene().FindObjectOfType<game::PlayerScript>();
  }

  std::vector<Ref<game::Enemy>> Rivals() const {
    std::vector<Ref<game::Enemy>> rivals;
    for (game::Enemy* rival : engine_->sceneManager().activeScene().FindObjectsOfType<game::Enemy>()) {
      rivals.emplace_back(*rival);
    }
    return rivals;
  }
  // The flag takes a rival that reached it off the course.
  static bool AnyFinished(const std::vector<Ref<game::Enemy>>& rivals) {
    for (const Ref<game::Enemy>& rival : rivals) {
      if (rival && !rival->gameObject().activeSelf()) return true;
    }
    return false;
  }

  // From the menu to a race just started: play after the menu's wait, then start.
  void PlayIntoARace() {
    ASSERT_EQ(NextPress().pressed, Pressed::Play);
    ASSERT_EQ(NextPress().pressed, Pressed::Start);
  }

 private:
  std::unique_ptr<Engine> engine_;
  game::AutoplayDriver driver_{game::PlayerModel::Expert, kPace};
};

// The menu shows for its seconds before play is pressed, and the level it opens is started with
// the expert at the runner's stick.
TEST_F(AutoplayDriverTest, PressesPlayAfterTheMenusWaitAndStartsTheRaceItOpens) {
  ASSERT_EQ(Frame(), Pressed::Nothing);  // the menu's first frame: its wait begins
  const double menuShown = Now();
  ASSERT_EQ(ActiveBuildIndex(), game::kMainMenuBuildIndex);

  const Press play = NextPress();
  EXPECT_EQ(play.pressed, Pressed::Play);
  EXPECT_GE(play.at - menuShown, kPace.menuSeconds - 1e-9);
  EXPECT_LT(play.at - menuShown, kPace.menuSeconds + kFrameSeconds);

  const Press start = NextPress();
  EXPECT_EQ(start.pressed, Pressed::Start);
  EXPECT_NE(ActiveBuildIndex(), game::kMainMenuBuildIndex);
  EXPECT_TRUE(RaceStarted());
  const game::Autopilot* pilot = ActiveScene().FindObjectOfType<game::Autopilot>();
  ASSERT_NE(pilot, nullptr);
  EXPECT_EQ(pilot->runner.get(), Runner());
}

// After the finish nothing is pressed until the end window has counted the coins and shown
// them for its seconds; then the button the end window shows, once: the next press is start, in
// the level after a win and in the same level again after a loss.
TEST_F(AutoplayDriverTest, LeavesTheEndWindowOnceTheCountHasShownForItsSeconds) {
  struct Case {
    bool win;
    Pressed leaves;
    int levelsOn;
  };
  for (const Case& c : {Case{true, Pressed::Next, 1}, Case{false, Pressed::Retry, 0}}) {
    SCOPED_TRACE(c.win ? "win" : "loss");
    if (ActiveBuildIndex() == game::kMainMenuBuildIndex) PlayIntoARace();
    const int level = ActiveBuildIndex();
    const std::vector<Ref<game::Enemy>> rivals = Rivals();
    // A loss: the runner waits at the start until a rival has reached the flag.
    if (!c.win) Runner()->canMove = false;

    double countEnded = -1.0;
    const Press leave = NextPress([&] {
      if (!Runner()->canMove && AnyFinished(rivals)) Runner()->canMove = true;
      const game::UIManager* ui = game::UIManager::Instance.get();
      if (countEnded < 0.0 && ui && game::EndWindowCountEnded(*ui)) countEnded = Now();
    });
    ASSERT_EQ(leave.pressed, c.leaves);
    ASSERT_GE(countEnded, 0.0);
    EXPECT_GE(leave.at - countEnded, kPace.endWindowSeconds - 1e-9);
    EXPECT_LT(leave.at - countEnded, kPace.endWindowSeconds + kFrameSeconds);

    const Press start = NextPress();
    EXPECT_EQ(start.pressed, Pressed::Start);
    EXPECT_EQ(ActiveBuildIndex(), level + c.levelsOn);
    EXPECT_TRUE(RaceStarted());
  }
}

}  // namespace
}  // namespace ll::test
