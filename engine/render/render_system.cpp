#include "engine/render/render_system.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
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
  DropLayers(false);
  // Whatever renderer is still bound may already be gone; it frees its own textures.
  texts_->Forget();
  sprites_->ForgetTextures();
}

void RenderSystem::BindRenderer(SDL_Renderer* renderer) {
  if (renderer == bound_) return;
  DropLayers(false);
  texts_->Forget();
  sprites_->ForgetTextures();
  bound_ = renderer;
}

void RenderSystem::ReleaseRenderer(SDL_Renderer* renderer) {
  if (!renderer || renderer != bound_) return;
  DropLayers(true);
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

/// Mixes whole numbers into a fingerprint.
void MixWords(uint64_t& h, std::initializer_list<int64_t> words) {
  for (int64_t word : words) h = (h ^ static_cast<uint64_t>(word)) * 0xBF58476D1CE4E5B9ull;
}

/// A layer costs a copy of its area; below this many drawables it does not pay.
constexpr size_t kMinLayerDrawables = 2;
}  // namespace

void RenderSystem::DropLayers(bool destroy) {
  for (StillLayer& layer : layers_) {
    if (destroy && layer.texture) SDL_DestroyTexture(layer.texture);
  }
  layers_.clear();
}

void RenderSystem::DrawCamera(Painter& painter, SDL_Renderer* renderer, Camera& cam,
                              const std::vector<Drawable*>& drawables, StillLayer* layer) {
  const Rect clip = cam.windowClipRect();
  const SDL_Rect area{static_cast<int>(clip.x), static_cast<int>(clip.y), static_cast<int>(clip.w),
                      static_cast<int>(clip.h)};
  const Affine2 toWindow = cam.WorldToWindowTransform();
  std::vector<Drawable*> mine;
  for (Drawable* d : drawables) {
    unsigned bit = static_cast<unsigned>(d->gameObject().layer);
    if (bit < 32 && ((cam.cullingMask >> bit) & 1u)) mine.push_back(d);
  }
  auto drawRange = [&](Painter& p, size_t from, size_t to) {
    for (size_t i = from; i < to; ++i) {
      // Each drawable starts from the camera's state, whatever the previous one left behind.
      p.SetTransform(toWindow);
      p.SetTint(colors::kWhite);
      p.SetYUp(true);
      mine[i]->Draw(p);
      if (!p.clip() || *p.clip() != clip) p.SetClip(&clip);
    }
  };
  auto background = [&] {
    // A fingerprint has the background from Draw.
    if (!cam.clearBackground || !painter.drawing()) return;
    const Color c = cam.backgroundColor;
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, c.R8(), c.G8(), c.B8(), c.A8());
    SDL_RenderFillRect(renderer, &area);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    CountPixels(static_cast<uint64_t>(area.w) * static_cast<uint64_t>(area.h));
  };
  painter.SetClip(&clip);
  if (!layer) {
    background();
    drawRange(painter, 0, mine.size());
    return;
  }

  // What each drawable would send, as a running fingerprint: a drawable whose fingerprint and
  // everything's before it are as in the last frame draws the same pixels again.
  std::vector<uint64_t> prints(mine.size());
  {
    Painter print(renderer, *this);
    uint64_t h = 0x1A7E;
    MixWords(h, {area.x, area.y, area.w, area.h, cam.clearBackground, cam.backgroundColor.R8(),
                 cam.backgroundColor.G8(), cam.backgroundColor.B8(), cam.backgroundColor.A8()});
    print.FingerprintInto(&h);
    print.SetClip(&clip);
    for (size_t i = 0; i < mine.size(); ++i) {
      drawRange(print, i, i + 1);
      prints[i] = h;
    }
  }
  size_t still = 0;
  while (still < prints.size() && still < layer->lastPrints.size() &&
         prints[still] == layer->lastPrints[still])
    ++still;
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer, &w, &h);
  const bool fits = layer->texture && layer->width == w && layer->height == h;
  const bool reusable = fits && layer->count > 0 && layer->count <= prints.size() &&
                        prints[layer->count - 1] == layer->print;
  // A run that stood still over two frames is worth a layer; one that keeps changing is not.
  const bool rebuild = !reusable && still >= kMinLayerDrawables && still == layer->lastStill;
  layer->lastPrints = std::move(prints);
  layer->lastStill = still;
  if (!reusable && !rebuild) {
    background();
    drawRange(painter, 0, mine.size());
    return;
  }
  if (rebuild) {
    if (!fits) {
      if (layer->texture) SDL_DestroyTexture(layer->texture);
      layer->texture =
          SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
      layer->width = w;
      layer->height = h;
      if (layer->texture) {
        SDL_SetTextureBlendMode(layer->texture, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(layer->texture, SDL_ScaleModeNearest);
      }
    }
    if (!layer->texture || SDL_SetRenderTarget(renderer, layer->texture) != 0) {
      layer->count = 0;
      background();
      drawRange(painter, 0, mine.size());
      return;
    }
    // Switching targets resets the clip: set it again on both sides.
    painter.SetClip(&clip);
    background();
    drawRange(painter, 0, still);
    SDL_SetRenderTarget(renderer, nullptr);
    painter.SetClip(&clip);
    layer->count = still;
    layer->print = layer->lastPrints[still - 1];
    ++stats_.layersBuilt;
  } else {
    ++stats_.layersReused;
  }
  SDL_RenderCopy(renderer, layer->texture, &area, &area);
  const uint64_t copied = static_cast<uint64_t>(area.w) * static_cast<uint64_t>(area.h);
  CountPixels(copied);
  stats_.layerPixels += copied;
  drawRange(painter, layer->count, mine.size());
}

void RenderSystem::NoteTextureMade() {
  gTexturesMade.fetch_add(1, std::memory_order_relaxed);
}

void RenderSystem::SceneLoaded() {
  sceneFrame_ = static_cast<uint64_t>(std::max(0L, engine_.time().frameCount()));
  releasePending_ = true;
}

void RenderSystem::Render(SDL_Renderer* renderer) {
  Draw(renderer, nullptr);
  if (std::getenv("RECESS_DRAW_STATS"))
    std::fprintf(stderr, "draw: %.2f screens (%.2f from still layers), %d layers reused, %d built\n",
                 static_cast<double>(stats_.pixels) / std::max(1, stats_.windowPixels),
                 static_cast<double>(stats_.layerPixels) / std::max(1, stats_.windowPixels),
                 stats_.layersReused, stats_.layersBuilt);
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
  // Still layers only pay in a window that keeps drawing; a fingerprint draws nothing, and
  // another renderer (an offscreen one) has textures of its own.
  const bool layered = !fingerprint && renderer == bound_ && SDL_RenderTargetSupported(renderer);
  std::vector<Camera*> all = cameras();
  if (layered) {
    // One layer per camera, kept in the cameras' order; a camera that went loses its layer.
    std::vector<StillLayer> kept;
    for (Camera* cam : all) {
      auto it = std::find_if(layers_.begin(), layers_.end(),
                             [cam](const StillLayer& l) { return l.camera == cam; });
      if (it != layers_.end()) {
        kept.push_back(std::move(*it));
        it->texture = nullptr;
      } else {
        kept.push_back({.camera = cam});
      }
    }
    for (StillLayer& gone : layers_)
      if (gone.texture) SDL_DestroyTexture(gone.texture);
    layers_ = std::move(kept);
  }
  for (size_t i = 0; i < all.size(); ++i) {
    Camera* cam = all[i];
    Rect clip = cam->windowClipRect();
    if (clip.w <= 0.0f || clip.h <= 0.0f) continue;
    if (fingerprint) {
      painter.SetClip(&clip);
      if (cam->clearBackground) {
        SDL_Rect r{static_cast<int>(clip.x), static_cast<int>(clip.y), static_cast<int>(clip.w),
                   static_cast<int>(clip.h)};
        fill(&r, cam->backgroundColor, SDL_BLENDMODE_NONE);
      }
    }
    DrawCamera(painter, renderer, *cam, drawables, layered ? &layers_[i] : nullptr);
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
