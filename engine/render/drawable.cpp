#include "engine/render/drawable.h"

#include "engine/scene/transform.h"

namespace engine {

Affine2 LocalToWorldMatrix(const Transform& t) {
  // The same order as Transform::TransformPoint: scale, then turn, then move, then the parent.
  Affine2 local = Affine2::Translate(t.localPosition) * Affine2::Rotate(t.localRotation) *
                  Affine2::Scale(t.localScale);
  return t.parent() ? LocalToWorldMatrix(*t.parent()) * local : local;
}

}  // namespace engine
