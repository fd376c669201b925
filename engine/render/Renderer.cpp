#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/DrawPose.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/ProceduralTexture.h"
#include "engine/graphics/RenderSettings.h"
#include "engine/render/ArrayBufferUpload.h"
#include "engine/render/MipChain.h"
#include "engine/render/RendererShaders.h"
#include "engine/ui/PlayArea.h"

namespace ll {

namespace {
constexpr GLuint kInstanceLocation = 3;  // first of the seven per-instance attribute slots
// The round shapes' levels of detail, finest first. A facet of n segments departs from the round
// shape by 1 - cos(180° / n) of its radius: 1.9 % at 16, 3.4 % at 12, 7.6 % at 8, which stays
// within about half a pixel for a shape whose radius on the screen is below the level's
// `belowPixels` (a racer's head and limbs, the figures on the character cards, the racers far
// ahead), and within a small share of a shadow-map texel for a figure's parts, so the map always
// takes the coarsest.
struct RoundDetail {
  int sphereSegments, sphereRings;
  int capsuleSegments, capsuleCapRings;
  int cylinderSegments;
  float belowPixels;  // of the shape's radius on the screen
};
constexpr std::array<RoundDetail, 4> kRoundDetails = {{
    {24, 16, 20, 6, 24, std::numeric_limits<float>::infinity()},
    {16, 10, 16, 4, 16, 30.0f},
    {12, 8, 12, 3, 12, 15.0f},
    {8, 6, 8, 2, 8, 6.5f},
}};
constexpr std::size_t kShadowDetail = kRoundDetails.size() - 1;
constexpr float kMillimetres = 1000.0f;
constexpr std::size_t kMaxCachedCapsules = 128;  // an animated capsule makes a size (a mesh or two) a frame
constexpr float kSeeThroughDepthSlice = 1.0f;    // units of distance whose see-through meshes batch together

// The six planes of a view volume (Gribb and Hartmann), normals pointing inward.
std::array<Vector4, 6> FrustumPlanes(const glm::mat4& m) {
  // glm stores columns, so the transpose makes t[i] row i of the matrix. A point is inside when -w
  // <= x <= w, and likewise for y and z, which makes each sum or difference with the w row one
  // plane.
  const glm::mat4 t = glm::transpose(m);
  std::array<Vector4, 6> planes = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
  // With unit normals, the plane equation gives a distance in world units, which SphereVisible
  // compares with a radius.
  for (Vector4& p : planes) p /= glm::length(Vector3(p));
  return planes;
}

bool SphereVisible(const std::array<Vector4, 6>& planes, Vector3 centre, float radius) {
  for (const Vector4& p : planes) {
    if (glm::dot(Vector3(p), centre) + p.w < -radius) return false;
  }
  return true;
}

Vector3 Rgb(const Color& c) { return {c.r, c.g, c.b}; }

// Beside the play area of a window wider than a phone: a quiet frame that leaves the picture of
// the phone's screen to stand on its own.
constexpr Color kBesidePlayArea{0.07f, 0.07f, 0.09f, 1.0f};

// The scene is drawn into the play area only: a wider view of it would show what the game keeps
// just beyond a phone's edges (windows about to slide in, the figures standing on their cards).
// The camera still sees through the whole window, and the area is as tall as the window, so the
// area holds exactly the phone's picture and the points the interface gives the scene (figures
// placed on cards) stay true. The pixels are those whose centres lie in the area, as the
// interface cuts it.
// A window of the phone's own shape is drawn as it always was, with no cut at all: a software
// renderer clears a cut framebuffer pixel by pixel instead of all at once.
void ScissorToPlayArea(int width, int height) {
  const Rect area = PlayArea::ForWindow(width, height).rect;
  // Pixel i has its centre at i + 0.5. An area from 100.3 to 500.3 gives left 100 (centre 100.5)
  // and right 499 (centre 499.5), so 400 pixels.
  const GLint left = static_cast<GLint>(std::ceil(area.xMin() - 0.5f));
  const GLint bottom = static_cast<GLint>(std::ceil(area.yMin() - 0.5f));
  const GLint right = static_cast<GLint>(std::floor(area.xMax() - 0.5f));
  const GLint top = static_cast<GLint>(std::floor(area.yMax() - 0.5f));
  if (left <= 0 && bottom <= 0 && right >= width - 1 && top >= height - 1) return;
  // glClear obeys the scissor, so the frame colour must be laid over the whole window before the
  // cut is switched on.
  glClearColor(kBesidePlayArea.r, kBesidePlayArea.g, kBesidePlayArea.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glEnable(GL_SCISSOR_TEST);
  // A negative width or height is a GL error, so an empty area becomes 0.
  glScissor(left, bottom, std::max(right - left + 1, 0), std::max(top - bottom + 1, 0));
}

// The lit shader's variants, in the order of Renderer::litShaders_.
constexpr std::array<const char*, 4> kLitVariantDefines = {"", "#define PATTERNED\n", "#define RECEIVE_SHADOWS\n",
                                                           "#define RECEIVE_SHADOWS\n#define PATTERNED\n"};

void SetVector3(const GlShader& shader, const char* name, Vector3 v) {
  glUniform3f(shader.Uniform(name), v.x, v.y, v.z);
}
void SetMatrix(const GlShader& shader, const char* name, const glm::mat4& m) {
  glUniformMatrix4fv(shader.Uniform(name), 1, GL_FALSE, &m[0][0]);
}
}  // namespace

Renderer::Renderer(RendererSettings settings) : settings_(settings) {}

Renderer::~Renderer() {
  if (!ready_) return;
  for (GpuMesh* mesh : {&box_, &quad_}) DestroyMesh(*mesh);
  for (GpuMesh& mesh : spheres_) DestroyMesh(mesh);
  for (GpuMesh& mesh : cylinders_) DestroyMesh(mesh);
  for (auto& [key, mesh] : capsules_) DestroyMesh(mesh);
  glDeleteTextures(static_cast<GLsizei>(textures_.size()), textures_.data());
  if (shadowTexture_) glDeleteTextures(1, &shadowTexture_);
  if (shadowFramebuffer_) glDeleteFramebuffers(1, &shadowFramebuffer_);
  if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
  if (skyVao_) glDeleteVertexArrays(1, &skyVao_);
}

bool Renderer::Initialize() {
  const bool litBuilt = LitShader(LitIndex(settings_.shadows, TextureKind::None)) != nullptr;
  const bool shadersBuilt =
      litBuilt && depthShader_.Build("shadow depth", shaders::kDepthVertex, shaders::kDepthFragment) &&
      skyShader_.Build("sky", shaders::kSkyVertex, shaders::kSkyFragment) && effects_.Initialize();
  if (!shadersBuilt) {
    Log::Error("Renderer could not build its shaders; the screen will only be cleared");
    return false;
  }
  glGenBuffers(1, &instanceBuffer_);
  CreateMesh(box_, BuildBox());
  CreateMesh(quad_, BuildQuad());
  static_assert(std::tuple_size_v<decltype(spheres_)> == kRoundDetails.size());
  for (std::size_t level = 0; level < kRoundDetails.size(); ++level) {
    const RoundDetail& detail = kRoundDetails[level];
    CreateMesh(spheres_[level], BuildSphere(detail.sphereSegments, detail.sphereRings));
    CreateMesh(cylinders_[level], BuildCylinder(detail.cylinderSegments));
  }
  CreateTextures();
  glGenVertexArrays(1, &skyVao_);
  if (!CreateShadowMap()) {
    Log::Error("Renderer could not make its shadow map; the screen will only be cleared");
    return false;
  }
  // Without its interface the game still draws its scene.
  interface_.Initialize();
  ready_ = true;
  return true;
}

void Renderer::CreateMesh(GpuMesh& mesh, const MeshData& data) {
  glGenVertexArrays(1, &mesh.vao);
  glGenBuffers(1, &mesh.vertexBuffer);
  glGenBuffers(1, &mesh.indexBuffer);
  glBindVertexArray(mesh.vao);
  glBindBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
               data.vertices.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint16_t)),
               data.indices.data(), GL_STATIC_DRAW);
  const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
  for (GLuint i = 0; i < 7; ++i) {
    glEnableVertexAttribArray(kInstanceLocation + i);
    glVertexAttribDivisor(kInstanceLocation + i, 1);
  }
  glBindVertexArray(0);
  mesh.indexCount = static_cast<GLsizei>(data.indices.size());
}

const Renderer::GpuMesh& Renderer::CapsuleMesh(float radius, float height, std::size_t detail) {
  const std::tuple<int, int, std::size_t> key{static_cast<int>(std::lround(radius * kMillimetres)),
                                              static_cast<int>(std::lround(height * kMillimetres)), detail};
  auto it = capsules_.find(key);
  if (it != capsules_.end()) return it->second;
  GpuMesh& mesh = capsules_[key];
  CreateMesh(mesh, BuildCapsule(static_cast<float>(std::get<0>(key)) / kMillimetres,
                                static_cast<float>(std::get<1>(key)) / kMillimetres,
                                kRoundDetails[detail].capsuleSegments, kRoundDetails[detail].capsuleCapRings));
  return mesh;
}

// Resetting the mesh to zero names makes a second call harmless.
void Renderer::DestroyMesh(GpuMesh& mesh) {
  if (mesh.vao) glDeleteVertexArrays(1, &mesh.vao);
  if (mesh.vertexBuffer) glDeleteBuffers(1, &mesh.vertexBuffer);
  if (mesh.indexBuffer) glDeleteBuffers(1, &mesh.indexBuffer);
  mesh = {};
}

// Between frames no batch holds instances, so the capsules' batches can go with their meshes;
// the sizes still in use are rebuilt as they are met.
void Renderer::DropCapsuleMeshes() {
  auto isCapsule = [this](const Batch& batch) {
    return std::any_of(capsules_.begin(), capsules_.end(),
                       [&](const auto& entry) { return &entry.second == batch.mesh; });
  };
  std::erase_if(litBatches_, isCapsule);
  std::erase_if(shadowBatches_, isCapsule);
  for (auto& [key, mesh] : capsules_) DestroyMesh(mesh);
  capsules_.clear();
}

void Renderer::CreateTextures() {
  glGenTextures(static_cast<GLsizei>(textures_.size()), textures_.data());
  // The index doubles as the TextureKind value, which is how DrawLitBatches finds the texture
  // again.
  for (std::size_t kind = 0; kind < textures_.size(); ++kind) {
    int size = std::clamp(settings_.textureSize, 2, 1024);
    std::vector<Color32> texels = GenerateTexture(static_cast<TextureKind>(kind), size);
    glBindTexture(GL_TEXTURE_2D, textures_[kind]);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The mipmapped filter needs a chain that reaches 1×1, or the texture counts as incomplete. A
    // size of 256 gives nine levels, 256 down to 1.
    for (GLint level = 0;; ++level) {
      glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
      if (size == 1) break;
      texels = mipchain::HalfSize(texels, size);
      size /= 2;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  }
}

bool Renderer::CreateShadowMap() {
  const int size = std::clamp(settings_.shadowMapSize, 64, 4096);
  settings_.shadowMapSize = size;
  glGenTextures(1, &shadowTexture_);
  glBindTexture(GL_TEXTURE_2D, shadowTexture_);
  // 16 bits: the sun's box is at most a few hundred units deep, so a step is a few millimetres,
  // far below the look-up's bias; the map takes half the memory of a 24-bit one.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &shadowFramebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return complete;
}

Renderer::View Renderer::ComputeView(int width, int height, float alpha) const {
  const Camera& camera = *Camera::main();
  const Vector3 eye = DrawPosition(camera.transform(), alpha);
  const Quaternion rotation = camera.transform().rotation();
  const float aspect = static_cast<float>(width) / static_cast<float>(std::max(height, 1));
  View view;
  view.cameraPosition = eye;
  view.cameraRotation = rotation;
  view.viewProjection = camera.ProjectionMatrix(aspect) * Camera::ViewMatrixFor(eye, rotation);
  view.viewPlanes = FrustumPlanes(view.viewProjection);

  // The sun's box: a sphere around the first `shadowDistance` units of the view, seen along the
  // light and snapped to whole texels so shadows do not crawl while the camera moves.
  const Light* light = Light::main();
  const Vector3 lightDirection = light ? light->direction() : Vector3{0.0f, -1.0f, 0.0f};
  const Vector3 forward = rotation * kForward;
  const float reach = std::min(settings_.shadowDistance, std::max(camera.farClip, 1.0f));
  const float halfHeight = reach * std::tan(glm::radians(std::clamp(camera.fieldOfView, 1.0f, 179.0f)) * 0.5f);
  const Vector3 centre = eye + forward * (reach * 0.5f);
  const float radius = std::sqrt(0.25f * reach * reach + halfHeight * halfHeight * (1.0f + aspect * aspect));
  const Vector3 up = std::abs(lightDirection.y) > 0.99f ? kForward : kUp;
  const glm::mat4 lightRotation = glm::lookAt(Vector3{0.0f}, lightDirection, up);
  const float texel = 2.0f * radius / static_cast<float>(settings_.shadowMapSize);
  Vector3 c = Vector3(lightRotation * Vector4(centre, 1.0f));
  c.x = std::floor(c.x / texel) * texel;
  c.y = std::floor(c.y / texel) * texel;
  // Casters up to three radii toward the sun still throw shadows into the box.
  const glm::mat4 projection =
      glm::ortho(c.x - radius, c.x + radius, c.y - radius, c.y + radius, -c.z - 3.0f * radius, -c.z + radius);
  view.lightViewProjection = projection * lightRotation;
  view.lightPlanes = FrustumPlanes(view.lightViewProjection);
  view.lightDirection = lightDirection;
  view.shadowDepth = 4.0f * radius;
  view.shadowTexel = texel;
  view.pixelsPerUnit = camera.ProjectionMatrix(aspect)[1][1] * 0.5f * static_cast<float>(height);
  return view;
}

// A shadow falls away from the sun onto what the camera sees, or it is never seen: a caster
// whose shadow cannot reach the box around this frame's visible receivers (a figure waiting
// beside the screen) is left out of the map. The margin covers the filtered look-up's
// neighbouring texels, so the picture is the same.
void Renderer::AddCastersOntoReceivers(const View& view) {
  if (!anyReceiver_) return;
  constexpr float kMarginTexels = 2.0f;
  const float margin = kMarginTexels * view.shadowTexel;
  const Vector3 reach = view.lightDirection * view.shadowDepth;
  for (const CasterCandidate& caster : casterCandidates_) {
    const Vector3 far = caster.centre + reach;
    const Vector3 sweptMin = glm::min(caster.centre, far) - (caster.bound + margin);
    const Vector3 sweptMax = glm::max(caster.centre, far) + (caster.bound + margin);
    if (glm::any(glm::lessThan(sweptMax, receiversMin_)) || glm::any(glm::greaterThan(sweptMin, receiversMax_)))
      continue;
    BatchFor(shadowBatches_, *caster.mesh, TextureKind::None).instances.push_back(caster.instance);
  }
}

// Finds the batch for this mesh and texture or appends one. The reference is good only until the
// next append to the same vector, so use it at once.
Renderer::Batch& Renderer::BatchFor(std::vector<Batch>& batches, const GpuMesh& mesh, TextureKind texture) {
  for (Batch& batch : batches) {
    if (batch.mesh == &mesh && batch.texture == texture) return batch;
  }
  Batch& batch = batches.emplace_back();
  batch.mesh = &mesh;
  batch.texture = texture;
  return batch;
}

void Renderer::CollectInstances(const View& view, float alpha) {
  for (Batch& batch : litBatches_) batch.instances.clear();
  for (Batch& batch : shadowBatches_) batch.instances.clear();
  seeThrough_.clear();
  seeThroughBatches_.clear();
  casterCandidates_.clear();
  anyReceiver_ = false;
  if (capsules_.size() > kMaxCachedCapsules) DropCapsuleMeshes();
  SceneManager& scenes = Engine::Current().sceneManager();
  CollectScene(scenes.persistentScene(), view, alpha);
  CollectScene(scenes.activeScene(), view, alpha);
  AddCastersOntoReceivers(view);
  BatchSeeThroughMeshes();
}

// Small on the screen, a round shape's facets are smaller than a pixel whether it has many or few.
// Its nearest point's depth in the view sets its size; a shape reaching the camera is seen whole.
std::size_t Renderer::RoundDetailFor(PrimitiveMesh kind, const PrimitiveShape& shape, Vector3 position, float bound,
                                     const View& view) {
  const float radius =
      kind == PrimitiveMesh::Capsule ? shape.radius : 0.5f * std::max({shape.size.x, shape.size.y, shape.size.z});
  const float nearest = glm::dot(position - view.cameraPosition, view.cameraRotation * kForward) - bound;
  if (!(nearest > 0.0f)) return 0;
  const float pixels = radius * view.pixelsPerUnit / nearest;
  std::size_t level = 0;
  while (level + 1 < kRoundDetails.size() && pixels < kRoundDetails[level + 1].belowPixels) ++level;
  return level;
}

void Renderer::CollectScene(Scene& scene, const View& view, float alpha) {
  for (MeshRenderer* renderer : scene.FindObjectsOfType<MeshRenderer>()) {
    if (!renderer->enabled()) continue;
    const Transform& transform = renderer->transform();
    const PrimitiveShape shape = renderer->shape();
    const Vector3 position = DrawPosition(transform, alpha);
    const float bound = 0.5f * glm::length(shape.size);
    const bool visible = SphereVisible(view.viewPlanes, position, bound);
    const bool seeThrough = renderer->material.seeThrough();
    const bool casts =
        settings_.shadows && renderer->castShadows && !seeThrough && SphereVisible(view.lightPlanes, position, bound);
    if (!visible && !casts) continue;

    glm::mat4 model = glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(transform.rotation());
    const std::size_t detail = visible ? RoundDetailFor(renderer->mesh, shape, position, bound, view) : 0;
    const GpuMesh* mesh = &box_;
    const GpuMesh* shadowMesh = &box_;
    switch (renderer->mesh) {
      case PrimitiveMesh::Box: model = glm::scale(model, shape.size); break;
      case PrimitiveMesh::Quad:
        model = glm::scale(model, {shape.size.x, shape.size.y, 1.0f});
        mesh = shadowMesh = &quad_;
        break;
      case PrimitiveMesh::Sphere:
        model = glm::scale(model, shape.size);
        mesh = &spheres_[detail];
        shadowMesh = &spheres_[kShadowDetail];
        break;
      case PrimitiveMesh::Cylinder:
        model = glm::scale(model, shape.size);
        mesh = &cylinders_[detail];
        shadowMesh = &cylinders_[kShadowDetail];
        break;
      case PrimitiveMesh::Capsule:
        if (visible) mesh = &CapsuleMesh(shape.radius, shape.height, detail);
        if (casts) shadowMesh = &CapsuleMesh(shape.radius, shape.height, kShadowDetail);
        break;
    }
    const Material& material = renderer->material;
    const Vector2 offset = material.wrappedBaseMapOffset();
    const Instance instance{
        model,
        {material.color.r, material.color.g, material.color.b, material.drawnOpacity()},
        {material.textureTiling.x, material.textureTiling.y, offset.x, offset.y},
        {renderer->receiveShadows ? 1.0f : 0.0f, std::clamp(material.rimStrength, 0.0f, 1.0f), 0.0f, 0.0f}};
    if (visible && seeThrough) {
      seeThrough_.push_back({glm::distance(position, view.cameraPosition), mesh, material.texture, instance});
    } else if (visible) {
      BatchFor(litBatches_, *mesh, material.texture).instances.push_back(instance);
    }
    if (visible && renderer->receiveShadows) {
      const Vector3 low = position - bound, high = position + bound;
      receiversMin_ = anyReceiver_ ? glm::min(receiversMin_, low) : low;
      receiversMax_ = anyReceiver_ ? glm::max(receiversMax_, high) : high;
      anyReceiver_ = true;
    }
    if (casts) casterCandidates_.push_back({shadowMesh, position, bound, instance});
  }
}

void Renderer::BatchSeeThroughMeshes() {
  // Farthest first, so each blends over what lies behind it. Within one slice of depth the shapes
  // are drawn together: the parts of one see-through figure then take a handful of calls, and
  // their order among themselves barely shows through a faint figure.
  auto slice = [](const SeeThroughMesh& entry) { return std::floor(entry.distance / kSeeThroughDepthSlice); };
  // Distances 7.9 and 7.1 share slice 7 and are grouped by mesh and texture; 6.95 falls in slice 6
  // and is drawn after both. std::less gives unrelated pointers a consistent order, which a plain
  // < does not promise, and the stable sort keeps ties in the order they were collected.
  std::stable_sort(seeThrough_.begin(), seeThrough_.end(), [&slice](const SeeThroughMesh& a, const SeeThroughMesh& b) {
    if (slice(a) != slice(b)) return slice(a) > slice(b);
    if (a.mesh != b.mesh) return std::less<const GpuMesh*>()(a.mesh, b.mesh);
    if (a.texture != b.texture) return a.texture < b.texture;
    return a.distance > b.distance;
  });
  for (const SeeThroughMesh& entry : seeThrough_) {
    // Only the last batch may be joined, since joining an earlier one would draw the mesh too
    // soon. Box, sphere, box therefore makes three batches.
    const bool continuesRun = !seeThroughBatches_.empty() && seeThroughBatches_.back().mesh == entry.mesh &&
                              seeThroughBatches_.back().texture == entry.texture;
    if (!continuesRun) {
      Batch& batch = seeThroughBatches_.emplace_back();
      batch.mesh = entry.mesh;
      batch.texture = entry.texture;
    }
    seeThroughBatches_.back().instances.push_back(entry.instance);
  }
}

void Renderer::UploadInstances() {
  upload_.clear();
  for (std::vector<Batch>* batches : {&litBatches_, &shadowBatches_, &seeThroughBatches_}) {
    for (Batch& batch : *batches) {
      batch.firstInstance = upload_.size();
      upload_.insert(upload_.end(), batch.instances.begin(), batch.instances.end());
    }
  }
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  UploadToArrayBuffer(upload_, instanceBufferCapacity_);
}

void Renderer::BindInstanceAttributes(const Batch& batch) const {
  glBindVertexArray(batch.mesh->vao);
  // glVertexAttribPointer captures the array buffer bound at the time, so the instance buffer must
  // be bound before the loop.
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  const auto stride = static_cast<GLsizei>(sizeof(Instance));
  // GL ES 3.0 draws have no first-instance argument, so the pointers are moved to the batch's
  // start instead. Seven Vector4s make 112 bytes, so a batch starting at 5 begins at byte 560.
  const std::size_t base = batch.firstInstance * sizeof(Instance);
  for (GLuint i = 0; i < 7; ++i) {
    glVertexAttribPointer(kInstanceLocation + i, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + i * sizeof(Vector4)));
  }
}

// Relies on the depth test and culling set by Render, and runs while counter-clockwise is still
// the front, because the light's view does not mirror the scene as the camera's does.
void Renderer::DrawShadowPass(const View& view) {
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
  glViewport(0, 0, settings_.shadowMapSize, settings_.shadowMapSize);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depth slightly away from the light, so that lit surfaces do not shadow
  // themselves through rounding.
  glPolygonOffset(1.5f, 2.0f);
  depthShader_.Use();
  SetMatrix(depthShader_, "uLightViewProjection", view.lightViewProjection);
  for (const Batch& batch : shadowBatches_) {
    if (batch.instances.empty()) continue;
    BindInstanceAttributes(batch);
    glDrawElementsInstanced(GL_TRIANGLES, batch.mesh->indexCount, GL_UNSIGNED_SHORT, nullptr,
                            static_cast<GLsizei>(batch.instances.size()));
    ++stats_.drawCalls;
    stats_.shadowCasters += static_cast<int>(batch.instances.size());
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Leaves the depth buffer untouched, so whatever is drawn next covers the sky at any distance. The
// depth and culling states are put back at the end because DrawMeshes counts on them.
void Renderer::DrawSky(const View& view) {
  const Camera& camera = *Camera::main();
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  skyShader_.Use();
  SetMatrix(skyShader_, "uInverseViewProjection", glm::inverse(view.viewProjection));
  SetVector3(skyShader_, "uSkyTop", Rgb(camera.skyTopColor));
  SetVector3(skyShader_, "uSkyHorizon", Rgb(camera.skyHorizonColor));
  glBindVertexArray(skyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats_.drawCalls;
  glDepthMask(GL_TRUE);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
}

std::size_t Renderer::LitIndex(bool shadows, TextureKind texture) {
  return (shadows ? 2 : 0) + (texture != TextureKind::None ? 1 : 0);
}

// Each linked program holds memory in the driver (a software renderer's most), so a variant is
// built the first time a frame draws with it: the main menu, for one, never draws a pattern.
// Null when it does not build (its compile error is in the log).
const GlShader* Renderer::LitShader(std::size_t variant) {
  if (!litShadersTried_[variant]) {
    litShadersTried_[variant] = true;
    const std::string fragment = WithDefines(shaders::kLitFragment, kLitVariantDefines[variant]);
    litShaders_[variant].Build("lit", shaders::kLitVertex, fragment.c_str());
  }
  return litShaders_[variant].valid() ? &litShaders_[variant] : nullptr;
}

void Renderer::DrawMeshes(const View& view) {
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowTexture_);
  glActiveTexture(GL_TEXTURE0);
  litUniformsSet_ = {};
  DrawLitBatches(litBatches_, view);
  DrawSeeThroughMeshes(view);
}

void Renderer::SetLitUniforms(const GlShader& lit, const View& view) const {
  const Camera& camera = *Camera::main();
  const Light* light = Light::main();
  const Color ambient = Engine::Current().sceneManager().activeScene().GetOrAddSystem<RenderSettings>().ambientLight;
  lit.Use();
  SetMatrix(lit, "uViewProjection", view.viewProjection);
  SetMatrix(lit, "uLightViewProjection", view.lightViewProjection);
  SetVector3(lit, "uLightDirection", light ? light->direction() : Vector3{0.0f, -1.0f, 0.0f});
  // A broken intensity (negative, NaN) reads as darkness rather than poisoning every pixel.
  const float intensity = light && std::isfinite(light->intensity) ? std::max(light->intensity, 0.0f) : 0.0f;
  SetVector3(lit, "uLightColor", light ? Rgb(light->color) * intensity : Vector3{0.0f});
  SetVector3(lit, "uAmbient", Rgb(ambient));
  SetVector3(lit, "uRimColor", Rgb(camera.skyHorizonColor));
  SetVector3(lit, "uCameraPosition", view.cameraPosition);
  SetVector3(lit, "uFogColor", Rgb(camera.fogColor));
  glUniform2f(lit.Uniform("uFogRange"), camera.fogStart, camera.fogEnd);
  glUniform1i(lit.Uniform("uTexture"), 0);
  glUniform1i(lit.Uniform("uShadowMap"), 1);
}

void Renderer::DrawLitBatches(const std::vector<Batch>& batches, const View& view) {
  const GlShader* current = nullptr;
  for (const Batch& batch : batches) {
    if (batch.instances.empty()) continue;
    const std::size_t variant = LitIndex(settings_.shadows, batch.texture);
    const GlShader* lit = LitShader(variant);
    if (!lit) continue;
    if (lit != current) {
      // A variant's uniforms are set once a frame, when the frame first draws with it.
      if (litUniformsSet_[variant]) {
        lit->Use();
      } else {
        SetLitUniforms(*lit, view);
        litUniformsSet_[variant] = true;
      }
    }
    current = lit;
    glBindTexture(GL_TEXTURE_2D, textures_[static_cast<std::size_t>(batch.texture)]);
    BindInstanceAttributes(batch);
    glDrawElementsInstanced(GL_TRIANGLES, batch.mesh->indexCount, GL_UNSIGNED_SHORT, nullptr,
                            static_cast<GLsizei>(batch.instances.size()));
    ++stats_.drawCalls;
    stats_.drawnInstances += static_cast<int>(batch.instances.size());
  }
}

// Over the opaque meshes with the lit shader's state, tested against their depth but not writing
// it: meshes are sorted by their centres, so two that overlap may come in the wrong order, and
// then the farther one still shows through instead of being cut away. The window's alpha is kept.
void Renderer::DrawSeeThroughMeshes(const View& view) {
  if (seeThroughBatches_.empty()) return;
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
  glDepthMask(GL_FALSE);
  DrawLitBatches(seeThroughBatches_, view);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  stats_.seeThroughInstances = static_cast<int>(seeThrough_.size());
}

void Renderer::DrawEffects(const View& view) {
  const Camera& camera = *Camera::main();
  const EffectsView effectsView{view.viewProjection,       view.cameraPosition,  view.cameraRotation * kRight,
                                view.cameraRotation * kUp, Rgb(camera.fogColor), {camera.fogStart, camera.fogEnd}};
  stats_.drawCalls += effects_.Draw(effectsView);
  stats_.effectQuads = effects_.lastQuadCount();
}

void Renderer::Render(int width, int height, float alpha) {
  stats_ = {};
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  // Without a finished Initialize the camera is not even looked up.
  const Camera* camera = ready_ ? Camera::main() : nullptr;
  if (!camera) {
    // Logged once per spell without a camera; the flag is reset as soon as a camera is back.
    if (ready_ && !reportedNoCamera_) {
      Log::Info("No active camera in the scene; the screen is cleared");
      reportedNoCamera_ = true;
    }
    glClearColor(settings_.clearColor.r, settings_.clearColor.g, settings_.clearColor.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Menus and other canvases need no camera, so they are drawn over the cleared screen.
    if (ready_) DrawInterface(width, height);
    return;
  }
  reportedNoCamera_ = false;
  const View view = ComputeView(width, height, alpha);
  CollectInstances(view, alpha);
  // Sets each batch's offset as well as filling the buffer, so it must precede every instanced
  // draw.
  UploadInstances();

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glDisable(GL_BLEND);
  if (settings_.shadows) DrawShadowPass(view);

  // The shadow pass leaves the viewport at the size of its map. Depth is cleared before the
  // scissor goes on, so the clear covers the whole window; colour needs no clear inside the play
  // area, where the sky is drawn over everything.
  glViewport(0, 0, width, height);
  glClear(GL_DEPTH_BUFFER_BIT);
  ScissorToPlayArea(width, height);
  glFrontFace(GL_CW);  // the camera's view mirrors the left-handed course (see Camera)
  DrawSky(view);
  DrawMeshes(view);
  DrawEffects(view);
  // Put back for the interface and for the next frame's shadow pass.
  glFrontFace(GL_CCW);
  // The interface may draw beside the play area, and the next frame's clears must reach the whole
  // window.
  glDisable(GL_SCISSOR_TEST);
  DrawInterface(width, height);
  glBindVertexArray(0);
}

void Renderer::DrawInterface(int width, int height) {
  interface_.Begin(width, height);
  interface_.AddCanvases(CanvasLayers::Game);
  interface_.AddInterfaceParticles(settings_.interfaceParticleIcon);
  interface_.AddCanvases(CanvasLayers::Overlays);
  stats_.drawCalls += interface_.Flush();
  stats_.interfaceQuads = interface_.lastQuadCount();
}

}  // namespace ll
