// A frame redrawn in part sends again only the draws that show in each rectangle: whatever lies
// under a later draw that paints all of it opaquely is skipped.
#include "engine/render/draw_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace engine {
namespace {

using Kind = DrawList::Command::Kind;

constexpr SDL_Color kOpaque{200, 40, 60, 255};
// Covers x from 40 up to 60 and y from 30 up to 40; the cases below place their edges against
// these numbers.
constexpr SDL_Rect kOnly{40, 30, 20, 10};  // the rectangle redrawn

// Items and commands grow together, so one index names both a draw and its box, and the answers of
// FirstShown below are such indices. The item's first number counts from 1, and its box is stored
// as two corners, not as a width and height.
void AddItem(DrawList& list, DrawList::Command c, SDL_Rect box) {
  list.items.push_back({list.items.size() + 1, box.x, box.y, box.x + box.w, box.y + box.h, 0});
  list.commands.push_back(c);
}

// A polygon as the painter's FillConvex sends it: a fan from the first point.
void AddFan(DrawList& list, const std::vector<SDL_FPoint>& points, SDL_Color color,
            SDL_Texture* texture = nullptr, const std::vector<SDL_Color>& colors = {}) {
  DrawList::Command c;
  c.kind = Kind::kGeometry;
  c.firstVertex = static_cast<uint32_t>(list.vertices.size());
  c.vertexCount = static_cast<uint32_t>(points.size());
  c.firstIndex = static_cast<uint32_t>(list.indices.size());
  c.texture = texture;
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (size_t i = 0; i < points.size(); ++i) {
    const SDL_Color col = colors.empty() ? color : colors[i];
    list.vertices.push_back({points[i], col, {0.0f, 0.0f}});
    x0 = std::min(x0, points[i].x), y0 = std::min(y0, points[i].y);
    x1 = std::max(x1, points[i].x), y1 = std::max(y1, points[i].y);
  }
  // n points give n - 2 triangles, so a box becomes (0, 1, 2) and (0, 2, 3). Indices count from
  // the fan's own first point and are not shifted by firstVertex.
  for (int i = 1; i + 1 < static_cast<int>(points.size()); ++i)
    list.indices.insert(list.indices.end(), {0, i, i + 1});
  c.indexCount = static_cast<uint32_t>(list.indices.size()) - c.firstIndex;
  // The casts drop fractions, so the box starts a pixel early and gets 3 extra: x from 38.9 to
  // 61.1 becomes 37 with a width of 22 + 3 = 25, ending at 62, just past the shape.
  AddItem(list, c,
          {static_cast<int>(x0) - 1, static_cast<int>(y0) - 1, static_cast<int>(x1 - x0) + 3,
           static_cast<int>(y1 - y0) + 3});
}

// The command keeps the full rect and carries the clip beside it, while the item's box is only
// their overlap: {30, 20, 40, 30} clipped to {45, 20, 40, 30} leaves {45, 20, 25, 30}.
void AddFill(DrawList& list, SDL_Rect rect, SDL_Color color, SDL_BlendMode blend,
             const SDL_Rect* clip = nullptr) {
  DrawList::Command c;
  c.kind = Kind::kFill;
  c.rect = rect;
  c.color = color;
  c.blend = blend;
  SDL_Rect box = rect;
  if (clip) {
    c.clipped = true;
    c.clip = *clip;
    SDL_IntersectRect(&rect, clip, &box);
  }
  AddItem(list, c, box);
}

std::vector<SDL_FPoint> Box(float x0, float y0, float x1, float y1) {
  return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

// A list that starts with a clear of a 100×80 target and a translucent box over the rectangle;
// the case's draw comes third, a small opaque box inside the rectangle last.
struct Case {
  const char* name;
  std::function<void(DrawList&)> add;
  bool hides;  // whether the third draw hides the first two
};

TEST(DrawListFirstShown, OnlyADrawPaintingAllOfTheRectangleOpaquelyHidesWhatLiesUnder) {
  const SDL_Rect wide{30, 20, 40, 30};
  const SDL_Rect narrowClip{45, 20, 40, 30};
  const std::vector<Case> cases = {
      {"an opaque fill", [&](DrawList& l) { AddFill(l, wide, kOpaque, SDL_BLENDMODE_BLEND); },
       true},
      {"a fill that replaces, translucent colour and all",
       [&](DrawList& l) {
         // Without blending the colour overwrites what is there, so even alpha 90 leaves nothing
         // of the older draws.
         AddFill(l, wide, {1, 2, 3, 90}, SDL_BLENDMODE_NONE);
       },
       true},
      {"a translucent fill",
       [&](DrawList& l) {
         AddFill(l, wide, {1, 2, 3, 254}, SDL_BLENDMODE_BLEND);
       },
       false},
      {"an added fill", [&](DrawList& l) { AddFill(l, wide, kOpaque, SDL_BLENDMODE_ADD); }, false},
      {"a fill short of the rectangle by a pixel",
       [&](DrawList& l) {
         AddFill(l, {41, 20, 40, 30}, kOpaque, SDL_BLENDMODE_BLEND);
       },
       false},
      {"a fill clipped short of the rectangle",
       [&](DrawList& l) { AddFill(l, wide, kOpaque, SDL_BLENDMODE_BLEND, &narrowClip); }, false},
      {"an opaque convex shape with a pixel to spare",
       [&](DrawList& l) {
         // A bounding box would not prove this one. The centre is (50, 35) and the half-widths are
         // 30 and 25, so the rectangle's corner (40, 30) gives 10/30 + 5/25 = 0.53, which is under
         // 1 and so inside.
         AddFan(l, {{50, 10}, {80, 35}, {50, 60}, {20, 35}}, kOpaque);
       },
       true},
      {"an opaque box reaching just the rectangle's edge",
       [&](DrawList& l) { AddFan(l, Box(40, 30, 60, 40), kOpaque); }, false},
      {"an opaque box with under a pixel to spare",
       [&](DrawList& l) { AddFan(l, Box(39.5f, 29, 61, 41), kOpaque); }, false},
      {"an opaque box a pixel bigger all round",
       [&](DrawList& l) { AddFan(l, Box(38.9f, 28.9f, 61.1f, 41.1f), kOpaque); }, true},
      {"the same box turning the other way",
       [&](DrawList& l) {
         AddFan(l, {{38.9f, 28.9f}, {38.9f, 41.1f}, {61.1f, 41.1f}, {61.1f, 28.9f}}, kOpaque);
       },
       true},
      {"a box of a translucent colour",
       [&](DrawList& l) {
         AddFan(l, Box(30, 20, 70, 50), {200, 40, 60, 250});
       },
       false},
      {"a box whose corners differ in colour",
       [&](DrawList& l) {
         // The corners are all opaque, yet green 41 against 40 is enough to refuse the box: a fan
         // has to be of one colour to count as a cover.
         AddFan(l, Box(30, 20, 70, 50), kOpaque, nullptr,
                {kOpaque, kOpaque, kOpaque, {200, 41, 60, 255}});
       },
       false},
      {"a picture",
       [&](DrawList& l) {
         // The list's own address serves as a non-null texture. That works because this list is
         // not replayed, so nothing draws with it.
         AddFan(l, Box(30, 20, 70, 50), kOpaque, reinterpret_cast<SDL_Texture*>(&l));
       },
       false},
      {"a shape that is not convex",
       [&](DrawList& l) {
         // The notch at (50, 36) reaches into the rectangle, so the pixels below it, such as those
         // near y 39, stay uncovered.
         AddFan(l, {{30, 20}, {70, 20}, {70, 50}, {50, 36}, {30, 50}}, kOpaque);
       },
       false},
      {"a star that turns round twice",
       [&](DrawList& l) {
         // Each corner turns the same way, so a check of turn direction alone would accept this
         // shape; its outline goes round twice, 720 degrees in total.
         AddFan(l, {{50, 0}, {79, 70}, {10, 25}, {90, 25}, {21, 70}}, kOpaque);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DrawList list;
    DrawList::Command clear;
    clear.kind = Kind::kClear;
    clear.blend = SDL_BLENDMODE_NONE;
    clear.color = {0, 0, 0, 255};
    AddItem(list, clear, {0, 0, 100, 80});
    AddFill(list, {35, 25, 30, 20}, {9, 9, 9, 128}, SDL_BLENDMODE_BLEND);
    c.add(list);
    // Opaque but only 5×4 pixels, so it must not count as a cover although it comes last.
    AddFan(list, Box(45, 32, 50, 36), kOpaque);
    EXPECT_EQ(list.FirstShown(kOnly), c.hides ? 2u : 0u);
  }
}

TEST(DrawListFirstShown, TheLastCoverCountsAndADrawElsewhereNever) {
  DrawList list;
  AddFill(list, {0, 0, 100, 80}, kOpaque, SDL_BLENDMODE_NONE);
  AddFan(list, Box(30, 20, 70, 50), kOpaque);
  AddFill(list, {0, 0, 10, 10}, kOpaque, SDL_BLENDMODE_NONE);  // far from the rectangle
  // The fill at 0 covers the rectangle too, but the later fan at 1 wins, and the fill at 2 does
  // not touch it.
  EXPECT_EQ(list.FirstShown(kOnly), 1u);
  EXPECT_EQ(list.FirstShown({2, 2, 4, 4}), 2u);
  EXPECT_EQ(DrawList{}.FirstShown(kOnly), 0u);
}

// The pixels a rectangle gets are the same whether the hidden draws are sent again or not.
TEST(DrawListReplay, SkippingHiddenDrawsLeavesTheRectanglesPixelsAsTheyWere) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 100, 80, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(surface, nullptr);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  ASSERT_NE(renderer, nullptr);
  DrawList list;
  DrawList::Command clear;
  clear.kind = Kind::kClear;
  clear.blend = SDL_BLENDMODE_NONE;
  clear.color = {10, 20, 30, 255};
  AddItem(list, clear, {0, 0, 100, 80});
  AddFill(list, {20, 15, 60, 50}, {250, 250, 0, 140}, SDL_BLENDMODE_BLEND);
  AddFan(list, {{50, 5}, {95, 35}, {50, 75}, {5, 35}}, {30, 160, 90, 255});
  AddFan(list, Box(42.3f, 31.6f, 55.2f, 38.7f), {240, 240, 255, 120});
  AddFan(list, {{44, 28}, {58, 33}, {47, 41}}, {255, 0, 0, 200});
  // The diamond at index 2 is the cover. Without this check both replays might send the same
  // draws, and comparing them would prove nothing.
  ASSERT_EQ(list.FirstShown(kOnly), 2u);
  auto drawn = [&](bool all) {
    // Each run starts from the same grey, so pixels left by the run before cannot make the two
    // agree.
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 99, 99, 99, 255));
    list.Replay(renderer, &kOnly, all);
    // SDL may queue render calls, so the surface's bytes are read only after the flush.
    SDL_RenderFlush(renderer);
    const auto* p = static_cast<const unsigned char*>(surface->pixels);
    return std::vector<unsigned char>(p, p + surface->pitch * surface->h);
  };
  const std::vector<unsigned char> skipping = drawn(false), everything = drawn(true);
  EXPECT_TRUE(skipping == everything);
  // And the rectangle was drawn at all: its middle is no longer the grey it was filled with.
  const auto* middle = skipping.data() + 35 * surface->pitch + 50 * 4;
  EXPECT_FALSE(middle[0] == 99 && middle[1] == 99 && middle[2] == 99);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
}

}  // namespace
}  // namespace engine
