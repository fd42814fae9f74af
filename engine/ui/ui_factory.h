// Builders for the usual UI objects, so a scene builder reads like an inspector:
//   auto* canvas = CreateCanvas(e, {.sortingOrder = 10});
//   CreateButton(e, "Play", canvas->gameObject(), {.id = "menu.games",
//                .rect = RectSettings::At({0.5f, 1}, {0, -200}, {600, 160}),
//                .label = "Play", .onClick = [] { ... }});
// Every builder returns the new widget (owned by its object; valid until the object is
// destroyed). Parents are taken by reference: UI objects always live under a canvas root.
#pragma once

#include <functional>
#include <string>

#include "engine/render/painter.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class Engine;
class GameObject;
class Canvas;
class Image;
class Text;
class RichText;
class Button;
class Slider;

struct CanvasSettings {
  std::string name = "Canvas";
  int sortingOrder = 0;
};

struct ImageSettings {
  RectSettings rect = RectSettings::Stretch();
  Color color = colors::kWhite;
  float cornerRadius = 0.0f;
  Sprite sprite;
  bool preserveAspect = false;
  float aspectRatio = 0.0f;
  bool raycastTarget = true;
};

struct LabelSettings {
  RectSettings rect = RectSettings::Stretch();
  std::string text;
  TextStyle style;
};

struct ButtonSettings {
  std::string id;
  RectSettings rect{.sizeDelta = {400.0f, 140.0f}};
  Color color = colors::kWhite;
  float cornerRadius = 32.0f;
  Sprite sprite;
  /// Label text; empty = no label child.
  std::string label;
  TextStyle labelStyle{.color = colors::kBlack};
  std::function<void()> onClick;
};

struct SliderSettings {
  std::string id;
  RectSettings rect{.sizeDelta = {600.0f, 40.0f}};
  int minValue = 0;
  int maxValue = 2;
  int value = 0;
  Color trackColor = Color::Hex(0xDDDDDD);
  Color fillColor = Color::Hex(0x44AA55);
  Color handleColor = colors::kWhite;
  /// Handle width and how much taller than the track it is, canvas units.
  Vec2 handleSize{80.0f, 40.0f};
  std::function<void(int)> onValueChanged;
};

/// A root object with a Canvas (and a stretched RectTransform for uniformity).
Canvas* CreateCanvas(Engine& engine, const CanvasSettings& settings = {});
/// An empty UI object (a panel or group) under `parent`.
GameObject* CreateUIObject(Engine& engine, std::string name, GameObject& parent,
                           const RectSettings& rect = RectSettings::Stretch());
Image* CreateImage(Engine& engine, std::string name, GameObject& parent,
                   const ImageSettings& settings = {});
Text* CreateLabel(Engine& engine, std::string name, GameObject& parent,
                  const LabelSettings& settings = {});
RichText* CreateRichLabel(Engine& engine, std::string name, GameObject& parent,
                          const LabelSettings& settings = {});
/// A button: an Image (its target graphic) and, when `label` is set, a stretched "Label" child.
Button* CreateButton(Engine& engine, std::string name, GameObject& parent, ButtonSettings settings);
/// A slider: "Background" track, "Fill Area/Fill" and "Handle Slide Area/Handle" children; the
/// slide areas are inset by half the handle's width so that the handle's centre follows the
/// finger from end to end.
Slider* CreateSlider(Engine& engine, std::string name, GameObject& parent, SliderSettings settings);

}  // namespace engine
