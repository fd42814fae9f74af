/*
 * Turns art into SDL textures on demand. Load, FromSvg and FromPixels register a shared asset in
 * byKey_, and an SVG document must first pass a small trial raster in Assign. Texture then derives
 * a raster size from the drawn size and serves it from rasters_, from pixels in kept_, or by
 * rasterising anew; pixel sprites go through PixelTexture instead. useClock_ orders one sprite's
 * rasters for eviction, while frame_ decides what ReleaseUnusedSince destroys. A failure is
 * remembered in the asset or its raster entry, so drawing does not repeat the work or the report.
 */
#include "engine/render/sprites.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

#include "engine/assets/assets.h"
#include "engine/engine.h"
#include "engine/platform/lazy_libraries.h"
#include "engine/render/art_probe_cache.h"
#include "engine/render/render_system.h"

namespace engine {

namespace {

// Upper bound in pixels for a raster's width and height, and for the pictures FromPixels accepts.
constexpr int kMaxRasterSide = 4096;
// 16 MiB. Load compares the file size with this before it allocates the text.
constexpr std::streamoff kMaxSvgBytes = 16 << 20;

// The name is pasted into a path by AssetPath, so it has to stay below the art folder: "ui/button"
// passes, while "../x", "ui//x" and "/x" fail.
bool IsSafeAssetName(const std::string& name) {
  // A trailing slash needs its own test, because getline yields no empty last part for "ui/".
  if (name.empty() || name.front() == '/' || name.back() == '/') return false;
  for (char ch : name) {
    bool ok = std::isalnum(static_cast<unsigned char>(ch)) || ch == '_' || ch == '-' || ch == '.' ||
              ch == '/';
    if (!ok) return false;
  }
  std::stringstream parts(name);
  std::string part;
  while (std::getline(parts, part, '/')) {
    if (part.empty() || part == "." || part == "..") return false;
  }
  return true;
}

// ---- the root element's declared size ----------------------------------------------------------

std::string_view RootTag(std::string_view svg) {
  for (size_t at = svg.find("<svg"); at != std::string_view::npos; at = svg.find("<svg", at + 1)) {
    char next = at + 4 < svg.size() ? svg[at + 4] : '\0';
    // Rejects longer element names that merely begin with "<svg"; the search then goes on behind
    // them.
    if (next != '>' && !std::isspace(static_cast<unsigned char>(next))) continue;
    size_t end = svg.find('>', at);
    return svg.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
  }
  return {};
}

std::optional<std::string> Attribute(std::string_view tag, std::string_view name) {
  for (size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
    // The name must follow white space, so that looking for "width" does not stop at
    // "stroke-width".
    if (at == 0 || !std::isspace(static_cast<unsigned char>(tag[at - 1]))) continue;
    size_t eq = at + name.size();
    while (eq < tag.size() && std::isspace(static_cast<unsigned char>(tag[eq]))) ++eq;
    if (eq >= tag.size() || tag[eq] != '=') continue;
    size_t q = eq + 1;
    while (q < tag.size() && std::isspace(static_cast<unsigned char>(tag[q]))) ++q;
    if (q >= tag.size() || (tag[q] != '"' && tag[q] != '\'')) continue;
    size_t close = tag.find(tag[q], q + 1);
    if (close == std::string_view::npos) return std::nullopt;
    return std::string(tag.substr(q + 1, close - q - 1));
  }
  return std::nullopt;
}

// A length in SVG pixels (96 per inch, as the rasteriser reads it); percentages have no size.
std::optional<float> Length(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  char* end = nullptr;
  float v = std::strtof(text->c_str(), &end);
  // Written as !(v > 0) so that NaN is refused along with zero and negative lengths.
  if (end == text->c_str() || !(v > 0.0f)) return std::nullopt;
  std::string unit(end);
  unit.erase(std::remove_if(unit.begin(), unit.end(), [](char c) { return std::isspace(c); }),
             unit.end());
  if (unit.empty() || unit == "px") return v;
  if (unit == "pt") return v * 96.0f / 72.0f;
  if (unit == "pc") return v * 16.0f;
  if (unit == "in") return v * 96.0f;
  if (unit == "cm") return v * 96.0f / 2.54f;
  if (unit == "mm") return v * 96.0f / 25.4f;
  // Units such as "%" or "em" end here, which lets DeclaredSize fall back on the viewBox.
  return std::nullopt;
}

// Takes "0 0 24 12" and "0,0,24,12" alike and returns 24×12; the origin is parsed only to reach
// the size.
std::optional<Vec2> ViewBoxSize(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  std::string s = *text;
  std::replace(s.begin(), s.end(), ',', ' ');
  std::istringstream in(s);
  float x, y, w, h;
  if (!(in >> x >> y >> w >> h) || !(w > 0.0f) || !(h > 0.0f)) return std::nullopt;
  return Vec2{w, h};
}

std::optional<Vec2> DeclaredSize(std::string_view svg) {
  std::string_view tag = RootTag(svg);
  if (tag.empty()) return std::nullopt;
  std::optional<float> w = Length(Attribute(tag, "width"));
  std::optional<float> h = Length(Attribute(tag, "height"));
  std::optional<Vec2> box = ViewBoxSize(Attribute(tag, "viewBox"));
  if (w && h) return Vec2{*w, *h};
  // One missing side follows from the viewBox proportions: width 48 with a 24×12 box gives a
  // height of 48 * 12 / 24 = 24.
  if (box && w) return Vec2{*w, *w * box->y / box->x};
  if (box && h) return Vec2{*h * box->x / box->y, *h};
  // Reached with neither side usable, or with one side and no box; in the second case the result
  // is empty.
  return box;
}

SDL_Surface* Rasterise(const std::string& svg, int w, int h) {
  // SDL_image crashes on empty input and leaks on text it cannot parse: only documents with an
  // <svg> element go to it.
  if (RootTag(svg).empty()) return nullptr;
  // Without SDL_image no document can be drawn: the art is reported as unusable.
  if (!LoadLazyLibrary(LazyLibrary::kSdlImage)) return nullptr;
  // The stream reads straight from the string's memory without a copy, so svg has to outlive the
  // load. The loader leaves the stream open, hence the explicit close.
  SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
  if (!rw) return nullptr;
  SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, w, h);
  SDL_RWclose(rw);
  if (surface && (surface->w <= 0 || surface->h <= 0)) {
    SDL_FreeSurface(surface);
    return nullptr;
  }
  return surface;
}

}  // namespace

Sprites::Sprites(Engine& engine) : engine_(engine) {}

// Textures are forgotten rather than destroyed, since their renderer may already be gone and SDL
// frees them with it. Kept surfaces belong to no renderer and must be freed here.
Sprites::~Sprites() {
  ForgetTextures();
  DropKeptPixels();
}

void Sprites::DropKeptPixels() {
  for (auto& [key, surface] : kept_) SDL_FreeSurface(surface);
  kept_.clear();
}

std::string Sprites::AssetPath(const std::string& name) const {
  return engine_.assets().root() + "/art/" + name + ".svg";
}

Sprite Sprites::Load(const std::string& name) {
  if (auto it = byKey_.find(name); it != byKey_.end()) return it->second;
  auto asset = std::make_shared<SpriteAsset>();
  asset->key = name;
  // Registered before any check, so a name that fails is also found next time: it is reported once
  // and keeps returning the same invalid asset.
  byKey_[name] = asset;
  if (!IsSafeAssetName(name)) {
    engine_.ReportError("sprite '" + name + "': not a valid asset name");
    return asset;
  }
  std::string path = AssetPath(name);
  // Opened at the end so that tellg gives the size; the seek back to the start must come before
  // the read.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
  if (size < 0 || size > kMaxSvgBytes) {
    engine_.ReportError("sprite '" + name + "': cannot read " + path);
    return asset;
  }
  std::string text(static_cast<size_t>(size), '\0');
  in.seekg(0);
  in.read(text.data(), size);
  if (!in) {
    engine_.ReportError("sprite '" + name + "': cannot read " + path);
    return asset;
  }
  Assign(*asset, std::move(text), "sprite '" + name + "' (" + path + ")");
  return asset;
}

Sprite Sprites::FromSvg(const std::string& key, std::string_view svgText) {
  // The prefix separates these keys from the "pixels:" keys and from file names in the one shared
  // map.
  std::string fullKey = "svg:" + key;
  if (auto it = byKey_.find(fullKey); it != byKey_.end()) {
    Sprite& known = it->second;
    // Assign stores the text even when it is unusable, so passing the same broken document again
    // returns here without a second report.
    if (known->svg == svgText) return known;
    // Must happen before the new text is assigned: cached textures still show the old picture, and
    // a failed flag would block the new one.
    DropRasters(*known);
    Assign(*known, std::string(svgText), "sprite '" + fullKey + "'");
    return known;
  }
  auto asset = std::make_shared<SpriteAsset>();
  asset->key = fullKey;
  byKey_[fullKey] = asset;
  Assign(*asset, std::string(svgText), "sprite '" + fullKey + "'");
  return asset;
}

Sprite Sprites::FromPixels(const std::string& key, int width, int height,
                           std::span<const uint8_t> rgba) {
  std::string fullKey = "pixels:" + key;
  // Creates an empty slot for a new key. For a known key the asset object is reused, so holders of
  // the sprite see the new picture.
  Sprite& slot = byKey_[fullKey];
  if (!slot) {
    slot = std::make_shared<SpriteAsset>();
    slot->key = fullKey;
  }
  SpriteAsset& asset = *slot;
  DropRasters(asset);
  asset.svg.clear();
  const bool sizeOk =
      width > 0 && height > 0 && width <= kMaxRasterSide && height <= kMaxRasterSide;
  if (!sizeOk || rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    // Clearing the buffer and the valid flag makes Texture return null for this sprite until
    // usable pixels arrive under the same key.
    asset.rgba.clear();
    asset.naturalSize = {1, 1};
    asset.valid = false;
    engine_.ReportError("sprite '" + fullKey + "': " + std::to_string(width) + "x" +
                        std::to_string(height) + " pixels with " + std::to_string(rgba.size()) +
                        " bytes is not a usable picture");
    return slot;
  }
  asset.rgba.assign(rgba.begin(), rgba.end());
  asset.naturalSize = {static_cast<float>(width), static_cast<float>(height)};
  asset.valid = true;
  return slot;
}

void Sprites::Assign(SpriteAsset& asset, std::string svg, const std::string& what) {
  // A trial raster tells a usable document from a broken one before anything draws it. A
  // document that declares its size needs only a tiny one; otherwise the trial also gives the
  // picture's proportions.
  const std::optional<Vec2> declared = DeclaredSize(svg);
  int probeW = 64, probeH = 64;
  if (declared && declared->x > 0.0f && declared->y > 0.0f) {
    // A few pixels along the shorter side, in the declared proportions.
    const float scale = 4.0f / std::min(declared->x, declared->y);
    probeW = std::clamp(static_cast<int>(std::ceil(declared->x * scale)), 4, 256);
    probeH = std::clamp(static_cast<int>(std::ceil(declared->y * scale)), 4, 256);
  }
  std::optional<ArtProbe> probe = ArtProbeCache::Find(svg, probeW, probeH);
  if (std::string note = ArtProbeCache::TakeNote(); !note.empty()) engine_.Log(note);
  if (!probe) {
    probe.emplace();
    if (SDL_Surface* raster = Rasterise(svg, probeW, probeH)) {
      *probe = {true, raster->w, raster->h};
      SDL_FreeSurface(raster);
    }
    // The outcome is stored whether or not a raster was made, so a broken document is not
    // rasterised again while the cache can find it.
    ArtProbeCache::Add(svg, probeW, probeH, *probe);
  }
  if (!probe->usable) {
    asset.svg = std::move(svg);
    asset.naturalSize = {1, 1};
    asset.valid = false;
    engine_.ReportError(what + ": not a usable SVG document");
    return;
  }
  Vec2 probeSize{static_cast<float>(probe->width), static_cast<float>(probe->height)};
  // The trial's size stands in only when nothing was declared; then just its proportions carry
  // meaning, not its pixel count.
  asset.naturalSize = declared.value_or(probeSize);
  asset.svg = std::move(svg);
  asset.valid = true;
}

int Sprites::QuantiseRasterSize(float pixels) {
  // The small subtraction keeps float noise from adding a pixel: 300.0005 stays 300 instead of
  // becoming 301.
  int px = std::clamp(static_cast<int>(std::ceil(pixels - 1e-3f)), 1, kMaxRasterSide);
  // The step is a sixteenth of the power of two at or below px, and at least 4. For 300 that is
  // 256 / 16 = 16, giving 304; for 1000 it is 32, giving 1024.
  int step = std::max(4, static_cast<int>(std::bit_floor(static_cast<unsigned>(px))) / 16);
  return std::min(kMaxRasterSide, (px + step - 1) / step * step);
}

SDL_Texture* Sprites::Texture(SDL_Renderer* renderer, const SpriteAsset& sprite, float pixelW,
                              float pixelH) {
  if (!renderer || !sprite.valid) return nullptr;
  // Entries are keyed by the asset's address, and looking one up creates it, so a failure has
  // somewhere to be recorded.
  Entry& entry = rasters_[&sprite];
  if (entry.failed) return nullptr;
  if (!sprite.rgba.empty()) return PixelTexture(renderer, sprite, entry);
  SpriteRasterSize want{QuantiseRasterSize(pixelW), QuantiseRasterSize(pixelH)};
  // Cover the drawn rectangle with the picture's own aspect, so a stretched sprite is
  // down-sampled along one axis rather than blown up.
  Vec2 natural = sprite.naturalSize;
  // The larger ratio wins so that both sides are covered: a 100×50 picture drawn at 200×200 gets
  // scale 4 and a 400×200 raster. The next line lowers the scale if the longer side would exceed
  // the limit.
  float scale = std::max(want.width / natural.x, want.height / natural.y);
  scale = std::min(scale, kMaxRasterSide / std::max(natural.x, natural.y));
  int w = std::max(1, static_cast<int>(std::ceil(natural.x * scale - 1e-3f)));
  int h = std::max(1, static_cast<int>(std::ceil(natural.y * scale - 1e-3f)));
  // Rasters are found by the size they are made at: a picture squeezed along one axis (a rope
  // swinging, a kid landing) asks for many sizes that all come to the same raster.
  const SpriteRasterSize size{w, h};
  ++useClock_;
  for (Raster& r : entry.rasters) {
    if (r.size != size) continue;
    r.lastUse = useClock_;
    r.lastFrame = frame_;
    return r.texture;
  }

  SDL_Surface* surface = nullptr;
  const KeptKey keptKey{&sprite, w, h};
  // Taking the surface out of the map hands its ownership to this call; it is put back or freed
  // below.
  if (auto it = kept_.find(keptKey); it != kept_.end()) {
    surface = it->second;
    kept_.erase(it);
  } else {
    surface = Rasterise(sprite.svg, w, h);
  }
  SDL_Texture* texture = surface ? SDL_CreateTextureFromSurface(renderer, surface) : nullptr;
  RenderSystem::NoteTextureMade(texture);
  Raster raster{size, {}, texture, useClock_, frame_};
  // The rasteriser may return another size than asked. Lookups compare the asked size, while
  // CachedRasterSizes reports this one.
  if (surface) raster.actual = {surface->w, surface->h};
  if (keepPixels_ && surface && texture) {
    kept_.emplace(keptKey, surface);
  } else {
    SDL_FreeSurface(surface);
  }
  if (!texture) {
    // Blocks every size of this sprite, not just this one, until its entry is erased.
    entry.failed = true;
    engine_.ReportError("sprite '" + sprite.key + "': cannot rasterise at " + std::to_string(w) +
                        "x" + std::to_string(h) + ": " + SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);

  // Room is made before the new raster is added, so the one being returned cannot be evicted. A
  // limit below 1 counts as 1.
  while (!entry.rasters.empty() &&
         static_cast<int>(entry.rasters.size()) >= std::max(1, rastersPerSprite)) {
    auto oldest =
        std::min_element(entry.rasters.begin(), entry.rasters.end(),
                         [](const Raster& a, const Raster& b) { return a.lastUse < b.lastUse; });
    SDL_DestroyTexture(oldest->texture);
    entry.rasters.erase(oldest);
  }
  entry.rasters.push_back(raster);
  return texture;
}

// The drawn size plays no part here: the entry holds at most one raster, at the picture's own
// size. After ReleaseUnusedSince drops it, the next call uploads it again from rgba.
SDL_Texture* Sprites::PixelTexture(SDL_Renderer* renderer, const SpriteAsset& sprite,
                                   Entry& entry) {
  ++useClock_;
  if (!entry.rasters.empty()) {
    entry.rasters.front().lastUse = useClock_;
    entry.rasters.front().lastFrame = frame_;
    return entry.rasters.front().texture;
  }
  const int w = static_cast<int>(sprite.naturalSize.x);
  const int h = static_cast<int>(sprite.naturalSize.y);
  SDL_Texture* texture =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
  RenderSystem::NoteTextureMade(texture);
  // Rows are unpadded, so the pitch is width times 4 bytes.
  if (texture && SDL_UpdateTexture(texture, nullptr, sprite.rgba.data(), w * 4) != 0) {
    SDL_DestroyTexture(texture);
    texture = nullptr;
  }
  if (!texture) {
    entry.failed = true;
    engine_.ReportError("sprite '" + sprite.key + "': cannot make a " + std::to_string(w) + "x" +
                        std::to_string(h) + " texture: " + SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  entry.rasters.push_back({{w, h}, {w, h}, texture, useClock_, frame_});
  return texture;
}

std::vector<SpriteRasterSize> Sprites::CachedRasterSizes(const Sprite& sprite) const {
  std::vector<SpriteRasterSize> out;
  auto it = sprite ? rasters_.find(sprite.get()) : rasters_.end();
  if (it == rasters_.end()) return out;
  // Sorts a copy, leaving the cache's own order alone.
  std::vector<Raster> sorted = it->second.rasters;
  std::sort(sorted.begin(), sorted.end(),
            [](const Raster& a, const Raster& b) { return a.lastUse > b.lastUse; });
  for (const Raster& r : sorted) out.push_back(r.actual);
  return out;
}

// Needs the renderer of these textures to be alive. Erasing the entry also clears its failed flag,
// so a replaced picture gets a new attempt.
void Sprites::DropRasters(const SpriteAsset& asset) {
  // Pixels kept for the picture that is being replaced are no longer its own.
  std::erase_if(kept_, [&asset](const auto& kept) {
    if (kept.first.sprite != &asset) return false;
    SDL_FreeSurface(kept.second);
    return true;
  });
  auto it = rasters_.find(&asset);
  if (it == rasters_.end()) return;
  for (Raster& r : it->second.rasters) SDL_DestroyTexture(r.texture);
  rasters_.erase(it);
}

// With frame 10, a raster last used in frame 9 is destroyed and one used in frame 10 stays.
void Sprites::ReleaseUnusedSince(uint64_t frame) {
  for (auto it = rasters_.begin(); it != rasters_.end();) {
    Entry& entry = it->second;
    std::erase_if(entry.rasters, [frame](const Raster& r) {
      if (r.lastFrame >= frame) return false;
      SDL_DestroyTexture(r.texture);
      return true;
    });
    // A failed sprite keeps its entry, so that it is not retried.
    it = entry.rasters.empty() && !entry.failed ? rasters_.erase(it) : std::next(it);
  }
}

// Failed flags go with the entries, so sprites that failed are tried again. Surfaces in kept_
// stay, ready for upload to another renderer.
void Sprites::DestroyTextures() {
  for (auto& [asset, entry] : rasters_) {
    for (Raster& r : entry.rasters) SDL_DestroyTexture(r.texture);
  }
  rasters_.clear();
}

// Clears the same entries as DestroyTextures but makes no SDL call, so it also works after the
// renderer is gone.
void Sprites::ForgetTextures() {
  rasters_.clear();
}

}  // namespace engine
