#pragma once
#include <GLES3/gl3.h>

#include <array>
#include <map>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/render/EffectsPass.h"
#include "engine/render/GlShader.h"
#include "engine/render/PrimitiveGeometry.h"
#include "engine/render/UiPass.h"

namespace ll {

class Scene;

struct RendererSettings {
  bool shadows = true;  // off: no shadow pass and no shadow look-ups (slow devices)
  // Texels per side of the sun's depth map. A pixel's one filtered look-up blends 2×2 texels:
  // smaller, edges grow blocky and a thin caster's shadow (a hurdle's bar) breaks into beads;
  // larger, edges grow hard.
  int shadowMapSize = 768;
  float shadowDistance = 40.0f;               // units ahead of the camera that receive shadows
  int textureSize = 64;                       // texels per side of each pattern tile
  Color clearColor{0.2f, 0.2f, 0.24f, 1.0f};  // shown when no camera is active
  Icon interfaceParticleIcon = Icon::Coin;    // the look of particles on a canvas; None: soft discs
};

// Forward renderer for GL ES 3.0. Draws the active and persistent scenes from the first active
// camera: a sky gradient, every active MeshRenderer lit by the first active light (Lambert,
// ambient, a little rim) with soft shadows from a shadow map (one hardware-filtered 2×2
// comparison), linear distance fog, then the see-through meshes (a material's opacity below 1) blended
// farthest first, then particles and trails blended on top, then the interface, the
// particles of interface layers and the ad creatives (UiPass). Round shapes small on the screen,
// and every one in the shadow map, are drawn with fewer segments where the difference is below a
// pixel (or a texel). Meshes of one shape and pattern are drawn in one
// instanced call, so a course of hundreds of boxes costs a handful of draw calls.
class Renderer {
 public:
  struct FrameStats {
    int drawCalls = 0;
    int drawnInstances = 0;       // meshes that passed the view test
    int seeThroughInstances = 0;  // of those, the ones blended over the others
    int shadowCasters = 0;        // meshes drawn into the shadow map
    int effectQuads = 0;          // particle quads and ribbon segments
    int interfaceQuads = 0;       // interface and ad creative quads, text glyphs included
  };

  explicit Renderer(RendererSettings settings = {});
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Needs a current GL ES 3.0 context. False (and one log line) when shaders or the shadow map
  // cannot be made; Render then only clears.
  bool Initialize();
  // Draws one frame into the current framebuffer of `width` × `height` pixels. `alpha` is how far
  // between the last two physics steps bodies are drawn (Engine::interpolationAlpha()).
  void Render(int width, int height, float alpha);

  const FrameStats& lastFrame() const { return stats_; }
  RendererSettings& settings() { return settings_; }

 private:
  struct GpuMesh {
    GLuint vao = 0, vertexBuffer = 0, indexBuffer = 0;
    GLsizei indexCount = 0;
  };
  // The per-object values the vertex shader reads, one record per drawn mesh.
  struct Instance {
    glm::mat4 model;
    Vector4 color;
    Vector4 uvTransform;  // tiling xy, offset zw
    Vector4 params;       // x: receives shadows, y: rim strength
  };
  struct Batch {
    const GpuMesh* mesh = nullptr;
    TextureKind texture = TextureKind::None;
    std::vector<Instance> instances;
    std::size_t firstInstance = 0;  // in the uploaded buffer
  };
  // A see-through mesh waiting to be sorted by its distance from the camera.
  struct SeeThroughMesh {
    float distance = 0.0f;  // units, from the camera to the mesh's centre
    const GpuMesh* mesh = nullptr;
    TextureKind texture = TextureKind::None;
    Instance instance;
  };
  // A mesh in the sun's box, waiting to learn whether its shadow can fall on anything seen.
  struct CasterCandidate {
    const GpuMesh* mesh = nullptr;  // the shape's coarsest version
    Vector3 centre;
    float bound = 0.0f;  // units, radius of a sphere around the mesh
    Instance instance;
  };
  struct View {
    Quaternion cameraRotation;
    glm::mat4 viewProjection;
    glm::mat4 lightViewProjection;
    Vector3 cameraPosition;
    std::array<Vector4, 6> viewPlanes;
    std::array<Vector4, 6> lightPlanes;
    Vector3 lightDirection;      // unit, the way the sunlight travels
    float shadowDepth = 0.0f;    // units of the sun's box along the light, casters to receivers
    float shadowTexel = 0.0f;    // units one shadow-map texel covers
    float pixelsPerUnit = 0.0f;  // pixels a unit spans at a depth of one unit in front of the camera
  };

  void CreateMesh(GpuMesh& mesh, const MeshData& data);
  static void DestroyMesh(GpuMesh& mesh);
  void DropCapsuleMeshes();
  // `detail`: the level of detail, 0 finest (see spheres_).
  const GpuMesh& CapsuleMesh(float radius, float height, std::size_t detail);
  static std::size_t RoundDetailFor(PrimitiveMesh kind, const PrimitiveShape& shape, Vector3 position, float bound,
                                    const View& view);
  bool CreateShadowMap();
  void CreateTextures();
  View ComputeView(int width, int height, float alpha) const;
  void CollectInstances(const View& view, float alpha);
  void CollectScene(Scene& scene, const View& view, float alpha);
  void AddCastersOntoReceivers(const View& view);
  static Batch& BatchFor(std::vector<Batch>& batches, const GpuMesh& mesh, TextureKind texture);
  // Orders the see-through meshes farthest first, in runs of one shape and pattern.
  void BatchSeeThroughMeshes();
  void UploadInstances();
  void BindInstanceAttributes(const Batch& batch) const;
  void DrawShadowPass(const View& view);
  void DrawSky(const View& view);
  void DrawMeshes(const View& view);
  static std::size_t LitIndex(bool shadows, TextureKind texture);
  // The lit shader's variant (LitIndex), built on first use; null if it does not build.
  const GlShader* LitShader(std::size_t variant);
  void SetLitUniforms(const GlShader& lit, const View& view) const;
  void DrawLitBatches(const std::vector<Batch>& batches, const View& view);
  void DrawSeeThroughMeshes(const View& view);
  void DrawEffects(const View& view);
  // The canvases and the ad network's creatives, over the scene.
  void DrawInterface(int width, int height);

  RendererSettings settings_;
  bool ready_ = false;
  bool reportedNoCamera_ = false;
  // The lit shader without and with a pattern, then the same two with shadow look-ups; each is
  // built when a frame first draws with it.
  std::array<GlShader, 4> litShaders_;
  std::array<bool, 4> litShadersTried_{};
  std::array<bool, 4> litUniformsSet_{};  // this frame's
  GlShader depthShader_, skyShader_;
  EffectsPass effects_;
  UiPass interface_;
  GpuMesh box_, quad_;
  // The round shapes by level of detail, finest first; the coarser ones are for the shadow map and
  // for shapes small on the screen: a texel of the map, or a pixel, is wider than their facets, so
  // the picture looks the same while a software renderer bins a fraction of the triangles.
  std::array<GpuMesh, 4> spheres_, cylinders_;
  // By radius and height in millimetres, and level of detail.
  std::map<std::tuple<int, int, std::size_t>, GpuMesh> capsules_;
  std::array<GLuint, 5> textures_{};  // by TextureKind
  GLuint shadowTexture_ = 0, shadowFramebuffer_ = 0;
  GLuint instanceBuffer_ = 0;
  std::size_t instanceBufferCapacity_ = 0;  // instances
  GLuint skyVao_ = 0;
  std::vector<Batch> litBatches_, shadowBatches_;
  std::vector<SeeThroughMesh> seeThrough_;
  std::vector<Batch> seeThroughBatches_;  // in drawing order, rebuilt every frame
  std::vector<CasterCandidate> casterCandidates_;
  // The box around this frame's visible meshes that receive shadows.
  Vector3 receiversMin_{0.0f}, receiversMax_{0.0f};
  bool anyReceiver_ = false;
  std::vector<Instance> upload_;
  FrameStats stats_;
};

}  // namespace ll
