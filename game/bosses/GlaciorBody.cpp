/*
 * Implements the ice boss body shared by its subclasses; the learning flag switches on extra
 * gating. Start-up runs in three steps (startSiblings, startTriggers, startMusic): triggers need
 * the animator and collider found first, and every later sound needs the audio pointer the last
 * step sets. Animator booleans such as isGrounded, isDashing and isBlizzard are the shared state.
 * Attack methods set them together with their timers, frame triggers spawn the shot, the ice
 * breath and the storm at fixed frames, and collision callbacks set grounding. updateBody ticks
 * the timers, handles hovering and tracks ice sculptures. In learning mode, canAct, rearmPending,
 * touchingGround and jumped gate when the next attack may start.
 */
#include "GlaciorBody.h"

#include <cmath>
#include <memory>
#include <stdexcept>

#include "AudioManager.h"
#include "EntityManager.h"
#include "HealthComponent.h"
#include "PrefabManager.h"
#include "Rigidbody.h"
#include "SceneManager.h"
#include "SpriteRenderer.h"
#include "Transform.h"
#include "animation/AnimatorComponent.h"
#include "bosses/GlaciorBlizzardComponent.h"
#include "bosses/GlaciorBulletComponent.h"
#include "bosses/GlaciorDamage.h"
#include "bosses/GlaciorFrostlingComponent.h"
#include "bosses/GlaciorIceBulletComponent.h"
#include "enemies/SmallExplosionComponent.h"
#include "physics/Collider.h"
#include "physics/RaycastManager.h"
#include "player/RovanLevelsManager.h"

namespace {

constexpr const char* kOwner = "GlaciorController";

template <class T>
T* requireOwn(EntityManager* store, EntityId id, const char* typeName) {
    // A null store counts as missing, so both cases throw runtime_error naming GlaciorController
    // and the type.
    T* found = store ? store->getComponent<T>(id) : nullptr;
    if (!found) throw std::runtime_error(std::string(kOwner) + " requires a " + typeName + " component");
    return found;
}

}  // namespace

// canAct starts true only in learning mode; in this file it is only ever cleared.
GlaciorBody::GlaciorBody(EntityManager* entityManager_, bool learning_)
    : entityManager(entityManager_), player(entityManager_), canAct(learning_), learning(learning_) {}

// ---------------------------------------------------------------- start

void GlaciorBody::startSiblings() {
    transform = requireOwn<Transform>(entityManager, entityId, "Transform");
    animator = requireOwn<AnimatorComponent>(entityManager, entityId, "AnimatorComponent");
    rigidbody = requireOwn<Rigidbody>(entityManager, entityId, "Rigidbody");
    health = requireOwn<HealthComponent>(entityManager, entityId, "HealthComponent");
    player.setEntityManager(entityManager);
    // A storm still blowing stays this boss's to remove: forgetting it here
    // would leave it over the arena for good.
    if (!entityManager->hasEntity(blizzardEntity)) blizzardEntity = noEntity;
    // The collider is optional, unlike the four siblings above.
    collider = entityManager->getComponent<Collider>(entityId);
}

void GlaciorBody::startTriggers() {
    // Frame 0 of each of these states turns the sprite to the stored facing, so a change of facing
    // shows only when one of these animations restarts.
    for (const char* state : {"idle", "idleShooting", "ice", "jump", "blizzard", "dash"})
        animator->addFrameTrigger(state, 0, [this] { face(); });
    animator->addFrameTrigger("blizzard", 2, [this] { spawnBlizzard(); });
    // Only the learning body requests a re-arm when the start animation reaches frame 4.
    if (learning) animator->addFrameTrigger("start", 4, [this] { rearmPending = true; });
    animator->addFrameTrigger("idleShooting", 4, [this] { spawnShot(); });
    animator->addFrameTrigger("ice", 4, [this] { spawnBreath(); });
    // Without a collider the function stops here. The collision callbacks, the spawn trigger that
    // sets isActive and the idleShooting frame-0 reset are then not installed, and busy() stays
    // true while isActive is false.
    if (!collider) return;
    collider->removeCollisionTag(GlaciorFrostlingComponent::tag);
    collider->onCollisionEnter = [this](Collider* other, CollisionResult r) { onCollisionEnter(other, r); };
    collider->onCollisionStay = [this](Collider* other, CollisionResult r) { onCollisionStay(other, r); };
    collider->onCollisionExit = [this](Collider* other) { onCollisionExit(other); };
    animator->addFrameTrigger("spawn", 4, [this] { setBool("isActive", true); });
    animator->addFrameTrigger("idleShooting", 0, [this] { setBool("isShooting", false); });
}

void GlaciorBody::startMusic() {
    loadSoundEffects();
    // audio is set by loadSoundEffects first. Attacks and collisions call audio->playSound, so
    // startMusic must run before the body acts.
    audio->stopMusic(0);
    audio->playMusic("boss", -1, 0);
}

void GlaciorBody::loadSoundEffects() {
    audio = AudioManager::getInstance();
    audio->loadMusic("boss", "music/20. Boss Battle.mp3");
    audio->loadSound("spawn", "sound_effects/glacior/Boss Intro.wav");
    audio->loadSound("dash", "sound_effects/glacior/Dash.wav");
    audio->loadSound("Ice", "sound_effects/glacior/Glacior Breath.wav");
    audio->loadSound("Blizzard", "sound_effects/glacior/Blizzard.wav");
    audio->loadSound(GlaciorFrostlingComponent::breakSound, GlaciorFrostlingComponent::breakSoundFile);
}

// ---------------------------------------------------------------- helpers

bool GlaciorBody::facingRight() const { return animator && animator->spriteRenderer && animator->spriteRenderer->flip == 1; }

bool GlaciorBody::getBool(const char* name) const { return animator->getBool(name); }

void GlaciorBody::setBool(const char* name, bool value) { animator->setBool(name, value); }

void GlaciorBody::face() {
    // flip 1 means facing right, matching facingRight(); facingLeft selects 0.
    if (animator->spriteRenderer) animator->spriteRenderer->flip = facingLeft ? 0 : 1;
}

void GlaciorBody::findPlayer() { player.get(); }

// ---------------------------------------------------------------- update

void GlaciorBody::cooldown(bool& coolingDown, float& timer, float limit, float dt) {
    // The timer runs only while coolingDown is set. With limit 2 and dt 0.5 the fourth call resets
    // the timer and clears the flag, and in learning mode also requests a re-arm.
    if (!coolingDown) return;
    timer += dt;
    if (timer < limit) return;
    timer = 0.0f;
    coolingDown = false;
    if (learning) rearmPending = true;
}

void GlaciorBody::update(float dt) { updateBody(dt); }

bool GlaciorBody::updateBody(float dt) {
    if (!transform) return false;  // not started
    findPlayer();

    // All four cooldowns tick on every started update, even while airborne.
    cooldown(shotCoolingDown, shotCooldownTimer, shotCooldown, dt);
    cooldown(iceCoolingDown, iceCooldownTimer, iceCooldown, dt);
    cooldown(jumpCoolingDown, jumpCooldownTimer, jumpCooldown, dt);
    cooldown(dashCoolingDown, dashCooldownTimer, dashCooldown, dt);

    if (dashTimer > 0.0f) dashTimer -= dt;
    // Outside a dash this runs every frame. Horizontal speed is reset to zero, so an airborne body
    // below ends up with exactly plus or minus airSpeed. In learning mode a re-arm is also
    // requested each frame.
    if (dashTimer <= 0.0f) {
        rigidbody->velocityX = 0.0f;
        setBool("isDashing", false);
        if (learning) rearmPending = true;
    }

    if (iceTimer > 0.0f) {
        iceTimer -= dt;
        if (iceTimer <= 0.0f) {
            setBool("isIce", false);
            if (learning) rearmPending = true;
        }
    }

    // The storm timer starts at take-off in manageBlizzard and keeps counting through the hover.
    // When it runs out, gravity is restored from the stored gravity value and the fall begins.
    if (blizzardTimer > 0.0f) {
        blizzardTimer -= dt;
        if (blizzardTimer <= 0.0f) {
            setBool("isBlizzard", false);
            blizzardPending = false;
            rigidbody->gravity = gravity;
        }
    }

    const bool grounded = getBool("isGrounded");
    // Y grows downward (jumps subtract jumpForce), so velocityY >= 0 means the climb has stopped.
    // The hover therefore starts at the top of a blizzard jump, by zeroing gravity and vertical
    // speed.
    if (!grounded && rigidbody->velocityY >= 0.0f && blizzardPending) {
        rigidbody->gravity = 0.0f;
        rigidbody->velocityY = 0.0f;
        setBool("isBlizzard", true);
    }

    // While hovering, the function returns false before the sculpture scan and the falling flags,
    // and the learning subclass then skips its own per-frame work too.
    if (!grounded) {
        if (rigidbody->gravity == 0.0f) return false;  // hovering in the storm
        rigidbody->velocityX += facingRight() ? airSpeed : -airSpeed;
    }

    // Sculptures are scanned on every frame that is not a hover, but only a dash smashes one.
    scanSculptures();
    if (getBool("isDashing")) smashSculpture();

    if (!getBool("isGrounded")) {
        const std::string state = animator->currentState();
        // isFalling is raised only in the jump or blizzard animation, and only once the body moves
        // down.
        if ((state == "jump" || state == "blizzard") && rigidbody->velocityY > 0.0f) setBool("isFalling", true);
    } else {
        setBool("isFalling", false);
    }
    return true;
}

// ---------------------------------------------------------------- sculptures

void GlaciorBody::scanSculptures() {
    // Ids only grow, so only entities created since the last scan can be new sculptures.
    const auto& ids = entityManager->getEntities();
    // ids is ordered, so starting past scannedUpTo checks only newer ids. Example: if the last
    // scan ended at 41 and ids are now {3, 41, 42, 57}, only 42 and 57 are checked. scannedAny
    // makes the first scan start from the beginning.
    for (auto it = scannedAny ? ids.upper_bound(scannedUpTo) : ids.begin(); it != ids.end(); ++it) {
        if (auto* sculpture = entityManager->getComponent<GlaciorFrostlingComponent>(*it))
            frostlings.emplace_back(*it, sculpture);
    }
    if (!ids.empty()) {
        scannedUpTo = *ids.rbegin();
        scannedAny = true;
    }
}

std::vector<GlaciorFrostlingComponent*> GlaciorBody::liveSculptures() {
    // Drop sculptures whose entity is gone or on its way out, so none is touched after deletion.
    std::erase_if(frostlings, [this](const auto& entry) {
        // An entry is also dropped when its id now holds a different frostling component, or none.
        return entityManager->isPendingDeletion(entry.first) ||
               entityManager->getComponent<GlaciorFrostlingComponent>(entry.first) != entry.second;
    });
    std::vector<GlaciorFrostlingComponent*> live;
    live.reserve(frostlings.size());
    for (const auto& entry : frostlings) live.push_back(entry.second);
    return live;
}

void GlaciorBody::smashSculpture() {
    if (frostlings.empty()) return;  // nothing to smash: spare the ray cast
    // The ray starts at the body's position and points straight along x in the facing direction.
    const Ray ray({transform->posX, transform->posY}, {facingRight() ? 1.0f : -1.0f, 0.0f});
    static const std::vector<std::string> sculptures = {GlaciorFrostlingComponent::tag};
    const auto hit = RayCastManager::raycast(ray, entityManager, smashReach, sculptures);
    // The tag filter alone is not relied on: the hit entity must carry a frostling component
    // before it is deleted.
    if (!hit || !entityManager->getComponent<GlaciorFrostlingComponent>(hit->entityId)) return;
    entityManager->deleteEntity(hit->entityId);
    audio->playSound(GlaciorFrostlingComponent::breakSound, 0, -1);
    // Called only to prune the deleted sculpture from the list; the returned vector is unused.
    liveSculptures();
}

// ---------------------------------------------------------------- attacks

bool GlaciorBody::busy(bool testBlizzard) const {
    // Jumps pass false, so they ignore isBlizzard; every attack needs isActive and isGrounded.
    return !getBool("isActive") || !getBool("isGrounded") || getBool("isShooting") || getBool("isDashing") ||
           getBool("isIce") || (testBlizzard && getBool("isBlizzard"));
}

void GlaciorBody::manageDash(float) {
    // canAct is cleared before the busy check, so a refused dash still uses up the turn until the
    // next re-arm.
    if (learning) canAct = false;
    if (dashTimer > 0.0f || busy(true)) return;
    rigidbody->velocityX = facingRight() ? dashSpeed : -dashSpeed;
    setBool("isDashing", true);
    audio->playSound("dash", 0, -1);
    dashTimer = dashDuration;
    dashCoolingDown = true;
}

void GlaciorBody::manageJump(float) {
    if (learning) {
        // jumped marks a jump in flight, so the next landing in onCollisionEnter requests a
        // re-arm.
        jumped = true;
        canAct = false;
        touchingGround = false;
    }
    if (busy(false)) return;
    rigidbody->velocityY -= jumpForce;
    setBool("isGrounded", false);
}

void GlaciorBody::manageBlizzard(float) {
    if (learning) {
        jumped = true;
        canAct = false;
        touchingGround = false;
    }
    // The timer set below also blocks a second blizzard until the first has run out.
    if (blizzardTimer > 0.0f || busy(true)) return;
    setBool("isGrounded", false);
    rigidbody->velocityY -= jumpForce;
    blizzardTimer = blizzardDuration;
    blizzardPending = true;
    // Clearing blizzardSpawned lets frame 2 of the blizzard animation spawn exactly one storm for
    // this attack.
    blizzardSpawned = false;
}

void GlaciorBody::shoot(float dt) {
    // The turn and the cooldown are spent even when manageShoot refuses because the body is busy.
    canAct = false;
    shotCoolingDown = true;
    manageShoot(dt);
}

void GlaciorBody::manageShoot(float) {
    if (busy(true)) return;
    setBool("isShooting", true);
    // isShooting clears at frame 5 of idleShooting, and in learning mode that also requests a
    // re-arm.
    animator->addFrameTrigger("idleShooting", 5, [this] {
        setBool("isShooting", false);
        if (learning) rearmPending = true;
    });
}

void GlaciorBody::iceBreath(float dt) {
    canAct = false;
    iceCoolingDown = true;
    manageIceFrostling(dt);
}

void GlaciorBody::manageIceFrostling(float) {
    if (dashTimer > 0.0f || busy(true)) return;
    setBool("isIce", true);
    iceTimer = iceDuration;
}

// ---------------------------------------------------------------- spawning

template <class Piece>
std::pair<Transform*, Piece*> GlaciorBody::spawnPiece(const std::string& prefab, EntityId& id) {
    // id is written even when the prefab lacks one or both components; each returned pointer is
    // null when its lookup fails.
    id = PrefabManager::getInstance()->spawn(prefab, *entityManager);
    return {entityManager->getComponent<Transform>(id), entityManager->getComponent<Piece>(id)};
}

void GlaciorBody::spawnShot() {
    EntityId id = 0;
    auto [placed, shot] = spawnPiece<GlaciorBulletComponent>("glaciorBullet", id);
    if (!placed) return;
    const bool right = facingRight();
    // The shot starts shotOffsetX ahead of the body on its facing side and pieceRise above it.
    placed->posX = transform->posX + (right ? shotOffsetX : -shotOffsetX);
    placed->posY = transform->posY - pieceRise;
    if (!shot) return;
    shot->movingRight = right;
    // start() runs after the direction and position are set, so it sees both.
    shot->start();
}

void GlaciorBody::spawnBreath() {
    const bool right = facingRight();
    // One counter for the whole breath: it leaves its own two sculptures.
    auto made = std::make_shared<int>(0);
    std::vector<EntityId> segments;
    for (int i = 0; i < iceSegments; ++i) {
        EntityId id = 0;
        auto [placed, segment] = spawnPiece<GlaciorIceBulletComponent>("glaciorIceBullet", id);
        if (!placed) continue;
        // Segment i sits segmentStart + segmentStep * i ahead of the body; with a start of 40 and
        // a step of 30, three segments would sit at 40, 70 and 100.
        const float offset = segmentStart + segmentStep * static_cast<float>(i);
        placed->posX = transform->posX + (right ? offset : -offset);
        placed->posY = transform->posY - pieceRise;
        if (segment) {
            segment->facingRight = right;
            segment->breathCounter = made;
            segment->start();
        }
        // The breath sound plays once for each placed segment.
        audio->playSound("Ice", 0, -1);
        segments.push_back(id);
    }
    // When the body is back in idle, any segment still alive is deleted; hasEntity skips ids that
    // are already gone.
    animator->addFrameTrigger("idle", 0, [this, segments] {
        for (EntityId id : segments)
            if (entityManager->hasEntity(id)) entityManager->deleteEntity(id);
    });
}

void GlaciorBody::spawnBlizzard() {
    if (blizzardSpawned) return;  // one storm per blizzard attack
    EntityId id = 0;
    auto [placed, storm] = spawnPiece<GlaciorBlizzardComponent>("glaciorBlizzard", id);
    if (!placed) return;
    blizzardSpawned = true;
    if (blizzardEntity != noEntity && entityManager->hasEntity(blizzardEntity))
        entityManager->deleteEntity(blizzardEntity);  // never leave an earlier storm behind
    blizzardEntity = id;
    // The storm is placed at a fixed world position, not relative to the body.
    placed->posX = blizzardSpawnX;
    placed->posY = blizzardSpawnY;
    if (storm) storm->start();
    // While the storm blows every live sculpture slides; endBlizzard stops them.
    for (GlaciorFrostlingComponent* sculpture : liveSculptures()) sculpture->sliding = true;
    audio->playSound("Blizzard", 0, -1);
    // Reaching frame 0 of the fall animation ends the storm.
    animator->addFrameTrigger("fall", 0, [this] { endBlizzard(); });
}

void GlaciorBody::endBlizzard() {
    // The noEntity guard makes repeated calls harmless once the storm is gone.
    if (blizzardEntity == noEntity) return;
    if (entityManager->hasEntity(blizzardEntity)) entityManager->deleteEntity(blizzardEntity);
    blizzardEntity = noEntity;
    for (GlaciorFrostlingComponent* sculpture : liveSculptures()) sculpture->sliding = false;
}

// ---------------------------------------------------------------- defeat

void GlaciorBody::death() {
    // The learning update calls death() on every frame once health is dead; this flag makes it act
    // only once.
    if (defeated) return;
    defeated = true;
    canAct = false;
    EntityId id = 0;
    auto [placed, explosion] = spawnPiece<SmallExplosionComponent>("smallExplosion", id);
    if (placed) {
        placed->posX = transform->posX;
        placed->posY = transform->posY;
        if (explosion) explosion->start();
    }
    if (audio) audio->stopMusic(0);
    SceneManager* scenes = entityManager->getSceneManager();
    // Without a scene manager, the store's own sceneName names the level passed to the levels
    // manager.
    const std::string level = scenes ? scenes->getSceneNameByEntityManager(entityManager) : entityManager->sceneName;
    RovanLevelsManager::getInstance()->loadLevel("levelSelectorMenu", level, 170.0f);
    // The body deletes its own entity last, after spawning the explosion and requesting the level
    // change.
    entityManager->deleteEntity(entityId);
}

// ---------------------------------------------------------------- collisions

void GlaciorBody::onCollisionEnter(Collider* other, CollisionResult result) {
    // The exact |normal.y| == 1 test counts only axis-aligned vertical contacts, with any
    // collider, so hitting a ceiling counts the same as landing.
    if (std::fabs(result.normal.y) == 1.0f) {
        setBool("isGrounded", true);
        setBool("isFalling", false);
        rigidbody->velocityY = 0.0f;
        audio->playSound("land", 0, -1);
        if (learning) {
            touchingGround = true;
            if (jumped) {
                jumped = false;
                rearmPending = true;
            }
        }
    }
    // Damage is checked on every new contact, whether grounded or not.
    GlaciorDamage::apply(other, health);
}

void GlaciorBody::onCollisionStay(Collider* other, CollisionResult result) {
    // Unlike entering, staying grounded counts only contacts with Terrain.
    if (!other || other->tag != "Terrain" || std::fabs(result.normal.y) != 1.0f) return;
    setBool("isGrounded", true);
    setBool("isFalling", false);
    if (learning) touchingGround = true;
}

void GlaciorBody::onCollisionExit(Collider* other) {
    if (!other || other->tag != "Terrain") return;
    setBool("isGrounded", false);
    // Leaving terrain while not rising counts as falling; leaving it during a jump does not.
    if (rigidbody->velocityY >= 0.0f) setBool("isFalling", true);
    if (learning) touchingGround = false;
}
