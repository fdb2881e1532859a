/*
 * Declares a marker component that holds no data, with a loader that ignores both the JSON and the
 * store and returns empty parameters.
 */
#pragma once

#include <nlohmann/json.hpp>

#include "Component.h"

class EntityManager;

struct SpecMenuComponentParameters {};

// Labels the stage select's Spec tab sprite.
class SpecMenuComponent : public Component {
public:
    explicit SpecMenuComponent(const SpecMenuComponentParameters&) {}
};

class SpecMenuComponentLoader {
public:
    static SpecMenuComponentParameters fromJSON(const nlohmann::json&, EntityManager&) { return {}; }
};
