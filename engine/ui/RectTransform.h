#pragma once
#include <array>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"

namespace ll {

class Canvas;

// An axis-aligned rectangle: `x`, `y` its lower-left corner.
struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  float xMin() const { return x; }
  float yMin() const { return y; }
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  Vector2 min() const { return {x, y}; }
  Vector2 max() const { return {x + width, y + height}; }
  Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  Vector2 size() const { return {width, height}; }
  // Edges included; an empty or inverted rect contains nothing.
  bool Contains(Vector2 point) const {
    return width >= 0.0f && height >= 0.0f && point.x >= x && point.x <= xMax() && point.y >= y && point.y <= yMax();
  }
  // Sharing more than an edge.
  bool Overlaps(const Rect& other) const {
    return x < other.xMax() && other.x < xMax() && y < other.yMax() && other.y < yMax();
  }
  // `by` more on every side.
  Rect Grown(float by) const { return {x - by, y - by, width + 2.0f * by, height + 2.0f * by}; }
};

// Where an interface element sits, the way designers of the big engines place them: anchors are
// points (or, when min and max differ, edges) within the parent's rect, 0..1 each way; the pivot
// is the element's own point, 0..1, that the anchored position moves and that scale and rotation
// turn around. Offsets and sizes are in the canvas's reference pixels. The object's local scale
// and rotation (about its pivot) apply too; its local position does not.
//
// The results are in screen pixels with the origin at the bottom left, the same space as
// pointer positions. They are cached and recomputed only after a rect, the screen, a canvas or
// a transform changed.
class RectTransform final : public Component {
 public:
  Vector2 anchorMin() const { return anchorMin_; }
  Vector2 anchorMax() const { return anchorMax_; }
  Vector2 pivot() const { return pivot_; }
  Vector2 anchoredPosition() const { return anchoredPosition_; }  // reference px, pivot from the anchors
  Vector2 sizeDelta() const { return sizeDelta_; }                // reference px added to the anchors' span
  // An offset added by interface animations on top of the anchored position, so that a slide
  // never overwrites where the designer put the element (reference px).
  Vector2 animatedOffset() const { return animatedOffset_; }

  void setAnchorMin(Vector2 value);
  void setAnchorMax(Vector2 value);
  void setPivot(Vector2 value);
  void setAnchoredPosition(Vector2 value);
  void setSizeDelta(Vector2 value);
  void setAnimatedOffset(Vector2 value);
  // Point anchors at `anchor` with the element's size and pivot, the common case in one call.
  void Place(Vector2 anchor, Vector2 anchoredPosition, Vector2 size, Vector2 pivot = {0.5f, 0.5f});
  // Fills the parent, inset by `inset` reference px on every side.
  void Stretch(float inset = 0.0f);

  // The element's own rect in reference px, relative to its pivot (before scale and rotation).
  Rect rect() const;
  // The screen-space bounding box of the element, after scale and rotation.
  Rect screenRect() const;
  // The pivot point in screen px: what a flight to this element aims at.
  Vector2 position() const;
  // Lower-left, upper-left, upper-right, lower-right, in screen px.
  std::array<Vector2, 4> screenCorners() const;
  // Screen px per reference px (along the element's x axis): a text's font size times this is
  // its size on screen.
  float scaleToScreen() const;
  // Whether the screen point lies on the element, scale and rotation included. An element
  // scaled to nothing covers nothing.
  bool ContainsScreenPoint(Vector2 screenPoint) const;
  // The canvas this element is laid out on (nearest at or above it); null outside any canvas,
  // where one reference pixel is one screen pixel.
  Canvas* canvas() const;

  // Every cached layout is recomputed on next use (the screen or a canvas changed).
  static void MarkLayoutDirty();

 private:
  struct Frame {
    glm::mat3 toScreen{1.0f};  // own local space (origin at the pivot) to screen px
    Vector2 size{0.0f};        // reference px
    Vector2 pivot{0.5f};
  };

  void Assign(Vector2& member, Vector2 value, const char* what);
  const Frame& frame() const;
  Frame ComputeFrame() const;
  static Frame CanvasFrame(const Canvas* canvas);
  const RectTransform* parentRect() const;

  Vector2 anchorMin_{0.5f};
  Vector2 anchorMax_{0.5f};
  Vector2 pivot_{0.5f};
  Vector2 anchoredPosition_{0.0f};
  Vector2 sizeDelta_{100.0f};
  Vector2 animatedOffset_{0.0f};

  mutable Frame frame_;
  mutable std::uint64_t layoutStamp_ = 0;       // rect and canvas changes the cache has seen
  mutable unsigned long long screenStamp_ = 0;  // Screen::version() the cache was computed for
  mutable std::uint64_t transformStamp_ = 0;    // transform version the cache was computed for
};

}  // namespace ll
