#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/PointerTrigger.h"
#include "engine/object/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/states/StateAnimator.h"
#include "game/core/BehaviourBase.h"
#include "game/core/OneArgEvent.h"

namespace engine {
template <class T>
class FieldList;
}  // namespace engine

namespace game {

// Starts the state animator on its object in a default state, after an optional delay of
// real time (so it also runs while the game is paused), plays a state when the object's
// button is clicked, and passes the animator's named notifications to the handlers of that
// name. The button is the pointer trigger on the same object.
class AnimatorDefaultState : public BehaviourBase {
public:
    static void DescribeFields(engine::FieldList<AnimatorDefaultState>& f);

    using AnimatonFinishEvent = OneArgEvent<engine::SceneObject*>;
    struct NamedEventHandler {
        std::string name;
        AnimatonFinishEvent finishEvent;
    };

    // Set by the scene.
    std::string defaultState;
    float defaultSpeed = 0.0f;
    std::string buttonClickState;
    float startingDelay = 0.0f;
    std::vector<NamedEventHandler> handlers;

    // Every handler named `name`, in order, hears of the own object.
    void OnAnimationFinish(std::string_view name);
    void ButtonClicked();

    engine::StateAnimator* Animator() const { return animator_.Get(); }
    float TimeStartAnimation() const { return timeStartAnimation_; }

protected:
    void Construct() override;
    void Destruct() override;
    void OnEnabled() override;
    void Tick() override;

private:
    void LaunchDefaultState();
    void Listen();

    engine::Ref<engine::StateAnimator> animator_;
    engine::Ref<engine::PointerTrigger> button_;
    float timeStartAnimation_ = 0.0f;
    uint64_t listenerId_ = 0;
};

}  // namespace game
