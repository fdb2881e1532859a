#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class Scene;
class EntityManager;
struct SDL_Renderer;

// Holds the loaded scenes by name, loads, starts, updates, draws and removes them.
//
// Registry order: newest registration first, so the earliest-registered scene
// still loaded ("loading_scene") is updated last and drawn over the others.
//
// A removed scene leaves the registry at the start of the next update and is
// destroyed at the start of the update after that, never inside the update
// or drawing that could still reach it.
//
// Asynchronous loads are carried out on the main thread at the start of the
// next update (textures must be created on the renderer's thread); their time
// is counted with the other pre-update work and kept out of the next frame's dt.
class SceneManager {
public:
    using Registry = std::vector<std::pair<std::string, Scene*>>;
    using Clock = std::function<std::uint32_t()>;

    SceneManager();
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    void addScene(const std::string& name);
    // Takes a scene built elsewhere (from a file outside the scene folder) and
    // starts it at the next update, as addScene does; the manager owns it.
    void adoptScene(const std::string& name, Scene* scene);
    void loadSceneAsync(const std::string& name);
    void removeScene(const std::string& name);
    // A frame longer than maxStep is simulated in equal steps of at most
    // maxStep, so nothing moves far enough in one step to pass into or through
    // terrain; time beyond maxFrame (a stall, a window drag) is dropped rather
    // than played. Shorter frames are one step of exactly their dt.
    static constexpr float maxStep = 1.0f / 50.0f;
    static constexpr float maxFrame = 0.25f;
    void update(float dt);
    void render();

    Scene* getScene(const std::string& name) const;
    bool isSceneLoaded(const std::string& name) const;
    bool isSceneLoading(const std::string& name) const;
    std::string getSceneNameByEntityManager(const EntityManager* entityManager) const;
    const Registry& getScenes() const { return scenes; }

    // Forgets every requested load not yet carried out: at shutdown a scene
    // nobody will see is not built, and a broken one cannot fail the quit.
    void dropPendingLoads();

    void setRenderer(SDL_Renderer* r) { renderer = r; }
    void setClock(Clock clock) { ticks = std::move(clock); }
    float getLastStartTime() const { return lastStartTime; }
    std::mutex& getMutex() { return sceneMutex; }

    static std::string scenePath(const std::string& name) { return "resources/scenes/" + name + ".scene"; }

private:
    void registerScene(const std::string& name, Scene* scene);
    void loadPending();

    Registry scenes;
    std::unordered_map<std::string, bool> loading;
    std::vector<std::string> pendingLoads;
    std::vector<std::string> scenesToStart;
    std::vector<std::string> scenesToRemove;
    float lastStartTime = 0.0f;
    std::mutex sceneMutex;

    void retire(Scene* scene);

    std::vector<std::unique_ptr<Scene>> owned;    // the registered scenes
    std::vector<std::unique_ptr<Scene>> retired;  // unregistered; destroyed at the next update
    SDL_Renderer* renderer = nullptr;
    Clock ticks;
};
