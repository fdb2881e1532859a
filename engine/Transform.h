/*
 * Holds an entity's placement: Transform stores position, clockwise rotation in degrees, size and
 * anchor, copied from TransformParameters, which TransformLoader fills from JSON. AnchorPoint
 * converts through the to_json and from_json overloads so nlohmann's conversions find them.
 */
#pragma once

#include <nlohmann/json.hpp>

#include "Component.h"

class EntityManager;

// Fixed to 32 bits with values 0 and 1; JSON stores the names, not these numbers.
enum AnchorPoint : std::int32_t { TOP_LEFT = 0, CENTER = 1 };

// "TOP_LEFT" is the only spelling of TOP_LEFT; anything else means CENTER.
void to_json(nlohmann::json& j, const AnchorPoint& anchor);
void to_json(nlohmann::ordered_json& j, const AnchorPoint& anchor);
void from_json(const nlohmann::json& j, AnchorPoint& anchor);

struct TransformParameters {
    // All zero by default, so a Transform built without parameters has a size of 0 by 0.
    float posX = 0, posY = 0, rotZ = 0, sizeX = 0, sizeY = 0;
    AnchorPoint anchor = CENTER;

    TransformParameters() = default;
    TransformParameters(float posX_, float posY_, float rotZ_, float sizeX_, float sizeY_, AnchorPoint anchor_)
        : posX(posX_), posY(posY_), rotZ(rotZ_), sizeX(sizeX_), sizeY(sizeY_), anchor(anchor_) {}
};

class Transform : public Component {
public:
    Transform() = default;
    explicit Transform(const TransformParameters& p)
        : posX(p.posX), posY(p.posY), rotZ(p.rotZ), sizeX(p.sizeX), sizeY(p.sizeY), anchor(p.anchor) {}

    float posX = 0;
    float posY = 0;
    float rotZ = 0;  // degrees, clockwise on screen
    float sizeX = 0;
    float sizeY = 0;
    AnchorPoint anchor = CENTER;
};

class TransformLoader {
public:
    static TransformParameters fromJSON(const nlohmann::json& j, EntityManager& entityManager);
    static Transform* createFromJSON(const nlohmann::json& j, EntityManager& entityManager);
};
