// A software renderer that draws into a memory surface: screenshots and pixel tests without any
// window or video driver.
#pragma once

#include <memory>

#include "engine/core/math.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

class RenderSystem;

class OffscreenRenderer {
 public:
  /// A `width`×`height` renderer (both >= 1), or null when SDL cannot make one (SDL_GetError
  /// says why). With `owner` set (RenderSystem::CreateOffscreen does it), the owner's textures in
  /// this renderer are released before it goes, however the two are destroyed.
  static std::unique_ptr<OffscreenRenderer> Create(int width, int height,
                                                   std::weak_ptr<RenderSystem*> owner = {});
  ~OffscreenRenderer();
  OffscreenRenderer(const OffscreenRenderer&) = delete;
  OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

  /// Owned by this object; valid for its life.
  SDL_Renderer* sdl() const { return renderer_; }
  SDL_Surface* surface() const { return surface_; }
  int width() const { return width_; }
  int height() const { return height_; }
  /// The pixel at (x, y) (window pixels from the top-left) after everything drawn so far;
  /// transparent black outside the surface.
  Color ReadPixel(int x, int y) const;

 private:
  OffscreenRenderer() = default;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  std::weak_ptr<RenderSystem*> owner_;
};

}  // namespace engine
