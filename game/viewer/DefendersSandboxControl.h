#pragma once

#include <vector>

#include "engine/object/Ref.h"
#include "game/core/BehaviourBase.h"

namespace engine {
class Input;
class SceneObject;
}  // namespace engine

namespace game {

class ActorAbilityBehaviour;
class BuildingBehaviour;
class GlobalEventData;
class HeroBehaviour;

// Drives the defenders' sandbox: readies the hero as a battle would (level 20, first weapon,
// full status) and the three wall segments (whole, damaged, broken, to show each picture),
// keeps the hero firing to the right, turns keys into orders and shows a floating number for
// every hit. Keys: Q/E step the weapon, 1-4 pick one, R reloads, arrows or WASD walk; G throws
// a grenade ahead, H uses the syringe, J jumps the wall segment beside him, F repairs it, T
// taunts, Y rushes, U slams. Until the first key press the weapons take turns on their own
// and the hero casts his abilities one after another (DEMO_CASTS), so runs without a keyboard
// (a screenshot after some frames) show each of them.
class DefendersSandboxControl : public BehaviourBase {
public:
    // Seconds each weapon keeps the hand while nobody presses a key.
    static constexpr float DEMO_WEAPON_TIME = 3.0f;
    static constexpr int HERO_LEVEL = 20;
    // Health shares the second and third wall segments start with.
    static constexpr float DAMAGED_START = 0.45f;
    static constexpr float BROKEN_START = 0.2f;
    // How far ahead of the hero a grenade is aimed.
    static constexpr float GRENADE_AHEAD = 4.5f;
    // What the hero casts on his own until a key is pressed, and when (seconds after the
    // start): the grenade first, so that it is in the air about 1.8 s in, the slam's blow at
    // about 3.5 s.
    struct DemoCast {
        float at;
        char key;
    };
    static constexpr DemoCast DEMO_CASTS[] = {
        {1.0f, 'G'}, {3.0f, 'U'}, {5.0f, 'T'}, {7.0f, 'Y'}, {9.0f, 'H'}};

    engine::Ref<HeroBehaviour> hero;
    std::vector<engine::Ref<BuildingBehaviour>> walls;
    // The floating number's template.
    engine::Ref<engine::SceneObject> floatingText;

    void OnDealtDamage(GlobalEventData& data);
    bool DemoRunning() const { return demo_; }

protected:
    void Construct() override;
    void Tick() override;
    void Destruct() override;

private:
    void StartBattle();
    void ReadKeys(const engine::Input& input);
    void Walk(const engine::Input& input);
    void ReadAbilityKeys(const engine::Input& input);
    void RunDemoCasts();
    // Casts the ability of a key (one of G, H, J, F, T, Y, U) when it can be cast.
    void CastByKey(char key);
    bool CanCast(const ActorAbilityBehaviour* ability) const;
    ActorAbilityBehaviour* AbilityAt(const char* path) const;
    // The wall segment the hero stands against, or null.
    BuildingBehaviour* WallBeside() const;

    bool started_ = false;
    bool demo_ = true;
    float demoTimer_ = 0.0f;
    float demoClock_ = 0.0f;
    size_t demoCast_ = 0;
};

}  // namespace game
