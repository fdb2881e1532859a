#pragma once

#include <SDL2/SDL_mixer.h>

#include <map>
#include <mutex>
#include <string>

// The one door to SDL_mixer. Sounds and music are loaded under string ids that
// are global to the whole program: loading under a used id replaces the old
// one for everybody. Volumes persist in "volume.save" in the working directory
// ("<music> <sound>", no line break); a missing one is created at start-up.
// Complaints go to standard error; nothing throws.
class AudioManager {
public:
    static AudioManager* getInstance();
    // Frees everything and drops the singleton, so that the next getInstance()
    // reads "volume.save" afresh. For tests.
    static void resetInstance();

    ~AudioManager();
    AudioManager(const AudioManager&) = delete;
    AudioManager& operator=(const AudioManager&) = delete;

    // Paths are relative to "resources/".
    bool loadSound(const std::string& id, const std::string& path);
    bool loadMusic(const std::string& id, const std::string& path);

    // loops: extra repetitions (-1 until stopped); channel -1 takes a free one.
    // Returns the channel used, or -1.
    int playSound(const std::string& id, int loops, int channel);
    // Halts any music first; fadeMs > 0 fades in.
    bool playMusic(const std::string& id, int loops, int fadeMs);
    void stopMusic(int fadeMs);
    void pauseMusic();
    void resumeMusic();
    bool isMusicPlaying() const;

    // Setters clamp to 0..128 and apply at once; values read from the file are
    // kept as they are.
    void setMusicVolume(int volume);
    void setSoundVolume(int volume);
    int getMusicVolume() const { return musicVolume; }
    int getSoundVolume() const { return soundVolume; }
    // False, writing nothing, when "volume.save" existed at start-up but could
    // not be read: it is never replaced unread.
    bool save();

    void freeSound(const std::string& id);
    void freeMusic(const std::string& id);
    void freeAll();

private:
    AudioManager();
    void loadVolumeFile();

    std::map<std::string, Mix_Chunk*> sounds;
    std::map<std::string, Mix_Music*> music;
    int musicVolume = 50;
    int soundVolume = 50;
    std::string currentMusicId;

    static AudioManager* instance;
    static std::mutex instanceMutex;
};
