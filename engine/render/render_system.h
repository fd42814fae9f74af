// PLACEHOLDER: to be replaced by the real module.
#pragma once

struct SDL_Renderer;
namespace engine {
class Engine;
class RenderSystem {
 public:
  explicit RenderSystem(Engine& engine) : engine_(engine) {}
  void Render(SDL_Renderer*) {}
 private:
  [[maybe_unused]] Engine& engine_;
};
}  // namespace engine
