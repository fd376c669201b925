#include "game/prefabs/QuitQuestionPrefabs.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/menu/QuitQuestion.h"
#include "game/prefabs/InterfaceKit.h"

namespace ll::game {

namespace {

// In reference px of the 1080×1920 portrait canvas; as small as the menu's other questions.
struct QuitQuestionStyle : InterfacePalette {
  static constexpr Vector2 kPanelSize{860.0f, 520.0f};
  static constexpr Vector2 kQuestionPosition{0.0f, -170.0f};  // from the panel's top edge
  static constexpr Vector2 kQuestionSize{780.0f, 200.0f};
  static constexpr int kQuestionFont = 64;
  static constexpr Vector2 kAnswerSize{340.0f, 140.0f};
  static constexpr float kAnswerSpacing = 200.0f;  // px from the panel's middle to each answer's
  static constexpr float kAnswerRaise = 120.0f;    // px from the panel's bottom edge
  static constexpr int kAnswerFont = 60;
};
using S = QuitQuestionStyle;

}  // namespace

QuitQuestion& AddQuitQuestion(Transform& canvas) {
  GameObject& holder = canvas.gameObject().scene().CreateGameObject("Quit", &canvas);
  auto& question = holder.AddComponent<QuitQuestion>();

  RectTransform& panel = AddWindow(canvas, "QuitQuestion", S::kPanelSize);
  Transform& p = panel.transform();
  AddText(AddElement(p, "Question", {0.5f, 1.0f}, S::kQuestionPosition, S::kQuestionSize), "Quit Ledgeline?",
          S::kQuestionFont);
  AddPillButton(p, "QuitYesButton", {0.5f, 0.0f}, {-S::kAnswerSpacing, S::kAnswerRaise}, S::kAnswerSize, S::kRed,
                "Quit", S::kAnswerFont, question, &QuitQuestion::Quit);
  AddPillButton(p, "QuitNoButton", {0.5f, 0.0f}, {S::kAnswerSpacing, S::kAnswerRaise}, S::kAnswerSize, S::kGreen,
                "Stay", S::kAnswerFont, question, &QuitQuestion::Stay);
  question.window = WindowOf(panel);
  return question;
}

}  // namespace ll::game
