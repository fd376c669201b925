#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "engine/prefs/KeyValueStore.h"
#include "game/autopilot/PlayerModel.h"
#include "game/progress/BuildIndices.h"
#include "game/racers/Moves.h"

namespace ll {
class Scene;
}

namespace ll::game {

struct HeadlessRaceOptions {
  int level = kFirstLevelBuildIndex;         // build index of the level raced
  std::uint64_t seed = 1;                    // seeds every random choice, so a race replays exactly
  PlayerModel player = PlayerModel::Expert;  // who holds the stick; idle: the runner runs straight ahead
  float frameSeconds = 0.02f;                // s of game time per frame: one physics step
  float timeLimit = 0.0f;                    // s of race time before giving up; 0: the level's own limit
  bool runnerRaces = true;                   // false: the runner waits at the start and only the rivals race
  bool followEndWindow = true;               // false: stop at the finish, for timing the race alone
  bool stopWhenDecided = false;              // stop once every rival is in: the runner can only be last
  float fallAtSeconds = 0.0f;                // s into the race the runner is dropped onto the ground once; 0: never
  bool watched = false;  // a stand-in renderer watches every frame, so the work done only for the screen runs too
  std::shared_ptr<KeyValueStore> store;  // the saved progress raced with; null: a fresh one in memory
  // Called after every frame of the race, from the start to the runner's finish: tests that
  // watch the racers frame by frame look at the scene here.
  std::function<void(Scene& scene, float raceSeconds)> afterEveryFrame;
};

struct HeadlessRaceResult {
  bool loaded = false;       // the level scene was built
  bool finished = false;     // the runner reached the flag
  int place = 0;             // the runner's place as the end window shows it, 1 = won; 0 when it did not finish
  float raceSeconds = 0.0f;  // s from the start to the runner's finish, or to the time limit
  int rivalsFinished = 0;    // rivals that reached the flag (before or after the runner)
  int rivals = 0;
  float levelTimeLimit = 0.0f;  // s, the level's own limit
  bool endWindowShown = false;  // the end window came up after the finish
  bool goldCounted = false;     // the end window's count added every coin earned
  std::int32_t goldEarned = 0;  // coins the end window awarded; 0 without an end window
  std::int32_t savedGold = 0;   // saved "Gold" when the race stopped (after the count)
  std::int32_t savedLevel = 0;  // saved "LevelProgression" when the race stopped, the first level when absent

  // How the race went, for the balance report.
  MoveTally runnerMoves;
  MoveTally rivalMoves;     // all rivals together
  float margin = 0.0f;      // s between the first and the second over the line; with a finish only
  float lead = 0.0f;        // s the runner finished before the first rival, below 0 after it; with a finish only
  float spread = 0.0f;      // s between the first and the last rival over the line
  int overtakes = 0;        // passes of or by the runner after its first checkpoint, both on the course
  std::string courseFault;  // why no racer can cross the course, when the course check found a gap

  // A race that loaded and that neither the runner nor any rival finished.
  bool nobodyFinished() const { return loaded && !finished && rivalsFinished == 0; }
};

// Plays a whole race of one build index without a window: a fresh engine with the game's build
// list, the level loaded, the start button pressed, the autopilot on the stick, frames of a fixed
// length until the runner finishes or the time limit passes. After a finish the frames go on
// through the end window until its count has added every coin earned (unless `followEndWindow`
// is false); no button of the end window is pressed, so the next scene is never loaded. With `runnerRaces` false the
// runner waits at the start and the race ends when every rival has finished: a trial of the course for rivals. Races
// with `options.store`, which still holds the race's writes afterwards.
HeadlessRaceResult PlayHeadlessRace(const HeadlessRaceOptions& options);

// The result line "result level=N place=P time=T finished=F/R gold=G saved_level=L", with the
// word "nobody_finished" at its end when neither the runner nor any rival reached the flag.
std::string FormatRaceResult(int level, const HeadlessRaceResult& result);

// Why a race ended without the runner at the flag ("Headless race: time limit of 30 s reached
// before the runner finished"); empty when it finished.
std::string WhyTheRaceStopped(const HeadlessRaceOptions& options, const HeadlessRaceResult& result);

// Plays the race, prints the result line to `out` and, when the runner did not finish, logs why;
// 0 when the runner finished, else 1.
int RunHeadlessRace(const HeadlessRaceOptions& options, std::ostream& out);

}  // namespace ll::game
