#include "game/levels/CoursePlanner.h"

#include <algorithm>
#include <cmath>

namespace ll::game {

using Kind = Obstacles::ObstaclesTypes;

CoursePlanner::CoursePlanner(LevelDescription& level, CourseDesign design) : level_(level), design_(design) {}

void CoursePlanner::OpenPlatform(float startZ) {
  openStart_ = startZ;
  z_ = startZ;
  open_ = true;
}

void CoursePlanner::ClosePlatform() {
  if (!open_ || z_ <= openStart_) return;
  const float t = design_.platformThickness;
  level_.platforms.push_back({{x_, top_ - t * 0.5f, (openStart_ + z_) * 0.5f}, {Width(), t, z_ - openStart_}});
  open_ = false;
}

void CoursePlanner::Start(int rivals, float runLength) {
  const int rows = (rivals + 3) / 4;
  const float startBack = 4.0f;  // room behind the start line
  OpenPlatform(-startBack);
  z_ = runLength;
  // The runner starts at the back of the field, in the middle: a race is won by passing.
  level_.runnerStart = {x_, top_ + 0.8f, 0.0f};
  const float lanes[] = {-1.0f, 1.0f, -2.0f, 2.0f};
  for (int i = 0; i < rivals; ++i) {
    const float x = x_ + lanes[i % 4] * design_.rivalSpacing;
    const float z = design_.rivalRowGap * static_cast<float>(rows - i / 4);
    level_.rivalStarts.push_back({x, top_ + 0.8f, z});
  }
  level_.checkpoints.push_back(
      {{{x_, VolumeCenterY(), -startBack * 0.5f + 0.5f}, {Width(), design_.volumeHeight, startBack + 1.0f}}, {}});
}

void CoursePlanner::Run(float length) { z_ += length; }

void CoursePlanner::EdgeWallAtEnd() {
  const float far = z_ - design_.edgeWallSetback;
  level_.edgeWalls.push_back({{x_, VolumeCenterY(), far - design_.edgeWallDepth * 0.5f},
                              {Width(), design_.volumeHeight, design_.edgeWallDepth}});
}

void CoursePlanner::Gap(float width, float rise, float shiftX, float platformWidth) {
  KeepACheckpointNear();
  EdgeWallAtEnd();
  ClosePlatform();
  top_ += rise;
  x_ += shiftX;
  width_ = platformWidth;
  OpenPlatform(z_ + width);
}

void CoursePlanner::WallRunGap(float width, float side, float landingWidth) {
  if (landingWidth > 0.0f) {
    // A short run-up on the wall's side first: rivals land there, near the wall, and are on
    // it soon after they take off over the long gap.
    const float face = x_ + side * Width() * 0.5f;
    Checkpoint();
    fixedTargets_.push_back({level_.checkpoints.size() - 1, level_.platforms.size() + 1});
    Run(design_.respawnRunUp);  // a racer put back here has room to line up for the jump
    const float runUpWidth = std::max(landingWidth, design_.runUpWidth);
    Gap(design_.runUpGap, 0.0f, face - side * runUpWidth * 0.5f - x_, runUpWidth);
    Run(design_.runUpLength);
  }
  // Rivals passing this checkpoint head for the landing beside the wall.
  Checkpoint();
  fixedTargets_.push_back({level_.checkpoints.size() - 1, level_.platforms.size() + 1});
  Run(3.0f);
  EdgeWallAtEnd();
  const float gapStart = z_;
  const float face = x_ + side * Width() * 0.5f;
  const float wallX = face + side * design_.sideWallThickness * 0.5f;
  const float wallLength = width + 4.0f;
  const float wallBase = top_ - design_.sideWallHeight * 0.5f;
  const float wallHeight = design_.sideWallRise + design_.sideWallHeight * 0.5f;
  level_.sideWalls.push_back({{wallX, wallBase + wallHeight * 0.5f, gapStart + width * 0.5f},
                              {design_.sideWallThickness, wallHeight, wallLength}});
  FallVolumeBeside(level_.sideWalls.back(), side);
  // The second jump: leaving this volume in mid-air sets off a jump like a platform's edge does.
  const float reach = std::max(width * design_.midAirJumpShare, width - design_.secondJumpReach);
  level_.edgeWalls.push_back({{x_, top_ + 1.0f, gapStart + reach * 0.5f}, {Width(), 6.0f, reach}});
  ClosePlatform();
  if (landingWidth > 0.0f) {
    // Rivals steer for the middle of their target, and stop pushing a unit short of it: the one
    // this checkpoint gives them is a slab hidden inside the wall at the landing, so they run
    // into the wall on their way over the gap. The landing lies against the wall, as the run-up.
    const float slab = design_.sideWallThickness * 0.8f;
    level_.platforms.push_back({{wallX, top_ - design_.platformThickness * 0.5f, gapStart + width},
                                {slab, design_.platformThickness, design_.wallRunTargetLength}});
    x_ = face - side * landingWidth * 0.5f;
    width_ = landingWidth;
  }
  OpenPlatform(gapStart + width);
  // Past the wall, rivals need a target ahead again.
  if (landingWidth > 0.0f) Checkpoint();
}

// The wall's near end stands just off the course's edge: a racer that gets out there, hanging over
// the edge, stepping off it or steering past it in the air, would meet that end head-on and climb
// it. The volume catches it first, before its rays reach the end, and so does the air over the
// wall's top. Whoever runs along the wall keeps its middle over the course side of the face and
// never reaches the volume.
void CoursePlanner::FallVolumeBeside(const CourseBox& wall, float side) {
  const float face = wall.center.x - side * wall.size.x * 0.5f;
  const float inner = face + side * design_.racerRadius;
  const float outer = face + side * wall.size.x;
  const float from = wall.center.z - wall.size.z * 0.5f - design_.fallApproach;
  const float to = wall.center.z + wall.size.z * 0.5f;
  const float low = wall.center.y - wall.size.y * 0.5f - design_.fallReachBelow;
  const float high = wall.center.y + wall.size.y * 0.5f + design_.fallReachAbove;
  level_.fallVolumes.push_back({{(inner + outer) * 0.5f, (low + high) * 0.5f, (from + to) * 0.5f},
                                {std::fabs(outer - inner), high - low, to - from}});
}

void CoursePlanner::BoosterGap(float width, float rise, float lane) {
  KeepACheckpointNear();
  const float pad = z_ - design_.boosterDepth * 0.5f - 0.2f;
  const float padWidth = lane != 0.0f ? design_.laneWidth : Width();
  const float padX = x_ + lane * (Width() - padWidth) * 0.5f;
  level_.obstacles.push_back(
      {Kind::Booster, {{padX, VolumeCenterY(), pad}, {padWidth, design_.volumeHeight, design_.boosterDepth}}});
  if (lane != 0.0f) EdgeWallAtEnd();  // the jump for everyone off the pad
  ClosePlatform();
  top_ += rise;
  width_ = 0.0f;
  OpenPlatform(z_ + width);
}

void CoursePlanner::WallWithLane(float height, float openSide) {
  KeepACheckpointNear();
  const float face = z_ + 3.0f;
  const float d = design_.climbWallDepth;
  const float blockWidth = Width() - design_.laneWidth;
  const float blockX = x_ - openSide * design_.laneWidth * 0.5f;
  level_.frontWalls.push_back({{blockX, top_ + height * 0.5f, face + d * 0.5f}, {blockWidth, height, d}});
  climbSeconds_ += (height / design_.climbPace + 1.0f) * 0.5f;
  z_ = face + d + 7.0f;  // a climber hops off the top and lands on the far side
}

void CoursePlanner::Step() {
  KeepACheckpointNear();
  const float face = z_ + 2.0f;
  level_.steps.push_back({{x_, top_ + design_.stepHeight * 0.5f, face + design_.stepDepth * 0.5f},
                          {Width(), design_.stepHeight, design_.stepDepth}});
  z_ = face + design_.stepDepth + 5.0f;
}

void CoursePlanner::Climb(float height) {
  KeepACheckpointNear();
  const float face = z_ + 2.0f;
  z_ = face;
  const float d = design_.climbWallDepth;
  level_.frontWalls.push_back({{x_, top_ + height * 0.5f, face + d * 0.5f}, {Width(), height, d}});
  ClosePlatform();
  top_ += height;
  climbSeconds_ += height / design_.climbPace + 1.0f;
  OpenPlatform(face + d);
  z_ += 6.0f;  // the hop at the top lands about four units on
}

// A block to get over, `height` by `depth`, with the volume that asks for the move just before it.
void CoursePlanner::BlockObstacle(Kind kind, float height, float depth) {
  KeepACheckpointNear();
  const float block = z_ + 3.0f;
  const float lead = design_.obstacleLeadIn;
  level_.obstacles.push_back(
      {kind, {{x_, VolumeCenterY(), block - lead - 0.5f}, {Width(), design_.volumeHeight, 1.0f}}});
  level_.obstacleBlocks.push_back({{x_, top_ + height * 0.5f, block + depth * 0.5f}, {Width(), height, depth}});
  z_ = block + 6.0f;
}

void CoursePlanner::Hurdle() { BlockObstacle(Kind::JumpOver, design_.hurdleHeight, design_.hurdleDepth); }

void CoursePlanner::SlideBar() {
  KeepACheckpointNear();
  const float bar = z_ + 3.0f;
  level_.obstacles.push_back(
      {Kind::GoUnder, {{x_, VolumeCenterY(), bar - 1.0f}, {Width(), design_.volumeHeight, 1.0f}}});
  level_.obstacleBlocks.push_back({{x_, top_ + design_.barClearance + design_.barThickness * 0.5f, bar + 0.15f},
                                   {Width(), design_.barThickness, 0.3f}});
  z_ = bar + 5.0f;
}

void CoursePlanner::Vault() { BlockObstacle(Kind::Vaultable, design_.vaultHeight, design_.vaultDepth); }

void CoursePlanner::SideBoosters(float length) {
  KeepACheckpointNear();
  const float lane = Width() * 0.5f - design_.sideBoosterWidth * 0.5f;
  for (float side : {-1.0f, 1.0f}) {
    level_.obstacles.push_back({Kind::SideBooster,
                                {{x_ + side * lane, VolumeCenterY(), z_ + 1.0f + length * 0.5f},
                                 {design_.sideBoosterWidth, design_.volumeHeight, length}}});
  }
  z_ += length + 2.0f;
}

void CoursePlanner::KeepACheckpointNear() {
  if (z_ - lastCheckpointZ_ > design_.checkpointSpacing) Checkpoint();
}

// A checkpoint is as wide as its platform: it catches whoever runs on the platform, not whoever
// flies past its side, who would otherwise be put back on a line it never ran.
void CoursePlanner::Checkpoint() {
  lastCheckpointZ_ = z_;
  level_.checkpoints.push_back({{{x_, top_ + design_.respawnHeight, z_ + design_.checkpointDepth * 0.5f},
                                 {Width(), design_.volumeHeight, design_.checkpointDepth}},
                                {}});
  z_ += design_.checkpointDepth;
}

void CoursePlanner::Hint(int tutorialNo, float length, float height) {
  const float tall = height > 0.0f ? height : design_.volumeHeight;
  level_.tutorialZones.push_back({{{x_, top_ + tall * 0.5f, z_ + length * 0.5f}, {Width(), tall, length}}, tutorialNo});
}

// A checkpoint sends rivals over the gap to the narrow platform, which lies on the course's line.
void CoursePlanner::NarrowToTheFinish() {
  Checkpoint();
  Run(design_.respawnRunUp);
  Gap(design_.finishGap, 0.0f, 0.0f, design_.finishWidth);
  Run(design_.finishApproach);
}

void CoursePlanner::Finish() {
  if (Width() > design_.finishWidth) NarrowToTheFinish();
  const float flagZ = z_ + 4.0f;
  level_.finish.position = {x_, top_, flagZ};  // the flag stands on the course
  level_.finish.volumeSize = {Width(), design_.finishHeight, 1.0f};
  z_ = flagZ + design_.finishRun;
  ClosePlatform();
  // Time at the rivals' pace with every climb, half as much again for falls, and a margin.
  const float runSeconds = (flagZ - level_.runnerStart.z) / design_.rivalPace;
  level_.timeLimit = std::ceil((runSeconds + climbSeconds_) * 1.5f + 10.0f);
  AssignCheckpointPlatforms();
  LayGround();
}

// A rival steers in the air toward the centre of the platform its last checkpoint drew, so each
// checkpoint offers the platforms that begin within reach ahead of it, or else the one it stands
// on (a far target would draw rivals off the side of a long platform), or else the next one.
void CoursePlanner::AssignCheckpointPlatforms() {
  for (std::size_t k = 0; k < level_.checkpoints.size(); ++k) {
    CheckpointPlacement& c = level_.checkpoints[k];
    const auto fixed =
        std::find_if(fixedTargets_.begin(), fixedTargets_.end(), [k](const auto& t) { return t.first == k; });
    if (fixed != fixedTargets_.end() && fixed->second < level_.platforms.size()) {
      c.platforms.push_back(static_cast<int>(fixed->second));
      continue;
    }
    const float from = c.volume.center.z;
    int nearestAhead = -1, under = -1;
    float nearestStart = 1e30f;
    for (std::size_t i = 0; i < level_.platforms.size(); ++i) {
      const CourseBox& p = level_.platforms[i];
      const float start = p.center.z - p.size.z * 0.5f;
      const float end = p.center.z + p.size.z * 0.5f;
      if (start <= from && end > from) under = static_cast<int>(i);
      if (start <= from) continue;
      if (start < from + design_.checkpointReach) c.platforms.push_back(static_cast<int>(i));
      if (start < nearestStart) nearestStart = start, nearestAhead = static_cast<int>(i);
    }
    if (c.platforms.empty() && under >= 0) c.platforms.push_back(under);
    if (c.platforms.empty() && nearestAhead >= 0) c.platforms.push_back(nearestAhead);
  }
}

void CoursePlanner::LayGround() {
  float lowest = level_.platforms.front().center.y, minZ = 0.0f, maxZ = 0.0f, minX = 0.0f, maxX = 0.0f;
  for (const CourseBox& p : level_.platforms) {
    lowest = std::min(lowest, p.center.y - p.size.y * 0.5f);
    minZ = std::min(minZ, p.center.z - p.size.z * 0.5f);
    maxZ = std::max(maxZ, p.center.z + p.size.z * 0.5f);
    minX = std::min(minX, p.center.x - p.size.x * 0.5f);
    maxX = std::max(maxX, p.center.x + p.size.x * 0.5f);
  }
  const float m = design_.groundMargin;
  level_.ground = {{(minX + maxX) * 0.5f, lowest - design_.groundDrop, (minZ + maxZ) * 0.5f},
                   {maxX - minX + 2.0f * m, 2.0f, maxZ - minZ + 2.0f * m}};
}

}  // namespace ll::game
