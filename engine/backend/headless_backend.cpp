/*
 * Supplies frames without a window: every frame lasts the same fixed time, no device events arrive
 * and nothing waits, so a run goes as fast as the machine allows. Drawing lands in an in-memory
 * surface, created when renderer() is first asked for, and a screenshot reads its pixels from
 * there.
 */
#include <SDL.h>

#include "engine/backend/backend.h"
#include "engine/core/time.h"

namespace engine {
namespace {

class HeadlessBackend final : public Backend {
 public:
  explicit HeadlessBackend(const BackendSettings& s) : width_(s.width), height_(s.height) {}
  ~HeadlessBackend() override {
    // The software renderer draws into surface_, so it is destroyed before the surface is freed.
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
  }

  bool headless() const override { return true; }
  double BeginFrame() override { return 1.0 / 60.0; }
  void PollEvents(std::vector<InputEvent>&) override {}
  SDL_Renderer* renderer() override {
    if (!renderer_) {
      surface_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888);
      if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
      if (renderer_) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    }
    return renderer_;
  }
  void Present() override {}
  void WaitForNextFrame(double) override {}
  PadHub& pads() override { return pads_; }
  int width() const override { return width_; }
  int height() const override { return height_; }

 private:
  int width_, height_;
  PadHub pads_{true};
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
};

}  // namespace

std::unique_ptr<Backend> MakeHeadlessBackend(const BackendSettings& settings) {
  return std::make_unique<HeadlessBackend>(settings);
}

}  // namespace engine
