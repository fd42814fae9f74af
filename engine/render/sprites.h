// Vector sprites: SVG pictures loaded from assets/art/<name>.svg or made from SVG text in memory,
// rasterised lazily at the pixel size they are drawn at. A sprite can also be made from decoded
// pixels (a downloaded picture); it has one texture at its own size, scaled when drawn. Each sprite
// keeps a few rasters (sizes quantised to steps of about 6 %) and drops the least recently used one
// beyond that, so a sprite stays crisp at any window size without re-rasterising every frame.
//
// Textures belong to one SDL renderer at a time (the one bound last); see
// RenderSystem::ReleaseRenderer for the rule that keeps them valid.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/painter.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace engine {

class Engine;

/// One vector picture. Plain data, shared by everything that draws it; it never owns textures.
struct SpriteAsset {
  /// The asset name ("ui/button") or, for sprites made in memory, "svg:" + the caller's key.
  std::string key;
  /// The SVG document as given (empty when no file could be read).
  std::string svg;
  /// Size the SVG declares (width/height, else its viewBox), SVG pixels; 1×1 when broken.
  Vec2 naturalSize{1.0f, 1.0f};
  /// False for a missing or unreadable SVG: it draws as a placeholder.
  bool valid = false;
  /// For a sprite made from pixels: RGBA, 8 bits a channel, rows from the top, unpadded,
  /// naturalSize.x × naturalSize.y × 4 bytes. Empty for an SVG sprite.
  std::vector<uint8_t> rgba;

  /// Width over height of the picture.
  float aspect() const { return naturalSize.y > 0.0f ? naturalSize.x / naturalSize.y : 1.0f; }
};

struct SpriteRasterSize {
  int width = 0;
  int height = 0;
  constexpr bool operator==(const SpriteRasterSize&) const = default;
};

class Sprites {
 public:
  explicit Sprites(Engine& engine);
  ~Sprites();
  Sprites(const Sprites&) = delete;
  Sprites& operator=(const Sprites&) = delete;

  /// Rasters kept per sprite before the least recently used one is dropped.
  int rastersPerSprite = 6;

  /// The sprite in `<asset root>/art/<name>.svg` (name without extension; '/' for sub-folders).
  /// Loaded once and shared; a missing, unsafe or unreadable file is one `error` event and a
  /// sprite that draws as a placeholder. Never null; valid while the engine lives.
  Sprite Load(const std::string& name);
  /// A sprite from SVG text (generated art). The same key always returns the same sprite; new
  /// text under a known key replaces its picture for everything that draws it. Broken SVG is one
  /// `error` event and a placeholder. Never null; valid while the engine lives.
  Sprite FromSvg(const std::string& key, std::string_view svgText);

  /// A sprite from decoded pixels (RGBA rows from the top, `width` × `height` × 4 bytes). The
  /// same key always returns the same sprite; new pixels under a known key replace its picture.
  /// Sizes outside 1..4096 or a buffer of the wrong length are one `error` event and a
  /// placeholder. Never null; valid while the engine lives.
  Sprite FromPixels(const std::string& key, int width, int height, std::span<const uint8_t> rgba);

  /// Raster pixel size used for a sprite drawn `pixels` wide (or high): rounded up to a step.
  static int QuantiseRasterSize(float pixels);
  /// Texture of `sprite` for a drawn size of `pixelW`×`pixelH` window pixels, rasterised on first
  /// use in `renderer`; null when the sprite cannot be rasterised (reported once). The texture is
  /// owned by this cache and valid until the next call.
  SDL_Texture* Texture(SDL_Renderer* renderer, const SpriteAsset& sprite, float pixelW,
                       float pixelH);
  /// Sizes of the rasters currently cached for `sprite`, most recently used first.
  std::vector<SpriteRasterSize> CachedRasterSizes(const Sprite& sprite) const;

  /// The frame being drawn (RenderSystem counts them); rasters remember the last one they
  /// were used in.
  void SetFrame(uint64_t frame) { frame_ = frame; }
  /// Destroys the rasters not used since `frame` (their renderer is still alive).
  void ReleaseUnusedSince(uint64_t frame);
  /// Destroys every cached texture (their renderer is still alive).
  void DestroyTextures();
  /// Drops every cached texture without touching it (its renderer may be gone already; SDL
  /// frees a renderer's textures with it).
  void ForgetTextures();

  /// While on, every raster made also keeps its pixels, so that a later Texture() of the same
  /// sprite and size (in another renderer) only uploads them: art can be rasterised before the
  /// window that shows it exists.
  void SetKeepPixels(bool keep) { keepPixels_ = keep; }
  /// Frees the pixels kept and not used since.
  void DropKeptPixels();
  size_t keptPixelRasters() const { return kept_.size(); }

 private:
  struct Raster {
    SpriteRasterSize size;  // asked of the rasteriser
    SpriteRasterSize actual;
    SDL_Texture* texture = nullptr;
    uint64_t lastUse = 0;
    uint64_t lastFrame = 0;
  };
  struct KeptKey {
    const SpriteAsset* sprite;
    int width, height;
    auto operator<=>(const KeptKey&) const = default;
  };
  bool keepPixels_ = false;
  std::map<KeptKey, SDL_Surface*> kept_;
  struct Entry {
    std::vector<Raster> rasters;
    bool failed = false;  // rasterising failed once; reported, not retried
  };
  std::string AssetPath(const std::string& name) const;
  /// Fills `asset` from `svg`; reports `what` once when the SVG cannot be used.
  void Assign(SpriteAsset& asset, std::string svg, const std::string& what);
  void DropRasters(const SpriteAsset& asset);
  /// The one texture of a sprite made from pixels, made on first use.
  SDL_Texture* PixelTexture(SDL_Renderer* renderer, const SpriteAsset& sprite, Entry& entry);

  Engine& engine_;
  // Assets are never removed while the cache lives, so their addresses key the rasters safely.
  std::unordered_map<std::string, Sprite> byKey_;
  std::map<const SpriteAsset*, Entry> rasters_;
  uint64_t useClock_ = 0;
  uint64_t frame_ = 0;
};

}  // namespace engine
