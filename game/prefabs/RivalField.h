#pragma once

namespace ll::game {

// How the rivals of one level race: how fast the fastest runs, how far behind the slowest
// falls, how late they leave the start line and how much a leader eases off for the runner.
struct RivalField {
  float fastestPace = 6.8f;                        // units/s, the fastest rival's running speed
  float slowestShare = 1.0f;                       // the slowest rival's speed as a share of the fastest's
  float paceJitter = 0.0f;                         // share of its speed a rival may run faster or slower in a race
  float earliestStart = 0.0f, latestStart = 0.0f;  // s after the signal a rival leaves
  float easeFrom = 3.0f, easeFull = 15.0f;         // units ahead of the runner
  float mostEasing = 0.0f;                         // share of its speed a leader gives up at most

  // The running speed of the rival in `slot` of `count`, slot 0 the fastest.
  float PaceOf(int slot, int count) const;
};

// The designers' curve: rivals get faster and leave the line sooner from level to level, and
// every generated level past the authored ones races like the hardest.
RivalField RivalFieldFor(int buildIndex);

}  // namespace ll::game
