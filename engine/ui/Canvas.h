#pragma once
#include <limits>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/ui/RectTransform.h"

namespace ll {

enum class CanvasScaleMode {
  ConstantPixelSize,    // one reference pixel is one screen pixel
  ScaleWithScreenSize,  // the reference resolution is stretched to the play area, see matchWidthOrHeight
};

// The root of one interface layer. Its elements are laid out in reference pixels (a portrait
// phone by default) and scaled to the play area of whatever window the game runs in (see
// PlayArea: the whole of a phone's screen, the portrait middle of a wide window); canvases with
// a higher sort order are drawn and hit above lower ones.
class Canvas final : public Component {
 public:
  static constexpr Vector2 kDefaultReferenceResolution{1080.0f, 1920.0f};  // px, portrait
  // Canvases from this sort order up are the platform's own screens over the game (an ad SDK's
  // views): drawn above everything the game draws, its interface particles included, and
  // through the whole window, not only the play area.
  static constexpr int kOverlaySortOrder = std::numeric_limits<int>::max() - 100;

  // Drawn and hit above canvases with a lower order; equal orders keep the order of enabling.
  int sortOrder = 0;

  Vector2 referenceResolution() const { return referenceResolution_; }
  // Both sides must be positive and finite; anything else is refused with one error line.
  void setReferenceResolution(Vector2 resolution);
  // 0 follows the play area's width, 1 its height, between the two a blend (in log space, so
  // doubling the width and halving the height cancel out at 0.5). Clamped to 0..1.
  float matchWidthOrHeight() const { return match_; }
  void setMatchWidthOrHeight(float match);
  CanvasScaleMode scaleMode() const { return scaleMode_; }
  void setScaleMode(CanvasScaleMode mode);

  // Screen pixels per reference pixel for the current Screen size.
  float scaleFactor() const;
  // The play area in reference pixels: what a full-stretch element measures.
  Vector2 size() const;
  // Where the canvas lies on the screen, screen px with the origin bottom-left: the play area.
  Rect screenArea() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Vector2 referenceResolution_ = kDefaultReferenceResolution;
  float match_ = 0.0f;
  CanvasScaleMode scaleMode_ = CanvasScaleMode::ScaleWithScreenSize;
};

}  // namespace ll
