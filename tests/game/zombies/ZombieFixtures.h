#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/AnimationTracks.h"
#include "engine/anim/SkeletonAnimator.h"
#include "engine/anim/SkeletonLoader.h"
#include "engine/anim/TrackPlayback.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/ColliderBox.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/render/MeshDrawable.h"
#include "engine/render/SpriteDrawable.h"
#include "engine/scene/World.h"
#include "game/actor/ActorHelpers.h"
#include "game/actor/ZombieAttribute.h"
#include "game/core/ActorDamageEventData.h"
#include "game/core/GlobalEventBehaviour.h"
#include "game/core/GlobalEventData.h"
#include "game/zombies/ZombieAIBehaviour.h"
#include "game/zombies/ZombieBehaviour.h"

namespace zombie_test {

using STATE = game::UnitBehaviour::STATE;
using engine::Vec3;

// Frames of 1/8 s keep animation times exact in binary.
constexpr float FRAME = 0.125f;
constexpr int MAIN = game::UnitBehaviour::SKELETON_MAIN;
constexpr int SIDE = game::UnitBehaviour::SKELETON_SIDE;

// Every animation name the zombie kinds ask for, all 1 s long except the attacks (0.5 s with
// "attack_point" at 0.25 s), the deaths (0.5 s), "cast" (1 s, "attack_point" at 0.5 s and
// "skill_point" at 0.75 s) and "run" (0.5 s). Bone "off_fire" sits 0.5 left of and 0.6 above
// the origin; a second skin "Skin2".
inline std::string ZombieSkeletonText() {
    std::string animations;
    auto add = [&animations](const std::string& text) {
        animations += (animations.empty() ? "" : ",\n") + text;
    };
    for (const char* name : {"idle1", "idle2", "walk1", "walk2", "walk3", "walk4", "walk5",
                             "fly1", "fly2", "stun", "hit", "critical", "backswing"}) {
        add(std::string(R"({ "name": ")") + name + R"(", "duration": 1 })");
    }
    for (const char* name : {"death1", "death2", "death4", "dead2", "dead1A"}) {
        add(std::string(R"({ "name": ")") + name + R"(", "duration": 0.5 })");
    }
    add(R"({ "name": "run", "duration": 0.5 })");
    for (const char* name : {"attack1", "attack3", "attack4", "attack5", "peck"}) {
        add(std::string(R"({ "name": ")") + name +
            R"(", "duration": 0.5, "cues": [ { "name": "attack_point", "time": 0.25 } ] })");
    }
    add(R"({ "name": "cast", "duration": 1, "cues": [ { "name": "attack_point", "time": 0.5 },
                                                     { "name": "skill_point", "time": 0.75 } ] })");
    return std::string(R"({
  "bones": [ { "name": "root" }, { "name": "body", "parent": "root", "position": [0, 0.5] },
             { "name": "off_fire", "parent": "root", "position": [-0.5, 0.6] },
             { "name": "ref_chest", "parent": "body", "position": [0, 0.2] } ],
  "slots": [ { "name": "torso", "bone": "body", "attachment": "torso" } ],
  "skins": [ { "name": "default", "attachments": [
      { "slot": "torso", "name": "torso", "shape": "rectangle", "size": [0.3, 0.5] } ] },
    { "name": "Skin2", "attachments": [
      { "slot": "torso", "name": "torso", "shape": "circle", "radius": 0.25 } ] } ],
  "animations": [ )") +
           animations + "\n  ]\n}";
}

inline std::shared_ptr<const engine::SkeletonModel> ZombieSkeleton() {
    std::string error;
    auto model = engine::SkeletonLoader::LoadText(ZombieSkeletonText(), "zombie", error);
    EXPECT_NE(model, nullptr) << error;
    return model;
}

struct ZombieSetup {
    std::string name = "zombie";
    Vec3 position{};
    float hitPoint = 200.0f;
    float armor = 0.0f;
    float attack = 10.0f;
    float speed = 1.0f;
    float attackSpeed = 2.0f;
    bool multiHits = false;
    game::GameConstants::ZOMBIE_SIZE size = game::GameConstants::ZOMBIE_SIZE::SMALL;
    int hitSounds = 2;
    int wallSounds = 1;
    // Melee box: 0.6 x 0.4, centred 0.4 left of the origin.
    Vec3 meleeOffset{-0.4f, 0.0f, 0.0f};
    bool withAI = false;
    float scanRange = 0.0f;
};

// A zombie as its template builds it: the record, the behaviour (and the AI when asked) on
// the root; the animated skeleton with a body box; contact box on the actor layer; the melee
// box; "Abilities" and the sounds. Construct runs on the next Step, readiness one Step later.
template <class Body = game::ZombieBehaviour, class Brain = game::ZombieAIBehaviour>
Body* MakeZombie(engine::World& world, const ZombieSetup& setup = {}) {
    engine::SceneObject* root = world.CreateObject(setup.name);
    root->SetLocalPosition(setup.position);
    auto* record = root->AddComponent<game::ZombieAttribute>();
    record->ownerId = "zombie";
    record->targetFlag = game::TargetCategory::FLAGS::GROUND;
    record->level = 1;
    record->dataHitpoint.baseValue = setup.hitPoint;
    record->dataArmor.baseValue = setup.armor;
    record->dataAttack.baseValue = setup.attack;
    record->dataMovementSpeed.baseValue = setup.speed;
    record->attackSpeed = setup.attackSpeed;
    record->multiHits = setup.multiHits;
    record->zombieSize = setup.size;
    auto* zombie = root->AddComponent<Body>();
    if (setup.withAI) {
        auto* ai = root->AddComponent<Brain>();
        ai->idleTimeTicks = {2, 2};
        ai->targetScanRange = setup.scanRange;
    }
    engine::SceneObject* skeleton = world.CreateObject("Skeleton", root);
    skeleton->AddComponent<engine::SkeletonAnimator>(ZombieSkeleton());
    skeleton->AddComponent<engine::MeshDrawable>();
    world.CreateObject("BoxBody", skeleton)
        ->AddComponent<engine::ColliderBox>(engine::ColliderBoxDef{
            .size = {0.4f, 1.0f}, .offset = {0.0f, 0.5f}, .trigger = true});
    engine::SceneObject* contact = world.CreateObject("BoxContact", root);
    contact->SetLayer(engine::PhysicsLayers::ACTOR);
    contact->AddComponent<engine::ColliderBox>(
        engine::ColliderBoxDef{.size = {0.4f, 0.3f}, .trigger = true});
    engine::SceneObject* melee = world.CreateObject("BoxMelee", root);
    melee->SetLocalPosition(setup.meleeOffset);
    melee->AddComponent<engine::ColliderBox>(
        engine::ColliderBoxDef{.size = {0.6f, 0.4f}, .trigger = true});
    world.CreateObject("Shadow", root)->AddComponent<engine::SpriteDrawable>();
    world.CreateObject("Abilities", root);
    engine::SceneObject* sounds = world.CreateObject("Sounds", root);
    world.CreateObject("Idle", sounds)->AddComponent<engine::AudioSource>();
    world.CreateObject("Death", sounds)->AddComponent<engine::AudioSource>();
    for (int i = 1; i <= setup.hitSounds; ++i) {
        world.CreateObject("Hit" + std::to_string(i), sounds)->AddComponent<engine::AudioSource>();
    }
    for (int i = 1; i <= setup.wallSounds; ++i) {
        world.CreateObject("HitWall" + std::to_string(i), sounds)
            ->AddComponent<engine::AudioSource>();
    }
    return zombie;
}

// A zombie of the base class that names its animations as the first kind does, so tests of
// the base see real animation names.
class PlainZombie : public game::ZombieBehaviour {
public:
    PlainZombie() {
        animIdle = "idle1";
        animStunned = "stun";
        animMove = "walk1";
        animDeath = "death1";
        animAttack = "attack1";
    }
    using game::ZombieBehaviour::UpdateAbility;
    std::string AnimationOn(int track) const {
        const engine::TrackPlayback* entry = Tracks()->Current(track);
        if (entry == nullptr) {
            return "-";
        }
        return entry->IsFadeOut() ? "fade" : entry->AnimationName();
    }
    const std::string& AttackAnimation() const { return animAttack; }
    const std::string& MoveAnimation() const { return animMove; }
    const std::string& IdleAnimation() const { return animIdle; }
    const std::string& DeathAnimation() const { return animDeath; }
    const std::string& StunnedAnimation() const { return animStunned; }
    uint8_t CastingTransition() const { return castingTransition; }
};

// A target of the zombie's blows: a plain unit record and actor with a contact box, standing
// where the test puts it. It counts the damage it takes.
class Dummy : public game::ActorBehaviour {
public:
    void Construct() override {
        ActorBehaviour::Construct();
        attribute = Owner()->FindComponent<game::ActorAttribute>();
        if (engine::SceneObject* box = Owner()->FindChild("BoxContact")) {
            cldContact = box->FindComponent<engine::Collider>();
        }
        AddEventHandler("TakeDamage", Handler::Bind(this, &Dummy::OnHit));
    }
    bool IsAlive() const override { return alive; }
    bool BlockPathing() const override { return alive; }
    void OnHit(game::ActorEventData& data) {
        taken.push_back(static_cast<game::ActorDamageEventData&>(data).Damage());
    }
    bool alive = true;
    std::vector<float> taken;
};

inline Dummy* MakeDummy(engine::World& world, const std::string& name, Vec3 position,
                        game::TargetCategory::FLAGS kind = game::TargetCategory::FLAGS::GROUND,
                        engine::Vec2 size = {0.4f, 0.3f}) {
    engine::SceneObject* root = world.CreateObject(name);
    root->SetLocalPosition(position);
    auto* record = root->AddComponent<game::UnitAttribute>();
    record->ownerId = "player-1";
    record->targetFlag = kind;
    record->level = 3;
    auto* dummy = root->AddComponent<Dummy>();
    engine::SceneObject* contact = world.CreateObject("BoxContact", root);
    contact->SetLayer(engine::PhysicsLayers::ACTOR);
    contact->AddComponent<engine::ColliderBox>(engine::ColliderBoxDef{.size = size, .trigger = true});
    return dummy;
}

// Writes down the global events with the first payload of each.
struct GlobalLog {
    explicit GlobalLog(engine::World& world) {
        events = world.CreateObject("Events")->AddComponent<game::GlobalEventBehaviour>();
    }
    void Listen(const std::string& name) {
        events->AddEventHandler(name,
                                game::GlobalEventBehaviour::Handler::Bind(this, &GlobalLog::OnEvent));
    }
    void OnEvent(game::GlobalEventData& data) {
        seen.push_back(data.EventName());
        payloads.push_back(data.Data());
    }
    int Count(const std::string& name) const {
        return static_cast<int>(std::count(seen.begin(), seen.end(), name));
    }
    game::GlobalEventBehaviour* events = nullptr;
    std::vector<std::string> seen;
    std::vector<std::vector<game::EventValue>> payloads;
};

// The usual test stage: fixed frames, the hit queries and physics of the world, the global
// events written down.
class ZombieTest : public testing::Test {
protected:
    void SetUp() override {
        game::ActorHelpers::Init();
        world.Time().SetFixedStep(FRAME);
        for (const char* name : {"DealtDamage", "RestoreDamage", "Death", "Removed"}) {
            log.Listen(name);
        }
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            world.Step();
        }
    }
    // A zombie made, constructed and ready (two steps), at full health and idle.
    template <class Body = PlainZombie, class Brain = game::ZombieAIBehaviour>
    Body* Ready(const ZombieSetup& setup = {}) {
        Body* made = MakeZombie<Body, Brain>(world, setup);
        Frames(2);
        EXPECT_TRUE(made->Ready());
        if (!setup.withAI) {
            made->RefreshStatus();
            made->Idle();
        }
        return made;
    }
    static float Hp(const game::ZombieBehaviour* z) { return z->ZombieRecord()->hitPoint; }

    engine::World world;
    engine::PhysicsWorld2D physics{world};
    GlobalLog log{world};
};

}  // namespace zombie_test
