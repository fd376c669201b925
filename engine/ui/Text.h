#pragma once
#include <string>

#include "engine/ui/Graphic.h"

namespace ll {

// Where a text sits inside its element's rect.
enum class TextAlignment {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

enum class FontStyle {
  BySize,  // bold from the size of a title up, regular below
  Normal,
  Bold,
};

// A text label of the interface ("1st", a coin balance, a level number).
class Text final : public Graphic {
 public:
  static constexpr int kDefaultFontSize = 14;  // px at the canvas's reference resolution

  std::string text;
  int fontSize = kDefaultFontSize;  // px at the canvas's reference resolution
  TextAlignment alignment = TextAlignment::UpperLeft;
  FontStyle fontStyle = FontStyle::BySize;
  bool shadow = true;  // a soft dark copy below, so white text reads on any background

  // The font size in screen px: `fontSize` scaled with the canvas and the element's own scale.
  float screenFontSize() const;
};

}  // namespace ll
