#include "engine/render/render_system.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <atomic>
#include <limits>
#include <mutex>
#include <typeinfo>

#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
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
      self_(std::make_shared<RenderSystem*>(this)) {
  printed_.list = std::make_unique<DrawList>();
  drawn_.list = std::make_unique<DrawList>();
}

RenderSystem::~RenderSystem() {
  *self_ = nullptr;
  // Whatever renderer is still bound may already be gone; it frees its own textures.
  texts_->Forget();
  sprites_->ForgetTextures();
}

void RenderSystem::BindRenderer(SDL_Renderer* renderer) {
  // Drawing again into the same renderer keeps the caches; only a switch empties them, as a
  // texture is usable only in the renderer that made it.
  if (renderer == bound_) return;
  texts_->Forget();
  sprites_->ForgetTextures();
  bound_ = renderer;
}

void RenderSystem::ReleaseRenderer(SDL_Renderer* renderer) {
  // The caches were emptied when the binding moved on, so destroying for any other renderer would
  // hit textures of the bound one.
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

namespace {

// `c` as a T, or null: dynamic_cast's answer remembered per concrete type. A handful of types
// exist in a run and every frame asks about every component, so a scan of their type_info
// addresses beats the hierarchy walk. Two type_info objects for one type (possible across
// shared libraries) only cost an extra entry, never a wrong answer.
template <class T>
T* As(Component* c) {
  if (!c) return nullptr;
  struct Known {
    const std::type_info* type;
    bool is;
  };
  static thread_local std::vector<Known> known;
  const std::type_info* type = &typeid(*c);
  for (const Known& k : known)
    if (k.type == type) return k.is ? static_cast<T*>(c) : nullptr;
  T* t = dynamic_cast<T*>(c);
  known.push_back({type, t != nullptr});
  return t;
}

}  // namespace

std::vector<Camera*> RenderSystem::cameras() const {
  std::vector<Camera*> out;
  // The type first: most components are not cameras, and whether one is active walks its
  // object's parents.
  for (Component* c : engine_.components()) {
    Camera* cam = As<Camera>(c);
    if (cam && cam->isActiveAndEnabled()) out.push_back(cam);
  }
  std::stable_sort(out.begin(), out.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return out;
}

Camera* RenderSystem::mainCamera() const {
  std::vector<Camera*> all = cameras();
  // The search runs in drawing order, so of several tagged cameras the one with the lowest depth
  // wins.
  for (Camera* cam : all) {
    if (cam->gameObject().tag == "MainCamera") return cam;
  }
  return all.empty() ? nullptr : all.front();
}

std::vector<Drawable*> RenderSystem::CollectDrawables() const {
  std::vector<Drawable*> out;
  for (Component* c : engine_.components()) {
    Drawable* d = As<Drawable>(c);
    if (d && d->isActiveAndEnabled()) out.push_back(d);
  }
  // Stable: equal orders keep creation order, later objects in front.
  std::stable_sort(out.begin(), out.end(), [](const Drawable* a, const Drawable* b) {
    return a->sortingOrder < b->sortingOrder;
  });
  return out;
}

namespace {
std::atomic<uint64_t> gTexturesMade{0};
// Textures made since a render system last took the list (FingerprintParts), for frames redrawn
// in part; past kMadeListed of them, only that there were too many.
constexpr size_t kMadeListed = 4096;
std::mutex gMadeMutex;
std::vector<uintptr_t> gMade;
bool gMadeOverflow = false;

struct Box {
  int x0, y0, x1, y1;
  int64_t Area() const { return static_cast<int64_t>(x1 - x0) * (y1 - y0); }
  Box Union(const Box& o) const {
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
  }
  bool Near(const Box& o, int gap) const {
    return x0 <= o.x1 + gap && o.x0 <= x1 + gap && y0 <= o.y1 + gap && o.y0 <= y1 + gap;
  }
};
}  // namespace

bool ChangedRects(const std::vector<DrawItem>& before, const std::vector<DrawItem>& after, int w,
                  int h, const std::vector<uintptr_t>& remade, std::vector<SDL_Rect>& out) {
  out.clear();
  // Each draw of `after` is matched with the first unmatched equal draw of `before`; a match must
  // come later in `before` than the previous one, so that matched draws keep their order.
  // `before` by key (equal keys in order); next[p] is how many of the draws whose key starts at
  // p are matched already.
  std::vector<std::pair<uint64_t, uint32_t>> byKey(before.size());
  for (size_t i = 0; i < before.size(); ++i) byKey[i] = {before[i].key, static_cast<uint32_t>(i)};
  std::sort(byKey.begin(), byKey.end());
  std::vector<uint32_t> next(byKey.size(), 0);
  std::vector<char> matched(before.size(), 0);
  std::vector<Box> boxes;
  auto add = [&](const DrawItem& d) {
    Box b{std::max(0, d.x0), std::max(0, d.y0), std::min(w, d.x1), std::min(h, d.y1)};
    if (b.x1 > b.x0 && b.y1 > b.y0) boxes.push_back(b);
  };
  size_t last = 0;
  bool any = false;
  for (const DrawItem& d : after) {
    const auto it = std::lower_bound(byKey.begin(), byKey.end(), std::pair{d.key, uint32_t{0}});
    const size_t p = static_cast<size_t>(it - byKey.begin());
    const bool fresh = d.texture && std::binary_search(remade.begin(), remade.end(), d.texture);
    if (!fresh && it != byKey.end() && it->first == d.key && p + next[p] < byKey.size() &&
        byKey[p + next[p]].first == d.key) {
      const size_t i = byKey[p + next[p]].second;
      // Same place too: a key covers the vertices, but not a texture's size.
      const DrawItem& o = before[i];
      if ((!any || i > last) && o.x0 == d.x0 && o.y0 == d.y0 && o.x1 == d.x1 && o.y1 == d.y1) {
        ++next[p];
        matched[i] = 1;
        last = i;
        any = true;
        continue;
      }
    }
    add(d);
  }
  for (size_t i = 0; i < before.size(); ++i)
    if (!matched[i]) add(before[i]);
  // Nearby boxes become one; a few boxes are left, or one.
  constexpr int kGap = 16;
  constexpr size_t kMaxRects = 4;
  std::vector<Box> merged;
  for (const Box& b : boxes) {
    Box cur = b;
    for (bool grew = true; grew;) {
      grew = false;
      for (size_t j = 0; j < merged.size(); ++j) {
        if (!cur.Near(merged[j], kGap)) continue;
        cur = cur.Union(merged[j]);
        merged.erase(merged.begin() + static_cast<std::ptrdiff_t>(j));
        grew = true;
        break;
      }
    }
    merged.push_back(cur);
  }
  while (merged.size() > kMaxRects) {
    size_t bi = 0, bj = 1;
    int64_t best = std::numeric_limits<int64_t>::max();
    for (size_t i = 0; i < merged.size(); ++i)
      for (size_t j = i + 1; j < merged.size(); ++j) {
        const int64_t waste =
            merged[i].Union(merged[j]).Area() - merged[i].Area() - merged[j].Area();
        if (waste < best) best = waste, bi = i, bj = j;
      }
    merged[bi] = merged[bi].Union(merged[bj]);
    merged.erase(merged.begin() + static_cast<std::ptrdiff_t>(bj));
  }
  int64_t area = 0;
  for (const Box& b : merged) area += b.Area();
  if (area * 10 > static_cast<int64_t>(w) * h * 6) return false;
  for (const Box& b : merged) out.push_back({b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0});
  return true;
}

void RenderSystem::NoteTextureMade(const void* texture) {
  gTexturesMade.fetch_add(1, std::memory_order_relaxed);
  std::lock_guard lock(gMadeMutex);
  if (gMade.size() < kMadeListed)
    gMade.push_back(reinterpret_cast<uintptr_t>(texture));
  else
    gMadeOverflow = true;
}

void RenderSystem::SceneLoaded() {
  // Anything drawn from now on is stamped with this frame or a later one, so a lower stamp means
  // it was not drawn since the load.
  sceneFrame_ = static_cast<uint64_t>(std::max(0L, engine_.time().frameCount()));
  releasePending_ = true;
}

void RenderSystem::Render(SDL_Renderer* renderer) {
  // What the target holds is no longer the frame RenderChanged drew last.
  drawnRenderer_ = nullptr;
  printedFresh_ = false;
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
  // Passing a fingerprint makes this pass create textures without painting; the value itself is
  // thrown away. Draw also sets the screen to the target's size, so rasters come out at the sizes
  // the window will ask for. The textures go with the target, while the kept pixels stay.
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
  printed_.list->Clear();
  Draw(renderer, &out.steady, &out.paced, &out.pace, printed_.list.get());
  printed_.w = engine_.screen().windowWidth();
  printed_.h = engine_.screen().windowHeight();
  printedFresh_ = renderer != nullptr;
  printedRenderer_ = renderer;
  {
    std::lock_guard lock(gMadeMutex);
    if (remade_.size() + gMade.size() > kMadeListed || gMadeOverflow) remadeOverflow_ = true;
    if (!remadeOverflow_) remade_.insert(remade_.end(), gMade.begin(), gMade.end());
    gMade.clear();
    gMadeOverflow = false;
  }
  std::sort(remade_.begin(), remade_.end());
  out.steady ^= gTexturesMade.load(std::memory_order_relaxed) * 0x9E3779B97F4A7C15ull;
  return out;
}

bool RenderSystem::RenderChanged(SDL_Renderer* renderer, std::vector<SDL_Rect>& rects, bool whole) {
  rects.clear();
  if (!renderer) return false;
  const bool fresh = printedFresh_ && printedRenderer_ == renderer;
  const bool comparable = !whole && fresh && !remadeOverflow_ && drawnRenderer_ == renderer &&
                          printed_.w == drawn_.w && printed_.h == drawn_.h;
  const bool partial = comparable && ChangedRects(drawn_.list->items, printed_.list->items,
                                                  printed_.w, printed_.h, remade_, rects);
  if (!fresh) {
    Render(renderer);
    return false;
  }
  // The draws the fingerprint kept are sent again: no drawable runs a second time.
  if (partial) {
    for (const SDL_Rect& r : rects) printed_.list->Replay(renderer, &r);
  } else {
    printed_.list->Replay(renderer, nullptr);
  }
  if (prepared_) {
    prepared_ = false;
    texts_->DropKeptPixels();
    sprites_->DropKeptPixels();
  }
  std::swap(drawn_, printed_);
  drawnRenderer_ = renderer;
  printedFresh_ = false;
  remade_.clear();
  remadeOverflow_ = false;
  return partial;
}

void RenderSystem::Draw(SDL_Renderer* renderer, uint64_t* fingerprint, uint64_t* paced,
                        double* pace, DrawList* list) {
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
  painter.ListInto(list);
  painter.SetClip(nullptr);
  // The letterbox (no rectangle: the whole target) or a camera's background.
  auto fill = [&](const SDL_Rect* r, Color c, SDL_BlendMode mode) {
    const SDL_Color sc{c.R8(), c.G8(), c.B8(), r ? c.A8() : Uint8{255}};
    if (fingerprint) {
      const SDL_Rect area = r ? *r : SDL_Rect{0, 0, w, h};
      const int words[8] = {area.x, area.y, area.w, area.h, c.R8(), c.G8(), c.B8(), c.A8()};
      uint64_t key = 0xF111 + static_cast<uint64_t>(mode);
      for (int word : words) key = (key ^ static_cast<uint32_t>(word)) * 0xBF58476D1CE4E5B9ull;
      *fingerprint = (*fingerprint ^ key) * 0xBF58476D1CE4E5B9ull;
      if (!list) return;
      DrawItem item{key, area.x, area.y, area.x + area.w, area.y + area.h};
      DrawList::Command command;
      command.kind = r ? DrawList::Command::Kind::kFill : DrawList::Command::Kind::kClear;
      command.rect = area;
      command.color = sc;
      command.blend = r ? mode : SDL_BLENDMODE_NONE;
      if (const Rect* clip = painter.clip()) {
        command.clipped = true;
        command.clip = {static_cast<int>(clip->x), static_cast<int>(clip->y),
                        static_cast<int>(clip->w), static_cast<int>(clip->h)};
        SDL_Rect within{};
        if (!SDL_IntersectRect(&area, &command.clip, &within)) return;
        item = {key, within.x, within.y, within.x + within.w, within.y + within.h};
      }
      list->items.push_back(item);
      list->commands.push_back(command);
      return;
    }
    SDL_SetRenderDrawBlendMode(renderer, mode);
    SDL_SetRenderDrawColor(renderer, sc.r, sc.g, sc.b, sc.a);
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
  // This counts as a drawn frame: pixels held since PrepareFirstFrame are taken or freed here, not
  // saved for the window.
  Render(target->sdl());
  return SaveScreenshot(target->sdl(), pngPath);
}

}  // namespace engine
