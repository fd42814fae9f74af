// Everything a game needs for path finding on a flat playground: the mesh (NavMesh, built by a
// NavSurface component from a rectangle and obstacles) and the NavAgent component that walks it.
#pragma once

#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_surface.h"
