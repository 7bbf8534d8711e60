/*
 * Runs the launcher scene. Construct wires up the loading dialog and the buttons, then either
 * starts the application or, when the settings are already ready, goes straight to the selection
 * screen. The end of a loading run arrives in LoadingComplete through the dialog's OnLoadComplete
 * list. GotoAction drops that subscription and starts loading the battle; SceneLoadFinished then
 * activates the loaded scene, while SceneLoadFailed undoes what GotoAction did. The sceneLoader
 * reference doubles as the sign that a load is under way.
 */
#include "game/frontend/GameMainMenuBehaviour.h"

#include "engine/anim/SkeletonAnimator.h"
#include "engine/data/FieldList.h"
#include "engine/ui/UIButton.h"
#include "game/actor/ActorHelpers.h"
#include "game/audio/SoundManager.h"
#include "game/core/Logger.h"
#include "game/core/SceneObjectExtensions.h"
#include "game/defenders/ProjectilePool.h"
#include "game/frontend/AboutUsHUDBehaviour.h"
#include "game/frontend/GameLoadingHUDBehaviour.h"
#include "game/frontend/GameSessionInformation.h"
#include "game/frontend/PlayerSettings.h"
#include "game/frontend/SceneLoadBehaviour.h"

namespace game {

void GameMainMenuBehaviour::DescribeFields(engine::FieldList<GameMainMenuBehaviour>& f) {
    f.Add("gameData", &GameMainMenuBehaviour::gameData);
}

void GameMainMenuBehaviour::Construct() {
    Singleton::Construct();
    SetInstance(this);
    engine::World* world = OwnerWorld();
    goTitle = world->Find(PATH_TITLE);
    hudLoading =
        SceneObjectExtensions::GetSafeComponent<GameLoadingHUDBehaviour>(world->Find(PATH_LOADING));
    // The dialog's Initialize reads the start-up length from the settings, so the replacement
    // services must be handed over before either branch below calls it.
    if (GameLoadingHUDBehaviour* hud = hudLoading.Get()) {
        hud->UseServices(settings_, logger_);
    }
    // Subscribed before a run can start, so that the end of the run finds its handler.
    SubscribeLoadingComplete();
    BindButtons();
    if (Settings().Ready()) {
        // Back from a battle: straight to the selection screen behind the loading dialog.
        if (engine::SceneObject* title = goTitle.Get()) {
            title->SetActive(false);
        }
        if (GameLoadingHUDBehaviour* hud = hudLoading.Get()) {
            hud->Initialize();
        }
        return;
    }
    FirstLaunch();
}

void GameMainMenuBehaviour::FirstLaunch() {
    engine::World* world = OwnerWorld();
    world->Time().SetTargetFrameRate(60);
    // The settings come first because the dialog's Initialize, further down, takes the start-up
    // length from them.
    Settings().Initialize();
    GameLog().Initialize();
    // The copies are made before the dialog's Initialize, which looks up the session instance to
    // choose between a start-up run and a resumed one.
    for (const engine::Ref<engine::SceneObject>& data : gameData) {
        if (const engine::SceneObject* prototype = data.Get()) {
            if (engine::SceneObject* copy = world->Instantiate(*prototype)) {
                world->KeepAcrossLoads(copy);
            }
        }
    }
    if (GameLoadingHUDBehaviour* hud = hudLoading.Get()) {
        hud->Initialize();
        // Replaces the run that Initialize may just have begun with one of 3 s. SimulateLoading
        // leaves the start-up stopwatch alone, so the measurement goes on from its original start.
        hud->SimulateLoading(FIRST_LOADING_SECONDS, false);
    }
    world->StartRoutine(this, PostConstruct());
}

// Runs as a routine beside the loading bar. Its wait of 0.5 s is shorter than the 3 s run, and the
// singletons are looked up only after the wait.
engine::Routine GameMainMenuBehaviour::PostConstruct() {
    co_await engine::WaitSeconds{POST_CONSTRUCT_DELAY};
    SoundManager* sound = SoundManager::Instance();
    if (sound != nullptr) {
        sound->Initialize();
    }
    if (ProjectilePool* pool = ProjectilePool::Instance()) {
        // The pool's Initialize is a routine of its own, started with the pool as its owner. It is
        // not awaited, so the steps below do not depend on the pool being filled.
        OwnerWorld()->StartRoutine(pool, pool->Initialize());
    }
    ActorHelpers::Init();
    Settings().Clear();
    // The volumes and mutes the player chose in an earlier run.
    Settings().ApplyAudio(sound);
    // The music starts last, after the saved volumes and mutes have been applied, so its first
    // notes already follow the player's choice.
    if (sound != nullptr) {
        sound->PlayMusic(SoundManager::TRACK_ID::TITLE, true);
    }
}

// Ends both the first launch's run and the one shown on the way back from a battle; the title's
// state tells the two apart further down.
void GameMainMenuBehaviour::LoadingComplete() {
    GameLoadingHUDBehaviour* hud = hudLoading.Get();
    if (hud != nullptr) {
        // On the first launch, hiding the dialog also stops the start-up stopwatch and stores its
        // time.
        hud->Toggle(false);
    }
    if (GameSessionInformation* session = GameSessionInformation::Instance()) {
        // From here on the dialog's Initialize resumes a stored run instead of starting a start-up
        // run with a new measurement.
        session->SetHasStartedUp(true);
        // The way back from a battle was being measured: it ends here, not when the player
        // leaves the menu again, so the time spent choosing never counts as loading.
        if (session->IsMeasuringLoading()) {
            session->StopLoadingTime();
        }
    }
    // A title still on screen keeps the music that PostConstruct started. With the title hidden,
    // the player is already past it and the lobby track is due.
    const engine::SceneObject* title = goTitle.Get();
    if (title == nullptr || !title->IsActiveSelf()) {
        if (SoundManager* sound = SoundManager::Instance()) {
            sound->PlayMusic(SoundManager::TRACK_ID::LOBBY, true);
        }
    }
}

void GameMainMenuBehaviour::StartGame() {
    if (engine::SceneObject* title = goTitle.Get()) {
        title->SetActive(false);
    }
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->Play(SoundManager::ID::CLICK);
        sound->PlayMusic(SoundManager::TRACK_ID::LOBBY, true);
    }
}

void GameMainMenuBehaviour::BackToTitle() {
    if (engine::SceneObject* title = goTitle.Get()) {
        title->SetActive(true);
    }
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->Play(SoundManager::ID::CLICK);
        sound->PlayMusic(SoundManager::TRACK_ID::TITLE, true);
    }
}

void GameMainMenuBehaviour::OpenAbout() {
    auto* about = SceneObjectExtensions::GetSafeComponent<AboutUsHUDBehaviour>(
        OwnerWorld()->Find(PATH_ABOUT));
    if (about == nullptr) {
        return;
    }
    about->ToggleDialog(true);
    about->GoToTop();
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->Play(SoundManager::ID::CLICK);
    }
}

void GameMainMenuBehaviour::GotoAction() {
    GameLoadingHUDBehaviour* hud = hudLoading.Get();
    // A living loader means that the battle is already being loaded. Without a dialog the battle
    // cannot be entered at all.
    if (hud == nullptr || sceneLoader.IsAlive()) {
        return;  // a second press while the battle loads changes nothing
    }
    // Were LoadingComplete still subscribed, the end of the simulated run would hide the dialog
    // and stop the session's stopwatch even if the battle was still loading. Clear drops every
    // subscriber, not just this one.
    hud->OnLoadComplete.Clear();
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->StopMusic();
    }
    // The length comes from the settings' loading time and is stored in the session, so that a
    // dialog in the next scene can continue the same run.
    hud->BeginSceneChange(Settings().LoadingSeconds(), true);
    sceneLoader = SceneLoadBehaviour::PreloadFor(BATTLE_SCENE, this);
}

void GameMainMenuBehaviour::SceneLoadFinished() {
    if (SceneLoadBehaviour* loader = sceneLoader.Get()) {
        loader->activeLoadedScene();
    }
}

void GameMainMenuBehaviour::SceneLoadFailed() {
    // GotoAction refuses to start while this reference is alive, so it is dropped to let the
    // player try again.
    sceneLoader = nullptr;
    if (GameLoadingHUDBehaviour* hud = hudLoading.Get()) {
        hud->AbandonSceneChange();
    }
    // Puts back the handler that GotoAction cleared. A new attempt clears it again, so repeated
    // failures do not pile up subscriptions.
    SubscribeLoadingComplete();
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->PlayMusic(SoundManager::TRACK_ID::LOBBY, true);
    }
}

void GameMainMenuBehaviour::TestSkeleton1() {
    PlaySkeletonTest("walk");
}

void GameMainMenuBehaviour::TestSkeleton2() {
    PlaySkeletonTest("walk_shoot");
}

void GameMainMenuBehaviour::PlaySkeletonTest(const char* track0) {
    auto* animator = SceneObjectExtensions::GetSafeComponent<engine::SkeletonAnimator>(
        OwnerWorld()->FindByName("SkeletonTest"));
    if (animator == nullptr || animator->Tracks() == nullptr) {
        return;
    }
    animator->Tracks()->Play(0, track0, true);
    // Track 1 gets the same animation in both tests; only track 0 differs.
    animator->Tracks()->Play(1, "shoot_2_run", true);
}

void GameMainMenuBehaviour::SubscribeLoadingComplete() {
    if (GameLoadingHUDBehaviour* hud = hudLoading.Get()) {
        hud->OnLoadComplete.Add(this, [this] { LoadingComplete(); });
    }
}

// Bind skips a path that has no button without reporting it, so a renamed scene object leaves a
// button that does nothing. Keep the PATH constants in step with the scene.
void GameMainMenuBehaviour::BindButtons() {
    Bind(PATH_BUTTON_START, &GameMainMenuBehaviour::StartGame);
    Bind(PATH_BUTTON_ABOUT, &GameMainMenuBehaviour::OpenAbout);
    Bind(PATH_BUTTON_BATTLE, &GameMainMenuBehaviour::GotoAction);
    Bind(PATH_BUTTON_BACK, &GameMainMenuBehaviour::BackToTitle);
}

// A button of the scene calls back only while this behaviour lives.
void GameMainMenuBehaviour::Bind(const char* path, void (GameMainMenuBehaviour::*action)()) {
    auto* button =
        SceneObjectExtensions::GetSafeComponent<engine::UIButton>(OwnerWorld()->Find(path));
    if (button == nullptr) {
        return;
    }
    engine::Ref<GameMainMenuBehaviour> self(this);
    button->AddClickListener([self, action] {
        if (GameMainMenuBehaviour* menu = self.Get()) {
            (menu->*action)();
        }
    });
}

// Construct passes these pointers on to the loading dialog, so a replacement made later changes
// this behaviour only. The pointers are not owned and must outlive their use here.
void GameMainMenuBehaviour::UseServices(PlayerSettings* settings, Logger* logger) {
    settings_ = settings;
    logger_ = logger;
}

// A null pointer selects the shared instance, which is looked up on each call and not stored.
PlayerSettings& GameMainMenuBehaviour::Settings() const {
    return settings_ != nullptr ? *settings_ : PlayerSettings::Instance();
}

Logger& GameMainMenuBehaviour::GameLog() const {
    return logger_ != nullptr ? *logger_ : Logger::Instance();
}

}  // namespace game
