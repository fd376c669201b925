/*
 * Turns live particles and trails into one list of camera-facing triangles on the CPU and blends
 * them over the scene with a single draw call. Draw empties the list, gathers from the persistent
 * scene and then the active one, uploads the result and draws it, so Initialize must have
 * succeeded first. Both kinds of shape share one vertex format and one shader; the round value
 * tells them apart. The list is kept after drawing because lastQuadCount reads it until the next
 * Draw.
 */
#include "engine/render/EffectsPass.h"

#include <algorithm>
#include <cstddef>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/particles/TrailRenderer.h"
#include "engine/render/ArrayBufferUpload.h"
#include "engine/render/InterfaceParticles.h"

namespace ll {

namespace {
// Fog grows linearly with the distance from the camera: with a range of 20 to 60, a vertex 30
// units away gets 0.25. The lower bound on the divisor avoids dividing by zero when start and end
// are equal.
constexpr const char* kVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aCorner;
layout(location = 3) in float aRound;
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform vec2 uFogRange;
out vec4 vColor;
out vec2 vCorner;
out float vRound;
out float vFog;
void main() {
  vColor = aColor;
  vCorner = aCorner;
  vRound = aRound;
  float distance = length(aPosition - uCameraPosition);
  vFog = clamp((distance - uFogRange.x) / max(uFogRange.y - uFogRange.x, 1e-3), 0.0, 1.0);
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Fog tints the colour but leaves the alpha alone, so a distant effect takes on the fog's colour
// without becoming more solid. Nearly invisible fragments, such as the corners of a particle's
// quad, are dropped.
constexpr const char* kFragment = R"(#version 300 es
precision mediump float;
in vec4 vColor;
in vec2 vCorner;
in float vRound;
in float vFog;
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
  // Particles fade from the centre to a round edge; ribbons soften toward their two sides.
  float disc = 1.0 - smoothstep(0.55, 1.0, length(vCorner));
  float band = 1.0 - smoothstep(0.6, 1.0, abs(vCorner.x));
  float alpha = vColor.a * mix(band, disc, vRound);
  if (alpha <= 0.003) discard;
  fragColor = vec4(mix(vColor.rgb, uFogColor, vFog), alpha);
}
)";

Vector4 ToVector(Color32 c) {
  return Vector4{static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b), static_cast<float>(c.a)} /
         255.0f;
}
Vector4 ToVector(Color c) { return {c.r, c.g, c.b, c.a}; }
}  // namespace

EffectsPass::~EffectsPass() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (buffer_) glDeleteBuffers(1, &buffer_);
}

// The shader is built first, so a failure leaves no GL objects behind. The attribute numbers must
// match the layout locations in kVertex. The vertex array remembers the buffer's name, so the
// buffer's store can grow later without setting the pointers again.
bool EffectsPass::Initialize() {
  if (!shader_.Build("effects", kVertex, kFragment)) return false;
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &buffer_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, corner)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, round)));
  glBindVertexArray(0);
  return true;
}

// Corners must come in order around the quad. The two triangles share the diagonal from corner 0
// to corner 2; a crossed order would fold the quad over itself.
void EffectsPass::AddQuad(const Vertex (&c)[4]) {
  for (int i : {0, 1, 2, 0, 2, 3}) vertices_.push_back(c[i]);
}

void EffectsPass::AddParticles(const ParticleSystem& system, const EffectsView& view) {
  const int count = system.particleCount();
  if (count <= 0) return;
  particles_.resize(static_cast<std::size_t>(count));
  // The scratch array is reused for each system and may hold more entries than were copied, so the
  // loop stops at the returned count.
  const int copied = system.GetParticles(particles_);
  const bool local = system.main().simulationSpace == ParticleSystemSimulationSpace::Local;
  const Transform& emitter = system.transform();
  for (int i = 0; i < copied; ++i) {
    const Particle& p = particles_[static_cast<std::size_t>(i)];
    // Local particles are stored relative to their emitter and must be moved into world space.
    // Only the position is transformed; the emitter's scale does not change the quad's size.
    const Vector3 centre = local ? emitter.TransformPoint(p.position) : p.position;
    const float half = std::max(p.startSize, 0.0f) * 0.5f;
    const Vector3 right = view.cameraRight * half, up = view.cameraUp * half;
    const Vector4 color = ToVector(p.startColor);
    AddQuad({{centre - right - up, color, {-1, -1}, 1.0f},
             {centre + right - up, color, {1, -1}, 1.0f},
             {centre + right + up, color, {1, 1}, 1.0f},
             {centre - right + up, color, {-1, 1}, 1.0f}});
  }
}

void EffectsPass::AddTrail(const TrailRenderer& trail, const EffectsView& view) {
  const auto points = trail.points();
  if (points.size() < 2) return;
  // Each point's side direction: across the ribbon's path and across the view, so the ribbon
  // shows its face to the camera wherever it bends.
  auto sideAt = [&](std::size_t i) {
    // The path's direction is taken from the point before to the point after, which smooths bends.
    // The two ends have one neighbour only, so the point itself stands in for the other.
    const Vector3 ahead = points[std::min(i + 1, points.size() - 1)].position;
    const Vector3 behind = points[i == 0 ? 0 : i - 1].position;
    const Vector3 along = ahead - behind;
    const Vector3 side = glm::cross(along, view.cameraPosition - points[i].position);
    const float length = glm::length(side);
    // The cross product vanishes when the path runs straight at the camera or its points coincide;
    // the camera's right then replaces a division by almost zero.
    return length > 1e-6f ? side / length : view.cameraRight;
  };
  // Each pair of neighbouring points makes one quad, so 5 points give 4 quads. Both quads at a
  // joint compute the same side and width for it, which leaves no gap between them.
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    const TrailPoint& a = points[i];
    const TrailPoint& b = points[i + 1];
    const Vector3 sa = sideAt(i) * (0.5f * std::max(trail.WidthAt(a.age), 0.0f));
    const Vector3 sb = sideAt(i + 1) * (0.5f * std::max(trail.WidthAt(b.age), 0.0f));
    const Vector4 ca = ToVector(trail.ColorAt(a.age)), cb = ToVector(trail.ColorAt(b.age));
    AddQuad({{a.position - sa, ca, {-1, 0}, 0.0f},
             {a.position + sa, ca, {1, 0}, 0.0f},
             {b.position + sb, cb, {1, 0}, 0.0f},
             {b.position - sb, cb, {-1, 0}, 0.0f}});
  }
}

void EffectsPass::CollectScene(Scene& scene, const EffectsView& view) {
  for (const ParticleSystem* system : scene.FindObjectsOfType<ParticleSystem>()) {
    // Particles of an interface layer are screen pixels: the interface draws them.
    if (system->enabled() && !interfaceparticles::CanvasOf(*system)) AddParticles(*system, view);
  }
  for (const TrailRenderer* trail : scene.FindObjectsOfType<TrailRenderer>()) {
    if (trail->enabled()) AddTrail(*trail, view);
  }
}

int EffectsPass::Draw(const EffectsView& view) {
  vertices_.clear();
  SceneManager& scenes = Engine::Current().sceneManager();
  CollectScene(scenes.persistentScene(), view);
  CollectScene(scenes.activeScene(), view);
  if (vertices_.empty() || !shader_.valid()) return 0;

  glBindVertexArray(vao_);
  // The vertex array does not restore the GL_ARRAY_BUFFER binding, and the upload writes to
  // whichever buffer is bound there.
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  UploadToArrayBuffer(vertices_, capacity_);

  shader_.Use();
  glUniformMatrix4fv(shader_.Uniform("uViewProjection"), 1, GL_FALSE, &view.viewProjection[0][0]);
  glUniform3f(shader_.Uniform("uCameraPosition"), view.cameraPosition.x, view.cameraPosition.y, view.cameraPosition.z);
  glUniform2f(shader_.Uniform("uFogRange"), view.fogRange.x, view.fogRange.y);
  glUniform3f(shader_.Uniform("uFogColor"), view.fogColor.x, view.fogColor.y, view.fogColor.z);
  // A ribbon's winding depends on its direction relative to the camera, so culling would remove
  // some of its quads.
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);  // see-through effects must not hide each other
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
  glBindVertexArray(0);
  return 1;
}

}  // namespace ll
