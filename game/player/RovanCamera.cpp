/*
 * Keeps the camera entity on the hero or, when no hero exists, on the entity holding a
 * RovanArmorController. Each update re-resolves that target, spawns the boss once past
 * bossTrigger, tests the next camera trigger, then snaps to the target and clamps to the current
 * section's bounds before applying fall damage. Triggers are consumed in order through
 * triggerIndex; reaching trigger i installs the min and max bounds at index i and may swap the
 * parallax background. start must run before update, because it caches the camera and transform
 * and throws if either is missing.
 */
#include "RovanCamera.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "Camera.h"
#include "DataField.h"
#include "DataFieldError.h"
#include "Debug.h"
#include "EntityManager.h"
#include "HealthComponent.h"
#include "InputManager.h"
#include "ParallaxLayer.h"
#include "PrefabManager.h"
#include "RenderTextManager.h"
#include "SpriteRenderer.h"
#include "TextureManager.h"
#include "Transform.h"
#include "player/RovanArmorController.h"
#include "ui/OptionsMenuComponent.h"

// Throws at once without a manager, since start and update dereference it unconditionally.
RovanCamera::RovanCamera(const RovanCameraParameters& p)
    : entityManager(p.entityManager),
      minX(p.minX),
      minY(p.minY),
      maxX(p.maxX),
      maxY(p.maxY),
      verticalThreshold(p.verticalThreshold),
      followSpeed(p.followSpeed),
      bossTrigger(p.bossTrigger),
      bossCenterX(p.bossCenterX),
      bossCenterY(p.bossCenterY),
      bossSpawnX(p.bossSpawnX),
      bossSpawnY(p.bossSpawnY),
      cameraTriggers(p.cameraTriggers),
      cameraMinBounds(p.cameraMinBounds),
      cameraMaxBounds(p.cameraMaxBounds),
      bossName(p.bossName),
      hero(p.entityManager) {
    if (!entityManager) throw std::runtime_error("RovanCamera requires a valid EntityManager");
}

void RovanCamera::start() {
    Debug::Log("RovanCamera started");
    camera = entityManager->getComponent<Camera>(entityId);
    if (!camera) throw std::runtime_error("RovanCamera requires a Camera component on its entity");
    transform = entityManager->getComponent<Transform>(entityId);
    if (!transform) throw std::runtime_error("RovanCamera requires a Transform component on its entity");
    // Open on the hero; a ridden suit is picked up by the first update.
    if (getRovanTransform() && followingHero) {
        transform->posX = followTarget->posX;
        transform->posY = followTarget->posY;
    }
    // The zoom is fixed in code, not read from the JSON.
    camera->zoom = 1.6f;
    clampToBounds();
    RenderTextManager::getInstance()->loadFont("selectedFont", "sprites/letters/lettersSelected", 7, 7);
    std::shared_ptr<ParallaxLayer> layer;
    // background is the SpriteRenderer on the parallax layer's entity, or null when there is no
    // layer; with null, trigger pictures are skipped.
    const EntityId layerEntity = entityManager->findComponent(layer);
    background = layer ? entityManager->getComponent<SpriteRenderer>(layerEntity) : nullptr;
}


// Clears all three fields first, so a suit id from an earlier frame is not reused once the hero
// exists again. The hero always wins over the suit.
bool RovanCamera::getRovanTransform() {
    followTarget = nullptr;
    followingHero = false;
    suitEntity = 0;
    if (Transform* heroTransform = hero.transform()) {
        followTarget = heroTransform;
        followingHero = true;
        return true;
    }
    std::shared_ptr<RovanArmorController> suit;
    const EntityId id = entityManager->findComponent(suit);
    if (!suit) return false;
    followTarget = entityManager->getComponent<Transform>(id);
    if (!followTarget) return false;
    suitEntity = id;
    return true;
}

// Each axis is clamped on its own; for example, with minX 0 a position of -30 becomes 0.
void RovanCamera::clampToBounds() {
    if (!transform) return;
    if (transform->posX < minX) {
        transform->posX = minX;
    } else if (transform->posX > maxX) {
        transform->posX = maxX;
    }
    if (transform->posY < minY) {
        transform->posY = minY;
    } else if (transform->posY > maxY) {
        transform->posY = maxY;
    }
}

void RovanCamera::update(float) {
    if (!transform || !getRovanTransform()) return;

    // bossSpawned makes this fire only once. Returning early skips the snap for this frame. With
    // the default bossTrigger of 0, it fires as soon as the target's x is positive.
    if (!bossSpawned && followTarget->posX > bossTrigger) {
        spawnBoss();
        return;
    }

    // Only the current trigger is tested. Reaching it advances triggerIndex, so a later trigger
    // cannot fire before an earlier one.
    if (!cameraTriggers.empty() &&
        cameraTriggers[static_cast<std::size_t>(triggerIndex)].contains(followTarget->posX, followTarget->posY))
        applyTrigger(triggerIndex);

    // Debug jump: F1 places the followed body 1 unit past the current trigger's x and y and
    // applies that trigger. f1Released limits this to once per press.
    if (InputManager::isKeyPressed(SDL_SCANCODE_F1)) {
        if (f1Released && !cameraTriggers.empty()) {
            const CameraTrigger& jump = cameraTriggers[static_cast<std::size_t>(triggerIndex)];
            followTarget->posX = jump.x + 1.0f;
            followTarget->posY = jump.y + 1.0f;
            applyTrigger(triggerIndex);
            f1Released = false;
        }
    } else {
        f1Released = true;
    }

    // There is no easing: the view snaps to the target and is then clamped.
    transform->posX = followTarget->posX;
    transform->posY = followTarget->posY;
    clampToBounds();
    applyFall();
}

// The bounds lists run parallel to the triggers; a missing entry keeps the previous bounds.
// triggerIndex stops at the last trigger. With 3 triggers, applying index 2 leaves it at 2, so
// that trigger reapplies every frame the target stands in it, and the sectionsOpened guard keeps
// the log line to one.
void RovanCamera::applyTrigger(int index) {
    const auto i = static_cast<std::size_t>(index);
    if (i < cameraMinBounds.size()) {
        minX = cameraMinBounds[i].x;
        minY = cameraMinBounds[i].y;
    }
    if (i < cameraMaxBounds.size()) {
        maxX = cameraMaxBounds[i].x;
        maxY = cameraMaxBounds[i].y;
    }
    const std::string& picture = cameraTriggers[i].texturePath;
    if (!picture.empty() && background) changeBackground(picture);
    triggerIndex = std::min(index + 1, static_cast<int>(cameraTriggers.size()) - 1);
    // Said once per section, for whoever follows the run from the log.
    if (index + 1 > sectionsOpened) {
        sectionsOpened = index + 1;
        Debug::Log("RovanCamera: section " + std::to_string(sectionsOpened) + " opened");
    }
}

// A null texture sets both sizes to 0.
void RovanCamera::changeBackground(const std::string& path) {
    SDL_Texture* texture = nullptr;
    try {
        texture = TextureManager::getInstance()->getTexture(path);
    } catch (const std::exception& e) {
        // A broken picture must not end the level: keep the one shown.
        Debug::Warning("RovanCamera: background " + path + " not loaded, kept the current one: " + e.what());
        return;
    }
    int width = 0;
    int height = 0;
    if (texture) SDL_QueryTexture(texture, nullptr, nullptr, &width, &height);
    background->texture = texture;
    background->textureWidth = width;
    background->textureHeight = height;
    // The layer measures its repeat from the new picture when it next draws.
    std::shared_ptr<ParallaxLayer> layer;
    entityManager->findComponent(layer);
    if (layer && layer->sprite == background) {
        layer->tileWidth = 0;
        layer->tileHeight = 0;
    }
}

// The flag is set before spawning, so a failed spawn is not retried. The boss is moved to
// bossSpawnX and bossSpawnY only if it has a Transform.
void RovanCamera::spawnBoss() {
    bossSpawned = true;
    const EntityId boss = PrefabManager::getInstance()->spawn(bossName, *entityManager);
    if (auto* bossTransform = entityManager->getComponent<Transform>(boss)) {
        bossTransform->posX = bossSpawnX;
        bossTransform->posY = bossSpawnY;
    }
}

// Y grows downward. The suit is hit past 8000 and the hero past 10000: at a depth of 9000 the hero
// is untouched, while the suit takes 10000. The damage repeats every frame while the target stays
// below.
void RovanCamera::applyFall() {
    if (!(followTarget->posY > suitFallLimit)) return;
    HealthComponent* health = nullptr;
    if (followingHero) {
        // The hero falls further than the suit before it is taken.
        if (followTarget->posY > heroFallLimit) health = entityManager->getComponent<HealthComponent>(hero.entity());
    } else {
        // Only the suit being followed falls with the camera.
        health = entityManager->getComponent<HealthComponent>(suitEntity);
        // If the suit's entity has no HealthComponent, the controller's own health pointer is used
        // instead.
        if (!health)
            if (auto* suit = entityManager->getComponent<RovanArmorController>(suitEntity)) health = suit->health;
    }
    if (health) health->takeDamage(fallDamage, 0.0f);
}

namespace {

// Places and bounds are whole world pixels.
float integer(const nlohmann::json& j, const char* key, int fallback) {
    // Reads a whole-number field and widens it to float for the position fields.
    return static_cast<float>(DataField::integer(j, key, fallback, DataField::world));
}

// Calls `read` on each entry of the list `key`; a field error names the list
// and the entry (the sections' lists are long and alike).
template <class Read>
void forEachEntry(const nlohmann::json& j, const char* key, Read read) {
    // A missing list yields nothing. An error on one entry is rethrown with a prefix such as
    // "cameraTriggers entry 3: ".
    if (!j.contains(key)) return;
    std::size_t index = 0;
    for (const nlohmann::json& entry : j.at(key).get<std::vector<nlohmann::json>>()) {
        try {
            read(entry);
        } catch (...) {
            DataFieldError::rethrowWithin(std::string(key) + " entry " + std::to_string(index) + ": ");
        }
        ++index;
    }
}

std::vector<Vector2D> bounds(const nlohmann::json& j, const char* key) {
    std::vector<Vector2D> out;
    forEachEntry(j, key, [&](const nlohmann::json& entry) {
        out.emplace_back(integer(entry, "x", 0), integer(entry, "y", 0));
    });
    return out;
}

}  // namespace

RovanCameraParameters RovanCameraLoader::fromJSON(const nlohmann::json& j, EntityManager& entityManager) {
    // This sentinel and its negation match the ±100000 defaults of RovanCameraParameters.
    constexpr int none = -100000;
    RovanCameraParameters p;
    p.entityManager = &entityManager;
    p.followSpeed = DataField::number(j, "followSpeed", 0.1f, DataField::factor);
    p.verticalThreshold = integer(j, "verticalThreshold", 100);
    p.minX = integer(j, "minX", none);
    p.minY = integer(j, "minY", none);
    p.maxX = integer(j, "maxX", -none);
    p.maxY = integer(j, "maxY", -none);
    p.bossTrigger = integer(j, "bossTrigger", 0);
    p.bossCenterX = integer(j, "bossCenterX", 0);
    p.bossCenterY = integer(j, "bossCenterY", 0);
    p.bossSpawnX = integer(j, "bossSpawnX", 0);
    p.bossSpawnY = integer(j, "bossSpawnY", 0);
    p.bossName = j.value("bossName", std::string("glaciorIA"));
    // The options menu's switch picks the learning boss for this load.
    const std::string scripted = "IA";
    // When the option is on, a name ending in "IA" has that suffix replaced: "glaciorIA" becomes
    // "glaciorAdvancedIA".
    if (OptionsMenuComponent::advancedIAEnabled && p.bossName.size() >= scripted.size() &&
        p.bossName.compare(p.bossName.size() - scripted.size(), scripted.size(), scripted) == 0)
        p.bossName = p.bossName.substr(0, p.bossName.size() - scripted.size()) + "AdvancedIA";
    // Each bounds entry defaults missing x or y to 0.
    p.cameraMinBounds = bounds(j, "cameraMinBounds");
    p.cameraMaxBounds = bounds(j, "cameraMaxBounds");
    forEachEntry(j, "cameraTriggers", [&](const nlohmann::json& entry) {
        CameraTrigger trigger;
        trigger.gX = integer(entry, "gX", none);
        trigger.gY = integer(entry, "gY", none);
        trigger.lX = integer(entry, "lX", none);
        trigger.lY = integer(entry, "lY", none);
        trigger.x = integer(entry, "x", none);
        trigger.y = integer(entry, "y", none);
        if (entry.contains("texturePath"))
            trigger.texturePath = "resources/" + entry.at("texturePath").get<std::string>();
        p.cameraTriggers.push_back(trigger);
    });
    return p;
}
