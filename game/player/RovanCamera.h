#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Component.h"
#include "Vector2D.h"
#include "player/CameraTrigger.h"
#include "player/HeroLink.h"

class Camera;
class EntityManager;
class SpriteRenderer;
class Transform;

struct RovanCameraParameters {
    EntityManager* entityManager = nullptr;
    float minX = -100000.0f;
    float minY = -100000.0f;
    float maxX = 100000.0f;
    float maxY = 100000.0f;
    float verticalThreshold = 100.0f;
    float followSpeed = 0.1f;
    float bossTrigger = 0.0f;
    float bossCenterX = 0.0f;
    float bossCenterY = 0.0f;
    float bossSpawnX = 0.0f;
    float bossSpawnY = 0.0f;
    std::vector<CameraTrigger> cameraTriggers;
    std::vector<Vector2D> cameraMinBounds;
    std::vector<Vector2D> cameraMaxBounds;
    std::string bossName = "glaciorIA";
};

// The level camera: centres its entity on the hero (or on the armour suit while
// it is ridden) inside the current section's bounds, walks through the level's
// camera triggers, spawns the boss once past a given x and kills whatever falls
// far below the level.
class RovanCamera : public Component {
public:
    // Below these depths a fallen body is taken by the camera.
    static constexpr float suitFallLimit = 8000.0f;
    static constexpr float heroFallLimit = 10000.0f;
    static constexpr float fallDamage = 10000.0f;

    explicit RovanCamera(const RovanCameraParameters& p);

    void start() override;
    void update(float dt) override;

    // Finds what to follow (the hero first, then the suit); true when found.
    // Moves nothing: in the frame the boss spawns the view stays where it was.
    bool getRovanTransform();
    void clampToBounds();

    EntityManager* entityManager = nullptr;
    Camera* camera = nullptr;
    Transform* transform = nullptr;
    Transform* followTarget = nullptr;  // valid only inside update(): refreshed every frame
    float minX, minY, maxX, maxY;
    float verticalThreshold, followSpeed;
    float bossTrigger;
    int triggerIndex = 0;
    int sectionsOpened = 0;  // sections past the first the hero has reached
    float bossCenterX, bossCenterY;
    float bossSpawnX, bossSpawnY;
    std::vector<CameraTrigger> cameraTriggers;
    std::vector<Vector2D> cameraMinBounds;
    std::vector<Vector2D> cameraMaxBounds;
    std::string bossName;
    SpriteRenderer* background = nullptr;
    bool f1Released = true;
    bool bossSpawned = false;

private:
    void applyTrigger(int index);
    void changeBackground(const std::string& path);
    void spawnBoss();
    void applyFall();

    HeroLink hero;
    bool followingHero = false;
    EntityId suitEntity = 0;
};

class RovanCameraLoader {
public:
    static RovanCameraParameters fromJSON(const nlohmann::json& j, EntityManager& entityManager);
};
