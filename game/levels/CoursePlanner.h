#pragma once
#include "game/levels/LevelDescription.h"

namespace ll::game {

// The designers' values of course pieces, in one place. Distances follow the racers' movement:
// a jump at 7 units/s with take-off speed 8.5 under gravity 20 stays airborne 0.85 s, so it
// clears about 5 units level and 4 units with a one-unit rise; a rival at 6.8 units/s a little
// less.
struct CourseDesign {
  float width = 9.0f;                              // units, platform width
  float platformThickness = 1.0f;                  // units
  float volumeHeight = 3.0f;                       // units, trigger volumes above a platform top
  float edgeWallDepth = 1.0f;                      // units along the course
  float edgeWallSetback = 0.2f;                    // units between a platform's end and its edge wall's far side
  float checkpointDepth = 1.0f;                    // units
  float respawnHeight = 1.0f;                      // units above the top where a checkpoint puts a fallen racer
  float checkpointSpacing = 28.0f;                 // units at most between checkpoints: a fall costs a few seconds
  float checkpointReach = 12.0f;                   // units ahead within which a platform's start makes it a
                                                   // checkpoint's target for rivals: the next landing, seldom two
  float groundDrop = 8.0f;                         // units from the lowest platform top down to the ground volume
  float groundMargin = 40.0f;                      // units the ground reaches past the course on every side
  float stepHeight = 0.4f, stepDepth = 1.0f;       // units
  float climbWallDepth = 1.0f;                     // units
  float hurdleHeight = 0.5f, hurdleDepth = 0.3f;   // units
  float barClearance = 1.8f, barThickness = 0.3f;  // units, bar underside above the top
  float vaultHeight = 0.6f, vaultDepth = 0.6f;     // units
  float obstacleLeadIn = 1.0f;                     // units between an obstacle's volume and its block
  float boosterDepth = 1.0f;                       // units
  float sideBoosterWidth = 2.0f;                   // units
  float sideWallHeight = 7.0f;                     // units, from below the top
  float sideWallRise = 6.0f;       // units above the run-up's top: higher than any jump, so no racer stands on it
  float sideWallThickness = 0.5f;  // units
  float midAirJumpShare = 0.45f;   // of a wall-run gap covered by the mid-air edge wall, at least
  float secondJumpReach = 4.5f;    // units the jump off the mid-air edge wall must still cover:
                                   // on long gaps it comes late, so the slide down the wall shows
  float runUpGap = 2.5f, runUpLength = 4.0f;  // units, the run-up beside a wall-run wall
  float runUpWidth = 5.0f;                    // units: wide enough to reach from the middle
  float respawnRunUp = 3.0f;                  // units between a checkpoint and the gap it guards
  float wallRunTargetLength = 3.0f;           // units, the rivals' target inside the wall
  // A racer off the course beside a side wall, short of its near end, would meet that end head-on and
  // climb onto the wall. A fall volume there and over the wall's top takes it back to its checkpoint.
  float racerRadius = 0.3f;     // units: the volume starts this far past the wall's face, out of reach
                                // of anyone whose middle is still over the course
  float fallApproach = 2.0f;    // units before the near end: further than a racer's front rays reach
  float fallReachBelow = 1.5f;  // units below the wall's foot and
  float fallReachAbove = 3.0f;  // above its top, where a racer's rays could still meet its end
  float laneWidth = 2.5f;       // units, an open lane beside a wall block or a lane booster
  float finishRun = 15.0f;      // units of platform after the flag
  // The rank is the straight-line distance to the flag: close to the flag a racer far out to the side
  // reads as behind one it leads by two units. The flag's platform is never wider than this, so nobody
  // is that far out; a course that ends wider gets a gap onto a platform this wide first.
  float finishWidth = 4.5f;     // units
  float finishGap = 3.0f;       // units
  float finishApproach = 4.0f;  // units of it before the flag's run: everyone is down on it well before the line
  float finishHeight = 20.0f;   // units: a boosted racer flying high still crosses the line
  float rivalSpacing = 1.2f;    // units between rivals on the start line
  float rivalRowGap = 2.4f;     // units between rows of rivals ahead of the runner
  float rivalPace = 6.8f;       // units/s, what a time limit allows for running
  float climbPace = 3.5f;       // units/s, what a time limit allows for climbing
};

// Lays a course section by section along +Z into a level description: a cursor runs along the
// top of the current platform, and each section adds its pieces at the cursor and moves it on.
// The authored levels are laid with it and saved as level files; generated levels use it directly.
class CoursePlanner {
 public:
  explicit CoursePlanner(LevelDescription& level, CourseDesign design = {});

  // The start platform with the runner, `rivals` rivals behind and beside it, and a checkpoint.
  void Start(int rivals, float runLength);
  void Run(float length);
  // A gap jumped from an edge wall; the next platform is `rise` higher, shifted `shiftX` and
  // `platformWidth` wide (0: the design's width).
  void Gap(float width, float rise = 0.0f, float shiftX = 0.0f, float platformWidth = 0.0f);
  // A gap longer than a jump, along a side wall on `side` (-1 left, +1 right); a mid-air edge
  // wall gives everyone a second jump, away from the wall for whoever runs along it. The landing
  // platform is `landingWidth` wide (0: the design's width) and lies against the wall, and the
  // checkpoint before the gap sends rivals to it, so they meet the wall on the way.
  void WallRunGap(float width, float side, float landingWidth = 0.0f);
  // A booster pad at a platform's end that launches the jump over the gap; with `lane` -1 or +1
  // the pad covers only the left or right lane and an edge wall launches everyone else.
  void BoosterGap(float width, float rise = 0.0f, float lane = 0.0f);
  // A wall block `height` tall across the platform but for an open lane on `openSide`: whoever
  // steers into the lane runs past, everyone else climbs.
  void WallWithLane(float height, float openSide);
  void Step();
  void Climb(float height);
  void Hurdle();
  void SlideBar();
  void Vault();
  void BlockObstacle(Obstacles::ObstaclesTypes kind, float height, float depth);
  // Speed pads on both side lanes.
  void SideBoosters(float length);
  void Checkpoint();
  // A hint zone from the cursor over `length`, rising `height` from the top (0: the design's
  // volume height). A climb's zone reaches over the wall, so the hint stays in until the top.
  void Hint(int tutorialNo, float length, float height = 0.0f);
  // The last run with the flag, then the ground under everything and the rivals' platform lists.
  void Finish();

  float cursorZ() const { return z_; }
  float centreX() const { return x_; }  // units, world X of the current platform's middle
  float top() const { return top_; }

 private:
  void OpenPlatform(float startZ);
  void ClosePlatform();
  void EdgeWallAtEnd();
  void FallVolumeBeside(const CourseBox& sideWall, float side);
  void NarrowToTheFinish();
  float VolumeCenterY() const { return top_ + design_.volumeHeight * 0.5f; }
  void AssignCheckpointPlatforms();
  // Lays a checkpoint at the cursor when the last one lies further back than the spacing.
  void KeepACheckpointNear();
  float Width() const { return width_ > 0.0f ? width_ : design_.width; }
  void LayGround();

  LevelDescription& level_;
  CourseDesign design_;
  float z_ = 0.0f;      // units, end of the laid course along +Z
  float top_ = 0.0f;    // units, top of the current platform
  float x_ = 0.0f;      // units, centre line of the current platform
  float width_ = 0.0f;  // units, width of the current platform; 0: the design's
  // Checkpoints whose rivals are sent to one platform only: (checkpoint, platform) indices.
  std::vector<std::pair<std::size_t, std::size_t>> fixedTargets_;
  float openStart_ = 0.0f;
  float climbSeconds_ = 0.0f;
  float lastCheckpointZ_ = 0.0f;
  bool open_ = false;
};

}  // namespace ll::game
