#include "engine/render/render_system.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <atomic>
#include <limits>

#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/render/drawable.h"
#include "engine/render/fonts.h"
#include "engine/render/offscreen_renderer.h"
#include "engine/render/screenshot.h"
#include "engine/render/sprites.h"
#include "engine/render/text_cache.h"
#include "engine/ui/ui_system.h"

namespace engine {

RenderSystem::RenderSystem(Engine& engine)
    : engine_(engine),
      fonts_(std::make_unique<Fonts>(engine)),
      texts_(std::make_unique<TextCache>(*fonts_)),
      sprites_(std::make_unique<Sprites>(engine)),
      self_(std::make_shared<RenderSystem*>(this)) {}

RenderSystem::~RenderSystem() {
  *self_ = nullptr;
  // Whatever renderer is still bound may already be gone; it frees its own textures.
  texts_->Forget();
  sprites_->ForgetTextures();
}

void RenderSystem::BindRenderer(SDL_Renderer* renderer) {
  if (renderer == bound_) return;
  texts_->Forget();
  sprites_->ForgetTextures();
  bound_ = renderer;
}

void RenderSystem::ReleaseRenderer(SDL_Renderer* renderer) {
  if (!renderer || renderer != bound_) return;
  texts_->DestroyTextures();
  sprites_->DestroyTextures();
  bound_ = nullptr;
}

Sprite RenderSystem::LoadSprite(const std::string& name) {
  return sprites_->Load(name);
}

Sprite RenderSystem::SpriteFromSvg(const std::string& key, std::string_view svgText) {
  return sprites_->FromSvg(key, svgText);
}

std::vector<Camera*> RenderSystem::cameras() const {
  std::vector<Camera*> out;
  for (Component* c : engine_.components()) {
    if (!c || !c->isActiveAndEnabled()) continue;
    if (auto* cam = dynamic_cast<Camera*>(c)) out.push_back(cam);
  }
  std::stable_sort(out.begin(), out.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return out;
}

Camera* RenderSystem::mainCamera() const {
  std::vector<Camera*> all = cameras();
  for (Camera* cam : all) {
    if (cam->gameObject().tag == "MainCamera") return cam;
  }
  return all.empty() ? nullptr : all.front();
}

std::vector<Drawable*> RenderSystem::CollectDrawables() const {
  std::vector<Drawable*> out;
  for (Component* c : engine_.components()) {
    if (!c || !c->isActiveAndEnabled()) continue;
    if (auto* d = dynamic_cast<Drawable*>(c)) out.push_back(d);
  }
  // Stable: equal orders keep creation order, later objects in front.
  std::stable_sort(out.begin(), out.end(), [](const Drawable* a, const Drawable* b) {
    return a->sortingOrder < b->sortingOrder;
  });
  return out;
}

namespace {
std::atomic<uint64_t> gTexturesMade{0};
}  // namespace

void RenderSystem::NoteTextureMade() {
  gTexturesMade.fetch_add(1, std::memory_order_relaxed);
}

void RenderSystem::SceneLoaded() {
  sceneFrame_ = static_cast<uint64_t>(std::max(0L, engine_.time().frameCount()));
  releasePending_ = true;
}

void RenderSystem::Render(SDL_Renderer* renderer) {
  Draw(renderer, nullptr);
  // Whatever was prepared and not taken by now will not be.
  if (prepared_) {
    prepared_ = false;
    texts_->DropKeptPixels();
    sprites_->DropKeptPixels();
  }
}

void RenderSystem::PrepareFirstFrame(int width, int height) {
  std::unique_ptr<OffscreenRenderer> target = CreateOffscreen(width, height);
  if (!target) return;  // only a head start: the window rasterises on its own
  texts_->SetKeepPixels(true);
  sprites_->SetKeepPixels(true);
  uint64_t ignored = 0;
  Draw(target->sdl(), &ignored);
  texts_->SetKeepPixels(false);
  sprites_->SetKeepPixels(false);
  prepared_ = true;
}

uint64_t RenderSystem::Fingerprint(SDL_Renderer* renderer) {
  uint64_t fingerprint = 0x5EED;
  Draw(renderer, &fingerprint);
  // Mixed in last: textures made during this very pass count too.
  return fingerprint ^ (gTexturesMade.load(std::memory_order_relaxed) * 0x9E3779B97F4A7C15ull);
}

RenderSystem::FramePrint RenderSystem::FingerprintParts(SDL_Renderer* renderer) {
  FramePrint out{0x5EED, 0x9ACE, std::numeric_limits<double>::infinity()};
  Draw(renderer, &out.steady, &out.paced, &out.pace);
  out.steady ^= gTexturesMade.load(std::memory_order_relaxed) * 0x9E3779B97F4A7C15ull;
  return out;
}

void RenderSystem::Draw(SDL_Renderer* renderer, uint64_t* fingerprint, uint64_t* paced,
                        double* pace) {
  if (!renderer) return;
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer, &w, &h) == 0 && w > 0 && h > 0 &&
      (w != engine_.screen().windowWidth() || h != engine_.screen().windowHeight())) {
    engine_.screen().SetWindowSize(w, h);
  }
  const uint64_t frame = static_cast<uint64_t>(std::max(0L, engine_.time().frameCount()));
  // Half a second into a new scene, whatever it has not drawn belonged to the old ones.
  constexpr uint64_t kSettleFrames = 30;
  if (releasePending_ && renderer == bound_ && frame >= sceneFrame_ + kSettleFrames) {
    releasePending_ = false;
    texts_->ReleaseUnusedSince(sceneFrame_);
    sprites_->ReleaseUnusedSince(sceneFrame_);
  }
  texts_->SetFrame(frame);
  sprites_->SetFrame(frame);
  if (!fingerprint) stats_ = {.windowPixels = w * h};
  Painter painter(renderer, *this);
  painter.FingerprintInto(fingerprint);
  painter.PacedInto(paced, pace);
  painter.SetClip(nullptr);
  // The letterbox (no rectangle: the whole target) or a camera's background.
  auto fill = [&](const SDL_Rect* r, Color c, SDL_BlendMode mode) {
    if (fingerprint) {
      const SDL_Rect area = r ? *r : SDL_Rect{0, 0, w, h};
      const int words[8] = {area.x, area.y, area.w, area.h, c.R8(), c.G8(), c.B8(), c.A8()};
      for (int word : words) {
        *fingerprint = (*fingerprint ^ static_cast<uint32_t>(word)) * 0xBF58476D1CE4E5B9ull;
      }
      return;
    }
    SDL_SetRenderDrawBlendMode(renderer, mode);
    SDL_SetRenderDrawColor(renderer, c.R8(), c.G8(), c.B8(), r ? c.A8() : 255);
    if (r)
      SDL_RenderFillRect(renderer, r);
    else
      SDL_RenderClear(renderer);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  };
  fill(nullptr, letterboxColor, SDL_BLENDMODE_BLEND);

  std::vector<Drawable*> drawables = CollectDrawables();
  for (Camera* cam : cameras()) {
    Rect clip = cam->windowClipRect();
    if (clip.w <= 0.0f || clip.h <= 0.0f) continue;
    painter.SetClip(&clip);
    if (cam->clearBackground) {
      SDL_Rect r{static_cast<int>(clip.x), static_cast<int>(clip.y), static_cast<int>(clip.w),
                 static_cast<int>(clip.h)};
      fill(&r, cam->backgroundColor, SDL_BLENDMODE_NONE);
    }
    Affine2 toWindow = cam->WorldToWindowTransform();
    for (Drawable* d : drawables) {
      unsigned layer = static_cast<unsigned>(d->gameObject().layer);
      if (layer >= 32 || !((cam->cullingMask >> layer) & 1u)) continue;
      // Each drawable starts from the camera's state, whatever the previous one left behind.
      painter.SetTransform(toWindow);
      painter.SetTint(colors::kWhite);
      painter.SetYUp(true);
      d->Draw(painter);
      if (!painter.clip() || *painter.clip() != clip) painter.SetClip(&clip);
    }
  }

  Rect game = engine_.screen().gameRect();
  painter.SetClip(&game);
  painter.SetTransform(engine_.screen().CanvasToWindowTransform());
  painter.SetTint(colors::kWhite);
  painter.SetYUp(false);
  engine_.ui().Draw(painter);
  painter.SetClip(nullptr);
}

bool RenderSystem::SaveScreenshot(SDL_Renderer* renderer, const std::string& pngPath) {
  std::string why;
  if (SaveRendererPng(renderer, pngPath, &why)) return true;
  engine_.ReportError("screenshot " + pngPath + ": " + why);
  return false;
}

std::unique_ptr<OffscreenRenderer> RenderSystem::CreateOffscreen(int width, int height) {
  auto out = OffscreenRenderer::Create(width, height, self_);
  if (!out) engine_.ReportError(std::string("offscreen renderer: ") + SDL_GetError());
  return out;
}

bool RenderSystem::SaveOffscreenScreenshot(const std::string& pngPath) {
  auto target = CreateOffscreen(engine_.screen().windowWidth(), engine_.screen().windowHeight());
  if (!target) return false;
  Render(target->sdl());
  return SaveScreenshot(target->sdl(), pngPath);
}

}  // namespace engine
