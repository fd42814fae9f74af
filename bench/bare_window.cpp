// The floor every windowed figure is read against: the least a program on this machine pays to
// open a window like the game's (540×960, SDL's GL renderer) and to show a still frame at 60 Hz.
//
//   bare_window [--events FILE] [--seconds S]
//
// It writes the line "first frame presented" to FILE (a JSON line, as the game's event log does)
// once its first frame is on screen, then redraws the same frame every 1/60 s until S seconds have
// passed (forever without --seconds) or the window is closed.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
  std::string events;
  double seconds = -1.0;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--events") && i + 1 < argc) {
      events = argv[++i];
    } else if (!std::strcmp(argv[i], "--seconds") && i + 1 < argc) {
      seconds = std::atof(argv[++i]);
    } else {
      std::fprintf(stderr, "bare_window: unknown option %s\n", argv[i]);
      return 2;
    }
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "bare_window: cannot start video: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window =
      SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_OPENGL);
  SDL_Renderer* renderer =
      window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
  if (!renderer) {
    std::fprintf(stderr, "bare_window: cannot open a window: %s\n", SDL_GetError());
    return 1;
  }
  const Uint64 freq = SDL_GetPerformanceFrequency();
  const Uint64 start = SDL_GetPerformanceCounter();
  bool first = true;
  for (bool quit = false; !quit;) {
    const Uint64 frameStart = SDL_GetPerformanceCounter();
    for (SDL_Event ev; SDL_PollEvent(&ev);)
      if (ev.type == SDL_QUIT) quit = true;
    SDL_SetRenderDrawColor(renderer, 0x7B, 0xD3, 0x89, 0xFF);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    if (first && !events.empty()) {
      if (FILE* f = std::fopen(events.c_str(), "a")) {
        std::fputs("{\"kind\":\"log\",\"text\":\"first frame presented\"}\n", f);
        std::fclose(f);
      }
    }
    first = false;
    const Uint64 now = SDL_GetPerformanceCounter();
    if (seconds >= 0.0 && static_cast<double>(now - start) / static_cast<double>(freq) >= seconds)
      break;
    const double spent = static_cast<double>(now - frameStart) / static_cast<double>(freq);
    if (spent < 1.0 / 60.0) SDL_Delay(static_cast<Uint32>((1.0 / 60.0 - spent) * 1000.0));
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
