/*
 * Carries the hero over a wall in timed phases driven by Tick. CastTarget fixes the leap's
 * velocity and starts the crouch; when the crouch runs out, Tick plays the sounds and lets Leap
 * move the hero until the time is used up. `transition` and `timeTransition` are shared by the
 * phases, and the two ways of ending a cast leave a leap in the air alone.
 */
#include "game/abilities/JumpWallAbilityBehaviour.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/data/FieldList.h"
#include "engine/physics/Collider.h"
#include "engine/scene/World.h"
#include "game/actor/ActorBehaviour.h"

namespace game {

namespace {

// An actor without a contact collider counts as zero wide, so it adds nothing to the length of the
// leap.
float ContactWidth(const ActorBehaviour& actor) {
    const engine::Collider* contact = actor.ContactCollider();
    return contact != nullptr ? contact->WorldBounds().Size().x : 0.0f;
}

}  // namespace

void JumpWallAbilityBehaviour::DescribeFields(engine::FieldList<JumpWallAbilityBehaviour>& f) {
    f.Inherit<ActorAbilityBehaviour>();
}

void JumpWallAbilityBehaviour::Construct(ActorBehaviour* owner) {
    ActorAbilityBehaviour::Construct(owner);
    const engine::SceneObject* voice = Owner()->FindChild("Voice");
    sndVoice = voice != nullptr ? voice->FindComponent<engine::AudioSource>() : nullptr;
}

void JumpWallAbilityBehaviour::CastTarget(ActorBehaviour* target) {
    ActorBehaviour* hero = caster.Get();
    if (hero == nullptr || target == nullptr) {
        return;
    }
    StartCooldown();
    timeTransition = CROUCH_TIME;
    transition = CROUCHING;
    const float width = ContactWidth(*hero) + ContactWidth(*target);
    const bool leftOfWall = hero->Owner()->WorldPosition().x < target->Owner()->WorldPosition().x;
    // Speed is distance over leap time: widths of 0.6 and 1.0 give 1.6 / 0.533, about 3 units a
    // second. With equal x positions the hero goes left.
    vectMove = engine::Vec3{leftOfWall ? 1.0f : -1.0f, 0.0f, 0.0f} * (width / LEAP_TIME);
}

void JumpWallAbilityBehaviour::FinishCast() {
    if (transition != LEAPING) {
        ActorAbilityBehaviour::FinishCast();
    }
}

void JumpWallAbilityBehaviour::StopCast() {
    // The phase is read before the base call and put back after it only for a leap; a crouch is
    // left as the base leaves it.
    const uint8_t phase = transition;
    ActorAbilityBehaviour::StopCast();
    if (phase == LEAPING) {
        transition = LEAPING;
    }
}

void JumpWallAbilityBehaviour::Tick() {
    ActorAbilityBehaviour::Tick();
    const float delta = OwnerWorld()->Time().Delta();
    if (transition == CROUCHING) {
        timeTransition -= delta;
        if (timeTransition <= 0.0f) {
            // The leap gets its full time whatever the crouch overran, and moves the hero from the
            // next tick on.
            timeTransition = LEAP_TIME;
            transition = LEAPING;
            PlaySound(soundFx.Get());
            PlaySound(sndVoice.Get());
        }
    } else if (transition == LEAPING) {
        Leap(delta);
    }
}

// The last step is cut to the time left, so the hero covers exactly the planned width at any
// frame rate.
void JumpWallAbilityBehaviour::Leap(float delta) {
    ActorBehaviour* hero = caster.Get();
    const float step = std::min(delta, timeTransition);
    if (hero != nullptr && step > 0.0f) {
        engine::SceneObject* node = hero->Owner();
        node->SetLocalPosition(node->LocalPosition() + vectMove * step);
    }
    // Time runs down even without a hero, so the phase still reaches LANDED.
    timeTransition -= delta;
    if (timeTransition <= 0.0f) {
        transition = LANDED;
    }
}

}  // namespace game
