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
      startCheckpoint_(runner.lastCheckpoint) {}

void RaceObserver::AfterFrame(float raceSeconds) {
  if (!runner_) return;
  for (std::size_t i = 0; i < rivals_.size(); ++i) {
    if (finishedAt_[i] < 0.0f && !rivals_[i]->gameObject().activeSelf()) finishedAt_[i] = raceSeconds;
  }
  if (!pastFirstCheckpoint_ && runner_->lastCheckpoint && runner_->lastCheckpoint != startCheckpoint_) {
    pastFirstCheckpoint_ = true;
  }
  CountPasses();
}

// A pass is a change of who leads along the course by more than the margin; before the first
// checkpoint the start's shuffle only sets who is ahead.
void RaceObserver::CountPasses() {
  const float runnerZ = runner_->transform().position().z;
  for (std::size_t i = 0; i < rivals_.size(); ++i) {
    if (finishedAt_[i] >= 0.0f) continue;  // over the line: it can pass nobody any more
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
