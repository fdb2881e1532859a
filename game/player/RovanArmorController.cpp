/*
 * Drives a rideable suit through its animator's boolean parameters. update reads the input actions
 * each frame, moves the transform directly, sets the flags the animator data react to, and casts
 * two downward rays to decide whether the suit is grounded. Frame triggers installed in start
 * close the loop: the activation animation turns on isActive, the attack animation calls punch,
 * and the landing animation drops isActive for a few frames. A hero that touches the suit is
 * absorbed through activate. manageExitArmor spawns a new hero above the suit and blocks re-entry
 * until reentryTimer has run out and that hero stands more than kClearDistance away.
 */
#include "RovanArmorController.h"

#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "AudioManager.h"
#include "Camera.h"
#include "Debug.h"
#include "DynamicInputManager.h"
#include "EntityManager.h"
#include "HealthComponent.h"
#include "InputManager.h"
#include "PrefabManager.h"
#include "RenderSystem.h"
#include "Rigidbody.h"
#include "SpriteRenderer.h"
#include "Transform.h"
#include "physics/Collider.h"
#include "physics/RaycastManager.h"
#include "player/RovanController.h"

namespace {

// Speeds are in world units per second and are multiplied by dt. At dt 0.016 a walking step is
// 1.92 units and a dash step is 8.
constexpr float kWalkSpeed = 120.0f;
constexpr float kDashSpeed = 500.0f;
// Applied as a negative velocityY. The ground rays point along +y to find terrain below, so
// negative y is upward.
constexpr float kJumpSpeed = 500.0f;
// The same timer keeps castGroundRays from re-grounding the suit for one second after take-off,
// while its rays may still touch the terrain it left.
constexpr float kJumpCooldown = 1.0f;
constexpr float kGroundRayOffset = 35.0f;
constexpr float kDebugRayOffset = 40.0f;
constexpr float kRayLength = 100.0f;
// Punch rays start this far to each side of the centre, and kPunchHeight further along +y, which
// is below the centre.
constexpr float kPunchOffset = 40.0f;
constexpr float kPunchHeight = 20.0f;
constexpr float kPunchDamage = 500.0f;
// Taken from a damaging contact at most once per invulnerabilityDuration.
constexpr float kHitDamage = 50.0f;
constexpr float kSelfDestructDamage = 1000.0f;
constexpr float kExitHeight = 150.0f;
// Half the suit's width plus half the hero's, and a little more.
constexpr float kClearDistance = 60.0f;

// Tag lists given to the raycasts: the ground rays look for "Terrain" and the punch rays for
// "Enemy".
const std::vector<std::string> kTerrain{"Terrain"};
const std::vector<std::string> kEnemies{"Enemy"};

// Contact tags that hurt the suit; "Player" and any other tag are ignored here.
bool isDamaging(const std::string& tag) { return tag == "Enemy" || tag == "Frostling" || tag == "EnemyBullet"; }

// Plays one of the sound keys loaded in start.
void play(const char* key) { AudioManager::getInstance()->playSound(key, 0, -1); }

}  // namespace

// The collider is not a parameter; installCallbacks looks it up by entityId.
RovanArmorController::RovanArmorController(const RovanArmorControllerParameters& p)
    : transform(p.transform), entityManager(p.entityManager), animator(p.animator), rigidbody(p.rigidbody),
      health(p.health), hero(p.entityManager) {}

// Only sets isPlayable, which the animator data use to play the activation. The suit becomes
// controllable when frame 10 of "activation" sets isActive. A true result lets the collision
// callback remove the boarding hero.
bool RovanArmorController::activate() {
    if (heroJustLeft) return false;
    set("isPlayable", true);
    return true;
}

// ---------------------------------------------------------------- start

void RovanArmorController::start() {
    // Loads the bindings that define the action names update polls ("MoveLeft", "Dash", "Shoot"
    // and so on).
    DynamicInputManager::getInstance().loadFromJson("controls.config");
    AudioManager* audio = AudioManager::getInstance();
    audio->loadSound("armorActivate", "sound_effects/armor/Activate.wav");
    audio->loadSound("armorPunch", "sound_effects/armor/Punch.wav");
    audio->loadSound("armorJump", "sound_effects/armor/Jump.wav");
    audio->loadSound("armorLand", "sound_effects/armor/Land.wav");
    installCallbacks();
}

// Without a collider or an animator, no callbacks are installed, so the suit cannot be boarded and
// no frame triggers fire.
void RovanArmorController::installCallbacks() {
    collider = entityManager ? entityManager->getComponent<Collider>(entityId) : nullptr;
    if (!collider || !animator) return;

    // A "Player" contact removes the hero only when activate accepts. Damage needs isActive and an
    // expired invulnerabilityTimer. For example, two enemy touches 0.5 s apart cost 50 only once,
    // because the timer restarts at 1.0.
    collider->onCollisionEnter = [this](Collider* other, CollisionResult) {
        Debug::Log("- - - -  COLISION DESDE LA ARMADURA - - - - ");
        if (!other) return;
        const std::string tag = other->getTag();
        if (tag == "Player") {
            Debug::Log("- - - - - ROVAN TOCANDO ARMADURA- - - - - ");
            auto* rider = entityManager->getComponent<RovanController>(other->entityId);
            if (rider && activate()) rider->removeRovan();
        } else if (isDamaging(tag) && flag("isActive") && invulnerabilityTimer <= 0.0f) {
            if (health) health->takeDamage(kHitDamage, 0.0f);
            invulnerabilityTimer = invulnerabilityDuration;
        }
    };
    // Stay and exit are replaced with no-ops; leaving is judged by distance in updateTimers
    // instead.
    collider->onCollisionStay = [](Collider*, CollisionResult) {};
    collider->onCollisionExit = [](Collider*) {};

    // Sounds play on early frames and the effects follow. Control starts at activation frame 10,
    // the hit test runs at attack frame 4, jumpAttack only clears isAttacking and damages nothing,
    // and landing turns control off between frames 0 and 9.
    animator->addFrameTrigger("activation", 0, [] { play("armorActivate"); });
    animator->addFrameTrigger("activation", 10, [this] { set("isActive", true); });
    animator->addFrameTrigger("attack", 2, [] { play("armorPunch"); });
    animator->addFrameTrigger("attack", 4, [this] { punch(); });
    animator->addFrameTrigger("jumpAttack", 2, [] { play("armorPunch"); });
    animator->addFrameTrigger("jumpAttack", 4, [this] { set("isAttacking", false); });
    animator->addFrameTrigger("land", 0, [this] {
        set("isActive", false);
        play("armorLand");
    });
    animator->addFrameTrigger("land", 9, [this] { set("isActive", true); });
}

// ---------------------------------------------------------------- update

void RovanArmorController::update(float dt) {
    Debug::Log("To kill: " + std::to_string(toKill ? 1 : 0));
    // Timers are advanced first, so every cooldown checked below sees this frame's value.
    updateTimers(dt);

    DynamicInputManager& input = DynamicInputManager::getInstance();
    // Left wins when both directions are held; with neither held, isWalking is cleared.
    if (input.isActionPressed("MoveLeft"))
        manageMoveLeft(dt);
    else if (input.isActionPressed("MoveRight"))
        manageMoveRight(dt);
    else
        manageNotWalking(dt);

    // Releasing Dash refills dashTimer. Holding it keeps isDashing true only until the timer runs
    // out, so one press gives 0.5 s of dash before the key must be released.
    if (!input.isActionPressed("Dash")) {
        dashTimer = dashDuration;
        set("isDashing", false);
    } else {
        set("isDashing", dashTimer > 0.0f);
    }

    if (input.isActionPressed("Shoot")) manageAttack(dt);

    // jumpHeld makes the jump fire on the press, not on the hold: holding the key jumps only once.
    if (!input.isActionPressed("Jump")) {
        jumpHeld = false;
    } else if (!jumpHeld) {
        manageJump(dt);
        jumpHeld = true;
    }

    if (input.isActionPressed("ExitArmor")) manageExitArmor(dt);

    // Debug self-destruct: the P key deals 1000 damage through the suit's health.
    if (InputManager::isKeyPressed(SDL_SCANCODE_P) && health) health->takeDamage(kSelfDestructDamage, 0.0f);

    // The suit deletes itself only once a hero transform can be found, that is, after
    // manageExitArmor has spawned the hero.
    if (toKill && hero.transform() && entityManager) entityManager->deleteEntity(entityId);

    // The !toKill guard stops a second hero from being spawned on later frames. manageExitArmor
    // also clears isActive, which the flag test sees.
    if (health && health->isDead() && flag("isActive") && !toKill) {
        Debug::Log("ROVAN ARMOR MUERTE");
        manageExitArmor(dt);
        toKill = true;
    }

    // airDash is cleared from last frame's grounded state before the rays are recast, so a
    // dash-jump keeps dash speed until landing.
    if (flag("isGrounded")) airDash = false;
    castGroundRays();
}

void RovanArmorController::updateTimers(float dt) {
    // Timers stop just below zero; every test compares against <= 0.
    for (float* timer : {&attackTimer, &dashTimer, &jumpTimer, &invulnerabilityTimer})
        if (*timer > 0.0f) *timer -= dt;
    if (reentryTimer > 0.0f) reentryTimer -= dt;
    // The hero that just left may climb in again once the delay has passed and
    // it has stepped clear of the suit. Contacts flicker while it stands on the
    // suit, so the test is the distance, not the collision exit.
    if (heroJustLeft && reentryTimer <= 0.0f) {
        // A hero that can no longer be found counts as clear of the suit.
        Transform* rider = hero.transform();
        if (!rider || std::fabs(rider->posX - transform->posX) > kClearDistance) heroJustLeft = false;
    }
}

// The suit is grounded when either of the two rays, 35 units left and right of the centre, hits
// terrain within kRayLength. Landing is accepted only after jumpTimer has expired, and it zeroes
// horizontal velocity. Without a hit, isFalling is set only while velocityY is positive, which
// means moving down.
void RovanArmorController::castGroundRays() {
    if (!transform || !animator) return;
    bool hit = false;
    for (const float dx : {-kGroundRayOffset, kGroundRayOffset}) {
        const Ray ray({transform->posX + dx, transform->posY}, {0.0f, 1.0f});
        if (RayCastManager::raycast(ray, entityManager, kRayLength, kTerrain)) hit = true;
    }
    if (hit) {
        if (!flag("isGrounded") && jumpTimer <= 0.0f) {
            set("isGrounded", true);
            set("isFalling", false);
            if (rigidbody) rigidbody->velocityX = 0.0f;
        }
    } else {
        set("isGrounded", false);
        // The fall look: the suit is on its way down.
        if (rigidbody && rigidbody->velocityY > 0.0f) set("isFalling", true);
    }
}

// ---------------------------------------------------------------- actions

void RovanArmorController::manageMoveLeft(float dt) {
    if (!flag("isActive")) return;
    // Movement is fast when dashing on the ground, or in the air after a jump that began with Dash
    // held. Stepping off a ledge without jumping drops back to walking speed.
    const bool fast = (flag("isDashing") && flag("isGrounded")) || (airDash && !flag("isGrounded"));
    transform->posX -= (fast ? kDashSpeed : kWalkSpeed) * dt;
    set("isWalking", true);
    // flip 1 means facing left; punch reads it only for its log line.
    if (animator->spriteRenderer) animator->spriteRenderer->flip = 1;
}

void RovanArmorController::manageMoveRight(float dt) {
    if (!flag("isActive")) return;
    const bool fast = (flag("isDashing") && flag("isGrounded")) || (airDash && !flag("isGrounded"));
    transform->posX += (fast ? kDashSpeed : kWalkSpeed) * dt;
    set("isWalking", true);
    if (animator->spriteRenderer) animator->spriteRenderer->flip = 0;
}

void RovanArmorController::manageNotWalking(float) { set("isWalking", false); }

// Called every frame while Shoot is held, so the attack repeats every attackCooldown (0.2 s).
// isAttacking stays on until punch or the jumpAttack trigger clears it.
void RovanArmorController::manageAttack(float) {
    if (!flag("isActive") || attackTimer > 0.0f) return;
    attackTimer = attackCooldown;
    set("isAttacking", true);
}

// Both rays are cast, and the left hit is chosen whatever the facing. Only one target is damaged:
// with enemies on both sides, only the left one takes 500.
void RovanArmorController::punch() {
    set("isAttacking", false);
    if (!transform || !entityManager) return;
    const Ray left({transform->posX - kPunchOffset, transform->posY + kPunchHeight}, {-1.0f, 0.0f});
    const Ray right({transform->posX + kPunchOffset, transform->posY + kPunchHeight}, {1.0f, 0.0f});
    const auto leftHit = RayCastManager::raycast(left, entityManager, kRayLength, kEnemies);
    const auto rightHit = RayCastManager::raycast(right, entityManager, kRayLength, kEnemies);

    Debug::Log("ROVAN ARMOR IS ATTACKING");
    const bool facingLeft = animator && animator->spriteRenderer && animator->spriteRenderer->flip == 1;
    Debug::Log(facingLeft ? "ROVAN ARMOR IS ATTACKING LEFT" : "ROVAN ARMOR IS ATTACKING RIGHT");

    const std::optional<RaycastHit>& hit = leftHit ? leftHit : rightHit;
    if (!hit) {
        Debug::Log("NO HITS");
        return;
    }
    const char* side = leftHit ? "LEFT" : "RIGHT";
    Debug::Log(std::string("HIT ") + side);
    Debug::Log(std::string("HIT ") + side + " ENTITY: " + std::to_string(hit->entityId));
    if (auto* target = entityManager->getComponent<HealthComponent>(hit->entityId))
        target->takeDamage(kPunchDamage, 0.0f);
}

// airDash is recorded whenever Dash is held at the press, even if the jump itself is refused.
void RovanArmorController::manageJump(float) {
    if (!flag("isActive")) return;
    if (flag("isDashing")) airDash = true;
    if (flag("isGrounded") && jumpTimer <= 0.0f) {
        set("isGrounded", false);
        if (rigidbody) rigidbody->velocityY = -kJumpSpeed;
        jumpTimer = kJumpCooldown;
        play("armorJump");
    }
}

// Spawns the "rovan" prefab kExitHeight above the suit, then runs its start and startFromArmor.
// The suit is deactivated whether or not the hero's Transform was found. heroJustLeft and
// reentryTimer then block re-entry for reentryDelay seconds and until the hero is clear.
void RovanArmorController::manageExitArmor(float dt) {
    if (!flag("isActive") || !entityManager || !transform) return;
    const EntityId id = PrefabManager::getInstance()->spawn("rovan", *entityManager);
    if (auto* heroTransform = entityManager->getComponent<Transform>(id)) {
        heroTransform->posX = transform->posX;
        heroTransform->posY = transform->posY - kExitHeight;
        if (auto* rider = entityManager->getComponent<RovanController>(id)) {
            rider->start();
            rider->startFromArmor(dt);
        }
    }
    set("isPlayable", false);
    set("isActive", false);
    heroJustLeft = true;
    reentryTimer = reentryDelay;
}

// ---------------------------------------------------------------- debug rays

void RovanArmorController::render(EntityManager& entities, SDL_Renderer* renderer) {
    // Debug drawing only, and only when the entities contain a camera: red for the ground rays,
    // cyan for the punch rays.
    if (!transform || !renderer) return;
    const Camera* camera = RenderSystem::findCamera(entities);
    if (!camera) return;
    const float x = transform->posX, y = transform->posY;
    const SDL_Color red{255, 0, 0, 255}, cyan{0, 255, 255, 255};
    RayCastManager::renderRay(renderer, Ray({x - kDebugRayOffset, y}, {0.0f, 1.0f}), *camera, kRayLength, red);
    RayCastManager::renderRay(renderer, Ray({x + kDebugRayOffset, y}, {0.0f, 1.0f}), *camera, kRayLength, red);
    RayCastManager::renderRay(renderer, Ray({x - kPunchOffset, y + kPunchHeight}, {-1.0f, 0.0f}), *camera,
                              kRayLength, cyan);
    RayCastManager::renderRay(renderer, Ray({x + kPunchOffset, y + kPunchHeight}, {1.0f, 0.0f}), *camera,
                              kRayLength, cyan);
}

// Reads the components of the most recently created entity, so it must run right after that
// entity's components are added. It throws if any of the four is missing; the collider is not
// required here.
RovanArmorControllerParameters RovanArmorControllerLoader::fromJSON(const nlohmann::json&,
                                                                    EntityManager& entityManager) {
    const EntityId id = entityManager.getLast();
    RovanArmorControllerParameters p;
    p.entityManager = &entityManager;
    p.transform = entityManager.getComponent<Transform>(id);
    if (!p.transform) throw std::runtime_error("RovanArmorController requires a Transform component");
    p.animator = entityManager.getComponent<AnimatorComponent>(id);
    if (!p.animator) throw std::runtime_error("RovanArmorController requires a AnimatorComponent component");
    p.rigidbody = entityManager.getComponent<Rigidbody>(id);
    if (!p.rigidbody) throw std::runtime_error("RovanArmorController requires a Rigidbody component");
    p.health = entityManager.getComponent<HealthComponent>(id);
    if (!p.health) throw std::runtime_error("RovanArmorController requires a HealthComponent component");
    return p;
}
