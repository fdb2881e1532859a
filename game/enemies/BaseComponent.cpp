/*
 * Keeps the builder's block stack on its base. crearBloque spawns a block, sends it rising to the
 * lower or upper level and wires its death back here. attack throws the bottom block and lets the
 * top one fall into its place. The query methods tell the controller whether the stack is full,
 * settled or still moving. Levels are derived in start from the base's own position, so start runs
 * again after the base is moved.
 */
#include "enemies/BaseComponent.h"

#include "EntityManager.h"
#include "PrefabManager.h"
#include "Rigidbody.h"
#include "Transform.h"
#include "enemies/BlockComponent.h"
#include "enemies/EnemyComponent.h"
#include "physics/Collider.h"

BaseComponent::BaseComponent(const BaseComponentParameters& p) : transform(p.transform), entityManager(p.entityManager) {
    // Built once, so every block is handed a copy of the same callback, which reports the block's
    // slot back to onBlockDeath.
    blockDeathCallback = [this](int slot) { onBlockDeath(slot); };
}

void BaseComponent::start() {
    collider = entityManager ? entityManager->getComponent<Collider>(entityId) : nullptr;
    if (collider) collider->setTag("BaseCleavor");
    if (!transform) return;
    // Screen y grows downward, so the levels sit 41 and 82 above the base. A base at y 230 gives
    // 189 for the bottom block and 148 for the top one, with the casts truncating.
    lowerLevelY = static_cast<int>(transform->posY - 41.0f);
    upperLevelY = static_cast<int>(transform->posY - 82.0f);
}

void BaseComponent::crearBloque() {
    if (bloquesLenos() || !entityManager) return;
    const EntityId id = PrefabManager::getInstance()->spawn(blockPrefab, *entityManager);
    auto* block = entityManager->getComponent<BlockComponent>(id);
    // A block prefab without its component cannot take part in the stack.
    if (!block) {
        entityManager->deleteEntity(id);
        return;
    }
    // start runs before use so the block's collider callback is installed; inStack and the death
    // callback let its destruction reach onBlockDeath.
    block->start();
    block->inStack = true;
    block->setOnDeath(blockDeathCallback);
    if (block->transform && transform) {
        block->transform->posX = transform->posX;
        block->transform->posY = transform->posY;
    }
    // Negative y velocity makes the block rise from the base; BlockComponent stops it on reaching
    // its assigned level.
    if (block->rigidbody) block->rigidbody->velocityY = -100.0f;
    if (blocks.empty()) {
        block->setPosition(0);
        block->asignarAltura(lowerLevelY);
    } else {
        block->setPosition(1);
        block->asignarAltura(upperLevelY);
    }
    blocks.push_back(block);
}

void BaseComponent::attack() {
    if (blocks.empty()) return;
    BlockComponent* thrown = blocks.front();
    thrown->changeToSpike();
    // The thrown block leaves to the left at 200 per second and is erased from the vector before
    // the remaining block drops.
    if (thrown->rigidbody) thrown->rigidbody->velocityX = -200.0f;
    thrown->inStack = false;
    blocks.erase(blocks.begin());
    dropTopBlock();
}

void BaseComponent::dropTopBlock() {
    if (blocks.empty()) return;
    BlockComponent* top = blocks.front();
    if (top->rigidbody) top->rigidbody->velocityY = 100.0f;
    top->asignarAltura(lowerLevelY);
    top->setPosition(0);
}

void BaseComponent::onBlockDeath(int slot) {
    // Ignores slots beyond the two-block stack and stale indices, such as a slot 1 death after the
    // stack has shrunk to one block.
    if (slot < 0 || slot >= static_cast<int>(blocks.size()) || slot > 1) return;
    blocks[slot]->inStack = false;
    blocks.erase(blocks.begin() + slot);
    if (slot == 0) dropTopBlock();
}

bool BaseComponent::bloquesColocados() const {
    // The exact float comparison can hold because BlockComponent snaps posY to its integer level
    // on arrival.
    return blocks.size() >= 2 && blocks[1]->transform &&
           blocks[1]->transform->posY == static_cast<float>(upperLevelY);
}

bool BaseComponent::blocksMoving() const {
    for (const BlockComponent* block : blocks)
        if (block->rigidbody && block->rigidbody->velocityY != 0.0f) return true;
    return false;
}

BaseComponentParameters BaseComponentLoader::fromJSON(const nlohmann::json&, EntityManager& entityManager) {
    const EnemyParameters p = EnemyComponent::siblings("BaseComponent", entityManager, EnemyComponent::T);
    return {p.transform, p.entityManager};
}
