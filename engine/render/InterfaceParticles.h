#pragma once
#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/ui/Canvas.h"

namespace ll::interfaceparticles {

// Particle systems on an interface layer (an object on a canvas or under one) live in screen
// pixels, like the elements around them: their positions are screen px with the origin at the
// bottom left, their sizes reference px of the canvas. The effects pass leaves them out; the
// interface pass draws them above the canvases. CPU only, so tests can check what is drawn.

// A particle as the interface draws it.
struct Sprite {
  Vector2 centre{0.0f};  // screen px, origin bottom-left
  float size = 0.0f;     // screen px across
  Color color;           // straight alpha
};

// The canvas the system's object belongs to: the nearest at or above it; null for particles of
// the 3D world.
inline const Canvas* CanvasOf(const Component& component) {
  for (const Transform* t = &component.transform(); t; t = t->parent()) {
    if (const Canvas* canvas = t->gameObject().GetComponent<Canvas>()) return canvas;
  }
  return nullptr;
}

inline Color ToColor(Color32 c) {
  return {static_cast<float>(c.r) / 255.0f, static_cast<float>(c.g) / 255.0f, static_cast<float>(c.b) / 255.0f,
          static_cast<float>(c.a) / 255.0f};
}

// Appends the particles of `system` that can be seen (some size, some alpha) as sprites.
// `scratch` is reused between calls so a frame allocates nothing once it has warmed up.
inline void Collect(const ParticleSystem& system, const Canvas& canvas, std::vector<Particle>& scratch,
                    std::vector<Sprite>& out) {
  const int count = system.particleCount();
  if (count <= 0) return;
  scratch.resize(static_cast<std::size_t>(count));
  const int copied = system.GetParticles(scratch);
  const bool local = system.main().simulationSpace == ParticleSystemSimulationSpace::Local;
  const Transform& emitter = system.transform();
  const float scale = canvas.scaleFactor();
  for (int i = 0; i < copied; ++i) {
    const Particle& p = scratch[static_cast<std::size_t>(i)];
    const float size = p.startSize * scale;
    if (p.startColor.a == 0 || !(size > 0.0f)) continue;  // a coin that arrived is switched off this way
    const Vector3 at = local ? emitter.TransformPoint(p.position) : p.position;
    out.push_back({{at.x, at.y}, size, ToColor(p.startColor)});
  }
}

}  // namespace ll::interfaceparticles
