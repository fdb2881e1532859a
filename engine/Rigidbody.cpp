#include "Rigidbody.h"

void Rigidbody::ApplyForce(float fx, float fy) {
    if (kinematic || mass == 0.0f) return;
    accelerationX += fx / mass;
    accelerationY += fy / mass;
}

RigidbodyParameters RigidbodyLoader::fromJSON(const nlohmann::json& j, EntityManager&) {
    return RigidbodyParameters(j.value("velocityX", 0.0f), j.value("velocityY", 0.0f), j.value("mass", 1.0f),
                               j.value("kinematic", false), j.value("gravity", 9.8f), j.value("drag", 0.01f),
                               j.value("bounceFactor", 0.5f));
}

Rigidbody* RigidbodyLoader::createFromJSON(const nlohmann::json& j, EntityManager& entityManager) {
    return new Rigidbody(fromJSON(j, entityManager));
}
