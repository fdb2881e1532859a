/*
 * Implements the shared boss-stage start. The constructor rejects a null entity store. start looks
 * up the hero and the camera, fails if either is absent, then loads and plays the stage track and
 * logs it.
 */
#include "bosses/StageManager.h"

#include <cctype>
#include <stdexcept>
#include <string>

#include "AudioManager.h"
#include "Debug.h"
#include "EntityManager.h"
#include "player/RovanCamera.h"
#include "player/RovanController.h"

StageManager::StageManager(EntityManager* entityManager_, const char* owner_, const char* musicId_,
                           const char* musicFile_)
    : entityManager(entityManager_), owner(owner_), musicId(musicId_), musicFile(musicFile_) {
    if (!entityManager) throw std::runtime_error(std::string(owner) + " requires a valid EntityManager");
}

void StageManager::start() {
    // The hero is only checked for, not held: its entity comes and goes.
    std::shared_ptr<RovanController> hero;
    entityManager->findComponent(hero);
    entityManager->findComponent(camera);
    if (!hero || !camera)
        throw std::runtime_error(std::string(owner) + " requires a RovanCamera component on Rovan's entity");
    AudioManager* audio = AudioManager::getInstance();
    audio->loadMusic(musicId, musicFile);
    audio->playMusic(musicId, -1, 0);
    std::string name = musicId;
    // Only the first letter is raised for the log, so "glacior" prints as "Glacior"; an empty id
    // is logged as it is.
    if (!name.empty()) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    Debug::Log("Playing " + name + " music");
}
