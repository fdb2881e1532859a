/*
 * Drives the player hero each frame: it reads input actions, moves the transform along the current
 * walking direction, and jumps or wall-kicks through the rigidbody, keeping all visible state in
 * animator bool parameters that frame triggers registered in start() later reset. After input,
 * every update probes for ground and walls by raycasts against "Terrain", and followGround both
 * lifts the hero out of terrain and refreshes moveDirection from the surface normal. Collision
 * callbacks set grounding, wall contact, armour entry and damage, and a hit's knockback is
 * deferred to the next update. Shooting charges while the button is held, picks a weak, medium or
 * strong bullet by charge time, and keeps a charge sound alive on a timed lease. A static instance
 * pointer with deletion callbacks lets other code reach the live hero, and death hands a level
 * change to RovanLevelsManager.
 */
#include "RovanController.h"

#include <SDL2/SDL_mixer.h>

#include <cmath>
#include <optional>
#include <stdexcept>

#include "AudioManager.h"
#include "Debug.h"
#include "DynamicInputManager.h"
#include "EntityManager.h"
#include "HealthComponent.h"
#include "InputManager.h"
#include "PrefabManager.h"
#include "Rigidbody.h"
#include "Scene.h"
#include "SceneManager.h"
#include "SpriteRenderer.h"
#include "Transform.h"
#include "animation/AnimatorComponent.h"
#include "physics/Collider.h"
#include "physics/RaycastManager.h"
#include "player/RovanArmorController.h"
#include "player/RovanBulletComponent.h"
#include "player/RovanChargeComponent.h"
#include "player/RovanLevelsManager.h"
#include "player/RovanMediumBulletComponent.h"
#include "player/RovanStrongBulletComponent.h"
#include "ui/PauseMenuComponent.h"

namespace {

// Written into the rigidbody at every update, so any other change to its gravity lasts at most one
// frame.
constexpr float kGravity = 9.8f;
// Walk and dash speeds are multiplied by dt and by moveDirection, so they are distances per second
// along the surface; jump speed becomes an upward, negative-Y velocity.
constexpr float kWalkSpeed = 200.0f;
constexpr float kDashSpeed = 500.0f;
constexpr float kJumpSpeed = 500.0f;
// Horizontal velocity of a wall kick, kept only while wallJumpTimer runs, because updateTimers
// zeroes velocityX once it expires.
constexpr float kWallKickSpeed = 200.0f;
// Ground rays start this far left and right of the centre, and wall rays this far above and below
// it; every probe reaches kRayLength.
constexpr float kRayOffset = 35.0f;
constexpr float kRayLength = 45.0f;
// A shot appears this far ahead of the hero on the side it flies toward, and kShotAbove higher.
constexpr float kShotAhead = 60.0f;
constexpr float kShotAbove = 4.0f;
// Damage per damaging contact, and the one-off push a hit gives in X and upward.
constexpr float kHitDamage = 50.0f;
constexpr float kKnockBack = 20.0f;
// A tangent whose |y| reaches this counts as vertical and is replaced by plain rightward walking;
// a contact normal whose |x| reaches it counts as a wall.
constexpr float kNearlyAxis = 0.98f;
// The charge sound only plays while the hero keeps renewing this lease every
// update, so a hero that stops updating (level removed or paused) falls silent.
constexpr int kChargeLeaseMs = 250;

// Tag filter for every raycast here, so only colliders tagged Terrain can be hit.
const std::vector<std::string> kTerrain{"Terrain"};

// Contact with any of these tags costs health unless the hero is invulnerable.
bool isDamaging(const std::string& tag) { return tag == "Enemy" || tag == "Frostling" || tag == "EnemyBullet"; }

}  // namespace

// Set by each constructor and cleared only through destroyInstance, which is reached from the
// destructor of the hero it still points to.
RovanController* RovanController::instance = nullptr;
std::vector<RovanController::DeletionCallback> RovanController::deletionCallbacks;

RovanController::RovanController(const RovanControllerParameters& p)
    : entityManager(p.entityManager), transform(p.transform), animator(p.animator), rigidbody(p.rigidbody),
      health(p.health) {
    // The latest hero wins; a hero built earlier stays alive but is no longer returned by
    // getInstance.
    instance = this;
}

RovanController::~RovanController() {
    // The charge sound is stopped first, so a halted hero leaves no looping channel behind.
    stopChargeSound();
    // An older hero kept alive elsewhere must not clear the live one.
    if (instance == this) destroyInstance();
}

RovanController* RovanController::getInstance() { return instance; }

RovanController* RovanController::getInstance(DeletionCallback callback) {
    // Callbacks are queued only while a hero exists; with none, the callback is dropped and null
    // is returned.
    if (callback && instance) deletionCallbacks.push_back(std::move(callback));
    return instance;
}

void RovanController::destroyInstance() {
    // Cleared before the callbacks run, so a callback that calls getInstance sees null.
    instance = nullptr;
    // Callbacks may ask for the hero again; run a detached list.
    std::vector<DeletionCallback> callbacks;
    callbacks.swap(deletionCallbacks);
    for (auto& callback : callbacks)
        if (callback) callback();
}

// Returns the zero vector when the length is zero, NaN or infinite; for example, (3, 4) has length
// 5 and becomes (0.6, 0.8).
Vector2D RovanController::normalize(const Vector2D& v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    if (!(length > 0.0f) || !std::isfinite(length)) return Vector2D{0.0f, 0.0f};
    return Vector2D{v.x / length, v.y / length};
}

// Rotates n by a quarter turn, then flips the result when it points left; for example, floor
// normal (0, -1) gives (1, 0), and slope normal (-0.6, -0.8) gives (0.8, -0.6), which rises to the
// right.
Vector2D RovanController::getTangent(const Vector2D& n) {
    Vector2D t{-n.y, n.x};
    if (t.x < 0.0f) t = Vector2D{-t.x, -t.y};
    return t;
}

// ---------------------------------------------------------------- start

void RovanController::start() {
    // The input mapping is reloaded from file on every start.
    DynamicInputManager::getInstance().loadFromJson("controls.config");

    // A charge effect is spawned only when there is no valid one, so starting again does not
    // duplicate it.
    if (!glow() && entityManager) {
        chargeEntity = PrefabManager::getInstance()->spawn("rovanCharge", *entityManager);
        chargeEffect = entityManager->getComponent<RovanChargeComponent>(chargeEntity);
        if (chargeEffect) chargeEffect->desaparecer();
    }

    // Collision callbacks and the frame triggers below are registered only when the hero's entity
    // has a Collider; without one, neither runs.
    Collider* collider = entityManager ? entityManager->getComponent<Collider>(entityId) : nullptr;
    if (collider) {
        collider->onCollisionEnter = [this](Collider* other, CollisionResult result) {
            onCollisionEnter(other, result);
        };
        collider->onCollisionStay = [this](Collider* other, CollisionResult result) {
            onCollisionStay(other, result);
        };
        collider->onCollisionExit = [this](Collider* other) { onCollisionExit(other); };

        // Builds a closure that sets one animator bool; the names are string literals, so the
        // captured pointers stay valid.
        auto setBool = [this](const char* name, bool value) {
            return [this, name, value] { animator->setBool(name, value); };
        };
        // Frame triggers are what end the shooting and wall-jump states: reaching frame 0 of these
        // clips clears the flag.
        animator->addFrameTrigger("idle", 0, setBool("isShooting", false));
        // Until frame 7 of the spawn clip sets isActive, the movement and jump handlers return
        // early.
        animator->addFrameTrigger("spawn", 7, setBool("isActive", true));
        animator->addFrameTrigger("dead", 1, [this] { audio->playSound("death", 0, -1); });
        for (const char* state : {"idleShooting", "walkShooting", "dashShooting", "jumpShooting", "fallShooting"})
            animator->addFrameTrigger(state, 0, setBool("isShooting", false));
        for (const char* state : {"wallJumpShooting", "wallJump"})
            animator->addFrameTrigger(state, 0, setBool("isWallJumping", false));
        // The hit animation gives control back at its frame 1.
        animator->addFrameTrigger("damage", 1, [this] {
            animator->setBool("isHit", false);
            animator->setBool("isActive", true);
        });
        // Removal waits for frame 7 of the death clip, after the death sound at frame 1.
        animator->addFrameTrigger("dead", 7, [this] { removeRovan(); });
    }

    // Sets audio, which every playSound call in this class uses, so it must come before the spawn
    // sound.
    loadSoundEffects();
    audio->playSound("spawn", 0, -1);
}

void RovanController::loadSoundEffects() {
    // Cached here and used by every other method that plays sound.
    audio = AudioManager::getInstance();
    audio->loadSound("death", "sound_effects/rovan/Die.wav");
    audio->loadSound("land", "sound_effects/rovan/Land.wav");
    audio->loadSound("jump", "sound_effects/rovan/Jump.wav");
    audio->loadSound("spawn", "sound_effects/rovan/Fade In.wav");
    audio->loadSound("dash", "sound_effects/rovan/Dash.wav");
    audio->loadSound("hurt", "sound_effects/rovan/Hurt.wav");
    Debug::Log("- - - - - CARGANDO SONDIDO CARGA BALA - - - - -");
    audio->loadSound("charge", "sound_effects/rovan/Charge.wav");
    audio->loadSound("charge_loop", "sound_effects/rovan/Charge_loop.wav");
    audio->loadSound("shoot", "sound_effects/95 - RVS - Misc. dash, jump, move (7).wav");
    animator->addFrameTrigger("jump", 0, [this] { audio->playSound("jump", 0, -1); });
    animator->addFrameTrigger("dash", 1, [this] { audio->playSound("dash", 0, -1); });
    animator->addFrameTrigger("damage", 0, [this] { audio->playSound("hurt", 0, -1); });
}

// ---------------------------------------------------------------- update

void RovanController::update(float dt) {
    // Knockback stored by onCollisionEnter is applied once and then cleared, so a hit moves the
    // hero a single step of 20 sideways and 20 up.
    transform->posX += knockBack.x;
    transform->posY += knockBack.y;
    knockBack = Vector2D();
    // The charge effect follows the hero's position while it still exists.
    if (RovanChargeComponent* effect = glow()) effect->mover(transform->posX, transform->posY);
    // Timers tick before input is read, so the cooldown checks below already see this frame's
    // decrement.
    updateTimers(dt);
    rigidbody->gravity = kGravity;

    // A dead hero plays its last animation; it no longer obeys the player.
    const bool obeys = !(health && health->isDead());
    // A dead hero skips input, but pause, death handling and the ray probes still run.
    if (obeys) {
        DynamicInputManager& input = DynamicInputManager::getInstance();
        // Left wins when both directions are held.
        if (input.isActionPressed("MoveLeft"))
            manageMoveLeft(dt);
        else if (input.isActionPressed("MoveRight"))
            manageMoveRight(dt);
        else
            manageNotWalking(dt);

        // Releasing Dash refills the dash timer; while it is held, isDashing stays true only until
        // dashTimer runs out, so a single press dashes for at most 0.5 s.
        if (!input.isActionPressed("Dash")) {
            dashTimer = dashDuration;
            animator->setBool("isDashing", false);
        } else {
            animator->setBool("isDashing", dashTimer > 0.0f);
        }

        // Jumping is edge-triggered: holding the button gives one manageJump call until it is
        // released.
        if (!input.isActionPressed("Jump")) {
            jumpHeld = false;
        } else if (!jumpHeld) {
            manageJump(dt);
            jumpHeld = true;
        }

        updateShooting();
    }
    updatePause();
    updateDeath();
    // Probes run after movement, so grounding and wall contact reflect this frame's position.
    castGroundRays();
    castWallRays();

    const std::string state = animator->currentState();
    // Upward velocity is negative, so a positive velocityY in a jump state means the hero has
    // begun to fall.
    if ((state == "jump" || state == "jumpShooting") && rigidbody->velocityY > 0.0f)
        animator->setBool("isFalling", true);
}

void RovanController::updateTimers(float dt) {
    // isShooting is forced off once the shot cooldown has expired.
    if (shootTimer > 0.0f)
        shootTimer -= dt;
    else
        animator->setBool("isShooting", false);

    // While a wall kick runs, its horizontal velocity is kept; afterwards velocityX is zeroed
    // every frame and control is restored, because walking moves the transform directly.
    if (wallJumpTimer > 0.0f) {
        wallJumpTimer -= dt;
    } else {
        rigidbody->velocityX = 0.0f;
        animator->setBool("isActive", true);
    }

    if (invulnerabilityTimer > 0.0f) invulnerabilityTimer -= dt;
    if (jumpTimer > 0.0f) jumpTimer -= dt;
    if (dashTimer > 0.0f) dashTimer -= dt;

    // chargeTime grows while Shoot is held. Between 0.8 s and 1.5 s the effect gets aparecer, and
    // above 1.5 s it gets start and cambiarCarga on every frame; at exactly either threshold,
    // neither call is made that frame.
    if (shootHeld) {
        chargeTime += dt;
        if (RovanChargeComponent* effect = glow()) {
            if (chargeTime > mediumChargeTime && chargeTime < strongChargeTime) {
                effect->aparecer();
            } else if (chargeTime > strongChargeTime) {
                effect->start();
                effect->cambiarCarga();
            }
        }
    }
}

// ---------------------------------------------------------------- movement

void RovanController::manageMoveLeft(float dt) {
    // There is no movement while isActive is false, which covers spawning, wall kicks and hits.
    if (!animator->getBool("isActive")) return;
    // Dash speed applies only on the ground; an airborne dash moves at walking speed.
    const bool fast = animator->getBool("isDashing") && animator->getBool("isGrounded");
    const float step = (fast ? kDashSpeed : kWalkSpeed) * dt;
    // The step follows the surface tangent. At dt 0.016 walking gives a step of 3.2, so on flat
    // ground (1, 0) posX drops by 3.2. While moveDirection is still (0, 0) from construction,
    // walking does not move the hero.
    transform->posX -= step * moveDirection.x;
    transform->posY -= step * moveDirection.y;
    animator->setBool("isMoving", true);
    // Flip 1 means facing left, which the wall kick and shot direction read.
    if (animator->spriteRenderer) animator->spriteRenderer->flip = 1;
}

void RovanController::manageMoveRight(float dt) {
    if (!animator->getBool("isActive")) return;
    const bool fast = animator->getBool("isDashing") && animator->getBool("isGrounded");
    const float step = (fast ? kDashSpeed : kWalkSpeed) * dt;
    transform->posX += step * moveDirection.x;
    transform->posY += step * moveDirection.y;
    animator->setBool("isMoving", true);
    if (animator->spriteRenderer) animator->spriteRenderer->flip = 0;
}

void RovanController::manageNotWalking(float) { animator->setBool("isMoving", false); }

void RovanController::manageJump(float) {
    if (!animator->getBool("isActive")) return;
    const bool grounded = animator->getBool("isGrounded");
    // A ground jump needs grounding and an expired cooldown; the 0.5 s jumpTimer also keeps
    // castGroundRays from re-grounding the hero right after take-off.
    if (grounded && jumpTimer <= 0.0f) {
        animator->setBool("isGrounded", false);
        Debug::Log("Jumping");
        rigidbody->velocityY = -kJumpSpeed;
        jumpTimer = jumpCooldown;
        audio->playSound("jump", 0, -1);
        // The slope direction no longer applies in the air, so walking goes back to plain
        // horizontal.
        moveDirection = Vector2D{1.0f, 0.0f};
    } else if (!grounded && animator->getBool("touchingWall") && wallJumpTimer <= 0.0f) {
        animator->setBool("isWallJumping", true);
        animator->setBool("isActive", false);
        wallJumpTimer = wallJumpDuration;
        rigidbody->velocityY = -kJumpSpeed;
        const bool facingLeft = animator->spriteRenderer && animator->spriteRenderer->flip == 1;
        // A hero facing left is kicked right at +200; otherwise it is kicked left.
        rigidbody->velocityX = facingLeft ? kWallKickSpeed : -kWallKickSpeed;
        audio->playSound("jump", 0, -1);
        moveDirection = Vector2D{1.0f, 0.0f};
    }
}

void RovanController::castGroundRays() {
    // Two downward rays at ±35 from the centre; the nearer hit is kept and also passed to
    // followGround.
    std::optional<RaycastHit> nearest;
    for (const float dx : {-kRayOffset, kRayOffset}) {
        const Ray ray({transform->posX + dx, transform->posY}, {0.0f, 1.0f});
        auto hit = RayCastManager::raycast(ray, entityManager, kRayLength, kTerrain);
        if (hit && (!nearest || hit->distance < nearest->distance)) nearest = hit;
    }
    if (nearest) {
        // Landing is registered once per touchdown and not during the jump cooldown, so the rays
        // can still see ground for 0.5 s after a jump without re-grounding the hero.
        if (!animator->getBool("isGrounded") && jumpTimer <= 0.0f) {
            animator->setBool("isGrounded", true);
            animator->setBool("isFalling", false);
            rigidbody->velocityX = 0.0f;
            audio->playSound("land", 0, -1);
        }
    } else {
        animator->setBool("isGrounded", false);
    }
    followGround(nearest);
}

void RovanController::followGround(const std::optional<RaycastHit>& nearest) {
    // Rising (a jump) or kicked off a wall: the ground below is not underfoot.
    if (rigidbody->velocityY < 0.0f || wallJumpTimer > 0.0f) return;
    if (nearest && nearest->collider) {
        const Vector2D normal = nearest->collider->surfaceNormalAt(nearest->point.x, nearest->point.y);
        // Walk along what is underfoot now, not only along the surface first
        // touched: slopes, crests and joints are then followed at any frame time.
        if (normal.y < 0.0f) {
            moveDirection = getTangent(normal);
            if (std::fabs(moveDirection.y) >= kNearlyAxis) moveDirection = Vector2D{1.0f, 0.0f};
        }
    }
    // Feet below the ground (a long step, a peak walked over, a slope walked
    // into): stand on it. Probes a box width apart meet every piece of ground
    // under the feet; the deepest point of each is at a span end or a corner.
    Collider* own = entityManager->getComponent<Collider>(entityId);
    // Without its own collider the hero is never lifted out of the ground.
    if (!own) return;
    // Refreshed because this frame's movement has already changed the transform.
    own->updateBoundingBox();
    const float left = own->box.x, right = own->box.x + own->box.w, feet = own->box.y + own->box.h;
    // The largest accepted depth over all three rays; the hero is lifted by it once.
    float sunk = 0.0f;
    for (const float dx : {-kRayOffset, 0.0f, kRayOffset}) {
        const Ray ray({transform->posX + dx, transform->posY}, {0.0f, 1.0f});
        const auto hit = RayCastManager::raycast(ray, entityManager, kRayLength, kTerrain);
        if (!hit || !hit->collider) continue;
        const Rect& piece = hit->collider->box;
        // The part of the hit piece that lies under the hero's box.
        const float from = std::max(left, piece.x), to = std::min(right, piece.x + piece.w);
        // Candidate x positions, starting at both span ends; the list is passed to topAt, and the
        // loop below tests every entry that lies within the span.
        std::vector<float> xs = {from, to};
        float top = 0.0f;
        hit->collider->topAt(from, top, &xs);
        // Ground under the whole hero is ground however deep the hero was
        // pushed into it (a heavy body pressing it down); otherwise a top above
        // the hero's middle is a wall beside it, and sinking deeper than the
        // piece is wide under the hero means it is beside a ledge, not on it:
        // the collision pass pushes it out sideways.
        const bool underAll = to - from >= own->box.w - 1.0f;
        float here = 0.0f;
        for (const float x : xs)
            if (x >= from && x <= to && hit->collider->topAt(x, top) && (underAll || top >= transform->posY))
                here = std::max(here, feet - top);
        // For example, a piece 10 wide under the hero's edge with a depth of 15 is rejected as a
        // ledge beside the hero, while a depth of 6 is accepted.
        if (underAll || here <= to - from) sunk = std::max(sunk, here);
    }
    if (sunk > 0.0f) {
        // The lift also stops the vertical velocity, so gravity does not sink the hero again at
        // once.
        transform->posY -= sunk;
        rigidbody->velocityY = 0.0f;
        own->updateBoundingBox();
    }
}

void RovanController::castWallRays() {
    // Four horizontal rays, left and right at ±35 vertically; the result overwrites touchingWall
    // every frame, including the value set by onCollisionEnter.
    bool hit = false;
    for (const float dirX : {-1.0f, 1.0f})
        for (const float dy : {-kRayOffset, kRayOffset}) {
            const Ray ray({transform->posX, transform->posY + dy}, {dirX, 0.0f});
            if (RayCastManager::raycast(ray, entityManager, kRayLength, kTerrain)) hit = true;
        }
    if (hit) Debug::Log("[?] Tocando pared con raycast");
    animator->setBool("touchingWall", hit);
}

// ---------------------------------------------------------------- collisions

void RovanController::onCollisionEnter(Collider* other, CollisionResult result) {
    // A contact without a direction tells nothing about the surface walked on.
    const Vector2D normal = normalize(result.normal);
    // A zero normal, which includes a non-finite one that normalize zeroed, leaves the walking
    // direction unchanged.
    if (normal.x != 0.0f || normal.y != 0.0f) {
        moveDirection = getTangent(normal);
        if (std::fabs(moveDirection.y) >= kNearlyAxis) moveDirection = Vector2D{1.0f, 0.0f};
    }
    Debug::Log("- - - - - ROVAN COLISION- - - - - ");
    if (!other) return;
    const std::string tag = other->getTag();

    if (tag == "Terrain") {
        // The raw normal is tested here, not the normalized one: a contact with |x| ≥ 0.98 is a
        // wall, anything else is ground.
        if (std::fabs(result.normal.x) >= kNearlyAxis) {
            animator->setBool("touchingWall", true);
        } else {
            animator->setBool("isGrounded", true);
            animator->setBool("isFalling", false);
            rigidbody->velocityX = 0.0f;
            audio->playSound("land", 0, -1);
        }
    }

    if (tag == "RovanArmor") {
        Debug::Log("- - - - - ROVAN TOCANDO ARMADURA- - - - - ");
        // The suit refuses the hero that has just climbed out of it.
        auto* armor = entityManager->getComponent<RovanArmorController>(other->entityId);
        // The hero entity is removed only when activate() reports success.
        if (armor && armor->activate()) removeRovan();
    }

    // One hit per second at most; a second damaging contact in the same frame finds the timer
    // already set and is ignored.
    if (isDamaging(tag) && invulnerabilityTimer <= 0.0f) {
        // Clearing these flags interrupts movement; isActive returns at frame 1 of the damage
        // clip.
        for (const char* name : {"isDashing", "touchingWall", "isWallJumping", "isActive"})
            animator->setBool(name, false);
        if (health) health->takeDamage(kHitDamage, 0.0f);
        invulnerabilityTimer = invulnerabilityDuration;
        if (health && health->isDead()) {
            animator->setBool("isHit", true);
            animator->setBool("isDead", true);
        } else {
            animator->setBool("isHit", true);
            // A hero without a sprite renderer counts as facing right and is pushed left.
            const bool facingRight = !animator->spriteRenderer || animator->spriteRenderer->flip == 0;
            // Taken at the start of the next update, before the physics pass:
            // moved here, mid-pass, the hero could stay inside a wall or lip.
            knockBack = Vector2D(facingRight ? -kKnockBack : kKnockBack, -kKnockBack);
        }
    }
}

void RovanController::onCollisionStay(Collider* other, CollisionResult) {
    if (other && other->getTag() == "RovanArmor") Debug::Log("- - - - - ROVAN TOCANDO ARMADURA- - - - - ");
}

void RovanController::onCollisionExit(Collider* other) {
    if (!other || other->getTag() != "Terrain") return;
    // Leaving terrain while in wall contact ends the wall contact; otherwise it ends the
    // grounding.
    if (animator->getBool("touchingWall")) {
        animator->setBool("touchingWall", false);
        animator->setBool("isWallJumping", false);
    } else {
        animator->setBool("isGrounded", false);
        // The hero is marked falling only when it is not rising.
        if (rigidbody->velocityY >= 0.0f) animator->setBool("isFalling", true);
    }
}

// ---------------------------------------------------------------- shooting

void RovanController::updateShooting() {
    if (DynamicInputManager::getInstance().isActionPressed("Shoot")) {
        // The first held frame starts the one-shot charge sound.
        if (!chargeSoundActive) {
            Debug::Log("- - - - Activando carga - - - ");
            chargeSoundActive = true;
            chargeChannel = audio->playSound("charge", 0, -1);
        }
        // Checked on every held frame: once the one-shot has stopped, or never got a channel,
        // charge_loop takes its place.
        if (chargeSoundActive && (chargeChannel < 0 || !Mix_Playing(chargeChannel)))
            chargeChannel = audio->playSound("charge_loop", -1, -1);
        // The press itself fires a shot; releasing after more than 0.3 s fires a second one sized
        // by chargeTime.
        if (!shootHeld) manageShoot(0.0f);
        shootHeld = true;
        // Each held frame pushes the channel's expiry 250 ms further, as the lease needs.
        keepChargeSoundAlive();
    } else {
        // For example, a release after holding for 1.0 s fires a medium bullet (0.8 ≤ 1.0 < 1.5)
        // and resets chargeTime.
        if (shootHeld && static_cast<double>(chargeTime) > 0.3) {
            manageShoot(0.0f);
            chargeTime = 0.0f;
        }
        shootHeld = false;
        if (chargeSoundActive) {
            Debug::Log("- - - - Desactivando carga - - - ");
            stopChargeSound();
        }
    }
}

void RovanController::manageShoot(float) {
    // Calls within the 0.2 s cooldown are dropped entirely, with no shot, animation or sound.
    if (shootTimer > 0.0f) return;
    shootTimer = shootCooldown;
    animator->setBool("isShooting", true);
    shootBullet();
    audio->playSound("shoot", 0, -1);
    if (chargeSoundActive) {
        Debug::Log("- - - - Desctivando carga - - - ");
        chargeSoundActive = false;
    }
}

void RovanController::shootBullet() {
    Debug::Log("RovanController::shootBullet");
    // On the press frame this halts the charge sound that updateShooting has just started; the
    // next held frame starts it again because chargeSoundActive is now false.
    if (chargeSoundActive) {
        Debug::Log("- - - - Desactivando carga al disparar - - - ");
        stopChargeSound();
    }
    // For example, 0.5 s of charge gives a weak bullet, 1.0 s a medium one and 2.0 s a strong one.
    if (chargeTime < mediumChargeTime)
        initializeWeakBullet();
    else if (chargeTime < strongChargeTime)
        initializeMediumBullet();
    else
        initializeStrongBullet();
    if (RovanChargeComponent* effect = glow()) effect->desaparecer();
}

template <class Shot>
void RovanController::spawnShot(const std::string& prefab) {
    const EntityId id = PrefabManager::getInstance()->spawn(prefab, *entityManager);
    auto* shotTransform = entityManager->getComponent<Transform>(id);
    auto* shot = entityManager->getComponent<Shot>(id);
    // If the prefab lacks either component, the spawned entity is left unplaced and not started.
    if (!shotTransform || !shot) return;
    const int flip = animator->spriteRenderer ? animator->spriteRenderer->flip : 0;
    const bool wall = animator->getBool("touchingWall");
    // Against a wall the hero fires away from it.
    const bool left = (flip == 1 && !wall) || (flip == 0 && wall);
    shotTransform->posX = transform->posX + (left ? -kShotAhead : kShotAhead);
    shotTransform->posY = transform->posY - kShotAbove;
    shot->movingRight = !left;
    // start() runs after movingRight is set, so the shot starts with its direction known.
    shot->start();
}

void RovanController::initializeWeakBullet() { spawnShot<RovanBulletComponent>("rovanBullet"); }
void RovanController::initializeMediumBullet() { spawnShot<RovanMediumBulletComponent>("rovanMediumBullet"); }
void RovanController::initializeStrongBullet() { spawnShot<RovanStrongBulletComponent>("rovanStrongBullet"); }

void RovanController::keepChargeSoundAlive() {
    if (chargeSoundActive && chargeChannel >= 0) Mix_ExpireChannel(chargeChannel, kChargeLeaseMs);
}

void RovanController::stopChargeSound() {
    const bool wasActive = chargeSoundActive;
    // The flag is cleared even when nothing is halted, so the next press restarts the sound.
    chargeSoundActive = false;
    // Channel -1 would halt every channel; a closed mixer has no channels.
    if (!wasActive || chargeChannel < 0 || Mix_QuerySpec(nullptr, nullptr, nullptr) == 0) return;
    Mix_HaltChannel(chargeChannel);
    chargeChannel = -1;
}

RovanChargeComponent* RovanController::glow() const {
    if (!chargeEffect || !entityManager) return nullptr;
    // Checks the cached pointer against the entity manager on every call, so a deleted charge
    // entity yields null instead of a stale pointer.
    if (entityManager->getComponent<RovanChargeComponent>(chargeEntity) != chargeEffect) return nullptr;
    return chargeEffect;
}

void RovanController::removeGlow() {
    if (glow()) entityManager->deleteEntity(chargeEntity);
    // Reset even when the effect was already gone, so glow() returns null from here on.
    chargeEffect = nullptr;
    chargeEntity = 0;
}

// ---------------------------------------------------------------- pause and death

void RovanController::updatePause() {
    // Escape is edge-triggered: it must be released between two pauses.
    if (!InputManager::isKeyPressed(SDL_SCANCODE_ESCAPE)) {
        pauseKeyReleased = true;
        return;
    }
    if (!pauseKeyReleased) return;
    // A dying hero or a scene change under way would leave the pause screen
    // open over whatever the fader loads next.
    if ((health && health->isDead()) || RovanLevelsManager::isChanging()) return;
    SceneManager* scenes = entityManager->getSceneManager();
    if (!scenes) return;
    // Without a pause screen nothing could resume the level: do not freeze it.
    Scene* pause = scenes->getScene("pauseMenu");
    if (!pause) {
        // Warns only once for each hero.
        if (!pauseSceneMissingLogged) Debug::Warning("No pause scene loaded: the level keeps running");
        pauseSceneMissingLogged = true;
        return;
    }
    const std::string level = entityManager->sceneName;
    // The level is deactivated, not removed, so the pause menu can resume it by the name stored
    // below.
    if (Scene* own = scenes->getScene(level)) own->deactivate();
    std::shared_ptr<PauseMenuComponent> menu;
    // findComponent fills menu when the pause scene holds a PauseMenuComponent.
    pause->getEntityManager().findComponent(menu);
    if (menu) {
        menu->canMove = false;
        PauseMenuComponent::levelName = level;
        Debug::Log("Pausa: " + level);
    }
    pause->activate();
    // A new pause then needs Escape to be released first.
    pauseKeyReleased = false;
}

void RovanController::updateDeath() {
    if (!health || !health->isDead()) return;
    if (chargeSoundActive) stopChargeSound();
    SceneManager* scenes = entityManager->getSceneManager();
    // Falls back to the entity manager's own scene name when no scene manager is reachable.
    const std::string level = scenes ? scenes->getSceneNameByEntityManager(entityManager) : entityManager->sceneName;
    // The fader ignores requests while a change runs, so only the first counts.
    RovanLevelsManager::getInstance()->loadLevel("levelSelectorMenu", level, 170.0f);
    audio->stopMusic(0);
    animator->setBool("isHit", true);
    animator->setBool("isDead", true);
}

// ---------------------------------------------------------------- services

void RovanController::addHealth(float amount) {
    if (health) health->heal(amount);
}

// Reports 0 when the hero has no health component.
float RovanController::checkHealth() const { return health ? health->getCurrentHealth() : 0.0f; }

void RovanController::startFromArmor(float dt) {
    // Forces the conditions manageJump checks, so it always takes the ground-jump branch.
    animator->setBool("isActive", true);
    animator->setBool("isGrounded", true);
    jumpTimer = 0.0f;
    manageJump(dt);
}

void RovanController::removeRovan() {
    // The hero's glow and charge sound go with it, or they would outlive it.
    stopChargeSound();
    // The glow entity is deleted before the hero's own entity.
    removeGlow();
    if (entityManager) entityManager->deleteEntity(entityId);
}

RovanControllerParameters RovanControllerLoader::fromJSON(const nlohmann::json&, EntityManager& entityManager) {
    // The hero's components are read from the entity created last, and the JSON is not used, so
    // the four required components must already be on that entity; a missing one throws.
    const EntityId id = entityManager.getLast();
    auto* transform = entityManager.getComponent<Transform>(id);
    if (!transform) throw std::runtime_error("RovanController requires a Transform component");
    auto* animator = entityManager.getComponent<AnimatorComponent>(id);
    if (!animator) throw std::runtime_error("RovanController requires a AnimatorComponent component");
    auto* rigidbody = entityManager.getComponent<Rigidbody>(id);
    if (!rigidbody) throw std::runtime_error("RovanController requires a Rigidbody component");
    auto* health = entityManager.getComponent<HealthComponent>(id);
    if (!health) throw std::runtime_error("RovanController requires a HealthComponent component");
    return RovanControllerParameters(transform, &entityManager, animator, rigidbody, health);
}
