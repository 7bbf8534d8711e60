#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/Ref.h"
#include "engine/scene/Component.h"
#include "game/core/FloatRange.h"

namespace engine {
class AudioSource;
}  // namespace engine

namespace game {

// One weapon of the hero: skin, animations, cadence, damage and magazine. This is the part of
// the weapon the hero reads; the launch and contact rules come with the weapons themselves.
class WeaponAttribute : public engine::Component {
public:
    WeaponAttribute() = default;

    bool CanAttack() const { return ammoTotal == 0 || ammoCurrent > 0; }
    bool NeedReload() const { return ammoTotal > 0 && ammoCurrent == 0; }
    bool IsMelee() const { return ammoTotal == 0; }
    virtual float HitBoxWidth() const { return attackWidth; }
    virtual float CheckBoxWidth() const { return attackWidth * 1.5f; }

    void Build();
    void Reload() { ammoCurrent = ammoTotal; }
    void ShotFired() {
        if (ammoCurrent > 0) {
            --ammoCurrent;
        }
    }
    // A random standing or running attack animation; the attack sound goes with it.
    std::string AnimationAttack();
    std::string AnimationAttackAlt();
    std::string AnimationWalk() const { return animWalks.empty() ? "" : animWalks[0]; }
    std::string AnimationWalkBack() const { return animWalks.size() < 2 ? "" : animWalks[1]; }
    engine::AudioSource* AttackSound() const { return attackSound_.Get(); }

    std::string skeletonSkin;
    std::vector<std::string> animAttack;
    std::vector<std::string> animAttackRun;
    std::string animReload;
    std::vector<std::string> animWalks;
    float attackRange = 0.0f;
    float attackSpeed = 1.0f;
    float attackWidth = 0.0f;
    FloatRange attackDamage;
    uint8_t ammoTotal = 0;
    uint8_t ammoCurrent = 0;
    float reloadTime = 0.0f;
    std::shared_ptr<const engine::AudioClip> soundReload;
    std::vector<engine::Ref<engine::AudioSource>> audAttacks;

private:
    std::string Pick(const std::vector<std::string>& names);
    engine::Ref<engine::AudioSource> attackSound_;
};

}  // namespace game
