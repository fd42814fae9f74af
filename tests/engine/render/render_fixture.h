// A small headless scene drawn into a software renderer, with helpers to read pixels back.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/render/drawable.h"
#include "engine/render/offscreen_renderer.h"
#include "engine/render/render_system.h"
#include "engine/render/shape_renderer.h"

namespace engine::testing {

// Compares red, green and blue and ignores alpha. The default of 0.03 allows about 7 steps of an
// 8-bit channel, which leaves room for rounding.
inline bool Near(Color a, Color b, float tolerance = 0.03f) {
  return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance &&
         std::fabs(a.b - b.b) <= tolerance;
}

inline std::string Describe(Color c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) +
         ", " + std::to_string(c.a) + ")";
}

/// Draws whatever its function draws, in world space.
class LambdaDrawable : public Drawable {
 public:
  std::function<void(Painter&)> draw;
  void Draw(Painter& painter) override {
    // Calling an empty std::function throws, so a drawable without a function draws nothing.
    if (draw) draw(painter);
  }
};

// Channels are fully on or off, so two of these colours can never pass for each other within
// Near's tolerance.
inline constexpr Color kRed{1, 0, 0, 1};
inline constexpr Color kGreen{0, 1, 0, 1};
inline constexpr Color kBlue{0, 0, 1, 1};
inline constexpr Color kYellow{1, 1, 0, 1};
inline constexpr Color kBackground{0, 0, 0, 1};

/// A 90×160 window (one game-area pixel per reference 12) and a camera 10 units high at the
/// origin: 16 pixels per world unit, world origin at window pixel (45, 80).
class RenderFixture : public ::testing::Test {
 protected:
  explicit RenderFixture(int width = 90, int height = 160)
      : e(EngineSettings{.windowWidth = width, .windowHeight = height}) {
    e.events().echoErrors = false;
    // Errors are collected instead of printed. Nothing here fails a test because of them, so a
    // test that cares must check the list itself.
    e.events().AddObserver([this](const Json& event) {
      if (event["kind"] == "error") errors.push_back(event["text"].get<std::string>());
    });
    target = e.renderer().CreateOffscreen(width, height);
  }

  Camera* AddCamera(Rect viewport = {0, 0, 1, 1}, Color background = kBackground) {
    GameObject* obj = e.CreateObject("Camera");
    auto* cam = obj->AddComponent<Camera>();
    cam->viewport = viewport;
    cam->backgroundColor = background;
    return cam;
  }

  // Size keeps the component's default; callers that need another one set it on the returned
  // shape.
  ShapeRenderer* AddShape(ShapeKind kind, Color fill, Vec2 position = {}, int layer = 0) {
    GameObject* obj = e.CreateObject("Shape");
    obj->layer = layer;
    obj->transform().localPosition = position;
    auto* shape = obj->AddComponent<ShapeRenderer>();
    shape->shape = kind;
    shape->fillColor = fill;
    return shape;
  }

  Color Pixel(int x, int y) const { return target->ReadPixel(x, y); }
  // Draws the scene as it stands, without a RunFrame before it.
  void Render() { e.Render(target->sdl()); }
  // Draws again on each call; to read several pixels of one picture, call Render once and then
  // Pixel.
  Color RenderAndRead(int x, int y) {
    Render();
    return Pixel(x, y);
  }

  // Declared before the target, so it is destroyed after the renderer it created.
  Engine e;
  std::unique_ptr<OffscreenRenderer> target;
  std::vector<std::string> errors;
};

}  // namespace engine::testing
