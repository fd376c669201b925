#pragma once
#include <algorithm>
#include <sstream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "game/ui/UIManager.h"

namespace ll::test {

// What the player sees of a training level's hint card: where it is on the screen, how opaque it
// is drawn, and which pieces of the race interface it covers.
class HintPanelProbe {
 public:
  // `card` is the hint panel's object, "TutorialPanel".
  HintPanelProbe(GameObject& card, const game::UIManager& ui) : card_(card), ui_(ui) {}

  Rect rect() const { return card_->GetComponent<RectTransform>()->screenRect(); }
  // The alpha it is drawn with: its own fade and every group above it.
  float alpha() const { return GroupState::Of(*card_).alpha; }
  bool active() const { return card_->activeInHierarchy(); }

  // Drawn opaque and whole within the screen.
  bool Shown() const { return active() && alpha() > 0.999f && Within(rect(), ScreenRect()); }
  // Nothing of it seen: switched off, or drawn transparent (its own fade or a panel above it).
  bool Invisible() const { return !active() || alpha() < 0.001f; }
  // Away: not seen, and wholly beyond the screen's edges, where the card waits between hints.
  bool Hidden() const { return !active() || (Invisible() && !Overlap(rect(), ScreenRect())); }

  // The pieces of the race interface the card lies over, by name; empty when it covers none: the
  // rank label and the top row of labels and buttons.
  std::string Overlapped() const {
    std::string covered;
    const Rect card = rect();
    if (ui_.playerPos && Overlap(card, ui_.playerPos->GetComponent<RectTransform>()->screenRect())) covered += "rank ";
    for (const char* name : {"LevelCaption", "LevelInfo", "ProgressBar", "PauseButton", "CoinCounter"}) {
      const Transform* piece = ui_.transform().Find(name);
      if (piece && Overlap(card, piece->gameObject().GetComponent<RectTransform>()->screenRect())) {
        covered += std::string(name) + " ";
      }
    }
    return covered;
  }

  std::string Describe() const {
    const Rect r = rect();
    std::ostringstream out;
    out << "card at (" << r.x << ", " << r.y << ") size " << r.width << "x" << r.height << " on a " << Screen::width()
        << "x" << Screen::height() << " screen, alpha " << alpha() << (active() ? "" : ", inactive");
    return out.str();
  }

  static Rect ScreenRect() {
    return {0.0f, 0.0f, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
  }
  // Sharing more than an edge.
  static bool Overlap(const Rect& a, const Rect& b) {
    return std::min(a.xMax(), b.xMax()) > std::max(a.xMin(), b.xMin()) &&
           std::min(a.yMax(), b.yMax()) > std::max(a.yMin(), b.yMin());
  }
  static bool Within(const Rect& inner, const Rect& outer) {
    return inner.xMin() >= outer.xMin() && inner.xMax() <= outer.xMax() && inner.yMin() >= outer.yMin() &&
           inner.yMax() <= outer.yMax();
  }

 private:
  Ref<GameObject> card_;
  const game::UIManager& ui_;
};

}  // namespace ll::test
