#pragma once
#include "engine/core/Ref.h"
#include "game/autopilot/PlayerModel.h"

namespace ll {
class Engine;
}

namespace ll::game {

class GameManager;
class UIManager;

// How long the driver lets each screen show before it presses on. The headless session presses
// as soon as a press is due; the window's attract demo lets a watcher see the menu and the end
// window.
struct AutoplayPace {
  double menuSeconds = 0.0;       // s of game time the started menu shows before play is pressed
  double endWindowSeconds = 0.0;  // s of game time the end window shows after its count, before next
};

// The end window is on screen.
bool EndWindowShown(const UIManager& ui);

// The end window is on screen and its count has added every coin the race paid to the saved
// balance: what a player waits for before pressing next.
bool EndWindowCountEnded(const UIManager& ui);

// Plays the game for the player by pressing the interface's buttons by name, as a finger would:
// play on the main menu, start in a level once the seated player holds the runner's stick, and
// next after a win (retry after a loss) once the end window has counted the coins; then start
// in the level that loads, and so on. Whoever runs the engine calls AfterFrame after every frame
// (the window's --autopilot and the headless session); a frame on which nothing is due may be
// skipped, since every wait is measured in game time.
class AutoplayDriver {
 public:
  // What AfterFrame pressed.
  enum class Pressed { Nothing, Play, Start, Next, Retry };

  explicit AutoplayDriver(PlayerModel player, AutoplayPace pace = {});

  Pressed AfterFrame(Engine& engine);

 private:
  Pressed OnTheMenu(double now);
  Pressed StartTheRace(Engine& engine);
  Pressed LeaveTheEndWindow(double now);

  PlayerModel player_;
  AutoplayPace pace_;
  double menuSince_ = -1.0;     // s of game time; negative while no menu is shown
  bool playPressed_ = false;    // on this showing of the menu
  Ref<GameManager> race_;       // the race start was pressed in; null once its scene is gone
  double countEndedAt_ = -1.0;  // s of game time; negative until the end window's count ended
  bool endWindowLeft_ = false;  // next or retry was pressed in race_
};

}  // namespace ll::game
