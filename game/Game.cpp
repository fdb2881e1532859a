/*
 * Connects the game's component types to the scene loader and runs start-up. registro() pairs each
 * component class with its parameter struct and JSON loader under a string key, using the local
 * add() helper. run() brings the engine up, then registers those keys, opens the debug log, adds
 * three start-up scenes and hands control to the engine loop. Registration comes after the engine
 * reports itself initialized and before any scene is added, so scene data added afterwards can
 * already name these keys.
 */
#include "Game.h"

#include <exception>
#include <iostream>

#include "Debug.h"
#include "Engine.h"
#include "HealthComponent.h"
#include "SceneLoader.h"
#include "bosses/GlaciorAdvancedIA.h"
#include "bosses/GlaciorBlizzardComponent.h"
#include "bosses/GlaciorBulletComponent.h"
#include "bosses/GlaciorController.h"
#include "bosses/GlaciorFrostlingComponent.h"
#include "bosses/GlaciorIceBulletComponent.h"
#include "bosses/GlaciorManager.h"
#include "bosses/FireComponent.h"
#include "bosses/LavaComponent.h"
#include "bosses/PyrodonAdvancedIA.h"
#include "bosses/PyrodonController.h"
#include "bosses/PyrodonManager.h"
#include "enemies/BaseComponent.h"
#include "enemies/BigExplosionComponent.h"
#include "enemies/BlockComponent.h"
#include "enemies/BuzzletController.h"
#include "enemies/CleavorController.h"
#include "enemies/CrawlixBullet.h"
#include "enemies/CrawlixController.h"
#include "enemies/Crusher.h"
#include "enemies/DelvonController.h"
#include "enemies/DelvonPickAxe.h"
#include "enemies/DuskflapController.h"
#include "enemies/EmberwadeBulletComponent.h"
#include "enemies/EmberwadeController.h"
#include "enemies/FlailorBall.h"
#include "enemies/FlailorController.h"
#include "enemies/FrostlobBulletComponent.h"
#include "enemies/FrostlobController.h"
#include "enemies/GlisserBootsController.h"
#include "enemies/GlisserController.h"
#include "enemies/GrapplorController.h"
#include "enemies/IglooController.h"
#include "enemies/LepronBulletComponent.h"
#include "enemies/LepronController.h"
#include "enemies/MineflitController.h"
#include "enemies/MineflitMineComponent.h"
#include "enemies/RondakController.h"
#include "enemies/SmallExplosionComponent.h"
#include "enemies/TumblorController.h"
#include "player/DropController.h"
#include "player/RovanArmorController.h"
#include "player/RovanBulletComponent.h"
#include "player/RovanChargeComponent.h"
#include "player/RovanCamera.h"
#include "player/RovanController.h"
#include "player/RovanLevelsManager.h"
#include "player/RovanMediumBulletComponent.h"
#include "player/RovanStrongBulletComponent.h"
#include "ui/BarLifeComponent.h"
#include "ui/BarPowerUpsComponent.h"
#include "ui/BossMenuComponent.h"
#include "ui/BossSelectComponent.h"
#include "ui/BulletMainMenuComponent.h"
#include "ui/CameraDebugController.h"
#include "ui/CindrelMenuComponent.h"
#include "ui/ComponenteDePrueba.h"
#include "ui/FullBarMenuComponent.h"
#include "ui/MainMenuComponent.h"
#include "ui/MapBgMenuComponent.h"
#include "ui/MapMenuComponent.h"
#include "ui/MiniBarMenuComponent.h"
#include "ui/OptionsMenuComponent.h"
#include "ui/PauseMenuComponent.h"
#include "ui/PointMapMenuComponent.h"
#include "ui/PowerMenuComponent.h"
#include "ui/RovanMainMenuComponent.h"
#include "ui/SelectorMenuComponent.h"
#include "ui/SpecMenuComponent.h"
#include "ui/StageMenuComponent.h"

// The title and size arguments are discarded; run() passes its own fixed title and an 800 by 600
// size to the engine.
Game::Game(const char*, int, int) {}

namespace {

// Keeps each registration to one line. The parameter type P goes only to registerComponentLoader
// as its second type argument, while the factory is built from the component type and its loader
// type.
template <class T, class P, class Loader>
void add(SceneLoader* loader, const char* key) {
    loader->registerComponentLoader<T, P>(key, makeFactory<T, Loader>());
}

}  // namespace

// The game's component keys, in their fixed order. Each slot is filled by the
// component that owns it; the blank lines keep neighbouring slots apart.
void Game::registro() {
    // Every registration below goes to the one SceneLoader instance fetched here.
    SceneLoader* loader = SceneLoader::getInstance();

    // Keys are plain strings that scene data must spell exactly. Most equal the class name, but
    // several below are shortened or renamed, so copy the key rather than the class name when
    // writing scene data.
    add<DropController, DropControllerParameters, DropControllerLoader>(loader, "DropController");

    // CDP and CDC are abbreviated keys, unlike their class names.
    add<ComponenteDePrueba, ComponenteDePruebaParameters, ComponenteDePruebaLoader>(loader, "CDP");

    add<CameraDebugController, CameraDebugControllerParameters, CameraDebugControllerLoader>(loader, "CDC");

    add<RovanController, RovanControllerParameters, RovanControllerLoader>(loader, "RovanController");

    add<RovanArmorController, RovanArmorControllerParameters, RovanArmorControllerLoader>(loader,
                                                                                    "RovanArmorController");

    // The bullet parameter structs drop the word Component (RovanBulletParameters), so the three
    // template arguments do not follow one naming pattern; check each triple against its header
    // when adding one.
    add<RovanBulletComponent, RovanBulletParameters, RovanBulletComponentLoader>(loader, "RovanBulletComponent");

    add<RovanMediumBulletComponent, RovanMediumBulletParameters, RovanMediumBulletComponentLoader>(
        loader, "RovanMediumBulletComponent");

    add<RovanStrongBulletComponent, RovanStrongBulletParameters, RovanStrongBulletComponentLoader>(
        loader, "RovanStrongBulletComponent");

    // GlaciorController is also the name GlaciorBody uses in its missing-component errors, so a
    // failed start of either ice boss body reports under this name.
    add<GlaciorController, GlaciorControllerParameters, GlaciorControllerLoader>(loader, "GlaciorController");

    // GlaciorBody looks up this type and the next two on the entities it spawns from prefabs. When
    // a lookup returns null, spawnShot and spawnBreath still place the entity but skip setting its
    // direction and calling start().
    add<GlaciorBlizzardComponent, GlaciorBlizzardParameters, GlaciorBlizzardComponentLoader>(
        loader, "GlaciorBlizzardComponent");

    add<GlaciorBulletComponent, GlaciorBulletParameters, GlaciorBulletComponentLoader>(loader,
                                                                                   "GlaciorBulletComponent");

    add<GlaciorIceBulletComponent, GlaciorIceBulletParameters, GlaciorIceBulletComponentLoader>(
        loader, "GlaciorIceBulletComponent");

    add<GlaciorFrostlingComponent, GlaciorFrostlingParameters, GlaciorFrostlingComponentLoader>(
        loader, "GlaciorFrostlingComponent");

    add<LepronController, LepronControllerParameters, LepronControllerLoader>(loader, "LepronController");

    add<LepronBulletComponent, LepronBulletParameters, LepronBulletComponentLoader>(loader, "LepronBulletComponent");

    // SmallExplosionComponent pairs with SmallExplosionLoader rather than a ...ComponentLoader
    // name; GlaciorBody::death spawns one from the smallExplosion prefab.
    add<SmallExplosionComponent, SmallExplosionParameters, SmallExplosionLoader>(loader, "SmallExplosionComponent");

    add<BigExplosionComponent, BigExplosionParameters, BigExplosionLoader>(loader, "BigExplosionComponent");

    add<MineflitController, MineflitControllerParameters, MineflitControllerLoader>(loader, "MineflitController");

    add<MineflitMineComponent, MineflitMineParameters, MineflitMineLoader>(loader, "MineflitMineComponent");

    add<CleavorController, CleavorControllerParameters, CleavorControllerLoader>(loader, "CleavorController");

    add<BaseComponent, BaseComponentParameters, BaseComponentLoader>(loader, "BaseComponent");

    add<BlockComponent, BlockComponentParameters, BlockComponentLoader>(loader, "BlockComponent");

    add<DuskflapController, DuskflapControllerParameters, DuskflapControllerLoader>(loader, "DuskflapController");

    add<FrostlobController, FrostlobControllerParameters, FrostlobControllerLoader>(loader, "FrostlobController");

    add<FrostlobBulletComponent, FrostlobBulletParameters, FrostlobBulletComponentLoader>(
        loader, "FrostlobBulletComponent");

    add<EmberwadeController, EmberwadeControllerParameters, EmberwadeControllerLoader>(loader,
                                                                                      "EmberwadeController");

    add<EmberwadeBulletComponent, EmberwadeBulletParameters, EmberwadeBulletComponentLoader>(
        loader, "EmberwadeBulletComponent");

    add<RondakController, RondakControllerParameters, RondakControllerLoader>(loader, "RondakController");

    // From here most menu keys drop the Component suffix (MainMenu, BossSelectMenu), and
    // HealthComponent is registered under the bare key Health.
    add<MainMenuComponent, MainMenuComponentParameters, MainMenuComponentLoader>(loader, "MainMenu");

    add<HealthComponent, HealthComponentParameters, HealthComponentLoader>(loader, "Health");

    add<BossSelectComponent, BossSelectComponentParameters, BossSelectComponentLoader>(loader, "BossSelectMenu");

    add<RovanMainMenuComponent, RovanMainMenuComponentParameters, RovanMainMenuComponentLoader>(loader,
                                                                                              "RovanMainMenu");

    add<BulletMainMenuComponent, BulletMainMenuComponentParameters, BulletMainMenuComponentLoader>(
        loader, "BulletMainMenu");

    add<SelectorMenuComponent, SelectorMenuComponentParameters, SelectorMenuComponentLoader>(loader,
                                                                                          "SelectorMenu");

    add<BossMenuComponent, BossMenuComponentParameters, BossMenuComponentLoader>(loader, "BossMenu");

    add<PointMapMenuComponent, PointMapMenuComponentParameters, PointMapMenuComponentLoader>(loader,
                                                                                          "PointMapMenu");

    add<MapMenuComponent, MapMenuComponentParameters, MapMenuComponentLoader>(loader, "MapMenu");

    add<StageMenuComponent, StageMenuComponentParameters, StageMenuComponentLoader>(loader, "StageMenu");

    add<SpecMenuComponent, SpecMenuComponentParameters, SpecMenuComponentLoader>(loader, "SpecMenu");

    add<MapBgMenuComponent, MapBgMenuComponentParameters, MapBgMenuComponentLoader>(loader, "MapBgMenu");

    add<BuzzletController, BuzzletControllerParameters, BuzzletControllerLoader>(loader, "BuzzletController");

    add<RovanLevelsManager, RovanLevelsManagerParameters, RovanLevelsManagerLoader>(loader, "RovanLevelsManager");

    add<PauseMenuComponent, PauseMenuComponentParameters, PauseMenuComponentLoader>(loader, "PauseMenu");

    // FullBarMenuComponent is registered as BarMenu, not FullBarMenu.
    add<FullBarMenuComponent, FullBarMenuComponentParameters, FullBarMenuComponentLoader>(loader, "BarMenu");

    add<RovanCamera, RovanCameraParameters, RovanCameraLoader>(loader, "RovanCamera");

    add<PowerMenuComponent, PowerMenuComponentParameters, PowerMenuComponentLoader>(loader, "PowerMenu");

    add<MiniBarMenuComponent, MiniBarMenuComponentParameters, MiniBarMenuComponentLoader>(loader, "MiniBarMenu");

    // OptionsMenuComponent keeps its full class name as its key, unlike the other menus.
    add<OptionsMenuComponent, OptionsMenuComponentParameters, OptionsMenuComponentLoader>(loader,
                                                                                          "OptionsMenuComponent");

    add<GlaciorManager, GlaciorManagerParameters, GlaciorManagerLoader>(loader, "GlaciorManager");

    add<BarLifeComponent, BarLifeComponentParameters, BarLifeComponentLoader>(loader, "BarLifeComponent");

    add<BarPowerUpsComponent, BarPowerUpsComponentParameters, BarPowerUpsComponentLoader>(loader,
                                                                                       "BarPowerUpsComponent");

    add<GlisserController, GlisserControllerParameters, GlisserControllerLoader>(loader, "GlisserController");

    add<GlisserBootsController, GlisserBootsControllerParameters, GlisserBootsControllerLoader>(
        loader, "GlisserBootsController");

    add<IglooController, IglooControllerParameters, IglooControllerLoader>(loader, "IglooController");

    add<CrawlixController, CrawlixControllerParameters, CrawlixControllerLoader>(loader, "CrawlixController");

    add<CrawlixBullet, CrawlixBulletParameters, CrawlixBulletLoader>(loader, "CrawlixBullet");

    add<DelvonPickAxe, DelvonPickAxeParameters, DelvonPickAxeLoader>(loader, "DelvonPickAxe");

    // DelvonController uses the short key Delvon, unlike the other ...Controller keys.
    add<DelvonController, DelvonControllerParameters, DelvonControllerLoader>(loader, "Delvon");

    add<TumblorController, TumblorControllerParameters, TumblorControllerLoader>(loader, "TumblorController");

    add<FlailorController, FlailorControllerParameters, FlailorControllerLoader>(loader, "FlailorController");

    add<FlailorBall, FlailorBallParameters, FlailorBallLoader>(loader, "FlailorBall");

    // The fire boss's lava and fire are registered as PyrodonLava and PyrodonFire, not under their
    // class names.
    add<LavaComponent, LavaParameters, LavaLoader>(loader, "PyrodonLava");

    add<FireComponent, FireParameters, FireLoader>(loader, "PyrodonFire");

    add<PyrodonController, PyrodonControllerParameters, PyrodonControllerLoader>(loader, "PyrodonController");

    add<PyrodonManager, PyrodonManagerParameters, PyrodonManagerLoader>(loader, "PyrodonManager");

    add<Crusher, CrusherParameters, CrusherLoader>(loader, "Crusher");

    // RovanChargeComponent uses the key RovanCharge.
    add<RovanChargeComponent, RovanChargeParameters, RovanChargeLoader>(loader, "RovanCharge");

    add<GrapplorController, GrapplorControllerParameters, GrapplorControllerLoader>(loader, "GrapplorController");

    add<CindrelMenuComponent, CindrelMenuComponentParameters, CindrelMenuComponentLoader>(loader,
                                                                                       "CindrelMenuComponent");

    // PyrodonAdvancedIA is registered as PyrodonControllerAdvancedIA, while its ice counterpart
    // below keeps its class name as its key.
    add<PyrodonAdvancedIA, PyrodonAdvancedIAParameters, PyrodonAdvancedIALoader>(loader,
                                                                                 "PyrodonControllerAdvancedIA");

    // GlaciorAdvancedIA's loader reads no JSON fields; it only passes the scene's entity manager
    // into the parameters.
    add<GlaciorAdvancedIA, GlaciorAdvancedIAParameters, GlaciorAdvancedIALoader>(loader, "GlaciorAdvancedIA");
}

int Game::run() {
    // The inner handlers catch every exception from start-up or from the loop. The outer catch
    // therefore sees only an exception thrown while reporting, such as one raised while building
    // the message string or by Debug::Error itself.
    try {
        try {
            // If the engine did not initialize, run() stops with status 1 before any key is
            // registered or any log file is opened.
            Engine* engine = Engine::getInstance("Rovan", 800, 600);
            if (!engine->isInitialized()) return 1;
            // Registration has to come before the addScene calls below, so the keys exist whenever
            // a scene's components are built.
            registro();
            Debug::EnableFileLogging("debug.log");
            SceneManager* scenes = engine->getSceneManager();
            scenes->addScene("loading_scene");
            scenes->addScene("mainMenu");
            scenes->addScene("pauseMenu");
            // engine->run() holds control for the whole game. File logging is closed only when it
            // returns normally, not when an exception leaves the block.
            engine->run();
            Debug::DisableFileLogging();
        } catch (const std::exception& e) {
            Debug::Error(std::string("Unhandled Exception: ") + e.what());
        } catch (...) {
            Debug::Error("Unknown exception caught!");
        }
    } catch (...) {
        // Already reported by Debug::Error: stop with a failure status.
        return 1;
    }
    return 0;
}
