/*
 * Preloads a scene through a loader object that is polled until the load ends. Preload creates the
 * loader and starts its routine, which begins the load with activation held back. LateTick then
 * watches the operation, tells the handlers once about readiness or failure, and destroys the
 * loader at the end. The scene takes over only after activeLoadedScene.
 */
#include "game/frontend/SceneLoadBehaviour.h"

#include "game/core/CommonTemplates.h"
#include "game/core/ObjectUtils.h"

namespace game {

SceneLoadBehaviour* SceneLoadBehaviour::Preload(std::string_view sceneName) {
    engine::World* world = engine::World::Current();
    engine::SceneObject* root = ObjectUtils::getDynamicObjectAsTransform("");
    CommonTemplates* templates = CommonTemplates::Instance();
    engine::SceneObject* prototype = templates != nullptr ? templates->AsyncSceneLoader() : nullptr;
    engine::SceneObject* object =
        prototype != nullptr ? world->Instantiate(*prototype, root) : world->CreateObject("", root);
    if (object == nullptr) {
        return nullptr;
    }
    object->SetName(std::string(NAME_PREFIX) + std::string(sceneName));
    auto* loader = object->FindComponent<SceneLoadBehaviour>();
    // A template may already carry the component; a second one would run its own LateTick on the
    // same object.
    if (loader == nullptr) {
        loader = object->AddComponent<SceneLoadBehaviour>();
    }
    // Must be set before the routine starts, since PreloadRoutine reads it.
    loader->sceneName = std::string(sceneName);
    world->StartRoutine(loader, loader->PreloadRoutine());
    return loader;
}

engine::Routine SceneLoadBehaviour::PreloadRoutine() {
    operation = OwnerWorld()->LoadScene(sceneName);
    operation->SetAllowActivation(false);
    // The routine belongs to this loader and ends with it, so it may look at the member.
    while (!IsOperationDone()) {
        co_await engine::WaitFrame{};
    }
}

bool SceneLoadBehaviour::IsOperationDone() const { return !operation || operation->IsDone(); }

void SceneLoadBehaviour::activeLoadedScene() {
    if (operation) {
        operation->SetAllowActivation(true);
    }
}

void SceneLoadBehaviour::OnAppPaused(bool pauseStatus) {
    paused = pauseStatus;
    // Runs on resume as well as on pause, so handlers ask IsPaused which it was.
    onPaused.Invoke();
}

void SceneLoadBehaviour::LateTick() {
    // While paused, failure and removal wait too, not just the readiness notice.
    if (paused || !operation || finished_) {
        return;
    }
    if (operation->Failed()) {
        // Set before the handlers run, so no later tick reports the failure again.
        finished_ = true;
        onFailed.Invoke();
        OwnerWorld()->Destroy(Owner());
        return;
    }
    if (!notified && operation->Progress() >= 0.9f) {
        notified = true;
        onPreloadDone.Invoke();
    }
    if (operation->IsDone()) {
        finished_ = true;
        OwnerWorld()->Destroy(Owner());
    }
}

}  // namespace game
