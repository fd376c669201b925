#include "game/course/DistanceMeter.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "game/ui/UIManager.h"

namespace ll::game {

Text* FindPrimaryUiLevelInfo(const Scene& scene) {
  GameObject* ui = scene.Find("Primary UI");
  if (!ui) return nullptr;
  if (UIManager* manager = ui->GetComponent<UIManager>()) return manager->levelInfo.get();
  // A bare interface without its manager (course tests) names its label instead.
  Transform* label = ui->transform().Find("LevelInfo");
  return label ? label->gameObject().GetComponent<Text>() : nullptr;
}

std::string DistanceMeter::RankText(int rank) {
  switch (rank) {
    case 1: return "1st";
    case 2: return "2nd";
    case 3: return "3rd";
    default: return rank >= 4 ? std::to_string(rank) + "th" : std::string();
  }
}

void DistanceMeter::Start() {
  if (CompareTag("Enemy")) PickDisplayName();
  if (!playerPos) playerPos = FindPrimaryUiLevelInfo(gameObject().scene());
}

void DistanceMeter::PickDisplayName() {
  if (!playerName) return;
  if (playerNames.empty()) {
    Log::Error("Rival '" + gameObject().name() +
               "' has no display names to choose from; its name label stays as it is");
    return;
  }
  // Any name of the list, one another rival races under included.
  const int pick = Random::Range(0, static_cast<int>(playerNames.size()));
  playerName->text = playerNames[static_cast<std::size_t>(pick)];
}

void DistanceMeter::Update() {
  // The race screen may hand the runner its label later than the first frame.
  if (!playerPos && CompareTag("Player")) playerPos = FindPrimaryUiLevelInfo(gameObject().scene());
  if (!playerPos || positionInRace <= 0) return;
  playerPos->text = RankText(positionInRace);
}

}  // namespace ll::game
