#pragma once

#include <cstdint>

#include "engine/math/Vec3.h"
#include "engine/object/Ref.h"
#include "game/abilities/ActorAbilityBehaviour.h"

namespace engine {
class AudioSource;
template <class T>
class FieldList;
}  // namespace engine

namespace game {

// The hero's leap over a wall segment: a crouch, then a flight along x by his own width plus
// the wall's, so that from one side of the segment he lands just clear of the other. The move
// goes straight through the wall, with no obstacle test.
//
// Expected children of the ability's object: "Voice" (an audio source, the hero's shout).
class JumpWallAbilityBehaviour : public ActorAbilityBehaviour {
public:
    // Phases of `transition`.
    static constexpr uint8_t CROUCHING = 1;
    static constexpr uint8_t LEAPING = 2;
    static constexpr uint8_t LANDED = 3;
    // Seconds of the crouch before the leap, and of the leap itself.
    static constexpr float CROUCH_TIME = 0.3f;
    static constexpr float LEAP_TIME = 0.533f;

    JumpWallAbilityBehaviour() = default;

    // Data fields: the ability's.
    static void DescribeFields(engine::FieldList<JumpWallAbilityBehaviour>& f);

    using ActorAbilityBehaviour::Construct;
    void Construct(ActorBehaviour* owner) override;
    // Starts the cooldown and the crouch, and plans the leap over `target` (the wall).
    void CastTarget(ActorBehaviour* target) override;
    // A leap under way lands even when the cast is cut or its channel ends first: stopped
    // halfway it would leave the hero inside the wall, where every step is blocked.
    void FinishCast() override;
    void StopCast() override;

    // The leap's velocity, planned by CastTarget.
    engine::Vec3 vectMove;
    engine::Ref<engine::AudioSource> sndVoice;

protected:
    // The base countdowns, then the crouch and the leap.
    void Tick() override;

private:
    void Leap(float delta);
};

}  // namespace game
