/*
 * Turns the scene's colliders into obstacles and cuts them, together with the builder's own, out
 * of the mesh a NavSurface owns. Build starts afresh from the fields and the scene as they stand
 * at each call, while EnsureBuilt starts a build only if none has been attempted.
 */
#include "engine/nav/nav_surface.h"

#include "engine/engine.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigidbody_2d.h"

namespace engine {

std::vector<NavObstacle> GatherStaticObstacles(const Engine& engine, unsigned layerMask) {
  std::vector<NavObstacle> out;
  for (Component* c : engine.components()) {
    auto* collider = dynamic_cast<Collider2D*>(c);
    if (!collider || collider->destroyed() || collider->isTrigger) continue;
    if (!collider->isActiveAndEnabled()) continue;
    const GameObject& object = collider->gameObject();
    // The range test must come first, because shifting by a negative count or by 32 and more is
    // undefined. Layer 3 passes when the mask holds 1u << 3 = 8.
    if (object.layer < 0 || object.layer > 31 || !(layerMask & (1u << object.layer))) continue;
    const Rigidbody2D* body = collider->attachedRigidbody();
    if (body && body->bodyType != RigidbodyType2D::kStatic) continue;
    Collider2D::Shapes shapes = collider->WorldShapes();
    for (const Collider2D::Circle& circle : shapes.circles)
      out.push_back(NavObstacle::Circle(circle.center, circle.radius));
    for (std::vector<Vec2>& polygon : shapes.polygons)
      out.push_back(NavObstacle::Polygon(std::move(polygon)));
  }
  return out;
}

bool NavSurface::Build() {
  // Set before the outcome is known, so EnsureBuilt neither repeats a failed build nor reports its
  // error again.
  attempted_ = true;
  std::vector<NavObstacle> all = obstacles;
  if (useStaticColliders) {
    std::vector<NavObstacle> gathered = GatherStaticObstacles(engine(), colliderLayerMask);
    all.insert(all.end(), gathered.begin(), gathered.end());
  }
  const bool built = mesh_.Build(settings, all);
  if (!mesh_.lastCacheNote().empty()) engine().Log(mesh_.lastCacheNote());
  if (built) return true;
  engine().ReportError("NavSurface on '" + gameObject().name + "': " + mesh_.lastError());
  return false;
}

bool NavSurface::EnsureBuilt() {
  if (!attempted_) Build();
  return mesh_.built();
}

}  // namespace engine
