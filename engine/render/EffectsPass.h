#pragma once
#include <GLES3/gl3.h>

#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/GlShader.h"

namespace ll {

class Scene;
class TrailRenderer;

// What the effects need to know about the frame's camera.
struct EffectsView {
  glm::mat4 viewProjection;
  Vector3 cameraPosition;
  Vector3 cameraRight;  // unit, world space
  Vector3 cameraUp;     // unit, world space
  Vector3 fogColor;
  Vector2 fogRange;  // units: start, end
};

// Particles as soft round quads turned to the camera, and trails as ribbons that face it, all
// blended over the lit scene in one draw call. Built on the CPU every frame from what the
// particle and trail systems hold.
class EffectsPass {
 public:
  EffectsPass() = default;
  ~EffectsPass();
  EffectsPass(const EffectsPass&) = delete;
  EffectsPass& operator=(const EffectsPass&) = delete;

  bool Initialize();
  // Returns the number of draw calls made (0 when nothing is alive).
  int Draw(const EffectsView& view);
  int lastQuadCount() const { return static_cast<int>(vertices_.size() / 6); }

 private:
  struct Vertex {
    Vector3 position;
    Vector4 color;
    Vector2 corner;  // -1..1 across a particle; y = 0 on ribbons (no rounding)
    float round;     // 1 for particles, 0 for ribbons
  };

  void CollectScene(Scene& scene, const EffectsView& view);
  void AddParticles(const ParticleSystem& system, const EffectsView& view);
  void AddTrail(const TrailRenderer& trail, const EffectsView& view);
  void AddQuad(const Vertex (&corners)[4]);

  GlShader shader_;
  GLuint vao_ = 0, buffer_ = 0;
  std::size_t capacity_ = 0;  // vertices
  std::vector<Vertex> vertices_;
  std::vector<Particle> particles_;
};

}  // namespace ll
