/*
 * Lays out interface elements on demand and answers where they are on screen. Setters only store a
 * value and raise a per-thread change count; the first query after that finds its cached frame
 * stale and recomputes it, asking its parent's frame first, up to a canvas or the bare screen. A
 * frame holds the size, the pivot and a matrix from the element's own space, whose origin is its
 * pivot, to screen pixels. Rects, corners and hit tests are all read from it.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Screen.h"

namespace ll {
namespace {

// Changes to rects and canvases of this thread's game; the screen keeps its own count. Only ever
// compared with a stamp of the same thread's rects, so one thread's layouts never wait for another's.
constinit thread_local std::uint64_t tLayoutChanges = 1;

bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

glm::mat3 Translation(Vector2 t) {
  glm::mat3 m(1.0f);
  m[2] = Vector3(t, 1.0f);
  return m;
}

// The element's rotation about the screen normal and its scale, as a 2D linear map. Tilts out of
// the screen plane are flattened onto it.
glm::mat3 RotationAndScale(const Transform& transform) {
  const Quaternion rotation = transform.localRotation();
  const Vector3 scale = transform.localScale();
  const Vector3 xAxis = rotation * kRight;
  const Vector3 yAxis = rotation * kUp;
  glm::mat3 m(1.0f);
  m[0] = Vector3(Vector2(xAxis) * scale.x, 0.0f);
  m[1] = Vector3(Vector2(yAxis) * scale.y, 0.0f);
  return m;
}

Vector2 Apply(const glm::mat3& m, Vector2 p) { return Vector2(m * Vector3(p, 1.0f)); }

}  // namespace

void RectTransform::MarkLayoutDirty() { ++tLayoutChanges; }

// The one path by which layout values change. Setting an equal value leaves the count alone, which
// matters because a raised count makes every cached frame on this thread stale, not just this
// element's.
void RectTransform::Assign(Vector2& member, Vector2 value, const char* what) {
  if (!Finite(value)) {
    Log::Error("Element \"" + gameObject().name() + "\" was given " + what + " that is not a number; it is unchanged");
    return;
  }
  if (value == member) return;
  member = value;
  MarkLayoutDirty();
}

void RectTransform::setAnchorMin(Vector2 value) { Assign(anchorMin_, value, "an anchor"); }
void RectTransform::setAnchorMax(Vector2 value) { Assign(anchorMax_, value, "an anchor"); }
void RectTransform::setPivot(Vector2 value) { Assign(pivot_, value, "a pivot"); }
void RectTransform::setAnchoredPosition(Vector2 value) { Assign(anchoredPosition_, value, "a position"); }
void RectTransform::setSizeDelta(Vector2 value) { Assign(sizeDelta_, value, "a size"); }
void RectTransform::setAnimatedOffset(Vector2 value) { Assign(animatedOffset_, value, "an animated offset"); }

// Both anchors coincide, so the anchor span is zero and `size` is the element's exact size
// whatever the parent measures.
void RectTransform::Place(Vector2 anchor, Vector2 anchoredPosition, Vector2 size, Vector2 pivot) {
  setAnchorMin(anchor);
  setAnchorMax(anchor);
  setPivot(pivot);
  setAnchoredPosition(anchoredPosition);
  setSizeDelta(size);
}

// The size delta is added to the parent's full size: an inset of 10 in a 300x200 parent gives
// 280x180, centred.
void RectTransform::Stretch(float inset) {
  setAnchorMin({0.0f, 0.0f});
  setAnchorMax({1.0f, 1.0f});
  setPivot({0.5f, 0.5f});
  setAnchoredPosition({0.0f, 0.0f});
  setSizeDelta({-2.0f * inset, -2.0f * inset});
}

Canvas* RectTransform::canvas() const {
  for (const Transform* t = &transform(); t; t = t->parent()) {
    if (Canvas* found = t->gameObject().GetComponent<Canvas>()) return found;
  }
  return nullptr;
}

// Looks at the direct parent only. If that object has no rect, ComputeFrame measures against the
// nearest canvas instead.
const RectTransform* RectTransform::parentRect() const {
  const Transform* parent = transform().parent();
  return parent ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
}

RectTransform::Frame RectTransform::CanvasFrame(const Canvas* canvas) {
  // A canvas covers its screen area (the play area) with its pivot in the middle; outside any
  // canvas the whole screen, at one pixel per reference pixel, plays that part.
  const Rect area = canvas
                        ? canvas->screenArea()
                        : Rect{0.0f, 0.0f, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
  const float scale = canvas ? canvas->scaleFactor() : 1.0f;
  Frame f;
  f.size = area.size() / scale;
  f.pivot = {0.5f, 0.5f};
  // Read right to left: scale about the canvas's middle first, then move that middle to the centre
  // of the area. Swapped, the translation would be scaled too.
  f.toScreen =
      Translation(area.center()) * glm::mat3(glm::vec3(scale, 0, 0), glm::vec3(0, scale, 0), glm::vec3(0, 0, 1));
  return f;
}

const RectTransform::Frame& RectTransform::frame() const {
  const bool stale =
      layoutStamp_ != tLayoutChanges || screenStamp_ != Screen::version() || transformStamp_ != transform().version();
  if (stale) {
    frame_ = ComputeFrame();
    layoutStamp_ = tLayoutChanges;
    screenStamp_ = Screen::version();
    transformStamp_ = transform().version();
  }
  return frame_;
}

RectTransform::Frame RectTransform::ComputeFrame() const {
  // An object carrying a canvas takes the canvas's area; its own anchors, offsets, rotation and
  // scale are not used.
  if (const Canvas* own = gameObject().GetComponent<Canvas>()) return CanvasFrame(own);
  const RectTransform* parent = parentRect();
  const Frame parentFrame = parent ? parent->frame() : CanvasFrame(canvas());

  const Vector2 parentMin = -parentFrame.pivot * parentFrame.size;
  const Vector2 anchorMinPoint = parentMin + parentFrame.size * anchorMin_;
  const Vector2 anchorSpan = parentFrame.size * (anchorMax_ - anchorMin_);
  Frame f;
  f.size = anchorSpan + sizeDelta_;
  f.pivot = pivot_;
  // In a 1080x1920 parent with a centred pivot, anchors and pivot at (1, 1) with position (-20,
  // -20) start from the corner (540, 960) and put the pivot at (520, 940).
  const Vector2 pivotInParent = anchorMinPoint + anchorSpan * pivot_ + anchoredPosition_ + animatedOffset_;
  // Rotation and scale apply first, about the element's own pivot, and the parent's matrix last,
  // so children inherit every turn and scale above them.
  f.toScreen = parentFrame.toScreen * Translation(pivotInParent) * RotationAndScale(transform());
  return f;
}

Rect RectTransform::rect() const {
  const Frame& f = frame();
  const Vector2 min = -f.pivot * f.size;
  return {min.x, min.y, f.size.x, f.size.y};
}

// Lower-left, upper-left, upper-right, lower-right in the element's own space; a rotated element
// keeps this order, though its first corner may no longer be the lowest on screen.
std::array<Vector2, 4> RectTransform::screenCorners() const {
  const Frame& f = frame();
  const Vector2 min = -f.pivot * f.size;
  const Vector2 max = min + f.size;
  return {Apply(f.toScreen, min), Apply(f.toScreen, {min.x, max.y}), Apply(f.toScreen, max),
          Apply(f.toScreen, {max.x, min.y})};
}

// The upright box around the corners, so a rotated element gets a larger one: a 100 px square
// turned by 45 degrees measures about 141 px a side.
Rect RectTransform::screenRect() const {
  const auto corners = screenCorners();
  Vector2 low = corners[0];
  Vector2 high = corners[0];
  for (const Vector2& c : corners) {
    low = glm::min(low, c);
    high = glm::max(high, c);
  }
  return {low.x, low.y, high.x - low.x, high.y - low.y};
}

Vector2 RectTransform::position() const { return Apply(frame().toScreen, {0.0f, 0.0f}); }

// Measures the x axis only; under uneven scaling the vertical scale can differ.
float RectTransform::scaleToScreen() const { return glm::length(Vector2(frame().toScreen[0])); }

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint) const {
  const Frame& f = frame();
  const float determinant = glm::determinant(f.toScreen);
  // An element scaled to nothing has no inverse matrix and contains no point. The negated test
  // also turns away a NaN determinant.
  if (!(std::fabs(determinant) > 1e-12f)) return false;
  // Bringing the point into the element's space tests a rotated element by its true shape, not by
  // the larger box of screenRect.
  const Vector2 local = Apply(glm::inverse(f.toScreen), screenPoint);
  const Vector2 min = -f.pivot * f.size;
  return Rect{min.x, min.y, f.size.x, f.size.y}.Contains(local);
}

}  // namespace ll
