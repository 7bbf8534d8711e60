#pragma once

#include <cstdint>

#include "engine/object/Ref.h"
#include "game/actor/ActorBehaviour.h"

namespace engine {
class Drawable;
template <class T>
class FieldList;
}  // namespace engine

namespace game {

class BuildingAttribute;
class HeroBehaviour;

// The wall segment between the hero and the zombies. It has no skeleton: a picture that
// changes with the damage taken (intact, damaged, heavily damaged), a shadow, a contact
// collider the zombies strike, and a repair button shown while the hero stands on its near
// (left) side and it is damaged. It absorbs a fixed 60 % of the armour share of each hit,
// fades out when destroyed and stays in place, invisible and no longer blocking, until the
// battle restores it with RefreshStatus.
//
// Expected children, from the wall's template: "Sprite" (the picture: a SkeletonPicture
// showing one skin per damage state, or a plain sprite), "Shadow", "BoxContact" (collider),
// "Others/Repair" (the button).
class BuildingBehaviour : public ActorBehaviour {
public:
    enum class STATE : uint8_t { NONE = 0, CONSTRUCT = 1, IDLE = 2, DEATH = 3, REMOVE = 4 };

    // Share of the armour ratio the wall always absorbs.
    static constexpr float ARMOR_ABSORB = 0.6f;
    // Health shares at or below which the damaged and the heavily damaged picture show.
    static constexpr float DAMAGED_SHARE = 0.5f;
    static constexpr float BROKEN_SHARE = 0.25f;
    // Alpha lost per second while fading out.
    static constexpr float FADE_PER_SECOND = 2.0f;
    // Things flying higher than this pass over the wall.
    static constexpr float OVERLAP_HEIGHT = 0.2f;

    BuildingBehaviour() = default;

    // Data fields: the actor's. Everything else is found in Construct.
    static void DescribeFields(engine::FieldList<BuildingBehaviour>& f);

    STATE State() const { return state; }
    uint8_t SpriteState() const { return spriteState; }
    BuildingAttribute* Attribute() const;
    HeroBehaviour* NearbyHero() const;
    engine::SceneObject* RepairButton() const { return goBtnRepair.Get(); }

    // A click on the repair button: the hero, standing left of or level with the wall, able to
    // act and not casting, casts his repair ability at it when that is not cooling down.
    void OnMouseClick() override;
    void SetDepth(int32_t value) override;
    int32_t Depth() const override;
    bool IsAlive() const override;
    bool BlockPathing() const override;
    float HealthPercent() const override;
    bool OverlapHeight(float height) const override;

    virtual void TakeDamageHandler(ActorEventData& eventData);
    virtual void RestoreDamageHandler(ActorEventData& eventData);

    // Battle start and restart: full health, picture 0, fully opaque, IDLE.
    void RefreshStatus();
    // The hero arriving beside the wall (hero) or leaving it (null); `flag` is not used.
    void ToggleRepair(bool flag, HeroBehaviour* hero);

protected:
    void Construct() override;
    void Tick() override;

    virtual void UpdateConstruct();
    virtual void UpdateIdle();
    virtual void UpdateDeath();
    virtual void UpdateRemove();

    engine::Ref<BuildingAttribute> _attribute;
    engine::Ref<engine::Drawable> sprModel;
    engine::Ref<engine::Drawable> sprShadow;
    STATE state = STATE::NONE;
    uint8_t spriteState = 0;
    engine::Ref<engine::SceneObject> goBtnRepair;
    engine::Ref<HeroBehaviour> nearbyHero;

private:
    void ShowPicture(uint8_t index);
    void SetAlpha(float alpha);
    float ModelAlpha() const;
    bool HeroOnNearSide(bool levelAllowed) const;
};

}  // namespace game
