/*
 * Registers a root canvas with the UI system when enabled and maps canvas units to pixels.
 */
#include "engine/ui/canvas.h"

#include "engine/engine.h"
#include "engine/ui/ui_system.h"

namespace engine {

Affine2 Canvas::CanvasToScreen() const {
  float s = engine().screen().canvasScale();
  return Affine2::Scale({s, s});
}

Affine2 Canvas::CanvasToWindow() const {
  const Rect& game = engine().screen().gameRect();
  // Scaling applies first, then the offset: at scale 0.5 with the game area at (100,0), canvas
  // point (200,200) lands on (200,100).
  return Affine2::Translate(game.Min()) * CanvasToScreen();
}

void Canvas::OnEnable() {
  if (transform().parent()) {
    engine().ReportError("Canvas on '" + gameObject().name +
                         "' is not on a root object; it is ignored");
    return;
  }
  engine().ui().RegisterCanvas(this);
}

void Canvas::OnDisable() {
  engine().ui().UnregisterCanvas(this);
}

}  // namespace engine
