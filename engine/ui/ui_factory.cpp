/*
 * Assembles canvases, images, labels, buttons and sliders out of objects and components. The
 * widget builders go through CreateUIObject, which puts the new object on the UI layer and gives
 * it a RectTransform before any graphic is added. Composite widgets add their Selectable to the
 * outer object, so a press caught by a child graphic climbs to it through the parents.
 */
#include "engine/ui/ui_factory.h"

#include "engine/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace engine {

Canvas* CreateCanvas(Engine& engine, const CanvasSettings& settings) {
  GameObject* root = engine.CreateObject(settings.name);
  root->layer = layers::kUI;
  // UINode::Root takes its rect from Canvas::kRect, so these settings don't affect where the
  // children are laid out.
  root->AddComponent<RectTransform>(RectSettings::Stretch());
  auto* canvas = root->AddComponent<Canvas>();
  canvas->sortingOrder = settings.sortingOrder;
  return canvas;
}

GameObject* CreateUIObject(Engine& engine, std::string name, GameObject& parent,
                           const RectSettings& rect) {
  GameObject* object = engine.CreateObject(std::move(name), &parent);
  object->layer = layers::kUI;
  object->AddComponent<RectTransform>(rect);
  return object;
}

Image* CreateImage(Engine& engine, std::string name, GameObject& parent,
                   const ImageSettings& settings) {
  auto* image =
      CreateUIObject(engine, std::move(name), parent, settings.rect)->AddComponent<Image>();
  image->color = settings.color;
  image->cornerRadius = settings.cornerRadius;
  image->sprite = settings.sprite;
  image->preserveAspect = settings.preserveAspect;
  image->aspectRatio = settings.aspectRatio;
  image->raycastTarget = settings.raycastTarget;
  return image;
}

Text* CreateLabel(Engine& engine, std::string name, GameObject& parent,
                  const LabelSettings& settings) {
  auto* text = CreateUIObject(engine, std::move(name), parent, settings.rect)->AddComponent<Text>();
  text->text = settings.text;
  text->style = settings.style;
  return text;
}

RichText* CreateRichLabel(Engine& engine, std::string name, GameObject& parent,
                          const LabelSettings& settings) {
  auto* text =
      CreateUIObject(engine, std::move(name), parent, settings.rect)->AddComponent<RichText>();
  text->text = settings.text;
  text->style = settings.style;
  return text;
}

Button* CreateButton(Engine& engine, std::string name, GameObject& parent,
                     ButtonSettings settings) {
  Image* image = CreateImage(engine, std::move(name), parent,
                             {.rect = settings.rect,
                              .color = settings.color,
                              .cornerRadius = settings.cornerRadius,
                              .sprite = settings.sprite});
  GameObject& object = image->gameObject();
  if (!settings.label.empty()) {
    // A Text is no raycast target by default, so presses on the label land on the button's image
    // below it.
    CreateLabel(engine, "Label", object, {.text = settings.label, .style = settings.labelStyle});
  }
  auto* button = object.AddComponent<Button>();
  button->id = std::move(settings.id);
  button->targetGraphic = image;
  button->onClick = std::move(settings.onClick);
  return button;
}

Slider* CreateSlider(Engine& engine, std::string name, GameObject& parent,
                     SliderSettings settings) {
  GameObject* object = CreateUIObject(engine, std::move(name), parent, settings.rect);
  CreateImage(engine, "Background", *object,
              {.color = settings.trackColor, .cornerRadius = 1000.0f});
  RectSettings area = RectSettings::Stretch();
  // With the default 80-unit handle, a 600-unit slider gets areas 520 units wide, leaving 40 at
  // each end. Both areas share this rect, so the fill's edge and the handle's centre stay
  // together.
  area.sizeDelta = {-settings.handleSize.x, 0.0f};
  GameObject* fillArea = CreateUIObject(engine, "Fill Area", *object, area);
  Image* fill = CreateImage(engine, "Fill", *fillArea,
                            {.color = settings.fillColor, .cornerRadius = 1000.0f});
  GameObject* slideArea = CreateUIObject(engine, "Handle Slide Area", *object, area);
  // The x anchors coincide, so the width is handleSize.x alone. The y anchors span the area, so
  // handleSize.y adds to its height: 40 + 40 = 80 with the defaults.
  Image* handle = CreateImage(engine, "Handle", *slideArea,
                              {.rect = {.anchorMin = {0.0f, 0.0f},
                                        .anchorMax = {0.0f, 1.0f},
                                        .sizeDelta = settings.handleSize},
                               .color = settings.handleColor,
                               .cornerRadius = 1000.0f});
  auto* slider = object->AddComponent<Slider>();
  slider->id = std::move(settings.id);
  slider->minValue = settings.minValue;
  slider->maxValue = settings.maxValue;
  slider->fillRect = fill->GetComponent<RectTransform>();
  slider->handleRect = handle->GetComponent<RectTransform>();
  slider->targetGraphic = handle;
  // Needs the range and both rects set first: SetValue clamps to the range and then moves the
  // rects. The handler is attached afterwards and notify is false, so the starting value isn't
  // reported as a change.
  slider->SetValue(settings.value, false);
  slider->onValueChanged = std::move(settings.onValueChanged);
  return slider;
}

}  // namespace engine
