/*
 * Drives the HUD weapon bar from the keyboard. Keys 1 to 4 switch the weapon shown and reset the
 * bar to step 0, and A shows step 1 of the current weapon. canChange lets each press act once,
 * until every watched key is released.
 */
#include "BarPowerUpsComponent.h"

#include <string>

#include "Debug.h"
#include "EntityManager.h"
#include "InputManager.h"
#include "MenuSupport.h"
#include "SpriteRenderer.h"

void BarPowerUpsComponent::update(float) {
    // Maps each key to the weapon number, which names the powerUp<weapon> image folder.
    static constexpr struct {
        SDL_Scancode key;
        int weapon;
    } picks[] = {{SDL_SCANCODE_1, 1}, {SDL_SCANCODE_2, 4}, {SDL_SCANCODE_3, 7}, {SDL_SCANCODE_4, 8}};
    for (const auto& pick : picks) {
        // Each accepted pick clears canChange, so when several keys go down on one frame only the
        // earliest in the table takes effect.
        if (InputManager::isKeyPressed(pick.key) && canChange) {
            canChange = false;
            cambiarPowerUp(pick.weapon);
        }
    }
    if (InputManager::isKeyPressed(SDL_SCANCODE_A) && canChange) {
        canChange = false;
        actualizarBarraPowerUp(1, steps);
    }
    // The gate reopens only once all five keys are up, so holding one key changes the bar a single
    // time.
    if (!InputManager::isKeyHeld(SDL_SCANCODE_1) && !InputManager::isKeyHeld(SDL_SCANCODE_A) &&
        !InputManager::isKeyHeld(SDL_SCANCODE_2) && !InputManager::isKeyHeld(SDL_SCANCODE_3) &&
        !InputManager::isKeyHeld(SDL_SCANCODE_4))
        canChange = true;
}

void BarPowerUpsComponent::cambiarPowerUp(int newWeapon) {
    weapon = newWeapon;
    actualizarBarraPowerUp(0, steps);
}

void BarPowerUpsComponent::actualizarBarraPowerUp(float current, float max) {
    const std::string w = std::to_string(weapon);
    // For weapon 4 and image n the path is resources/sprites/powerUpsbar/powerUp4/powerUp4_n.png.
    const std::string path = "resources/sprites/powerUpsbar/powerUp" + w + "/powerUp" + w + "_" +
                             std::to_string(MenuSupport::seriesIndex(steps, current, max)) + ".png";
    Debug::Log("Ruta de la barra de vida: " + path);
    MenuSupport::setImage(*sprite, path);
}

BarPowerUpsComponentParameters BarPowerUpsComponentLoader::fromJSON(const nlohmann::json&,
                                                                    EntityManager& entityManager) {
    auto* sprite = entityManager.getComponent<SpriteRenderer>(entityManager.getLast());
    return {MenuSupport::require(sprite, "BarPowerUpsComponent", "SpriteRenderer"), &entityManager};
}
