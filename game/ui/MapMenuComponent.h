/*
 * Declares a data-less marker for the Map tab sprite; its loader ignores the scene entry and
 * returns empty parameters.
 */
#pragma once

#include <nlohmann/json.hpp>

#include "Component.h"

class EntityManager;

struct MapMenuComponentParameters {};

// Labels the stage select's Map tab sprite.
class MapMenuComponent : public Component {
public:
    explicit MapMenuComponent(const MapMenuComponentParameters&) {}
};

class MapMenuComponentLoader {
public:
    static MapMenuComponentParameters fromJSON(const nlohmann::json&, EntityManager&) { return {}; }
};
