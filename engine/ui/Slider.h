#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/UIEvent.h"

namespace ll {

class RectTransform;

// A value within a range, shown as a bar (the race-progress bar, settings). The value always
// stays within the range: setting it outside, or moving the range past it, clamps it.
class Slider final : public Component {
 public:
  float minValue() const { return minValue_; }
  float maxValue() const { return maxValue_; }
  float value() const { return value_; }
  bool wholeNumbers() const { return wholeNumbers_; }

  // Moving a bound re-clamps the value (and tells the listeners if it changed).
  void setMinValue(float minValue);
  void setMaxValue(float maxValue);
  void setRange(float minValue, float maxValue);
  // Rounds the value to whole numbers from now on.
  void setWholeNumbers(bool wholeNumbers);

  // Clamped to the range (and rounded with whole numbers); listeners hear of a change.
  void setValue(float value);
  // The same, without telling the listeners (restoring a saved state).
  void SetValueWithoutNotify(float value);

  // The value's place in the range, 0 at minValue and 1 at maxValue (0 for an empty range).
  float normalizedValue() const;

  UIEvent<float>& onValueChanged() { return onValueChanged_; }

  // The bar that shows the value: its right anchor follows the normalised value, so a fill that
  // stretches over the slider's rect covers the part from the minimum up to the value.
  RectTransform* fillRect() const;
  void setFillRect(RectTransform* fill);

 private:
  void UpdateFill();
  void Assign(float value, bool notify);
  float Constrain(float value) const;
  void CheckRange();

  float minValue_ = 0.0f;
  float maxValue_ = 1.0f;
  float value_ = 0.0f;
  bool wholeNumbers_ = false;
  bool reportedNotANumber_ = false;
  UIEvent<float> onValueChanged_;
  Ref<RectTransform> fillRect_;
};

}  // namespace ll
