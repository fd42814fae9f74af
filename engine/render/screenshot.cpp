#include "engine/render/screenshot.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

namespace engine {

bool SaveRendererPng(SDL_Renderer* renderer, const std::string& pngPath, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  int w = 0, h = 0;
  if (!renderer || SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) {
    return fail("no renderer to read");
  }
  // RGB only: the frame is opaque, and an alpha channel would make viewers show the letterbox
  // of a transparent target as a checkerboard.
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
  if (!shot) return fail(SDL_GetError());
  bool ok = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB24, shot->pixels,
                                 shot->pitch) == 0;
  ok = ok && IMG_SavePNG(shot, pngPath.c_str()) == 0;
  std::string why = ok ? std::string() : SDL_GetError();
  SDL_FreeSurface(shot);
  return ok || fail(why);
}

}  // namespace engine
