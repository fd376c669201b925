#pragma once
// The engine's maths vocabulary: GLM under the names a component-engine developer expects.
#define GLM_FORCE_RADIANS
#include <algorithm>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace ll {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;

inline constexpr Vector3 kRight{1.0f, 0.0f, 0.0f};
inline constexpr Vector3 kUp{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 kForward{0.0f, 0.0f, 1.0f};

// `current` moved by at most `maxStep` toward `target`, never past it: the step of a glide or a
// fade that runs at a fixed rate.
inline float MoveTowards(float current, float target, float maxStep) {
  return current < target ? std::min(current + maxStep, target) : std::max(current - maxStep, target);
}

inline Quaternion IdentityRotation() { return Quaternion(1.0f, 0.0f, 0.0f, 0.0f); }

// Rotation of `degrees` about `axis` (right-handed, axis need not be normalised).
inline Quaternion AngleAxis(float degrees, Vector3 axis) {
  return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

// Spherical interpolation that always takes the short way round.
inline Quaternion Slerp(Quaternion from, Quaternion to, float t) {
  t = glm::clamp(t, 0.0f, 1.0f);
  return glm::slerp(from, to, t);
}

// A colour with 8-bit channels, as particles and interface elements store it.
struct Color32 {
  unsigned char r = 255, g = 255, b = 255, a = 255;
  friend bool operator==(const Color32&, const Color32&) = default;
};

// A colour with float channels, 0..1.
struct Color {
  float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
  friend bool operator==(const Color&, const Color&) = default;
};

}  // namespace ll
