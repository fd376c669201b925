#pragma once
#include <memory>
#include <vector>

#include "game/headless/HeadlessRace.h"

namespace ll {
class Engine;
class KeyValueStore;
}  // namespace ll

namespace ll::game {

class Enemy;
class PlayerScript;

// What a headless race and a headless session from the main menu share: how they run the game
// without a window and how they read a race's outcome off the scene and the saved progress.

// Nobody listens to a headless race: playback advances without mixing.
void SilenceAudio(Engine& engine);

// Everything a run without a window needs of `engine`: the sound silenced, links recorded instead
// of handed to a browser, full-screen ads closing themselves; and `store` as the saved progress
// (null keeps the engine's fresh one in memory).
void UseHeadlessPlatform(Engine& engine, std::shared_ptr<KeyValueStore> store);

// Nobody presses a full-screen ad's close button without a window: ads close themselves when
// their countdown ends, as they do for a player who closes them at once.
void CloseAdsByThemselves();

// The level's own time limit in s, 0 when it has none. Reading a level file costs nearly as much
// as building the rest of the race scene, so a limit is read once per build index and kept while
// its file stays the same (another assets directory or a rewritten file is read again).
float LevelTimeLimit(int buildIndex);

// Rivals that reached the flag: the flag takes a rival off the course.
int CountFinishedRivals(const std::vector<Enemy*>& rivals);

// The place the end window shows: the runner's rank, frozen when it reached the flag.
int PlaceAtFinish(const PlayerScript& runner, int rivalsFinished);

// Frames after the finish until the end window's count has added every coin it awarded. Fills
// the result's end-window fields; a count that never ends costs one log line.
void FollowEndWindowCount(Engine& engine, float frameSeconds, HeadlessRaceResult& result);

// The saved coins and level, as the result line shows them.
void ReadSavedProgress(HeadlessRaceResult& result);

}  // namespace ll::game
