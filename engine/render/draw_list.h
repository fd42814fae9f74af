// A frame's draws as its fingerprint pass saw them, kept to be sent again: a window that redraws
// only what changed replays the draws that touch each changed rectangle instead of running every
// drawable again. Only the render system's sources include this (it needs SDL's types).
#pragma once

#include <SDL2/SDL.h>

#include <vector>

#include "engine/render/painter.h"

namespace engine {

struct DrawList {
  /// How to send items[i] again.
  struct Command {
    enum class Kind : uint8_t { kGeometry, kFill, kClear };
    Kind kind = Kind::kGeometry;
    bool clipped = false;
    SDL_Rect clip{};  // window pixels, when clipped
    // Geometry: a range of `vertices` and of `indices`, and the texture.
    uint32_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
    SDL_Texture* texture = nullptr;
    // A fill: its rectangle, colour and blending (a clear covers the whole target).
    SDL_Rect rect{};
    SDL_Color color{};
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
  };
  std::vector<DrawItem> items;
  std::vector<Command> commands;
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;

  void Clear() {
    items.clear();
    commands.clear();
    vertices.clear();
    indices.clear();
  }
  /// Sends the draws again into `renderer`, as the frame drew them; with `only`, just those that
  /// touch it and show there (from FirstShown on), clipped to it (a clear becomes a fill of
  /// `only`). `all` sends the hidden ones too.
  void Replay(SDL_Renderer* renderer, const SDL_Rect* only, bool all = false) const;
  /// The first draw that shows inside `only`: the last one that paints every pixel of it
  /// opaquely, whatever was there before (a clear, an opaque fill, an opaque convex shape of one
  /// colour holding it with a pixel to spare), hides all the draws before it. 0 when none does.
  size_t FirstShown(const SDL_Rect& only) const;
};

}  // namespace engine
