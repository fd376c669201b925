#pragma once

namespace ll::game {

// How fast the rivals of one level run: the fastest, and how far behind it the slowest falls.
// A rival keeps the speed it is dealt for the whole race; the contest comes from these speeds,
// the start places and the course, never from a rival slowing down for the runner.
struct RivalField {
  float fastestPace = 6.8f;   // units/s, the fastest rival's running speed
  float slowestShare = 1.0f;  // the slowest rival's speed as a share of the fastest's
  float paceJitter = 0.0f;    // share of its speed a rival may run faster or slower in a race

  // The running speed of the rival in `slot` of `count`, slot 0 the fastest.
  float PaceOf(int slot, int count) const;
};

// The designers' curve: rivals get faster from level to level, and every generated level past
// the authored ones races like the hardest.
RivalField RivalFieldFor(int buildIndex);

}  // namespace ll::game
