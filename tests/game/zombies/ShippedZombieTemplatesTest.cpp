/*
 * Checks that the shipped zombie templates satisfy what the zombie code asks of them. The
 * parameterised test loads one template, puts a copy in a world, steps it twice and looks for its
 * parts, sounds and brain. It then gathers animation names from the behaviour, the parameter and
 * the abilities, and looks them up in the skeleton's model. A separate test puts two kinds in one
 * world and asks their brains for the abilities they use.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/SkeletonAnimator.h"
#include "engine/anim/SkeletonModel.h"
#include "engine/anim/SkeletonPose.h"
#include "engine/app/WorldData.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/World.h"
#include "game/abilities/ActorAbilityBehaviour.h"
#include "game/abilities/PowerThrowAbilityBehaviour.h"
#include "game/abilities/StraggleAbilityBehaviour.h"
#include "game/abilities/ViciousBiteAbilityBehaviour.h"
#include "game/actor/ActorHelpers.h"
#include "game/actor/ZombieAttribute.h"
#include "game/core/GlobalEventBehaviour.h"
#include "game/frontend/GameComponentTypes.h"
#include "game/zombies/Zombie01AIBehaviour.h"
#include "game/zombies/Zombie01Behaviour.h"
#include "game/zombies/Zombie02AIBehaviour.h"
#include "game/zombies/Zombie02Behaviour.h"
#include "game/zombies/Zombie03Behaviour.h"

namespace {

// One template and what to look for in it. The animations add to the names the test gathers by
// itself: zombie03 adds two, the other kinds none.
struct Kind {
    const char* file;
    std::vector<std::string> animations;  // every name the kind and its abilities ask for
    std::vector<std::string> abilityPaths;
};

// googletest finds this by argument-dependent lookup, so it must stay in Kind's namespace. Without
// it a failing parameter is printed as raw bytes.
void PrintTo(const Kind& k, std::ostream* os) {
    *os << k.file;
}

// The animation lists are read from the concrete classes, so the casts find the class first. A
// zombie of another class gives an empty result.
std::vector<std::string> Names(const game::ZombieBehaviour& z) {
    std::vector<std::string> out;
    auto add = [&out](const std::vector<std::string>& list) {
        out.insert(out.end(), list.begin(), list.end());
    };
    if (const auto* first = dynamic_cast<const game::Zombie01Behaviour*>(&z)) {
        add(first->animsIdle), add(first->animsAttack), add(first->animsWalk), add(first->animsDeath);
        // The run, hit and critical animations are asked for by name, beside the four lists.
        out.push_back(game::Zombie01Behaviour::RUN_ANIMATION);
        out.insert(out.end(), {"hit", "critical"});
    } else if (const auto* second = dynamic_cast<const game::Zombie02Behaviour*>(&z)) {
        add(second->animsIdle), add(second->animsAttack), add(second->animsWalk), add(second->animsDeath);
        out.push_back(game::Zombie02Behaviour::RUN_ANIMATION);
        out.push_back(game::Zombie02Behaviour::FLINCH_ANIMATION);
    } else if (const auto* flyer = dynamic_cast<const game::Zombie03Behaviour*>(&z)) {
        add(flyer->animsIdle), add(flyer->animsAttack), add(flyer->animsWalk), add(flyer->animsDeath);
    }
    return out;
}

class ShippedZombieTemplates : public ::testing::TestWithParam<Kind> {
protected:
    void SetUp() override {
        game::ActorHelpers::Init();
        // Created before the zombie, so the event object is in the world when the zombie takes its
        // first step.
        world.CreateObject("Events")->AddComponent<game::GlobalEventBehaviour>();
    }
    engine::World world;
    engine::NullRenderBackend backend;
    engine::RenderSystem render{world, &backend};
    engine::PhysicsWorld2D physics{world};
    engine::WorldData data{world, physics.Layers(), engine::AssetFiles(EIGHTLANES_SOURCE_ASSETS),
                           game::RegisterGameComponentTypes};
};

TEST_P(ShippedZombieTemplates, BecomeReadyWithTheirPartsSoundsAbilitiesAndAnimations) {
    const Kind& kind = GetParam();
    engine::SceneObject* prototype = data.Templates().Load(kind.file);
    ASSERT_NE(prototype, nullptr) << data.Templates().LastErrors().Summary();
    engine::SceneObject* copy = world.Instantiate(*prototype);
    copy->SetLocalPosition({5.0f, 0.0f, 0.0f});
    // Gives the copy two frames to start up; Ready and the parts are expected from then on.
    world.Step();
    world.Step();
    auto* zombie = copy->FindComponent<game::ZombieBehaviour>();
    ASSERT_NE(zombie, nullptr);
    EXPECT_TRUE(zombie->Ready());
    EXPECT_TRUE(zombie->IsAlive());
    EXPECT_NE(zombie->BoxMelee(), nullptr);
    EXPECT_NE(zombie->ContactCollider(), nullptr);
    EXPECT_GE(zombie->HitSoundCount(), 1u);
    EXPECT_GE(zombie->HitWallSoundCount(), 1u);
    for (const char* sound : {"Sounds/Idle", "Sounds/Death"}) {
        const engine::SceneObject* node = copy->Find(sound);
        EXPECT_TRUE(node != nullptr && node->FindComponent<engine::AudioSource>() != nullptr) << sound;
    }
    EXPECT_NE(zombie->GetAI<game::ZombieAIBehaviour>(), nullptr);
    EXPECT_GT(zombie->GetAI<game::ZombieAIBehaviour>()->targetScanRange, 0.0f);

    const engine::SkeletonModel& model = zombie->SkeletonAnimator()->Pose()->Model();
    // Index 0 is a valid bone, the first one, so a missing bone shows as a negative index.
    EXPECT_GE(model.BoneIndex(game::ZombieBehaviour::LAUNCH_BONE), 0);
    std::vector<std::string> wanted = Names(*zombie);
    wanted.insert(wanted.end(), kind.animations.begin(), kind.animations.end());
    for (const std::string& path : kind.abilityPaths) {
        const engine::SceneObject* node = copy->Find(path);
        ASSERT_NE(node, nullptr) << path;
        const auto* ability = node->FindComponent<game::ActorAbilityBehaviour>();
        ASSERT_NE(ability, nullptr) << path;
        // An empty name leaves nothing to look up in the skeleton. An ability that does name a
        // cast animation must also be aimed at a unit.
        if (!ability->castAnimation.empty()) {
            wanted.push_back(ability->castAnimation);
            EXPECT_EQ(ability->castType, game::ActorAbilityBehaviour::CAST_TYPE::UNIT_TARGET) << path;
        }
    }
    for (const std::string& name : wanted) {
        // EXPECT goes on after a missing name, so one run lists what the skeleton lacks. A name
        // gathered twice is merely looked up twice.
        EXPECT_NE(model.FindAnimation(name), nullptr) << kind.file << " lacks " << name;
    }
}

// Each Kind runs the test once, in a fixture and world of its own. With no ability paths, zombie03
// skips the ability loop, and its two extra names are checked directly.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ShippedZombieTemplates,
    ::testing::Values(Kind{"zombie01.json", {}, {"Abilities/Skill01", "Abilities/Skill02",
                                                 "Abilities/Skill03", "Abilities/Skill04",
                                                 "Abilities/Skill05"}},
                      Kind{"zombie02.json", {}, {"Abilities/Skill01", "Abilities/Skill02",
                                                 "Abilities/Skill03"}},
                      Kind{"zombie03.json", {"stun", "peck"}, {}}));

// The test above accepts an ability of whatever class at each path. This one asks the brains,
// after the same two steps, for the particular abilities they hold.
TEST(ShippedZombieKinds, CarryTheAbilitiesTheirBrainsLookFor) {
    engine::World world;
    engine::NullRenderBackend backend;
    engine::RenderSystem render{world, &backend};
    engine::PhysicsWorld2D physics{world};
    engine::WorldData data{world, physics.Layers(), engine::AssetFiles(EIGHTLANES_SOURCE_ASSETS),
                           game::RegisterGameComponentTypes};
    game::ActorHelpers::Init();
    engine::SceneObject* first = world.Instantiate(*data.Templates().Load("zombie01.json"));
    engine::SceneObject* second = world.Instantiate(*data.Templates().Load("zombie02.json"));
    world.Step();
    world.Step();
    auto* brain1 = first->FindComponent<game::Zombie01AIBehaviour>();
    auto* brain2 = second->FindComponent<game::Zombie02AIBehaviour>();
    ASSERT_NE(brain1, nullptr);
    ASSERT_NE(brain2, nullptr);
    EXPECT_NE(brain1->Bite(), nullptr);
    EXPECT_NE(brain1->Straggle(), nullptr);
    EXPECT_NE(brain2->Throw(), nullptr);
}

}  // namespace
