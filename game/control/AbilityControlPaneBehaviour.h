#pragma once

#include <array>
#include <span>
#include <string>

#include "engine/math/Vec3.h"
#include "engine/object/Ref.h"
#include "game/core/GameConstants.h"
#include "game/core/OneArgEvent.h"
#include "game/core/Singleton.h"

namespace engine {
template <class T>
class FieldList;
}  // namespace engine

namespace game {

class ActorAbilityBehaviour;
class ActorBehaviour;
class AbilityItemBehaviour;

// The row of ability buttons and the targeting overlay they share. Its children are the
// buttons, in display order (at most SLOT_COUNT); cast requests from the buttons go to the
// subscribers (the player manager). The battle controller attaches the hero's abilities in
// slot order once he is ready.
class AbilityControlPaneBehaviour : public Singleton<AbilityControlPaneBehaviour> {
public:
    static constexpr size_t SLOT_COUNT = 7;

    // A cast request. The buttons never fill targetActor.
    struct AbilityControlEventData {
        std::string abilityId;
        GameConstants::ABILITY_CAST_TYPE type = GameConstants::ABILITY_CAST_TYPE::INSTANT;
        engine::Ref<ActorBehaviour> targetActor;
        engine::Vec3 targetLocation{0.0f, 0.0f, 0.0f};
    };
    using Handler = EventHandler<const AbilityControlEventData&>;

    // Data fields: "paneTargetOverlay" (the overlay panel with "PointTarget" and
    // "AreaTarget").
    static void DescribeFields(engine::FieldList<AbilityControlPaneBehaviour>& f);

    void AddHandler(Handler handler) { events.AddListener(handler); }
    void RemoveHandler(Handler handler) { events.RemoveListener(handler); }
    void Disptach(const AbilityControlEventData& evt) { events.Invoke(evt); }
    // Gives abis[i] to button i: missing abilities and missing buttons are skipped, abilities
    // beyond the buttons are ignored.
    void Attach(std::span<ActorAbilityBehaviour* const> abis);

    OneArgEvent<const AbilityControlEventData&> events;
    engine::Ref<engine::SceneObject> paneTargetOverlay;
    std::array<engine::Ref<AbilityItemBehaviour>, SLOT_COUNT> skills;

protected:
    void Construct() override;
};

}  // namespace game
