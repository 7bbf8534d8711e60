#pragma once

#include <cstddef>

#include "engine/object/Ref.h"
#include "game/abilities/ActorAbilityBehaviour.h"
#include "game/core/BehaviourBase.h"

namespace engine {
class Input;
template <class T>
class FieldList;
}  // namespace engine

namespace game {

class GlobalEventData;
class HeroBehaviour;
class HUDManagerBehaviour;

// An ability of the HUD stage standing in for the hero's real skills and items: casting
// starts its cooldown and spends a charge, so the buttons' masks and counts run live.
class SandboxAbility : public ActorAbilityBehaviour {
public:
    void Cast() override { Spend(); }
    void CastTarget(ActorBehaviour*) override { Spend(); }
    void CastGround(engine::Vec3) override { Spend(); }

private:
    void Spend();
};

// Drives the HUD stage as the battle would: readies the hero (level 20, first weapon, full
// status), gives the pane his seven abilities, forwards his reports to the HUD (hit points,
// bullets, weapon, jump button, buffs), runs the clock and opens the game-over dialog when he
// dies. Sandbox keys: G toggles the game-over dialog, F the victory dialog. Until a key is
// pressed the stage presses two buttons once (a cooldown runs, a charge is spent), lights one
// buff icon after another and hands the hero his weapons in turn, so a screenshot after some
// frames shows them.
class HUDSandboxControl : public BehaviourBase {
public:
    static constexpr int HERO_LEVEL = 20;
    static constexpr float DEMO_STEP = 2.0f;

    static void DescribeFields(engine::FieldList<HUDSandboxControl>& f);

    void OnAttributeChange(GlobalEventData& data);
    void OnDeath(GlobalEventData& data);

    engine::Ref<HeroBehaviour> hero;
    engine::Ref<HUDManagerBehaviour> hud;

protected:
    void Construct() override;
    void Destruct() override;
    void Tick() override;

private:
    void StartBattle();
    void ReadKeys(const engine::Input& input);
    void RunDemo();
    void PressDemoButtons();
    void ShowClock();

    bool started_ = false;
    bool demo_ = true;
    float timePlayed_ = 0.0f;
    float demoTimer_ = 0.0f;
    size_t demoStep_ = 0;
    int shownSecond_ = -1;
};

}  // namespace game
