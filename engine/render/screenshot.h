// Reading a renderer's pixels back into a PNG file: the one way the engine writes screenshots,
// on screen and headless alike.
#pragma once

#include <string>

struct SDL_Renderer;

namespace engine {

/// Writes what `renderer` holds now (call after drawing, before presenting) as an RGB PNG at
/// `pngPath`. Returns false when the pixels cannot be read or the file cannot be written; `error`
/// (when given) then says why. The folder must exist.
bool SaveRendererPng(SDL_Renderer* renderer, const std::string& pngPath,
                     std::string* error = nullptr);

}  // namespace engine
