#pragma once

// The per-scene systems, in the order a scene runs them.
#include "PhysicsSystem.h"
#include "RenderSystem.h"
#include "physics/CollisionSystem.h"
