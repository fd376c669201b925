#pragma once
#include "engine/ui/Graphic.h"

namespace ll {

// The few pictures the game draws itself rather than loading (no image file is committed).
// AdGameBoard and AdAppIcon are the pictures of the local ad network's made-up creatives.
enum class Icon { None, Coin, Lock, Pause, Hand, AdGameBoard, AdAppIcon };

enum class ImageShape {
  Solid,    // a filled rectangle
  Rounded,  // a filled rectangle with rounded corners
  Icon,     // one of the built-in icons, tinted by `color`
  Disc,     // a filled ellipse inside the rect
  Ring,     // the outline of that ellipse, `ringWidth` thick
};

// A coloured panel, a rounded button face, a disc, a ring or an icon; a fill amount turns it
// into a bar.
class Image final : public Graphic {
 public:
  ImageShape shape = ImageShape::Solid;
  Icon icon = Icon::None;      // drawn when `shape` is Icon
  float cornerRadius = 12.0f;  // px at the reference resolution, for Rounded
  bool dropShadow = true;      // Rounded: the soft shadow a button face casts below it
  float ringWidth = 4.0f;      // px at the reference resolution, for Ring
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
