#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"

namespace ll {

void Slider::setMinValue(float minValue) { setRange(minValue, maxValue_); }

void Slider::setMaxValue(float maxValue) { setRange(minValue_, maxValue); }

void Slider::setRange(float minValue, float maxValue) {
  if (std::isnan(minValue) || std::isnan(maxValue)) {
    Log::Error("Slider \"" + gameObject().name() +
               "\" was given a range bound that is not a number; the range is unchanged");
    return;
  }
  minValue_ = minValue;
  maxValue_ = maxValue;
  CheckRange();
  Assign(value_, true);
  UpdateFill();  // the value may stay while its place in the new range moves
}

void Slider::setWholeNumbers(bool wholeNumbers) {
  wholeNumbers_ = wholeNumbers;
  Assign(value_, true);
}

void Slider::setValue(float value) { Assign(value, true); }

void Slider::SetValueWithoutNotify(float value) { Assign(value, false); }

float Slider::normalizedValue() const {
  const float span = maxValue_ - minValue_;
  if (span == 0.0f) return 0.0f;
  return std::clamp((value_ - minValue_) / span, 0.0f, 1.0f);
}

void Slider::CheckRange() {
  if (minValue_ <= maxValue_) return;
  Log::Error("Slider \"" + gameObject().name() +
             "\" has its minimum above its maximum; its value is kept between the two");
}

float Slider::Constrain(float value) const {
  const float low = std::min(minValue_, maxValue_);
  const float high = std::max(minValue_, maxValue_);
  float constrained = std::clamp(value, low, high);
  // With bounds that are not whole themselves the bound wins over the rounding.
  if (wholeNumbers_) constrained = std::clamp(std::round(constrained), low, high);
  return constrained;
}

void Slider::Assign(float value, bool notify) {
  if (std::isnan(value)) {
    // Callers that compute the value every frame (a progress bar over a zero distance) would
    // repeat this each frame; one line says it.
    if (!reportedNotANumber_) {
      Log::Error("Slider \"" + gameObject().name() + "\" was given a value that is not a number; it keeps its value");
    }
    reportedNotANumber_ = true;
    return;
  }
  const float constrained = Constrain(value);
  if (constrained == value_) return;
  value_ = constrained;
  UpdateFill();
  if (notify) onValueChanged_.Invoke(value_);
}

RectTransform* Slider::fillRect() const { return fillRect_.get(); }

void Slider::setFillRect(RectTransform* fill) {
  fillRect_ = fill;
  UpdateFill();
}

void Slider::UpdateFill() {
  RectTransform* fill = fillRect_.get();
  if (!fill) return;
  fill->setAnchorMin({0.0f, fill->anchorMin().y});
  fill->setAnchorMax({normalizedValue(), fill->anchorMax().y});
}

}  // namespace ll
