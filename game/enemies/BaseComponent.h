#pragma once

#include <functional>
#include <vector>

#include <nlohmann/json.hpp>

#include "Component.h"

class BlockComponent;
class Collider;
class EntityManager;
class Transform;

struct BaseComponentParameters {
    Transform* transform = nullptr;
    EntityManager* entityManager = nullptr;
};

// The block builder's base: it owns the stack of up to two blocks (bottom
// first), raises new ones to their levels and throws the bottom one.
class BaseComponent : public Component {
public:
    static constexpr const char* blockPrefab = "blockCleavor";

    explicit BaseComponent(const BaseComponentParameters& parameters);

    void start() override;

    void crearBloque();
    void attack();
    bool hayBloques() const { return !blocks.empty(); }
    bool bloquesLenos() const { return static_cast<int>(blocks.size()) >= maxBlocks; }
    bool bloquesColocados() const;
    bool blocksMoving() const;

    Transform* transform = nullptr;
    EntityManager* entityManager = nullptr;
    int maxBlocks = 2;
    Collider* collider = nullptr;
    int lowerLevelY = 0;
    int upperLevelY = 0;
    std::vector<BlockComponent*> blocks;
    std::function<void(int)> blockDeathCallback;

private:
    void onBlockDeath(int slot);
    // The block left on top of a removed bottom one falls into its place.
    void dropTopBlock();
};

class BaseComponentLoader {
public:
    static BaseComponentParameters fromJSON(const nlohmann::json& j, EntityManager& entityManager);
};
