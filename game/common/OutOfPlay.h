#pragma once

#include "Component.h"

class EntityManager;

// The one clean-up for things spawned without an end of life of their own
// (missed shots, thrown pieces, dropped parts): once such a thing is far
// beyond what the scene's camera shows, it can neither be seen nor reach the
// hero again, so it is removed instead of flying on for the rest of the level.
// Components call removeIfOut() from their update.
class OutOfPlay {
public:
    // How far beyond the edge of the 800 x 600 view a thing may go before it
    // counts as out of play: one more screen each way.
    static constexpr float marginX = 800.0f;
    static constexpr float marginY = 600.0f;

    // True when (x, y) lies farther than the margins outside the view of the
    // scene's camera. A scene without a camera has no view: nothing is out.
    static bool isOut(EntityManager& entities, float x, float y);

    // Marks the entity for deletion when its Transform is out of play.
    // Returns whether it did.
    static bool removeIfOut(EntityManager& entities, EntityId entity);
};
