#pragma once

#include <memory>

#include "Component.h"

class EntityManager;
class RovanCamera;

// What a boss stage's manager does when its level starts: check that the
// level holds the hero and its camera, then play the stage music until the
// boss replaces it with its own.
class StageManager : public Component {
public:
    // Throws "<owner> requires a valid EntityManager" without a store.
    StageManager(EntityManager* entityManager, const char* owner, const char* musicId, const char* musicFile);

    void start() override;

    EntityManager* entityManager = nullptr;
    std::shared_ptr<RovanCamera> camera;

private:
    const char* owner;
    const char* musicId;
    const char* musicFile;
};
