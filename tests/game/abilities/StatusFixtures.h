/*
 * Provides the world in which status effects are tested. The fixture builds an effect pool from a
 * template, a global event object and audio and render systems, and makes units whose skeleton has
 * the bones that effects attach to. Tests then step the world frame by frame, read the damage and
 * heals that reached an actor from a recording probe, and ask the fixture which pooled effects are
 * playing. The animation names and bone heights in the two skeleton texts are what the tests check
 * against, so a change there must be matched in the tests.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../actor/UnitFixtures.h"
#include "../effects/TemplateCopier.h"
#include "engine/anim/SkeletonAnimator.h"
#include "engine/anim/SkeletonLoader.h"
#include "engine/anim/SkeletonPose.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/render/MeshDrawable.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SkeletonMesh.h"
#include "engine/render/SkeletonSplit.h"
#include "engine/scene/World.h"
#include "game/abilities/ActorAbilityBehaviour.h"
#include "game/abilities/ActorBuffBehaviour.h"
#include "game/core/ActorDamageEventData.h"
#include "game/core/GlobalEventBehaviour.h"
#include "game/effects/SpecialEffectBehaviour.h"
#include "game/effects/SpecialEffectPool.h"

namespace status_test {

using unit_test::FixtureUnit;
using unit_test::STATE;
using PROFILE = game::SpecialEffectPool::PROFILE;

// A unit skeleton with the bones the statuses' effects follow, each at its own height:
// "ref_origin" 0.1, "ref_chest" 0.6, "ref_overhead" 1.2 above the feet.
inline constexpr const char* STATUS_UNIT_SKELETON = R"({
  "bones": [ { "name": "root" }, { "name": "body", "parent": "root", "position": [0, 0.5] },
    { "name": "ref_origin", "parent": "root", "position": [0, 0.1] },
    { "name": "ref_chest", "parent": "root", "position": [0, 0.6] },
    { "name": "ref_overhead", "parent": "root", "position": [0, 1.2] } ],
  "slots": [ { "name": "torso", "bone": "body", "attachment": "torso" } ],
  "skins": [ { "name": "default", "attachments": [
    { "slot": "torso", "name": "torso", "shape": "rectangle", "size": [0.3, 0.5] } ] } ],
  "animations": [
    { "name": "idle", "duration": 1 }, { "name": "stun", "duration": 1 },
    { "name": "run", "duration": 0.5 }, { "name": "death", "duration": 0.5 },
    { "name": "attack", "duration": 0.5, "cues": [ { "name": "attack_point", "time": 0.3 } ] }
  ]
})";

// The effect skeleton: every animation the statuses ask of the pool, each 1 s long.
inline constexpr const char* STATUS_EFFECT_SKELETON = R"({
  "bones": [ { "name": "root" } ],
  "slots": [ { "name": "FXdown0", "bone": "root" } ],
  "skins": [ { "name": "default", "attachments": [] } ],
  "animations": [
    { "name": "empty", "duration": 0 }, { "name": "stun_zombie", "duration": 1 },
    { "name": "toe_mau_mc", "duration": 1 }, { "name": "infected_001", "duration": 1 },
    { "name": "heal_001", "duration": 1 }, { "name": "eff_buff_mc", "duration": 1 },
    { "name": "eff_down_mc", "duration": 1 }, { "name": "mc01_skill_3_aura", "duration": 1 }
  ]
})";

inline std::shared_ptr<const engine::SkeletonModel> LoadSkeleton(const char* json,
                                                                 const char* name) {
    std::string error;
    auto model = engine::SkeletonLoader::LoadText(json, name, error);
    // EXPECT and not ASSERT, because GoogleTest's fatal assertions return without a value and do
    // not compile in a function that returns one. After a failed load the caller receives null.
    EXPECT_NE(model, nullptr) << error;
    return model;
}

// An ability that writes down the interruptions it gets.
class CastProbe : public game::ActorAbilityBehaviour {
public:
    void StopCast() override {
        ++stops;
        // The base version still runs after the count, so the ability is interrupted as it would
        // be without the probe.
        ActorAbilityBehaviour::StopCast();
    }
    int stops = 0;
};

// Every damage and heal record that reached an actor: its source and its amount.
class IntakeProbe {
public:
    struct Entry {
        std::string event;
        // A plain pointer that does not keep the actor alive. It is null when the record names no
        // source, as for a poison whose caster is gone.
        game::ActorBehaviour* source;
        float amount;
        game::DamageType type;
    };
    void OnDamage(game::ActorEventData& evt) { Record("TakeDamage", evt); }
    void OnHeal(game::ActorEventData& evt) { Record("RestoreDamage", evt); }
    // The handlers keep the address of this probe, so it must not be moved or destroyed while the
    // actor can still send events.
    void Watch(game::ActorBehaviour& actor) {
        using H = game::ActorBehaviour::Handler;
        actor.AddPriorityEventHandler("TakeDamage", H::Bind(this, &IntakeProbe::OnDamage), 50);
        actor.AddPriorityEventHandler("RestoreDamage", H::Bind(this, &IntakeProbe::OnHeal), 50);
    }
    // The amounts stand in order of arrival, damage and heals mixed, without a sign to tell them
    // apart; the entry's event does that.
    std::vector<float> Amounts() const {
        std::vector<float> amounts;
        for (const Entry& entry : entries) {
            amounts.push_back(entry.amount);
        }
        return amounts;
    }
    std::vector<Entry> entries;

private:
    void Record(const char* event, game::ActorEventData& evt) {
        // The cast is unchecked. It holds because Watch binds the probe only to the two events
        // that carry damage records; binding it to another event would read the wrong type.
        auto& record = static_cast<game::ActorDamageEventData&>(evt);
        entries.push_back({event, record.Source(), record.Damage(), record.DamageType()});
    }
};

// A world with the effect pool (two effects on a template of STATUS_EFFECT_SKELETON) and the
// global events, where units are made with STATUS_UNIT_SKELETON. Frames of 1/8 s by default.
class StatusTest : public testing::Test {
protected:
    // An eighth is exact in binary floating point, so eight steps add up to precisely one second
    // and the tests can expect a tick on a given frame.
    static constexpr float STEP = 0.125f;

    StatusTest() {
        world.Time().SetFixedStep(STEP);
        // Tells the world how to clone each component type of the effect template. Copies share
        // the template's material and skeleton model instead of loading their own. A component
        // added to MakeEffectTemplate should get an entry here as well.
        copier.Add<game::SpecialEffectBehaviour>(
            [](const auto& from, auto& to) { to.material = from.material; });
        copier.Add<engine::AudioSource>();
        copier.Add<engine::SkeletonAnimator>(
            [](const auto& from, auto& to) { to.SetModel(from.Pose()->SharedModel()); });
        copier.Add<engine::MeshDrawable>();
        copier.Add<engine::SkeletonSplit>();
        copier.Add<engine::SkeletonMesh>();
        world.SetComponentCopier(&copier);
        world.CreateObject("Events")->AddComponent<game::GlobalEventBehaviour>();
        pool = world.CreateObject("Pool")->AddComponent<game::SpecialEffectPool>();
        // The template and the number of effects are set before the first Step, so the pool
        // already has both when the world starts to run it.
        pool->effectTemplate = MakeEffectTemplate();
        pool->initialQuanity = 2;
        world.Step();
    }

    // A unit of `level` and `hitPoint`; constructed on return.
    template <class Unit = FixtureUnit>
    Unit* MakeStatusUnit(const char* name = "unit", float hitPoint = 400.0f, uint8_t level = 1) {
        Unit* unit = unit_test::MakeUnit<Unit>(world, {.name = name, .hitPoint = hitPoint});
        engine::SceneObject* root = unit->Owner();
        // Swaps in the skeleton with the ref bones. The results of Find and FindComponent are used
        // unchecked, so MakeUnit has to supply a child named "Skeleton" with an animator.
        root->Find("Skeleton")
            ->FindComponent<engine::SkeletonAnimator>()
            ->SetModel(LoadSkeleton(STATUS_UNIT_SKELETON, "status-unit"));
        auto* record = root->FindComponent<game::UnitAttribute>();
        record->level = level;
        // This steps the whole world, so units and statuses made earlier age by a frame too. Make
        // all units before starting a status whose time is measured.
        world.Step();
        return unit;
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            world.Step();
        }
    }
    // The effects of `profile` playing (taken and started a frame ago or more, and not
    // cleaning up).
    std::vector<game::SpecialEffectBehaviour*> PlayingEffects(PROFILE profile) const {
        std::vector<game::SpecialEffectBehaviour*> active;
        world.FindAll(active);
        std::vector<game::SpecialEffectBehaviour*> playing;
        for (auto* sfx : active) {
            // The pool reuses its effects, so the profile picks out those now serving the wanted
            // one, and a cleanup count above 0 marks an effect already on its way back.
            if (sfx->Profile() == profile && sfx->CleanupSteps() == 0) {
                playing.push_back(sfx);
            }
        }
        return playing;
    }

    // Declared before the audio and render systems, which take a reference to it: members are
    // built in this order and destroyed in reverse, so the world outlives both.
    engine::World world;
    engine::AudioSystem audio{world, std::make_unique<engine::NullAudioBackend>()};
    engine::RenderSystem render{world};
    effects_test::TemplateCopier copier;
    game::SpecialEffectPool* pool = nullptr;

private:
    engine::SceneObject* MakeEffectTemplate() {
        engine::SceneObject* shelf = world.CreateObject("Templates");
        // The shelf is switched off before the effect is put under it, so the template serves only
        // as a pattern for copies and does not play itself.
        shelf->SetActive(false);
        engine::SceneObject* effect = world.CreateObject("Effect", shelf);
        effect->AddComponent<game::SpecialEffectBehaviour>()->material =
            std::make_shared<engine::Material>("effect");
        effect->AddComponent<engine::AudioSource>();
        engine::SceneObject* skeleton = world.CreateObject("Skeleton", effect);
        // The model is handed to the animator at construction, since the copier later takes it
        // from the template's pose for each clone.
        skeleton->AddComponent<engine::SkeletonAnimator>(
            LoadSkeleton(STATUS_EFFECT_SKELETON, "status-effect"));
        skeleton->AddComponent<engine::MeshDrawable>();
        skeleton->AddComponent<engine::SkeletonSplit>()->SetEnabled(false);
        skeleton->AddComponent<engine::SkeletonMesh>();
        return effect;
    }
};

}  // namespace status_test
