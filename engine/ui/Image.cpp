#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace ll {

void Image::setFillAmount(float amount) {
  if (std::isnan(amount)) {
    Log::Error("Image \"" + gameObject().name() + "\" was given a fill amount that is not a number; it is unchanged");
    return;
  }
  fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
}

}  // namespace ll
