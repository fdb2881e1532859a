#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Component.h"
#include "physics/CollisionResult.h"
#include "player/HeroLink.h"

class AnimatorComponent;
class AudioManager;
class Collider;
class EntityManager;
class GlaciorFrostlingComponent;
class HealthComponent;
class Rigidbody;
class Transform;

// The ice boss's body, shared by its scripted and its learning brain: the
// five attacks (shot, ice breath, dash, jump, blizzard), the frame triggers
// that spawn their pieces, landing, damage, defeat, sounds and music. A brain
// only decides which attack to try; the body carries it out through animator
// bools, the rigidbody and frame triggers.
class GlaciorBody : public Component {
public:
    static constexpr EntityId noEntity = UINT64_MAX;

    void update(float dt) override;

    // Hero lookup; a hero whose entity is gone counts as absent.
    void findPlayer();

    void manageDash(float dt);
    void manageJump(float dt);
    void manageBlizzard(float dt);
    void shoot(float dt);
    void manageShoot(float dt);
    void iceBreath(float dt);
    void manageIceFrostling(float dt);
    // Defeat: explosion, music off, back to the stage select, boss removed. Runs once.
    void death();
    void loadSoundEffects();

    void onCollisionEnter(Collider* other, CollisionResult result);
    void onCollisionStay(Collider* other, CollisionResult result);
    void onCollisionExit(Collider* other);

    bool facingRight() const;
    bool getBool(const char* name) const;
    void setBool(const char* name, bool value);
    // The live sculptures, in the order they were found.
    std::vector<GlaciorFrostlingComponent*> liveSculptures();

    EntityManager* entityManager = nullptr;
    Transform* transform = nullptr;
    AnimatorComponent* animator = nullptr;
    Rigidbody* rigidbody = nullptr;
    HealthComponent* health = nullptr;
    AudioManager* audio = nullptr;
    HeroLink player;

    bool blizzardPending = false;
    float dashSpeed = 200.0f;
    float dashDuration = 1.0f;
    float dashTimer = 0.0f;
    float iceDuration = 2.0f;
    float iceTimer = 0.0f;
    float blizzardDuration = 2.0f;
    float blizzardTimer = 0.0f;
    float jumpForce = 900.0f;
    float airSpeed = 300.0f;
    float blizzardSpawnX = 4285.0f;
    float blizzardSpawnY = -1301.0f;
    int iceSegments = 7;
    EntityId blizzardEntity = noEntity;
    bool canAct = false;
    bool facingLeft = true;
    bool shotCoolingDown = false;
    bool iceCoolingDown = false;
    float attackRange = 400.0f;
    float verticalTolerance = 50.0f;
    float shotCooldown = 2.0f;
    float shotCooldownTimer = 0.0f;
    float iceCooldown = 5.0f;
    float iceCooldownTimer = 0.0f;
    float jumpRange = 600.0f;
    float dashRange = 500.0f;
    bool jumpCoolingDown = false;
    float jumpCooldown = 3.0f;
    float jumpCooldownTimer = 0.0f;
    float dashCooldown = 5.0f;
    float dashCooldownTimer = 0.0f;
    bool dashCoolingDown = false;

    // The learning brain's gate; the scripted body leaves these alone.
    bool jumped = false;
    bool rearmPending = false;
    float rearmTimer = 0.0f;
    float rearmDelay = 0.5f;
    bool touchingGround = true;

    // Constants of the pieces.
    static constexpr float shotOffsetX = 50.0f;
    static constexpr float pieceRise = 9.0f;  // shot and breath leave this far above the boss's centre
    static constexpr float segmentStart = 40.0f;
    static constexpr float segmentStep = 20.0f;
    static constexpr float smashReach = 30.0f;
    static constexpr float gravity = 9.8f;

protected:
    // `learning` selects the learning variant's differences.
    GlaciorBody(EntityManager* entityManager, bool learning);

    // start(), split around the brain: siblings and collider, then (the
    // caller takes its brain), triggers and callbacks, then (the caller binds
    // its brain), sounds and music.
    void startSiblings();
    void startTriggers();
    void startMusic();

    // The shared update; false when it ended early because the boss hovers.
    bool updateBody(float dt);

    const bool learning;

private:
    void face();
    void cooldown(bool& coolingDown, float& timer, float limit, float dt);
    void scanSculptures();
    void smashSculpture();
    bool busy(bool testBlizzard) const;
    void spawnShot();
    void spawnBreath();
    void spawnBlizzard();
    void endBlizzard();
    template <class Piece>
    std::pair<Transform*, Piece*> spawnPiece(const std::string& prefab, EntityId& id);

    Collider* collider = nullptr;
    std::vector<std::pair<EntityId, GlaciorFrostlingComponent*>> frostlings;
    EntityId scannedUpTo = 0;
    bool scannedAny = false;
    bool blizzardSpawned = false;  // the current blizzard attack has made its storm
    bool defeated = false;
};
