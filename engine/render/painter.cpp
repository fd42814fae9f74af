// PLACEHOLDER drawing: every call is a no-op until the renderer lands.
#include "engine/render/painter.h"

namespace engine {
Painter::Painter(SDL_Renderer* renderer, RenderSystem& system) : renderer_(renderer), system_(system) {}
void Painter::SetClip(const Rect*) {}
void Painter::FillRect(const Rect&, Color) {}
void Painter::FillRoundedRect(const Rect&, float, Color) {}
void Painter::FillCircle(Vec2, float, Color) {}
void Painter::StrokeCircle(Vec2, float, float, Color) {}
void Painter::FillConvex(std::span<const Vec2>, Color) {}
void Painter::FillTriangles(std::span<const Vec2>, std::span<const Color>) {}
void Painter::DrawLine(Vec2, Vec2, float, Color) {}
void Painter::StrokePolyline(std::span<const Vec2>, float, Color, bool) {}
void Painter::DrawSprite(const Sprite&, const Rect&, Color) {}
void Painter::DrawText(std::string_view, const Rect&, const TextStyle&) {}
Vec2 Painter::MeasureText(std::string_view utf8, float, const TextStyle& style) const {
  return {static_cast<float>(utf8.size()) * style.size * 0.5f, style.size};
}
}  // namespace engine
