/*
 * Checks the audio singleton against a real SDL_mixer opened on the dummy driver, with the whole
 * suite sharing one open mixer. Before each test the fixture writes four short WAV files into a
 * temporary folder, and after it resets the singleton before that folder goes. Sound and music
 * paths are passed relative to resources/, as the expected error texts show. The tests cover
 * playing, reloading under one id, volume clamping, and reading and saving volume.save, judging
 * failures by exact captured stderr. The last test closes every open mixer instance, so no device
 * is left afterwards.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "AudioManager.h"
#include "support/TestFiles.h"

namespace fs = std::filesystem;

namespace {

// A short 16-bit mono sine tone.
void writeWav(const fs::path& file, int milliseconds) {
    const std::uint32_t rate = 22050;
    // For 100 ms: 22050 * 100 / 1000 = 2205 samples, and two bytes each gives 4410 data bytes.
    const std::uint32_t samples = rate * milliseconds / 1000;
    const std::uint32_t dataSize = samples * 2;
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    // Writes the value's bytes in the machine's own order; RIFF fields are little-endian.
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size counts everything after this field: 4 for "WAVE", 24 for the fmt chunk with
    // its header, 8 for the data header, then the samples.
    u32(36 + dataSize);
    out.write("WAVEfmt ", 8);
    // A plain PCM fmt body is 16 bytes long.
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(rate);
    // Byte rate is rate * channels * bytes per sample = 44100; the next two fields are bytes per
    // frame and bits per sample.
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataSize);
    // An amplitude of 8000 stays well inside 16 bits; 0.12 radians a sample at 22050 Hz is a tone
    // of about 421 Hz.
    for (std::uint32_t i = 0; i < samples; ++i)
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(8000 * std::sin(i * 0.12))));
}

std::string readFile(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    // A missing file reads as an empty string.
    text << in.rdbuf();
    return text.str();
}

class AudioManagerTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // Overwrite flag 0 keeps any driver already set in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
        ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16LSB, 2, 256), 0) << Mix_GetError();
        // Enough channels for the forced channel 5 used below.
        Mix_AllocateChannels(16);
    }
    static void TearDownTestSuite() {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    void SetUp() override {
        writeWav(dir.path / "resources/sound_effects/beep.wav", 100);
        writeWav(dir.path / "resources/sound_effects/boop.wav", 200);
        writeWav(dir.path / "resources/music/a.wav", 500);
        writeWav(dir.path / "resources/music/b.wav", 500);
    }
    // Runs before the temporary folder goes, so nothing is left playing a freed file.
    void TearDown() override { AudioManager::resetInstance(); }

    TempWorkDir dir;
};

TEST_F(AudioManagerTest, PlaysSoundsOnChannelsAtTheSoundVolume) {
    AudioManager* audio = AudioManager::getInstance();
    ASSERT_TRUE(audio->loadSound("beep", "sound_effects/beep.wav"));

    // The returned channel is the one picked, so the test can query that channel's volume and
    // playing state.
    const int channel = audio->playSound("beep", -1, -1);
    ASSERT_GE(channel, 0);
    EXPECT_TRUE(Mix_Playing(channel));
    // 50 is the default sound volume when no volume.save existed.
    EXPECT_EQ(Mix_Volume(channel, -1), 50);
    EXPECT_EQ(audio->playSound("beep", 0, 5), 5) << "a forced channel is used as given";

    // The same id from another file replaces the sound for every user of the id.
    ASSERT_TRUE(audio->loadSound("beep", "sound_effects/boop.wav"));
    // Freeing a chunk in SDL_mixer halts every channel playing it.
    EXPECT_FALSE(Mix_Playing(channel)) << "the old copy stops when it is freed";
    EXPECT_GE(audio->playSound("beep", 0, -1), 0);

    testing::internal::CaptureStderr();
    EXPECT_EQ(audio->playSound("never", 0, -1), -1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Sound effect with ID never not found!\n");
}

// A reload that fails must not leave the freed sound or music under its id.
TEST_F(AudioManagerTest, FailedReloadLeavesNothingUnderTheId) {
    AudioManager* audio = AudioManager::getInstance();
    ASSERT_TRUE(audio->loadSound("beep", "sound_effects/beep.wav"));
    ASSERT_TRUE(audio->loadMusic("theme", "music/a.wav"));
    ASSERT_TRUE(audio->playMusic("theme", -1, 0));
    EXPECT_TRUE(audio->isMusicPlaying());

    testing::internal::CaptureStderr();
    // The old entry is freed before the new load is tried, so a failed load leaves the id empty.
    EXPECT_FALSE(audio->loadSound("beep", "sound_effects/missing.wav"));
    EXPECT_FALSE(audio->loadMusic("theme", "music/missing.wav"));
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("Failed to load sound effect resources/sound_effects/missing.wav! SDL_mixer Error: "),
              std::string::npos);
    EXPECT_NE(errors.find("Failed to load music resources/music/missing.wav! SDL_mixer Error: "), std::string::npos);
    // Freeing the current music halts it in SDL_mixer.
    EXPECT_FALSE(audio->isMusicPlaying()) << "freeing the current music stops it";

    testing::internal::CaptureStderr();
    EXPECT_EQ(audio->playSound("beep", 0, -1), -1);
    EXPECT_FALSE(audio->playMusic("theme", -1, 0));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Sound effect with ID beep not found!\nMusic with ID theme not found!\n");
}

TEST_F(AudioManagerTest, MusicSwitchesStopsPausesAndResumes) {
    AudioManager* audio = AudioManager::getInstance();
    ASSERT_TRUE(audio->loadMusic("a", "music/a.wav"));
    ASSERT_TRUE(audio->loadMusic("b", "music/b.wav"));
    ASSERT_TRUE(audio->playMusic("a", -1, 0));
    // The 500 is a fade-in time, which is why the mixer then reports MIX_FADING_IN.
    ASSERT_TRUE(audio->playMusic("b", -1, 500)) << "a second track halts the first, even with a fade-in";
    EXPECT_EQ(Mix_FadingMusic(), MIX_FADING_IN);
    EXPECT_EQ(Mix_VolumeMusic(-1), 50);

    audio->pauseMusic();
    EXPECT_FALSE(audio->isMusicPlaying());
    audio->resumeMusic();
    EXPECT_TRUE(audio->isMusicPlaying());
    audio->stopMusic(0);
    EXPECT_FALSE(audio->isMusicPlaying());
    EXPECT_FALSE(audio->playMusic("c", -1, 0));
}

TEST_F(AudioManagerTest, SettersClampAndApplyAtOnce) {
    AudioManager* audio = AudioManager::getInstance();
    ASSERT_TRUE(audio->loadSound("beep", "sound_effects/beep.wav"));
    const int channel = audio->playSound("beep", -1, -1);
    ASSERT_GE(channel, 0);

    struct Case { int music, sound, expectMusic, expectSound; };
    // Worked cases: -3 clamps to 0, 200 and 129 to 128 (MIX_MAX_VOLUME), -1 to 0; an unclamped -1
    // sent to Mix_Volume would only query, leaving the channel unchanged.
    for (const Case& c : {Case{-3, 200, 0, 128}, Case{64, 7, 64, 7}, Case{129, -1, 128, 0}}) {
        audio->setMusicVolume(c.music);
        audio->setSoundVolume(c.sound);
        EXPECT_EQ(audio->getMusicVolume(), c.expectMusic);
        EXPECT_EQ(audio->getSoundVolume(), c.expectSound);
        EXPECT_EQ(Mix_VolumeMusic(-1), c.expectMusic);
        // The 100 ms beep is still playing, so its channel must take each new volume.
        EXPECT_EQ(Mix_Volume(channel, -1), c.expectSound) << "a sound already playing follows";
    }
}

// Values read from the file are kept unclamped; a file that does not start with
// a number reads music 0 and leaves sound at 50.
TEST_F(AudioManagerTest, VolumeFileIsReadOrCreated) {
    struct Case { std::optional<std::string> content; int music, sound; std::string fileAfter; };
    const Case cases[] = {
        {std::nullopt, 50, 50, "50 50"},
        {"20 100", 20, 100, "20 100"},
        {"300 -5", 300, -5, "300 -5"},
        {"loud 7", 0, 50, "loud 7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content.value_or("(missing)"));
        // Each case gets a fresh working folder, so the singleton built next reads only that
        // case's file.
        TempWorkDir inner;
        if (c.content) inner.write("volume.save", *c.content);
        testing::internal::CaptureStderr();
        // Constructing the singleton reads volume.save, or writes "50 50" when it is missing.
        AudioManager* audio = AudioManager::getInstance();
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(audio->getMusicVolume(), c.music);
        EXPECT_EQ(audio->getSoundVolume(), c.sound);
        EXPECT_EQ(readFile("volume.save"), c.fileAfter);
        // Only the non-numeric file prints an error.
        EXPECT_EQ(errors.empty(), c.content != "loud 7") << errors;
        // Without the reset the next case would reuse this instance and not read its file.
        AudioManager::resetInstance();
    }
}

TEST_F(AudioManagerTest, SaveReplacesTheFileOrReportsFailureKeepingTheOld) {
    AudioManager* audio = AudioManager::getInstance();
    audio->setMusicVolume(20);
    audio->setSoundVolume(100);
    ASSERT_TRUE(audio->save());
    EXPECT_EQ(readFile("volume.save"), "20 100");

    audio->setMusicVolume(1);
    struct Case { const char* name; const char* directory; };
    // The first case blocks the temporary file save writes first; the second makes the final name
    // a folder.
    for (const Case& c : {Case{"temporary file blocked", "volume.save.tmp"}, Case{"target is a folder", "volume.save"}}) {
        SCOPED_TRACE(c.name);
        // The old file must go so a folder can take its name.
        if (std::string(c.directory) == "volume.save") fs::remove("volume.save");
        fs::create_directory(c.directory);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(audio->save());
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(errors.rfind("Failed to save volume settings to volume.save.", 0), 0u) << errors;
        // In the folder case there is no old file to compare.
        if (fs::is_regular_file("volume.save")) {
            EXPECT_EQ(readFile("volume.save"), "20 100");
        }
        fs::remove(c.directory);
    }
    // Neither failure leaves the temporary file behind.
    EXPECT_FALSE(fs::exists("volume.save.tmp"));
}

}  // namespace

// No sound device (start-up has warned once): nothing loads or plays, nothing
// more is printed, and the volumes still read, change and save.
TEST(AudioManagerWithoutDevice, StaysSilentAndQuietAndKeepsTheVolumes) {
    while (Mix_QuerySpec(nullptr, nullptr, nullptr)) Mix_CloseAudio();
    TempWorkDir dir;
    writeWav(dir.path / "resources/sound_effects/beep.wav", 100);
    dir.write("volume.save", "20 100");
    // The next getInstance builds a manager that finds no device.
    AudioManager::resetInstance();
    testing::internal::CaptureStderr();
    AudioManager* audio = AudioManager::getInstance();
    EXPECT_FALSE(audio->loadSound("beep", "sound_effects/beep.wav"));
    EXPECT_FALSE(audio->loadMusic("theme", "sound_effects/beep.wav"));
    EXPECT_EQ(audio->playSound("beep", 0, -1), -1);
    EXPECT_FALSE(audio->playMusic("theme", -1, 0));
    audio->stopMusic(100);
    audio->setMusicVolume(30);
    audio->setSoundVolume(200);
    EXPECT_TRUE(audio->save());
    AudioManager::resetInstance();
    // Capture spans construction through reset, so any print from any of them would fail here.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // 200 is still clamped to 128 without a device, and the save lands in the temporary folder.
    EXPECT_EQ(readFile(dir.path / "volume.save"), "30 128");
}
