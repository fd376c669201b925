/*
 * Builds the 2D interface as a flat list of quads on the CPU, then draws the whole list with one
 * instanced call. A frame runs Begin, then any mix of AddCanvases, AddInterfaceParticles and
 * direct shape calls, then Flush; Initialize must have succeeded once before that for anything to
 * appear. Elements break down into boxes, discs, rings, icons and text, which all end in AddQuad.
 * Each quad carries a copy of the cut rectangle current when it was added, so clipping needs no GL
 * state. The order of adding is the order of painting.
 */
#include "engine/render/UiPass.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/AdCreatives.h"
#include "engine/render/ArrayBufferUpload.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/PlayArea.h"
#include "engine/ui/Slider.h"

namespace ll {

namespace {

// The locations here must match the attribute table in Initialize. Positions arrive in screen px
// and are mapped to clip space: on a screen 400 px wide, x = 100 becomes 100 / 400 * 2 - 1 = -0.5.
constexpr const char* kVertexShader = R"(#version 300 es
layout(location = 0) in vec2 aCorner;  // of the unit square
layout(location = 1) in vec4 iCorners;
layout(location = 2) in vec2 iCentre;
layout(location = 3) in vec4 iAtlas;
layout(location = 4) in vec4 iColor;
layout(location = 5) in vec4 iShape;
layout(location = 6) in vec4 iClip;
layout(location = 7) in vec2 iKind;
uniform vec2 uScreenSize;
out vec2 vLocal;
out vec2 vAtlas;
flat out vec4 vColor;
flat out vec4 vShape;
flat out vec4 vClip;
flat out vec2 vKind;
void main() {
  // Picked, not blended, so that a corner is exactly where it was placed.
  bvec2 far = greaterThan(aCorner, vec2(0.5));
  vec2 position = vec2(far.x ? iCorners.z : iCorners.x, far.y ? iCorners.w : iCorners.y);
  vLocal = position - iCentre;
  vAtlas = vec2(far.x ? iAtlas.z : iAtlas.x, far.y ? iAtlas.w : iAtlas.y);
  vColor = iColor;
  vShape = iShape;
  vClip = iClip;
  vKind = iKind;
  gl_Position = vec4(position / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Shapes are signed distances to a rounded box (a disc is a box all corner), so every edge is
// anti-aliased over one pixel at any size; rings cut a band out of the distance. What is the
// same across a quad (colour, shape, cut, kind) is flat: a software renderer interpolates every
// smooth input at every pixel, and that was more than half of the interface's cost.
constexpr const char* kFragmentShader = R"(#version 300 es
precision highp float;
in vec2 vLocal;
in vec2 vAtlas;
flat in vec4 vColor;
flat in vec4 vShape;
flat in vec4 vClip;
flat in vec2 vKind;  // x: 0 shape, 1 glyph, 2 glyph shadow; y: edge softness px
uniform sampler2D uAtlas;
out vec4 fragColor;
float RoundedBox(vec2 p, vec2 halfSize, float radius) {
  vec2 q = abs(p) - halfSize + radius;
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
}
void main() {
  float coverage;
  if (vKind.x < 0.5) {
    float d = RoundedBox(vLocal, vShape.xy, vShape.z);
    if (vShape.w > 0.0) d = abs(d + vShape.w * 0.5) - vShape.w * 0.5;
    coverage = clamp(0.5 - d / max(vKind.y, 1.0), 0.0, 1.0);
  } else {
    float a = texture(uAtlas, vAtlas).r;
    coverage = vKind.x < 1.5 ? a : clamp(a * 1.8, 0.0, 1.0);
  }
  vec2 inside = step(vClip.xy, gl_FragCoord.xy) * step(gl_FragCoord.xy, vClip.zw);
  float alpha = vColor.a * coverage * inside.x * inside.y;
  fragColor = vec4(vColor.rgb * alpha, alpha);
}
)";

// The fragment shader tells the kinds apart by the thresholds 0.5 and 1.5, so a new kind needs a
// new branch there as well. Plain shapes leave kind at 0.
constexpr float kGlyphKind = 1.0f, kGlyphShadowKind = 2.0f;

// The interface's look: designers' values in one place.
struct UiLook {
  static constexpr int kBoldFromFontSize = 36;         // reference px; larger labels are titles
  static constexpr float kTextShadowOffset = 0.06f;    // share of the font size, right and down
  static constexpr float kTextShadowAlpha = 0.55f;     // of the text's own alpha
  static constexpr float kButtonShadowOffset = 0.07f;  // share of a rounded face's height, downwards
  static constexpr float kButtonShadowAlpha = 0.28f;   // of the face's own alpha
  static constexpr Color kSliderTrack{0.0f, 0.0f, 0.0f, 0.35f};
  static constexpr Color kSliderFill{0.35f, 0.85f, 1.0f, 1.0f};  // when the slider has no image to tint it
  static constexpr float kJoystickRingAlpha = 0.55f;
  static constexpr float kJoystickBackAlpha = 0.18f;
  static constexpr float kJoystickKnobAlpha = 0.9f;
  static constexpr float kJoystickKnobShare = 0.45f;  // knob radius over the travel radius
  static constexpr Color kIconOutline{0.12f, 0.12f, 0.18f, 1.0f};
};

// Clamps the colour's own alpha to 0..1 before scaling it, so an out-of-range value does not
// survive the fade; `alpha` itself is taken as it is.
Color Faded(Color c, float alpha) {
  c.a = std::clamp(c.a, 0.0f, 1.0f) * alpha;
  return c;
}

// Multiplies channel by channel, alpha included, so a white opaque tint leaves the base colour
// unchanged.
Color Tinted(Color base, Color tint) { return {base.r * tint.r, base.g * tint.g, base.b * tint.b, base.a * tint.a}; }

// Both arguments are min x, min y, max x, max y. Rectangles that do not meet give a minimum above
// the maximum, for example x from 150 to 100; no pixel passes both step() tests in the shader
// then, so nothing shows and no special case is needed.
Vector4 Intersect(const Vector4& a, const Vector4& b) {
  return {std::max(a.x, b.x), std::max(a.y, b.y), std::min(a.z, b.z), std::min(a.w, b.w)};
}

// Takes half extents, as the shader's shapes do, and returns the lower-left corner with the full
// size.
Rect Around(Vector2 centre, Vector2 halfSize) {
  return {centre.x - halfSize.x, centre.y - halfSize.y, halfSize.x * 2.0f, halfSize.y * 2.0f};
}

}  // namespace

// Needs the GL context that made these objects to be current. Names still at 0 are skipped, so a
// pass that was never initialized deletes nothing here.
UiPass::~UiPass() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  for (GLuint buffer : {squareBuffer_, squareIndices_, buffer_}) {
    if (buffer) glDeleteBuffers(1, &buffer);
  }
}

// vao_ is created after the shader has built, and ready() tests vao_; a failed build therefore
// leaves the pass not ready and Flush draws nothing.
bool UiPass::Initialize() {
  if (!shader_.Build("interface", kVertexShader, kFragmentShader)) {
    Log::Error("The interface shader could not be built; the interface is not drawn");
    return false;
  }
  // The result is not checked here because AddText asks font_.ready() on each call, and shapes do
  // not depend on the font.
  font_.Initialize();
  glGenVertexArrays(1, &vao_);
  // Bound before any buffer setup, because the attribute layouts and the element buffer binding
  // below are recorded in the bound vertex array.
  glBindVertexArray(vao_);
  // The unit square every quad is drawn from, as two triangles that share the min-max diagonal.
  constexpr GLfloat kSquare[] = {0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f};
  // Bytes are enough for four corners; the type must agree with GL_UNSIGNED_BYTE and the count of
  // 6 in Flush.
  constexpr GLubyte kTriangles[] = {0, 1, 2, 0, 2, 3};
  glGenBuffers(1, &squareBuffer_);
  glBindBuffer(GL_ARRAY_BUFFER, squareBuffer_);
  glBufferData(GL_ARRAY_BUFFER, sizeof(kSquare), kSquare, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glGenBuffers(1, &squareIndices_);
  // This binding belongs to the vertex array, which is why Flush binds vao_ and does not bind the
  // indices again.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, squareIndices_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(kTriangles), kTriangles, GL_STATIC_DRAW);

  glGenBuffers(1, &buffer_);
  // glVertexAttribPointer remembers the array buffer bound at the time of the call, so the quad
  // buffer must replace the square's before the loop below.
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  struct Attribute {
    GLint size;
    std::size_t offset;
  };
  // Listed in the order of shader locations 1 to 7. Offsets into the nested look are the sum of
  // two offsetof values, so fields may move within the structs but entries here may not be
  // reordered without changing the shader.
  const Attribute perQuad[] = {{4, offsetof(Quad, corners)},
                               {2, offsetof(Quad, centre)},
                               {4, offsetof(Quad, atlas)},
                               {4, offsetof(Quad, look) + offsetof(QuadLook, color)},
                               {4, offsetof(Quad, look) + offsetof(QuadLook, shape)},
                               {4, offsetof(Quad, look) + offsetof(QuadLook, clip)},
                               {2, offsetof(Quad, look) + offsetof(QuadLook, kind)}};
  for (GLuint i = 0; i < std::size(perQuad); ++i) {
    // Location 0 is taken by the corner of the unit square.
    const GLuint location = i + 1;
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, perQuad[i].size, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(sizeof(Quad)),
                          reinterpret_cast<void*>(perQuad[i].offset));
    // Advances once per instance instead of once per vertex, so all four corners of a quad read
    // the same Quad. Location 0 keeps the default divisor of 0 and steps through the corners.
    glVertexAttribDivisor(location, 1);
  }
  // Unbound so that later element buffer bindings elsewhere do not end up in this vertex array.
  glBindVertexArray(0);
  return true;
}

// Sizes are raised to at least 1, since a minimized window may report 0 and the vertex shader
// divides by the screen size. The cut is reset too, so a cut left over from the last frame cannot
// carry on.
void UiPass::Begin(int width, int height) {
  quads_.clear();
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
  fullScreen_ = {0.0f, 0.0f, static_cast<float>(width_), static_cast<float>(height_)};
  clip_ = fullScreen_;
}

// Can only narrow the current cut. To move to a different area, call ClearClip first or put back a
// saved clip_.
void UiPass::SetClip(const Rect& rect) {
  clip_ = Intersect(clip_, {rect.xMin(), rect.yMin(), rect.xMax(), rect.yMax()});
}

// Goes back to the full framebuffer, not to the cut before the last SetClip; there is no stack.
void UiPass::ClearClip() { clip_ = fullScreen_; }

// `min` and `max` bound the pixels that get shaded, while `centre` is where shape distances are
// measured from; the two are separate so a quad can be larger than its shape.
void UiPass::AddQuad(Vector2 min, Vector2 max, Vector2 centre, const QuadLook& look, Vector2 uvMin, Vector2 uvMax) {
  quads_.push_back({{min.x, min.y, max.x, max.y}, centre, {uvMin, uvMax}, look});
}

void UiPass::AddBox(const Rect& rect, Color color, float cornerRadius, float softness) {
  // The comparisons are written negated so that NaN is rejected along with zero and negative
  // values.
  if (!(color.a > 0.0f) || !(rect.width > 0.0f) || !(rect.height > 0.0f)) return;
  const Vector2 half = rect.size() * 0.5f;
  // A corner cannot be rounder than half the shorter side: a 100 by 40 box asked for radius 30
  // gets 20 and becomes a pill.
  const float radius = std::clamp(cornerRadius, 0.0f, std::min(half.x, half.y));
  const float soft = std::max(softness, 0.0f);
  QuadLook base{};
  base.color = {color.r, color.g, color.b, color.a};
  base.shape = {half.x, half.y, radius, 0.0f};
  base.clip = clip_;
  base.kind = {0.0f, soft};
  // The edge fades on both sides of the outline, so the quad must reach past it. With softness 4
  // the coverage, 0.5 - d / 4, reaches zero 2 px outside, well within the margin of 5; without the
  // margin the fade would be cut off square.
  const Vector2 margin{soft + 1.0f};
  AddQuad(rect.min() - margin, rect.max() + margin, rect.center(), base);
}

// A square box whose corner radius equals its half side, which makes its distance function that of
// a circle.
void UiPass::AddDisc(Vector2 centre, float radius, Color color, float softness) {
  AddBox(Around(centre, Vector2{radius}), color, radius, softness);
}

// `radius` is the outer edge and the band grows inwards: radius 20 with thickness 4 covers
// distances 16 to 20 from the centre. The kind stays zeroed, which means a shape with the minimum
// edge of one pixel.
void UiPass::AddRing(Vector2 centre, float radius, float thickness, Color color) {
  if (!(color.a > 0.0f) || !(radius > 0.0f) || !(thickness > 0.0f)) return;
  QuadLook base{};
  base.color = {color.r, color.g, color.b, color.a};
  base.shape = {radius, radius, radius, thickness};
  base.clip = clip_;
  AddQuad(centre - Vector2{radius + 1.0f}, centre + Vector2{radius + 1.0f}, centre, base);
}

void UiPass::AddText(std::string_view text, const Rect& box, TextAlignment alignment, float pixelSize, Color color,
                     TextStyle style) {
  // Sizes below one pixel, including NaN, are dropped before any layout work.
  if (text.empty() || !font_.ready() || !(pixelSize >= 1.0f) || !(color.a > 0.0f)) return;
  const uilayout::FontMetrics metrics = font_.Metrics(style.face, pixelSize);
  // The glyphs of all lines are gathered once in this reused buffer, then walked for the shadow
  // and again for the face.
  glyphs_.clear();
  for (const uilayout::TextLine& line : uilayout::LayoutText(text, box, alignment, metrics)) {
    font_.Glyphs(style.face, pixelSize, {line.x, line.baseline}, line.text, glyphs_);
  }
  QuadLook base{};
  base.clip = clip_;
  if (style.shadow) {
    // Screen y points up, so -1 moves the shadow down. At 40 px the offset is 2.4 px; at 10 px it
    // would be 0.6 and is raised to 1 so the shadow still shows.
    const Vector2 offset = Vector2{1.0f, -1.0f} * std::max(pixelSize * UiLook::kTextShadowOffset, 1.0f);
    base.color = {0.0f, 0.0f, 0.0f, color.a * UiLook::kTextShadowAlpha};
    base.kind = {kGlyphShadowKind, 0.0f};
    // All shadows go in before the first letter face, or the shadow of one letter would darken its
    // neighbour. The centre passed is arbitrary, since the glyph branch of the shader does not use
    // distances.
    for (const GlyphQuad& g : glyphs_) AddQuad(g.min + offset, g.max + offset, g.min, base, g.uvMin, g.uvMax);
  }
  base.color = {color.r, color.g, color.b, color.a};
  base.kind = {kGlyphKind, 0.0f};
  for (const GlyphQuad& g : glyphs_) AddQuad(g.min, g.max, g.min, base, g.uvMin, g.uvMax);
}

// The built-in icons are drawn in the largest square centred in `rect`, stacking parts from back
// to front. Tinted parts take the whole tint, while outlines, shadows and highlights take just its
// alpha and so keep their own colour.
void UiPass::AddIcon(Icon icon, const Rect& rect, Color tint) {
  const float side = std::min(rect.width, rect.height);
  if (!(side > 0.0f)) return;
  const Vector2 c = rect.center();
  const float u = side;  // every part is measured in icon sides
  // Offsets run from the centre with y up, so -0.5 and 0.5 are the edges of the icon's square.
  auto at = [&](float x, float y) { return c + Vector2{x, y} * u; };
  switch (icon) {
    case Icon::None: break;
    case Icon::Coin: {
      const float r = 0.5f * u;
      // The shadow comes first, slightly lower, so the coin covers all but its lower rim.
      AddDisc(at(0.0f, -0.04f), r, Faded({0.0f, 0.0f, 0.0f, 0.3f}, tint.a), 0.05f * u);
      AddDisc(c, r, Tinted({0.86f, 0.55f, 0.05f, 1.0f}, tint));
      AddDisc(c, r * 0.84f, Tinted({1.0f, 0.8f, 0.15f, 1.0f}, tint));
      AddRing(c, r * 0.62f, r * 0.08f, Tinted({0.9f, 0.6f, 0.08f, 1.0f}, tint));
      AddDisc(at(-0.17f, 0.17f), 0.09f * u, Faded({1.0f, 1.0f, 0.9f, 0.85f}, tint.a));
      AddDisc(at(-0.05f, 0.25f), 0.04f * u, Faded({1.0f, 1.0f, 0.9f, 0.7f}, tint.a));
      break;
    }
    case Icon::Lock: {
      const Color metal = Tinted({0.75f, 0.78f, 0.84f, 1.0f}, tint);
      // The shackle is a full ring whose lower half the body then hides. The dark ring spans 0.15
      // to 0.24 of the side and the metal one 0.17 to 0.22, which leaves an outline of 0.02 on
      // both sides.
      AddRing(at(0.0f, 0.05f), 0.24f * u, 0.09f * u, Faded(UiLook::kIconOutline, tint.a));
      AddRing(at(0.0f, 0.05f), 0.22f * u, 0.05f * u, metal);
      const Rect body = Around(at(0.0f, -0.2f), Vector2{0.36f, 0.27f} * u);
      AddBox(body, Faded(UiLook::kIconOutline, tint.a), 0.1f * u);
      AddBox(Around(at(0.0f, -0.2f), Vector2{0.32f, 0.23f} * u), Tinted({1.0f, 0.78f, 0.2f, 1.0f}, tint), 0.08f * u);
      AddDisc(at(0.0f, -0.16f), 0.06f * u, Faded(UiLook::kIconOutline, tint.a));
      AddBox(Around(at(0.0f, -0.25f), Vector2{0.025f, 0.08f} * u), Faded(UiLook::kIconOutline, tint.a), 0.02f * u);
      break;
    }
    // The ad creatives add their parts back through this pass, and get the full rectangle and the
    // tint's alpha but not its colour.
    case Icon::AdGameBoard: AdCreatives::AddGameBoard(*this, rect, tint.a); break;
    case Icon::AdAppIcon: AdCreatives::AddAppIcon(*this, rect, tint.a); break;
    case Icon::Pause: {
      // Each bar is 0.24 wide around its centre, so the gap between them runs from -0.05 to 0.05.
      for (float x : {-0.17f, 0.17f}) AddBox(Around(at(x, 0.0f), Vector2{0.12f, 0.38f} * u), tint, 0.05f * u);
      break;
    }
    case Icon::Hand: {
      // A pointing hand: index finger up, the other fingers folded on the palm, thumb at the
      // side, a cuff below; each part drawn once dark and a little larger for its outline.
      struct Part {
        float x, y, halfWidth, halfHeight, radius;
      };
      constexpr Part parts[] = {
          {-0.1f, 0.16f, 0.085f, 0.28f, 0.085f},  // index finger
          {0.05f, -0.12f, 0.24f, 0.2f, 0.1f},     // palm
          {-0.24f, -0.1f, 0.07f, 0.15f, 0.07f},   // thumb
          {0.05f, 0.06f, 0.07f, 0.07f, 0.06f},    // folded fingers
          {0.18f, 0.04f, 0.07f, 0.07f, 0.06f},
      };
      constexpr float outline = 0.035f;
      const Rect cuff = Around(at(0.05f, -0.41f), Vector2{0.22f, 0.07f} * u);
      // Every outline, the cuff's included, is added before any fill; otherwise the dark edge of
      // one part would cut across the part next to it.
      AddBox(Around(cuff.center(), cuff.size() * 0.5f + Vector2{outline * u}), Faded(UiLook::kIconOutline, tint.a),
             0.05f * u);
      for (const Part& p : parts) {
        // The radius grows by the same amount as the half sizes, which keeps the outline equally
        // wide around the corners.
        AddBox(Around(at(p.x, p.y), Vector2{p.halfWidth + outline, p.halfHeight + outline} * u),
               Faded(UiLook::kIconOutline, tint.a), (p.radius + outline) * u);
      }
      AddBox(cuff, Tinted({0.25f, 0.55f, 1.0f, 1.0f}, tint), 0.03f * u);
      for (const Part& p : parts) {
        AddBox(Around(at(p.x, p.y), Vector2{p.halfWidth, p.halfHeight} * u), tint, p.radius * u);
      }
      break;
    }
  }
}

// Adds nothing when there is no engine or no event system. The list order from CollectDrawList is
// kept, so what is drawn on top matches what a pointer hits first.
void UiPass::AddCanvases(CanvasLayers layers) {
  Engine* engine = Engine::CurrentOrNull();
  UIEventSystem* events = engine ? engine->FindSystem<UIEventSystem>() : nullptr;
  if (!events) return;
  events->CollectDrawList(drawList_);
  const bool overlays = layers == CanvasLayers::Overlays;
  // Every canvas of the game covers the play area; what waits beyond its edges (a window about to
  // slide in) stays out of sight in a window wider than a phone, as it does on the phone.
  if (!overlays) SetClip(PlayArea::Current().rect);
  for (const UIDrawItem& item : drawList_) {
    // The comparison yields true for overlay canvases, so each of the two layer values takes
    // exactly the half the other leaves; a canvas right at kOverlaySortOrder counts as an overlay.
    if ((item.canvasSortOrder >= Canvas::kOverlaySortOrder) == overlays) AddElement(item);
  }
  ClearClip();
}

// Sprites from both scenes are collected before any is drawn, so the cut is set and cleared once
// around them all.
void UiPass::AddInterfaceParticles(Icon look) {
  Engine* engine = Engine::CurrentOrNull();
  if (!engine) return;
  sprites_.clear();
  SceneManager& scenes = engine->sceneManager();
  for (Scene* scene : {&scenes.persistentScene(), &scenes.activeScene()}) {
    for (const ParticleSystem* system : scene->FindObjectsOfType<ParticleSystem>()) {
      const Canvas* canvas = interfaceparticles::CanvasOf(*system);
      // A system without a canvas belongs to the 3D world and is passed over; a disabled canvas
      // hides its particles too.
      if (system->enabled() && canvas && canvas->enabled())
        interfaceparticles::Collect(*system, *canvas, particles_, sprites_);
    }
  }
  SetClip(PlayArea::Current().rect);
  for (const interfaceparticles::Sprite& sprite : sprites_) {
    if (look == Icon::None) {
      // `size` is the full width of a sprite, hence the half for the radius; a tenth of it softens
      // the rim.
      AddDisc(sprite.centre, sprite.size * 0.5f, sprite.color, sprite.size * 0.1f);
    } else {
      AddIcon(look, Around(sprite.centre, Vector2{sprite.size * 0.5f}), {1.0f, 1.0f, 1.0f, sprite.color.a});
    }
  }
  ClearClip();
}

// One object may carry several components, and they stack as face, then label, then joystick.
void UiPass::AddElement(const UIDrawItem& item) {
  const GameObject& object = item.rect->gameObject();
  const Rect rect = item.rect->screenRect();
  const Slider* slider = object.GetComponent<Slider>();
  // An enabled slider takes the place of the plain image on the same object; that image then just
  // lends its colour to the fill in AddSlider.
  if (slider && slider->enabled()) {
    AddSlider(*slider, rect, item.groupAlpha);
  } else if (const Image* image = object.GetComponent<Image>(); image && image->enabled()) {
    AddImage(*image, rect, item.groupAlpha);
  }
  if (const Text* label = object.GetComponent<Text>(); label && label->enabled())
    AddLabel(*label, rect, item.groupAlpha);
  if (const FloatingJoystick* stick = object.GetComponent<FloatingJoystick>(); stick && stick->enabled()) {
    AddJoystick(*stick, item.groupAlpha);
  }
}

void UiPass::AddImage(const Image& image, const Rect& rect, float groupAlpha) {
  const Color color = Faded(image.color, groupAlpha);
  const float fill = image.fillAmount();
  if (!(fill > 0.0f)) return;
  // Kept so the fill's cut can be undone without losing the play area's, which ClearClip would
  // drop.
  const Vector4 before = clip_;
  // A partly filled image is cut, not squeezed: at 0.25 a 200 px face shows its left 50 px with
  // the left corners intact and a straight right edge.
  if (fill < 1.0f) SetClip({rect.x, rect.y, rect.width * fill, rect.height});
  switch (image.shape) {
    case ImageShape::Solid: AddBox(rect, color); break;
    case ImageShape::Rounded: {
      // Corner radii are given in reference px and must be scaled to screen px, as `rect` already
      // is.
      const float radius = std::max(image.cornerRadius, 0.0f) * image.rectTransform()->scaleToScreen();
      if (image.dropShadow) {
        // A face 100 px high drops its shadow by 7 px with a blur of 4.2 px. It is added first so
        // that the face covers it.
        const float drop = rect.height * UiLook::kButtonShadowOffset;
        AddBox({rect.x, rect.y - drop, rect.width, rect.height},
               {0.0f, 0.0f, 0.0f, color.a * UiLook::kButtonShadowAlpha}, radius, drop * 0.6f);
      }
      AddBox(rect, color, radius);
      break;
    }
    case ImageShape::Icon: AddIcon(image.icon, rect, color); break;
    // In a rectangle that is not square this gives a pill, since the box keeps its full size and
    // just the ends are round.
    case ImageShape::Disc: AddBox(rect, color, std::min(rect.width, rect.height) * 0.5f); break;
    case ImageShape::Ring: {
      // Thin rings are held at 1.5 screen px, so they do not fade out in a small window.
      const float thickness = std::max(image.ringWidth * image.rectTransform()->scaleToScreen(), 1.5f);
      AddRing(rect.center(), std::min(rect.width, rect.height) * 0.5f, thickness, color);
      break;
    }
  }
  clip_ = before;
}

// Paints the track as a pill, then the fill as a smaller pill inside it.
void UiPass::AddSlider(const Slider& slider, const Rect& rect, float groupAlpha) {
  const Image* image = slider.GetComponent<Image>();
  const Color fillColor = Faded(image && image->enabled() ? image->color : UiLook::kSliderFill, groupAlpha);
  const float radius = rect.height * 0.5f;
  AddBox(rect, Faded(UiLook::kSliderTrack, groupAlpha), radius);
  const float share = std::clamp(slider.normalizedValue(), 0.0f, 1.0f);
  if (!(share > 0.0f)) return;
  // The fill keeps its round left end and at least a round knob's width, so a small value shows.
  const float inset = std::min(rect.height * 0.15f, 4.0f);
  const Rect inner{rect.x + inset, rect.y + inset, rect.width - 2.0f * inset, rect.height - 2.0f * inset};
  // A 200 by 20 slider has an inset of 3 and an inner area of 194 by 14; a share of 0.01 would be
  // 1.94 px wide and is raised to 14. The min below keeps that floor from spilling out when the
  // slider is narrower than it is high.
  const float width = std::max(inner.width * share, inner.height);
  AddBox({inner.x, inner.y, std::min(width, inner.width), inner.height}, fillColor, inner.height * 0.5f);
}

void UiPass::AddJoystick(const FloatingJoystick& stick, float groupAlpha) {
  if (!stick.isHeld()) return;  // at rest the stick is only its invisible zone
  const float radius = stick.screenRadius();
  const Vector2 origin = stick.origin();
  AddDisc(origin, radius, {0.0f, 0.0f, 0.0f, UiLook::kJoystickBackAlpha * groupAlpha});
  AddRing(origin, radius, std::max(radius * 0.07f, 2.0f), {1.0f, 1.0f, 1.0f, UiLook::kJoystickRingAlpha * groupAlpha});
  const Vector2 knob = stick.knobPosition();
  const float knobRadius = radius * UiLook::kJoystickKnobShare;
  // With a travel radius of 100 the knob is 45 px, and its shadow sits 5.4 px lower with a blur of
  // 6.75 px.
  AddDisc(knob + Vector2{0.0f, -knobRadius * 0.12f}, knobRadius, {0.0f, 0.0f, 0.0f, 0.25f * groupAlpha},
          knobRadius * 0.15f);
  AddDisc(knob, knobRadius, {1.0f, 1.0f, 1.0f, UiLook::kJoystickKnobAlpha * groupAlpha});
}

// Weight is chosen from the reference size, not the screen size, so a label does not change weight
// when the window is resized: with BySize, 36 is bold and 35 is regular.
void UiPass::AddLabel(const Text& label, const Rect& rect, float groupAlpha) {
  const float pixelSize = static_cast<float>(label.fontSize) * label.rectTransform()->scaleToScreen();
  const bool bold = label.fontStyle == FontStyle::Bold ||
                    (label.fontStyle == FontStyle::BySize && label.fontSize >= UiLook::kBoldFromFontSize);
  const TextStyle style{bold ? FontFace::Bold : FontFace::Regular, label.shadow};
  AddText(label.text, rect, label.alignment, pixelSize, Faded(label.color, groupAlpha), style);
}

int UiPass::Flush() {
  // Recorded before the early return, so lastQuadCount() tells what was asked for even if nothing
  // could be drawn. The list itself stays until the next Begin.
  quadsDrawn_ = static_cast<int>(quads_.size());
  if (!ready() || quads_.empty()) return 0;
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  // Writes to whatever is bound to GL_ARRAY_BUFFER, so the bind above must come first.
  UploadToArrayBuffer(quads_, capacity_);
  glViewport(0, 0, width_, height_);
  // With no depth test and no depth writes, the list order alone decides what covers what, and the
  // scene's depth values stay untouched.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  // The shader has already multiplied colour by alpha, so the source factor is one; using source
  // alpha here would darken every soft edge.
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);  // premultiplied
  shader_.Use();
  glUniform2f(shader_.Uniform("uScreenSize"), static_cast<float>(width_), static_cast<float>(height_));
  // Sampler uniforms take the number of a texture unit, which must be the one activated below.
  glUniform1i(shader_.Uniform("uAtlas"), 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, font_.texture());
  // Six indices draw the unit square once per quad. Instances are blended in buffer order, which
  // is what makes the painter's order hold within one call.
  glDrawElementsInstanced(GL_TRIANGLES, 6, GL_UNSIGNED_BYTE, nullptr, static_cast<GLsizei>(quads_.size()));
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glEnable(GL_DEPTH_TEST);
  glBindVertexArray(0);
  return 1;
}

}  // namespace ll
