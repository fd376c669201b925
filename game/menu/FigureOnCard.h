#pragma once
#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"

namespace ll {
class Camera;
class RectTransform;
}  // namespace ll

namespace ll::game {

// Stands a 3D character figure on an interface card: every frame the figure is moved to the
// point in front of the camera where the card's centre is seen and scaled to the card's height,
// facing the camera. So the figure slides, grows and shrinks with its window like the card does.
class FigureOnCard : public Behaviour {
 public:
  Ref<RectTransform> card;         // the card the figure stands on
  Ref<Camera> view;                // the camera that sees the figure
  float distance = 6.0f;           // units in front of the camera
  float heightShare = 0.62f;       // share of the card's height the figure fills
  Vector2 cardPoint{0.5f, 0.56f};  // where on the card (0..1 each way) the figure's centre goes
  float figureHeight = 4.4f;       // model units from the figure's feet to the top of its head

  void Start() override { LateUpdate(); }
  void LateUpdate() override;

  // The world point `distance` in front of `camera` that is seen at `screenPoint` (px, origin
  // bottom left) on a screen of `screenSize` px.
  static Vector3 WorldPointAt(const Camera& camera, Vector2 screenPoint, Vector2 screenSize, float distance);
  // World units per screen pixel at `distance` in front of `camera`.
  static float UnitsPerPixel(const Camera& camera, float screenHeight, float distance);
};

}  // namespace ll::game
