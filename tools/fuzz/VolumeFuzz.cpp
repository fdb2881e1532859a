// The volume file: read at start-up; stepping from what was read stays in range.
#include "AudioManager.h"
#include "FuzzSandbox.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::sandbox().put("volume.save", fuzz::text(data, size));
    AudioManager::resetInstance();
    AudioManager* audio = AudioManager::getInstance();
    audio->setMusicVolume(audio->getMusicVolume());
    audio->setSoundVolume(audio->getSoundVolume());
    fuzz::require(audio->getMusicVolume() >= 0 && audio->getMusicVolume() <= 128, "music volume in range");
    fuzz::require(audio->getSoundVolume() >= 0 && audio->getSoundVolume() <= 128, "sound volume in range");
    return 0;
}
