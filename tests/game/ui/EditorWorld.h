#pragma once

#include <SDL2/SDL.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <typeindex>

#include <nlohmann/json.hpp>

#include "Camera.h"
#include "EntityManager.h"
#include "InputManager.h"
#include "Rigidbody.h"
#include "Transform.h"
#include "physics/Collider.h"
#include "support/SoftwareCanvas.h"
#include "support/TestFiles.h"
#include "ui/CameraDebugController.h"

// One scene store with the editor on its camera entity, in a scratch working
// directory (the export lands there). The camera sits at (400, 300) with zoom 1
// in an 800 by 600 window, so window pixels and world points coincide.
class EditorWorld {
public:
    explicit EditorWorld(bool withCamera = true) {
        std::filesystem::create_directory_symlink(std::filesystem::path(ROVAN_SOURCE_DIR) / "resources" / "sprites",
                                                  dir.path / "resources" / "sprites");
        InputManager::resetForTest();
        canvas.bindTextures();
        cameraEntity = entities.createEntity();
        auto transform = std::make_shared<Transform>(TransformParameters(400, 300, 0, 1, 1, CENTER));
        cameraTransform = transform.get();
        entities.addComponent(cameraEntity, std::type_index(typeid(Transform)), transform);
        if (withCamera) {
            auto view = std::make_shared<Camera>(CameraParameters(cameraTransform, 1.0f, 800, 600));
            camera = view.get();
            entities.addComponent(cameraEntity, std::type_index(typeid(Camera)), view);
        }
        auto controller = std::make_shared<CameraDebugController>(CameraDebugControllerLoader::fromJSON({}, entities));
        editor = controller.get();
        entities.addComponent(cameraEntity, std::type_index(typeid(CameraDebugController)), controller);
        editor->start();
    }
    ~EditorWorld() { InputManager::resetForTest(); }

    // One pass of the frame loop: the keys given held, the mouse moved to (x, y)
    // and, when given, a button's down event; then the store's deferred deletions.
    void frame(std::set<SDL_Scancode> held = {}, int x = -1, int y = -1, Uint8 button = 0, float dt = 1.0f / 60.0f) {
        InputManager::updatePreviousState();
        for (SDL_Scancode key : held) InputManager::setKeyStateForTest(key, true);
        if (x >= 0) {
            SDL_Event motion{};
            motion.type = SDL_MOUSEMOTION;
            motion.motion.x = x;
            motion.motion.y = y;
            InputManager::handleEvents(motion);
        }
        if (button) InputManager::setMouseButtonForTest(button, true);
        editor->update(dt);
        entities.processDeletion();
        InputManager::resetInputState();
        if (button) InputManager::setMouseButtonForTest(button, false);
        for (SDL_Scancode key : held) InputManager::setKeyStateForTest(key, false);
    }
    void leftClick(int x, int y) { frame({}, x, y, 1); }
    void rightClick(int x, int y) { frame({}, x, y, 3); }
    void save() { frame({SDL_SCANCODE_LSHIFT, SDL_SCANCODE_SPACE}); }

    // The drawn box made from two clicks, or 0 when none was made.
    EntityId box(int x0, int y0, int x1, int y1) {
        const EntityId before = entities.getLast();
        leftClick(x0, y0);
        leftClick(x1, y1);
        return entities.getLast() != before ? entities.getLast() : 0;
    }

    // Adds a collider entity (a Transform with a top-left anchor, a Collider
    // with the tag given and a Rigidbody), as a scene file would.
    EntityId addBody(float x, float y, float w, float h, const std::string& tag) {
        const EntityId id = entities.createEntity();
        auto transform = std::make_shared<Transform>(TransformParameters(x, y, 0, w, h, TOP_LEFT));
        entities.addComponent(id, std::type_index(typeid(Transform)), transform);
        ColliderParameters p;
        p.transform = transform.get();
        p.tag = tag;
        entities.addComponent(id, std::type_index(typeid(Collider)), std::make_shared<Collider>(p));
        entities.addComponent(id, std::type_index(typeid(Rigidbody)), std::make_shared<Rigidbody>());
        return id;
    }

    std::string exported() const {
        std::ifstream in(dir.path / "resources" / "entities.json");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    TempWorkDir dir;
    SoftwareCanvas canvas;
    EntityManager entities{"editor"};
    EntityId cameraEntity = 0;
    Transform* cameraTransform = nullptr;
    Camera* camera = nullptr;
    CameraDebugController* editor = nullptr;
};
