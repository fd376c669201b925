#include "game/prefabs/SteeringPromptPrefabs.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UIControllers.h"
#include "game/prefabs/DragGesturePrefabs.h"
#include "game/prefabs/InterfaceKit.h"
#include "game/progress/BuildIndices.h"
#include "game/ui/SteeringPrompt.h"

namespace ll::game {
namespace {

// The prompt's look, place and rules, in reference px of the 1080×1920 portrait canvas.
struct SteeringPromptStyle {
  // From the top edge: just below the training hint's card (535 to 685 px down), above where the
  // runner's marker reaches (the runner stays in the lower half of the picture).
  static constexpr Vector2 kPosition{0.0f, -760.0f};
  static constexpr Vector2 kSize{780.0f, 130.0f};
  // Where the card waits and slides from: just past the right edge, the other side from the hints.
  static constexpr Vector2 kOffScreenOffset{(1080.0f + kSize.x) * 0.5f + 60.0f, 0.0f};
  // Opaque, unlike a hint's card: rivals and their labels pass behind it.
  static constexpr Color kCard{0.1f, 0.1f, 0.2f, 1.0f};
  static constexpr Color kHand{1.0f, 1.0f, 1.0f, 0.95f};
  static constexpr Color kTrack{1.0f, 1.0f, 1.0f, 0.25f};
  static constexpr float kCornerRadius = 65.0f;         // a pill
  static constexpr Vector2 kGestureAt{175.0f, -10.0f};  // from the card's left edge
  static constexpr float kHandSize = 100.0f;
  static constexpr float kHandReach = 75.0f;
  static constexpr Vector2 kTextAt{150.0f, 0.0f};  // from the card's middle
  static constexpr Vector2 kTextSize{440.0f, 120.0f};
  static constexpr int kFontSize = 58;
  static constexpr const char* kText = "Drag to steer";
  static constexpr int kLastCourseTaughtAtStart = kFirstLevelBuildIndex + 1;  // level 2
  static constexpr int kFallsInARow = 2;
};

using S = SteeringPromptStyle;

}  // namespace

bool TeachesSteeringAtStart(int buildIndex) {
  return buildIndex >= kTrainingBuildIndex && buildIndex <= S::kLastCourseTaughtAtStart;
}

SteeringPrompt& AddSteeringPrompt(Transform& racePanel) {
  RectTransform& holder = AddElement(racePanel, "SteeringPrompt", {0.5f, 1.0f}, S::kPosition, S::kSize);
  // Read, never touched: a finger that lands on it steers the runner as anywhere else.
  auto& giveWay = holder.gameObject().AddComponent<CanvasGroup>();
  giveWay.blocksRaycasts = false;

  RectTransform& card = AddStretched(holder.transform(), "SteeringCard");
  Image& face = AddImage(card, ImageShape::Rounded, S::kCard);
  face.cornerRadius = S::kCornerRadius;
  face.raycastTarget = false;
  UIControllers::Attach(card.gameObject(), UIControllers::Hint(false), UIControllers::HintMotions(S::kOffScreenOffset));
  Transform& c = card.transform();
  AddDragGesture(c, "SteeringGesture", {0.0f, 0.5f}, S::kGestureAt, S::kHandSize, S::kHandReach,
                 {.hand = S::kHand, .track = S::kTrack, .chevrons = S::kHand});
  AddText(AddElement(c, "SteeringText", {0.5f, 0.5f}, S::kTextAt, S::kTextSize), S::kText, S::kFontSize);

  auto& prompt = holder.gameObject().AddComponent<SteeringPrompt>();
  prompt.promptAnimator = card.gameObject().GetComponent<Animator>();
  prompt.card = card;
  prompt.giveWay = giveWay;
  prompt.showAtRaceStart = TeachesSteeringAtStart(racePanel.gameObject().scene().buildIndex());
  prompt.fallsInARow = S::kFallsInARow;
  return prompt;
}

}  // namespace ll::game
