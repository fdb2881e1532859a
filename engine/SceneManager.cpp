#include "SceneManager.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <iostream>

#include "InputManager.h"
#include "Scene.h"

SceneManager::SceneManager() : ticks([] { return static_cast<std::uint32_t>(SDL_GetTicks()); }) {}

SceneManager::~SceneManager() = default;

void SceneManager::registerScene(const std::string& name, Scene* scene) {
    if (isSceneLoaded(name)) {  // the scene registered first stays
        retired.emplace_back(scene);
        return;
    }
    owned.emplace_back(scene);
    scenes.insert(scenes.begin(), {name, scene});
    scene->getEntityManager().setSceneManager(this);
}

void SceneManager::retire(Scene* scene) {
    auto it = std::find_if(owned.begin(), owned.end(), [scene](const auto& p) { return p.get() == scene; });
    if (it == owned.end()) return;
    retired.push_back(std::move(*it));
    owned.erase(it);
}

void SceneManager::addScene(const std::string& name) {
    if (isSceneLoaded(name)) {
        std::cerr << "Scene " << name << " is already loaded!" << std::endl;
        return;
    }
    std::lock_guard<std::mutex> lock(sceneMutex);
    Scene* scene = Scene::loadFromFile(scenePath(name));
    registerScene(name, scene);
    scenesToStart.push_back(name);
}

void SceneManager::adoptScene(const std::string& name, Scene* scene) {
    std::lock_guard<std::mutex> lock(sceneMutex);
    if (isSceneLoaded(name)) {
        std::cerr << "Scene " << name << " is already loaded!" << std::endl;
        retired.emplace_back(scene);
        return;
    }
    registerScene(name, scene);
    scenesToStart.push_back(name);
}

void SceneManager::loadSceneAsync(const std::string& name) {
    if (isSceneLoaded(name)) {
        std::cerr << "Scene " << name << " is already loaded!" << std::endl;
        return;
    }
    if (isSceneLoading(name)) return;  // one load per name is enough
    loading[name] = true;
    pendingLoads.push_back(name);
}

void SceneManager::removeScene(const std::string& name) {
    if (!isSceneLoaded(name)) {
        std::cerr << "Scene " << name << " is not loaded!" << std::endl;
        return;
    }
    scenesToRemove.push_back(name);
}

void SceneManager::loadPending() {
    std::vector<std::string> names;
    names.swap(pendingLoads);
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string& name = names[i];
        Scene* scene = nullptr;
        try {
            scene = Scene::loadFromFile(scenePath(name));
        } catch (...) {
            loading[name] = false;
            // Later requests are still honoured if the error is handled.
            pendingLoads.insert(pendingLoads.end(), names.begin() + static_cast<long>(i) + 1, names.end());
            throw;
        }
        registerScene(name, scene);
        loading[name] = false;
        scenesToStart.push_back(name);
    }
}

void SceneManager::dropPendingLoads() {
    std::lock_guard<std::mutex> lock(sceneMutex);
    for (const std::string& name : pendingLoads) loading[name] = false;
    pendingLoads.clear();
}

void SceneManager::update(float dt) {
    const float previous = lastStartTime;
    const std::uint32_t t0 = ticks();
    std::lock_guard<std::mutex> lock(sceneMutex);

    // Scenes unregistered by the previous update go now: no scene update, draw
    // or load is running, and nothing has reached them through the registry
    // for a whole frame.
    retired.clear();
    for (const std::string& name : scenesToRemove) {
        auto it = std::find_if(scenes.begin(), scenes.end(), [&](const auto& e) { return e.first == name; });
        if (it == scenes.end()) continue;
        retire(it->second);
        scenes.erase(it);
    }
    scenesToRemove.clear();

    try {
        loadPending();
    } catch (...) {
        lastStartTime = static_cast<float>(static_cast<std::int32_t>(ticks() - t0)) / 1000.0f;
        throw;
    }

    std::vector<std::string> toStart;
    toStart.swap(scenesToStart);
    for (const std::string& name : toStart)
        if (Scene* scene = getScene(name)) scene->start();

    lastStartTime = static_cast<float>(static_cast<std::int32_t>(ticks() - t0)) / 1000.0f;

    // Copy: a scene update may request loads or removals, which only touch the
    // pending lists, but never iterate a registry that could change under us.
    const Registry snapshot = scenes;
    const float frame = std::min(dt - previous, maxFrame);
    // A frame a rounding error over maxStep is still one step.
    const int steps = std::max(1, static_cast<int>(std::ceil(frame / maxStep - 1e-3f)));
    for (int i = 0; i < steps; ++i) {
        for (const auto& [name, scene] : snapshot) scene->update(frame / static_cast<float>(steps));
        // A click, a wheel turn or a key-down arrives once per frame: every
        // scene has seen it in the first step.
        if (i == 0 && steps > 1) InputManager::endOfFirstStep();
    }
}

void SceneManager::render() {
    std::lock_guard<std::mutex> lock(sceneMutex);
    for (const auto& [name, scene] : scenes) scene->render(renderer);
}

Scene* SceneManager::getScene(const std::string& name) const {
    for (const auto& [n, scene] : scenes)
        if (n == name) return scene;
    return nullptr;
}

bool SceneManager::isSceneLoaded(const std::string& name) const { return getScene(name) != nullptr; }

bool SceneManager::isSceneLoading(const std::string& name) const {
    auto it = loading.find(name);
    return it != loading.end() && it->second;
}

std::string SceneManager::getSceneNameByEntityManager(const EntityManager* entityManager) const {
    for (const auto& [name, scene] : scenes)
        if (scene && &scene->getEntityManager() == entityManager) return name;
    return {};
}
