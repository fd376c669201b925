#pragma once
#include "engine/core/MathTypes.h"
#include "engine/ui/RectTransform.h"

namespace ll {

// The shape of the play area, width over height: the designers' bound.
struct PlayAreaStyle {
  // A window wider than a portrait phone keeps a phone-shaped area in its middle, the shape of
  // the canvases' reference resolution, so every canvas is laid out as on the phone it was made
  // for. A taller window is all play area, as a tall phone's screen is: its canvases grow
  // taller, and the 3D scene, drawn through the whole window, stays where the interface expects
  // it (the figures standing on the interface's cards).
  static constexpr float kWidestAspect = 9.0f / 16.0f;
};

// Where the game is played in a window of any shape. The game is made for a portrait phone: its
// scene is drawn and its canvases are laid out, drawn and hit inside this area, centred in the
// window, so a landscape window shows the phone's picture whole between two bars instead of
// stretching its interface across the width and over the course.
struct PlayArea {
  Rect rect;                 // window px, origin bottom-left
  float canvasScale = 1.0f;  // window px per reference px of a canvas at the default reference resolution

  // The area for a window of `width` × `height` px: the whole window up to the widest aspect,
  // beyond it the widest area as tall as the window, centred.
  static PlayArea ForWindow(int width, int height);
  // The area of the current Screen.
  static PlayArea Current();
};

// Window px per reference px for a canvas laid out in `area`: the reference resolution scaled to
// the area's width (match 0), its height (match 1) or a blend in log space between the two.
float CanvasScaleIn(const Rect& area, Vector2 referenceResolution, float matchWidthOrHeight);

}  // namespace ll
