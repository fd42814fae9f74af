/*
 * Pairs an ARGB surface in memory with SDL's software renderer, so drawing and reading pixels back
 * need no window. Create returns an object only once both exist, and an early return frees
 * whatever was made. On destruction a living owner is told first, then the renderer goes before
 * the surface it draws into.
 */
#include "engine/render/offscreen_renderer.h"

#include <SDL2/SDL.h>

#include "engine/render/render_system.h"

namespace engine {

std::unique_ptr<OffscreenRenderer> OffscreenRenderer::Create(int width, int height,
                                                             std::weak_ptr<RenderSystem*> owner) {
  if (width < 1 || height < 1) {
    SDL_SetError("offscreen renderer needs a positive size, got %dx%d", width, height);
    return nullptr;
  }
  std::unique_ptr<OffscreenRenderer> out(new OffscreenRenderer());
  out->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!out->surface_) return nullptr;
  out->renderer_ = SDL_CreateSoftwareRenderer(out->surface_);
  if (!out->renderer_) return nullptr;
  out->width_ = width;
  out->height_ = height;
  out->owner_ = std::move(owner);
  SDL_SetRenderDrawBlendMode(out->renderer_, SDL_BLENDMODE_BLEND);
  return out;
}

OffscreenRenderer::~OffscreenRenderer() {
  if (auto owner = owner_.lock(); owner && *owner && renderer_)
    (*owner)->ReleaseRenderer(renderer_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
}

Color OffscreenRenderer::ReadPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return colors::kClear;
  // SDL may still hold queued draw calls, so they are flushed before the pixels are read. Rows are
  // stepped by pitch, which can exceed width * 4 bytes.
  SDL_RenderFlush(renderer_);
  auto* row = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch;
  uint32_t pixel = reinterpret_cast<const uint32_t*>(row)[x];
  uint8_t r, g, b, a;
  SDL_GetRGBA(pixel, surface_->format, &r, &g, &b, &a);
  return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

}  // namespace engine
