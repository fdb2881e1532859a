#include "HealthComponent.h"
#include "enemies/BigExplosionComponent.h"
#include "enemies/EnemyComponent.h"
#include "game/player/HeroWorld.h"

using ShrunkBlast = HeroWorld;

// A blast shrunk to nothing (from its frame 5 on) must not hurt a hero
// standing at its very centre; one with its full size does.
TEST_F(ShrunkBlast, HurtsOnlyWhileItHasASize) {
    for (const bool shrunk : {true, false}) {
        SCOPED_TRACE(shrunk ? "shrunk" : "full size");
        RovanController* hero = groundedHero(shrunk ? -300.0f : 300.0f);
        const float before = hero->health->getCurrentHealth();
        const EntityId id = EnemyComponent::spawnAt("bigExplosion", store(), hero->transform->posX,
                                                    hero->transform->posY);
        auto* collider = store().getComponent<Collider>(id);
        ASSERT_NE(collider, nullptr);
        if (shrunk) {
            collider->scaleX = 0.0f;
            collider->scaleY = 0.0f;
            collider->updateBoundingBox();
        }
        for (int i = 0; i < 3; ++i) {
            // Held in place and size: the test is about touching, not the animation.
            store().getComponent<Transform>(id)->posX = hero->transform->posX;
            store().getComponent<Transform>(id)->posY = hero->transform->posY;
            frames(1);
        }
        EXPECT_EQ(hero->health->getCurrentHealth(), shrunk ? before : before - 50.0f);
    }
}
