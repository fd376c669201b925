/*
 * Reduces two materials' values to one, by a single mode picked from both.
 */
#include "engine/physics/PhysicMaterial.h"

#include <algorithm>

namespace ll {

float PhysicMaterial::Combine(float a, PhysicMaterialCombine modeA, float b, PhysicMaterialCombine modeB) {
  // Compares declaration order, so reordering the enumerators changes results: Minimum with
  // Multiply turns 0.5 and 0.4 into 0.2.
  switch (std::max(modeA, modeB)) {
    case PhysicMaterialCombine::Average: return 0.5f * (a + b);
    case PhysicMaterialCombine::Minimum: return std::min(a, b);
    case PhysicMaterialCombine::Multiply: return a * b;
    case PhysicMaterialCombine::Maximum: return std::max(a, b);
  }
  // Reached only when the larger mode is no named enumerator.
  return 0.5f * (a + b);
}

}  // namespace ll
