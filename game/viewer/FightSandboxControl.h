#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/object/Ref.h"
#include "game/core/BehaviourBase.h"

namespace game {

class ActorEventData;
class BuildingBehaviour;
class GlobalEventData;
class HeroBehaviour;
class ZombieBehaviour;

// What happened in a fight, counted as it happens.
struct FightTally {
    // Zombies whose death animation ended, by kind (the name of the template's root).
    std::map<std::string, int> kills;
    float wallDamage = 0.0f;
    float heroDamage = 0.0f;
    float zombieDamage = 0.0f;
    // Statuses put on and taken off the hero and the zombies, by buff id ("ST03", ...).
    std::map<std::string, int> applied;
    std::map<std::string, int> removed;
    // The part of `applied` put on the hero.
    std::map<std::string, int> appliedOnHero;
    // Abilities the zombies cast (the cast went through), by ability id.
    std::map<std::string, int> casts;
    // The first frame at which a zombie carried a stun, and at which a rock was in the air.
    int firstStunFrame = -1;
    int firstRockFrame = -1;
    int frames = 0;
};

// Runs the fight sandbox: readies the hero (level 20, first weapon, full status) and the
// wall, and stands in for the player: the hero keeps firing to the right and steps up or down
// to the lane of the zombie nearest the wall. Until the hero's own skills exist, the stage
// stuns the zombie nearest the wall once, at STUN_TIME, so a stunned zombie can be seen.
// Counts kills, damage, statuses and casts.
class FightSandboxControl : public BehaviourBase {
public:
    static constexpr int HERO_LEVEL = 20;
    // The hero stops stepping once this close to the aimed lane.
    static constexpr float LANE_TOLERANCE = 0.06f;
    static constexpr float STUN_TIME = 6.0f;
    static constexpr uint8_t STUN_LEVEL = 2;

    engine::Ref<HeroBehaviour> hero;
    std::vector<engine::Ref<BuildingBehaviour>> walls;
    std::vector<engine::Ref<ZombieBehaviour>> zombies;
    engine::Ref<engine::SceneObject> floatingText;

    const FightTally& Tally() const { return tally_; }
    // Zombies not yet dead.
    int ZombiesLeft() const;

    void OnDealtDamage(GlobalEventData& data);
    void OnDeath(GlobalEventData& data);
    void OnStatusApply(ActorEventData& data);
    void OnStatusDeapply(ActorEventData& data);
    void OnCastAbility(ActorEventData& data);

protected:
    void Construct() override;
    void Tick() override;
    void Destruct() override;

private:
    void StartBattle();
    void Drive(HeroBehaviour& h);
    ZombieBehaviour* NearestZombie() const;
    void Watch();
    void ShowNumber(const ActorEventData& record);

    bool started_ = false;
    bool stunShown_ = false;
    FightTally tally_;
};

}  // namespace game
