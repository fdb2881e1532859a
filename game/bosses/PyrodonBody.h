#pragma once

#include "enemies/EnemyComponent.h"

// The fire boss's body, shared by its scripted and its learning brain: the
// intro, the three attacks (a jump at the hero, a lava blob, a fire shot),
// the ground ray that ends a jump, damage, defeat and music. A brain only
// chooses the attack; the body carries it out through animator bools, the
// rigidbody and frame triggers.
class PyrodonBody : public EnemyComponent {
public:
    static constexpr const char* lavaPrefab = "pyrodon_lava";
    static constexpr const char* firePrefab = "pyrodon_fire";
    static constexpr const char* jumpSound = "pyrodonJump";
    static constexpr const char* landSound = "pyrodonLand";
    static constexpr const char* lavaSound = "pyrodonLava";
    static constexpr const char* fireSound = "pyrodonFire";
    static constexpr const char* flareSound = "pyrodonFlare";
    // Down from the boss's centre: the body must be less than twice this tall.
    static constexpr float groundReach = 90.0f;
    static constexpr float throwOffsetX = 50.0f;


    void jump();
    // While a jump is under way: falling shows as "isFalling", and the ground ray may end it.
    void manageIsFalling();
    void rayCastFall();
    void crearLava();
    void crearFuego();
    // Defeat: explosion, back to the stage select, boss removed, music off. Runs once.
    void death();

    // Turns towards a live hero and gives its horizontal distance (hero x -
    // boss x) in `dx`; false, facing kept, without one.
    bool faceHero(float& dx);
    bool facingRight() const { return flip() == 1; }

    Collider* collider = nullptr;
    bool starting = true;
    float startTimer = 3.0f;
    float jumpVelocityY = -800.0f;
    float jumpVelocityX = 400.0f;
    bool jumpStarted = false;
    float shotVelocityY = -200.0f;
    float shotVelocityX = 400.0f;
    bool armed = false;
    Collider::EnterCallback callbackCollisionEnter;

    // The learning brain's gate; the scripted body leaves these alone.
    bool rearmPending = false;
    float rearmTimer = 0.0f;
    float rearmDelay = 0.5f;
    bool touchingGround = true;

protected:
    PyrodonBody(const EnemyParameters& parameters, bool learning);

    // Own collider with the damage handler; throws without one.
    void startCollider();
    // Stops the stage music and plays the boss's own; loads the attack sounds.
    void startMusic();
    // The 3 s intro; its end arms the boss.
    void updateIntro(float dt);

    const bool learning;

private:
    // Spawns a projectile 50 px to the facing side and throws it forward and up.
    template <class Projectile>
    void throwProjectile(const char* prefab, const char* sound);

    bool defeated = false;
};
