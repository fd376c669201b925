#pragma once
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "game/headless/HeadlessRace.h"

namespace ll::game {

struct HeadlessAutoplayOptions {
  int races = 1;                             // how many races are played one after the other
  std::uint64_t seed = 1;                    // seeds every random choice, so a session replays exactly
  float frameSeconds = 0.02f;                // s of game time per frame: one physics step
  PlayerModel player = PlayerModel::Expert;  // who holds the stick in every race
  std::shared_ptr<KeyValueStore> store;      // the saved progress played with; null: a fresh one in memory
};

// The saved progress as a player would find it after the session.
struct AutoplayProgress {
  std::int32_t gold = 0;    // saved "Gold"
  std::int32_t level = 0;   // saved "LevelProgression", the first level when absent
  std::int32_t chosen = 0;  // saved "ChoosenCharacter"
  int unlocked = 0;         // characters whose saved key holds "True"
};

struct HeadlessAutoplayResult {
  bool menuOpened = false;                // the main menu came up and its play button was pressed
  std::vector<int> levels;                // build index of every race played, in order
  std::vector<HeadlessRaceResult> races;  // their results, in the same order
  bool completed = false;                 // every race was finished and left by next or retry
  AutoplayProgress progress;
};

// Plays a session as a player would, without a window: the game starts at the main menu (build
// index 0) and the AutoplayDriver presses play, then in every level seats the player and presses
// start, and once the end window's count has run to its end presses next (after a win) or retry
// (after a loss), loading the race after it; `races` times. A race that does not finish within its
// level's time ends the session. Each race's result line goes to `raceLines` as soon as the race
// is over, when given. Plays with `options.store`, which still holds the session's writes afterwards.
HeadlessAutoplayResult PlayHeadlessAutoplay(const HeadlessAutoplayOptions& options, std::ostream* raceLines = nullptr);

// Reads the saved progress as the session leaves it.
AutoplayProgress ReadAutoplayProgress();

// The closing line "progress gold=G level=L chosen=C unlocked=U".
std::string FormatAutoplayProgress(const AutoplayProgress& progress);

// How long a new player took to win: "first_win race=N game_time=T", N the first race won
// (counted from 1) and T the seconds of all the races up to and including it; "first_win none
// game_time=T" with the seconds of every race played when none was won.
std::string FormatFirstWin(const std::vector<HeadlessRaceResult>& races);

// Plays the session, printing each race's result line as it ends, then the first-win line (when a
// race was played) and the progress line; 0 when every race was played, else 1.
int RunHeadlessAutoplay(const HeadlessAutoplayOptions& options, std::ostream& out);

}  // namespace ll::game
