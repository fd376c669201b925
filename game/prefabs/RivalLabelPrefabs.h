#pragma once
#include "engine/core/Scene.h"

namespace ll {
class Text;
}

namespace ll::game {

class RivalLabel;

// What a rival's label is made of: the follower and its two lines.
struct RivalLabelParts {
  RivalLabel& label;
  Text& name;  // upper line, the rival's display name
  Text& rank;  // lower line, its place in the race ("2nd")
};

// A rival's label on the scene's rival-label canvas (the object "Rival Labels", made with the
// first label and drawn beneath the race interface): its name over its rank, resting on the
// rival's head, hidden until its first frame places it. Neither line takes a touch.
RivalLabelParts SpawnRivalLabel(Scene& scene, GameObject& rival);

}  // namespace ll::game
