#pragma once
#include <cstddef>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"

namespace ll {
class CanvasGroup;
class Text;
}  // namespace ll

namespace ll::game {

class DrawnView;

// One rival's label: its name on a dark tag over its rank, the label's foot (its element's pivot)
// resting on the rival's head. The labels' canvas (RivalLabels) moves every label each frame and
// decides how much of it shows, through its group's alpha.
class RivalLabel : public Behaviour {
 public:
  Ref<GameObject> rival;  // whose head the label rests on (scene-set)
  Ref<CanvasGroup> fade;  // on this object
  Ref<Text> name;         // on a rounded tag (the Image on its object), fitted to the name
  Ref<Text> rank;
  float headHeight = 1.2f;   // units over the rival's centre: just above the figure's head
  float glyphWidth = 0.6f;   // share of the font size a character takes on average, to fit the lines
  float tagPadding = 22.0f;  // reference px of tag each side of the name
  float crowdShare = 1.0f;   // 0..1; falls while the label gives way to a nearer one (RivalLabels)
  bool heldPlace = false;    // shown last frame without giving way to another (RivalLabels)

  // Puts the label's foot where `view` sees the rival's head and fits the lines to their texts.
  // False, and the label stays where it was, when the head is not in front of the camera.
  bool FollowHead(const DrawnView& view);
  // Slides the label sideways, as little as it takes, to lie `margin` screen px inside `area`; one
  // wider than that room is centred in it.
  void KeepWithin(const Rect& area, float margin);
  // Screen px where the rival's head was seen at the last FollowHead that saw it.
  Vector2 headOnScreen() const { return head_; }
  // Units from the camera to the rival's head at the last FollowHead.
  float distance() const { return distance_; }
  // Screen px the tag and the rank cover.
  Rect bounds() const;

 private:
  void FitLines();
  float LineWidth(const Text& line, float padding) const;

  float distance_ = 0.0f;
  Vector2 head_{0.0f};
  std::size_t fittedName_ = static_cast<std::size_t>(-1);  // text lengths the lines were fitted to
  std::size_t fittedRank_ = static_cast<std::size_t>(-1);
};

}  // namespace ll::game
