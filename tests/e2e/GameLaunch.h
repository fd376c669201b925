#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/input/ScriptedInput.h"
#include "engine/prefs/SqliteStore.h"

namespace ll::game {
class GameManager;
class PlayerScript;
class UIManager;
}  // namespace ll::game

namespace ll::test {

// A data directory of its own under the system's temp directory, removed with everything in it.
class TempDataDirectory {
 public:
  TempDataDirectory();
  ~TempDataDirectory();
  TempDataDirectory(const TempDataDirectory&) = delete;
  TempDataDirectory& operator=(const TempDataDirectory&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // The saved-progress file the game keeps in it.
  std::filesystem::path storeFile() const;

 private:
  std::filesystem::path path_;
};

// How a race driven by a test ends for the runner.
enum class RaceOutcome {
  Win,   // the rivals are held at the start while the autopilot runs to the flag: first place
  Loss,  // the runner waits at the start until a rival has reached the flag: second place or worse
};

// One start of the game, as a player's device would see it: a fresh engine, the saved progress
// opened from the data directory's SQLite file and the settings from the file beside it, the
// game's level scenes by build index, and a stand-in for the main menu at build index 0 (an empty
// scene: what matters here is that the menu was asked for, not what it shows). Full-screen ads
// close themselves when their countdown ends. The store is closed when the launch ends, so the
// next launch reads only what reached the file.
class GameLaunch {
 public:
  static constexpr float kFrameSeconds = 0.02f;  // s, one physics step per frame
  static constexpr int kMenuBuildIndex = 0;

  explicit GameLaunch(const std::filesystem::path& dataDirectory, std::uint64_t seed = 1);
  ~GameLaunch();
  GameLaunch(const GameLaunch&) = delete;
  GameLaunch& operator=(const GameLaunch&) = delete;

  // Opens the level the saved progress names (build index 2 when none is saved, or when what is
  // saved names no level), as the menu's play button does, and lets the scene start.
  void OpenSavedLevel();

  void Frame();
  void Frames(int count);
  // Frames until `seconds` of game time have passed since `since`.
  void RunUntil(double since, double seconds);
  double Now() const;

  bool Press(const std::string& buttonName);
  // Runs one frame in which the button is pressed from a component's Update, before that
  // frame's timed routines resume (a control handled inside the frame, not between frames).
  // Returns the saved "Gold" at the moment of the press, or nullopt when no such button took it.
  std::optional<std::int32_t> PressWithinAFrame(const std::string& buttonName);
  // One tap of the back key, over two frames.
  void BackKey();

  // Presses start, races to the flag as `outcome` asks and returns the game time of the
  // finish; a negative time when the race did not end within the level's time.
  double RaceToTheFlag(RaceOutcome outcome);
  // Frames until the end window's count has added every coin earned; false when it did not end.
  bool WaitForTheCountToEnd();
  // What the end window's count ends at.
  std::int32_t CountedBalance();

  Engine& engine() { return *engine_; }
  Scene& scene();
  int activeBuildIndex();
  game::UIManager& ui();
  game::GameManager& race();
  game::PlayerScript& runner();
  bool EndWindowShown();

 private:
  void EngageAutopilot();

  std::unique_ptr<Engine> engine_;
  ScriptedInput* input_ = nullptr;
};

// A second reader of a launch's saved-progress file, opened and closed around one look, as
// another process would see the file.
struct FileLook {
  bool hasGold;
  std::int32_t gold;
  bool hasLevel;
  std::int32_t level;
};
FileLook LookAtFile(const std::filesystem::path& storeFile);

}  // namespace ll::test
