#pragma once
#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"

namespace ll {

// The level's sun: a directional light shining along its object's forward. The renderer uses
// the first active one; the level sets its intensity.
class Light final : public Component {
 public:
  Color color{1.0f, 0.96f, 0.88f, 1.0f};  // light colour, 0..1 per channel
  float intensity = 1.0f;                 // multiplier on colour; 0 is dark, above 1 overbright

  // Unit vector, world space: the way the light travels.
  Vector3 direction() const;

  // First active and enabled light, active scene first; null when there is none.
  static Light* main();
};

}  // namespace ll
