#pragma once
#include <string>

#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UIEventSystem.h"
#include "tests/engine/core/SceneFixture.h"

namespace ll::test {

// A live scene with one portrait canvas (1080×1920 reference) on a screen of the same size, so
// that reference pixels are screen pixels unless a test resizes the screen, and fingers typed
// in by a script.
class UIFixture : public SceneFixture {
 protected:
  UIFixture()
      : input(engine->GetOrAddSystem<InputSystem>().AddBackend<ScriptedInput>()),
        canvasObject(scene->CreateGameObject("Canvas")),
        canvas(canvasObject.AddComponent<Canvas>()),
        canvasRect(canvasObject.AddComponent<RectTransform>()) {}

  UIEventSystem& events() { return engine->GetOrAddSystem<UIEventSystem>(); }

  // An element with point anchors at `anchor` of its parent (the canvas by default).
  RectTransform& Element(const std::string& name, Vector2 anchor, Vector2 position, Vector2 size,
                         Transform* parent = nullptr, Vector2 pivot = {0.5f, 0.5f}) {
    GameObject& object = scene->CreateGameObject(name, parent ? parent : &canvasObject.transform());
    auto& rect = object.AddComponent<RectTransform>();
    rect.Place(anchor, position, size, pivot);
    return rect;
  }
  // A solid panel centred on the canvas point `centre` (screen px at scale 1).
  Image& Panel(const std::string& name, Vector2 centre, Vector2 size, Transform* parent = nullptr) {
    RectTransform& rect = Element(name, {0.0f, 0.0f}, centre, size, parent);
    return rect.gameObject().AddComponent<Image>();
  }
  // A button with a rounded face that counts its clicks in `clicks`.
  Button& ButtonAt(const std::string& name, Vector2 centre, Vector2 size, int& clicks, Transform* parent = nullptr) {
    Image& face = Panel(name, centre, size, parent);
    face.shape = ImageShape::Rounded;
    auto& button = face.gameObject().AddComponent<Button>();
    button.onClick().AddListener([&clicks] { ++clicks; });
    return button;
  }

  // A finger that lands, and one frame for the routing to see it; likewise for moves and lifts.
  void Down(int finger, Vector2 at) {
    input.PointerDown(finger, at);
    Frame();
  }
  void Move(int finger, Vector2 to) {
    input.PointerMove(finger, to);
    Frame();
  }
  void Up(int finger, Vector2 at) {
    input.PointerUp(finger, at);
    Frame();
  }

  ScriptedInput& input;
  GameObject& canvasObject;
  Canvas& canvas;
  RectTransform& canvasRect;
};

}  // namespace ll::test
