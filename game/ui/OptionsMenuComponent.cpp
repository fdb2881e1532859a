/*
 * Runs the options screen: key-binding rows followed by advanced IA, music, sounds, reset and exit
 * rows. W/S move between rows, A/D adjust values and Space chooses. start loads the fonts and the
 * saved bindings. update steps a repeat timer, handles the keys, reopens the canMove gate once
 * every menu key is up, and then lets a pending key wait finish. Bindings live in
 * DynamicInputManager and volumes in AudioManager, and both are read back on each render. Leaving
 * saves both and fades to the title scene.
 */
#include "ui/OptionsMenuComponent.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <stdexcept>

#include "AudioManager.h"
#include "Camera.h"
#include "Debug.h"
#include "DynamicInputManager.h"
#include "EntityManager.h"
#include "InputManager.h"
#include "RenderTextManager.h"
#include "SceneManager.h"
#include "player/RovanLevelsManager.h"

// Static, so it is shared by every instance and kept across scenes for the run; nothing here
// writes it to a file.
bool OptionsMenuComponent::advancedIAEnabled = false;

namespace {

constexpr float TEXT_SCALE = 3.0f;
constexpr float TITLE_SCALE = 6.0f;
constexpr float FADE_SPEED = 2550.0f;
constexpr float LABEL_X = 0.25f;
constexpr float VALUE_X = 0.6f;  // one column with the switch and the volumes

// The rows after the key rows: label and where it is drawn.
struct FixedRow {
    std::uint32_t row;
    const char* label;
    float x, y;
};
// These rows carry their own positions because their indent and spacing differ from the evenly
// spaced key rows.
constexpr FixedRow FIXED_ROWS[] = {
    {OptionsMenuComponent::ADVANCED_IA_ROW, "advanced ia", 0.25f, 0.73f},
    {OptionsMenuComponent::MUSIC_ROW, "music", 0.3f, 0.78f},
    {OptionsMenuComponent::SOUNDS_ROW, "sounds", 0.3f, 0.83f},
    {OptionsMenuComponent::RESET_ROW, "reset controls", 0.32f, 0.9f},
    {OptionsMenuComponent::EXIT_ROW, "exit", 0.45f, 0.95f},
};

// Casts through unsigned char because std::tolower is undefined for negative char values.
std::string lowerCase(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Key rows start at 0.2 of the view height and sit 0.05 apart, so row 3 lands at 0.35.
float keyRowY(std::uint32_t row) { return static_cast<float>(0.2 + 0.05 * row); }

}  // namespace

OptionsMenuComponent::OptionsMenuComponent(const OptionsMenuComponentParameters& p)
    : camera(p.camera), manager(p.manager) {}

void OptionsMenuComponent::start() {
    RenderTextManager* text = RenderTextManager::getInstance();
    text->loadFont("goldTitle", "sprites/letters/goldTitle", 7, 7);
    text->loadFont("selectedFont", "sprites/letters/lettersSelected", 7, 7);
    text->loadFont("unselectedFont", "sprites/letters/lettersUnselected", 7, 7);
    // A missing or damaged file keeps the bindings in use; every action stays bound.
    DynamicInputManager::getInstance().loadFromJson(CONTROLS_FILE);
    spaceSeenUp = false;
}

void OptionsMenuComponent::update(float dt) {
    // repeatReady is true only on the frame the timer runs out, after which the timer restarts; A
    // and D act only on such frames.
    repeatTimer -= dt;
    if (repeatTimer <= 0.0f) {
        repeatReady = true;
        repeatTimer = REPEAT_INTERVAL;
    } else {
        repeatReady = false;
    }

    // W and S need the gate open and no key wait, so one press moves one row and a key being
    // rebound does not also move the cursor.
    if (InputManager::isKeyPressed(SDL_SCANCODE_W) && canMove && !waitingForKey) moveUp();
    if (InputManager::isKeyPressed(SDL_SCANCODE_S) && canMove && !waitingForKey) moveDown();
    if (InputManager::isKeyPressed(SDL_SCANCODE_D) && repeatReady) moveRight();
    if (InputManager::isKeyPressed(SDL_SCANCODE_A) && repeatReady) moveLeft();
    // The Space that confirmed "option mode" on the title may still be down, or
    // come down as this screen opens: it must not start a key wait on row 0.
    if (!InputManager::isKeyHeld(SDL_SCANCODE_SPACE))
        spaceSeenUp = true;
    else if (InputManager::isKeyPressed(SDL_SCANCODE_SPACE) && canMove && !waitingForKey && spaceSeenUp)
        select();

    const SDL_Scancode menuKeys[] = {SDL_SCANCODE_W, SDL_SCANCODE_S, SDL_SCANCODE_A, SDL_SCANCODE_D,
                                     SDL_SCANCODE_SPACE};
    // The gate reopens only when none of the five menu keys is held.
    if (std::none_of(std::begin(menuKeys), std::end(menuKeys), [](SDL_Scancode k) { return InputManager::isKeyHeld(k); }))
        canMove = true;

    // Runs after select, so a wait opened this frame is checked at once; the Space still down
    // keeps it unarmed.
    updateKeyWait();
}

void OptionsMenuComponent::updateKeyWait() {
    if (!waitingForKey) return;
    const SDL_Scancode last = InputManager::getLastKey();
    if (keyWaitArmed) {
        // SDL_SCANCODE_UNKNOWN means no key arrived this frame.
        if (last == SDL_SCANCODE_UNKNOWN) return;
        // A key without a name could not be written to the bindings file; the
        // binding manager refuses it and the row keeps waiting for another.
        if (!DynamicInputManager::getInstance().bindAction(actions[selected], last)) return;
        // Closing the gate keeps a newly bound W, S or Space from also acting on the menu until it
        // is released.
        waitingForKey = keyWaitArmed = canMove = false;
        return;
    }
    // Space opened the wait: while it is down its auto-repeat keeps arriving
    // (with key-less frames between repeats), so arm only once it is up.
    if (last != SDL_SCANCODE_SPACE && !InputManager::isKeyHeld(SDL_SCANCODE_SPACE)) keyWaitArmed = true;
}

void OptionsMenuComponent::moveUp() {
    selected = selected == 0 ? rowCount - 1 : selected - 1;
    canMove = false;
    Debug::Log("Options: row " + std::to_string(selected));
}

void OptionsMenuComponent::moveDown() {
    selected = (selected + 1) % rowCount;
    canMove = false;
    Debug::Log("Options: row " + std::to_string(selected));
}

// Changes the volume only on the music and sounds rows, so moveRight and moveLeft can call it on
// any row.
void OptionsMenuComponent::stepVolume(int delta) {
    AudioManager* audio = AudioManager::getInstance();
    // Values read from the volume file may lie anywhere in int's range: a step
    // lands inside 0..128 without overflowing on the way.
    const auto step = [delta](int volume) {
        // For example, volume 125 with delta 10 gives 135, which is clamped to MAX_VOLUME.
        return static_cast<int>(std::clamp<long long>(static_cast<long long>(volume) + delta, 0, MAX_VOLUME));
    };
    if (selected == MUSIC_ROW) {
        audio->setMusicVolume(step(audio->getMusicVolume()));
        Debug::Log("Options: music volume " + std::to_string(audio->getMusicVolume()));
    } else if (selected == SOUNDS_ROW) {
        audio->setSoundVolume(step(audio->getSoundVolume()));
        Debug::Log("Options: sound volume " + std::to_string(audio->getSoundVolume()));
    }
}

void OptionsMenuComponent::moveRight() {
    // Left Ctrl with D steps by 10, while A always steps by 1.
    stepVolume(InputManager::isKeyHeld(SDL_SCANCODE_LCTRL) ? 10 : 1);
    // On this row D sets the switch on and A sets it off, while Space toggles it.
    if (selected == ADVANCED_IA_ROW) advancedIAEnabled = true;
    canMove = false;
}

void OptionsMenuComponent::moveLeft() {
    stepVolume(-1);
    if (selected == ADVANCED_IA_ROW) advancedIAEnabled = false;
    canMove = false;
}

void OptionsMenuComponent::select() {
    // Rows below keyRowCount are key rows: Space opens a wait that updateKeyWait arms once Space
    // is up.
    if (selected < keyRowCount) {
        waitingForKey = true;
        keyWaitArmed = false;
        Debug::Log("Options: waiting for a key for " + actions[selected]);
    } else if (selected == ADVANCED_IA_ROW) {
        advancedIAEnabled = !advancedIAEnabled;
    } else if (selected == RESET_ROW) {
        DynamicInputManager& input = DynamicInputManager::getInstance();
        // Bindings are cleared before loading so that only what the defaults file binds remains.
        input.clearBindings();
        input.loadFromJson(DEFAULT_CONTROLS_FILE);
    } else if (selected == EXIT_ROW) {
        saveAndExit();
    }
    canMove = false;
}

void OptionsMenuComponent::saveAndExit() {
    // The in-memory settings stay in use for this run either way; a file that
    // could not be written is said so instead of passing for saved.
    if (!DynamicInputManager::getInstance().saveToJson(CONTROLS_FILE))
        Debug::Warning(std::string("Options: key bindings not saved to '") + DynamicInputManager::CONFIG_DIR +
                       CONTROLS_FILE + "'; they last only for this run.");
    if (!AudioManager::getInstance()->save())
        Debug::Warning("Options: volumes not saved to 'volume.save'; they last only for this run.");

    // The fader needs the name of the scene being left; without a SceneManager this falls back to
    // the manager's sceneName.
    SceneManager* scenes = manager->getSceneManager();
    const std::string ownScene = scenes ? scenes->getSceneNameByEntityManager(manager) : manager->sceneName;
    RovanLevelsManager::getInstance()->loadLevel("mainMenu", ownScene, FADE_SPEED);
}

// Turns an action's binding into the lower-case text of the value column. Mouse buttons lose a
// leading "sdl_button_", so a name such as SDL_BUTTON_LEFT reads "mouse left". Keys use SDL's
// scancode name, and a missing binding or a nameless key reads "unbound".
std::string OptionsMenuComponent::bindingText(const std::string& action) {
    const auto& bindings = DynamicInputManager::getInstance().getBindings();
    const auto it = bindings.find(action);
    if (it == bindings.end()) return "unbound";
    if (it->second.isMouse) {
        static const std::string prefix = "sdl_button_";
        std::string name = lowerCase(DynamicInputManager::mouseButtonToName(it->second.mouseButton));
        // rfind starting at position 0 can only match at the start, so this is a prefix test.
        if (name.rfind(prefix, 0) == 0) name.erase(0, prefix.size());
        return "mouse " + name;
    }
    const std::string name = SDL_GetScancodeName(it->second.scancode);
    return name.empty() ? "unbound" : lowerCase(name);
}

void OptionsMenuComponent::render(EntityManager& entities, SDL_Renderer*) {
    RenderTextManager* text = RenderTextManager::getInstance();
    // Highlights only the selected row's label; the value texts choose their own fonts.
    auto font = [this](std::uint32_t row) { return row == selected ? "selectedFont" : "unselectedFont"; };
    auto draw = [&](const char* fontName, const std::string& s, float x, float y, float scale) {
        text->renderText(fontName, s, x, y, scale, scale, &entities);
    };

    draw("goldTitle", "option mode", 0.2f, 0.05f, TITLE_SCALE);
    draw("unselectedFont", "key config", 0.35f, 0.15f, TEXT_SCALE);
    // Bounded by all three sizes, so a label or action list shorter than keyRowCount is never read
    // past its end.
    for (std::uint32_t i = 0; i < keyRowCount && i < actions.size() && i < labels.size(); ++i) {
        const float y = keyRowY(i);
        draw(font(i), labels[i], LABEL_X, y, TEXT_SCALE);
        if (i == selected && waitingForKey)
            draw("selectedFont", "press any key", VALUE_X, y, TEXT_SCALE);
        else
            draw("unselectedFont", bindingText(actions[i]), VALUE_X, y, TEXT_SCALE);
    }

    for (const FixedRow& row : FIXED_ROWS) draw(font(row.row), row.label, row.x, row.y, TEXT_SCALE);
    AudioManager* audio = AudioManager::getInstance();
    // These y values match the advanced ia, music and sounds rows in FIXED_ROWS.
    draw("selectedFont", advancedIAEnabled ? "on" : "off", VALUE_X, 0.73f, TEXT_SCALE);
    draw("selectedFont", std::to_string(audio->getMusicVolume()), VALUE_X, 0.78f, TEXT_SCALE);
    draw("selectedFont", std::to_string(audio->getSoundVolume()), VALUE_X, 0.83f, TEXT_SCALE);
}

// Takes any Camera in the scene, not necessarily one on this entity, and fails the load when there
// is none.
OptionsMenuComponentParameters OptionsMenuComponentLoader::fromJSON(const nlohmann::json&,
                                                                    EntityManager& entityManager) {
    std::shared_ptr<Camera> camera;
    entityManager.findComponent(camera);
    if (!camera) throw std::runtime_error("OptionsMenuComponent requires a Camera component");
    return OptionsMenuComponentParameters(camera.get(), &entityManager);
}
