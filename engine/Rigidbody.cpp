/*
 * Rigidbody's response to a force and its loading from scene JSON, where each absent key takes the
 * same default as a default-made body.
 */
#include "Rigidbody.h"

#include "DataField.h"

void Rigidbody::ApplyForce(float fx, float fy) {
    // Kinematic and massless bodies ignore forces, and the mass check also keeps the division
    // below from being by zero. A force of 10 on mass 2 adds 5 to the acceleration.
    if (kinematic || mass == 0.0f) return;
    accelerationX += fx / mass;
    accelerationY += fy / mass;
}

RigidbodyParameters RigidbodyLoader::fromJSON(const nlohmann::json& j, EntityManager&) {
    // The arguments follow the constructor's order, with kinematic fourth, not the order of the
    // struct's fields.
    return RigidbodyParameters(DataField::number(j, "velocityX", 0.0f, DataField::speed),
                               DataField::number(j, "velocityY", 0.0f, DataField::speed),
                               DataField::number(j, "mass", 1.0f, DataField::factor), j.value("kinematic", false),
                               DataField::number(j, "gravity", 9.8f, DataField::factor),
                               DataField::number(j, "drag", 0.01f, DataField::factor),
                               DataField::number(j, "bounceFactor", 0.5f, DataField::factor));
}

Rigidbody* RigidbodyLoader::createFromJSON(const nlohmann::json& j, EntityManager& entityManager) {
    return new Rigidbody(fromJSON(j, entityManager));
}
