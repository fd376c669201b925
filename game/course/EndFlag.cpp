#include "game/course/EndFlag.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Slider.h"
#include "game/course/DistanceMeter.h"
#include "game/race/GameManager.h"
#include "game/runner/PlayerScript.h"

namespace ll::game {

float EndFlag::DistanceFinder(const GameObject& racer) const {
  return glm::distance(racer.transform().position(), transform().position());
}

void EndFlag::Start() {
  player = FindObjectOfType<PlayerScript>();
  if (player) distanceBeweenPlayerAtStart = DistanceFinder(player->gameObject());
  progressSlider = gameObject().scene().FindObjectOfType<Slider>();
  CollectRacers();
}

void EndFlag::CollectRacers() {
  if (!playerParent) {
    Log::Error("Finish flag '" + gameObject().name() + "' has no racers' container; nobody is ranked");
    return;
  }
  for (Transform* child : playerParent->transform().children()) {
    if (DistanceMeter* meter = child->gameObject().GetComponent<DistanceMeter>()) {
      distanceFromtheEnd.push_back(meter);
    } else {
      Log::Error("Racer '" + child->gameObject().name() + "' has no DistanceMeter; it is left out of the ranking");
    }
  }
}

void EndFlag::Update() {
  UpdateProgressBar();
  DropDestroyedEntries();
  MeasureRacersOnCourse();
  SortAndRank();
}

// Not clamped: the bar's own range bounds what it shows.
void EndFlag::UpdateProgressBar() {
  if (!player) return;
  distanceBetweenPlayer = DistanceFinder(player->gameObject());
  if (!progressSlider) return;
  // A runner that starts at the flag has nothing left to run.
  const float progress = distanceBeweenPlayerAtStart > 0.0f
                             ? kProgressFull - distanceBetweenPlayer / distanceBeweenPlayerAtStart * kProgressFull
                             : kProgressFull;
  progressSlider->setValue(progress);
}

// A racer destroyed mid-race leaves the ranking; a finished one among them frees its frozen slot.
void EndFlag::DropDestroyedEntries() {
  for (std::size_t i = distanceFromtheEnd.size(); i-- > 0;) {
    if (distanceFromtheEnd[i]) continue;
    distanceFromtheEnd.erase(distanceFromtheEnd.begin() + static_cast<std::ptrdiff_t>(i));
    if (static_cast<int>(i) < startPos) --startPos;
  }
}

// Finished rivals, at the front, keep the distance they had when they reached the flag.
void EndFlag::MeasureRacersOnCourse() {
  const std::size_t onCourseEnd =
      std::min(distanceFromtheEnd.size(), playerParent ? playerParent->transform().childCount() : 0);
  for (std::size_t i = static_cast<std::size_t>(std::max(startPos, 0)); i < onCourseEnd; ++i) {
    DistanceMeter& meter = *distanceFromtheEnd[i];
    meter.distance = DistanceFinder(meter.gameObject());
  }
}

// Stable, so racers at the same distance keep last frame's order.
void EndFlag::SortAndRank() {
  std::stable_sort(distanceFromtheEnd.begin(), distanceFromtheEnd.end(),
                   [](const Ref<DistanceMeter>& a, const Ref<DistanceMeter>& b) { return a->distance < b->distance; });
  for (std::size_t i = static_cast<std::size_t>(std::max(startPos, 0)); i < distanceFromtheEnd.size(); ++i) {
    distanceFromtheEnd[i]->positionInRace = static_cast<int>(i) + 1;
  }
}

void EndFlag::OnTriggerEnter(Collider& other) {
  if (other.CompareTag("Player")) {
    // The place is the finishing order, whatever the live ranking showed: a runner that kept a
    // front rank while the rivals crossed the line ahead of it finishes behind them all.
    if (player) {
      if (DistanceMeter* meter = player->GetComponent<DistanceMeter>()) meter->positionInRace = startPos + 1;
    }
    if (GameManager::Instance) GameManager::Instance->EndGame();
    gameObject().SetActive(false);  // the runner's rank is the one of the frame before it arrived
  } else if (other.CompareTag("Enemy")) {
    ++startPos;
    other.gameObject().SetActive(false);
  }
}

}  // namespace ll::game
