#pragma once

#include <vector>

#include "engine/object/Ref.h"
#include "game/core/BehaviourBase.h"

namespace engine {
class Input;
class SceneObject;
}  // namespace engine

namespace game {

class BuildingBehaviour;
class GlobalEventData;
class HeroBehaviour;

// Drives the defenders' sandbox: readies the hero as a battle would (level 20, first weapon,
// full status) and the three wall segments (whole, damaged, broken, to show each picture),
// keeps the hero firing to the right, turns keys into orders and shows a floating number for
// every hit. Keys: Q/E step the weapon, 1-4 pick one, R reloads, arrows or WASD walk. Until
// the first key press the weapons take turns on their own, so runs without a keyboard (a
// screenshot after some frames) show each of them.
class DefendersSandboxControl : public BehaviourBase {
public:
    // Seconds each weapon keeps the hand while nobody presses a key.
    static constexpr float DEMO_WEAPON_TIME = 3.0f;
    static constexpr int HERO_LEVEL = 20;
    // Health shares the second and third wall segments start with.
    static constexpr float DAMAGED_START = 0.45f;
    static constexpr float BROKEN_START = 0.2f;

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

    bool started_ = false;
    bool demo_ = true;
    float demoTimer_ = 0.0f;
};

}  // namespace game
