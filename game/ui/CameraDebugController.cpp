/*
 * A level-editing camera. Each frame, update() re-reads the Camera on its entity. When the zoom is
 * finite and positive, it pans with W/A/S/D, zooms with the arrow keys, takes two left clicks as
 * the corners of a new terrain box and lets a right click switch off a box's side triangles.
 * Shift+Space writes every tagged box to exportPath as JSON, Space alone records a world point and
 * Left Ctrl drops pending corners. render() shows the first corner, the zoom, the camera position
 * and the marked point.
 */
#include "CameraDebugController.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <memory>
#include <typeindex>

#include "Camera.h"
#include "Debug.h"
#include "EntityManager.h"
#include "InputManager.h"
#include "MenuSupport.h"
#include "RenderTextManager.h"
#include "Rigidbody.h"
#include "SafeFileWriter.h"
#include "Transform.h"
#include "physics/Collider.h"

namespace {

constexpr float kSlowPan = 500.0f;  // pixels per second
constexpr float kFastPan = 2000.0f;
constexpr float kZoomStep = 0.1f;
constexpr float kZoomMin = 0.1f;
constexpr float kZoomMax = 2.0f;
// Minimum seconds between two zoom steps; one step also blocks the opposite key on the same frame.
constexpr float kZoomCooldown = 0.05f;
constexpr Uint8 kLeftButton = 1;
constexpr Uint8 kRightButton = 3;

// %f prints six decimals, so 1.5 becomes "1.500000". Even the largest float is under 50 characters
// in this form, which fits the 64-byte buffer.
std::string sixDecimals(float value) {
    char text[64];
    std::snprintf(text, sizeof text, "%f", static_cast<double>(value));
    return text;
}

std::string pointText(float x, float y) { return sixDecimals(x) + "   " + sixDecimals(y); }

// Builds one entry shaped like a scene's component block. ordered_json keeps insertion order, so
// each entry reads Transform, Collider, Rigidbody. The tag is written as "Terrain", and
// collisionTags appears only when it is non-empty.
nlohmann::ordered_json boxEntry(const Transform& t, const Collider& c, const Rigidbody& r) {
    nlohmann::ordered_json transform;
    transform["posX"] = t.posX;
    transform["posY"] = t.posY;
    transform["rotZ"] = t.rotZ;
    transform["sizeX"] = t.sizeX;
    transform["sizeY"] = t.sizeY;
    transform["anchor"] = t.anchor;

    nlohmann::ordered_json collider;
    collider["scaleX"] = c.scaleX;
    collider["scaleY"] = c.scaleY;
    collider["isTrigger"] = c.isTrigger;
    collider["tag"] = "Terrain";
    if (!c.collisionTags.empty()) collider["collisionTags"] = c.collisionTags;
    collider["checkTop"] = c.checkTop;
    collider["checkLeft"] = c.checkLeft;
    collider["checkRight"] = c.checkRight;
    collider["checkBottom"] = c.checkBottom;

    nlohmann::ordered_json body;
    body["velocityX"] = r.velocityX;
    body["velocityY"] = r.velocityY;
    body["mass"] = r.mass;
    body["gravity"] = r.gravity;
    body["drag"] = r.drag;
    body["bounceFactor"] = r.bounceFactor;
    body["kinematic"] = r.kinematic;

    nlohmann::ordered_json components;
    components["Transform"] = std::move(transform);
    components["Collider"] = std::move(collider);
    components["Rigidbody"] = std::move(body);
    nlohmann::ordered_json entry;
    entry["components"] = std::move(components);
    return entry;
}

}  // namespace

void CameraDebugController::start() {
    RenderTextManager::getInstance()->loadFont("selectedFont", "sprites/letters/lettersSelected", 7, 7);
    Debug::Log("Asignando callback");
    // Without a manager no collider can be looked up; the font is still loaded above.
    if (!manager) return;
    if (auto* collider = manager->getComponent<Collider>(entityId)) {
        // The lambda captures the Transform pointer by value, not the controller.
        Transform* own = transform;
        collider->onCollisionEnter = [own](Collider*, CollisionResult) {
            Debug::Log("Colision detectada en componente de prueba");
            Debug::Log(std::to_string(own->posX) + " " + std::to_string(own->posY));
        };
        Debug::Log("Callback de colision asignado");
    }
}

bool CameraDebugController::cameraUsable() const {
    // Zoom is the divisor in pan and is used by screenToWorld, so a NaN, infinite or non-positive
    // zoom disables every camera action for the frame.
    return camera && std::isfinite(camera->zoom) && camera->zoom > 0.0f;
}

Vector2D CameraDebugController::mouseWorld() const {
    return InputManager::screenToWorld(static_cast<float>(InputManager::getMouseX()),
                                       static_cast<float>(InputManager::getMouseY()), *camera);
}

void CameraDebugController::update(float dt) {
    // Fetched again each frame, so a Camera that has been removed gives null here and render()
    // skips drawing.
    camera = manager ? manager->getComponent<Camera>(entityId) : nullptr;
    const bool usable = cameraUsable();

    if (usable) pan(dt);

    if (usable && InputManager::isMouseButtonPressed(kLeftButton)) {
        const Vector2D point = mouseWorld();
        // The first click sets the first corner and later clicks overwrite the second; the box is
        // made on the same frame as the second click.
        if (!firstCorner)
            firstCorner = point;
        else
            secondCorner = point;
    }
    // This runs even with an unusable camera, because the corners are already stored as world
    // points.
    if (firstCorner && secondCorner) createBox();

    // Because this comes after createBox, Ctrl can only ever clear a lone first corner.
    if (InputManager::isKeyPressed(SDL_SCANCODE_LCTRL)) {
        firstCorner.reset();
        secondCorner.reset();
    }

    if (usable) zoom(dt);

    if (usable && InputManager::isMouseButtonPressed(kRightButton)) cut();

    const bool space = InputManager::isKeyPressed(SDL_SCANCODE_SPACE);
    // Shift+Space saves; Space without Shift marks the point under the mouse.
    if (space && InputManager::isKeyPressed(SDL_SCANCODE_LSHIFT)) {
        // Once a frame, however many steps simulate it: each save is a whole
        // file and an fsync.
        if (manager && InputManager::isFirstStep()) saveTerrainToJson(*manager);
    } else if (space && usable) {
        marker = mouseWorld();
    }
}

void CameraDebugController::pan(float dt) {
    if (!transform) return;
    // At 60 fps the slow pan is 500/60 ≈ 8.33; at zoom 0.5 that becomes a step of about 16.7 world
    // units, so the speed on screen stays the same at every zoom.
    const float speed = (InputManager::isKeyPressed(SDL_SCANCODE_LSHIFT) ? kFastPan : kSlowPan) * dt;
    const float step = speed / camera->zoom;
    if (InputManager::isKeyPressed(SDL_SCANCODE_W)) transform->posY -= step;
    if (InputManager::isKeyPressed(SDL_SCANCODE_S)) transform->posY += step;
    if (InputManager::isKeyPressed(SDL_SCANCODE_A)) transform->posX -= step;
    if (InputManager::isKeyPressed(SDL_SCANCODE_D)) transform->posX += step;
}

void CameraDebugController::zoom(float dt) {
    if (zoomCooldown > 0.0f) zoomCooldown -= dt;
    if (InputManager::isKeyPressed(SDL_SCANCODE_UP) && zoomCooldown <= 0.0f) {
        // The result is clamped, so a zoom of 1.95 goes to 2.0 rather than 2.05.
        camera->zoom = std::min(camera->zoom + kZoomStep, kZoomMax);
        zoomCooldown = kZoomCooldown;
    }
    if (InputManager::isKeyPressed(SDL_SCANCODE_DOWN) && zoomCooldown <= 0.0f) {
        camera->zoom = std::max(camera->zoom - kZoomStep, kZoomMin);
        zoomCooldown = kZoomCooldown;
    }
}

void CameraDebugController::createBox() {
    // The corners are normalised so any click order gives a positive size. For example, (100, 50)
    // and (40, 90) give x0 40, y0 50, width 60 and height 40.
    const float x0 = std::min(firstCorner->x, secondCorner->x);
    const float y0 = std::min(firstCorner->y, secondCorner->y);
    const float width = std::max(firstCorner->x, secondCorner->x) - x0;
    const float height = std::max(firstCorner->y, secondCorner->y) - y0;
    // The corners are cleared before the manager check, so even an aborted box starts the next one
    // fresh.
    firstCorner.reset();
    secondCorner.reset();
    if (!manager) return;

    const EntityId box = manager->createEntity();
    auto boxTransform = std::make_shared<Transform>(TransformParameters(x0, y0, 0.0f, width, height, TOP_LEFT));
    manager->addComponent(box, std::type_index(typeid(Transform)), boxTransform);
    auto collider = std::make_shared<Collider>(
        ColliderParameters(boxTransform.get(), 1.0f, 1.0f, false, boxTag, {}, true, true, true, true));
    manager->addComponent(box, std::type_index(typeid(Collider)), collider);
    manager->addComponent(box, std::type_index(typeid(Rigidbody)),
                          std::make_shared<Rigidbody>(RigidbodyParameters(0.0f, 0.0f, 100.0f, true, 9.8f, 0.01f, 0.0f)));
    collider->updateBoundingBox();
}

void CameraDebugController::cut() {
    Debug::Log("Right mouse button pressed");
    const Vector2D p = mouseWorld();
    Debug::Log("Starting entity search");
    if (!manager) return;

    // Only the first box tagged boxTag that contains the point is handled; the edges count as
    // inside.
    for (const EntityId id : manager->getEntities()) {
        auto* collider = manager->getComponent<Collider>(id);
        if (!collider || collider->tag != boxTag) continue;
        const Rect b = collider->getBoundingBox();
        if (p.x < b.x || p.x > b.x + b.w || p.y < b.y || p.y > b.y + b.h) continue;

        // The right and bottom corners are the last pixel inside the box, which is one less than x
        // + w and y + h.
        const float right = b.x + b.w - 1.0f;
        const float bottom = b.y + b.h - 1.0f;
        const Vector2D topLeft(b.x, b.y), topRight(right, b.y), bottomLeft(b.x, bottom), bottomRight(right, bottom);
        const Vector2D centre(b.x + b.w / 2.0f, b.y + b.h / 2.0f);
        std::cout << "Mouse Pos: (" << p.x << ", " << p.y << ")\n"
                  << "Zoom: " << camera->zoom << "\n"
                  << "AABB: (" << b.x << ", " << b.y << ") to (" << right << ", " << bottom << ")\n"
                  << "Center: (" << centre.x << ", " << centre.y << ")\n";

        struct Side {
            bool& on;
            Triangle triangle;
            const char* name;
        };
        // The box is split into four triangles that meet at its centre. Each entry holds the
        // collider's check flag by reference, so clearing on switches that side off on the
        // collider itself.
        Side sides[] = {{collider->checkTop, Triangle(topLeft, topRight, centre), "Top"},
                        {collider->checkLeft, Triangle(topLeft, centre, bottomLeft), "Left"},
                        {collider->checkRight, Triangle(topRight, centre, bottomRight), "Right"},
                        {collider->checkBottom, Triangle(bottomLeft, bottomRight, centre), "Bottom"}};
        CollisionResult unused;
        for (Side& side : sides) {
            if (!side.on || !Collider::pointInTriangle(p.x, p.y, side.triangle, unused)) continue;
            side.on = false;
            std::cout << "Disabled " << side.name << " triangle\n";
        }
        // Once all four sides are off the box no longer collides, so its entity is deleted.
        if (!collider->checkTop && !collider->checkLeft && !collider->checkRight && !collider->checkBottom) {
            manager->deleteEntity(id);
            std::cout << "Entity " << id << " deleted\n";
        }
        std::cout.flush();
        return;
    }
}

// Drawing is in screen space: the first corner is a 3 by 3 red square centred on the clicked
// point.
void CameraDebugController::render(EntityManager& entityManager, SDL_Renderer* renderer) {
    if (!camera || !renderer) return;
    if (firstCorner) {
        const Vector2D s = InputManager::worldToScreen(firstCorner->x, firstCorner->y, *camera);
        SDL_SetRenderDrawColor(renderer, 255, 0, 0, 255);
        SDL_RenderDrawPointF(renderer, s.x, s.y);
        const SDL_FRect square{s.x - 1.0f, s.y - 1.0f, 3.0f, 3.0f};
        SDL_RenderFillRectF(renderer, &square);
    }
    RenderTextManager* text = RenderTextManager::getInstance();
    // The zoom goes at the top right, the camera position at the bottom left and the marked point
    // at the top left.
    text->renderText("selectedFont", sixDecimals(camera->zoom), 0.8f, 0.0f, 4.0f, 4.0f, &entityManager);
    text->renderText("selectedFont", pointText(camera->getPosX(), camera->getPosY()), 0.0f, 0.8f, 4.0f, 4.0f,
                     &entityManager);
    if (marker) text->renderText("selectedFont", pointText(marker->x, marker->y), 0.0f, 0.0f, 4.0f, 4.0f, &entityManager);
}

void CameraDebugController::saveTerrainToJson(EntityManager& entities) {
    // With no boxes the file contains "null" rather than an empty array; the first push_back turns
    // the value into an array.
    nlohmann::ordered_json boxes;  // stays null without a box
    for (const EntityId id : entities.getEntities()) {
        // Entities queued for deletion, such as a box just cut away, are left out.
        if (entities.isPendingDeletion(id)) continue;
        auto* t = entities.getComponent<Transform>(id);
        auto* c = entities.getComponent<Collider>(id);
        auto* r = entities.getComponent<Rigidbody>(id);
        if (!t || !c || !r || c->tag != boxTag) continue;
        boxes.push_back(boxEntry(*t, *c, *r));
    }
    std::string error;
    if (SafeFileWriter::write(exportPath, boxes.dump(4), error)) {
        Debug::Log("Entities saved to entities.json");
    } else {
        Debug::Log("Failed to open entities.json for saving");
        Debug::Log(error);
    }
}

CameraDebugControllerParameters CameraDebugControllerLoader::fromJSON(const nlohmann::json&,
                                                                      EntityManager& entityManager) {
    // This Transform is the one pan() moves, so it must belong to the entity being loaded.
    auto* transform = entityManager.getComponent<Transform>(entityManager.getLast());
    return {MenuSupport::require(transform, "CameraDebugController", "Transform"), &entityManager};
}
