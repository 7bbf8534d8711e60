/*
 * Casting starts the cooldown and plays the ability's sound through the shared SoundManager;
 * without a manager the cooldown still starts, silently.
 */
#include "game/abilities/WeaponReloadAbilityBehaviour.h"

#include "engine/data/FieldList.h"
#include "game/audio/SoundManager.h"

namespace game {

void WeaponReloadAbilityBehaviour::DescribeFields(
    engine::FieldList<WeaponReloadAbilityBehaviour>& f) {
    f.Inherit<ActorAbilityBehaviour>();
}

void WeaponReloadAbilityBehaviour::Cast() {
    StartCooldown();
    if (SoundManager* sounds = SoundManager::Instance()) {
        sounds->PlaySound(soundFx.Get());
    }
}

}  // namespace game
