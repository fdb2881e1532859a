/*
 * Builds the view component from parameters or JSON data, refits its aspect ratio and zoom to the
 * area drawn into, and reports its target's position as the view centre. The loader binds it to
 * the Transform of the entity created last, which must already have one.
 */
#include "Camera.h"

#include <stdexcept>

#include "DataField.h"
#include "EntityManager.h"
#include "Transform.h"

Camera::Camera(const CameraParameters& p)
    : target(p.target), zoom(p.zoom), windowWidth(p.windowWidth), windowHeight(p.windowHeight) {
    // A zero height keeps the default 4:3 ratio rather than dividing by zero.
    if (windowHeight != 0) aspectRatio = static_cast<float>(windowWidth) / static_cast<float>(windowHeight);
}

void Camera::updateScaling(int width, int height) {
    if (width <= 0 || height <= 0) return;
    windowWidth = width;
    windowHeight = height;
    aspectRatio = static_cast<float>(width) / static_cast<float>(height);
    // Zoom follows width alone: an area 1600 pixels wide gives 2.0, replacing any zoom read from
    // data.
    zoom = static_cast<float>(width) / 800.0f;
}

float Camera::getPosX() const { return target ? target->posX : 0.0f; }

float Camera::getPosY() const { return target ? target->posY : 0.0f; }

CameraParameters CameraLoader::fromJSON(const nlohmann::json& j, EntityManager& entityManager) {
    auto* transform = entityManager.getComponent<Transform>(entityManager.getLast());
    if (!transform) throw std::runtime_error("Camera requiere un componente Transform");
    return CameraParameters(transform, DataField::number(j, "zoom", 1.0f, DataField::zoom),
                            DataField::integer(j, "windowWidth", 800, DataField::screen),
                            DataField::integer(j, "windowHeight", 600, DataField::screen));
}

Camera* CameraLoader::createFromJSON(const nlohmann::json& j, EntityManager& entityManager) {
    return new Camera(fromJSON(j, entityManager));
}
