#pragma once
#include <array>

#include "engine/core/Assert.h"

namespace ll::game {

// The parameters of the animation controller every racer's character model carries, as the
// racers' routines set them and the controller's transitions read them. The names are the
// characters' own: models made for the game rely on them.
namespace anim {
// Booleans.
inline constexpr const char* kGrounded = "Grounded";
inline constexpr const char* kLeftWall = "LeftWall";    // wall run on a wall at the left
inline constexpr const char* kRightWall = "RightWall";  // wall run on a wall at the right
inline constexpr const char* kFrontWall = "FrontWall";  // climbing
inline constexpr const char* kCanRun = "CanRun";
inline constexpr const char* kNotMainMenu = "NotMainMenu";
inline constexpr const char* kFinished = "Finished";  // the race is over for this racer
inline constexpr const char* kWon = "Won";            // with Finished: it came first
// Triggers.
inline constexpr const char* kJump = "Jump";
inline constexpr const char* kSlide = "Slide";
inline constexpr const char* kJumpOverObstacles = "JumpOverObstacles";  // hurdle jump, and the hop atop a climb
inline constexpr const char* kVault = "Vault";
}  // namespace anim

// How often a racer performed each move in a race: what the balance report and the tests read to
// see that a course asks for the moves it promises. Counting changes nothing a racer does.
struct MoveTally {
  int jumps = 0;       // jumps off the ground or an edge (the auto-jump, edge walls, boosters)
  int climbs = 0;      // climbs of a front wall: the climb state began
  int wallRuns = 0;    // times a racer in the air met a side wall (not a platform's side it fell past)
  int wallJumps = 0;   // jumps pushed away from a side wall
  int wallSlides = 0;  // wall runs in which the slide held a fall back
  int hurdles = 0;     // hurdle jumps over obstacles (not the hop at the top of a climb)
  int slides = 0;      // slides under bars
  int vaults = 0;      // vaults over blocks
  int boosts = 0;      // booster pads and side boosters touched while racing
  int falls = 0;       // falls onto the ground below the course

  MoveTally& operator+=(const MoveTally& other);
};

struct MoveInfo {
  int MoveTally::*count;
  const char* reportName;  // in the balance report's moves=name:mean,…; null: counted but not printed
};

// One row per count of a MoveTally, in the order the balance report prints them and its workers
// hand them on.
inline constexpr std::array kMoves{
    MoveInfo{&MoveTally::jumps, "jump"},       MoveInfo{&MoveTally::climbs, "climb"},
    MoveInfo{&MoveTally::wallRuns, "wallrun"}, MoveInfo{&MoveTally::wallJumps, "walljump"},
    MoveInfo{&MoveTally::wallSlides, nullptr}, MoveInfo{&MoveTally::hurdles, "hurdle"},
    MoveInfo{&MoveTally::slides, "slide"},     MoveInfo{&MoveTally::vaults, "vault"},
    MoveInfo{&MoveTally::boosts, "boost"},     MoveInfo{&MoveTally::falls, nullptr},
};
static_assert(sizeof(MoveTally) == kMoves.size() * sizeof(int), "every count of a MoveTally has its row in kMoves");

inline MoveTally& MoveTally::operator+=(const MoveTally& other) {
  for (const MoveInfo& move : kMoves) {
    LL_ASSERT(other.*move.count >= 0, "a racer's move counts only ever grow");
    this->*move.count += other.*move.count;
  }
  return *this;
}

}  // namespace ll::game
