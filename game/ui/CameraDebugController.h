#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "Component.h"
#include "Vector2D.h"

class Camera;
class EntityManager;
class Transform;

struct CameraDebugControllerParameters {
    Transform* transform = nullptr;
    EntityManager* manager = nullptr;
};

// In-game terrain editor, put on the entity that holds the scene's Camera: flies
// the camera with W/A/S/D, draws boxes with two left clicks, cuts their side
// triangles with right clicks, drops a marker with Space and exports the boxes
// with left Shift + Space to exportPath as inline scene entries, once a frame
// while both keys are held.
//
// Every step that needs the camera (pan, zoom, turning the mouse into a world
// point, drawing) is skipped while the entity has no Camera or the zoom is not
// positive, so a minimised window or a camera-less entity never divides by zero.
class CameraDebugController : public Component {
public:
    static constexpr const char* exportPath = "resources/entities.json";
    static constexpr const char* boxTag = "DebugTerrain";

    explicit CameraDebugController(const CameraDebugControllerParameters& p)
        : transform(p.transform), manager(p.manager) {}

    void start() override;
    void update(float dt) override;
    void render(EntityManager& entityManager, SDL_Renderer* renderer) override;

    // Writes every drawn box that still exists (boxes whose deletion is pending
    // are gone already) to exportPath, tagged "Terrain", through a temporary
    // file so the old export stays whole when the write fails.
    void saveTerrainToJson(EntityManager& entities);

    Transform* transform;
    EntityManager* manager;
    Camera* camera = nullptr;
    float zoomCooldown = 0.0f;
    std::optional<Vector2D> firstCorner;
    std::optional<Vector2D> secondCorner;
    std::optional<Vector2D> marker;

private:
    bool cameraUsable() const;
    Vector2D mouseWorld() const;
    void pan(float dt);
    void zoom(float dt);
    void createBox();
    void cut();
};

class CameraDebugControllerLoader {
public:
    static CameraDebugControllerParameters fromJSON(const nlohmann::json& j, EntityManager& entityManager);
};
