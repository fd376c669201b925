#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace ll {
class Text;
}

namespace ll::game {

// Carried by every racer: its distance to the finish flag and its rank, shown on its position
// label as "1st", "2nd", "3rd", "4th"…; a rival also gets a random display name from its list.
// A rival's labels are the ones over its head (RivalLabel).
class DistanceMeter : public Behaviour {
 public:
  Ref<Text> playerName;                  // a rival's display name
  Ref<Text> playerPos;                   // the racer's rank; the runner's is the race screen's position text
  std::vector<std::string> playerNames;  // names a rival may be given (scene-set)
  float distance = 0.0f;                 // units, straight line to the flag; written by the flag
  int positionInRace = 1;                // rank, 1 = leader

  // The text of a rank: "1st", "2nd", "3rd", then the number and "th" (11th, 12th, 21th…).
  // Empty for 0 or less, which leaves a label as it was.
  static std::string RankText(int positionInRace);

  void Start() override;
  void Update() override;

 private:
  void PickDisplayName();
};

// The race screen's level-information label: the `levelInfo` of the UIManager on the scene
// object "Primary UI" (or, on an interface without its manager, the `Text` on a descendant
// named "LevelInfo"); null when the scene has neither.
Text* FindPrimaryUiLevelInfo(const Scene& scene);

}  // namespace ll::game
