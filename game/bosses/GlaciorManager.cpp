#include "GlaciorManager.h"

#include <stdexcept>

#include "AudioManager.h"
#include "Debug.h"
#include "EntityManager.h"
#include "player/RovanCamera.h"
#include "player/RovanController.h"

GlaciorManager::GlaciorManager(const GlaciorManagerParameters& p) : entityManager(p.entityManager) {
    if (!entityManager) throw std::runtime_error("GlaciorManager requires a valid EntityManager");
}

void GlaciorManager::start() {
    // The hero is only checked for, not held: its entity comes and goes.
    std::shared_ptr<RovanController> hero;
    entityManager->findComponent(hero);
    entityManager->findComponent(camera);
    if (!hero || !camera) throw std::runtime_error("GlaciorManager requires a RovanCamera component on Rovan's entity");
    AudioManager* audio = AudioManager::getInstance();
    audio->loadMusic("glacior", "music/12. Glacior.mp3");
    audio->playMusic("glacior", -1, 0);
    Debug::Log("Playing Glacior music");
}

GlaciorManagerParameters GlaciorManagerLoader::fromJSON(const nlohmann::json&, EntityManager& entityManager) {
    return GlaciorManagerParameters(&entityManager);
}
