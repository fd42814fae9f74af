/*
 * Keeps rendered text blocks as textures, looked up by key. Find returns a cached block; on a miss
 * the caller lays the text out and calls Insert, which draws it through RenderBlock and uploads
 * it. entries_ runs from most to least recently used, index_ points into that list, and bytes_
 * totals the stored blocks, so the three must change together. Both a count and a byte limit evict
 * from the back.
 */
#include "engine/render/text_cache.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cstdint>

#include "engine/render/render_system.h"

namespace engine {

namespace {

// Straight-alpha "over" of `src` onto `dst` at (x, y), both ARGB8888. SDL's own blit darkens
// glyph edges on a transparent target, because it does not weigh the colours by the target alpha.
void BlendOver(SDL_Surface* src, SDL_Surface* dst, int x, int y, float alphaScale) {
  for (int sy = 0; sy < src->h; ++sy) {
    int ty = y + sy;
    if (ty < 0 || ty >= dst->h) continue;
    auto* srow = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(src->pixels) +
                                                   sy * src->pitch);
    auto* drow = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(dst->pixels) + ty * dst->pitch);
    for (int sx = 0; sx < src->w; ++sx) {
      int tx = x + sx;
      if (tx < 0 || tx >= dst->w) continue;
      uint32_t s = srow[sx];
      float sa = ((s >> 24) & 0xFF) / 255.0f * alphaScale;
      // Skipping clear pixels also keeps oa above zero for the division below.
      if (sa <= 0.0f) continue;
      uint32_t d = drow[tx];
      float da = ((d >> 24) & 0xFF) / 255.0f;
      // With sa and da both 0.5, oa is 0.75 and the colours weigh 2/3 and 1/3. Over an empty
      // target the source colour comes out unchanged.
      float oa = sa + da * (1.0f - sa);
      auto channel = [&](int shift) {
        float sc = ((s >> shift) & 0xFF) / 255.0f;
        float dc = ((d >> shift) & 0xFF) / 255.0f;
        float oc = (sc * sa + dc * da * (1.0f - sa)) / oa;
        return static_cast<uint32_t>(std::clamp(oc, 0.0f, 1.0f) * 255.0f + 0.5f) << shift;
      };
      uint32_t a8 = static_cast<uint32_t>(std::clamp(oa, 0.0f, 1.0f) * 255.0f + 0.5f);
      drow[tx] = (a8 << 24) | channel(16) | channel(8) | channel(0);
    }
  }
}

// Glyphs are rendered opaque; RenderBlock applies the outline's alpha while blending. The caller
// frees the result, which is null for empty text.
SDL_Surface* RenderLine(TTF_Font* font, const std::string& text, Color color) {
  if (text.empty()) return nullptr;
  SDL_Color c{color.R8(), color.G8(), color.B8(), 255};
  SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, text.c_str(), c);
  if (!glyphs || glyphs->format->format == SDL_PIXELFORMAT_ARGB8888) return glyphs;
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(glyphs);
  return converted;
}

}  // namespace

const TextBlock* TextCache::Find(const std::string& key) {
  auto it = index_.find(key);
  if (it == index_.end()) return nullptr;
  // Splicing moves the node without invalidating iterators, so index_ needs no update.
  entries_.splice(entries_.begin(), entries_, it->second);
  it->second->lastFrame = frame_;
  return &it->second->block;
}

const TextBlock* TextCache::Insert(SDL_Renderer* renderer, const std::string& key,
                                   const TextLayout& layout, const TextRenderStyle& style) {
  // An old block under this key goes first, with its texture and its bytes, or the list would hold
  // two entries for one index slot.
  if (auto it = index_.find(key); it != index_.end()) {
    SDL_DestroyTexture(it->second->block.texture);
    bytes_ -= BytesOf(it->second->block);
    entries_.erase(it->second);
    index_.erase(it);
  }
  TextBlock block;
  block.pad = std::max(0, style.outlinePixels);
  block.layoutWidth = layout.width;
  block.layoutHeight = layout.height;
  // The outline adds its width on both sides: a 100×20 layout with a 2 pixel outline needs 104×24.
  block.width = layout.width + 2 * block.pad;
  block.height = layout.height + 2 * block.pad;

  SDL_Surface* canvas = nullptr;
  // Without a renderer the block is still stored with its sizes, but its texture is null.
  if (renderer) {
    // Kept pixels are matched by key alone; layout and style are not compared.
    if (auto it = kept_.find(key); it != kept_.end()) {
      canvas = it->second;
      kept_.erase(it);
    } else {
      canvas = RenderBlock(block, layout, style);
    }
  }
  if (canvas) {
    block.texture = SDL_CreateTextureFromSurface(renderer, canvas);
    RenderSystem::NoteTextureMade(block.texture);
    if (keepPixels_) {
      if (auto [it, fresh] = kept_.try_emplace(key, canvas); !fresh) {
        SDL_FreeSurface(it->second);
        it->second = canvas;
      }
    } else {
      SDL_FreeSurface(canvas);
    }
    if (block.texture) {
      SDL_SetTextureBlendMode(block.texture, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(block.texture, SDL_ScaleModeLinear);
    }
  }

  // The new block goes in front before anything is evicted, and both loops leave at least one
  // entry, so the returned pointer stays valid.
  entries_.push_front({key, block, frame_});
  index_[key] = entries_.begin();
  bytes_ += BytesOf(block);
  while (static_cast<int>(entries_.size()) > std::max(1, capacity)) DropBack();
  // Blocks used in the current frame are spared even if that leaves the total over budget; the
  // count limit above makes no such exception.
  while (bytes_ > byteBudget && entries_.size() > 1 && entries_.back().lastFrame != frame_) {
    DropBack();
  }
  return &entries_.front().block;
}

SDL_Surface* TextCache::RenderBlock(const TextBlock& block, const TextLayout& layout,
                                    const TextRenderStyle& style) {
  TTF_Font* font = fonts_.Get(style.bold, layout.pixelSize);
  if (!font || layout.width <= 0 || layout.height <= 0) return nullptr;
  SDL_Surface* canvas =
      SDL_CreateRGBSurfaceWithFormat(0, block.width, block.height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (canvas) {
    SDL_FillRect(canvas, nullptr, 0);
    // Without an outline the glyphs are white and style.fill is not used. With one, two colours
    // share the texture, so the fill is baked in.
    Color fill = block.pad > 0 ? style.fill : colors::kWhite;
    for (size_t i = 0; i < layout.lines.size(); ++i) {
      const TextLine& line = layout.lines[i];
      int x = 0;
      if (style.align == TextAlign::kCenter) x = (layout.width - line.width) / 2;
      if (style.align == TextAlign::kRight) x = layout.width - line.width;
      // Counts every line, so an empty one draws nothing yet keeps its space.
      int y = static_cast<int>(i) * layout.lineStep;
      if (block.pad > 0) {
        // The outline setting stays on the font object, so it is reset before the fill is rendered
        // and before anyone else uses the font.
        TTF_SetFontOutline(font, block.pad);
        if (SDL_Surface* ring = RenderLine(font, line.text, style.outline)) {
          BlendOver(ring, canvas, x, y, style.outline.a);
          SDL_FreeSurface(ring);
        }
        TTF_SetFontOutline(font, 0);
      }
      if (SDL_Surface* glyphs = RenderLine(font, line.text, fill)) {
        // The outlined glyphs extend pad pixels further on each side, so the fill is shifted by
        // pad to sit centred on them, and drawn second to lie on top.
        BlendOver(glyphs, canvas, x + block.pad, y + block.pad, 1.0f);
        SDL_FreeSurface(glyphs);
      }
    }
  }
  return canvas;
}

void TextCache::DropKeptPixels() {
  for (auto& [key, surface] : kept_) SDL_FreeSurface(surface);
  kept_.clear();
}

void TextCache::DropBack() {
  SDL_DestroyTexture(entries_.back().block.texture);
  bytes_ -= BytesOf(entries_.back().block);
  // The index entry is erased while the key can still be read from the list.
  index_.erase(entries_.back().key);
  entries_.pop_back();
}

void TextCache::ReleaseUnusedSince(uint64_t frame) {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->lastFrame >= frame) {
      ++it;
      continue;
    }
    SDL_DestroyTexture(it->block.texture);
    bytes_ -= BytesOf(it->block);
    index_.erase(it->key);
    it = entries_.erase(it);
  }
}

void TextCache::DestroyTextures() {
  for (Entry& e : entries_) SDL_DestroyTexture(e.block.texture);
  entries_.clear();
  index_.clear();
  bytes_ = 0;
}

// For textures whose renderer is already gone: the same reset as DestroyTextures, without touching
// them. Neither function frees the surfaces in kept_.
void TextCache::Forget() {
  entries_.clear();
  index_.clear();
  bytes_ = 0;
}

}  // namespace engine
