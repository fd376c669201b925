#include "game/headless/RaceObserver.h"

#include <algorithm>
#include <cmath>

#include "game/course/DistanceMeter.h"
#include "game/rivals/Enemy.h"
#include "game/runner/PlayerScript.h"

namespace ll::game {
namespace {

// units along the course one racer must lead another by before a pass counts: racers side by
// side swap ranks with every stride and jump, which is no overtake.
constexpr float kPassMargin = 0.5f;
// A racer counts as off the course this long after a fall put it back at a checkpoint.
constexpr float kRespawnSeconds = 1.0f;
// A racer that gains less than this along the course in kStuckSeconds is stuck.
constexpr float kStuckGain = 0.5f;  // units
constexpr float kStuckSeconds = 1.0f;
// A racer this far below where it last stood is falling off the course, not running it.
constexpr float kBelowCourse = 2.0f;  // units

float DistanceLeft(const Behaviour& racer) {
  const DistanceMeter* meter = racer.GetComponent<DistanceMeter>();
  return meter ? meter->distance : 0.0f;
}

// s a racer still needs at its present speed; a racer standing still is counted at a walk.
float SecondsLeft(const Racer& racer) {
  constexpr float kSlowest = 1.0f;  // units/s
  return DistanceLeft(racer) / std::max(racer.forwardMoveSpeed, kSlowest);
}

}  // namespace

RaceObserver::RaceObserver(PlayerScript& runner, std::vector<Enemy*> rivals)
    : runner_(runner),
      rivals_(std::move(rivals)),
      finishedAt_(rivals_.size(), -1.0f),
      ahead_(rivals_.size(), 0),
      rivalProgress_(rivals_.size()),
      startCheckpoint_(runner.lastCheckpoint) {
  runnerProgress_.groundY = runner.transform().position().y;
  for (std::size_t i = 0; i < rivals_.size(); ++i) rivalProgress_[i].groundY = rivals_[i]->transform().position().y;
}

void RaceObserver::Watch(const Racer& racer, Progress& p, float raceSeconds) {
  const Vector3 at = racer.transform().position();
  if (racer.moves.falls != p.falls) {
    p.falls = racer.moves.falls;
    p.lastFallAt = raceSeconds;
    p.groundY = at.y;  // back at a checkpoint
  }
  if (racer.grounded) p.groundY = at.y;
  if (at.z - p.sampleZ >= kStuckGain) p.lastMovedAt = raceSeconds;
  if (raceSeconds - p.sampleAt >= kStuckSeconds) p.sampleZ = at.z, p.sampleAt = raceSeconds;
  const bool respawning = raceSeconds - p.lastFallAt < kRespawnSeconds;
  const bool stuck = raceSeconds - p.lastMovedAt > kStuckSeconds * 2.0f;
  const bool belowCourse = at.y < p.groundY - kBelowCourse;
  p.running = !respawning && !stuck && !belowCourse;
}

void RaceObserver::AfterFrame(float raceSeconds) {
  if (!runner_) return;
  for (std::size_t i = 0; i < rivals_.size(); ++i) {
    if (finishedAt_[i] < 0.0f && !rivals_[i]->gameObject().activeSelf()) finishedAt_[i] = raceSeconds;
    if (finishedAt_[i] < 0.0f) Watch(*rivals_[i], rivalProgress_[i], raceSeconds);
  }
  Watch(*runner_, runnerProgress_, raceSeconds);
  if (!pastFirstCheckpoint_ && runner_->lastCheckpoint && runner_->lastCheckpoint != startCheckpoint_) {
    pastFirstCheckpoint_ = true;
  }
  CountPasses();
}

// A pass is a change of who leads along the course by more than the margin, between two racers
// running it; before the first checkpoint the start's shuffle only sets who is ahead. While
// either is off the course (falling, back from a fall, stuck) who leads is forgotten, so the
// order it comes back in sets who is ahead without a pass.
void RaceObserver::CountPasses() {
  const float runnerZ = runner_->transform().position().z;
  for (std::size_t i = 0; i < rivals_.size(); ++i) {
    if (finishedAt_[i] >= 0.0f) continue;  // over the line: it can pass nobody any more
    if (!runnerProgress_.running || !rivalProgress_[i].running) {
      ahead_[i] = 0;
      continue;
    }
    const float lead = rivals_[i]->transform().position().z - runnerZ;
    const int now = lead > kPassMargin ? 1 : lead < -kPassMargin ? -1 : 0;
    if (now == 0) continue;
    if (ahead_[i] != 0 && now != ahead_[i] && pastFirstCheckpoint_) ++overtakes_;
    ahead_[i] = now;
  }
}

float RaceObserver::FinishTime(const Enemy& rival, std::size_t index, float raceSeconds) const {
  return finishedAt_[index] >= 0.0f ? finishedAt_[index] : raceSeconds + SecondsLeft(rival);
}

float RaceObserver::WinningMargin(float raceSeconds) const {
  std::vector<float> times{raceSeconds};
  for (std::size_t i = 0; i < rivals_.size(); ++i) times.push_back(FinishTime(*rivals_[i], i, raceSeconds));
  if (times.size() < 2) return 0.0f;
  std::partial_sort(times.begin(), times.begin() + 2, times.end());
  return times[1] - times[0];
}

float RaceObserver::LeadOverTheField(float raceSeconds) const {
  float first = 1e30f;
  for (std::size_t i = 0; i < rivals_.size(); ++i) first = std::min(first, FinishTime(*rivals_[i], i, raceSeconds));
  return rivals_.empty() ? 0.0f : first - raceSeconds;
}

float RaceObserver::RivalSpread(float raceSeconds) const {
  if (rivals_.empty()) return 0.0f;
  float first = 1e30f, last = -1e30f;
  for (std::size_t i = 0; i < rivals_.size(); ++i) {
    const float t = FinishTime(*rivals_[i], i, raceSeconds);
    first = std::min(first, t);
    last = std::max(last, t);
  }
  return last - first;
}

}  // namespace ll::game
