#pragma once

#include <functional>
#include <string>

#include "Component.h"
#include "physics/Collider.h"
#include "player/HeroLink.h"

class AnimatorComponent;
class ClassicIAComponent;
class EntityManager;
class HealthComponent;
class Rigidbody;
class Transform;

// The sibling components every enemy-side piece is built from, in their fixed
// order; a piece that needs fewer leaves the others null.
struct EnemyParameters {
    Transform* transform = nullptr;
    EntityManager* entityManager = nullptr;
    AnimatorComponent* animator = nullptr;
    Rigidbody* rigidbody = nullptr;
    HealthComponent* health = nullptr;
};

// Sibling names as the loader messages spell them; two pieces word them differently.
struct SiblingWording {
    const char* animator = "a AnimatorComponent";
    const char* health = "a HealthComponent";
};

// What every enemy repeats: its own components, the hero seen through a
// HeroLink, the state-machine lookup, shot damage with its log lines and the
// death routine. Each enemy adds only its constants, states and triggers.
class EnemyComponent : public Component {
public:
    // Which siblings a loader needs, tested in this order.
    enum Needs : unsigned { T = 1, A = 2, R = 4, H = 8, TR = T | R, TAR = T | A | R, TARH = T | A | R | H };
    // Log lines written by a collision handler around the damage tests.
    enum class Log { None, L1, L2, L3, L4 };

    explicit EnemyComponent(const EnemyParameters& parameters);

    // Reads the siblings of the entity being built and throws
    // "<owner> requires a <Sibling> component" for the first one missing.
    static EnemyParameters siblings(const std::string& owner, EntityManager& entityManager, unsigned needs,
                                    SiblingWording wording = SiblingWording());

    // Damage of one of the hero's shots by its tag (35, 50, 100), 0 for any other tag.
    static float shotDamage(const std::string& tag);

    // Instantiates a prefab (loading it on first use) and places it when it has a Transform.
    static EntityId spawnAt(const std::string& prefab, EntityManager& entityManager, float x, float y);

    // The live hero's Transform, or null: a hero whose entity is gone (in the
    // armour suit, or dead) is never read.
    Transform* findPlayer();
    // Turns to face the hero when it stands less than `range` to either side
    // (not level with it); false, unturned, when it does not or there is none.
    bool faceHeroWithin(float range);

    // Installs `callback` as the own collider's enter callback; null when there is no collider.
    Collider* installCollisionEnter(const Collider::EnterCallback& callback);

    // The own state machine; throws `missingText` when there is none.
    ClassicIAComponent* requireIA(const char* missingText);

    // Shot damage from `other` with the handler's log lines.
    void takeShot(const Collider* other, Log log);

    // Points the own body at `point` at `speed`, the horizontal part times
    // `signX`; a point on the body itself gives no direction and changes nothing.
    void aimAt(float pointX, float pointY, float speed, float signX = 1.0f);

    // `call` made safe to hand to a piece this enemy spawned: the piece may
    // outlive the enemy, so the enemy is reached through its entity id and the
    // call does nothing once that entity is gone.
    std::function<void()> whileAlive(std::function<void()> call) const;

    // Spawns "smallExplosion" and "drop" at the own position, starts them and
    // marks the own entity for deletion.
    void deathRoutine();

    // The enemy's own sound under its global key; a later load replaces it.
    static void loadSound(const char* key, const char* file);
    static void playSound(const char* key);

    bool isDead() const;
    // Sprite facing: 1 right, 0 left (enemy art faces left).
    int flip() const;
    void setFlip(int value);
    void setBool(const std::string& name, bool value);
    bool getBool(const std::string& name) const;

    Transform* transform = nullptr;
    EntityManager* entityManager = nullptr;
    AnimatorComponent* animator = nullptr;
    Rigidbody* rigidbody = nullptr;
    HealthComponent* health = nullptr;
    ClassicIAComponent* ia = nullptr;
    HeroLink player;
};
