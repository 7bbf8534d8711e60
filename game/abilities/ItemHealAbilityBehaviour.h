#pragma once

#include "engine/object/Ref.h"
#include "game/abilities/ActorAbilityBehaviour.h"

namespace engine {
template <class T>
class FieldList;
}  // namespace engine

namespace game {

class HeroAttribute;
class HeroBehaviour;

// The hero's healing syringe, an item with charges: a moment after the cast (the syringe in
// his hand) he gets an instant heal and then a heal over time, both shares of his maximum
// health that grow with his level. The syringe's timer runs on even when his channel ends
// first; it stops when he dies or the cast is cut.
class ItemHealAbilityBehaviour : public ActorAbilityBehaviour {
public:
    // Phase of `transition` while the syringe is in hand.
    static constexpr uint8_t INJECTING = 1;
    // Seconds from the cast to the heal.
    static constexpr float INJECT_TIME = 0.7f;
    static constexpr const char* SLOT = "icon_ongtiem2";
    static constexpr const char* ATTACHMENT = "icon_ongtiem";

    ItemHealAbilityBehaviour() = default;

    // Data fields: the ability's and "healBase", "healIncrement", "healOTBase",
    // "healOTIncrement" (shares of maximum health, none negative).
    static void DescribeFields(engine::FieldList<ItemHealAbilityBehaviour>& f);

    using ActorAbilityBehaviour::Construct;
    // Needs the hero as its caster; fills the charges.
    void Construct(ActorBehaviour* owner) override;
    // Takes a charge and starts the cooldown and the syringe's timer; refused with no charge
    // left.
    void Cast() override;
    // The syringe's timer is not cut by the channel's end.
    void FinishCast() override;
    // Cut: the syringe leaves the hand.
    void StopCast() override;

    // The instant heal and the heal over time in shares of maximum health at level 0, and
    // what each level adds.
    float healBase = 0.0f;
    float healIncrement = 0.0f;
    float healOTBase = 0.0f;
    float healOTIncrement = 0.0f;
    engine::Ref<HeroBehaviour> hero;
    engine::Ref<HeroAttribute> heroAtr;

protected:
    // The base countdowns, then the syringe's timer.
    void Tick() override;

private:
    void Heal(HeroBehaviour& target, HeroAttribute& record);
    void ShowSyringe(bool shown) const;
};

}  // namespace game
