/*
 * Keeps SDL_mixer sound chunks and music tracks under string ids, together with the music and
 * sound volumes stored in volume.save. getInstance creates one shared instance on first use, and
 * resetInstance destroys it. Creating it allocates mixing channels when a device is open, then
 * reads the volume file, or creates it if it is missing. Loading under an id first frees whatever
 * that id held, playing looks the id up, and the free functions erase it. Every mixer call is
 * gated on deviceOpen, so with no sound device the calls do nothing and report failure without
 * logging.
 */
#include "AudioManager.h"

#include <iostream>
#include <limits>
#include <sstream>

#include "DataFileReader.h"
#include "SafeFileWriter.h"

namespace {
const char* const VOLUME_FILE = "volume.save";
const std::string RESOURCES = "resources/";

// Keeps a volume in the mixer's range 0 to MIX_MAX_VOLUME: with SDL_mixer's 128, -5 becomes 0 and
// 200 becomes 128.
int clampVolume(int volume) { return volume < 0 ? 0 : (volume > MIX_MAX_VOLUME ? MIX_MAX_VOLUME : volume); }

// Start-up has already said once that there is no sound device; without one
// nothing loads or plays, and that is no fault worth a line per sound.
bool deviceOpen() { return Mix_QuerySpec(nullptr, nullptr, nullptr) != 0; }
}  // namespace

// Stays null until the first getInstance, and goes back to null after resetInstance.
AudioManager* AudioManager::instance = nullptr;
std::mutex AudioManager::instanceMutex;

AudioManager* AudioManager::getInstance() {
    // The lock covers only the check and the creation here, and the delete in resetInstance; calls
    // made through the returned pointer are not under it.
    std::lock_guard<std::mutex> lock(instanceMutex);
    if (!instance) instance = new AudioManager();
    return instance;
}

void AudioManager::resetInstance() {
    std::lock_guard<std::mutex> lock(instanceMutex);
    // The destructor runs freeAll, so every loaded chunk and track is released; the next
    // getInstance builds a fresh manager that reads the volume file again.
    delete instance;
    instance = nullptr;
}

AudioManager::AudioManager() {
    // The channels are allocated only with a device, but the volume file is still read, so the
    // volumes are known even when there is no sound.
    if (deviceOpen()) Mix_AllocateChannels(16);
    loadVolumeFile();
}

AudioManager::~AudioManager() { freeAll(); }

void AudioManager::loadVolumeFile() {
    std::string text;
    std::string error;
    // The reader's result picks one of four branches; any result other than Refused, Read or
    // Unreadable falls through to creating the file with the current volumes.
    const DataFileReader::Result result = DataFileReader::read(VOLUME_FILE, DataFileReader::Kind::Volume, text, error);
    if (result == DataFileReader::Result::Refused) {
        // Left as it is: only the options menu's save replaces it.
        std::cerr << error << "; using music " << musicVolume << " and sound " << soundVolume << "." << std::endl;
        return;
    }
    if (result == DataFileReader::Result::Read) {
        std::istringstream in(text);
        // A value that does not parse reads as 0 and stops the reading there;
        // one no int holds is damaged too and keeps its default.
        const auto readOne = [&in](int& volume) {
            // Since C++11 a stream sets an int to max or min when the digits overflow, so
            // "99999999999" gives max and the saved default is put back; a plain non-number leaves
            // 0, as the comment above says.
            const int fallback = volume;
            if (in >> volume) return true;
            if (volume == std::numeric_limits<int>::max() || volume == std::numeric_limits<int>::min())
                volume = fallback;
            return false;
        };
        // The || stops at the first failure, so if the music value fails, the sound value is never
        // read and keeps its default.
        if (!readOne(musicVolume) || !readOne(soundVolume))
            std::cerr << "Volume settings in " << VOLUME_FILE << " are damaged; read music " << musicVolume
                      << " and sound " << soundVolume << "." << std::endl;
        return;
    }
    if (result == DataFileReader::Result::Unreadable) {
        // Nothing in this run writes over it (SafeFileWriter refuses).
        std::cerr << VOLUME_FILE << " exists but cannot be read (" << error << "); it is left as it is and not saved "
                  << "over in this run; using music " << musicVolume << " and sound " << soundVolume << "." << std::endl;
        return;
    }
    // The file holds the two numbers with one space between them, for example "128 64".
    if (!SafeFileWriter::write(VOLUME_FILE, std::to_string(musicVolume) + " " + std::to_string(soundVolume),
                               DataFileReader::Kind::Volume, error))
        std::cerr << "Failed to create volume.save file. " << error << std::endl;
}

bool AudioManager::save() {
    std::string error;
    if (SafeFileWriter::write(VOLUME_FILE, std::to_string(musicVolume) + " " + std::to_string(soundVolume),
                               DataFileReader::Kind::Volume, error))
        return true;
    std::cerr << "Failed to save volume settings to volume.save. " << error << std::endl;
    return false;
}

bool AudioManager::loadSound(const std::string& id, const std::string& path) {
    // The old entry is freed first, so a load that fails leaves the id with nothing under it
    // rather than with the previous sound.
    freeSound(id);
    if (!deviceOpen()) return false;
    Mix_Chunk* chunk = Mix_LoadWAV((RESOURCES + path).c_str());
    if (!chunk) {
        std::cerr << "Failed to load sound effect " << RESOURCES << path << "! SDL_mixer Error: " << Mix_GetError()
                  << std::endl;
        return false;
    }
    sounds[id] = chunk;
    return true;
}

bool AudioManager::loadMusic(const std::string& id, const std::string& path) {
    freeMusic(id);
    if (!deviceOpen()) return false;
    Mix_Music* track = Mix_LoadMUS((RESOURCES + path).c_str());
    if (!track) {
        std::cerr << "Failed to load music " << RESOURCES << path << "! SDL_mixer Error: " << Mix_GetError()
                  << std::endl;
        return false;
    }
    music[id] = track;
    return true;
}

// The channel and loops are passed straight to Mix_PlayChannel, where channel -1 lets the mixer
// pick a free channel and loops 0 plays once. The sound volume is applied to the channel actually
// used, and that channel is returned.
int AudioManager::playSound(const std::string& id, int loops, int channel) {
    const auto it = sounds.find(id);
    if (it == sounds.end()) {
        // With no device nothing was ever loaded, so a missing id is expected and is not logged.
        if (!deviceOpen()) return -1;
        std::cerr << "Sound effect with ID " << id << " not found!" << std::endl;
        return -1;
    }
    const int used = Mix_PlayChannel(channel, it->second, loops);
    if (used == -1) {
        std::cerr << "Failed to play sound effect! SDL_mixer Error: " << Mix_GetError() << std::endl;
        return -1;
    }
    Mix_Volume(used, soundVolume);
    return used;
}

bool AudioManager::playMusic(const std::string& id, int loops, int fadeMs) {
    const auto it = music.find(id);
    if (it == music.end()) {
        if (!deviceOpen()) return false;
        std::cerr << "Music with ID " << id << " not found!" << std::endl;
        return false;
    }
    // Any current track is halted first; fadeMs of 0 or less starts the track at once, otherwise
    // it fades in.
    if (Mix_PlayingMusic()) Mix_HaltMusic();
    const int result = fadeMs <= 0 ? Mix_PlayMusic(it->second, loops) : Mix_FadeInMusic(it->second, loops, fadeMs);
    if (result == -1) {
        std::cerr << "Failed to play music! SDL_mixer Error: " << Mix_GetError() << std::endl;
        return false;
    }
    // The id is recorded only once playback has started; freeMusic compares against it to stop a
    // track before freeing it.
    currentMusicId = id;
    Mix_VolumeMusic(musicVolume);
    return true;
}

void AudioManager::stopMusic(int fadeMs) {
    // The id is cleared even when no device is open, so freeMusic never sees a stale match.
    currentMusicId.clear();
    if (!deviceOpen()) return;
    if (fadeMs > 0)
        Mix_FadeOutMusic(fadeMs);
    else
        Mix_HaltMusic();
}

void AudioManager::pauseMusic() {
    if (deviceOpen()) Mix_PauseMusic();
}
void AudioManager::resumeMusic() {
    if (deviceOpen()) Mix_ResumeMusic();
}
// A paused track counts as not playing.
bool AudioManager::isMusicPlaying() const { return deviceOpen() && Mix_PlayingMusic() && !Mix_PausedMusic(); }

void AudioManager::setMusicVolume(int volume) {
    musicVolume = clampVolume(volume);
    if (deviceOpen()) Mix_VolumeMusic(musicVolume);
}

void AudioManager::setSoundVolume(int volume) {
    soundVolume = clampVolume(volume);
    // Channel -1 sets the volume of every channel, including channels already playing.
    if (deviceOpen()) Mix_Volume(-1, soundVolume);
}

// Both free functions drop the id from its map as well, so a reload that fails
// leaves no freed pointer behind under the id.
void AudioManager::freeSound(const std::string& id) {
    const auto it = sounds.find(id);
    if (it == sounds.end()) return;
    Mix_FreeChunk(it->second);
    sounds.erase(it);
}

void AudioManager::freeMusic(const std::string& id) {
    const auto it = music.find(id);
    if (it == music.end()) return;
    // The track is halted before Mix_FreeMusic, so the mixer is not left playing a track that has
    // been freed.
    if (id == currentMusicId) stopMusic(0);
    Mix_FreeMusic(it->second);
    music.erase(it);
}

void AudioManager::freeAll() {
    // Music is halted before the tracks are freed below, and the current id is cleared so that no
    // later freeMusic matches it.
    if (deviceOpen()) Mix_HaltMusic();
    currentMusicId.clear();
    for (auto& [id, chunk] : sounds) Mix_FreeChunk(chunk);
    for (auto& [id, track] : music) Mix_FreeMusic(track);
    sounds.clear();
    music.clear();
}
