#pragma once
#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"

namespace ll {

class RectTransform;

// What interface elements that draw have in common: a tint, and whether they catch pointers.
class Graphic : public Component {
 public:
  // Tint, channels 0..1; multiplies the element's own colours.
  Color color{1.0f, 1.0f, 1.0f, 1.0f};
  // Pointers that land on this element stop here instead of reaching what lies behind it.
  bool raycastTarget = true;

  // The tint with the alpha of every canvas group at and above this element folded in: what
  // the renderer draws with.
  Color effectiveColor() const;
  // Enabled, its object active in the hierarchy, and not faded out completely.
  bool isShown() const;
  // Null when the element has no rect (it then draws nowhere and catches nothing).
  RectTransform* rectTransform() const;
};

}  // namespace ll
