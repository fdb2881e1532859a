/*
 * Declares a data-less marker component whose loader ignores its JSON and its store and always
 * returns empty parameters.
 */
#pragma once

#include <nlohmann/json.hpp>

#include "Component.h"

class EntityManager;

struct StageMenuComponentParameters {};

// Labels the stage select's Stage tab sprite.
class StageMenuComponent : public Component {
public:
    explicit StageMenuComponent(const StageMenuComponentParameters&) {}
};

class StageMenuComponentLoader {
public:
    static StageMenuComponentParameters fromJSON(const nlohmann::json&, EntityManager&) { return {}; }
};
