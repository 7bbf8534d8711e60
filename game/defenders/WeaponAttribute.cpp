#include "game/defenders/WeaponAttribute.h"

#include "engine/audio/AudioSource.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace game {

void WeaponAttribute::Build() {
    ammoCurrent = ammoTotal;
    audAttacks.clear();
    for (size_t i = 0; i < Owner()->ChildCount(); ++i) {
        const engine::SceneObject* child = Owner()->Child(i);
        if (child->Name().find("Attack") != std::string::npos) {
            if (auto* source = child->FindComponent<engine::AudioSource>()) {
                audAttacks.emplace_back(source);
            }
        }
    }
}

std::string WeaponAttribute::AnimationAttack() {
    return Pick(animAttack);
}

std::string WeaponAttribute::AnimationAttackAlt() {
    return Pick(animAttackRun);
}

std::string WeaponAttribute::Pick(const std::vector<std::string>& names) {
    if (names.empty()) {
        return "";
    }
    engine::Random& rng = OwnerWorld()->Rng();
    const auto i = static_cast<size_t>(rng.Range(0, static_cast<int32_t>(names.size())));
    if (audAttacks.size() == names.size()) {
        attackSound_ = audAttacks[i];
    } else if (!audAttacks.empty()) {
        attackSound_ = audAttacks[static_cast<size_t>(
            rng.Range(0, static_cast<int32_t>(audAttacks.size())))];
    }
    return names[i];
}

}  // namespace game
