/*
 * Plays a default state on the object's animator, at once or from Tick when a countdown runs out,
 * and ties clicks and animator notifications to it. Construct must find the animator first,
 * because the launch, the speed and the listener all go through that reference. Enabling the
 * component again repeats the launch, and Destruct takes the listener off.
 */
#include "game/effects/AnimatorDefaultState.h"

#include "engine/data/FieldList.h"
#include "engine/scene/World.h"

namespace game {

void AnimatorDefaultState::DescribeFields(engine::FieldList<AnimatorDefaultState>& f) {
    f.Add("defaultState", &AnimatorDefaultState::defaultState)
        .Add("defaultSpeed", &AnimatorDefaultState::defaultSpeed)
        .Add("buttonClickState", &AnimatorDefaultState::buttonClickState)
        .Add("startingDelay", &AnimatorDefaultState::startingDelay);
}

void AnimatorDefaultState::Construct() {
    BehaviourBase::Construct();
    animator_ = Owner()->FindComponent<engine::StateAnimator>();
    LaunchDefaultState();
    engine::StateAnimator* animator = animator_.Get();
    // A speed of 0 or less leaves the animator's speed as it is.
    if (animator != nullptr && defaultSpeed > 0.0f) {
        animator->SetSpeed(defaultSpeed);
    }
    if (!buttonClickState.empty()) {
        button_ = Owner()->FindComponent<engine::PointerTrigger>();
        if (engine::PointerTrigger* button = button_.Get()) {
            // The callback captures a Ref and checks it on each click, instead of relying on a raw
            // this.
            engine::Ref<AnimatorDefaultState> self(this);
            button->AddEntry(engine::PointerEventType::CLICK, [self](const engine::PointerEvent&) {
                if (AnimatorDefaultState* state = self.Get()) {
                    state->ButtonClicked();
                }
            });
        }
    }
    Listen();
}

// The animator's notifications carry the event names of its clips; each is taken as a
// finished animation of that name.
void AnimatorDefaultState::Listen() {
    if (engine::StateAnimator* animator = animator_.Get()) {
        engine::Ref<AnimatorDefaultState> self(this);
        listenerId_ = animator->AddListener([self](std::string_view name) {
            if (AnimatorDefaultState* state = self.Get()) {
                state->OnAnimationFinish(name);
            }
        });
    }
}

void AnimatorDefaultState::Destruct() {
    // An id of 0 means Listen registered nothing, so there is nothing to remove.
    if (engine::StateAnimator* animator = animator_.Get();
        animator != nullptr && listenerId_ != 0) {
        animator->RemoveListener(listenerId_);
    }
    BehaviourBase::Destruct();
}

void AnimatorDefaultState::OnEnabled() {
    // Without an animator, as before Construct has run, enabling does nothing.
    if (animator_) {
        LaunchDefaultState();
    }
}

void AnimatorDefaultState::LaunchDefaultState() {
    engine::StateAnimator* animator = animator_.Get();
    if (animator == nullptr) {
        return;
    }
    if (!defaultState.empty() && startingDelay == 0.0f) {
        animator->Play(defaultState);
    }
    // Only arms the countdown that Tick runs down; launching again restarts it in full.
    if (startingDelay > 0.0f) {
        timeStartAnimation_ = startingDelay;
    }
}

void AnimatorDefaultState::Tick() {
    if (timeStartAnimation_ <= 0.0f) {
        return;
    }
    // With a delay of 0.5 and frames of 0.2 s, the countdown goes 0.3, 0.1, -0.1, and the state
    // plays on the third tick.
    timeStartAnimation_ -= OwnerWorld()->Time().UnscaledDelta();
    if (timeStartAnimation_ > 0.0f) {
        return;
    }
    // Zero marks the countdown as idle, so later ticks return early and the state is played once
    // per launch.
    timeStartAnimation_ = 0.0f;
    if (engine::StateAnimator* animator = animator_.Get();
        animator != nullptr && !defaultState.empty()) {
        animator->Play(defaultState);
    }
}

void AnimatorDefaultState::ButtonClicked() {
    if (engine::StateAnimator* animator = animator_.Get();
        animator != nullptr && !buttonClickState.empty()) {
        animator->Play(buttonClickState);
    }
}

void AnimatorDefaultState::OnAnimationFinish(std::string_view name) {
    // By index: a handler may add handlers to the list it is called from.
    for (size_t i = 0; i < handlers.size(); ++i) {
        if (handlers[i].name == name) {
            handlers[i].finishEvent.Invoke(Owner());
        }
    }
}

}  // namespace game
