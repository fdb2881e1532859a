// A scripted player that plays a stage from start to boss with all its
// enemies, one frame at a time: it follows a route of moves (walks, jumps over
// pits, kicks up shafts, rides the armour suit) and fights on the way, holding
// Shoot to charge and letting a charged shot go at whatever enemy stands in
// its line. Used only to record a run (RunRecorderTest); the recorded keys
// are what the suite replays.
#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "SpriteRenderer.h"
#include "Rigidbody.h"
#include "animation/AnimatorComponent.h"
#include "enemies/Crusher.h"
#include "enemies/IglooController.h"
#include "game/levels/RecordedRun.h"
#include "physics/Collider.h"

class RunBot {
public:
    // One move of the route: the keys it holds this frame, or nothing once it is done.
    using Move = std::function<std::optional<unsigned>(RunBot&)>;
    struct Leg {
        std::string what;
        Move move;
    };

    RunBot(StagePlay& p, std::vector<Leg> r) : play(p), route(std::move(r)) {}

    // The keys for the coming frame.
    unsigned decide() {
        unsigned keys = 0;
        for (int guard = 0; leg < route.size() && guard < 4; ++guard) {
            if (std::optional<unsigned> wanted = route[leg].move(*this)) {
                keys = wanted.value();
                break;
            }
            ++leg;
            phase = 0;
            timer = 0;
        }
        last = overlay(keys);
        return last;
    }
    std::string where() const { return leg < route.size() ? route[leg].what : "the end of the route"; }

    // ---- what the bot sees ----
    RovanController* hero() const { return play.hero(); }
    float x() const { return play.player()->posX; }
    float y() const { return play.player()->posY; }
    bool grounded() const { return hero() && hero()->animator->getBool("isGrounded"); }
    bool standing() const {
        RovanController* h = hero();
        return h && grounded() && h->rigidbody->velocityY == 0.0f && h->jumpTimer <= 0.0f;
    }
    bool facingRight() const {
        RovanController* h = hero();
        return h && (!h->animator->spriteRenderer || h->animator->spriteRenderer->flip == 0);
    }

    struct Body {
        EntityId id;
        Rect box;
        float vx;
    };
    // Enemies a shot can beat (the boss among them), and what hurts without being beatable.
    std::vector<Body> enemies(bool beatable) const {
        std::vector<Body> out;
        EntityManager& s = *play.store;
        for (EntityId id : s.getEntities()) {
            auto* c = s.getComponent<Collider>(id);
            if (!c || s.isPendingDeletion(id)) continue;
            auto* h = s.getComponent<HealthComponent>(id);
            auto* r = s.getComponent<Rigidbody>(id);
            // Shots leave an igloo standing: it is something to jump, not to fight.
            const bool enemy = c->getTag() == "Enemy" && h && !h->isDead() && !s.getComponent<IglooController>(id);
            const bool harm = (c->getTag() == "Enemy" && !h) || c->getTag() == "EnemyBullet";
            if (beatable ? enemy : harm) out.push_back({id, c->getBoundingBox(), r ? r->velocityX : 0.0f});
        }
        return out;
    }

    // ---- route moves ----
    static Leg walkTo(float target, float engage = 420.0f) {
        return {"walk to " + std::to_string(int(target)), [=](RunBot& b) -> std::optional<unsigned> {
                    if (!b.hero()) return std::nullopt;
                    // Past the mark: wait to land there before the next move.
                    if (b.x() >= target) return b.standing() ? std::nullopt : std::optional<unsigned>(0u);
                    return b.advance(engage);
                }};
    }
    // A ground jump to the right, letting go of Right past stopX; done once it stands again.
    static Leg jumpRight(float stopX, const std::string& what) {
        return {what, [=](RunBot& b) -> std::optional<unsigned> {
                    if (!b.hero()) return std::nullopt;
                    if (b.phase == 0) {  // until the last jump's cooldown is over
                        if (!b.standing()) return 0u;
                        b.phase = 1;
                        b.timer = 0;
                    }
                    if (b.phase == 1) {
                        if (!b.grounded()) b.phase = 2;
                        else if (++b.timer > 10) b.phase = 0;  // the press did not take: again
                        return b.phase == 0 ? 0u : RunKey::Right | RunKey::Jump;
                    }
                    if (b.standing()) return std::nullopt;
                    return (b.x() < stopX ? RunKey::Right : 0u) | RunKey::Jump;
                }};
    }
    // Kicks from wall to wall until the hero is above `top`, then steps right onto the ledge.
    static Leg climbShaft(float top, float ledgeX) {
        return {"up the shaft", [=](RunBot& b) -> std::optional<unsigned> {
                    RovanController* h = b.hero();
                    if (!h) return std::nullopt;
                    if (b.phase == 0) {
                        b.phase = 1;
                        b.kickRight = true;
                        b.pressed = false;
                        return RunKey::Right | RunKey::Jump;
                    }
                    if (b.phase == 1) {
                        b.phase = 2;
                        return RunKey::Right;
                    }
                    if (b.phase == 2) {
                        if (b.y() < top) {
                            b.phase = 3;
                            return RunKey::Right;
                        }
                        if (b.pressed) b.kickRight = !b.kickRight;
                        b.pressed = !b.pressed && h->animator->getBool("touchingWall") && h->wallJumpTimer <= 0.0f;
                        return (b.kickRight ? RunKey::Right : RunKey::Left) | (b.pressed ? RunKey::Jump : 0u);
                    }
                    if (b.standing() && b.x() > ledgeX) return std::nullopt;
                    return RunKey::Right;
                }};
    }
    // Walks into the armour suit and waits until it obeys.
    static Leg boardSuit() {
        return {"into the armour suit", [](RunBot& b) -> std::optional<unsigned> {
                    RovanArmorController* s = b.play.suit();
                    if (!s) return std::nullopt;
                    if (!b.hero() && s->animator->getBool("isActive")) return std::nullopt;
                    return b.hero() ? RunKey::Right : 0u;
                }};
    }
    // Rides the suit right, punching all the way, to `target`.
    static Leg rideTo(float target) {
        return {"ride to " + std::to_string(int(target)), [=](RunBot& b) -> std::optional<unsigned> {
                    RovanArmorController* s = b.play.suit();
                    if (b.hero() || !s || b.x() >= target) return std::nullopt;
                    if (!s->animator->getBool("isGrounded")) return RunKey::Right | RunKey::Dash;
                    // Stop short of an enemy ahead: the punch reaches from 40 px before the suit's
                    // centre. What a beaten one leaves standing (an igloo's ruin) is jumped at a dash.
                    EntityManager& store = *b.play.store;
                    for (EntityId id : store.getEntities()) {
                        auto* c = store.getComponent<Collider>(id);
                        auto* h = store.getComponent<HealthComponent>(id);
                        if (!c || !h || c->getTag() != "Enemy" || store.isPendingDeletion(id)) continue;
                        const Rect box = c->getBoundingBox();
                        const float gap = box.x - (b.x() + 40.0f);
                        const bool level = box.y < b.y() + 56.0f && box.y + box.h > b.y() - 10.0f;
                        if (!level || gap <= -box.w - 80.0f || gap >= 20.0f) continue;
                        if (!h->isDead()) return RunKey::Shoot;
                        if (!c->isTriggerCol() && s->jumpTimer <= 0.0f) return RunKey::Right | RunKey::Dash | RunKey::Jump;
                    }
                    return RunKey::Right | RunKey::Shoot;
                }};
    }
    // The suit over a pit: a dash jump, which keeps the dash speed in the air.
    static Leg rideOverPit(float landX) {
        return {"the suit over the pit", [=](RunBot& b) -> std::optional<unsigned> {
                    RovanArmorController* s = b.play.suit();
                    if (b.hero() || !s) return std::nullopt;
                    const bool onGround = s->animator->getBool("isGrounded");
                    if (b.phase == 0) {
                        b.phase = 1;
                        return RunKey::Right | RunKey::Dash;
                    }
                    if (b.phase == 1) {
                        if (!onGround) b.phase = 2;
                        return RunKey::Right | RunKey::Dash | RunKey::Jump;
                    }
                    if (onGround && b.x() > landX) return std::nullopt;
                    return RunKey::Right | RunKey::Dash;
                }};
    }
    static Leg leaveSuit() {
        return {"out of the suit", [](RunBot& b) -> std::optional<unsigned> {
                    if (b.hero()) return b.standing() ? std::nullopt : std::optional<unsigned>(RunKey::Right);
                    return RunKey::Exit;
                }};
    }
    // Walks on until the boss has risen, then fights it from a distance.
    static Leg fightBoss(float arenaLeft, float arenaRight) {
        return {"the boss fight", [=](RunBot& b) -> std::optional<unsigned> {
                    if (!b.hero()) return std::nullopt;
                    if (!b.play.camera->bossSpawned) return RunKey::Right;
                    return b.duel(arenaLeft, arenaRight);
                }};
    }

    // Which part of the route the bot is on, how far into it, its own latches.
    StagePlay& play;
    std::vector<Leg> route;
    std::size_t leg = 0;
    int phase = 0;
    int timer = 0;
    bool kickRight = true;
    bool pressed = false;
    int released = 0;  // frames since the last charged shot
    unsigned last = 0; // the keys of the last frame
    int waited = 0;    // frames stood before an enemy
    int pressOn = 0;   // frames left of walking on regardless

private:
    // Walking on, unless an enemy ahead is to be beaten first or something to jump comes at the hero.
    unsigned advance(float engage) {
        if (!grounded()) return RunKey::Right;
        const float hx = x(), hy = y();
        // Never jump under a crusher, nor walk under one that is down.
        bool underCrusher = false;
        bool dash = false;
        for (const Body& e : enemies(false)) {
            if (!play.store->getComponent<Crusher>(e.id)) continue;
            const bool over = e.box.x < hx + 18.0f + 60.0f && e.box.x + e.box.w > hx - 18.0f - 60.0f;
            underCrusher = underCrusher || over;
            const float gap = e.box.x - (hx + 18.0f);
            if (gap > 0.0f && gap < 40.0f && e.box.y + e.box.h > hy - 60.0f) return 0;
            // Under a hanging one at a dash: a crusher that has fallen once falls at once.
            if (gap < 24.0f && gap > -e.box.w - 36.0f) dash = true;
        }
        if (dash) return RunKey::Right | RunKey::Dash;
        for (const Body& e : enemies(false)) {
            if (play.store->getComponent<Crusher>(e.id) || underCrusher) continue;
            const bool low = e.box.y + e.box.h > hy - 10 && e.box.y < hy + 40;
            const float gap = e.box.x - (hx + 18.0f);  // from the hero's front to its back
            if (!low || e.box.x + e.box.w < hx - 18.0f || gap > 400.0f) continue;
            const float closing = 200.0f - e.vx;
            // Over it while it comes; a hazard rolling away is followed, not jumped onto.
            if (e.vx < -1.0f && gap < 30.0f + 0.15f * closing) return RunKey::Right | RunKey::Jump;
            if (e.vx >= -1.0f && gap < 90.0f) return e.box.h > 40.0f ? 0u : RunKey::Right | RunKey::Jump;
        }
        // Standing too long before an enemy that never comes into line: walk on for a while.
        if (waited > 300) {
            waited = 0;
            pressOn = 150;
        }
        if (pressOn > 0) {
            --pressOn;
            return RunKey::Right;
        }
        for (const Body& e : enemies(true)) {
            const float cx = e.box.x + e.box.w / 2, dx = cx - hx;
            const bool near = e.box.y + e.box.h > hy - 200 && e.box.y < hy + 60;
            if (dx > -20 && dx < engage && near) {
                ++waited;
                // Above the shot's line and within reach of a jump: jump and shoot at the top.
                const bool above = e.box.y + e.box.h < hy - 30;
                const bool charged = hero()->chargeTime > 1.5f;
                return (above && charged && dx < 320) ? RunKey::Jump : 0u;
            }
        }
        waited = 0;
        return RunKey::Right;
    }

    // The boss fight: face it and charge; jump what it throws; keep some room
    // between, and jump over it when it has the hero against a wall.
    unsigned duel(float left, float right) {
        const Body* boss = nullptr;
        std::vector<Body> foes = enemies(true);
        for (const Body& e : foes)
            if (!boss || e.box.h > boss->box.h) boss = &e;
        if (!boss) return 0;
        const float hx = x(), hy = y(), bx = boss->box.x + boss->box.w / 2, dx = bx - hx;
        const bool bossRight = dx > 0;
        const unsigned toward = bossRight ? RunKey::Right : RunKey::Left;
        const unsigned away = bossRight ? RunKey::Left : RunKey::Right;
        if (!grounded()) return 0;
        for (const Body& e : enemies(false)) {
            const float cx = e.box.x + e.box.w / 2, ex = cx - hx;
            const bool coming = (ex > 0 && e.vx < -1.0f) || (ex < 0 && e.vx > 1.0f);
            const bool body = e.box.y < hy + 40.0f && e.box.y + e.box.h > hy - 40.0f;
            const float gap = std::abs(ex) - e.box.w / 2 - 18.0f;
            if (coming && body && gap < 20.0f + std::abs(e.vx) * 0.25f) return jump(0);
        }
        const float room = bossRight ? hx - left : right - hx;
        if (std::abs(dx) < 200.0f) {
            if (room > 60.0f) return away;
            if (std::abs(dx) < 150.0f) return jump(toward);  // over it, out of the corner
        }
        if (facingRight() != bossRight) return toward;
        return 0;
    }

    // A jump is a new press of Jump: held on from the last frame it does nothing.
    unsigned jump(unsigned keys) const { return keys | ((last & RunKey::Jump) ? 0u : unsigned(RunKey::Jump)); }

    // Shoot held all along; let go for a frame when a charged shot would meet an enemy.
    unsigned overlay(unsigned keys) {
        ++released;
        RovanController* h = hero();
        if (!h) return keys;
        if (keys & RunKey::Shoot) return keys;
        const bool right = (keys & RunKey::Right) ? true : (keys & RunKey::Left) ? false : facingRight();
        if (h->chargeTime > 1.55f && !h->animator->getBool("touchingWall") && released > 2) {
            const float hx = x(), shotY = y() - 4.0f;
            for (const Body& e : enemies(true)) {
                const float cx = e.box.x + e.box.w / 2, dx = right ? cx - hx : hx - cx;
                const bool level = e.box.y < shotY + 26.0f && e.box.y + e.box.h > shotY - 26.0f;
                if (level && dx > 40.0f && dx < 520.0f) {
                    released = 0;
                    return keys;  // Shoot let go: the charged shot leaves
                }
            }
        }
        return keys | RunKey::Shoot;
    }
};
