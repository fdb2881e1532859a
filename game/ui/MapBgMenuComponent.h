/*
 * Declares a marker component with no data for the stage select's centre picture; its loader reads
 * nothing and asks for no siblings.
 */
#pragma once

#include <nlohmann/json.hpp>

#include "Component.h"

class EntityManager;

struct MapBgMenuComponentParameters {};

// Labels the stage select's large centre picture.
class MapBgMenuComponent : public Component {
public:
    explicit MapBgMenuComponent(const MapBgMenuComponentParameters&) {}
};

class MapBgMenuComponentLoader {
public:
    static MapBgMenuComponentParameters fromJSON(const nlohmann::json&, EntityManager&) { return {}; }
};
