#pragma once

namespace ll::shaders {

// Per-instance attributes (locations 3..9) carry the model matrix, colour, UV transform and
// flags, so one call draws every mesh of a shape.
inline constexpr const char* kLitVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iUv;
layout(location = 9) in vec4 iParams;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec3 vShadow;
out vec2 vParams;
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  mat3 m = mat3(model);
  // Cofactor matrix: the inverse transpose up to scale, and safe for a flattened object.
  mat3 cofactor = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
  vNormal = cofactor * aNormal;
  vWorld = world.xyz;
  vUv = aUv * iUv.xy + iUv.zw;
  vColor = iColor;
  vec4 light = uLightViewProjection * world;
  vShadow = light.xyz * 0.5 + 0.5;
  vParams = iParams.xy;
  gl_Position = uViewProjection * world;
}
)";

// Built in four variants: with RECEIVE_SHADOWS defined when shadows are on, and with PATTERNED
// defined for meshes with a pattern (a plain mesh's pattern is all white). A software renderer
// runs both sides of a branch, even one on a uniform, so switching a look-up off at run time
// would still pay for it at every pixel.
inline constexpr const char* kLitFragment = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec3 vShadow;
in vec2 vParams;
uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uRimColor;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec4 fragColor;

#ifdef RECEIVE_SHADOWS
float Sunlit() {
  if (vShadow.x <= 0.0 || vShadow.x >= 1.0 || vShadow.y <= 0.0 || vShadow.y >= 1.0 || vShadow.z >= 1.0)
    return 1.0;
  // One filtered look-up: the hardware compares the 2×2 texels around the point and blends the
  // results, a soft edge a texel wide for the price of a single tap (see shadowMapSize).
  float lit = texture(uShadowMap, vec3(vShadow.xy, vShadow.z - 0.0015));
  // Fade out toward the edge of the map instead of cutting off.
  vec2 edge = min(vShadow.xy, 1.0 - vShadow.xy);
  float fade = clamp(min(edge.x, edge.y) * 12.0, 0.0, 1.0);
  return mix(1.0, lit, fade);
}
#endif

void main() {
  vec3 n = normalize(vNormal);
  vec3 toLight = -uLightDirection;
  float facing = max(dot(n, toLight), 0.0);
#ifdef RECEIVE_SHADOWS
  float sunlit = (vParams.x > 0.5 && facing > 0.0) ? Sunlit() : 1.0;
#else
  float sunlit = 1.0;
#endif
#ifdef PATTERNED
  vec3 albedo = vColor.rgb * texture(uTexture, vUv).rgb;
#else
  vec3 albedo = vColor.rgb;
#endif
  vec3 toEye = uCameraPosition - vWorld;
  float distance = length(toEye);
  vec3 v = toEye / max(distance, 1e-4);
  float sky = 0.75 + 0.25 * n.y;
  float grazing = 1.0 - max(dot(n, v), 0.0);
  float rim = grazing * grazing * grazing * vParams.y;
  vec3 color = albedo * (uAmbient * sky + uLightColor * facing * mix(0.35, 1.0, sunlit)) + uRimColor * rim;
  float fog = clamp((distance - uFogRange.x) / max(uFogRange.y - uFogRange.x, 1e-3), 0.0, 1.0);
  fragColor = vec4(mix(color, uFogColor, fog), vColor.a);  // the material's opacity
}
)";

// The matrix product must stay equal to the light projection in kLitVertex, or the stored depths
// no longer line up with the ones compared against them. Only position and model matrix are
// declared, since depth needs nothing else.
inline constexpr const char* kDepthVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
uniform mat4 uLightViewProjection;
void main() {
  gl_Position = uLightViewProjection * mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0);
}
)";

// Empty because the rasterizer writes the depth by itself; the stage still has to exist, as an ES
// 3.0 program does not link without a fragment shader.
inline constexpr const char* kDepthFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

// A full-screen triangle at the far plane; the colour follows the height of the view ray.
inline constexpr const char* kSkyVertex = R"(#version 300 es
uniform mat4 uInverseViewProjection;
out vec3 vRay;
void main() {
  vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vec4 nearPoint = uInverseViewProjection * vec4(corner, -1.0, 1.0);
  vec4 farPoint = uInverseViewProjection * vec4(corner, 1.0, 1.0);
  vRay = farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w;
  gl_Position = vec4(corner, 1.0, 1.0);
}
)";

// The interpolated ray is not of unit length, so it is normalized per pixel. Clamping gives rays
// below the horizon the plain horizon colour and keeps pow away from negative bases. The exponent
// lifts the top colour quickly: a height of 0.1 already mixes in about 0.25 of it.
inline constexpr const char* kSkyFragment = R"(#version 300 es
precision highp float;
in vec3 vRay;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
out vec4 fragColor;
void main() {
  float up = clamp(normalize(vRay).y, 0.0, 1.0);
  fragColor = vec4(mix(uSkyHorizon, uSkyTop, pow(up, 0.6)), 1.0);
}
)";

}  // namespace ll::shaders
