#pragma once
#include "engine/core/Component.h"

namespace ll::game {

class Enemy;
class PlayerScript;

// Keeps a rival's race close without ever making it faster than its own legs: it leaves the
// start line a moment after the signal, as a person would, and while it leads the runner by
// more than a few units it eases off, more the further ahead it is. A runner who falls can
// catch the field again; one who leads races against rivals at their full pace.
// Added after the rival's own component, so that its physics step follows the rival's.
class RivalPacer : public Behaviour {
 public:
  Ref<Enemy> rival;          // on the same object
  Ref<PlayerScript> runner;  // the one it paces itself against
  float startDelay = 0.0f;   // s after the start signal before the rival runs
  float easeFrom = 3.0f;     // units ahead of the runner where easing off begins
  float easeFull = 15.0f;    // units ahead where it eases off the most
  float mostEasing = 0.15f;  // share of its running speed it gives up at most, 0..1

  void FixedUpdate() override;

  // The share of its speed the rival gives up now, 0 when it does not lead by `easeFrom`.
  float Easing() const;

 private:
  void HoldAtTheStart();

  double startedAt_ = -1.0;  // s of game time when the race started; negative before
  bool released_ = false;
};

}  // namespace ll::game
