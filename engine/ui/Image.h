#pragma once
#include "engine/ui/Graphic.h"

namespace ll {

// The few pictures the game draws itself rather than loading (no image file is committed).
enum class Icon { None, Coin, Lock, Pause, Hand };

enum class ImageShape {
  Solid,    // a filled rectangle
  Rounded,  // a filled rectangle with rounded corners
  Icon,     // one of the built-in icons, tinted by `color`
};

// A coloured panel, a rounded button face or an icon; a fill amount turns it into a bar.
class Image final : public Graphic {
 public:
  ImageShape shape = ImageShape::Solid;
  Icon icon = Icon::None;      // drawn when `shape` is Icon
  float cornerRadius = 12.0f;  // px at the reference resolution, for Rounded
  // The corner radius in screen px, scaled like the element and never more than half its
  // shorter side.
  float screenCornerRadius() const;

  // Share of the image drawn from its left edge, 0..1; values outside are clamped.
  float fillAmount() const { return fillAmount_; }
  void setFillAmount(float amount);

 private:
  float fillAmount_ = 1.0f;
};

}  // namespace ll
