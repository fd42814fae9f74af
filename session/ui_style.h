// The game's look in one place: palette, type sizes and the builders for its usual widgets, so
// every screen shares the same bright, rounded style.
#pragma once

#include <functional>
#include <string>

#include "engine/core/math.h"
#include "engine/render/painter.h"
#include "engine/ui/rect_transform.h"

namespace engine {
class Engine;
class GameObject;
class Button;
class Text;
class Image;
}  // namespace engine

namespace style {

inline constexpr engine::Color kInk = engine::Color::Hex(0x2B2D42);
inline constexpr engine::Color kPaper = engine::Color::Hex(0xFFF8EC);
inline constexpr engine::Color kDim{0.08f, 0.08f, 0.16f, 0.72f};
inline constexpr engine::Color kPlayer1 = engine::Color::Hex(0x3A86FF);  // blue, bottom half
inline constexpr engine::Color kPlayer2 = engine::Color::Hex(0xFF4D6D);  // red, top half
inline constexpr engine::Color kGold = engine::Color::Hex(0xFFC93C);
inline constexpr engine::Color kGreen = engine::Color::Hex(0x2EC4B6);
inline constexpr engine::Color kOrange = engine::Color::Hex(0xFF9F1C);
inline constexpr engine::Color kPurple = engine::Color::Hex(0x8338EC);
inline constexpr engine::Color kGrey = engine::Color::Hex(0x8D99AE);
// The playground's grass, the ground of every outdoor match scene, and its darker tufts.
inline constexpr engine::Color kGrass = engine::Color::Hex(0x8CCB5E);
inline constexpr engine::Color kGrassDark = engine::Color::Hex(0x6DAE48);

/// Canvas units the banner ad may take at the bottom of the screen during play (about 180 on a
/// phone).
inline constexpr float kBannerReserve = 200.0f;
/// Room between the banner and the nearest control, so that a thumb on a control never lands on
/// the ad (ad networks count controls closer than this as a fault).
inline constexpr float kBannerClearance = 120.0f;
/// Canvas units at each player's edge that no control of a match enters: the banner and its
/// clearance at player 1's edge, mirrored at player 2's.
inline constexpr float kControlReserve = kBannerReserve + kBannerClearance;

inline constexpr float kTitle = 96.0f;
inline constexpr float kBody = 56.0f;
inline constexpr float kButton = 60.0f;

/// Pinned to `anchor` of the parent with the pivot at the object's centre, so that turning it
/// (the far player's copy) keeps it in place.
engine::RectSettings Centered(engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size);

/// A label that shows the text of `code` in the current language and follows language changes.
engine::Text* CodeLabel(engine::Engine& e, engine::GameObject& parent, const std::string& name,
                        const engine::RectSettings& rect, const std::string& code, float size,
                        engine::Color color = kInk, bool bold = true);

/// A PillButton whose label shows the text of `code` and follows language changes.
engine::Button* CodeButton(engine::Engine& e, engine::GameObject& parent, const std::string& id,
                           const engine::RectSettings& rect, const std::string& code,
                           engine::Color color, std::function<void()> onClick);

/// A label in the game's style; returns the Text (owned by its new object).
engine::Text* Label(engine::Engine& e, engine::GameObject& parent, const std::string& name,
                    const engine::RectSettings& rect, const std::string& text, float size,
                    engine::Color color = kInk, bool bold = true);

/// A rounded button in the game's style with a white bold label.
engine::Button* PillButton(engine::Engine& e, engine::GameObject& parent, const std::string& id,
                           const engine::RectSettings& rect, const std::string& label,
                           engine::Color color, std::function<void()> onClick);

/// A full-screen dimming backdrop that swallows taps.
engine::Image* Backdrop(engine::Engine& e, engine::GameObject& parent, engine::Color color = kDim);

/// A rounded card.
engine::Image* Card(engine::Engine& e, engine::GameObject& parent, const std::string& name,
                    const engine::RectSettings& rect, engine::Color color = kPaper,
                    float radius = 56.0f);

}  // namespace style
