#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/World.h"
#include "engine/time/Routine.h"
#include "game/core/BehaviourBase.h"
#include "game/core/CallbackList.h"

namespace engine {
template <class T>
class FieldList;
}  // namespace engine

namespace game {

// Loads a scene in the background and holds back its activation until its owner allows it.
// It lives under "DynamicObjects", so it survives the scene change it causes, and removes
// itself once the new scene has activated. A scene that cannot be loaded is told to the fail
// handlers (the platform has logged why), and the loader removes itself as well.
class SceneLoadBehaviour : public BehaviourBase {
public:
    static constexpr const char* NAME_PREFIX = "Preload_";

    // No data fields: everything is found or set at run time.
    static void DescribeFields(engine::FieldList<SceneLoadBehaviour>& /*f*/) {}

    // A loader for `sceneName` under "DynamicObjects", made from the shared loader template
    // (a bare object when the scene offers none), already loading.
    static SceneLoadBehaviour* Preload(std::string_view sceneName);
    // Preload on behalf of a screen with SceneLoadFinished, SceneLoadPaused and SceneLoadFailed:
    // its handlers hear the load, and a loader that cannot be made is its failure at once.
    template <class Screen>
    static SceneLoadBehaviour* PreloadFor(std::string_view sceneName, Screen* screen);

    uint64_t AddFinishHandler(Object* owner, CallbackList::Callback handler) {
        return onPreloadDone.Add(owner, std::move(handler));
    }
    void RemoveFinishHandler(uint64_t id) { onPreloadDone.Remove(id); }
    uint64_t AddPausedhHandler(Object* owner, CallbackList::Callback handler) {
        return onPaused.Add(owner, std::move(handler));
    }
    void RemovePausedHandler(uint64_t id) { onPaused.Remove(id); }
    uint64_t AddFailHandler(Object* owner, CallbackList::Callback handler) {
        return onFailed.Add(owner, std::move(handler));
    }

    // Lets the loaded scene replace the running ones.
    void activeLoadedScene();
    // The application was paused or resumed: a paused loader holds back its notification.
    void OnAppPaused(bool pauseStatus);

    bool IsPaused() const { return paused; }
    const std::string& SceneName() const { return sceneName; }
    const engine::SceneLoadOperation* Operation() const { return operation.get(); }

protected:
    void LateTick() override;

private:
    engine::Routine PreloadRoutine();
    bool IsOperationDone() const;

    CallbackList onPreloadDone;
    CallbackList onPaused;
    CallbackList onFailed;
    std::string sceneName;
    std::shared_ptr<engine::SceneLoadOperation> operation;
    bool notified = false;
    bool paused = false;
    bool finished_ = false;
};

template <class Screen>
SceneLoadBehaviour* SceneLoadBehaviour::PreloadFor(std::string_view sceneName, Screen* screen) {
    SceneLoadBehaviour* loader = Preload(sceneName);
    if (loader == nullptr) {
        screen->SceneLoadFailed();
        return nullptr;
    }
    loader->AddFinishHandler(screen, [screen] { screen->SceneLoadFinished(); });
    loader->AddPausedhHandler(screen, [screen] { screen->SceneLoadPaused(); });
    loader->AddFailHandler(screen, [screen] { screen->SceneLoadFailed(); });
    return loader;
}

}  // namespace game
