#include "game/prefabs/InterfaceKit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/UIControllers.h"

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
  AddImage(rect, ImageShape::Rounded, face).cornerRadius = size.y * 0.5f;
  auto& button = rect.gameObject().AddComponent<Button>();
  if (!caption.empty()) AddText(AddStretched(rect.transform(), "Label"), caption, fontSize);
  return button;
}

RectTransform& AddDimmedPanel(Transform& parent, const std::string& name, Vector2 panelSize, Color backdrop, Color panel,
                              float cornerRadius) {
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
  GameObject& window = WindowOf(panel);
  UIControllers::Attach(window, UIControllers::Window(), UIControllers::WindowMotions());
  window.SetActive(false);
  return panel;
}

GameObject& WindowOf(RectTransform& panel) { return panel.transform().parent()->gameObject(); }

}  // namespace ll::game
