// Moves its object over a navigation mesh towards a destination: along the string-pulled path
// (so it never cuts through an obstacle), at up to `speed`, speeding up and braking at
// `acceleration`, and coming to rest `stoppingDistance` short of the end. It moves in Update by
// the frame's game time, so a time scale of 0 freezes it.
//
// The agent plans a path when given a destination and plans again when the destination moves
// by more than `repathThreshold` or when something else (a collision, code) moved its object.
// An unreachable destination is replaced by the nearest reachable point (pathPartial()).
//
// The mesh is `surface` when the builder sets it, otherwise the scene's first active NavSurface.
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace engine {

class NavMesh;
class NavSurface;

class NavAgent : public Component {
 public:
  /// The mesh to walk on; null = the first active NavSurface of the scene. Not owned; must
  /// outlive the agent or be cleared first.
  NavSurface* surface = nullptr;
  /// Top speed, world units / s (>= 0; 0 holds the agent where it is).
  float speed = 3.5f;
  /// Speeding up, and braking when `autoBraking` is on, world units / s² (> 0).
  float acceleration = 8.0f;
  /// The agent stops this many world units short of the path's end (along the path).
  float stoppingDistance = 0.0f;
  /// Slow down ahead of the end so as to stop there; off, the agent runs at speed to the end.
  bool autoBraking = true;
  /// Write the simulated position to the Transform; off, only nextPosition() moves.
  bool updatePosition = true;
  /// Turn the object so that its local y axis points along the motion.
  bool updateRotation = true;
  /// Kept for scene data: on a flat playground there is no up axis to align, whatever its value.
  bool updateUpAxis = true;
  /// A destination that moves less than this (world units) keeps the current path.
  float repathThreshold = 0.05f;
  /// Holds the agent still, keeping its path; see Stop and Resume.
  bool isStopped = false;

  /// Plans a path from the agent's position to `target` (world point). Returns false, and
  /// leaves the agent without a path, when there is no mesh or no walkable floor; an error
  /// event is written the first time there is no mesh.
  bool SetDestination(Vec2 target);
  /// Forgets the path; the agent stands still until the next SetDestination.
  void ResetPath();
  /// Halts at once (velocity 0) and keeps the path.
  void Stop();
  /// Goes on along the kept path after Stop.
  void Resume() { isStopped = false; }
  /// Puts the agent at `position` (its nearest walkable point) at once; a path is planned again.
  void Warp(Vec2 position);

  /// True from a successful SetDestination until ResetPath, also once the agent has arrived.
  bool hasPath() const { return hasPath_; }
  /// True when the path ends short of the requested point (see NavPath::Status::kPartial).
  bool pathPartial() const { return hasPath_ && partial_; }
  /// Where the path ends, world point (the requested point or the nearest reachable one).
  Vec2 destination() const;
  /// World units left along the path from the agent; 0 without a path.
  float remainingDistance() const;
  /// The agent's simulated position, world point (the Transform's when updatePosition is on).
  Vec2 nextPosition() const;
  /// The corner the agent is heading for now (its position without a path).
  Vec2 steeringTarget() const;
  /// Velocity of the last frame's move, world units / s.
  Vec2 velocity() const { return velocity_; }
  /// The corners still ahead, the next one first and the end last.
  const std::vector<Vec2>& corners() const { return corners_; }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  const NavMesh* Mesh();
  Vec2 CurrentPosition() const;
  bool Plan(Vec2 from, Vec2 target);
  /// Advances along the corners by `distance`; returns the new position and sets `heading` to
  /// the unit direction of travel at its end.
  Vec2 Advance(Vec2 from, float distance, Vec2& heading);

  std::vector<Vec2> corners_;
  Vec2 position_;
  Vec2 lastWritten_;
  Vec2 requested_;
  Vec2 velocity_;
  float currentSpeed_ = 0.0f;
  bool hasPath_ = false;
  bool partial_ = false;
  bool reportedNoMesh_ = false;
};

}  // namespace engine
