// A component that draws itself. World drawables are drawn by every camera whose culling mask
// includes their object's layer, in (sortingOrder, creation) order; UI widgets are drawn by their
// canvas instead (see engine/ui).
#pragma once

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace engine {

class Painter;
class Transform;

class Drawable : public Component {
 public:
  /// Lower orders are drawn first (further back).
  int sortingOrder = 0;
  /// Draws in world space: the painter's transform maps world units to window pixels.
  virtual void Draw(Painter& painter) = 0;
};

/// Map from `t`'s local space to world space (parents' position, rotation and scale included):
/// compose it after a camera's map to draw in the object's own space.
Affine2 LocalToWorldMatrix(const Transform& t);

}  // namespace engine
