// What the page around the game (web/shell.js) tells it: the browser's back button and the page
// being hidden or shown, as the SDL events a phone's back key and the app's background and
// foreground give (sdl_backend.cpp translates them).
#include <SDL.h>
#include <emscripten.h>

#include <initializer_list>
#include <string>

#include "engine/backend/backend.h"
#include "engine/engine.h"
#include "engine/render/screen.h"
#include "engine/ui/ui_system.h"

// web/library.js: pulls in what SDL's JavaScript needs.
extern "C" void recess_page_library();

namespace engine {
namespace {
Engine* g_engine = nullptr;
}  // namespace

void AttachPage(Engine& engine) {
  g_engine = &engine;
  recess_page_library();
}

}  // namespace engine

extern "C" {

EMSCRIPTEN_KEEPALIVE void recess_web_back() {
  for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
    SDL_Event ev{};
    ev.type = type;
    ev.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    ev.key.keysym.sym = SDLK_AC_BACK;
    ev.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
    SDL_PushEvent(&ev);
  }
}

/// Where button `id` is, for the browser tests' taps: "x y clickable" with x and y its centre as
/// fractions of the page's canvas, or "" for a button that is not there now. Valid until the
/// next call.
EMSCRIPTEN_KEEPALIVE const char* recess_web_button(const char* id) {
  static std::string answer;
  answer.clear();
  if (!engine::g_engine || !id) return answer.c_str();
  engine::UISystem& ui = engine::g_engine->ui();
  engine::Button* button = ui.FindButton(id);
  if (!button) return answer.c_str();
  const engine::Vec2 f =
      engine::g_engine->screen().ScreenToWindowFraction(ui.ScreenCenter(*button));
  answer =
      std::to_string(f.x) + " " + std::to_string(f.y) + (ui.IsClickable(*button) ? " 1" : " 0");
  return answer.c_str();
}

EMSCRIPTEN_KEEPALIVE void recess_web_visible(int visible) {
  SDL_Event ev{};
  ev.type = visible ? SDL_APP_DIDENTERFOREGROUND : SDL_APP_WILLENTERBACKGROUND;
  SDL_PushEvent(&ev);
}
}
