/*
 * A scene that owns its entity store and its physics, collision and render systems, all living and
 * dying with it. start builds the static terrain tree; update and render advance and draw it each
 * frame, and do nothing while it is deactivated.
 */
#pragma once

#include <string>
#include <vector>

#include "EntityManager.h"
#include "Systems.h"

class Collider;
struct SDL_Renderer;

// One loaded scene file: a named entity store and its systems.
class Scene {
public:
    explicit Scene(const std::string& name);

    // Returns a scene made with new, and the caller owns it.
    static Scene* loadFromFile(const std::string& path);

    void start();
    void update(float dt);
    void render(SDL_Renderer* renderer);

    void activate() { active = true; }
    void deactivate() { active = false; }
    bool isActive() const { return active; }

    EntityManager& getEntityManager() { return entityManager; }
    CollisionSystem& getCollisionSystem() { return collisionSystem; }
    const std::string& getName() const { return name; }

    void setupStaticColliders(std::vector<Collider*> colliders);

private:
    std::string name;
    // Scenes start active. deactivate pauses both update and render and leaves all state
    // untouched.
    bool active = true;
    EntityManager entityManager;
    PhysicsSystem physicsSystem;
    CollisionSystem collisionSystem;
    RenderSystem renderSystem;
};
