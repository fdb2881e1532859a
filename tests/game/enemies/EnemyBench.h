#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "EntityManager.h"
#include "Game.h"
#include "HealthComponent.h"
#include "PhysicsSystem.h"
#include "Rigidbody.h"
#include "Scene.h"
#include "SpriteRenderer.h"
#include "Transform.h"
#include "ai/ClassicIAComponent.h"
#include "animation/AnimatorComponent.h"
#include "enemies/EnemyComponent.h"
#include "enemies/SmallExplosionComponent.h"
#include "physics/Collider.h"
#include "player/DropController.h"
#include "player/RovanController.h"
#include "support/SoftwareCanvas.h"

// Enemies from their shipped prefabs in a bare scene, stepped by hand: every
// entity's components, then the physics integration (no collision pass), then
// deferred deletion. The hero they watch is a bare controller with a
// Transform that is never updated itself.
class EnemyBench : public testing::Test {
protected:
    // Frame times vary as they do in the game.
    static constexpr float kDts[] = {1.0f / 60.0f, 1.0f / 30.0f, 1.0f / 144.0f, 0.05f, 1.0f / 90.0f};

    static void SetUpTestSuite() { Game("test", 800, 600).registro(); }
    // Code and data must agree on every animator parameter the enemies use.
    void SetUp() override {
        canvas.bindTextures();
        AnimatorComponent::onUndeclaredParameter = [](const std::string& name, AnimatorParameter::Type) {
            ADD_FAILURE() << "animator parameter used by code but not declared by data: " << name;
        };
    }
    void TearDown() override { AnimatorComponent::onUndeclaredParameter = nullptr; }

    EntityManager& store() { return scene->getEntityManager(); }

    // A new empty scene for the next case of a table.
    void freshScene() {
        scene = std::make_unique<Scene>("bench");
        hasHero = false;
    }

    // The spawning idiom of the game: instantiate (which starts), place, start again.
    template <class T>
    T* spawn(const std::string& prefab, float x, float y) {
        const EntityId id = EnemyComponent::spawnAt(prefab, store(), x, y);
        T* component = store().getComponent<T>(id);
        if (component) component->start();
        return component;
    }

    Transform* hero(float x, float y) {
        heroId = store().createEntity();
        auto transform = std::make_shared<Transform>(TransformParameters(x, y, 0, 2, 2, CENTER));
        store().addComponent(heroId, typeid(Transform), transform);
        RovanControllerParameters p;
        p.transform = transform.get();
        p.entityManager = &store();
        auto controller = std::make_shared<RovanController>(p);
        controller->entityId = heroId;
        store().addComponent(heroId, typeid(RovanController), controller);
        hasHero = true;
        return transform.get();
    }

    // The hero leaves (into the armour suit, or dead): its entity is gone.
    void removeHero() {
        store().deleteEntity(heroId);
        store().processDeletion();
        hasHero = false;
    }

    Collider* tagged(const std::string& tag) {
        const EntityId id = store().createEntity();
        auto transform = std::make_shared<Transform>(TransformParameters(-5000, -5000, 0, 1, 1, CENTER));
        auto collider = std::make_shared<Collider>(
            ColliderParameters(transform.get(), 10, 10, true, tag, {}, true, true, true, true));
        store().addComponent(id, typeid(Transform), transform);
        store().addComponent(id, typeid(Collider), collider);
        return collider.get();
    }

    // One frame of the scene as described above.
    void tick(float dt) {
        const std::vector<EntityId> ids(store().getEntities().begin(), store().getEntities().end());
        for (EntityId id : ids) {
            if (hasHero && id == heroId) continue;
            if (!store().hasEntity(id)) continue;
            std::vector<std::shared_ptr<Component>> components;
            for (const auto& entry : store().getEntityComponents(id)) components.push_back(entry.second);
            for (const auto& component : components) component->update(dt);
        }
        physics.update(store(), dt);
        store().processDeletion();
    }

    // Steps at varied frame times until `done` or `seconds` have passed; true when done.
    template <class Fn>
    bool until(Fn done, float seconds) {
        float t = 0.0f;
        for (int i = 0; t < seconds; ++i) {
            if (done()) return true;
            const float dt = kDts[i % 5];
            tick(dt);
            t += dt;
        }
        return done();
    }

    template <class T>
    std::vector<T*> all() {
        std::vector<T*> found;
        for (EntityId id : store().getEntities())
            if (auto* c = store().getComponent<T>(id)) found.push_back(c);
        return found;
    }

    Transform* transformOf(const Component* c) { return store().getComponent<Transform>(c->entityId); }

    // A new entity in a fresh scene holding the named siblings ("Transform",
    // "Animator", "Rigidbody", "Health"), last in the store as a loader expects.
    EntityId entityWith(const std::vector<std::string>& siblings) {
        freshScene();
        const EntityId id = store().createEntity();
        for (const std::string& sibling : siblings) {
            if (sibling == "Transform")
                store().addComponent(id, typeid(Transform),
                                     std::make_shared<Transform>(TransformParameters(0, 0, 0, 1, 1, CENTER)));
            if (sibling == "Animator")
                store().addComponent(id, typeid(AnimatorComponent),
                                     std::make_shared<AnimatorComponent>(AnimatorParameters{}));
            if (sibling == "Rigidbody")
                store().addComponent(id, typeid(Rigidbody), std::make_shared<Rigidbody>(RigidbodyParameters{}));
            if (sibling == "Health")
                store().addComponent(id, typeid(HealthComponent),
                                     std::make_shared<HealthComponent>(HealthComponentParameters{}));
        }
        return id;
    }

    SoftwareCanvas canvas;
    std::unique_ptr<Scene> scene = std::make_unique<Scene>("bench");
    PhysicsSystem physics;
    EntityId heroId = 0;
    bool hasHero = false;
};
