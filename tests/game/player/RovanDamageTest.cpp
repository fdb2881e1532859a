/*
 * Tests how the hero takes hits in the HeroWorld fixture. They cover damage and the
 * invulnerability window for each collider tag, the direction of knockback and its stop at a wall,
 * and the damage animation handing control back. They also cover death passing the scene change to
 * the fader singleton, and Escape pausing without repeats, without a pause scene, or while dead or
 * fading. Most cases drive the hero through onCollisionEnter and the fixture's frames helper, then
 * read health, animator flags and transforms. A few set fields such as invulnerabilityTimer or
 * currentHealth directly so that only one step is under test.
 */
#include "HealthComponent.h"
#include "SceneManager.h"
#include "SpriteRenderer.h"
#include "game/player/HeroWorld.h"
#include "player/RovanLevelsManager.h"
#include "ui/PauseMenuComponent.h"

namespace {

class RovanDamage : public HeroWorld {};

}  // namespace

TEST_F(RovanDamage, HitsCostFiftyOncePerSecondAndKnockBack) {
    struct Case {
        const char* tag;
        float gap;  // seconds between two contacts
        float lost;
    };
    // Each case makes two contacts gap seconds apart and expects the total health lost. A 0.5 s
    // gap falls inside the 1 s invulnerability, so only one 50-point hit lands. A 1.1 s gap
    // outlasts it, so both land for 100. Frostling with no gap counts once, and Terrain and
    // Untagged deal nothing.
    const Case cases[] = {{"Enemy", 0.5f, 50}, {"Enemy", 1.1f, 100}, {"EnemyBullet", 1.1f, 100},
                          {"Frostling", 0.0f, 50}, {"Terrain", 1.1f, 0}, {"Untagged", 1.1f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " " + std::to_string(c.gap));
        RovanController* hero = groundedHero();
        Collider* other = colliderTagged(c.tag);
        const float full = hero->health->getCurrentHealth();
        hero->onCollisionEnter(other, CollisionResult{});
        // Adding 0.5 before the cast rounds to the nearest whole frame instead of truncating, so a
        // 1.1 s gap is not cut a frame short.
        frames(static_cast<int>(c.gap / kDt + 0.5f));
        hero->onCollisionEnter(other, CollisionResult{});
        EXPECT_FLOAT_EQ(full - hero->health->getCurrentHealth(), c.lost);
        // The hero is removed and one frame is run so the next case's groundedHero starts from a
        // fresh hero with full health.
        hero->removeRovan();
        frames(1);
    }
}

TEST_F(RovanDamage, KnockBackIsAwayFromTheFacingAndNoneOnTheKillingHit) {
    struct Case {
        int flip;
        float health;
        float dx, dy;
        bool dead;
    };
    // Facing right (flip 0) throws the hero 20 px to negative x, and facing left throws it 20 px
    // to positive x; both also move it 20 px to negative y. With 50 health the one 50-point hit
    // kills, so there is no knockback and isDead is set.
    const Case cases[] = {{0, 200, -20, -20, false}, {1, 200, 20, -20, false}, {1, 50, 0, 0, true}};
    // One hero is shared by all cases, so each case first resets the timer, health, facing and
    // animator flags that the previous hit changed.
    RovanController* hero = spawnHero(0.0f, -3000.0f);
    Collider* enemy = colliderTagged("Enemy");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flip);
        hero->invulnerabilityTimer = 0.0f;
        hero->health->currentHealth = c.health;
        hero->animator->spriteRenderer->flip = c.flip;
        hero->animator->setBool("isHit", false);
        hero->animator->setBool("isActive", true);
        const float x = hero->transform->posX, y = hero->transform->posY;
        hero->onCollisionEnter(enemy, CollisionResult{});
        EXPECT_TRUE(hero->animator->getBool("isHit"));
        EXPECT_FALSE(hero->animator->getBool("isActive"));
        EXPECT_EQ(hero->animator->getBool("isDead"), c.dead);
        // Every accepted hit restarts a 1 s invulnerability window.
        EXPECT_FLOAT_EQ(hero->invulnerabilityTimer, 1.0f);
        // The hero is thrown back by its next update, ahead of the physics pass.
        hero->update(0.0f);
        EXPECT_FLOAT_EQ(hero->transform->posX - x, c.dx);
        EXPECT_FLOAT_EQ(hero->transform->posY - y, c.dy);
    }
}

// Hit with its back to a wall by an enemy met in the physics pass, at any
// frame time, the hero ends every frame beside the wall, never inside it.
TEST_F(RovanDamage, KnockBackIntoAWallStopsAtTheWall) {
    // Frame times from 1/240 s up to a quarter second, so a large step cannot carry the knockback
    // past the wall.
    for (const float dt : {1.0f / 240, 1.0f / 60, 1.0f / 20, 0.25f}) {
        SCOPED_TRACE(dt);
        RovanController* hero = groundedHero(580.0f);  // the wall's left side is at x = 600
        hero->animator->spriteRenderer->flip = 1;     // facing left: thrown right
        hero->invulnerabilityTimer = 0.0f;
        // An enemy body over the hero, met by the collision pass.
        const EntityId enemy = store().createEntity();
        // The enemy sits at the hero's x, 40 px above the floor's top, with a 20 by 20 collider.
        // Being kinematic with no gravity, it stays where it is put.
        auto transform = std::make_shared<Transform>(TransformParameters(580, kFloorTop - 40, 0, 1, 1, CENTER));
        auto body = std::make_shared<Rigidbody>();
        body->kinematic = true;
        body->gravity = 0;
        store().addComponent(enemy, typeid(Collider), std::make_shared<Collider>(ColliderParameters(
                                                          transform.get(), 20, 20, true, "Enemy", {}, true, true, true, true)));
        store().addComponent(enemy, typeid(Rigidbody), body);
        store().addComponent(enemy, typeid(Transform), transform);
        // The hero's own collider supplies the right edge that is checked against the wall at x =
        // 600.
        auto* collider = store().getComponent<Collider>(hero->entityId);
        for (int frame = 0; frame < 3; ++frame) {
            run->run(1, dt);
            // The bounding box is refreshed after each run so the check reads this frame's
            // position.
            collider->updateBoundingBox();
            // A 0.5 px tolerance above the wall's side.
            EXPECT_LE(collider->getBoundingBox().x + collider->getBoundingBox().w, 600.5f) << "frame " << frame;
        }
        EXPECT_LT(hero->health->getCurrentHealth(), hero->health->getMaxHealth()) << "the enemy hit it";
        // A right edge past 590 shows the hero really was pushed from 580 toward the wall, not
        // left in place.
        EXPECT_GT(collider->getBoundingBox().x + collider->getBoundingBox().w, 590.0f) << "thrown back towards the wall";
        store().deleteEntity(enemy);
        hero->removeRovan();
        frames(1);
    }
}


TEST_F(RovanDamage, TheDamageAnimationHandsControlBack) {
    RovanController* hero = groundedHero();
    hero->onCollisionEnter(colliderTagged("Enemy"), CollisionResult{});
    // Two frames let the animator enter the damage state; twenty more carry it out, clearing isHit
    // and setting isActive again.
    frames(2);
    EXPECT_EQ(hero->animator->currentState(), "damage");
    frames(20);
    EXPECT_FALSE(hero->animator->getBool("isHit"));
    EXPECT_TRUE(hero->animator->getBool("isActive"));
    EXPECT_NE(hero->animator->currentState(), "damage");
}

TEST_F(RovanDamage, DeathAsksTheFaderOnceForTheStageSelectAndTheHeroGoes) {
    RovanController* hero = groundedHero();
    RovanLevelsManager* fader = RovanLevelsManager::getInstance();
    // 1000 damage exceeds the hero's health, so this one call kills it.
    hero->health->takeDamage(1000.0f, 0.0f);
    hold(SDL_SCANCODE_RIGHT, true);  // a dead hero obeys no more
    hold(SDL_SCANCODE_X, true);
    const float x = hero->transform->posX;
    frames(1);
    // The death request must reach the fader within one frame: to levelSelectorMenu, removing
    // testLevel, at speed 170.
    EXPECT_TRUE(fader->transitioning);
    EXPECT_EQ(fader->sceneToLoad, "levelSelectorMenu");
    EXPECT_EQ(fader->sceneToRemove, "testLevel");
    EXPECT_FLOAT_EQ(fader->fadeSpeed, 170.0f);
    EXPECT_TRUE(hero->animator->getBool("isDead"));

    EntityManager& levelStore = store();
    const EntityId heroId = hero->entityId;
    // Stderr is captured so that a second request for the same change would show up as an "already
    // loaded" complaint.
    testing::internal::CaptureStderr();
    int goneAfter = -1;
    // The loop runs until testLevel is unloaded, up to 200 frames, and records the first frame in
    // which the hero's entity is gone. Until then the held Right key must not move it.
    for (int i = 1; i <= 200 && run->scenes().isSceneLoaded("testLevel"); ++i) {
        frames(1);
        if (goneAfter < 0 && !levelStore.hasEntity(heroId)) goneAfter = i;
        if (goneAfter < 0) {
            EXPECT_FLOAT_EQ(hero->transform->posX, x) << "a dead hero obeys no more";
        }
    }
    const std::string complaints = testing::internal::GetCapturedStderr();
    EXPECT_NEAR(goneAfter * kDt, 0.7f, 0.1f) << "frame 7 of \"dead\" removes the hero";
    EXPECT_EQ(RovanController::getInstance(), nullptr);
    EXPECT_FALSE(run->scenes().isSceneLoaded("testLevel"));
    EXPECT_TRUE(run->scenes().isSceneLoaded("levelSelectorMenu"));
    // 120 more frames let the fade-in finish, which must end with the cover clear and no new
    // transition.
    frames(120);
    EXPECT_FALSE(fader->transitioning) << "no second change follows";
    EXPECT_EQ(fader->sprite->alpha, 0);
    EXPECT_EQ(complaints.find("already loaded"), std::string::npos) << complaints;
}

TEST_F(RovanDamage, EscapePausesOncePerPress) {
    RovanController* hero = groundedHero();
    Scene* pause = run->scenes().getScene("pauseMenu");
    // The pause scene gets a menu component and starts inactive. levelName is cleared so the value
    // written by the pause can be seen.
    auto menu = std::make_shared<PauseMenuComponent>();
    pause->getEntityManager().addComponent(pause->getEntityManager().createEntity(), typeid(PauseMenuComponent), menu);
    pause->deactivate();
    PauseMenuComponent::levelName.clear();

    hold(SDL_SCANCODE_ESCAPE, true);
    frames(1);
    EXPECT_FALSE(level().isActive());
    EXPECT_TRUE(pause->isActive());
    EXPECT_FALSE(menu->canMove);
    EXPECT_EQ(PauseMenuComponent::levelName, "testLevel");

    // The pause screen resumes while Escape is still down: no second pause.
    pause->deactivate();
    level().activate();
    // Five frames with Escape still held: a press only counts after a release, so the level stays
    // active.
    frames(5);
    EXPECT_TRUE(level().isActive());
    hold(SDL_SCANCODE_ESCAPE, false);
    frames(1);
    // The release sets pauseKeyReleased, and the next press pauses again.
    EXPECT_TRUE(hero->pauseKeyReleased);
    hold(SDL_SCANCODE_ESCAPE, true);
    frames(1);
    EXPECT_FALSE(level().isActive());
}

TEST_F(RovanDamage, NoPauseScreenMeansTheLevelKeepsRunningSaidOnce) {
    groundedHero();
    // With the pause scene removed, three full presses must leave the level running. Both stdout
    // and stderr are captured, and the warning must appear exactly once.
    run->scenes().removeScene("pauseMenu");
    frames(1);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    for (int press = 0; press < 3; ++press) {
        hold(SDL_SCANCODE_ESCAPE, true);
        frames(2);
        hold(SDL_SCANCODE_ESCAPE, false);
        frames(1);
    }
    const std::string said = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
    EXPECT_TRUE(level().isActive());
    const std::string warning = "No pause scene loaded";
    const auto first = said.find(warning);
    EXPECT_NE(first, std::string::npos) << said;
    EXPECT_EQ(said.find(warning, first + 1), std::string::npos) << "said once, not every press";
}

TEST_F(RovanDamage, NoPauseForADeadHeroOrWhileTheFaderChangesScenes) {
    Scene* pause = run->scenes().getScene("pauseMenu");
    const struct {
        const char* name;
        bool dead, fading, pauses;
    } cases[] = {{"alive", false, false, true}, {"fading", false, true, false},
                 {"dead", true, false, false}};  // death last: it asks for a change
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RovanController* hero = spawnHero(0.0f, -3000.0f);
        pause->deactivate();
        level().activate();
        RovanLevelsManager* fader = RovanLevelsManager::getInstance();
        // Setting transitioning by hand stands in for a running fade.
        fader->transitioning = c.fading;
        if (c.dead) hero->health->takeDamage(10000.0f, 0.0f);
        hold(SDL_SCANCODE_ESCAPE, true);
        // A direct update with Escape down tests the hero's own pause check without running the
        // pause scene.
        hero->update(kDt);
        hold(SDL_SCANCODE_ESCAPE, false);
        EXPECT_EQ(pause->isActive(), c.pauses);
        EXPECT_EQ(level().isActive(), !c.pauses);
        // The fade flag, hero and level activity are restored so the next case starts alike.
        fader->transitioning = false;
        hero->removeRovan();
        level().activate();
        frames(1);
    }
}

TEST_F(RovanDamage, ServicesForOtherParts) {
    RovanController* hero = groundedHero();
    hero->health->currentHealth = 100.0f;
    // addHealth clamps at the maximum: 100 + 30 gives 130, while adding a further 500 stops at
    // getMaxHealth.
    hero->addHealth(30.0f);
    EXPECT_FLOAT_EQ(hero->checkHealth(), 130.0f);
    hero->addHealth(500.0f);
    EXPECT_FLOAT_EQ(hero->checkHealth(), hero->health->getMaxHealth());

    hero->animator->setBool("isActive", false);
    hero->jumpTimer = 0.3f;
    // Inactive with 0.3 s on jumpTimer, startFromArmor launches the hero upward at velocityY -500
    // and clears isGrounded.
    hero->startFromArmor(kDt);
    EXPECT_FLOAT_EQ(hero->rigidbody->velocityY, -500.0f) << "leaves the suit with a jump";
    EXPECT_FALSE(hero->animator->getBool("isGrounded"));
}
