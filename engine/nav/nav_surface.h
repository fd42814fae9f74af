// The navigation mesh of a scene as a component: the playground's settings and obstacles as
// fields, the mesh built from them (and, optionally, from the scene's static colliders) the first
// time an agent needs it or in Start, whichever comes first. Agents find the first active
// NavSurface of the scene unless a builder hands them one.
#pragma once

#include <vector>

#include "engine/nav/nav_mesh.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

namespace engine {

class Engine;

/// Obstacles from the scene's colliders: every active, non-trigger collider on an object whose
/// layer is in `layerMask` and that is not carried by a dynamic or kinematic rigidbody, at its
/// current pose. Triggers (mud, pick-ups) and movers are left walkable.
std::vector<NavObstacle> GatherStaticObstacles(const Engine& engine,
                                               unsigned layerMask = layers::kAllMask);

class NavSurface : public Component {
 public:
  NavMeshSettings settings;
  /// Obstacles given by the builder, on top of the gathered ones.
  std::vector<NavObstacle> obstacles;
  /// Also cut out the scene's static colliders (see GatherStaticObstacles) when building.
  bool useStaticColliders = true;
  /// Layers whose colliders count when `useStaticColliders` is on.
  unsigned colliderLayerMask = layers::kAllMask;

  /// Builds the mesh now from the fields and the scene as it stands; on failure writes one
  /// `error` event and leaves the mesh empty (agents then stand still). Returns success.
  bool Build();
  /// Builds once if not built yet; true when a mesh is ready.
  bool EnsureBuilt();
  /// The mesh, built or empty; valid for this component's life.
  const NavMesh& navMesh() const { return mesh_; }

  void Start() override { EnsureBuilt(); }

 private:
  NavMesh mesh_;
  bool attempted_ = false;
};

}  // namespace engine
