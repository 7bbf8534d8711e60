#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/object/Ref.h"
#include "game/battle/EnemyRoster.h"
#include "game/core/BehaviourBase.h"

namespace engine {
template <class T>
class FieldList;
class SceneObject;
}  // namespace engine

namespace game {

class ActorAbilityBehaviour;
class BuildingBehaviour;
class HeroBehaviour;
class ZombieBehaviour;

// A computer player for the headless battle. It plays only through what a person's input
// produces: the stick's walk and its release, the ability buttons' cast requests and the weapon
// step of the keyboard, so the battle runs through the same code as when a person plays.
//
// Its plan: keep the hero at his post behind the wall on the lane of the zombie nearest it,
// hold the shotgun when zombies crowd the wall and the pistol otherwise, go after a zombie that
// got past him, mend a damaged segment while no zombie is near the wall (a click on its repair
// button), heal below half health, slam and taunt when zombies are on him, and spend the
// grenade and the adrenaline rush on crowds.
class AutoplayPlayer : public BehaviourBase {
public:
    static constexpr float LANE_TOLERANCE = 0.2f;
    static constexpr float POST_TOLERANCE = 0.2f;
    // His post behind the wall, where the battle puts him.
    static constexpr float POST_X = -6.25f;
    // A zombie less than this ahead of him (or behind him) has got past his guns' line.
    static constexpr float BEHIND_MARGIN = 0.5f;
    // How far left of such a zombie he goes to shoot it.
    static constexpr float BEHIND_DISTANCE = 2.0f;
    // A segment below this share is worth a repair, while no zombie is this near the wall.
    static constexpr float REPAIR_BELOW = 0.75f;
    static constexpr float REPAIR_CLEAR_REACH = 5.0f;
    // Where he stands to repair: this far left of the segment's centre (its footprint reaches
    // 0.32 to the left, and the repair button shows within 0.25 of it).
    static constexpr float REPAIR_STAND = 0.42f;
    static constexpr float REPAIR_TOLERANCE = 0.08f;
    static constexpr float CROWD_REACH = 4.0f;
    // How many zombies ahead the survey of the field starts fetching one.
    static constexpr size_t SURVEY_AHEAD = 8;
    static constexpr float HEAL_BELOW = 0.5f;
    // Zombies this near him are on him: time for the taunt.
    static constexpr float TAUNT_REACH = 1.0f;
    static constexpr int32_t PISTOL = 0;
    static constexpr int32_t SHOTGUN = 2;

    // Nothing authored.
    static void DescribeFields(engine::FieldList<AutoplayPlayer>& f);

    AutoplayPlayer();

    // Without the abilities he only walks, shoots, switches weapons and repairs: the measure of
    // what the abilities are worth.
    void SetUseAbilities(bool use) { useAbilities_ = use; }

protected:
    void Tick() override;

private:
    // Room for the zombies of the busiest wave, so the frames of a battle allocate nothing.
    static constexpr size_t FIELD_RESERVE = 256;

    struct Look {
        ZombieBehaviour* nearest = nullptr;
        ZombieBehaviour* behind = nullptr;
        bool wallUnderAttack = false;
        int32_t nearWall = 0;
        int32_t alive = 0;
    };
    // A zombie on the field as this frame found it.
    struct Sighting {
        ZombieBehaviour* zombie = nullptr;
        engine::Vec3 position;
        bool ready = false;
        bool alive = false;
    };
    // Notes every zombie once a frame, for the looks below to share.
    void SurveyField();
    static void FetchAhead(const ZombieBehaviour& zombie);
    Look LookAtField(const HeroBehaviour& hero) const;
    bool WallUnderAttack() const;
    BuildingBehaviour* SegmentToRepair() const;
    engine::Vec2 Goal(const HeroBehaviour& hero, const Look& look);
    void Walk(const HeroBehaviour& hero, const Look& look);
    void Repair(HeroBehaviour& hero);
    void ChooseWeapon(const HeroBehaviour& hero, const Look& look);
    void UseAbilities(HeroBehaviour& hero, const Look& look);
    // Living zombies within a box of half-sizes `alongX` by `acrossY` around him.
    int32_t ZombiesWithin(const HeroBehaviour& hero, float alongX, float acrossY) const;
    // The ability button's request, as a tap (instant) or a drag onto the ground (area).
    void Press(const ActorAbilityBehaviour* ability, bool atPoint, float x, float y) const;
    static bool Usable(const ActorAbilityBehaviour* ability);

    engine::Ref<BuildingBehaviour> repairing_;
    bool useAbilities_ = true;
    bool walking_ = false;
    float walkAngle_ = 0.0f;
    std::vector<Sighting> field_;
    EnemyRoster roster_;
};

}  // namespace game
