// recess_render_icon SVG SIZE PNG: draws the SVG at SIZE x SIZE pixels into a PNG with the same
// rasteriser the game draws its art with (SDL_image's), for the icon theme's fixed sizes. The
// output is a function of its input alone, so a package build stays reproducible.
#include <SDL.h>
#include <SDL_image.h>

#include <charconv>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: recess_render_icon SVG SIZE PNG\n");
    return 2;
  }
  int size = 0;
  const char* end = argv[2] + std::strlen(argv[2]);
  auto [last, error] = std::from_chars(argv[2], end, size);
  if (error != std::errc() || last != end || size < 1 || size > 4096) {
    std::fprintf(stderr, "recess_render_icon: size '%s' is not a number from 1 to 4096\n", argv[2]);
    return 2;
  }
  SDL_RWops* in = SDL_RWFromFile(argv[1], "rb");
  if (in == nullptr) {
    std::fprintf(stderr, "recess_render_icon: cannot open %s: %s\n", argv[1], SDL_GetError());
    return 1;
  }
  SDL_Surface* image = IMG_LoadSizedSVG_RW(in, size, size);
  SDL_RWclose(in);
  if (image == nullptr) {
    std::fprintf(stderr, "recess_render_icon: cannot draw %s: %s\n", argv[1], SDL_GetError());
    return 1;
  }
  bool saved = IMG_SavePNG(image, argv[3]) == 0;
  if (!saved)
    std::fprintf(stderr, "recess_render_icon: cannot write %s: %s\n", argv[3], SDL_GetError());
  SDL_FreeSurface(image);
  return saved ? 0 : 1;
}
