/*
 * Covers the builder enemy and its stack of blocks. On the first tick it enters "Charge" and makes
 * one base 78 px left of it and 30 px lower. Two blocks rise on the base, and the builder goes
 * "Idle" once the top one arrives. A hero in reach makes it attack, sending the bottom block left
 * at 200 px/s with spikes and an "Enemy" tag. The top block then drops into slot 0, and the
 * builder charges a fresh stack afterwards. Shots remove blocks from the stack in order. A block
 * lost while charging is replaced, and calling start twice keeps a single base.
 */
#include "enemies/BaseComponent.h"
#include "enemies/BlockComponent.h"
#include "enemies/CleavorController.h"
#include "game/enemies/EnemyBench.h"

class Cleavor : public EnemyBench {
protected:
    // kX and kY are the spawn point, and every expected base and block position is derived from
    // them.
    static constexpr float kX = 500.0f, kY = 300.0f;

    // The builder is made kinematic before any tick, so its position stays at kX and kY for the
    // offset checks.
    CleavorController* builder() {
        auto* cleavor = spawn<CleavorController>("cleavor", kX, kY);
        cleavor->rigidbody->kinematic = true;
        return cleavor;
    }
    bool stacked(CleavorController* c) {
        // Up to 3 s is allowed for "Idle", which here means the stack has finished building.
        return until([&] { return c->ia->getCurrentState() == "Idle"; }, 3.0f);
    }
    // Without a tag argument, the block is hit with the strongest hero shot.
    void shoot(BlockComponent* block, const char* tag = "rovanStrongBullet") {
        store().getComponent<Collider>(block->entityId)->onCollisionEnter(tagged(tag), CollisionResult{});
    }
};

TEST_F(Cleavor, ChargesTwoRisingBlocksAndRestsWhenTheTopOneArrives) {
    auto* cleavor = builder();
    tick(1.0f / 60.0f);
    EXPECT_EQ(cleavor->ia->getCurrentState(), "Charge");
    ASSERT_NE(cleavor->base, nullptr);
    EXPECT_EQ(all<BaseComponent>().size(), 1u);
    const Transform* base = transformOf(cleavor->base);
    EXPECT_FLOAT_EQ(base->posX, kX - 78);
    EXPECT_FLOAT_EQ(base->posY, kY + 30);
    ASSERT_EQ(cleavor->base->blocks.size(), 2u);
    for (BlockComponent* block : cleavor->base->blocks) EXPECT_LT(block->rigidbody->velocityY, 0.0f) << "rising";
    ASSERT_TRUE(stacked(cleavor));
    const auto& blocks = cleavor->base->blocks;
    // The bottom block rests at the truncated integer of kY + 30 - 41, which is 300 + 30 - 41 =
    // 289.
    EXPECT_FLOAT_EQ(blocks[0]->transform->posY, static_cast<float>(static_cast<int>(kY + 30 - 41)));
    EXPECT_FLOAT_EQ(blocks[1]->transform->posY, static_cast<float>(cleavor->base->upperLevelY));
    EXPECT_EQ(blocks[1]->rigidbody->velocityY, 0.0f);
    EXPECT_EQ(store().getComponent<Collider>(cleavor->base->entityId)->getTag(), "BaseCleavor");
}

TEST_F(Cleavor, AttacksAHeroInReachAndThrowsTheBottomBlockLeft) {
    struct Case {
        float heroDx;
        bool attacks;
    };
    // A hero 500 px to the left is out of reach. A hero 10 px to the right or 400 px to the left
    // is in reach and draws an attack.
    for (const Case& c : {Case{-500, false}, Case{10, true}, Case{-400, true}}) {
        SCOPED_TRACE(c.heroDx);
        freshScene();
        auto* cleavor = builder();
        hero(kX + c.heroDx, kY);
        ASSERT_TRUE(stacked(cleavor));
        BlockComponent* bottom = cleavor->base->blocks[0];
        BlockComponent* top = cleavor->base->blocks[1];
        const bool attacked = until([&] { return cleavor->ia->getCurrentState() == "Attack"; }, 1.0f);
        EXPECT_EQ(attacked, c.attacks);
        if (!attacked) continue;
        ASSERT_TRUE(until([&] { return bottom->rigidbody->velocityX != 0.0f; }, 1.0f));
        EXPECT_FLOAT_EQ(bottom->rigidbody->velocityX, -200.0f);
        EXPECT_EQ(store().getComponent<Collider>(bottom->entityId)->getTag(), "Enemy");
        EXPECT_TRUE(bottom->getBool("hasSpikes"));
        // Throwing removes the bottom block from the stack, so the former top is now the only
        // block and sits in slot 0, moving down.
        ASSERT_EQ(cleavor->base->blocks.size(), 1u);
        EXPECT_EQ(cleavor->base->blocks[0], top);
        EXPECT_EQ(top->slot, 0);
        EXPECT_GT(top->rigidbody->velocityY, 0.0f) << "falls into the bottom place";
        ASSERT_TRUE(until([&] { return cleavor->ia->getCurrentState() == "Idle"; }, 1.0f));
        // The stack is short: two seconds on it charges again and stacks anew.
        ASSERT_TRUE(until([&] { return cleavor->ia->getCurrentState() == "Charge"; }, 2.5f));
        EXPECT_TRUE(stacked(cleavor));
        EXPECT_EQ(cleavor->base->blocks.size(), 2u);
    }
}

TEST_F(Cleavor, ShotBlocksLeaveTheStackInOrder) {
    auto* cleavor = builder();
    ASSERT_TRUE(stacked(cleavor));
    BaseComponent* base = cleavor->base;
    BlockComponent* bottom = base->blocks[0];
    BlockComponent* top = base->blocks[1];
    // A plain shot alone does not take the bottom block out. A medium shot after it does, and the
    // top block then settles at the lower level.
    shoot(bottom, "rovanBullet");
    EXPECT_EQ(base->blocks.size(), 2u) << "one plain shot is not enough";
    shoot(bottom, "rovanMediumBullet");
    ASSERT_EQ(base->blocks.size(), 1u);
    EXPECT_EQ(base->blocks[0], top);
    EXPECT_EQ(top->slot, 0);
    ASSERT_TRUE(until([&] { return top->rigidbody->velocityY == 0.0f; }, 2.0f));
    EXPECT_FLOAT_EQ(top->transform->posY, static_cast<float>(base->lowerLevelY));

    freshScene();
    cleavor = builder();
    ASSERT_TRUE(stacked(cleavor));
    base = cleavor->base;
    bottom = base->blocks[0];
    const float rest = bottom->transform->posY;
    // A strong shot on the top block removes only that block. The bottom one keeps both its slot
    // and its height.
    shoot(base->blocks[1]);
    ASSERT_EQ(base->blocks.size(), 1u);
    EXPECT_EQ(base->blocks[0], bottom);
    tick(0.05f);
    EXPECT_FLOAT_EQ(bottom->transform->posY, rest) << "the bottom block stays";
}

TEST_F(Cleavor, AThrownBlockShotDownLeavesTheStackAlone) {
    auto* cleavor = builder();
    hero(kX + 10, kY);
    ASSERT_TRUE(stacked(cleavor));
    BlockComponent* thrown = cleavor->base->blocks[0];
    // The hero is in reach, so the bottom block is thrown. Once it moves, it is shot down: it
    // vanishes within a frame, leaves the remaining stack as it was, and drops no explosion.
    ASSERT_TRUE(until([&] { return thrown->rigidbody->velocityX != 0.0f; }, 1.0f));
    const auto left = cleavor->base->blocks;
    const EntityId id = thrown->entityId;
    shoot(thrown);
    tick(1.0f / 60.0f);
    EXPECT_FALSE(store().hasEntity(id));
    EXPECT_EQ(cleavor->base->blocks, left);
    EXPECT_TRUE(all<SmallExplosionComponent>().empty()) << "a block goes without explosion or drop";
}

// A block shot while the stack is building used to leave the builder
// waiting in "Charge" for a stack that never completes.
TEST_F(Cleavor, ABlockLostWhileChargingIsReplaced) {
    // After one tick both blocks exist. Shooting the top one while charging must still end in a
    // full stack of two.
    auto* cleavor = builder();
    tick(1.0f / 60.0f);
    ASSERT_EQ(cleavor->base->blocks.size(), 2u);
    shoot(cleavor->base->blocks[1]);
    EXPECT_EQ(cleavor->base->blocks.size(), 1u);
    ASSERT_TRUE(stacked(cleavor));
    EXPECT_EQ(cleavor->base->blocks.size(), 2u);
}

TEST_F(Cleavor, RepeatedStartKeepsOneBaseAtItsPlace) {
    auto* cleavor = builder();
    // The builder is moved 40 px right and started twice. There must still be one base, now at kX
    // + 40 - 78, and the stack still builds to exactly two blocks.
    cleavor->transform->posX += 40;
    cleavor->start();
    cleavor->start();
    EXPECT_EQ(all<BaseComponent>().size(), 1u);
    EXPECT_FLOAT_EQ(transformOf(cleavor->base)->posX, kX + 40 - 78);
    EXPECT_EQ(cleavor->ia->getCurrentState(), "Charge");
    // The attack animation has three frame triggers.
    EXPECT_EQ(cleavor->animator->stateMachine.states.at("attack").frameTriggers.size(), 3u);
    ASSERT_TRUE(stacked(cleavor));
    EXPECT_EQ(all<BlockComponent>().size(), 2u);
}
