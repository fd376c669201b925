#pragma once
#include <string>

#include "engine/core/MathTypes.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace ll::game {

class SaveTroubleNotice;

// The pieces every screen of the game is built from: elements placed on the 1080×1920 portrait
// canvas (reference px), solid and rounded shapes, icons, labels and pill-shaped buttons. The
// screens' own prefabs choose the colours and sizes.

// The colours every screen shares, so the menu, the race and the pop-ups look like one game.
struct InterfacePalette {
  static constexpr Color kPanel{0.0f, 0.0f, 0.0f, 0.35f};     // a dark strip behind a label
  static constexpr Color kBackdrop{0.0f, 0.0f, 0.0f, 0.6f};   // dims what lies behind a window
  static constexpr Color kWindow{0.13f, 0.15f, 0.22f, 1.0f};  // opaque: nothing behind shows through a window
  static constexpr Color kGold{1.0f, 0.86f, 0.3f, 1.0f};
  static constexpr Color kOrange{1.0f, 0.55f, 0.15f, 1.0f};
  static constexpr Color kGreen{0.25f, 0.8f, 0.35f, 1.0f};
  static constexpr Color kRed{0.9f, 0.3f, 0.3f, 1.0f};
  static constexpr Color kBlue{0.25f, 0.55f, 0.95f, 1.0f};
};

// An element at `position` from `anchor` of its parent, `size` reference px.
RectTransform& AddElement(Transform& parent, const std::string& name, Vector2 anchor, Vector2 position, Vector2 size,
                          Vector2 pivot = {0.5f, 0.5f});
// An element that fills its parent.
RectTransform& AddStretched(Transform& parent, const std::string& name);
Image& AddImage(RectTransform& rect, ImageShape shape, Color color, Icon icon = Icon::None);
// An icon that lets touches through to what lies under it.
Image& AddIcon(RectTransform& rect, Icon icon, Color color = {});
// A label that lets touches through to what lies under it.
Text& AddText(RectTransform& rect, const std::string& text, int fontSize, Color color = {},
              TextAlignment alignment = TextAlignment::MiddleCenter);

// A rounded face that ends in half circles, with its caption in a child named "Label" (none when
// the caption is empty).
Button& AddPillButton(Transform& parent, const std::string& name, Vector2 anchor, Vector2 position, Vector2 size,
                      Color face, const std::string& caption, int fontSize);

// The same, calling `handler` on `target` when pressed.
template <class Target>
Button& AddPillButton(Transform& parent, const std::string& name, Vector2 anchor, Vector2 position, Vector2 size,
                      Color face, const std::string& caption, int fontSize, Target& target, void (Target::*handler)()) {
  Button& button = AddPillButton(parent, name, anchor, position, size, face, caption, fontSize);
  button.onClick().AddListener(target, handler);
  return button;
}

// A backdrop over the whole of `parent` that dims what lies behind and keeps fingers off it, with
// a rounded panel of `panelSize` in its centre. The backdrop is the window's own object; returns
// the panel.
RectTransform& AddDimmedPanel(Transform& parent, const std::string& name, Vector2 panelSize, Color backdrop,
                              Color panel, float cornerRadius);

// A window that grows in on "In" and shrinks out on "Out", over a dim backdrop that keeps fingers
// off the screen behind it; switched off until it is opened. Returns its panel.
RectTransform& AddWindow(Transform& canvas, const std::string& name, Vector2 panelSize);
// The window object (the one to open and close) of a panel made by AddWindow.
GameObject& WindowOf(RectTransform& panel);

// The card that tells the player their progress is not being saved, over everything else on the
// canvas: add it last. Hidden until the saved progress reports a trouble.
SaveTroubleNotice& AddSaveTroubleNotice(Transform& canvas);

}  // namespace ll::game
