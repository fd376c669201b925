#pragma once
#include <string>
#include <vector>

#include "engine/core/MathTypes.h"
#include "game/course/Obstacles.h"

namespace ll::game {

// One course as data: what a level file holds and what the level generator makes. Every box is
// given by its centre and full edge lengths in world units; the course runs along +Z.
struct CourseBox {
  Vector3 center{0.0f};  // units, world space
  Vector3 size{1.0f};    // units, full edge lengths
};

struct ObstaclePlacement {
  Obstacles::ObstaclesTypes kind = Obstacles::ObstaclesTypes::JumpOver;  // its row in kObstacleKinds
  CourseBox volume;                                                      // the trigger volume racers run through
};

struct CheckpointPlacement {
  CourseBox volume;            // its centre is where a fall returns a racer
  std::vector<int> platforms;  // indices into `platforms`: where rivals may steer next
};

struct TutorialZonePlacement {
  CourseBox volume;
  int tutorialNo = 0;  // which hint the panel shows, 0..6
};

struct FinishPlacement {
  Vector3 position{0.0f};                 // units, the flag's object; racers' distances are measured to it
  Vector3 volumeSize{10.0f, 4.0f, 1.0f};  // units, the trigger that ends the race
};

// Bright colours of one level, one per kind of piece.
struct LevelPalette {
  Color platform{0.20f, 0.70f, 1.00f, 1.0f};
  Color wall{1.00f, 0.35f, 0.45f, 1.0f};
  Color step{1.00f, 0.80f, 0.20f, 1.0f};
  Color obstacle{0.60f, 0.30f, 1.00f, 1.0f};
  friend bool operator==(const LevelPalette&, const LevelPalette&) = default;
};

struct LevelDescription {
  std::string name;          // shown nowhere yet; names the level in logs
  float lightAmount = 1.0f;  // light intensity handed to the race manager
  float timeLimit = 90.0f;   // s of race time a good run stays well inside
  LevelPalette colors;

  Vector3 runnerStart{0.0f, 0.8f, 0.0f};  // units, the runner's centre at the start
  std::vector<Vector3> rivalStarts;       // units, one rival per entry
  std::vector<std::string> rivalNames;    // display names rivals draw from
  float rivalPace = 1.0f;                 // the field's speed as a share of what the levels' curve gives it

  std::vector<CourseBox> platforms;
  std::vector<CourseBox> frontWalls;      // walls across the course that racers climb
  std::vector<CourseBox> sideWalls;       // walls along the course for wall runs and wall jumps
  std::vector<CourseBox> steps;           // low blocks that lift racers and set off their jump
  std::vector<CourseBox> obstacleBlocks;  // solid parts of obstacles: hurdles, bars, vault blocks
  std::vector<ObstaclePlacement> obstacles;
  std::vector<CheckpointPlacement> checkpoints;
  CourseBox ground;                    // trigger under the whole course
  std::vector<CourseBox> fallVolumes;  // more ground: whoever enters one is put back at its last checkpoint
  std::vector<CourseBox> edgeWalls;    // triggers whose far side launches a jump
  FinishPlacement finish;
  std::vector<TutorialZonePlacement> tutorialZones;
};

// What the loader lets through and the generator makes: every box has a size above zero on each
// axis and every checkpoint names platforms of the level. A description that is not so is a
// fault of ours, never of a level file.
bool IsWellFormed(const LevelDescription& level);

}  // namespace ll::game
