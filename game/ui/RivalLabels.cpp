/*
 * Each LateUpdate places the labels on their rivals' heads, sorts them nearest first and walks
 * that order once to give each its alpha. taken_ starts with the runner's area and gains the rect
 * of each label that holds its place, so a label is tested only against the runner and those ahead
 * of it. Two values on the labels carry over between frames: crowdShare, how far a fade has come,
 * and heldPlace, which favours a label in the next sort. PlaceLabels therefore has to sort before
 * the loop rewrites heldPlace.
 */
#include "game/ui/RivalLabels.h"

#include <algorithm>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/DrawPose.h"
#include "engine/ui/CanvasGroup.h"
#include "game/race/CameraOcclusionFade.h"
#include "game/runner/PlayerScript.h"
#include "game/ui/DrawnView.h"
#include "game/ui/RaceCover.h"
#include "game/ui/RivalLabel.h"

namespace ll::game {
namespace {

// Strict comparisons: rects that merely share an edge do not overlap.
bool Overlap(const Rect& a, const Rect& b) {
  return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

Rect Grown(const Rect& r, float by) { return {r.x - by, r.y - by, r.width + 2.0f * by, r.height + 2.0f * by}; }

void Show(RivalLabel& label, float share) {
  if (label.fade) label.fade->alpha = share;
}

}  // namespace

void RivalLabels::Start() {
  if (runner) return;
  if (PlayerScript* found = gameObject().scene().FindObjectOfType<PlayerScript>()) runner = found->gameObject();
}

void RivalLabels::LateUpdate() {
  const RectTransform* canvas = GetComponent<RectTransform>();
  const std::optional<DrawnView> view = DrawnView::OfDrawingCamera(camera_);
  // HideAll also drops the held places, so once the cover is gone the first sort goes by distance
  // alone.
  if (!canvas || !view || SomethingCoversTheRace()) {
    HideAll();
    return;
  }
  PlaceLabels(*view, *canvas);
  taken_.clear();
  const Rect keepClear = RunnerArea(*view);
  // Overlap counts even a zero-sized rect lying inside a label, so an empty area must stay out of
  // the list.
  if (keepClear.width > 0.0f) taken_.push_back(keepClear);
  const float step = crowdFadeSpeed * Time::unscaledDeltaTime();
  const float margin = crowdMargin * canvas->scaleToScreen();
  // A rival the camera has faded out of the runner's way takes its label with it.
  const CameraOcclusionFade* fade = camera_ ? camera_->GetComponent<CameraOcclusionFade>() : nullptr;
  for (RivalLabel* label : placed_) {
    const float seen = fade && label->rival ? fade->OpacityOf(*label->rival) : 1.0f;
    const float open = OpenShare(*label, *canvas) * seen;
    const Rect bounds = label->bounds();
    // One that has begun to give way comes back only when clearly apart, so a label on the edge
    // of another does not hover half faded.
    const Rect needs = label->crowdShare < 1.0f ? Grown(bounds, margin) : bounds;
    // A label that is fully hidden anyway is not crowded and holds no place: its crowdShare
    // recovers unseen and it takes no room from farther ones.
    const bool crowded = open > 0.0f && Crowded(needs);
    // At 6 per second and 60 frames a second the step is 0.1, so a full fade takes about ten
    // frames.
    label->crowdShare = MoveTowards(label->crowdShare, crowded ? 0.0f : 1.0f, step);
    label->heldPlace = open > 0.0f && !crowded;
    Show(*label, open * label->crowdShare);
    // The plain bounds go in, not the grown ones, and at once, even while this label is still
    // fading back in.
    if (label->heldPlace) taken_.push_back(bounds);
  }
}

void RivalLabels::HideAll() {
  for (const Ref<RivalLabel>& entry : labels) {
    if (!entry) continue;
    Show(*entry, 0.0f);
    entry->heldPlace = false;
  }
}

void RivalLabels::PlaceLabels(const DrawnView& view, const RectTransform& canvas) {
  const Rect area = canvas.screenRect();
  const float margin = edgeMargin * canvas.scaleToScreen();
  placed_.clear();
  for (const Ref<RivalLabel>& entry : labels) {
    RivalLabel* label = entry.get();
    if (!label) continue;
    if (label->FollowHead(view)) {
      label->KeepWithin(area, margin);
      placed_.push_back(label);
    } else {
      // Labels left out of placed_ are not reached by the loop in LateUpdate, so they must be
      // hidden here.
      Show(*label, 0.0f);
      label->heldPlace = false;
    }
  }
  // Stable, so rivals at equal precedence keep the order of `labels` and do not swap from frame to
  // frame.
  std::stable_sort(placed_.begin(), placed_.end(),
                   [this](const RivalLabel* a, const RivalLabel* b) { return Precedence(*a) < Precedence(*b); });
}

float RivalLabels::Precedence(const RivalLabel& label) const {
  // A label holding its place at 10 units counts as 8.5, so a rival at 9 still comes after it and
  // one at 8 goes first.
  return label.heldPlace ? label.distance() - frontMargin : label.distance();
}

float RivalLabels::OpenShare(const RivalLabel& label, const RectTransform& canvas) const {
  // With the defaults a rival at 32 units gives (35 - 32) / 5 = 0.6; from 30 inwards the share is
  // 1. The lower limit on the divisor keeps a fadeDistance of 0 from dividing by zero.
  const float byDistance = std::clamp((showWithin - label.distance()) / std::max(fadeDistance, 1e-3f), 0.0f, 1.0f);
  const float scale = canvas.scaleToScreen();
  const float bandBottom = canvas.screenRect().yMax() - hudBand * scale;
  // Screen y grows upwards here. On a canvas with its top at 1920 and scale 1 the band begins at
  // 1420; a label reaching 1390 has 30 of the 50 px and shows at 0.6.
  const float clearance = bandBottom - label.bounds().yMax();
  const float byBand = std::clamp(clearance / std::max(bandFade * scale, 1e-3f), 0.0f, 1.0f);
  return byDistance * byBand * EdgeShare(label, canvas);
}

// The label itself slides inside the area, but it must not float on where its rival is not: by
// the time the head reaches a side or the bottom of the picture the label has gone.
float RivalLabels::EdgeShare(const RivalLabel& label, const RectTransform& canvas) const {
  const Rect area = canvas.screenRect();
  const Vector2 head = label.headOnScreen();
  // The top edge is left out because the band in OpenShare deals with it. A head beyond an edge
  // gives a negative value, which clamps to 0.
  const float inside = std::min({head.x - area.xMin(), area.xMax() - head.x, head.y - area.yMin()});
  return std::clamp(inside / std::max(edgeFade * canvas.scaleToScreen(), 1e-3f), 0.0f, 1.0f);
}

Rect RivalLabels::RunnerArea(const DrawnView& view) const {
  if (!runner) return {};
  const Vector3 centre = DrawPosition(runner->transform(), Engine::Current().interpolationAlpha());
  const std::optional<Vector2> feet = view.Project(centre + Vector3{0.0f, runnerSpan.x, 0.0f});
  const std::optional<Vector2> top = view.Project(centre + Vector3{0.0f, runnerSpan.y, 0.0f});
  if (!feet || !top) return {};
  // As wide as the span is tall at the same scale: the runner stands upright, facing away.
  const float height = glm::distance(*feet, *top);
  // The default span is 2.75 units; drawn 275 px tall, that is 100 px a unit, so 0.6 units make a
  // half width of 60 px.
  const float halfWidth = height * runnerHalfWidth / std::max(runnerSpan.y - runnerSpan.x, 1e-3f);
  const float x = 0.5f * (feet->x + top->x);
  const float low = std::min(feet->y, top->y), high = std::max(feet->y, top->y);
  return {x - halfWidth, low, 2.0f * halfWidth, high - low};
}

bool RivalLabels::Crowded(const Rect& bounds) const {
  return std::any_of(taken_.begin(), taken_.end(), [&](const Rect& taken) { return Overlap(bounds, taken); });
}

}  // namespace ll::game
