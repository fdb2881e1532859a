/*
 * Drives a hero (RovanController) in a HeroWorld fixture through held keys and simulated frames,
 * then reads its transform, rigidbody and animator flags. Some tests run whole frames through
 * frames or run->run, while others set animator bools by hand and call manageJump, updateTimers or
 * the collision callbacks directly. Because one hero can serve several cases, each case first
 * resets every field it depends on. Looping tests clear input and remove the hero between cases so
 * the next spawn starts from a fresh state.
 */
#include <cmath>

#include "SpriteRenderer.h"
#include "game/player/HeroWorld.h"

namespace {

class RovanMovement : public HeroWorld {};

// The cases below treat flip 0 as facing right and 1 as facing left.
float flipOf(RovanController* hero) { return hero->animator->spriteRenderer->flip; }

}  // namespace

TEST_F(RovanMovement, WalksAlongTheFloorAndLeftBeatsRight) {
    // One row per combination of held arrow keys; dx is the horizontal travel over 60 frames, so
    // the walk speed is 200 px per second.
    struct Case {
        bool left, right;
        float dx;  // after one second
        int flip;
    };
    // With both keys held, left wins: dx is -200 and flip is 1, exactly as with left alone.
    const Case cases[] = {{false, true, 200.0f, 0}, {true, false, -200.0f, 1}, {true, true, -200.0f, 1},
                          {false, false, 0.0f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.left) + std::to_string(c.right));
        // The hero spawns at x -200 already resting on the floor, which the isGrounded check below
        // relies on.
        RovanController* hero = groundedHero(-200.0f);
        const float x0 = hero->transform->posX, y0 = hero->transform->posY;
        hold(SDL_SCANCODE_LEFT, c.left);
        hold(SDL_SCANCODE_RIGHT, c.right);
        frames(60);
        EXPECT_NEAR(hero->transform->posX - x0, c.dx, 2.0f);
        EXPECT_NEAR(hero->transform->posY, y0, 1.0f) << "stays on the floor";
        EXPECT_EQ(flipOf(hero), c.flip);
        EXPECT_EQ(hero->animator->getBool("isMoving"), c.left || c.right);
        EXPECT_TRUE(hero->animator->getBool("isGrounded"));
        // Clearing input and removing the hero, then running one frame, lets the removal take
        // effect before the next case spawns another hero.
        InputManager::resetForTest();
        hero->removeRovan();
        frames(1);
    }
}

// The hero spawns high in the air at y -2000 and has touched nothing yet.
TEST_F(RovanMovement, DoesNotWalkBeforeItHasTouchedASurface) {
    RovanController* hero = spawnHero(0.0f, -2000.0f);
    hold(SDL_SCANCODE_LEFT, true);
    frames(1);
    // Input is still read, since isMoving and the flip change, but posX stays at exactly 0 because
    // no walking happens before the first contact.
    EXPECT_FLOAT_EQ(hero->transform->posX, 0.0f);
    EXPECT_TRUE(hero->animator->getBool("isMoving"));
    EXPECT_EQ(flipOf(hero), 1);
}

// Holding C and right for 120 frames (2 s) must give about 30 dashing frames; a held key counts as
// a single press.
TEST_F(RovanMovement, DashLastsHalfASecondPerPressAndOnlyOnTheGround) {
    RovanController* hero = groundedHero(-600.0f);
    hold(SDL_SCANCODE_C, true);
    hold(SDL_SCANCODE_RIGHT, true);
    int dashing = 0;
    float x = hero->transform->posX;
    for (int i = 0; i < 120; ++i) {
        frames(1);
        if (hero->animator->getBool("isDashing")) ++dashing;
    }
    EXPECT_NEAR(dashing, 30, 1) << "one press gives 0.5 s";
    // The walk reads the dash state of the previous update: about 0.5 s at 500, 1.5 s at 200.
    EXPECT_NEAR(hero->transform->posX - x, 0.5f * 500.0f + 1.5f * 200.0f, 10.0f);

    // Releasing for one frame and pressing again turns the key into a fresh press.
    hold(SDL_SCANCODE_C, false);
    frames(1);
    hold(SDL_SCANCODE_C, true);
    frames(2);
    EXPECT_TRUE(hero->animator->getBool("isDashing")) << "a new press dashes again";
}

// y grows downward, so the apex is the minimum posY over 180 frames (3 s) of a held Z.
TEST_F(RovanMovement, JumpsOnceAPressClearsTwoHeroHeightsAndLands) {
    RovanController* hero = groundedHero();
    const float y0 = hero->transform->posY;
    hold(SDL_SCANCODE_Z, true);
    float top = y0;
    int airborne = 0;
    for (int i = 0; i < 180; ++i) {
        frames(1);
        top = std::min(top, hero->transform->posY);
        if (!hero->animator->getBool("isGrounded")) ++airborne;
    }
    // The rise must fall between 144 px (2 × 80 × 0.9) and 208 px (2 × 80 × 1.3).
    EXPECT_GT(y0 - top, 2 * 80.0f * 0.9f) << "about two hero heights";
    EXPECT_LT(y0 - top, 2 * 80.0f * 1.3f);
    EXPECT_NEAR(airborne * kDt, 1.3f, 0.25f) << "quick: up and down in little more than a second";
    EXPECT_NEAR(hero->transform->posY, y0, 1.0f) << "held key: one jump, back on the floor";
    EXPECT_TRUE(hero->animator->getBool("isGrounded"));

    hold(SDL_SCANCODE_Z, false);
    frames(1);
    hold(SDL_SCANCODE_Z, true);
    frames(1);
    EXPECT_LT(hero->transform->posY, y0) << "a new press jumps again";
}

// Calls manageJump once per row after setting the animator flags, timers and facing by hand, and
// checks the velocity it gives.
TEST_F(RovanMovement, JumpTable) {
    struct Case {
        const char* what;
        bool grounded, wall, active;
        float jumpTimer, wallJumpTimer;
        int flip;
        float vx, vy;
        bool wallJumping;
    };
    // Rows: a ground jump sets vy to -500 unless jumpTimer is still running (0.3) or isActive is
    // false. A wall kick pushes away from the way the hero faces, so flip 0 gives vx -200 and flip
    // 1 gives 200. A kick is refused while wallJumpTimer is still 0.1, and in the air with no wall
    // nothing happens.
    const Case cases[] = {
        {"ground jump", true, false, true, 0.0f, 0.0f, 0, 0.0f, -500.0f, false},
        {"cooldown refuses it", true, false, true, 0.3f, 0.0f, 0, 0.0f, 0.0f, false},
        {"inactive", true, false, false, 0.0f, 0.0f, 0, 0.0f, 0.0f, false},
        {"wall kick facing right", false, true, true, 0.0f, 0.0f, 0, -200.0f, -500.0f, true},
        {"wall kick facing left", false, true, true, 0.0f, 0.0f, 1, 200.0f, -500.0f, true},
        {"kick still running", false, true, true, 0.0f, 0.1f, 0, 0.0f, 0.0f, false},
        {"in the air, no wall", false, false, true, 0.0f, 0.0f, 0, 0.0f, 0.0f, false},
    };
    // Spawned far above the floor at y -3000; no frames run, so only the flags set per row decide
    // the outcome.
    RovanController* hero = spawnHero(0.0f, -3000.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every field a row depends on is reset here, because the same hero carries state over
        // from the previous row.
        hero->rigidbody->velocityX = hero->rigidbody->velocityY = 0.0f;
        hero->animator->setBool("isGrounded", c.grounded);
        hero->animator->setBool("touchingWall", c.wall);
        hero->animator->setBool("isActive", c.active);
        hero->animator->setBool("isWallJumping", false);
        hero->animator->spriteRenderer->flip = c.flip;
        hero->jumpTimer = c.jumpTimer;
        hero->wallJumpTimer = c.wallJumpTimer;
        hero->moveDirection = {0.0f, 0.0f};
        hero->manageJump(kDt);
        EXPECT_FLOAT_EQ(hero->rigidbody->velocityX, c.vx);
        EXPECT_FLOAT_EQ(hero->rigidbody->velocityY, c.vy);
        EXPECT_EQ(hero->animator->getBool("isWallJumping"), c.wallJumping);
        const bool jumped = c.vy != 0.0f;
        // Any jump resets moveDirection to (1, 0); without a jump it stays at the (0, 0) set
        // above.
        EXPECT_EQ(hero->moveDirection, jumped ? Vector2D(1, 0) : Vector2D(0, 0));
        if (c.wallJumping) {
            EXPECT_FALSE(hero->animator->getBool("isActive")) << "walking is ignored during the kick";
            EXPECT_FLOAT_EQ(hero->wallJumpTimer, 0.15f);
        } else if (jumped) {
            EXPECT_FLOAT_EQ(hero->jumpTimer, 0.5f);
            EXPECT_FALSE(hero->animator->getBool("isGrounded"));
        }
    }
}

// A wall kick lasts 0.15 s: after 0.1 s vx is still -200, and after 0.21 s in total it drops to 0
// and isActive returns.
TEST_F(RovanMovement, WallKickEndsAfterItsTimeAndFreesTheHero) {
    RovanController* hero = spawnHero(0.0f, -3000.0f);
    hero->animator->setBool("touchingWall", true);
    hero->animator->setBool("isActive", true);
    hero->manageJump(kDt);
    ASSERT_FLOAT_EQ(hero->rigidbody->velocityX, -200.0f);
    hero->updateTimers(0.1f);
    EXPECT_FLOAT_EQ(hero->rigidbody->velocityX, -200.0f);
    hero->updateTimers(0.1f);
    hero->updateTimers(0.01f);
    EXPECT_FLOAT_EQ(hero->rigidbody->velocityX, 0.0f);
    EXPECT_TRUE(hero->animator->getBool("isActive"));
}

// Feeds onCollisionEnter a terrain contact with a chosen normal and checks the walking direction
// and the wall and floor flags it sets.
TEST_F(RovanMovement, ContactNormalsSetTheWalkingDirection) {
    const float h = std::sqrt(0.5f);
    struct Case {
        const char* what;
        Vector2D normal, direction;
        bool wall, grounded;
    };
    // Normals that point up (negative y) ground the hero, and horizontal normals mark a wall. The
    // {0, -7} row shows the normal is normalised. A slope normal (-h, -h) gives direction (h, -h),
    // up and to the right in y-down coordinates. A zero normal keeps the previous (0.6, 0.8) and
    // produces no NaN.
    const Case cases[] = {
        {"flat floor", {0, -1}, {1, 0}, false, true},
        {"unnormalised floor", {0, -7}, {1, 0}, false, true},
        {"wall on the right", {-1, 0}, {1, 0}, true, false},
        {"wall on the left", {1, 0}, {1, 0}, true, false},
        {"slope rising to the right", {-h, -h}, {h, -h}, false, true},
        {"slope falling to the right", {h, -h}, {h, h}, false, true},
        {"zero normal keeps the last direction", {0, 0}, {0.6f, 0.8f}, false, true},
    };
    RovanController* hero = spawnHero(0.0f, -3000.0f);
    Collider* terrain = colliderTagged("Terrain");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hero->moveDirection = {0.6f, 0.8f};
        hero->animator->setBool("touchingWall", false);
        hero->animator->setBool("isGrounded", false);
        CollisionResult result;
        result.colliding = true;
        result.normal = c.normal;
        hero->onCollisionEnter(terrain, result);
        EXPECT_NEAR(hero->moveDirection.x, c.direction.x, 1e-5f);
        EXPECT_NEAR(hero->moveDirection.y, c.direction.y, 1e-5f);
        EXPECT_TRUE(std::isfinite(hero->moveDirection.x) && std::isfinite(hero->moveDirection.y));
        EXPECT_EQ(hero->animator->getBool("touchingWall"), c.wall);
        EXPECT_EQ(hero->animator->getBool("isGrounded"), c.grounded);
    }
    // Checks getTangent on its own for normals that point down or sideways: its x stays at 0 or
    // above.
    for (const Vector2D n : {Vector2D(0, 1), Vector2D(1, 0), Vector2D(-h, h), Vector2D(-1, 0)})
        EXPECT_GE(RovanController::getTangent(n).x, 0.0f) << "the tangent never points left";
}

// Wall sensing is checked at spawn, with no contact event, and again after one frame once the hero
// is far from the wall.
TEST_F(RovanMovement, SensesTheWallBesideItAndLeavingTheFloorMakesItFall) {
    RovanController* hero = groundedHero(560.0f);  // its right side 22 px from the wall
    EXPECT_TRUE(hero->animator->getBool("touchingWall"));
    hero->transform->posX = -1000.0f;
    frames(1);
    EXPECT_FALSE(hero->animator->getBool("touchingWall"));

    // Calling onCollisionExit for the floor with velocityY at 0 both clears isGrounded and sets
    // isFalling.
    Collider* floor = colliderTagged("Terrain");
    hero->rigidbody->velocityY = 0.0f;
    hero->onCollisionExit(floor);
    EXPECT_FALSE(hero->animator->getBool("isGrounded"));
    EXPECT_TRUE(hero->animator->getBool("isFalling"));
}

// Pressed against a wall, a jump rises as high as one in the open, at any
// frame time; and a stall of a whole second leaves a standing hero where it was.
TEST_F(RovanMovement, JumpBesideAWallRisesAsHighAsInTheOpenAndStallsLeaveItStanding) {
    // Settles the hero for 30 frames, optionally walking right, then holds Z for 1.2 s and returns
    // how many pixels it rose. The hero is deleted afterwards so the next call spawns fresh.
    auto apex = [&](float x, bool pressRight, float dt) {
        RovanController* hero = groundedHero(x);
        hold(SDL_SCANCODE_RIGHT, pressRight);
        run->run(30, dt);
        const float start = hero->transform->posY;
        hold(SDL_SCANCODE_Z, true);
        float top = start;
        for (float t = 0; t < 1.2f; t += dt) {
            run->run(1, dt);
            top = std::min(top, hero->transform->posY);
        }
        hold(SDL_SCANCODE_Z, false);
        hold(SDL_SCANCODE_RIGHT, false);
        const float height = start - top;
        store().deleteEntity(hero->entityId);
        frames(1);
        return height;
    };
    // Runs at 240, 60 and 15 frames per second; at each rate the rise beside the wall must match
    // the open one within 2 px and exceed 140 px.
    for (float dt : {1.0f / 240, 1.0f / 60, 1.0f / 15}) {
        const float open = apex(0.0f, false, dt);
        const float wall = apex(560.0f, true, dt);  // walks into the wall at x 600 first
        EXPECT_GT(open, 140.0f) << "dt " << dt;
        EXPECT_NEAR(wall, open, 2.0f) << "dt " << dt;
    }

    RovanController* hero = groundedHero(100.0f);
    const float x = hero->transform->posX, y = hero->transform->posY;
    // A single long frame of 1, 0.5 or 0.25 s must leave a standing hero within 0.5 px of its
    // position and still grounded.
    for (float stall : {1.0f, 0.5f, 0.25f}) {
        run->run(1, stall);
        EXPECT_NEAR(hero->transform->posX, x, 0.5f) << stall << " s";
        EXPECT_NEAR(hero->transform->posY, y, 0.5f) << stall << " s";
        EXPECT_TRUE(hero->animator->getBool("isGrounded"));
    }
}
