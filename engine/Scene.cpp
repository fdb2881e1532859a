/*
 * Drives one scene's lifetime. start runs every component's start and then builds a static BVH
 * from the colliders tagged Terrain. update runs the components, then physics, then collisions,
 * then pending deletions. render draws through the RenderSystem and then the remaining components.
 * Both update and render do nothing while the scene is inactive.
 */
#include "Scene.h"

#include <memory>
#include <typeindex>

#include "ParallaxLayer.h"
#include "SceneLoader.h"
#include "UIComponent.h"
#include "physics/BVH.h"
#include "physics/Collider.h"

Scene::Scene(const std::string& sceneName) : name(sceneName), entityManager(sceneName) {
    // A pointer to a sibling member, so it stays valid for as long as the scene that owns both.
    entityManager.setCollisionSystem(&collisionSystem);
}

Scene* Scene::loadFromFile(const std::string& path) { return SceneLoader::getInstance()->loadScene(path); }

void Scene::start() {
    std::vector<Collider*> terrain;
    // Terrain is gathered only after every start has run, so a tag set in start is the one the
    // tree sees.
    entityManager.forEachComponent([](std::type_index, Component& component) { component.start(); });
    for (const auto& [id, component] : entityManager.list<Collider>()) {
        auto* collider = static_cast<Collider*>(component);
        if (collider->tag == "Terrain") terrain.push_back(collider);
    }
    setupStaticColliders(terrain);
}

void Scene::update(float dt) {
    if (!active) return;
    entityManager.forEachBusyComponent(Component::kIdleUpdate,
                                       [dt](std::type_index, Component& component) { component.update(dt); });
    physicsSystem.update(entityManager, dt);
    collisionSystem.update(entityManager, dt);
    // Removals come last, after this step's physics and collisions have run.
    entityManager.processDeletion();
}

void Scene::render(SDL_Renderer* renderer) {
    if (!active) return;
    renderSystem.render(entityManager, renderer);
    // The render system has drawn UI images and parallax layers already.
    const std::type_index ui(typeid(UIComponent));
    const std::type_index parallax(typeid(ParallaxLayer));
    entityManager.forEachBusyComponent(Component::kIdleRender, [&](std::type_index type, Component& component) {
        if (type != ui && type != parallax) component.render(entityManager, renderer);
    });
}

void Scene::setupStaticColliders(std::vector<Collider*> colliders) {
    auto terrain = std::make_unique<BVH>(2);
    terrain->Build(colliders);
    collisionSystem.setStaticBVH(std::move(terrain));
}
