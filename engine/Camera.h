#pragma once

#include <nlohmann/json.hpp>

#include "Component.h"

class EntityManager;
class Transform;

struct CameraParameters {
    Transform* target = nullptr;
    float zoom = 1.0f;
    int windowWidth = 800;
    int windowHeight = 600;

    CameraParameters() = default;
    CameraParameters(Transform* target_, float zoom_, int windowWidth_, int windowHeight_)
        : target(target_), zoom(zoom_), windowWidth(windowWidth_), windowHeight(windowHeight_) {}
};

// The view of a scene: its target's position is the world point at the centre
// of the 4:3 viewport. The render system refits the view fields every frame.
class Camera : public Component {
public:
    Camera() = default;
    explicit Camera(const CameraParameters& p);

    // Takes the size of the area drawn into; an area without width or height
    // (a minimised window) is ignored so the view keeps finite values.
    void updateScaling(int width, int height);

    float getPosX() const;
    float getPosY() const;

    Transform* target = nullptr;
    float zoom = 1.0f;
    float aspectRatio = 800.0f / 600.0f;
    int windowWidth = 800;
    int windowHeight = 600;
    int viewportWidth = 0;
    int viewportHeight = 0;
    int letterboxX = 0;
    int letterboxY = 0;
};

class CameraLoader {
public:
    static CameraParameters fromJSON(const nlohmann::json& j, EntityManager& entityManager);
    static Camera* createFromJSON(const nlohmann::json& j, EntityManager& entityManager);
};
