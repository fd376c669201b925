#pragma once
#include <GLES3/gl3.h>

#include <string_view>
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/GlShader.h"
#include "engine/render/InterfaceParticles.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEventSystem.h"

namespace ll {

class FloatingJoystick;
class Slider;

// How a text is drawn beyond its place and size.
struct TextStyle {
  FontFace face = FontFace::Regular;
  bool shadow = true;  // a soft dark copy below, so white text reads on any background
};

// Which canvases a pass over the interface draws.
enum class CanvasLayers {
  Game,      // below Canvas::kOverlaySortOrder, cut to the play area
  Overlays,  // from it up, through the whole window
};

// The interface over the 3D scene: every live canvas in sort order, each element in the order
// the pointer routing hits them (UIEventSystem::CollectDrawList). Everything is built on the CPU
// into one vertex list and drawn in a single call: rectangles and discs as signed distances in
// the fragment shader (anti-aliased rounded corners, rings, soft shadows) and text from the font
// atlas. Colours are straight alpha on the way in and premultiplied on the way out.
class UiPass {
 public:
  UiPass() = default;
  ~UiPass();
  UiPass(const UiPass&) = delete;
  UiPass& operator=(const UiPass&) = delete;

  // Needs a current GL context. False (one log line) when the shader cannot be built; the
  // interface is then not drawn. A missing font only leaves text out.
  bool Initialize();
  bool ready() const { return vao_ != 0; }

  // Starts an empty list for a framebuffer of `width` × `height` px.
  void Begin(int width, int height);
  // Every element of every live canvas of `layers`.
  void AddCanvases(CanvasLayers layers);
  // The live particles of every particle system on a canvas (the end window's coin shower), in
  // screen space above the canvases: each one `look` in the icon's own colours, faded by the
  // particle's alpha, or with Icon::None a disc of the particle's colour.
  void AddInterfaceParticles(Icon look);
  // Draws the list over what is in the framebuffer; returns the draw calls made.
  int Flush();

  // Shapes, in screen px with the origin bottom-left. `softness` px blurs the edge (shadows).
  void AddBox(const Rect& rect, Color color, float cornerRadius = 0.0f, float softness = 0.0f);
  void AddDisc(Vector2 centre, float radius, Color color, float softness = 0.0f);
  void AddRing(Vector2 centre, float radius, float thickness, Color color);
  void AddIcon(Icon icon, const Rect& rect, Color tint);
  void AddText(std::string_view text, const Rect& box, TextAlignment alignment, float pixelSize, Color color,
               TextStyle style = {});
  // Later shapes are cut to `rect` (intersected with the current cut) until ClearClip.
  void SetClip(const Rect& rect);
  void ClearClip();

  FontAtlas& font() { return font_; }
  int lastQuadCount() const { return quadsDrawn_; }

 private:
  // How a quad is filled.
  struct QuadLook {
    Vector4 color;  // straight alpha
    Vector4 shape;  // half width, half height, corner radius, ring thickness (0: filled)
    Vector4 clip;   // screen px: x min, y min, x max, y max
    Vector2 kind;   // 0 shape, 1 glyph, 2 glyph shadow; softness px
  };
  // One quad as the vertex shader reads it, an instance of the unit square: a sixth of the
  // memory and the upload of six vertices that each repeat it.
  struct Quad {
    Vector4 corners;  // screen px: min x, min y, max x, max y
    Vector2 centre;   // screen px; the shape's distances are measured from here
    Vector4 atlas;    // a glyph's atlas u, v at the min corner, then at the max corner; 0 for shapes
    QuadLook look;
  };

  void AddQuad(Vector2 min, Vector2 max, Vector2 centre, const QuadLook& look, Vector2 uvMin = {}, Vector2 uvMax = {});
  void AddElement(const UIDrawItem& item);
  void AddImage(const Image& image, const Rect& rect, float groupAlpha);
  void AddSlider(const Slider& slider, const Rect& rect, float groupAlpha);
  void AddJoystick(const FloatingJoystick& stick, float groupAlpha);
  void AddLabel(const Text& label, const Rect& rect, float groupAlpha);

  GlShader shader_;
  FontAtlas font_;
  GLuint vao_ = 0, squareBuffer_ = 0, squareIndices_ = 0, buffer_ = 0;
  std::size_t capacity_ = 0;  // quads
  std::vector<Quad> quads_;
  std::vector<UIDrawItem> drawList_;
  std::vector<GlyphQuad> glyphs_;
  std::vector<Particle> particles_;
  std::vector<interfaceparticles::Sprite> sprites_;
  Vector4 clip_{};
  Vector4 fullScreen_{};
  int width_ = 0, height_ = 0;
  int quadsDrawn_ = 0;
};

}  // namespace ll
