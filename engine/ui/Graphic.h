#pragma once
#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"

namespace ll {

// What interface elements that draw have in common: a tint, and whether they catch pointers.
class Graphic : public Component {
 public:
  // Tint, channels 0..1; multiplies the element's own colours.
  Color color{1.0f, 1.0f, 1.0f, 1.0f};
  // Pointers that land on this element stop here instead of reaching what lies behind it.
  bool raycastTarget = true;
};

}  // namespace ll
