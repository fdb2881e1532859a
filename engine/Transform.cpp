/*
 * Converts anchor points to and from JSON strings and builds Transforms from a JSON object,
 * reading each numeric field through DataField with a default of zero.
 */
#include "Transform.h"

#include "DataField.h"

void to_json(nlohmann::json& j, const AnchorPoint& anchor) { j = anchor == TOP_LEFT ? "TOP_LEFT" : "CENTER"; }

void to_json(nlohmann::ordered_json& j, const AnchorPoint& anchor) { j = anchor == TOP_LEFT ? "TOP_LEFT" : "CENTER"; }

void from_json(const nlohmann::json& j, AnchorPoint& anchor) {
    // A non-string value or any other text, including "CENTER" or "top_left", gives CENTER,
    // matching to_json's two spellings.
    anchor = (j.is_string() && j.get<std::string>() == "TOP_LEFT") ? TOP_LEFT : CENTER;
}

TransformParameters TransformLoader::fromJSON(const nlohmann::json& j, EntityManager&) {
    AnchorPoint anchor = CENTER;
    // A missing anchor key leaves CENTER; the EntityManager argument is not used.
    if (j.contains("anchor")) from_json(j.at("anchor"), anchor);
    return TransformParameters(DataField::number(j, "posX", 0.0f, DataField::world),
                               DataField::number(j, "posY", 0.0f, DataField::world),
                               DataField::number(j, "rotZ", 0.0f, DataField::degrees),
                               DataField::number(j, "sizeX", 0.0f, DataField::length),
                               DataField::number(j, "sizeY", 0.0f, DataField::length), anchor);
}

Transform* TransformLoader::createFromJSON(const nlohmann::json& j, EntityManager& entityManager) {
    return new Transform(fromJSON(j, entityManager));
}
