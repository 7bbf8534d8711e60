#pragma once

#include <vector>

#include "engine/object/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Routine.h"
#include "game/core/Singleton.h"
#include "game/frontend/GameLoadingHUDBehaviour.h"
#include "game/frontend/SceneLoadBehaviour.h"

namespace engine {
template <class T>
class FieldList;
class UIButton;
}  // namespace engine

namespace game {

class Logger;
class PlayerSettings;

// The launcher's conductor. On the first launch it starts the application (settings, log, the
// run-long objects of `gameData`, the start-up loading run, the title music); entered again
// from a battle it skips the title. It answers the title's and the selection screen's buttons
// and takes the player into battle behind the loading dialog.
class GameMainMenuBehaviour : public Singleton<GameMainMenuBehaviour> {
public:
    // Scene paths of the dialogs and of the buttons this behaviour answers.
    static constexpr const char* PATH_TITLE = "UICanvas/DialogStartup";
    static constexpr const char* PATH_LOADING = "UICanvas/DialogLoading";
    static constexpr const char* PATH_ABOUT = "UICanvas/DialogAbout";
    static constexpr const char* PATH_BUTTON_START = "UICanvas/DialogStartup/ButtonStart";
    static constexpr const char* PATH_BUTTON_ABOUT = "UICanvas/DialogStartup/ButtonAbout";
    static constexpr const char* PATH_BUTTON_BATTLE = "UICanvas/SelectionScreen/ButtonBattle";
    static constexpr const char* PATH_BUTTON_BACK = "UICanvas/SelectionScreen/ButtonBack";
    static constexpr const char* BATTLE_SCENE = "action";
    static constexpr float FIRST_LOADING_SECONDS = 3.0f;
    static constexpr float POST_CONSTRUCT_DELAY = 0.5f;

    // Data fields: "gameData" (templates made once at the first launch, kept across scenes).
    static void DescribeFields(engine::FieldList<GameMainMenuBehaviour>& f);

    std::vector<engine::Ref<engine::SceneObject>> gameData;

    // The start-up routine: sound, projectile pool, alliances, settings clear, title music.
    engine::Routine PostConstruct();
    void LoadingComplete();
    void StartGame();
    // Back from the selection screen to the title.
    void BackToTitle();
    void OpenAbout();
    void GotoAction();
    void SceneLoadFinished();
    void SceneLoadPaused() {}
    // The battle scene could not be loaded: the loading dialog closes and the selection
    // screen is usable again.
    void SceneLoadFailed();
    void TestSkeleton1();
    void TestSkeleton2();

    GameLoadingHUDBehaviour* HudLoading() const { return hudLoading.Get(); }
    SceneLoadBehaviour* SceneLoader() const { return sceneLoader.Get(); }
    engine::SceneObject* Title() const { return goTitle.Get(); }

    // The services written to; the application-wide instances unless replaced (tests).
    void UseServices(PlayerSettings* settings, Logger* logger);

protected:
    void Construct() override;

private:
    void FirstLaunch();
    void BindButtons();
    void Bind(const char* path, void (GameMainMenuBehaviour::*action)());
    void SubscribeLoadingComplete();
    void PlaySkeletonTest(const char* track0);
    PlayerSettings& Settings() const;
    Logger& GameLog() const;

    engine::Ref<GameLoadingHUDBehaviour> hudLoading;
    engine::Ref<SceneLoadBehaviour> sceneLoader;
    engine::Ref<engine::SceneObject> goTitle;
    PlayerSettings* settings_ = nullptr;
    Logger* logger_ = nullptr;
};

}  // namespace game
