// Immediate-mode drawing used by every renderer component and UI widget during
// RenderSystem::Render. Points are given in the painter's current space and mapped to window
// pixels by its transform (a camera's world→window map, or the canvas→window map for UI).
// Every primitive goes through SDL_RenderGeometry, so any rotation of the transform works; the
// colours drawn are multiplied by the tint. Sprites and text are rasterised at the pixel size
// they cover on screen and cached by the RenderSystem.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

namespace engine {

class RenderSystem;
struct DrawList;

/// A vector picture (an SVG from assets/art) rasterised on demand at the size it is drawn.
struct SpriteAsset;
using Sprite = std::shared_ptr<SpriteAsset>;

/// One draw of a frame as seen in fingerprint mode: what it draws (content, clip and all) and the
/// window pixels it may touch. Two frames whose lists match item for item, in order, outside a
/// region put the same pixels outside it.
struct DrawItem {
  uint64_t key = 0;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // window pixels, x1 and y1 excluded
  uintptr_t texture = 0;               // the texture drawn, if any
};

enum class TextAlign { kLeft, kCenter, kRight };
enum class TextVAlign { kTop, kMiddle, kBottom };

struct TextStyle {
  float size = 48.0f;  // font size in the painter's current units (canvas units for UI)
  Color color = colors::kWhite;
  bool bold = false;
  TextAlign align = TextAlign::kCenter;
  TextVAlign valign = TextVAlign::kMiddle;
  bool wrap = true;                // break lines to fit the box width
  float minSize = 0.0f;            // > 0: shrink down to this size until the text fits the box
  float lineSpacing = 1.0f;        // multiple of the font's line height
  Color outline = colors::kClear;  // alpha > 0 draws an outline of `outlineWidth`
  float outlineWidth = 0.0f;
};

class Painter {
 public:
  Painter(SDL_Renderer* renderer, RenderSystem& system);

  SDL_Renderer* sdl() const { return renderer_; }
  RenderSystem& system() const { return system_; }

  /// Map from the current space to window pixels.
  void SetTransform(const Affine2& toWindow) { transform_ = toWindow; }
  const Affine2& transform() const { return transform_; }
  /// Multiplies every colour drawn (canvas-group opacity and the like).
  void SetTint(Color tint) { tint_ = tint; }
  Color tint() const { return tint_; }
  /// Restricts drawing to a window-pixel rectangle; null removes the clip.
  void SetClip(const Rect* windowRect);
  /// The current clip in window pixels (as snapped to whole pixels), or null.
  const Rect* clip() const { return hasClip_ ? &clip_ : nullptr; }
  /// Whether the current space's y axis points up (world space under a camera) or down (canvas
  /// space). It decides which edge of a rectangle is the top of a picture or of text; the render
  /// system sets it with each camera's transform.
  void SetYUp(bool yUp) { yUp_ = yUp; }
  bool yUp() const { return yUp_; }

  void FillRect(const Rect& r, Color c);
  void FillRoundedRect(const Rect& r, float radius, Color c);
  /// Outline of a rectangle, `thickness` centred on its edge (current units).
  void StrokeRect(const Rect& r, float thickness, Color c);
  /// Outline of a rounded rectangle, `thickness` centred on its edge (current units).
  void StrokeRoundedRect(const Rect& r, float radius, float thickness, Color c);
  void FillCircle(Vec2 center, float radius, Color c);
  /// A ring (circle outline) of `thickness` centred on the radius.
  void StrokeCircle(Vec2 center, float radius, float thickness, Color c);
  /// A convex polygon, points in order.
  void FillConvex(std::span<const Vec2> points, Color c);
  /// Triangles as a flat list of vertices (3 per triangle), with one colour per vertex.
  void FillTriangles(std::span<const Vec2> vertices, std::span<const Color> colors);
  void DrawLine(Vec2 a, Vec2 b, float width, Color c);
  void StrokePolyline(std::span<const Vec2> points, float width, Color c, bool closed);
  /// The sprite stretched over `r` (in current space), rotated with the transform, tinted.
  void DrawSprite(const Sprite& sprite, const Rect& r, Color tint = colors::kWhite);
  /// The same, mirrored left-right and/or top-bottom within `r`.
  void DrawSprite(const Sprite& sprite, const Rect& r, Color tint, bool flipX, bool flipY);
  /// Text laid out inside `box` (current space) with `style`.
  void DrawText(std::string_view utf8, const Rect& box, const TextStyle& style);
  /// Size the text would take (current space) when laid out in a box `maxWidth` wide.
  /// Works without a renderer (Painter(nullptr, system)), for layout before anything is drawn.
  /// A `minSize` shrinks the text until it fits `maxWidth` (<= 0: no limit).
  Vec2 MeasureText(std::string_view utf8, float maxWidth, const TextStyle& style) const;

  /// Segments that make a circle of `radiusPixels` on screen look round (error under 0.35 px).
  static int CircleSegments(float radiusPixels);

  /// From now on, draws nothing: every draw and clip is mixed into `*fingerprint` instead, so
  /// that two frames that would put the same pixels on screen get the same value. Textures are
  /// still made in the renderer (a texture's identity is part of the fingerprint).
  void FingerprintInto(uint64_t* fingerprint) { fingerprint_ = fingerprint; }
  /// Whether draws reach the renderer (not a fingerprint, and a renderer to draw into).
  bool drawing() const { return renderer_ && !fingerprint_; }
  /// Draws between BeginPaced and EndPaced belong to a slow decoration that looks the same
  /// redrawn every `pace` seconds: in fingerprint mode they mix into `*paced` (when set) instead
  /// of the main fingerprint, and the shortest pace met is kept in `*pace`. Pairs may nest.
  void PacedInto(uint64_t* paced, double* pace) {
    paced_ = paced;
    pace_ = pace;
  }
  void BeginPaced(double pace);
  void EndPaced();
  /// In fingerprint mode, also keeps every draw (with its bounds) in `*list`.
  void ListInto(DrawList* list) { list_ = list; }

 private:
  bool CanDraw() const { return renderer_ && !clipEmpty_; }
  /// Sends triangles (or the quad they make) to the renderer, or to the fingerprint.
  void Emit(const std::vector<SDL_Vertex>& v, const std::vector<int>& indices,
            SDL_Texture* texture = nullptr);
  Color Final(Color c) const { return c * tint_; }
  /// Tells the render system how many pixels of the target the vertices' box covers.
  void CountCovered(const std::vector<SDL_Vertex>& v);

  SDL_Renderer* renderer_;
  RenderSystem& system_;
  uint64_t* fingerprint_ = nullptr;
  DrawList* list_ = nullptr;
  uint64_t* paced_ = nullptr;
  double* pace_ = nullptr;
  int pacedDepth_ = 0;
  /// Where draws are mixed in fingerprint mode now.
  uint64_t& Hash() const { return pacedDepth_ > 0 && paced_ ? *paced_ : *fingerprint_; }
  Affine2 transform_;
  Color tint_ = colors::kWhite;
  bool yUp_ = false;
  bool hasClip_ = false;
  bool clipEmpty_ = false;
  Rect clip_;
};

}  // namespace engine
