// Sections: geometry helpers · clip · shapes · lines · sprites · text.
#include "engine/render/painter.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/render/render_system.h"
#include "engine/render/sprites.h"
#include "engine/render/text_cache.h"

namespace engine {

// ---- geometry helpers -------------------------------------------------------------------------

namespace {

SDL_Color ToSdl(Color c) {
  return {c.R8(), c.G8(), c.B8(), c.A8()};
}

SDL_Vertex Vertex(Vec2 p, SDL_Color c, Vec2 uv = {}) {
  return {{p.x, p.y}, c, {uv.x, uv.y}};
}

// One tolerance serves both uses: a hundredth of a pixel for positions, a hundredth of the whole
// texture for texture coordinates.
bool Near(float a, float b) {
  return std::fabs(a - b) < 0.01f;
}
bool SameColor(SDL_Color a, SDL_Color b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// A quad 0-1-2-3 (triangles 0,1,2 and 0,2,3) of one colour whose edges, on screen and in the
// texture alike, run along the axes: the common case of UI pictures, text and plain boxes.
bool IsAxisAlignedQuad(const SDL_Vertex* v, int count, const int* indices, int indexCount) {
  static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
  // The index order must match exactly. FillConvex with four points and QuadIndices both produce
  // it; a two-point line from StrokePolyline gives 0, 1, 2, 2, 1, 3 and so goes to the triangle
  // path.
  if (count != 4 || indexCount != 6 || !std::equal(indices, indices + 6, kQuad)) return false;
  const auto& p = v;
  // Edge 0-1 must run along x and edge 1-2 along y. A quad turned by 90 degrees is still upright
  // but fails here, which is needed because a rectangle copy with flips cannot swap u and v.
  const bool screen =
      Near(p[1].position.y, p[0].position.y) && Near(p[1].position.x, p[2].position.x) &&
      Near(p[3].position.x, p[0].position.x) && Near(p[3].position.y, p[2].position.y);
  // Untextured shapes leave every coordinate at (0, 0), so they pass this test.
  const bool texture =
      Near(p[1].tex_coord.y, p[0].tex_coord.y) && Near(p[1].tex_coord.x, p[2].tex_coord.x) &&
      Near(p[3].tex_coord.x, p[0].tex_coord.x) && Near(p[3].tex_coord.y, p[2].tex_coord.y);
  return screen && texture && SameColor(p[0].color, p[1].color) &&
         SameColor(p[0].color, p[2].color) && SameColor(p[0].color, p[3].color);
}

// The same quad drawn with the renderer's rectangle calls, which every backend (the software one
// especially) does far faster than general triangles. Returns false when the quad does not fit.
bool SubmitAxisAlignedQuad(SDL_Renderer* r, const SDL_Vertex* v, SDL_Texture* texture) {
  // Corners 0 and 2 lie diagonally opposite, so they alone fix the box; the minimum and absolute
  // value keep it valid when the transform mirrors the quad.
  const SDL_FPoint a = v[0].position, b = v[2].position;
  const SDL_FRect dst{std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x),
                      std::fabs(b.y - a.y)};
  const SDL_Color c = v[0].color;
  if (!texture) {
    SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
    // The fill uses whatever draw blend mode the renderer has at this moment, which is why Replay
    // puts SDL_BLENDMODE_BLEND back after each fill or clear.
    return SDL_RenderFillRectF(r, &dst) == 0;
  }
  int tw = 0, th = 0;
  if (SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th) != 0) return false;
  const SDL_FPoint ta = v[0].tex_coord, tb = v[2].tex_coord;
  const float u0 = std::min(ta.x, tb.x), u1 = std::max(ta.x, tb.x);
  const float v0 = std::min(ta.y, tb.y), v1 = std::max(ta.y, tb.y);
  // Texture coordinates become whole texels: u from 0 to 1 on a texture 64 wide gives x = 0 and w
  // = 64.
  const SDL_Rect src{static_cast<int>(std::lround(u0 * tw)), static_cast<int>(std::lround(v0 * th)),
                     static_cast<int>(std::lround((u1 - u0) * tw)),
                     static_cast<int>(std::lround((v1 - v0) * th))};
  // A part of the texture that rounds to no texels cannot be copied as a rectangle; returning
  // false lets Submit draw it as triangles.
  if (src.w <= 0 || src.h <= 0) return false;
  // Mirrored when the texture runs against the screen along an axis.
  int flip = SDL_FLIP_NONE;
  // A sprite drawn with flipX runs, for example, from x = 10 to 50 while u goes from 1 to 0: 40 *
  // -1 is negative, so the copy is flipped.
  if ((b.x - a.x) * (tb.x - ta.x) < 0.0f) flip |= SDL_FLIP_HORIZONTAL;
  if ((b.y - a.y) * (tb.y - ta.y) < 0.0f) flip |= SDL_FLIP_VERTICAL;
  SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(texture, c.a);
  // The result is kept rather than returned at once, so the modulation is reset even when the copy
  // fails and the triangle path takes over.
  const bool ok = SDL_RenderCopyExF(r, texture, &src, &dst, 0.0, nullptr,
                                    static_cast<SDL_RendererFlip>(flip)) == 0;
  // Textures are shared by every draw; the triangle path expects them unmodulated.
  SDL_SetTextureColorMod(texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture, 255);
  return ok;
}

void Submit(SDL_Renderer* r, const SDL_Vertex* v, int count, const int* indices, int indexCount,
            SDL_Texture* texture) {
  if (count <= 0) return;
  // The rectangle path is tried first and any failure in it falls through to triangles. With no
  // indices SDL gets a null pointer and takes the vertices in threes, which is how FillTriangles
  // draws.
  if (IsAxisAlignedQuad(v, count, indices, indexCount) && SubmitAxisAlignedQuad(r, v, texture))
    return;
  SDL_RenderGeometry(r, texture, v, count, indexCount > 0 ? indices : nullptr, indexCount);
}

// Mixes `bytes` into a 64-bit fingerprint, eight bytes at a time.
void Mix(uint64_t& h, const void* data, size_t bytes) {
  const auto* p = static_cast<const unsigned char*>(data);
  auto step = [&h](uint64_t word) {
    h ^= word + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    h *= 0xBF58476D1CE4E5B9ull;
  };
  size_t i = 0;
  // The words are copied out with memcpy because the data need not be aligned. They are read in
  // the machine's own byte order, so fingerprints compare only between runs of the same kind of
  // machine.
  for (; i + 8 <= bytes; i += 8) {
    uint64_t word;
    std::memcpy(&word, p + i, 8);
    step(word);
  }
  // The last word starts from the length, so short inputs that differ only in trailing zero bytes
  // still differ: five bytes leave a 5 above themselves. It is mixed even when no bytes are left
  // over.
  uint64_t tail = bytes;
  for (; i < bytes; ++i) tail = (tail << 8) | p[i];
  step(tail);
}

// Corner arcs of a rounded rectangle, in order around it; `segments` per quarter turn.
std::vector<Vec2> RoundedPath(const Rect& r, float radius, int segments) {
  // The radius is held to half the shorter side: a 100×20 rectangle with radius 30 gets 10, which
  // makes its ends half circles.
  float rad = std::clamp(radius, 0.0f, 0.5f * std::min(std::fabs(r.w), std::fabs(r.h)));
  std::vector<Vec2> path;
  if (rad <= 0.0f) {
    path = {{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
    return path;
  }
  // The order must match the angles below: corner k sweeps from k to k + 1 quarter turns, so the
  // first centre is the one at the largest x and y. Another order would make the outline cross
  // itself.
  const Vec2 centres[4] = {{r.x + r.w - rad, r.y + r.h - rad},
                           {r.x + rad, r.y + r.h - rad},
                           {r.x + rad, r.y + rad},
                           {r.x + r.w - rad, r.y + rad}};
  // Each arc includes both its ends, hence segments + 1 points; the straight sides are simply the
  // gaps between one arc's last point and the next one's first.
  path.reserve(static_cast<size_t>(4 * (segments + 1)));
  for (int corner = 0; corner < 4; ++corner) {
    for (int i = 0; i <= segments; ++i) {
      float a = (corner + static_cast<float>(i) / segments) * 0.5f * kPi;
      path.push_back(centres[corner] + Vec2{std::cos(a), std::sin(a)} * rad);
    }
  }
  return path;
}

Vec2 Perp(Vec2 v) {
  return {-v.y, v.x};
}

/// The smallest box holding every vertex of `v` (not empty): x0, y0, x1, y1.
std::array<float, 4> VertexBounds(const std::vector<SDL_Vertex>& v) {
  std::array<float, 4> box{v[0].position.x, v[0].position.y, v[0].position.x, v[0].position.y};
  for (const SDL_Vertex& p : v) {
    box[0] = std::min(box[0], p.position.x);
    box[1] = std::min(box[1], p.position.y);
    box[2] = std::max(box[2], p.position.x);
    box[3] = std::max(box[3], p.position.y);
  }
  return box;
}

// The points of a circle of `segments` round the unit circle, the same every frame: worked out
// once per count and thread.
const std::vector<Vec2>& UnitCircle(int segments) {
  thread_local std::vector<std::vector<Vec2>> tables;
  const size_t n = static_cast<size_t>(segments);
  // The result refers into `tables`, so it holds only until a later call on the same thread asks
  // for a larger count and this resize moves the entries. Callers finish with it before they ask
  // for another circle.
  if (tables.size() <= n) tables.resize(n + 1);
  std::vector<Vec2>& table = tables[n];
  if (table.empty()) {
    table.resize(n);
    for (int i = 0; i < segments; ++i) {
      float a = 2.0f * kPi * i / segments;
      table[static_cast<size_t>(i)] = Vec2{std::cos(a), std::sin(a)};
    }
  }
  return table;
}

const std::vector<int>& QuadIndices() {
  // This is the order IsAxisAlignedQuad looks for, so upright sprites and text can take the
  // rectangle path.
  static const std::vector<int> quad{0, 1, 2, 0, 2, 3};
  return quad;
}

}  // namespace

Painter::Painter(SDL_Renderer* renderer, RenderSystem& system)
    : renderer_(renderer), system_(system) {
  // A null renderer is accepted and simply not bound.
  if (renderer_) system_.BindRenderer(renderer_);
}

int Painter::CircleSegments(float radiusPixels) {
  constexpr float kTolerance = 0.35f;
  // The negated test also catches NaN. Below half the tolerance the acos argument would drop under
  // -1 and have no result.
  if (!(radiusPixels > kTolerance)) return 12;
  // A chord spanning twice this angle strays from the circle by exactly the tolerance, so pi /
  // step is the number of sides needed. Radius 100 gives acos(0.9965), about 0.0837, and 38 sides.
  float step = std::acos(1.0f - kTolerance / radiusPixels);
  return std::clamp(static_cast<int>(std::ceil(kPi / step)), 12, 512);
}

// ---- clip -------------------------------------------------------------------------------------

void Painter::Emit(const std::vector<SDL_Vertex>& v, const std::vector<int>& indices,
                   SDL_Texture* texture) {
  const int count = static_cast<int>(v.size()), indexCount = static_cast<int>(indices.size());
  // Without a fingerprint the shape is drawn at once and its area counted. With one, nothing
  // reaches the renderer here: the shape is hashed and, when there is a list, recorded for
  // DrawList::Replay.
  if (!fingerprint_) {
    CountCovered(v);
    Submit(renderer_, v.data(), count, indices.data(), indexCount, texture);
    return;
  }
  if (v.empty()) return;
  // The texture enters the key by its address, not by its pixels.
  const uintptr_t id = reinterpret_cast<uintptr_t>(texture);
  uint64_t key = 0x17E5;
  Mix(key, &id, sizeof id);
  Mix(key, v.data(), v.size() * sizeof(SDL_Vertex));
  Mix(key, indices.data(), indices.size() * sizeof(int));
  // The frame's hash takes the shape's key before the clip is added, because SetClip mixes the
  // clip rectangle into the hash itself. The item's own key gets the clip further down.
  Mix(Hash(), &key, sizeof key);
  if (!list_) return;
  auto [x0, y0, x1, y1] = VertexBounds(v);
  // A pixel further out than the box's edge may still be touched by rounding or filtering.
  DrawItem item{0, static_cast<int>(std::floor(x0)) - 1, static_cast<int>(std::floor(y0)) - 1,
                static_cast<int>(std::ceil(x1)) + 2, static_cast<int>(std::ceil(y1)) + 2};
  DrawList::Command command;
  if (hasClip_) {
    // SetClip has already rounded these edges to whole pixels, so the casts lose nothing.
    const int c[4] = {static_cast<int>(clip_.x), static_cast<int>(clip_.y),
                      static_cast<int>(clip_.x + clip_.w), static_cast<int>(clip_.y + clip_.h)};
    Mix(key, c, sizeof c);
    item.x0 = std::max(item.x0, c[0]);
    item.y0 = std::max(item.y0, c[1]);
    item.x1 = std::min(item.x1, c[2]);
    item.y1 = std::min(item.y1, c[3]);
    command.clipped = true;
    command.clip = {c[0], c[1], c[2] - c[0], c[3] - c[1]};
  }
  // The box is half-open, x1 and y1 lying just past the last pixel. A shape clipped away entirely
  // is left out of the list, though it has already counted in the frame's hash.
  if (item.x1 <= item.x0 || item.y1 <= item.y0) return;
  item.key = key;
  item.texture = id;
  // Only the start of the run is stored; the indices stay relative to the shape's own first
  // vertex, because Replay hands Submit a vertex pointer already moved to firstVertex.
  command.firstVertex = static_cast<uint32_t>(list_->vertices.size());
  command.vertexCount = static_cast<uint32_t>(count);
  command.firstIndex = static_cast<uint32_t>(list_->indices.size());
  command.indexCount = static_cast<uint32_t>(indexCount);
  command.texture = texture;
  list_->vertices.insert(list_->vertices.end(), v.begin(), v.end());
  list_->indices.insert(list_->indices.end(), indices.begin(), indices.end());
  // Items and commands are appended together and must stay in step: FirstShown and Replay read
  // entry i of both as the same draw.
  list_->items.push_back(item);
  list_->commands.push_back(command);
}

namespace {

// Whether the vertices, a fan (triangles 0,i,i+1) of one opaque colour round a convex polygon,
// cover every pixel of `r` whatever rounding the renderer applies: `r` grown by a pixel lies
// inside every edge. Pixel centres inside are then a pixel and a half from any edge.
bool OpaqueFanHolds(const SDL_Vertex* v, int count, const int* indices, int indexCount,
                    const SDL_Rect& r) {
  if (count < 3 || indexCount != 3 * (count - 2)) return false;
  for (int t = 0; t < count - 2; ++t) {
    if (indices[3 * t] != 0 || indices[3 * t + 1] != t + 1 || indices[3 * t + 2] != t + 2)
      return false;
  }
  const SDL_Color c = v[0].color;
  if (c.a != 255) return false;
  for (int i = 1; i < count; ++i)
    if (!SameColor(v[i].color, c)) return false;
  // For a 10×10 `r` at (0, 0) the grown corners lie at -1 and 11. A rectangle from -1 to 11 then
  // fails, since the corners touch its edges, while one from -2 to 12 passes.
  const float x0 = static_cast<float>(r.x) - 1.0f, y0 = static_cast<float>(r.y) - 1.0f;
  const float x1 = static_cast<float>(r.x + r.w) + 1.0f, y1 = static_cast<float>(r.y + r.h) + 1.0f;
  const SDL_FPoint corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
  // Convex: every corner of the polygon turns the same way, and it goes round once (its edges
  // turn from going right to going left and back once each: a star turns more often).
  float turn = 0.0f;
  int reversals = 0;
  float heading = 0.0f;
  for (int i = 0; i < count; ++i) {
    const SDL_FPoint a = v[i].position, b = v[(i + 1) % count].position;
    const SDL_FPoint n = v[(i + 2) % count].position;
    // The cross product of two successive edges: its sign tells which way the outline turns at b,
    // and zero means it goes straight on or a point is repeated.
    const float bend = (b.x - a.x) * (n.y - b.y) - (b.y - a.y) * (n.x - b.x);
    if (b.x != a.x) {
      // Purely vertical edges leave the heading alone. A convex outline gives one or two reversals
      // depending on where it starts, since the wrap from last edge to first is not counted; a
      // pentagram, which always turns the same way, gives at least three.
      if (heading != 0.0f && (b.x > a.x) != (heading > 0.0f)) ++reversals;
      heading = b.x - a.x;
    }
    if (bend == 0.0f) continue;
    if (turn == 0.0f) turn = bend;
    if ((bend > 0.0f) != (turn > 0.0f)) return false;
  }
  // No turn at all means every point lies on one line, which covers nothing.
  if (turn == 0.0f || reversals > 2) return false;
  // Inside it: every corner strictly on the inner side of every edge.
  for (int i = 0; i < count; ++i) {
    const SDL_FPoint a = v[i].position, b = v[(i + 1) % count].position;
    for (const SDL_FPoint& p : corners) {
      // The sign says on which side of the edge the corner lies, and inside is the side the
      // outline turns towards. An edge of zero length gives 0 and so a "no"; a wrong "no" costs
      // only extra drawing, while a wrong "yes" would drop visible shapes.
      const float side = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
      if (side == 0.0f || (side > 0.0f) != (turn > 0.0f)) return false;
    }
  }
  return true;
}

bool Holds(const SDL_Rect& outer, const SDL_Rect& inner) {
  // Shared edges count as held.
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

}  // namespace

// Walks back from the newest draw to the first one that hides everything before it within `only`,
// so that Replay can start there. With no such draw, or an empty list, the answer is 0.
size_t DrawList::FirstShown(const SDL_Rect& only) const {
  for (size_t i = commands.size(); i-- > 0;) {
    const DrawItem& item = items[i];
    const Command& c = commands[i];
    // A quick rejection. A geometry item's box is wider than the shape, so passing here proves
    // nothing yet and the exact test follows below.
    if (!Holds({item.x0, item.y0, item.x1 - item.x0, item.y1 - item.y0}, only)) continue;
    if (c.clipped && !Holds(c.clip, only)) continue;
    switch (c.kind) {
      case Command::Kind::kClear:
        return i;
      case Command::Kind::kFill:
        // Without blending a fill replaces the pixels whatever its alpha; with blending it hides
        // them only at alpha 255. Other blend modes mix with what lies beneath.
        if ((c.blend == SDL_BLENDMODE_NONE ||
             (c.blend == SDL_BLENDMODE_BLEND && c.color.a == 255)) &&
            Holds(c.rect, only))
          return i;
        break;
      case Command::Kind::kGeometry:
        // Textured shapes are not counted as covering, since their texels may be transparent.
        if (!c.texture &&
            OpaqueFanHolds(vertices.data() + c.firstVertex, static_cast<int>(c.vertexCount),
                           indices.data() + c.firstIndex, static_cast<int>(c.indexCount), only))
          return i;
        break;
    }
  }
  return 0;
}

// Draws the recorded commands in order, limited to `only` when it is given. `all` turns off the
// skipping of hidden draws, not the limit. The renderer keeps the last clip set here when this
// returns.
void DrawList::Replay(SDL_Renderer* renderer, const SDL_Rect* only, bool all) const {
  // The renderer's clip is unknown at the start, so `set` forces the first command drawn to set
  // it; after that it is changed only when it differs.
  bool set = false, clipped = false;
  SDL_Rect current{};
  // Shapes blend as the frame drew them, whatever the draws skipped would have left set.
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  for (size_t i = only && !all ? FirstShown(*only) : 0; i < commands.size(); ++i) {
    const DrawItem& item = items[i];
    const Command& c = commands[i];
    SDL_Rect want = c.clip;
    bool clip = c.clipped;
    if (only) {
      if (item.x1 <= only->x || item.x0 >= only->x + only->w || item.y1 <= only->y ||
          item.y0 >= only->y + only->h)
        continue;
      // The draw's own clip is narrowed to `only`: a clip of 50×50 at (0, 0) and an `only` of
      // 20×20 at (40, 40) leave 10×10 at (40, 40). With nothing in common the draw is skipped.
      if (clip && !SDL_IntersectRect(&c.clip, only, &want)) continue;
      if (!clip) want = *only;
      clip = true;
    }
    if (!set || clip != clipped || (clip && !SDL_RectEquals(&want, &current))) {
      SDL_RenderSetClipRect(renderer, clip ? &want : nullptr);
      set = true;
      clipped = clip;
      current = want;
    }
    switch (c.kind) {
      case Command::Kind::kGeometry:
        Submit(renderer, vertices.data() + c.firstVertex, static_cast<int>(c.vertexCount),
               indices.data() + c.firstIndex, static_cast<int>(c.indexCount), c.texture);
        break;
      case Command::Kind::kFill:
      case Command::Kind::kClear:
        SDL_SetRenderDrawBlendMode(renderer, c.blend);
        SDL_SetRenderDrawColor(renderer, c.color.r, c.color.g, c.color.b, c.color.a);
        if (c.kind == Command::Kind::kFill)
          SDL_RenderFillRect(renderer, &c.rect);
        else if (only)
          SDL_RenderFillRect(renderer, only);  // a clear would ignore the clip
        else
          SDL_RenderClear(renderer);
        // Submit does not set a blend mode of its own, so a fill's mode would otherwise leak into
        // the shapes after it.
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        break;
    }
  }
}

// Counts the clipped bounding box, not the exact shape: a circle of radius 10 counts as 400 pixels
// although it covers about 314.
void Painter::CountCovered(const std::vector<SDL_Vertex>& v) {
  if (v.empty()) return;
  auto [x0, y0, x1, y1] = VertexBounds(v);
  if (hasClip_) {
    x0 = std::max(x0, clip_.x);
    y0 = std::max(y0, clip_.y);
    x1 = std::min(x1, clip_.x + clip_.w);
    y1 = std::min(y1, clip_.y + clip_.h);
  }
  if (x1 <= x0 || y1 <= y0) return;
  system_.CountPixels(static_cast<uint64_t>((x1 - x0) * (y1 - y0)));
}

void Painter::BeginPaced(double pace) {
  ++pacedDepth_;
  // With several paced parts the smallest pace wins. `pace_` may be null, and then the value is
  // dropped.
  if (pace_ && pace < *pace_) *pace_ = pace;
  // The main fingerprint still notes that a decoration is drawn here, and where in the order.
  if (fingerprint_) Mix(*fingerprint_, "paced", 5);
}

void Painter::EndPaced() {
  // A surplus call is ignored, so the depth does not fall below zero.
  if (pacedDepth_ > 0) --pacedDepth_;
}

void Painter::SetClip(const Rect* windowRect) {
  hasClip_ = windowRect != nullptr;
  clipEmpty_ = false;
  if (!windowRect) {
    if (fingerprint_)
      Mix(Hash(), "noclip", 6);
    else if (renderer_)
      SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  // The edges are rounded rather than the size, so neighbouring rectangles share a border without
  // gap or overlap. With x = 0.4 and w = 10.2 the edges are 0 and 11 and the width is 11, not 10.
  float x0 = std::round(windowRect->x), y0 = std::round(windowRect->y);
  float x1 = std::round(windowRect->x + windowRect->w);
  float y1 = std::round(windowRect->y + windowRect->h);
  clip_ = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
  // SDL treats an empty clip rectangle as "no clip"; nothing may be drawn instead.
  clipEmpty_ = clip_.w <= 0.0f || clip_.h <= 0.0f;
  if (!renderer_ || clipEmpty_) return;
  SDL_Rect r{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(clip_.w),
             static_cast<int>(clip_.h)};
  // While fingerprinting, the renderer's clip stays untouched; Emit stores the clip with each
  // command and Replay applies it.
  if (fingerprint_)
    Mix(Hash(), &r, sizeof r);
  else
    SDL_RenderSetClipRect(renderer_, &r);
}

// ---- shapes -----------------------------------------------------------------------------------

void Painter::FillRect(const Rect& r, Color c) {
  const Vec2 corners[4] = {{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
  FillConvex(corners, c);
}

// The points must form a convex outline: they are filled as a fan from the first one, which would
// spill over the notches of a concave shape.
void Painter::FillConvex(std::span<const Vec2> points, Color c) {
  Color f = Final(c);
  if (!CanDraw() || points.size() < 3 || f.a <= 0.0f) return;
  SDL_Color sc = ToSdl(f);
  // Kept between calls: a frame fills hundreds of shapes.
  thread_local std::vector<SDL_Vertex> v;
  thread_local std::vector<int> idx;
  v.clear();
  idx.clear();
  for (Vec2 p : points) v.push_back(Vertex(transform_.Apply(p), sc));
  // Five points give the triangles 0-1-2, 0-2-3 and 0-3-4, the pattern OpaqueFanHolds checks for.
  for (int i = 1; i + 1 < static_cast<int>(points.size()); ++i)
    idx.insert(idx.end(), {0, i, i + 1});
  Emit(v, idx);
}

void Painter::FillTriangles(std::span<const Vec2> vertices, std::span<const Color> colors) {
  assert((colors.size() == vertices.size() || colors.size() == 1) &&
         "Painter::FillTriangles needs one colour per vertex, or a single colour for all.");
  if (!CanDraw() || colors.empty()) return;
  // Vertices left over after the last whole triangle are dropped: eight are cut to six.
  size_t n = vertices.size() / 3 * 3;
  std::vector<SDL_Vertex> v;
  v.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    Color c = colors.size() == 1 ? colors[0] : colors[i];
    v.push_back(Vertex(transform_.Apply(vertices[i]), ToSdl(Final(c))));
  }
  Emit(v, {});
}

void Painter::FillCircle(Vec2 center, float radius, Color c) {
  if (!CanDraw() || radius <= 0.0f) return;
  // The count follows the radius in window pixels, so a circle stays smooth when the transform
  // enlarges it.
  int n = CircleSegments(radius * transform_.ScaleFactor());
  const std::vector<Vec2>& unit = UnitCircle(n);
  thread_local std::vector<Vec2> points;
  points.resize(static_cast<size_t>(n));
  for (size_t i = 0; i < unit.size(); ++i) points[i] = center + unit[i] * radius;
  FillConvex(points, c);
}

void Painter::StrokeCircle(Vec2 center, float radius, float thickness, Color c) {
  Color f = Final(c);
  if (!CanDraw() || thickness <= 0.0f || f.a <= 0.0f) return;
  float outer = radius + thickness * 0.5f;
  // The ring is centred on the radius: radius 10 with thickness 4 runs from 8 to 12. Once the
  // thickness reaches twice the radius the inner edge is 0 and the ring becomes a full disc.
  float inner = std::max(0.0f, radius - thickness * 0.5f);
  int n = CircleSegments(outer * transform_.ScaleFactor());
  SDL_Color sc = ToSdl(f);
  const std::vector<Vec2>& unit = UnitCircle(n);
  thread_local std::vector<SDL_Vertex> v;
  thread_local std::vector<int> idx;
  v.clear();
  idx.clear();
  for (const Vec2& dir : unit) {
    v.push_back(Vertex(transform_.Apply(center + dir * outer), sc));
    v.push_back(Vertex(transform_.Apply(center + dir * inner), sc));
  }
  for (int i = 0; i < n; ++i) {
    // Even vertices lie on the outer edge and odd ones on the inner. The modulo closes the ring:
    // with 12 segments the last quad joins vertices 22 and 23 to 0 and 1.
    int a = 2 * i, b = 2 * ((i + 1) % n);
    idx.insert(idx.end(), {a, a + 1, b, b, a + 1, b + 1});
  }
  Emit(v, idx);
}

void Painter::FillRoundedRect(const Rect& r, float radius, Color c) {
  if (!CanDraw()) return;
  // A quarter of the full circle's count for each corner: radius 100 in pixels gives 38 / 4 = 9.
  // The radius is taken before RoundedPath limits it, so a limited one gets more segments than it
  // needs, never fewer.
  int segments = std::max(2, CircleSegments(radius * transform_.ScaleFactor()) / 4);
  std::vector<Vec2> path = RoundedPath(r, radius, segments);
  FillConvex(path, c);
}

void Painter::StrokeRect(const Rect& r, float thickness, Color c) {
  const Vec2 corners[4] = {{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
  // The stroke is centred on the outline, so half the thickness falls outside `r`.
  StrokePolyline(corners, thickness, c, true);
}

void Painter::StrokeRoundedRect(const Rect& r, float radius, float thickness, Color c) {
  if (!CanDraw()) return;
  int segments = std::max(2, CircleSegments(radius * transform_.ScaleFactor()) / 4);
  std::vector<Vec2> path = RoundedPath(r, radius, segments);
  StrokePolyline(path, thickness, c, true);
}

// ---- lines ------------------------------------------------------------------------------------

void Painter::DrawLine(Vec2 a, Vec2 b, float width, Color c) {
  const Vec2 points[2] = {a, b};
  StrokePolyline(points, width, c, false);
}

void Painter::StrokePolyline(std::span<const Vec2> points, float width, Color c, bool closed) {
  Color f = Final(c);
  if (!CanDraw() || width <= 0.0f || f.a <= 0.0f) return;
  // Built in window pixels, so joins stay even under any rotation; at least a pixel wide.
  std::vector<Vec2> p;
  p.reserve(points.size());
  for (Vec2 q : points) {
    Vec2 w = transform_.Apply(q);
    // Points closer than a thousandth of a pixel are merged, because an edge without length has no
    // direction to take a normal from.
    if (p.empty() || (w - p.back()).SqrLength() > 1e-6f) p.push_back(w);
  }
  // A closed outline may repeat its first point at the end; the join from last to first is already
  // implied.
  if (closed && p.size() > 2 && (p.front() - p.back()).SqrLength() <= 1e-6f) p.pop_back();
  int n = static_cast<int>(p.size());
  if (n < 2) return;
  // Closing two points would only draw the same line again on its way back.
  if (n == 2) closed = false;
  float half = std::max(0.5f, 0.5f * width * transform_.ScaleFactor());
  SDL_Color sc = ToSdl(f);
  thread_local std::vector<SDL_Vertex> v;
  v.clear();
  for (int i = 0; i < n; ++i) {
    bool hasPrev = closed || i > 0;
    bool hasNext = closed || i + 1 < n;
    Vec2 prev = p[static_cast<size_t>((i + n - 1) % n)], cur = p[static_cast<size_t>(i)];
    Vec2 next = p[static_cast<size_t>((i + 1) % n)];
    // n0 is the normal of the edge arriving at the point and n1 that of the edge leaving it. An
    // open end has just one edge, so both are the same and the line is cut off square there.
    Vec2 n0 = hasPrev ? Perp((cur - prev).Normalized()) : Perp((next - cur).Normalized());
    Vec2 n1 = hasNext ? Perp((next - cur).Normalized()) : n0;
    Vec2 miter = n0 + n1;
    Vec2 offset;
    if (miter.SqrLength() < 1e-6f) {
      offset = n0 * half;  // the line turns straight back
    } else {
      // Dividing by the cosine between miter and normal keeps both edges at full width: at a right
      // angle the dot product is 0.707, so the corner lies 1.41 half-widths out.
      miter = miter.Normalized();
      // Sharp corners would spike: cap the miter at four half-widths.
      offset = miter * (half / std::max(Vec2::Dot(miter, n1), 0.25f));
    }
    v.push_back(Vertex(cur + offset, sc));
    v.push_back(Vertex(cur - offset, sc));
  }
  thread_local std::vector<int> idx;
  idx.clear();
  int segments = closed ? n : n - 1;
  for (int i = 0; i < segments; ++i) {
    int a = 2 * i, b = 2 * ((i + 1) % n);
    idx.insert(idx.end(), {a, a + 1, b, b, a + 1, b + 1});
  }
  Emit(v, idx);
}

// ---- sprites ----------------------------------------------------------------------------------

void Painter::DrawSprite(const Sprite& sprite, const Rect& r, Color tint) {
  DrawSprite(sprite, r, tint, false, false);
}

void Painter::DrawSprite(const Sprite& sprite, const Rect& r, Color tint, bool flipX, bool flipY) {
  if (!CanDraw()) return;
  Color f = Final(tint);
  if (f.a <= 0.0f) return;
  // Sizes are measured after the transform, in window pixels, both to skip sprites under half a
  // pixel and to ask for a texture that suits the drawn size.
  float pixelW = transform_.ApplyVector({r.w, 0}).Length();
  float pixelH = transform_.ApplyVector({0, r.h}).Length();
  if (pixelW < 0.5f || pixelH < 0.5f) return;
  SDL_Texture* texture =
      sprite ? system_.sprites().Texture(renderer_, *sprite, pixelW, pixelH) : nullptr;
  if (!texture) {
    // A tidy stand-in keeps a scene readable while its art is missing.
    Color placeholder{0.74f, 0.76f, 0.80f, 0.85f};
    // The plain `tint` is passed, not `f`: FillConvex applies Final itself, and it must not be
    // applied twice.
    FillRoundedRect(r, 0.2f * std::min(std::fabs(r.w), std::fabs(r.h)), placeholder * tint);
    return;
  }
  // The picture's top edge is the rectangle's top as seen on screen in an upright space.
  float top = yUp_ ? r.y + r.h : r.y;
  float bottom = yUp_ ? r.y : r.y + r.h;
  const Vec2 corners[4] = {{r.x, top}, {r.x + r.w, top}, {r.x + r.w, bottom}, {r.x, bottom}};
  // A flip swaps the texture's edges and leaves the corners where they are.
  float u0 = flipX ? 1.0f : 0.0f, u1 = 1.0f - u0;
  float v0 = flipY ? 1.0f : 0.0f, v1 = 1.0f - v0;
  const Vec2 uvs[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
  SDL_Color sc = ToSdl(f);
  std::vector<SDL_Vertex> v;
  v.reserve(4);
  for (int i = 0; i < 4; ++i) v.push_back(Vertex(transform_.Apply(corners[i]), sc, uvs[i]));
  Emit(v, QuadIndices(), texture);
}

// ---- text -------------------------------------------------------------------------------------

namespace {

// Text sizes in whole window pixels. `minSize` and `outline` stay 0 when the style asks for
// neither.
struct TextPixels {
  float scale = 1.0f;  // window pixels per current unit
  int size = 1;
  int minSize = 0;
  int outline = 0;
};

TextPixels ToPixels(const Affine2& t, const TextStyle& style) {
  TextPixels px;
  float s = t.ScaleFactor();
  // A collapsed transform counts as scale 1, so that MeasureText can divide by it.
  px.scale = s > 1e-6f ? s : 1.0f;
  px.size =
      std::clamp(static_cast<int>(std::lround(style.size * px.scale)), 1, Fonts::kMaxPixelSize);
  if (style.minSize > 0.0f) {
    // The lower limit is bounded by `px.size`, so the size has to be worked out first.
    px.minSize = std::clamp(static_cast<int>(std::lround(style.minSize * px.scale)), 1, px.size);
  }
  if (style.outline.a > 0.0f && style.outlineWidth > 0.0f) {
    px.outline = std::max(1, static_cast<int>(std::lround(style.outlineWidth * px.scale)));
  }
  return px;
}

}  // namespace

// Lays the text out at the same rounded pixel size DrawText uses, then converts back to current
// units. A `maxWidth` of zero or less is passed on as 0.
Vec2 Painter::MeasureText(std::string_view utf8, float maxWidth, const TextStyle& style) const {
  TextPixels px = ToPixels(transform_, style);
  TextLayoutRequest req{.pixelSize = px.size,
                        .minPixelSize = px.minSize,
                        .bold = style.bold,
                        .wrap = style.wrap,
                        .maxWidth = maxWidth > 0.0f ? maxWidth * px.scale : 0.0f,
                        .lineSpacing = style.lineSpacing};
  TextLayout layout = system_.fonts().Layout(utf8, req);
  return {layout.width / px.scale, layout.height / px.scale};
}

void Painter::DrawText(std::string_view utf8, const Rect& box, const TextStyle& style) {
  if (!CanDraw() || utf8.empty() || style.color.a * tint_.a <= 0.0f) return;
  // ToPixels would turn such a scale into 1 and the text would be laid out at full size, so this
  // test comes first.
  if (transform_.ScaleFactor() <= 1e-6f) return;
  TextPixels px = ToPixels(transform_, style);
  float boxW = std::fabs(box.w) * px.scale, boxH = std::fabs(box.h) * px.scale;
  TextRenderStyle render{.bold = style.bold,
                         .align = style.align,
                         .outlinePixels = px.outline,
                         .fill = style.color.WithAlpha(1.0f),
                         .outline = style.outline};

  // The key names what shapes the cached picture: text, sizes, box, style and outline. The box's
  // position is left out, so moved text finds its block again, and its size is rounded, so widths
  // of 99.6 and 100.2 share one. Any new style setting that changes the picture must be added
  // here.
  std::string key(utf8);
  key += '\x1f';
  key += std::to_string(px.size) + ',' + std::to_string(px.minSize) + ',' +
         std::to_string(std::lround(boxW)) + ',' + std::to_string(std::lround(boxH)) + ',' +
         std::to_string(style.bold) + std::to_string(style.wrap) +
         std::to_string(static_cast<int>(style.align)) + ',' +
         std::to_string(std::lround(style.lineSpacing * 1000.0f)) + ',' +
         std::to_string(px.outline);
  // Only outlined text has its colours in the key, since one vertex colour cannot tint fill and
  // outline separately. Plain text takes its colour from the quad, so one block serves every
  // colour.
  if (px.outline > 0) {
    for (Color c : {style.color, style.outline}) {
      key += ',' + std::to_string(c.R8()) + ':' + std::to_string(c.G8()) + ':' +
             std::to_string(c.B8()) + ':' + std::to_string(c.A8());
    }
  }

  TextCache& cache = system_.texts();
  const TextBlock* block = cache.Find(key);
  if (!block) {
    TextLayoutRequest req{.pixelSize = px.size,
                          .minPixelSize = px.minSize,
                          .bold = style.bold,
                          .wrap = style.wrap,
                          .maxWidth = boxW,
                          .maxHeight = boxH,
                          .lineSpacing = style.lineSpacing};
    TextLayout layout = system_.fonts().Layout(utf8, req);
    block = cache.Insert(renderer_, key, layout, render);
  }
  if (!block->texture) return;

  // Place the text in the box in y-down pixels from the box's top-left, then map to current units.
  float x = 0.0f, y = 0.0f;
  // Text wider than the box gets a negative x and sticks out equally on both sides.
  if (style.align == TextAlign::kCenter) x = 0.5f * (boxW - block->layoutWidth);
  if (style.align == TextAlign::kRight) x = boxW - block->layoutWidth;
  if (style.valign == TextVAlign::kMiddle) y = 0.5f * (boxH - block->layoutHeight);
  if (style.valign == TextVAlign::kBottom) y = boxH - block->layoutHeight;
  // Alignment uses the layout's size, while the texture has a margin around it. In a box 200 wide,
  // a layout of 80 with a pad of 2 starts at 60 and its texture at 58.
  x -= block->pad;
  y -= block->pad;
  float left = std::min(box.x, box.x + box.w);
  float low = std::min(box.y, box.y + box.h);
  // Turns y-down pixels within the box into window positions. In a y-up space v is measured down
  // from the box's upper edge: at scale 2, in a box from 0 to 50, v = 10 lands at 45.
  auto toCurrent = [&](float u, float v) {
    float cy = yUp_ ? low + std::fabs(box.h) - v / px.scale : low + v / px.scale;
    return transform_.Apply({left + u / px.scale, cy});
  };
  Vec2 corners[4] = {toCurrent(x, y), toCurrent(x + block->width, y),
                     toCurrent(x + block->width, y + block->height),
                     toCurrent(x, y + block->height)};
  // Whole-pixel placement keeps glyphs sharp: texels land on pixels when the text is upright.
  Vec2 snap{std::round(corners[0].x) - corners[0].x, std::round(corners[0].y) - corners[0].y};
  // All four corners move by the same amount, so the size and any rotation are unchanged.
  for (Vec2& c : corners) c += snap;

  // An outlined block already holds its colours, so white leaves them as they are and only the
  // alpha is applied here.
  Color colour = px.outline > 0 ? Color{1, 1, 1, style.color.a} : style.color;
  SDL_Color sc = ToSdl(Final(colour));
  const Vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  std::vector<SDL_Vertex> v;
  v.reserve(4);
  for (int i = 0; i < 4; ++i) v.push_back(Vertex(corners[i], sc, uvs[i]));
  Emit(v, QuadIndices(), block->texture);
}

}  // namespace engine
