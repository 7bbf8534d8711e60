/*
 * Supplies what actors share: neutral answers for the virtual operations, links to the attribute
 * record and the AI, a depth derived from world height, and named events passed on to actorEvent.
 * Construct enters the actor in the roster of its World and fills the links, Tick afterwards
 * maintains only the depth, and Destruct notifies the roster. Active buffs have no list of their
 * own: ApplyBuff reparents a node, and the buff queries walk the children of trfBuff afresh.
 */
#include "game/actor/ActorBehaviour.h"

#include <cmath>
#include <limits>
#include <typeinfo>

#include "engine/data/FieldList.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "game/abilities/ActorBuffBehaviour.h"
#include "game/actor/ActorRoster.h"
#include "game/actor/ActorAIBehaviour.h"
#include "game/actor/UnitAttribute.h"

namespace game {

void ActorBehaviour::DescribeFields(engine::FieldList<ActorBehaviour>& f) {
    f.Add("dynamicDepth", &ActorBehaviour::dynamicDepth);
}

engine::Collider* ActorBehaviour::ContactCollider() const {
    return cldContact.Get();
}
engine::Collider* ActorBehaviour::BodyCollider() const {
    return cldBody.Get();
}
ActorAIBehaviour* ActorBehaviour::AI() const {
    return actorAI.Get();
}

// --- Neutral defaults ---------------------------------------------------------------------

void ActorBehaviour::SetDepth(int32_t value) {
    depth = value;
}
int32_t ActorBehaviour::Depth() const {
    return depth;
}
// With this default, ActorAIBehaviour::Tick returns early, so an actor kind that is to be driven
// by an AI has to override it.
bool ActorBehaviour::IsAlive() const {
    return false;
}
bool ActorBehaviour::BlockPathing() const {
    return false;
}
bool ActorBehaviour::CanBeHit() const {
    return true;
}
bool ActorBehaviour::CanAct() const {
    return true;
}
bool ActorBehaviour::CanAttack() const {
    return true;
}
bool ActorBehaviour::CanMove() const {
    return true;
}
float ActorBehaviour::Pitch() const {
    return 0.0f;
}
void ActorBehaviour::SetPitch(float) {}
float ActorBehaviour::FlyHeight() const {
    return 0.0f;
}
void ActorBehaviour::SetFlyHeight(float) {}
float ActorBehaviour::HealthPercent() const {
    return 0.0f;
}
float ActorBehaviour::BodyScale() const {
    return 1.0f;
}
void ActorBehaviour::SetBodyScale(float) {}

void ActorBehaviour::Attack() {}
void ActorBehaviour::Attack(ActorBehaviour*) {}
void ActorBehaviour::AttackStop() {}
void ActorBehaviour::MoveToward(float) {}
void ActorBehaviour::MoveToward(const engine::Vec3&) {}
void ActorBehaviour::MoveStop() {}
void ActorBehaviour::CastAbility(ActorAbilityBehaviour*) {}
void ActorBehaviour::CastAbility(ActorAbilityBehaviour*, const engine::Vec3&) {}
void ActorBehaviour::CastAbility(ActorAbilityBehaviour*, ActorBehaviour*) {}
void ActorBehaviour::DeApplyBuff(ActorBuffBehaviour*) {}

// Alliances play no part: two allied actors with different ids give false.
bool ActorBehaviour::SameOwnerAs(const ActorBehaviour* actor) const {
    const ActorAttribute* mine = attribute.Get();
    const ActorAttribute* theirs = actor != nullptr ? actor->attribute.Get() : nullptr;
    return mine != nullptr && theirs != nullptr && mine->ownerId == theirs->ownerId;
}

void ActorBehaviour::DispatchReady() {
    // Set before the event is raised, so a handler that asks Ready() gets true.
    ready = true;
    DispatchEvent("ActorReady");
}

void ActorBehaviour::DispatchDeath() {
    DispatchEvent("Death");
}

bool ActorBehaviour::OverlapHeight(float height) const {
    const engine::Collider* body = cldBody.Get();
    const float bottom = FlyHeight();
    if (body == nullptr || height < bottom) {
        return false;
    }
    // Both ends count: with a fly height of 2 and a body 3 units high, heights from 2 up to and
    // including 5 give true.
    return height <= body->WorldBounds().Size().y + bottom;
}

// --- Depth --------------------------------------------------------------------------------

int32_t ActorBehaviour::DepthAt(float y) {
    // Computed in double and cut toward zero: y = 1.23456 gives -1234.56 and so depth -1234.
    const double scaled = std::trunc(static_cast<double>(y) * DEPTH_PER_UNIT);
    // NaN compares false with both limits, so it would slip through the clamp below into a cast
    // with undefined behaviour.
    if (std::isnan(scaled)) {
        return 0;
    }
    constexpr double lowest = std::numeric_limits<int32_t>::min();
    constexpr double highest = std::numeric_limits<int32_t>::max();
    // The clamp must come before the cast, because converting a double outside the int32_t range
    // is undefined. The factor is negative, so y = 3,000,000 gives -3,000,000,000 and ends at the
    // lowest value.
    return static_cast<int32_t>(scaled < lowest ? lowest : (scaled > highest ? highest : scaled));
}

int32_t ActorBehaviour::CurrentDepth() const {
    return DepthAt(Owner()->WorldPosition().y);
}

void ActorBehaviour::Destruct() {
    const engine::World* world = OwnerWorld();
    if (ActorRoster* roster = world != nullptr ? ActorRoster::Of(*world) : nullptr) {
        roster->NoteGone();
    }
}

void ActorBehaviour::Construct() {
    ActorRoster::For(*OwnerWorld()).Add(this);
    attribute = Owner()->FindComponent<ActorAttribute>();
    // Stays empty unless the record really is a UnitAttribute, which is what makes the static_cast
    // in GetAttribute valid.
    unitAttribute_ = dynamic_cast<UnitAttribute*>(attribute.Get());
    actorAI = Owner()->FindComponent<ActorAIBehaviour>();
    // With dynamicDepth on, the depth keeps its starting value until the first Tick.
    if (!dynamicDepth) {
        SetDepth(CurrentDepth());
    }
}

void ActorBehaviour::Tick() {
    if (!dynamicDepth) {
        return;
    }
    const int32_t d = CurrentDepth();
    // Movement smaller than a depth step causes no SetDepth call: going from y = 1.2341 to 1.2344
    // gives -1234 both times.
    if (d != depth) {
        SetDepth(d);
    }
}

// --- Buffs --------------------------------------------------------------------------------

void ActorBehaviour::ApplyBuff(ActorBuffBehaviour* buff) {
    if (buff == nullptr) {
        return;
    }
    engine::SceneObject* node = trfBuff.Get();
    if (node == nullptr) {
        // The buff is not destroyed in this case; its node stays under its present parent.
        engine::Log::Error("An actor without a buff node cannot carry a buff", OwnerPath());
        return;
    }
    buff->Owner()->SetParent(node, false);
}

// Gives null without a buff node, without a child at the index, or when the child carries no buff.
// Callers therefore skip a null and go on to the next index instead of stopping.
ActorBuffBehaviour* ActorBehaviour::BuffAt(size_t index) const {
    engine::SceneObject* node = trfBuff.Get();
    engine::SceneObject* child = node != nullptr ? node->Child(index) : nullptr;
    return child != nullptr ? child->FindComponent<ActorBuffBehaviour>() : nullptr;
}

void ActorBehaviour::ClearBuffs() {
    engine::SceneObject* node = trfBuff.Get();
    if (node == nullptr) {
        return;
    }
    // Ending a buff leaves its node in place until it destroys itself on a later frame, so
    // the walk by index sees every child.
    for (size_t i = 0; i < node->ChildCount(); ++i) {
        ActorBuffBehaviour* buff = BuffAt(i);
        // Without the Ended() test, a buff whose node still lingers would be sent through DeApply
        // a second time.
        if (buff != nullptr && !buff->Ended()) {
            // Zeroed first, so code run by DeApply finds the counter at 0.
            buff->durationCounter = 0.0f;
            buff->DeApply();
        }
    }
}

// Ended() is not asked, so a buff that is ending still counts while its node hangs under the buff
// node.
bool ActorBehaviour::HasBuff(std::span<const std::type_index> buffTypes) const {
    engine::SceneObject* node = trfBuff.Get();
    const size_t count = node != nullptr ? node->ChildCount() : 0;
    for (size_t i = 0; i < count; ++i) {
        const ActorBuffBehaviour* buff = BuffAt(i);
        if (buff == nullptr) {
            continue;
        }
        // Dereferencing matters: typeid of the object gives its dynamic type, while typeid of the
        // pointer would give the same pointer type for every buff.
        const std::type_index exact(typeid(*buff));
        for (const std::type_index& wanted : buffTypes) {
            if (exact == wanted) {
                return true;
            }
        }
    }
    return false;
}

// The same walk as in the overload by type, including buffs that are ending, but compared by id
// text. An empty list gives false.
bool ActorBehaviour::HasBuff(std::span<const std::string_view> buffIds) const {
    engine::SceneObject* node = trfBuff.Get();
    const size_t count = node != nullptr ? node->ChildCount() : 0;
    for (size_t i = 0; i < count; ++i) {
        const ActorBuffBehaviour* buff = BuffAt(i);
        if (buff == nullptr) {
            continue;
        }
        for (std::string_view id : buffIds) {
            if (buff->id == id) {
                return true;
            }
        }
    }
    return false;
}

// --- Events -------------------------------------------------------------------------------

void ActorBehaviour::DispatchEvent(std::string_view name, ActorEventData& eventData) {
    // The record remains the caller's, who can still read it after the handlers have run.
    actorEvent.Invoke(name, eventData);
}

void ActorBehaviour::DispatchEvent(std::string_view name) {
    // Held in a local so that the record lasts until Invoke has returned.
    const auto record = ActorEventData::Create(this, std::string(name));
    actorEvent.Invoke(name, *record);
}

void ActorBehaviour::AddEventHandler(std::string name, Handler handler) {
    actorEvent.AddListener(std::move(name), handler, 0);
}

void ActorBehaviour::AddPriorityEventHandler(std::string name, Handler handler, int32_t priority) {
    actorEvent.AddListener(std::move(name), handler, priority);
}

// A handler added twice under different priorities needs two calls to be removed completely.
void ActorBehaviour::RemoveEventHandler(std::string_view name, Handler handler) {
    actorEvent.RemoveListener(name, handler);
}

// Interchangeable with RemoveEventHandler: the priority is not part of the match, so either one
// removes handlers added by either Add method.
void ActorBehaviour::RemovePriorityEventHandler(std::string_view name, Handler handler) {
    actorEvent.RemoveListener(name, handler);
}

}  // namespace game
