#pragma once

namespace ll::game {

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

  MoveTally& operator+=(const MoveTally& other) {
    jumps += other.jumps, climbs += other.climbs, wallRuns += other.wallRuns, wallJumps += other.wallJumps;
    wallSlides += other.wallSlides, hurdles += other.hurdles, slides += other.slides, vaults += other.vaults;
    boosts += other.boosts, falls += other.falls;
    return *this;
  }
};

}  // namespace ll::game
