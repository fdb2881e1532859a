#pragma once

#include <memory>

#include "Component.h"

class EntityManager;
class RovanController;
class Transform;

// The hero of one scene as other components see it. The hero's entity comes
// and goes (it climbs into the armour suit, it dies, a new one is spawned) and
// ids are never reused, so every use checks that the entity found last still
// holds the same controller; when it does not, the old controller is let go and
// the hero is looked up again. Never hand out a pointer kept across frames:
// call get() or transform() each time.
class HeroLink {
public:
    HeroLink() = default;
    explicit HeroLink(EntityManager* entityManager);

    // Rebinding to another store drops the hero held so far.
    void setEntityManager(EntityManager* entityManager);

    // The live hero, or null when the scene has none.
    RovanController* get();
    // The live hero's Transform, or null.
    Transform* transform();
    // The live hero's entity id; only meaningful when get() is not null.
    EntityId entity();

    bool present() { return get() != nullptr; }
    // Forgets the held hero (the next use looks it up again).
    void reset();

private:
    bool stillThere() const;

    EntityManager* entityManager = nullptr;
    std::shared_ptr<RovanController> hero;
    EntityId heroId = 0;
};
