/*
 * Checks that each hero-side component loader refuses to build when its entity lacks a sibling
 * component it needs, names the first missing one, and loads once all are present. build creates
 * one entity with a chosen set of siblings taken from bit flags. loads wraps a loader's static
 * fromJSON with an empty JSON object, so every case fits in one table.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>

#include "EntityManager.h"
#include "HealthComponent.h"
#include "Rigidbody.h"
#include "SpriteRenderer.h"
#include "Transform.h"
#include "animation/AnimatorComponent.h"
#include "player/DropController.h"
#include "player/RovanBulletComponent.h"
#include "player/RovanChargeComponent.h"
#include "player/RovanController.h"
#include "player/RovanMediumBulletComponent.h"
#include "player/RovanStrongBulletComponent.h"

namespace {

// Bit flags that combine with |; for example, T | A | R is 7.
enum Sibling { T = 1, A = 2, R = 4, H = 8 };

// Only flagged components are added, each with default parameters, since the loaders check only
// that a sibling is present.
void build(EntityManager& store, int siblings) {
    const EntityId id = store.createEntity();
    if (siblings & T) store.addComponent(id, typeid(Transform), std::make_shared<Transform>());
    if (siblings & A)
        store.addComponent(id, typeid(AnimatorComponent), std::make_shared<AnimatorComponent>(AnimatorParameters{}));
    if (siblings & R) store.addComponent(id, typeid(Rigidbody), std::make_shared<Rigidbody>());
    if (siblings & H)
        store.addComponent(id, typeid(HealthComponent), std::make_shared<HealthComponent>(HealthComponentParameters{}));
}

template <class Loader>
std::function<void(EntityManager&)> loads() {
    // An empty object, so any failure comes from a missing sibling and not from settings.
    return [](EntityManager& store) { Loader::fromJSON(nlohmann::json::object(), store); };
}

}  // namespace

TEST(HeroLoaders, NameTheFirstMissingSibling) {
    struct Case {
        const char* owner;
        std::function<void(EntityManager&)> load;
        int siblings;
        const char* message;  // null: loads
    };
    // For the hero, Transform is checked first, then AnimatorComponent, Rigidbody and
    // HealthComponent: with nothing present Transform is named, and each later case leaves out
    // just one. The strong bullet and the drop load without a HealthComponent.
    const Case cases[] = {
        {"hero", loads<RovanControllerLoader>(), 0, "RovanController requires a Transform component"},
        {"hero", loads<RovanControllerLoader>(), T | R | H, "RovanController requires a AnimatorComponent component"},
        {"hero", loads<RovanControllerLoader>(), T | A | H, "RovanController requires a Rigidbody component"},
        {"hero", loads<RovanControllerLoader>(), T | A | R, "RovanController requires a HealthComponent component"},
        {"hero", loads<RovanControllerLoader>(), T | A | R | H, nullptr},
        {"shot", loads<RovanBulletComponentLoader>(), A | R, "RovanBulletComponent requires a Transform component"},
        {"medium", loads<RovanMediumBulletComponentLoader>(), T | R,
         "RovanMediumBulletComponent requires a AnimatorComponent component"},
        {"strong", loads<RovanStrongBulletComponentLoader>(), T | A,
         "RovanStrongBulletComponent requires a Rigidbody component"},
        {"strong", loads<RovanStrongBulletComponentLoader>(), T | A | R, nullptr},
        {"glow", loads<RovanChargeLoader>(), T | A, "RovanChargeComponent requires a Rigidbody component"},
        {"drop", loads<DropControllerLoader>(), T | R, "DropController requires a AnimatorComponent component"},
        {"drop", loads<DropControllerLoader>(), T | A | R, nullptr},
    };
    for (const Case& c : cases) {
        // The trace shows the owner and the sum of the flags, for example "hero 13" for T | R | H.
        SCOPED_TRACE(std::string(c.owner) + " " + std::to_string(c.siblings));
        EntityManager store("loaders");
        build(store, c.siblings);
        if (!c.message) {
            EXPECT_NO_THROW(c.load(store));
            continue;
        }
        try {
            c.load(store);
            // Reached only if the load did not throw.
            ADD_FAILURE() << "expected: " << c.message;
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}
