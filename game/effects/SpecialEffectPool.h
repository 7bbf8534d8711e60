#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/data/EnumMember.h"
#include "engine/math/Vec3.h"
#include "engine/object/Ref.h"
#include "engine/scene/SceneObject.h"
#include "game/core/Singleton.h"

namespace engine {
template <class T>
class FieldList;
}  // namespace engine

namespace game {

class SpecialEffectBehaviour;

// The scene-wide pool of skeletal effects, kept across scene changes, and the one place where
// a profile becomes animation names and playing rules. Effects are lent out by Take, built for
// a profile and placed, and come back by themselves (Put) once they are done. The pool starts
// with initialQuanity effects and grows one at a time, without limit, when it runs dry.
class SpecialEffectPool : public Singleton<SpecialEffectPool> {
public:
    static void DescribeFields(engine::FieldList<SpecialEffectPool>& f);

    enum class PROFILE : int32_t {
        NONE = 0,
        CLAW = 1,
        RED_BLOOD = 2,
        GREEN_BLOOD_1 = 3,
        GREEN_BLOOD_2 = 4,
        TOXIC = 5,
        SHOTGUN_FIRE = 6,
        SHOTGUN_FIRE2 = 7,
        SHOTGUN_HIT = 8,
        SHOTGUN_HIT2 = 9,
        HEAL_1 = 10,
        HEAL_2 = 11,
        STUN = 12,
        HIT_3 = 13,
        BUFF_UP = 14,
        BUFF_DOWN = 15,
        HIT_SLASH = 16,
        BRAK_AURA = 17,
        CLAW2 = 18,
        GREEN_BLOOD_BLOB1 = 19,
        GREEN_BLOOD_BLOB2 = 20,
        CRUSH_GROUND = 21,
        RED_BLOOD_BLOB1 = 22,
        RED_BLOOD_BLOB2 = 23,
    };

    // How a profile is built: played a counted number of times, living a fixed time on the
    // background layer, or counted and split into a ground part and a part over the units.
    enum class BuildKind : uint8_t { NOTHING, COUNTED, TIMED, SPLIT };
    struct ProfileBuild {
        BuildKind kind = BuildKind::NOTHING;
        const char* animation = "";
    };
    static constexpr float TIMED_LIFE = 10.0f;
    static constexpr float TIMED_FADE = 7.0f;
    static constexpr const char* SPLIT_SLOT = "FXdown0";

    // The build of a profile; NOTHING for NONE and for values outside the table.
    static ProfileBuild BuildOf(PROFILE profile);

    // Set by the scene. soundClips is kept for the scene's sake; no profile plays one.
    engine::Ref<engine::SceneObject> effectTemplate;
    std::vector<std::shared_ptr<const engine::AudioClip>> soundClips;
    int32_t initialQuanity = 0;

    // An effect built for `profile` at local `position` under the node the "ConstructOnPath"
    // handler gives it, playing its animation loop + 1 times (loop -1: until CleanUp). Null
    // only when the template cannot give an effect.
    SpecialEffectBehaviour* Take(PROFILE profile, const engine::Vec3& position, int32_t loop);
    // Takes an effect back: inactive, under the pool's node, last in the queue.
    void Put(SpecialEffectBehaviour* sfx);

    // Makes idle effects until the pool holds `total` effects, lent or idle: a scene that
    // expects a crowd readies its effects at load instead of in the crowd's first frames.
    void Reserve(size_t total);

    size_t IdleCount() const { return poolFx_.size() - front_; }
    // Effects this pool made, lent or idle.
    size_t Made() const { return made_; }
    engine::SceneObject* Box() const { return boxFx_.Get(); }

protected:
    void Construct() override;

private:
    SpecialEffectBehaviour* CreateEffect();
    SpecialEffectBehaviour* TakeIdle();
    static void BuildProfile(SpecialEffectBehaviour& sfx, PROFILE profile, int32_t loop);

    void Append(SpecialEffectBehaviour* sfx);

    // The idle effects from front_ on, oldest first: taking one moves the front instead of
    // shifting every other.
    std::vector<engine::Ref<SpecialEffectBehaviour>> poolFx_;
    size_t front_ = 0;
    size_t made_ = 0;
    engine::Ref<engine::SceneObject> boxFx_;
};

constexpr std::array<engine::EnumMember<SpecialEffectPool::PROFILE>, 24> EnumMembers(
    SpecialEffectPool::PROFILE) {
    using E = SpecialEffectPool::PROFILE;
    return {{{"NONE", E::NONE},
             {"CLAW", E::CLAW},
             {"RED_BLOOD", E::RED_BLOOD},
             {"GREEN_BLOOD_1", E::GREEN_BLOOD_1},
             {"GREEN_BLOOD_2", E::GREEN_BLOOD_2},
             {"TOXIC", E::TOXIC},
             {"SHOTGUN_FIRE", E::SHOTGUN_FIRE},
             {"SHOTGUN_FIRE2", E::SHOTGUN_FIRE2},
             {"SHOTGUN_HIT", E::SHOTGUN_HIT},
             {"SHOTGUN_HIT2", E::SHOTGUN_HIT2},
             {"HEAL_1", E::HEAL_1},
             {"HEAL_2", E::HEAL_2},
             {"STUN", E::STUN},
             {"HIT_3", E::HIT_3},
             {"BUFF_UP", E::BUFF_UP},
             {"BUFF_DOWN", E::BUFF_DOWN},
             {"HIT_SLASH", E::HIT_SLASH},
             {"BRAK_AURA", E::BRAK_AURA},
             {"CLAW2", E::CLAW2},
             {"GREEN_BLOOD_BLOB1", E::GREEN_BLOOD_BLOB1},
             {"GREEN_BLOOD_BLOB2", E::GREEN_BLOOD_BLOB2},
             {"CRUSH_GROUND", E::CRUSH_GROUND},
             {"RED_BLOOD_BLOB1", E::RED_BLOOD_BLOB1},
             {"RED_BLOOD_BLOB2", E::RED_BLOOD_BLOB2}}};
}

}  // namespace game
