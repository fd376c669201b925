/*
 * Builds interface elements in code: a child object with a RectTransform, then images, labels,
 * buttons and windows layered on it. AddElement and AddStretched create the objects; the other
 * helpers add components to them or combine them into larger pieces. Labels and icons are taken
 * out of raycasts, so a touch on them goes to what lies behind.
 */
#include "game/prefabs/InterfaceKit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UIControllers.h"
#include "game/ui/SaveTroubleNotice.h"

namespace ll::game {

RectTransform& AddElement(Transform& parent, const std::string& name, Vector2 anchor, Vector2 position, Vector2 size,
                          Vector2 pivot) {
  GameObject& object = parent.gameObject().scene().CreateGameObject(name, &parent);
  auto& rect = object.AddComponent<RectTransform>();
  rect.Place(anchor, position, size, pivot);
  return rect;
}

RectTransform& AddStretched(Transform& parent, const std::string& name) {
  GameObject& object = parent.gameObject().scene().CreateGameObject(name, &parent);
  auto& rect = object.AddComponent<RectTransform>();
  rect.Stretch();
  return rect;
}

Image& AddImage(RectTransform& rect, ImageShape shape, Color color, Icon icon) {
  auto& image = rect.gameObject().AddComponent<Image>();
  image.shape = shape;
  image.color = color;
  image.icon = icon;
  return image;
}

Image& AddIcon(RectTransform& rect, Icon icon, Color color) {
  Image& image = AddImage(rect, ImageShape::Icon, color, icon);
  image.raycastTarget = false;
  return image;
}

Text& AddText(RectTransform& rect, const std::string& text, int fontSize, Color color, TextAlignment alignment) {
  auto& label = rect.gameObject().AddComponent<Text>();
  label.text = text;
  label.fontSize = fontSize;
  label.alignment = alignment;
  label.color = color;
  label.raycastTarget = false;
  return label;
}

Button& AddPillButton(Transform& parent, const std::string& name, Vector2 anchor, Vector2 position, Vector2 size,
                      Color face, const std::string& caption, int fontSize) {
  RectTransform& rect = AddElement(parent, name, anchor, position, size);
  // Half the height as radius turns the short sides into half circles: 60 for a button 120 high.
  AddImage(rect, ImageShape::Rounded, face).cornerRadius = size.y * 0.5f;
  auto& button = rect.gameObject().AddComponent<Button>();
  // An empty caption leaves out the child, so the caller can put something else on the face.
  if (!caption.empty()) AddText(AddStretched(rect.transform(), "Label"), caption, fontSize);
  return button;
}

// Returns the inner panel, where content goes, while `name` belongs to the full-size shade around
// it; WindowOf leads back from the panel to the shade.
RectTransform& AddDimmedPanel(Transform& parent, const std::string& name, Vector2 panelSize, Color backdrop,
                              Color panel, float cornerRadius) {
  RectTransform& shade = AddStretched(parent, name);
  AddImage(shade, ImageShape::Solid, backdrop);
  RectTransform& centre = AddElement(shade.transform(), "Panel", {0.5f, 0.5f}, {0.0f, 0.0f}, panelSize);
  AddImage(centre, ImageShape::Rounded, panel).cornerRadius = cornerRadius;
  return centre;
}

RectTransform& AddWindow(Transform& canvas, const std::string& name, Vector2 panelSize) {
  constexpr float kCornerRadius = 48.0f;  // reference px
  RectTransform& panel =
      AddDimmedPanel(canvas, name, panelSize, InterfacePalette::kBackdrop, InterfacePalette::kWindow, kCornerRadius);
  // The animation and the off switch go on the shade, so both apply to backdrop and panel
  // together. To show the window, activate WindowOf(panel), not the panel.
  GameObject& window = WindowOf(panel);
  UIControllers::Attach(window, UIControllers::Window(), UIControllers::WindowMotions());
  window.SetActive(false);
  return panel;
}

// Holds only while the panel is a direct child of its shade, as AddDimmedPanel leaves it; the
// panel must have a parent.
GameObject& WindowOf(RectTransform& panel) { return panel.transform().parent()->gameObject(); }

SaveTroubleNotice& AddSaveTroubleNotice(Transform& canvas) {
  // Below the race HUD's rank label and the training hints, above the start button, where a
  // glance finds it.
  constexpr Vector2 kCardPosition{0.0f, -800.0f};  // reference px from the top edge
  // Centred 800 px down, the card covers 695 to 905, just below the training hint, which ends at
  // 685.
  constexpr Vector2 kCardSize{960.0f, 210.0f};
  constexpr Color kCard{0.55f, 0.12f, 0.12f, 0.92f};
  constexpr int kFontSize = 36;
  RectTransform& holder = AddElement(canvas, "SaveTroubleNotice", {0.5f, 1.0f}, kCardPosition, kCardSize);
  // The component sits on the holder, which stays active, so it isn't switched off along with the
  // card below.
  auto& notice = holder.gameObject().AddComponent<SaveTroubleNotice>();
  RectTransform& card = AddStretched(holder.transform(), "Card");
  AddImage(card, ImageShape::Rounded, kCard).raycastTarget = false;
  notice.card = card.gameObject();
  notice.fade = card.gameObject().AddComponent<CanvasGroup>();
  notice.fade->blocksRaycasts = false;
  notice.message = AddText(AddStretched(card.transform(), "Message"), "", kFontSize);
  card.gameObject().SetActive(false);
  return notice;
}

}  // namespace ll::game
