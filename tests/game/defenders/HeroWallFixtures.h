/*
 * Builds the actors that hero and wall tests run against, in a world the test passes in: a hero
 * with skeleton, boxes, weapons, abilities and sounds, and a wall segment with its pictures. The
 * setup structs hold the values a test varies; MakeHero writes them into the attribute record and
 * hands each weapon setup to AddWeapon, whose animation names have to exist in the skeleton text.
 * AddAbility needs a hero whose "Abilities" node is already there, so it comes after MakeHero.
 * GlobalLog records only the events it has been told to listen for, so Listen comes before the
 * step that raises them.
 */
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
#include "engine/render/SkeletonPicture.h"
#include "engine/render/SpriteDrawable.h"
#include "engine/scene/World.h"
#include "game/abilities/ActorAbilityBehaviour.h"
#include "game/abilities/WeaponReloadAbilityBehaviour.h"
#include "game/actor/ActorHelpers.h"
#include "game/actor/BuildingAttribute.h"
#include "game/actor/HeroAttribute.h"
#include "game/core/ActorDamageEventData.h"
#include "game/core/GlobalEventBehaviour.h"
#include "game/defenders/BuildingBehaviour.h"
#include "game/defenders/HeroBehaviour.h"
#include "game/defenders/WeaponAttribute.h"

namespace hero_wall_test {

using STATE = game::UnitBehaviour::STATE;
using engine::Vec3;

// Frames of 1/8 s keep animation times exact in binary.
constexpr float FRAME = 0.125f;

// The hero's skeleton as the game's code asks for it: aim, muzzle, skill and chest bones; a
// skin per weapon; body animations and, per weapon, attack (cue at 0.25 s of 0.5 s), running
// attack and a reload of 1 s. The smg's attack (1 s) is longer than its shot interval.
inline constexpr const char* HERO_SKELETON = R"({
  "bones": [
    { "name": "root" },
    { "name": "body", "parent": "root", "position": [0, 0.6] },
    { "name": "ref_chest", "parent": "body", "position": [0, 0.3] },
    { "name": "dieukhien", "parent": "body", "position": [0.1, 0.3] },
    { "name": "eff_dieukhien", "parent": "body", "position": [0.1, 0.3] },
    { "name": "pistol_off_fire", "parent": "dieukhien", "position": [0.5, 0] },
    { "name": "smg_off_fire", "parent": "dieukhien", "position": [0.7, 0] },
    { "name": "off_skill", "parent": "body", "position": [0, 0.8] }
  ],
  "slots": [ { "name": "torso", "bone": "body", "attachment": "torso" },
             { "name": "gun", "bone": "dieukhien", "attachment": "gun" } ],
  "skins": [
    { "name": "default", "attachments": [
      { "slot": "torso", "name": "torso", "shape": "rectangle", "size": [0.3, 0.6] } ] },
    { "name": "pistol", "attachments": [
      { "slot": "gun", "name": "gun", "shape": "rectangle", "size": [0.3, 0.1] } ] },
    { "name": "smg", "attachments": [
      { "slot": "gun", "name": "gun", "shape": "rectangle", "size": [0.6, 0.1] } ] },
    { "name": "melee", "attachments": [
      { "slot": "gun", "name": "gun", "shape": "rectangle", "size": [0.1, 0.8] } ] }
  ],
  "animations": [
    { "name": "idle_1", "duration": 1 },
    { "name": "stun", "duration": 1 },
    { "name": "dead", "duration": 0.5 },
    { "name": "victory", "duration": 1 },
    { "name": "walk_shoot", "duration": 0.5 },
    { "name": "walk_back_shoot", "duration": 0.5 },
    { "name": "cast", "duration": 0.5 },
    { "name": "pistol_attack_1", "duration": 0.5, "cues": [ { "name": "attack_point", "time": 0.25 } ] },
    { "name": "pistol_attack_run", "duration": 0.5, "cues": [ { "name": "attack_point", "time": 0.25 } ] },
    { "name": "pistol_reload", "duration": 1 },
    { "name": "smg_attack_1", "duration": 1, "cues": [ { "name": "attack_point", "time": 0.5 } ] },
    { "name": "smg_attack_run", "duration": 1, "cues": [ { "name": "attack_point", "time": 0.5 } ] },
    { "name": "smg_reload", "duration": 1 },
    { "name": "melee_attack_1", "duration": 0.5, "cues": [ { "name": "attack_point", "time": 0.25 } ] },
    { "name": "melee_attack_run", "duration": 0.5, "cues": [ { "name": "attack_point", "time": 0.25 } ] },
    { "name": "melee_reload", "duration": 1 }
  ]
})";

// Parses the text again on each call, so two heroes do not share a model. A parse error fails the
// test with the loader's message but does not stop it: the null model is still returned to the
// caller.
inline std::shared_ptr<const engine::SkeletonModel> HeroSkeleton() {
    std::string error;
    auto model = engine::SkeletonLoader::LoadText(HERO_SKELETON, "hero", error);
    EXPECT_NE(model, nullptr) << error;
    return model;
}

// A weapon of a test: its skin names its animations.
struct WeaponSetup {
    // Has to be a skin of HERO_SKELETON that also prefixes its animations: "pistol", "smg" or
    // "melee". Another name would ask for animations the skeleton does not have.
    std::string skin = "pistol";
    float attackSpeed = 2.0f;
    uint8_t ammoTotal = 6;
    float reloadTime = 2.0f;
    float attackRange = 8.0f;
};

// The defaults give one pistol and a reload ability. Assigning `weapons` replaces that pistol
// rather than adding to it, so a hero with two weapons has to list both, and an empty list leaves
// the "Weapons" node without children.
struct HeroSetup {
    float hitPoint = 500.0f;
    float armor = 0.0f;
    float attackPower = 0.0f;
    std::vector<WeaponSetup> weapons{WeaponSetup{}};
    bool withReload = true;
    Vec3 position{};
};

// The skin names the node as well as the animations: "smg" gives a node "smg" with "smg_attack_1",
// "smg_attack_run" and "smg_reload". Two setups with the same skin therefore make siblings of the
// same name, which a lookup by name cannot tell apart.
inline game::WeaponAttribute* AddWeapon(engine::World& world, engine::SceneObject* weapons,
                                        const WeaponSetup& setup) {
    engine::SceneObject* node = world.CreateObject(setup.skin, weapons);
    auto* weapon = node->AddComponent<game::WeaponAttribute>();
    weapon->skeletonSkin = setup.skin;
    weapon->animAttack = {setup.skin + "_attack_1"};
    weapon->animAttackRun = {setup.skin + "_attack_run"};
    weapon->animReload = setup.skin + "_reload";
    weapon->attackSpeed = setup.attackSpeed;
    weapon->ammoTotal = setup.ammoTotal;
    weapon->reloadTime = setup.reloadTime;
    weapon->attackRange = setup.attackRange;
    // Damage and width are the same for each weapon built here; a test that needs other values
    // sets them through the returned pointer.
    weapon->attackDamage = {10.0f, 20.0f};
    weapon->attackWidth = 0.6f;
    return weapon;
}

// A hero as his template builds him: record and behaviour on the root, the animated skeleton
// with its body box, a contact box on the actor layer, the weapons, the reload and a repair
// ability, and his sounds. Construct runs on the next Step; he is ready one Step later.
inline game::HeroBehaviour* MakeHero(engine::World& world, const HeroSetup& setup = {}) {
    engine::SceneObject* root = world.CreateObject("Hero");
    root->SetLocalPosition(setup.position);
    // The record is filled in before the world steps, so the values are in place when Construct
    // runs. Changing a base value after that step tests something else than a hero built with it.
    auto* record = root->AddComponent<game::HeroAttribute>();
    record->ownerId = "player-1";
    record->targetFlag = game::TargetCategory::FLAGS::GROUND;
    record->level = 1;
    record->dataHitpoint.baseValue = setup.hitPoint;
    record->dataArmor.baseValue = setup.armor;
    record->dataAttack.baseValue = setup.attackPower;
    record->dataMovementSpeed.baseValue = 2.0f;
    auto* hero = root->AddComponent<game::HeroBehaviour>();
    engine::SceneObject* skeleton = world.CreateObject("Skeleton", root);
    skeleton->AddComponent<engine::SkeletonAnimator>(HeroSkeleton());
    skeleton->AddComponent<engine::MeshDrawable>();
    // The offset is half the height: a box centred on it spans 0 to 1.2 above the skeleton's node,
    // so the body stands on the hero's position instead of reaching below it.
    world.CreateObject("BoxBody", skeleton)->AddComponent<engine::ColliderBox>(
        engine::ColliderBoxDef{.size = {0.4f, 1.2f}, .offset = {0.0f, 0.6f}, .trigger = true});
    engine::SceneObject* contact = world.CreateObject("BoxContact", root);
    // Only the contact box is put on the actor layer; the body box above keeps the layer its
    // object was created with.
    contact->SetLayer(engine::PhysicsLayers::ACTOR);
    contact->AddComponent<engine::ColliderBox>(
        engine::ColliderBoxDef{.size = {0.4f, 0.3f}, .trigger = true});
    world.CreateObject("Shadow", root)->AddComponent<engine::SpriteDrawable>();
    engine::SceneObject* weapons = world.CreateObject("Weapons", root);
    // Nodes are created in the order of the list, so the order of `setup.weapons` is the order of
    // the children under "Weapons".
    for (const WeaponSetup& w : setup.weapons) {
        AddWeapon(world, weapons, w);
    }
    // Made even when there is no reload, because AddAbility looks this node up by name and uses it
    // as the parent of its own.
    engine::SceneObject* abilities = world.CreateObject("Abilities", root);
    if (setup.withReload) {
        engine::SceneObject* reload = world.CreateObject("Reload", abilities);
        auto* ability = reload->AddComponent<game::WeaponReloadAbilityBehaviour>();
        ability->castingTime = game::ActorAbilityBehaviour::CAST_AT_ONCE;
        reload->AddComponent<engine::AudioSource>();
    }
    // Each sound is a bare source under its own name, with no clip assigned here. Code that looks
    // a sound up by one of these names finds a node, and a test can look at the same source
    // afterwards.
    engine::SceneObject* sounds = world.CreateObject("Sounds", root);
    for (const char* name : {"Death", "ChangeWeapon", "Fire1", "Fire2", "Melee1"}) {
        world.CreateObject(name, sounds)->AddComponent<engine::AudioSource>();
    }
    return hero;
}

// An ability standing in for the hero's skills: it counts its casts.
class CountingAbility : public game::ActorAbilityBehaviour {
public:
    // Does not call the base class, so a cast has no effect beyond the count.
    void Cast() override { ++casts; }
    void CastTarget(game::ActorBehaviour* target) override {
        ++casts;
        lastTarget = target;
    }
    // Sums both kinds of cast; a test that must tell them apart looks at `lastTarget` too.
    int casts = 0;
    // Written by CastTarget alone. A later Cast leaves it as it was, so it can name the target of
    // an earlier cast. It does not own the actor.
    game::ActorBehaviour* lastTarget = nullptr;
};

// The hero must have an "Abilities" child, as MakeHero gives him. The casting time is left to the
// caller, while the cooldown is fixed at 5 s, or 40 frames of FRAME.
inline CountingAbility* AddAbility(engine::World& world, game::HeroBehaviour* hero,
                                   const std::string& name, float castingTime) {
    engine::SceneObject* node = world.CreateObject(name, hero->Owner()->FindChild("Abilities"));
    auto* ability = node->AddComponent<CountingAbility>();
    ability->castingTime = castingTime;
    ability->castType = game::ActorAbilityBehaviour::CAST_TYPE::UNIT_TARGET;
    ability->cooldown = 5.0f;
    return ability;
}

// A wall segment with a plain sprite model whose three pictures are told apart by name.
// With a skeleton model the picture is a SkeletonPicture of it instead.
inline game::BuildingBehaviour* MakeWall(
    engine::World& world, float hitPoint = 100.0f, Vec3 position = {},
    std::shared_ptr<const engine::SkeletonModel> pictureModel = nullptr) {
    engine::SceneObject* root = world.CreateObject("Wall");
    root->SetLocalPosition(position);
    auto* record = root->AddComponent<game::BuildingAttribute>();
    record->ownerId = "player-1";
    record->targetFlag = game::TargetCategory::FLAGS::BUILDING;
    record->level = 1;
    record->dataHitpoint.baseValue = hitPoint;
    // The order matters: the pictures land at index 0, 1 and 2, from whole to broken. They are
    // added for a skeleton model as well, so the record looks the same in both variants.
    for (const char* name : {"whole", "damaged", "broken"}) {
        auto sprite = std::make_shared<engine::ShapeSprite>();
        sprite->name = name;
        record->spriteState.push_back(sprite);
    }
    auto* wall = root->AddComponent<game::BuildingBehaviour>();
    engine::SceneObject* sprite = world.CreateObject("Sprite", root);
    // Both variants put their drawable on the same "Sprite" child, so the tree has the same shape
    // whichever picture the wall uses.
    if (pictureModel != nullptr) {
        sprite->AddComponent<engine::SkeletonPicture>(pictureModel);
    } else {
        sprite->AddComponent<engine::SpriteDrawable>();
    }
    world.CreateObject("Shadow", root)->AddComponent<engine::SpriteDrawable>();
    engine::SceneObject* contact = world.CreateObject("BoxContact", root);
    contact->SetLayer(engine::PhysicsLayers::ACTOR);
    contact->AddComponent<engine::ColliderBox>(
        engine::ColliderBoxDef{.size = {0.6f, 3.0f}, .trigger = true});
    engine::SceneObject* others = world.CreateObject("Others", root);
    world.CreateObject("Repair", others);
    return wall;
}

// Writes down the global events the defenders raise, with the payload of each.
struct GlobalLog {
    // Creates the "Events" object itself, so a world that already has one would end up with two.
    explicit GlobalLog(engine::World& world) {
        events = world.CreateObject("Events")->AddComponent<game::GlobalEventBehaviour>();
    }
    void Listen(const std::string& name) {
        // The handler is bound to this very object. The log must stay where it is and outlive the
        // world's further steps; a copy made after Listen would receive nothing, as events would
        // still go to the first one.
        events->AddEventHandler(name,
                                game::GlobalEventBehaviour::Handler::Bind(this, &GlobalLog::OnEvent));
    }
    void OnEvent(game::GlobalEventData& data) {
        // Name and payload are pushed together, so index i means the same event in both lists.
        // Changes relies on that when it finds a name in one and reads the values from the other.
        seen.push_back(data.EventName());
        payloads.push_back(data.Data());
    }
    // A name that was never passed to Listen counts 0 even if the event was raised, so a check for
    // 0 proves something only after Listen.
    int Count(const std::string& name) const {
        return static_cast<int>(std::count(seen.begin(), seen.end(), name));
    }
    // The payloads of the "AttributeChange" events with this code, oldest first.
    std::vector<std::vector<game::EventValue>> Changes(int32_t code) const {
        std::vector<std::vector<game::EventValue>> found;
        for (size_t i = 0; i < seen.size(); ++i) {
            // The code is the second value of the payload. The size is tested first, so an event
            // with fewer than two values is passed over instead of being read past its end.
            if (seen[i] == "AttributeChange" && payloads[i].size() > 1 &&
                payloads[i][1].AsInt() == code) {
                found.push_back(payloads[i]);
            }
        }
        return found;
    }
    game::GlobalEventBehaviour* events = nullptr;
    std::vector<std::string> seen;
    std::vector<std::vector<game::EventValue>> payloads;
};

// Saves the tests from spelling out the factory. The record is shared, so a handler can keep it
// after the test has let go of its own pointer.
inline std::shared_ptr<game::ActorDamageEventData> Hit(game::ActorBehaviour* source,
                                                       game::ActorBehaviour* target,
                                                       float damage) {
    return game::ActorDamageEventData::CreateAttack(source, target, damage);
}

}  // namespace hero_wall_test
