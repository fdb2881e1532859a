#include "HealthComponent.h"
#include "enemies/Crusher.h"
#include "enemies/EnemyComponent.h"
#include "game/player/HeroWorld.h"

using CrusherHero = HeroWorld;

// The real hero standing beneath the shipped crusher is hit once when it comes
// down; a hero standing aside neither sets it off nor is hurt.
TEST_F(CrusherHero, ComesDownOnAHeroBeneathIt) {
    for (const bool beneath : {true, false}) {
        SCOPED_TRACE(beneath ? "beneath" : "aside");
        RovanController* hero = groundedHero(beneath ? -300.0f : 300.0f);
        const float before = hero->health->getCurrentHealth();
        // Beneath: its right sensor straight over the hero.
        const EntityId id = EnemyComponent::spawnAt("crusher", store(), beneath ? -340.0f : 0.0f, 0.0f);
        auto* crusher = store().getComponent<Crusher>(id);
        ASSERT_NE(crusher, nullptr);
        crusher->start();
        int n = 0;
        for (; n < 300 && !crusher->waiting; ++n) frames(1);
        EXPECT_EQ(crusher->waiting, beneath);
        frames(2);
        if (beneath) {
            EXPECT_LT(hero->health->getCurrentHealth(), before);
        } else {
            EXPECT_EQ(hero->health->getCurrentHealth(), before);
        }
        store().deleteEntity(id);
        store().deleteEntity(hero->entityId);
        frames(1);
    }
}
