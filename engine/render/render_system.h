// Draws a frame: the letterbox, then every active camera in depth order (its viewport cleared,
// then the world drawables on its culling mask in (sortingOrder, creation) order), then the UI on
// top: UISystem::Draw gets the painter clipped to the game area, with the reference canvas's
// units (1080×1920, y down) mapped to window pixels.
// It owns the sprite, font and text caches, which work before any renderer exists; textures are
// made lazily in the renderer being drawn into.
//
// Textures belong to one SDL renderer at a time: the last one drawn into. Call ReleaseRenderer
// before destroying a renderer the engine has drawn into while the engine lives (an
// OffscreenRenderer from CreateOffscreen does so by itself).
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/painter.h"

struct SDL_Rect;
struct SDL_Renderer;

namespace engine {

class Engine;
class Camera;
class Drawable;
class Fonts;
class OffscreenRenderer;
class Sprites;
class TextCache;
struct DrawList;

/// The window rectangles (at most a few, within `w`×`h`) outside which the frames drawn by
/// `before` and `after` put the same pixels: the bounds of every draw found in one list and not
/// in the other, or found in both but out of order. False when they would cover most of the
/// window (drawing the whole frame is cheaper). A draw of a texture in `remade` (sorted: textures
/// made since `before`, perhaps at an old one's address) never matches.
bool ChangedRects(const std::vector<DrawItem>& before, const std::vector<DrawItem>& after, int w,
                  int h, const std::vector<uintptr_t>& remade, std::vector<SDL_Rect>& out);

class RenderSystem {
 public:
  explicit RenderSystem(Engine& engine);
  ~RenderSystem();
  RenderSystem(const RenderSystem&) = delete;
  RenderSystem& operator=(const RenderSystem&) = delete;

  /// Colour of the window outside the game area.
  Color letterboxColor = Color::Hex(0x15171E);

  /// Draws the current state into `renderer`, whose output size is taken as the window size
  /// (the screen follows it). Does not present.
  void Render(SDL_Renderer* renderer);
  /// A fingerprint of what Render would draw into `renderer` now, drawing nothing: equal
  /// fingerprints mean the same pixels (a window need not be redrawn). Makes the textures the
  /// frame needs, as Render would.
  uint64_t Fingerprint(SDL_Renderer* renderer);
  /// The same fingerprint in two parts: `steady` covers everything but the slow decorations
  /// (objects with a redrawPace), `paced` covers those, and `pace` is the shortest of their
  /// paces (seconds; infinite when there are none).
  struct FramePrint {
    uint64_t steady = 0;
    uint64_t paced = 0;
    double pace = 0.0;
  };
  FramePrint FingerprintParts(SDL_Renderer* renderer);
  /// Brings `renderer`'s target, which still holds the frame this call drew last, up to the
  /// frame FingerprintParts just took: redraws only inside the rectangles where the two differ
  /// and returns true with them in `rects` (none: nothing changed). Returns false with `rects`
  /// empty after drawing the whole frame, as Render does, when it cannot tell (the first call,
  /// another Render or renderer since, a new size, or most of the frame moved)
  /// or when asked for the `whole` frame.
  bool RenderChanged(SDL_Renderer* renderer, std::vector<SDL_Rect>& rects, bool whole = false);
  /// Writes what `renderer` holds now as a PNG at `pngPath` (call after Render, before
  /// presenting). Returns false, with an `error` event, when reading or writing fails.
  bool SaveScreenshot(SDL_Renderer* renderer, const std::string& pngPath);
  /// Renders the current state at the window size into a fresh offscreen renderer and writes it
  /// as a PNG: screenshots without a window. Returns false, with an `error` event, on failure.
  bool SaveOffscreenScreenshot(const std::string& pngPath);
  /// A software renderer of `width`×`height` pixels drawing into memory, needing no video
  /// driver; it releases this system's textures when destroyed. Null (with an `error` event)
  /// when SDL fails.
  std::unique_ptr<OffscreenRenderer> CreateOffscreen(int width, int height);

  /// Rasterises the art and text of the frame as it would be drawn now into a window of
  /// `width`×`height` pixels, before that window exists (it may be opening on another thread);
  /// the first frames drawn in the window then only upload those pixels. Pixels no frame
  /// takes are freed after the next frame drawn.
  void PrepareFirstFrame(int width, int height);

  /// A new scene has been built: the art and text that only the scenes before it drew are
  /// released once it has been on screen for a moment.
  void SceneLoaded();

  /// Called by whatever makes or fills a texture: a texture new at an old address must not pass
  /// for the old one in a fingerprint, nor in a frame redrawn in part.
  static void NoteTextureMade(const void* texture);

  /// The sprite `assets/art/<name>.svg` (asset root: EngineSettings::assetDir, else the built-in
  /// one). Shared and never null; missing art is one `error` event and draws as a placeholder.
  /// Valid while the engine lives; no renderer needed.
  Sprite LoadSprite(const std::string& name);
  /// A sprite from SVG text in memory, under `key` (the same key returns the same sprite).
  Sprite SpriteFromSvg(const std::string& key, std::string_view svgText);

  /// Active, enabled cameras in drawing order (depth, then creation).
  std::vector<Camera*> cameras() const;
  /// The first active camera tagged "MainCamera", else the first in drawing order, else null.
  Camera* mainCamera() const;

  Sprites& sprites() { return *sprites_; }
  Fonts& fonts() { return *fonts_; }
  TextCache& texts() { return *texts_; }
  Engine& engine() const { return engine_; }

  /// What the last Render sent to the renderer, for the overdraw figure: the pixels covered by
  /// every draw the painter sent (each draw's bounding box within its clip, so curved shapes
  /// count a little high; clears not included) against the window's pixels.
  struct DrawStats {
    uint64_t pixels = 0;
    int windowPixels = 0;
    double Screens() const { return static_cast<double>(pixels) / std::max(1, windowPixels); }
  };
  const DrawStats& lastDrawStats() const { return stats_; }
  /// Called by the painter for every draw it sends: `pixels` of the target covered.
  void CountPixels(uint64_t pixels) { stats_.pixels += pixels; }

  /// Makes `renderer` the owner of new textures. Cached textures of a previous renderer are
  /// dropped without being touched (that renderer frees them when it goes). Painter calls this.
  void BindRenderer(SDL_Renderer* renderer);
  /// `renderer` is about to be destroyed: destroys this system's textures in it.
  void ReleaseRenderer(SDL_Renderer* renderer);

 private:
  /// Render, or its fingerprint when `fingerprint` is set (keeping its draws in `list` when
  /// set).
  void Draw(SDL_Renderer* renderer, uint64_t* fingerprint, uint64_t* paced = nullptr,
            double* pace = nullptr, DrawList* list = nullptr);
  std::vector<Drawable*> CollectDrawables() const;

  Engine& engine_;
  std::unique_ptr<Fonts> fonts_;
  std::unique_ptr<TextCache> texts_;
  std::unique_ptr<Sprites> sprites_;
  SDL_Renderer* bound_ = nullptr;
  // Frame of the last scene load, and whether its predecessors' textures are still to go.
  uint64_t sceneFrame_ = 0;
  bool releasePending_ = false;
  bool prepared_ = false;
  DrawStats stats_;
  // The draws of the last FingerprintParts (fresh until a draw takes them) and of the frame the
  // target of `drawnRenderer_` holds, with the window size each was taken at.
  struct ItemFrame {
    std::unique_ptr<DrawList> list;
    int w = 0, h = 0;
  };
  ItemFrame printed_, drawn_;
  // Textures made since the frame `drawn_` (sorted), or too many to list.
  std::vector<uintptr_t> remade_;
  bool remadeOverflow_ = false;
  bool printedFresh_ = false;
  SDL_Renderer* printedRenderer_ = nullptr;
  SDL_Renderer* drawnRenderer_ = nullptr;
  // Offscreen renderers hold a weak handle so that they can release textures only while this
  // system still exists.
  std::shared_ptr<RenderSystem*> self_;
};

}  // namespace engine
