// Everything a game needs for 2D physics: the world (engine.physics()), rigidbodies, colliders and
// the collision record passed to OnCollisionEnter2D.
#pragma once

#include "engine/physics/collider_2d.h"
#include "engine/physics/collision_2d.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/physics/shape_colliders_2d.h"
