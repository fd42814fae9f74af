// Rendered text blocks: a laid-out text turned into one texture, kept by a key naming everything
// that changes its pixels (text, pixel size, box, style), least recently used dropped beyond a
// cap. Plain text is rendered white and coloured at draw time, so fading or recolouring a label
// does not re-render it; outlined text bakes both colours in.
#pragma once

#include <list>
#include <string>
#include <unordered_map>

#include "engine/core/math.h"
#include "engine/render/fonts.h"
#include "engine/render/painter.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace engine {

/// How a laid-out text is turned into pixels.
struct TextRenderStyle {
  bool bold = false;
  TextAlign align = TextAlign::kCenter;
  /// Outline thickness in pixels; 0 renders plain white glyphs for colouring at draw time.
  int outlinePixels = 0;
  Color fill = colors::kWhite;     // used with an outline only
  Color outline = colors::kBlack;  // used with an outline only
};

struct TextBlock {
  SDL_Texture* texture = nullptr;  // owned by the cache; null for text with no pixels
  int width = 0;                   // texture size, pixels (the layout plus the outline's margin)
  int height = 0;
  int pad = 0;          // outline margin on every side, pixels
  int layoutWidth = 0;  // the text itself, pixels
  int layoutHeight = 0;
};

class TextCache {
 public:
  explicit TextCache(Fonts& fonts) : fonts_(fonts) {}
  ~TextCache() {
    Forget();
    DropKeptPixels();
  }
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  /// Rendered blocks kept before the least recently used one is destroyed.
  int capacity = 256;
  /// Texture bytes kept before the least recently used blocks are destroyed (blocks drawn in the
  /// current frame always stay).
  size_t byteBudget = size_t{8} << 20;

  /// The frame being drawn (RenderSystem counts them); blocks remember the last one they were
  /// used in.
  void SetFrame(uint64_t frame) { frame_ = frame; }
  /// Destroys the blocks not used since `frame` (their renderer is still alive).
  void ReleaseUnusedSince(uint64_t frame);
  /// Texture bytes held now.
  size_t bytes() const { return bytes_; }

  /// The cached block for `key`, or null. Valid until the next Insert.
  const TextBlock* Find(const std::string& key);
  /// Renders `layout` into a texture of `renderer` and keeps it under `key`. Never null; the
  /// block's texture is null when there is nothing to draw (or rendering failed).
  const TextBlock* Insert(SDL_Renderer* renderer, const std::string& key, const TextLayout& layout,
                          const TextRenderStyle& style);
  int size() const { return static_cast<int>(entries_.size()); }

  /// Destroys every texture (their renderer is still alive).
  void DestroyTextures();
  /// Drops every texture without touching it (its renderer may be gone).
  void Forget();

  /// While on, every block rendered also keeps its pixels, so that a later Insert of the same
  /// key (into another renderer) only uploads them: text can be rendered before the window that
  /// shows it exists.
  void SetKeepPixels(bool keep) { keepPixels_ = keep; }
  /// Frees the pixels kept and not used since.
  void DropKeptPixels();
  size_t keptPixelBlocks() const { return kept_.size(); }

 private:
  struct Entry {
    std::string key;
    TextBlock block;
    uint64_t lastFrame = 0;
  };
  static size_t BytesOf(const TextBlock& b) {
    return b.texture ? static_cast<size_t>(b.width) * static_cast<size_t>(b.height) * 4 : 0;
  }
  void DropBack();
  /// Renders `layout` into a new surface; null when there is nothing to draw.
  SDL_Surface* RenderBlock(const TextBlock& block, const TextLayout& layout,
                           const TextRenderStyle& style);
  Fonts& fonts_;
  bool keepPixels_ = false;
  std::unordered_map<std::string, SDL_Surface*> kept_;
  std::list<Entry> entries_;  // most recently used first
  std::unordered_map<std::string, std::list<Entry>::iterator> index_;
  uint64_t frame_ = 0;
  size_t bytes_ = 0;
};

}  // namespace engine
