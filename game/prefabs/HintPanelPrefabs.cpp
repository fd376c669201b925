#include "game/prefabs/HintPanelPrefabs.h"

#include "engine/animation/Animator.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UIControllers.h"
#include "engine/ui/Text.h"
#include "game/prefabs/InterfaceKit.h"
#include "game/ui/UIManager.h"

namespace ll::game {

namespace {

// The hint card's look and place, in reference px of the 1080×1920 portrait canvas.
struct HintPanelStyle {
  // From the top edge: the race panel's rank label ends 490 px down, so the card starts 45 px
  // below it, over the course ahead and well above the runner and the banner.
  static constexpr Vector2 kPosition{0.0f, -610.0f};
  static constexpr Vector2 kSize{760.0f, 150.0f};
  // Where the card waits and slides from: just past the left edge of the 1080 px wide canvas.
  static constexpr Vector2 kOffScreenOffset{-(1080.0f + kSize.x) * 0.5f - 60.0f, 0.0f};
  static constexpr Color kCard{0.1f, 0.1f, 0.2f, 0.75f};
  static constexpr float kCornerRadius = 40.0f;
  static constexpr int kFontSize = 64;
};

using S = HintPanelStyle;

Transform& RacePanelOf(UIManager& ui) { return ui.gameRunning ? ui.gameRunning->transform() : ui.transform(); }

}  // namespace

HintCard SpawnHintPanel(Scene& scene, UIManager& ui) {
  Scene::BuildScope build(scene);
  RectTransform& card = AddElement(RacePanelOf(ui), "TutorialPanel", {0.5f, 1.0f}, S::kPosition, S::kSize);
  AddImage(card, ImageShape::Rounded, S::kCard).cornerRadius = S::kCornerRadius;
  // A hint is only read: a finger that lands on it steers the runner as anywhere else.
  card.gameObject().AddComponent<CanvasGroup>().blocksRaycasts = false;
  UIControllers::Attach(card.gameObject(), UIControllers::Hint(false), UIControllers::HintMotions(S::kOffScreenOffset));
  return {card.gameObject().GetComponent<Animator>(),
          AddText(AddStretched(card.transform(), "HintText"), "", S::kFontSize)};
}

}  // namespace ll::game
