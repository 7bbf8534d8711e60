#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>

#include "engine/math/Vec3.h"
#include "engine/object/Ref.h"
#include "engine/scene/SceneObject.h"
#include "game/actor/ActorAttribute.h"
#include "game/core/ActorEventData.h"
#include "game/core/BehaviourBase.h"
#include "game/core/GameConstants.h"
#include "game/core/PriotirizedEventList.h"

namespace engine {
class Collider;
template <class T>
class FieldList;
}  // namespace engine

namespace game {

class ActorAIBehaviour;
class ActorAbilityBehaviour;
class ActorBuffBehaviour;
class UnitAttribute;

// The base of every combat participant: units, the wall and projectiles. It owns the actor's
// named event list, links the actor to its attribute record and its AI, keeps its drawing
// depth following its height on screen, and holds its active buffs as the children of its
// buff node. AI, player control, abilities and the battle drive any actor through the virtual
// operations below without knowing its kind; the base versions are neutral defaults.
//
// Subclasses that override one overload of Attack, MoveToward or CastAbility bring the others
// back with a using-declaration.
class ActorBehaviour : public BehaviourBase {
public:
    using EventList = PriotirizedEventList<ActorEventData>;
    using Handler = EventList::Handler;

    // Depth steps per unit of height: lower on screen is drawn in front.
    static constexpr double DEPTH_PER_UNIT = -1000.0;

    ActorBehaviour() = default;

    // Data fields: "dynamicDepth". Everything else is found or set up in Construct.
    static void DescribeFields(engine::FieldList<ActorBehaviour>& f);

    // --- State read by everyone
    bool Ready() const { return ready; }
    GameConstants::ACTOR_FACING Facing() const { return facing; }
    // The collider attacks and scans hit, and the one that blocks movement and gives the
    // actor's height; null until a subclass sets them.
    engine::Collider* ContactCollider() const;
    engine::Collider* BodyCollider() const;
    ActorAIBehaviour* AI() const;
    engine::SceneObject* BuffNode() const { return trfBuff.Get(); }

    // --- Virtual state; the base answers neutral values
    virtual void SetDepth(int32_t value);
    virtual int32_t Depth() const;
    virtual bool IsAlive() const;
    // Whether the actor blocks others' paths.
    virtual bool BlockPathing() const;
    virtual bool CanBeHit() const;
    virtual bool CanAct() const;
    virtual bool CanAttack() const;
    virtual bool CanMove() const;
    virtual float Pitch() const;
    virtual void SetPitch(float value);
    // Height above the ground line.
    virtual float FlyHeight() const;
    virtual void SetFlyHeight(float value);
    virtual float HealthPercent() const;
    virtual float BodyScale() const;
    virtual void SetBodyScale(float value);

    // True when both actors' records carry the same owner id; false when either has none.
    virtual bool SameOwnerAs(const ActorBehaviour* actor) const;
    // Marks the actor ready, then raises "ActorReady" on it.
    virtual void DispatchReady();
    // Raises "Death" on the actor.
    virtual void DispatchDeath();
    // Whether a point `height` above the ground lies within the body: from the fly height up
    // to the fly height plus the height of the body collider's world bounds.
    virtual bool OverlapHeight(float height) const;

    // --- Commands; the base ignores them
    virtual void Attack();
    virtual void Attack(ActorBehaviour* target);
    virtual void AttackStop();
    // Angle in radians.
    virtual void MoveToward(float angle);
    virtual void MoveToward(const engine::Vec3& direction);
    virtual void MoveStop();
    virtual void CastAbility(ActorAbilityBehaviour* ability);
    virtual void CastAbility(ActorAbilityBehaviour* ability, const engine::Vec3& targetPoint);
    virtual void CastAbility(ActorAbilityBehaviour* ability, ActorBehaviour* targetActor);

    // --- Buffs
    // Hangs the buff's node under the buff node, keeping its local placement.
    virtual void ApplyBuff(ActorBuffBehaviour* buff);
    virtual void DeApplyBuff(ActorBuffBehaviour* buff);
    // Ends every active buff at once; buffs already ending are left alone.
    virtual void ClearBuffs();

    // The first buff node child carrying a T (or a type derived from it); null when none.
    template <class T>
    T* GetBuff() const;
    // True when some buff's exact type is in the list (a derived type does not match).
    bool HasBuff(std::initializer_list<std::type_index> buffTypes) const {
        return HasBuff(std::span<const std::type_index>(buffTypes.begin(), buffTypes.size()));
    }
    bool HasBuff(std::span<const std::type_index> buffTypes) const;
    // True when some buff's id equals one in the list.
    bool HasBuff(std::initializer_list<std::string_view> buffIds) const {
        return HasBuff(std::span<const std::string_view>(buffIds.begin(), buffIds.size()));
    }
    bool HasBuff(std::span<const std::string_view> buffIds) const;

    // --- Events
    // Runs the actor's handlers for `name` with the record, highest priority first.
    void DispatchEvent(std::string_view name, ActorEventData& eventData);
    // The same with a fresh record whose source is this actor.
    void DispatchEvent(std::string_view name);
    // The actor's own handling registers with priority 0; modifiers and interceptors higher.
    void AddEventHandler(std::string name, Handler handler);
    void AddPriorityEventHandler(std::string name, Handler handler, int32_t priority);
    // Both remove one matching entry, whatever its priority.
    void RemoveEventHandler(std::string_view name, Handler handler);
    void RemovePriorityEventHandler(std::string_view name, Handler handler);
    const EventList& Events() const { return actorEvent; }

    // The AI and the attribute record as the type the caller knows them to be; null when the
    // actor has none or it is of another type.
    template <class T>
    T* GetAI() const;
    template <class T>
    T* GetAttribute() const {
        // The unit record is asked for by every target check: its cast is made once.
        if constexpr (std::is_same_v<T, UnitAttribute>) {
            return static_cast<T*>(unitAttribute_.Get());
        } else {
            return dynamic_cast<T*>(attribute.Get());
        }
    }

    // The depth of a node at this vertical world position: y * -1000 truncated toward zero,
    // held within the 32-bit range.
    static int32_t DepthAt(float y);

protected:
    void Construct() override;
    // Tells the roster the actor goes.
    void Destruct() override;
    void Tick() override;

    EventList actorEvent;
    engine::Ref<ActorAttribute> attribute;
    engine::Ref<ActorAIBehaviour> actorAI;
    bool ready = false;
    // True: the depth follows the vertical position every frame. False: set once in Construct
    // (the wall clears it before its base set-up runs).
    bool dynamicDepth = true;
    int32_t depth = 0;
    GameConstants::ACTOR_FACING facing = GameConstants::ACTOR_FACING::LEFT;
    engine::Ref<engine::Collider> cldContact;
    engine::Ref<engine::Collider> cldBody;
    // The child "Buffs" of units; empty on actors without buffs.
    engine::Ref<engine::SceneObject> trfBuff;

private:
    ActorBuffBehaviour* BuffAt(size_t index) const;
    int32_t CurrentDepth() const;

    // The attribute record again when it is a unit's, else empty.
    engine::Ref<ActorAttribute> unitAttribute_;
};

template <class T>
T* ActorBehaviour::GetBuff() const {
    engine::SceneObject* node = trfBuff.Get();
    if (node == nullptr) {
        return nullptr;
    }
    for (size_t i = 0; i < node->ChildCount(); ++i) {
        if (T* buff = node->Child(i)->FindComponent<T>()) {
            return buff;
        }
    }
    return nullptr;
}

template <class T>
T* ActorBehaviour::GetAI() const {
    return dynamic_cast<T*>(AI());
}

}  // namespace game
