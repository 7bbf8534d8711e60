#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/AnimationTracks.h"
#include "engine/anim/SkeletonAnimator.h"
#include "engine/anim/SkeletonLoader.h"
#include "engine/anim/TrackPlayback.h"
#include "engine/physics/ColliderBox.h"
#include "engine/physics/ColliderCircle.h"
#include "engine/render/MeshDrawable.h"
#include "engine/render/SpriteDrawable.h"
#include "engine/scene/World.h"
#include "game/abilities/ActorBuffBehaviour.h"
#include "game/actor/UnitAttribute.h"
#include "game/actor/UnitBehaviour.h"
#include "game/core/ActorDamageEventData.h"
#include "game/core/AnimationCues.h"

namespace unit_test {

using STATE = game::UnitBehaviour::STATE;

// Frames of 1/8 s keep animation times exact in binary.
constexpr float FRAME = 0.125f;

// A unit skeleton: idle and stun loops of 1 s, run loop of 0.5 s, death 0.5 s, attack 0.5 s
// with "attack_point" at 0.3 s (passed in the third frame, completed in the fourth), cast and
// backswing.
inline constexpr const char* UNIT_SKELETON = R"({
  "bones": [ { "name": "root" }, { "name": "body", "parent": "root", "position": [0, 0.5] } ],
  "slots": [ { "name": "torso", "bone": "body", "attachment": "torso" } ],
  "skins": [ { "name": "default", "attachments": [
    { "slot": "torso", "name": "torso", "shape": "rectangle", "size": [0.3, 0.5] } ] } ],
  "animations": [
    { "name": "idle", "duration": 1 },
    { "name": "stun", "duration": 1 },
    { "name": "run", "duration": 0.5 },
    { "name": "death", "duration": 0.5 },
    { "name": "attack", "duration": 0.5,
      "channels": [ { "bone": "body", "property": "rotation", "keys": [[0, 0], [0.5, -60]] } ],
      "cues": [ { "name": "attack_point", "time": 0.3 } ] },
    { "name": "cast", "duration": 0.5 },
    { "name": "backswing", "duration": 0.25 }
  ]
})";

inline std::shared_ptr<const engine::SkeletonModel> UnitSkeleton() {
    std::string error;
    auto model = engine::SkeletonLoader::LoadText(UNIT_SKELETON, "unit", error);
    EXPECT_NE(model, nullptr) << error;
    return model;
}

// A concrete unit as small as the hero or a zombie can be: it names its animations, launches
// its attack at the "attack_point" cue and returns its arms to idle when the attack
// completes, takes damage and healing straight off its hit points (dying at 0), and removes
// its body once the death animation has played. It writes down what reached it.
class FixtureUnit : public game::UnitBehaviour {
public:
    FixtureUnit() {
        animIdle = "idle";
        animStunned = "stun";
        animMove = "run";
        animDeath = "death";
        animAttack = "attack";
    }

    void AnimationCompleteHandler(engine::TrackPlayback& entry) override {
        notices.push_back("complete:" + entry.AnimationName());
        if (entry.Track() == SKELETON_SIDE && animAttackStarted) {
            animAttackStarted = false;
            AttackStop();
        } else if (entry.Track() == SKELETON_MAIN && state == STATE::DEATH) {
            SetState(STATE::REMOVE);
        }
    }
    void AnimationEventHandler(engine::TrackPlayback& entry,
                               const engine::KeyframeAnimation::Cue& event) override {
        notices.push_back(event.name + ":" + entry.AnimationName());
        if (event.name == game::AnimationCues::ATTACK_POINT) {
            AttackLaunch();
        }
    }
    void AttackLaunch() override { ++launches; }

    void TakeDamageHandler(game::ActorEventData& eventData) override {
        auto& damage = static_cast<game::ActorDamageEventData&>(eventData);
        if (!IsAlive()) {
            return;
        }
        Attribute()->hitPoint -= damage.Damage();
        if (!IsAlive()) {
            Die();
        }
    }
    void RestoreDamageHandler(game::ActorEventData& eventData) override {
        auto& heal = static_cast<game::ActorDamageEventData&>(eventData);
        if (IsAlive()) {
            Attribute()->hitPoint += heal.Damage();
        }
    }

    void UpdateConstruct() override { updates.push_back("construct"); }
    void UpdateIdle() override { updates.push_back("idle"); }
    void UpdateMove() override {
        updates.push_back("move");
        UnitBehaviour::UpdateMove();
    }
    void UpdateAttack() override { updates.push_back("attack"); }
    void UpdateAbility() override { updates.push_back("ability"); }
    void UpdateDeath() override { updates.push_back("death"); }
    void UpdateRemove() override { updates.push_back("remove"); }

    // What tests set by hand: a cast in progress, an attack considered running.
    void StartCasting(game::ActorAbilityBehaviour* ability) {
        castingAbility = ability;
        SetState(STATE::ABILITY);
    }
    void MarkAttackStarted(bool started) { animAttackStarted = started; }
    bool AttackStarted() const { return animAttackStarted; }

    engine::AnimationTracks* TracksForTest() const { return Tracks(); }
    std::string MainAnimation() const { return AnimationOn(SKELETON_MAIN); }
    std::string SideAnimation() const { return AnimationOn(SKELETON_SIDE); }
    // The name of the track's current entry; "-" for an empty track, "fade" for a fade-out.
    std::string AnimationOn(int track) const {
        const engine::TrackPlayback* entry = Tracks()->Current(track);
        if (entry == nullptr) {
            return "-";
        }
        return entry->IsFadeOut() ? "fade" : entry->AnimationName();
    }

    std::vector<std::string> notices;
    std::vector<std::string> updates;
    int launches = 0;
};

// What a unit of a test is made of.
struct UnitSetup {
    std::string name = "unit";
    float hitPoint = 100.0f;
    float movementSpeed = 2.0f;
    bool withParts = true;  // "Skeleton" with "BoxBody", "BoxContact" and "Shadow"
};

// A unit as its template builds it: the attribute record and the unit on the root, the
// skeleton animator and its mesh on "Skeleton". Construct runs on the next Step.
template <class Unit = FixtureUnit>
Unit* MakeUnit(engine::World& world, const UnitSetup& setup = {}) {
    engine::SceneObject* root = world.CreateObject(setup.name);
    auto* record = root->AddComponent<game::UnitAttribute>();
    record->ownerId = "zombie";
    record->dataHitpoint.baseValue = setup.hitPoint;
    record->dataMovementSpeed.baseValue = setup.movementSpeed;
    record->level = 1;
    record->Build();
    record->hitPoint = setup.hitPoint;
    auto* unit = root->AddComponent<Unit>();
    if (setup.withParts) {
        engine::SceneObject* skeleton = world.CreateObject("Skeleton", root);
        skeleton->AddComponent<engine::SkeletonAnimator>(UnitSkeleton());
        skeleton->AddComponent<engine::MeshDrawable>();
        world.CreateObject("BoxBody", skeleton)->AddComponent<engine::ColliderBox>();
        world.CreateObject("BoxContact", root)->AddComponent<engine::ColliderCircle>();
        world.CreateObject("Shadow", root)->AddComponent<engine::SpriteDrawable>();
    }
    return unit;
}

// A buff of the test's own that carries whatever id the case needs; applied and ended
// through the buff base, as every status is.
class IdBuff : public game::ActorBuffBehaviour {
public:
    static IdBuff* ApplyOn(game::ActorBehaviour* target, std::string buffId) {
        engine::SceneObject* object = target->OwnerWorld()->CreateObject(buffId);
        auto* buff = object->AddComponent<IdBuff>();
        buff->target = target;
        buff->id = std::move(buffId);
        buff->Apply(false);
        return buff;
    }
};

}  // namespace unit_test
