/*
 * Places one label in two steps: FollowHead projects the rival's head, fits the lines and puts the
 * pivot there, then KeepWithin slides the result sideways into the play area. That order matters,
 * because FollowHead sets the whole anchored position and would undo an earlier slide. RivalLabels
 * then reads the distance, head point and bounds to rank and fade the label.
 */
#include "game/ui/RivalLabel.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Engine.h"
#include "engine/graphics/DrawPose.h"
#include "engine/ui/Text.h"
#include "game/ui/DrawnView.h"

namespace ll::game {

bool RivalLabel::FollowHead(const DrawnView& view) {
  RectTransform* element = GetComponent<RectTransform>();
  const Transform* parent = transform().parent();
  const RectTransform* canvas = parent ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
  if (!rival || !element || !canvas) return false;
  const Vector3 head =
      DrawPosition(rival->transform(), Engine::Current().interpolationAlpha()) + Vector3{0.0f, headHeight, 0.0f};
  // Stored before the projection can fail, so after a false return the distance is this frame's
  // while head_ is still from the last success.
  distance_ = view.DistanceTo(head);
  const std::optional<Vector2> seen = view.Project(head);
  if (!seen) return false;
  head_ = *seen;
  FitLines();
  // The pivot goes on the head: measured from the element's anchor point, in reference px.
  const Rect area = canvas->screenRect();
  // With an area from x 0 to 1080 and anchorMin.x 0.5 the anchor is at 540; a head at 810 and a
  // scale of 1.5 give (810 - 540) / 1.5 = 180.
  const Vector2 anchor = area.min() + area.size() * element->anchorMin();
  element->setAnchoredPosition((*seen - anchor) / canvas->scaleToScreen());
  return true;
}

void RivalLabel::KeepWithin(const Rect& area, float margin) {
  RectTransform* element = GetComponent<RectTransform>();
  if (!element) return;
  const Rect now = element->screenRect();
  const float left = area.xMin() + margin, right = area.xMax() - margin;
  float shift = 0.0f;
  // Tested first, since a label wider than the room can stick out on both sides and no shift would
  // bring it inside.
  if (now.width > right - left) {
    shift = area.center().x - now.center().x;
  } else if (now.xMin() < left) {
    shift = left - now.xMin();
  } else if (now.xMax() > right) {
    shift = right - now.xMax();
  }
  if (shift == 0.0f) return;
  // The shift is in screen px and the anchored position in reference px, hence the division.
  element->setAnchoredPosition(element->anchoredPosition() + Vector2{shift / element->scaleToScreen(), 0.0f});
}

Rect RivalLabel::bounds() const {
  const RectTransform* element = GetComponent<RectTransform>();
  return element ? element->screenRect() : Rect{};
}

// The lines are as wide as their texts (measured roughly, from their length), so the name's tag
// hugs it and a short name's label does not crowd out its neighbours.
void RivalLabel::FitLines() {
  if (!name || !rank) return;
  // Width follows the character count, so "2nd" turning into "3rd" needs no new fit. The fields
  // start at the largest size_t, which no text reaches, so the first call fits the lines.
  if (name->text.size() == fittedName_ && rank->text.size() == fittedRank_) return;
  fittedName_ = name->text.size();
  fittedRank_ = rank->text.size();
  RectTransform* nameLine = name->rectTransform();
  RectTransform* rankLine = rank->rectTransform();
  RectTransform* element = GetComponent<RectTransform>();
  if (!nameLine || !rankLine || !element) return;
  const float nameWidth = LineWidth(*name, tagPadding);
  const float rankWidth = LineWidth(*rank, 0.0f);
  nameLine->setSizeDelta({nameWidth, nameLine->sizeDelta().y});
  rankLine->setSizeDelta({rankWidth, rankLine->sizeDelta().y});
  element->setSizeDelta({std::max(nameWidth, rankWidth), element->sizeDelta().y});
}

float RivalLabel::LineWidth(const Text& line, float padding) const {
  if (line.text.empty()) return 0.0f;  // no text, no tag
  // A five-letter name at font size 40 is 5 * 40 * 0.6 = 120 wide, plus 22 of tag on each side:
  // 164.
  return static_cast<float>(line.text.size()) * static_cast<float>(line.fontSize) * glyphWidth + 2.0f * padding;
}

}  // namespace ll::game
