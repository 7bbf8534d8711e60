/*
 * Decides whether a target belongs to a category as seen from a source. Check runs the class,
 * identity, relation, life and height stages in turn; a stage whose flags are not set lets the
 * target through, except that a missing SELF shuts the source out. The data functions read and
 * write a category as its FLAGS value.
 */
#include "game/actor/TargetCategory.h"

#include <algorithm>
#include <array>
#include <bit>

#include "engine/data/FieldCodec.h"

#include "game/actor/ActorBehaviour.h"
#include "game/actor/ActorHelpers.h"
#include "game/actor/UnitAttribute.h"

namespace game {

namespace {

using F = TargetCategory::FLAGS;

constexpr std::array<F, 5> CLASS_FLAGS{F::HELPER, F::GROUND, F::BUILDING, F::PROJECTILE,
                                       F::CONSUMABLE};
constexpr uint16_t RELATION_BITS = static_cast<uint16_t>(F::ALLIED) |
                                   static_cast<uint16_t>(F::ENEMY) |
                                   static_cast<uint16_t>(F::PLAYER_UNIT);

// Returns a reference into the record, or to a static string when the actor has no record, so no
// id is copied.
const std::string& OwnerOf(const ActorBehaviour& actor) {
    static const std::string none;
    const ActorAttribute* record = actor.GetAttribute<ActorAttribute>();
    return record != nullptr ? record->ownerId : none;
}

}  // namespace

// The stages run from the cheapest to the ones that ask the target's virtual state, and the
// first that fails decides.
bool TargetCategory::Check(const ActorBehaviour* source, const ActorBehaviour* target) const {
    if (source == nullptr || target == nullptr) {
        return false;
    }
    if (!PassesClass(*target)) {
        return false;
    }
    // Tested before the relation stage, so no relation flag can let the source back in.
    if (!Include(F::SELF) && source == target) {
        return false;
    }
    if (!PassesRelation(*source, *target)) {
        return false;
    }
    if (!PassesLife(*target)) {
        return false;
    }
    return !Include(F::ON_GROUND) || target->FlyHeight() <= ON_GROUND_HEIGHT;
}

bool TargetCategory::PassesClass(const ActorBehaviour& target) const {
    bool anyClass = false;
    // An actor without a unit record passes only when the category names no class.
    const UnitAttribute* unit = target.GetAttribute<UnitAttribute>();
    for (F flag : CLASS_FLAGS) {
        if (!Include(flag)) {
            continue;
        }
        anyClass = true;
        // The whole value must match: a target of two classes matches neither.
        if (unit != nullptr && unit->targetFlag == flag) {
            return true;
        }
    }
    return !anyClass;
}

bool TargetCategory::PassesRelation(const ActorBehaviour& source,
                                    const ActorBehaviour& target) const {
    if (!Include(RELATION_BITS)) {
        return true;
    }
    // The relation flags are alternatives, and one that fits is enough. ENEMY compares owners only
    // and does not ask the alliance table.
    const bool sameOwner = source.SameOwnerAs(&target);
    if (Include(F::ALLIED) &&
        (sameOwner || ActorHelpers::IsAllied(OwnerOf(source), OwnerOf(target)))) {
        return true;
    }
    if (Include(F::ENEMY) && !sameOwner) {
        return true;
    }
    return Include(F::PLAYER_UNIT) && sameOwner;
}

bool TargetCategory::PassesLife(const ActorBehaviour& target) const {
    const bool wantsAlive = Include(F::ALIVE);
    const bool wantsDead = Include(F::DEATH);
    if (!wantsAlive && !wantsDead) {
        return true;
    }
    const bool alive = target.IsAlive();
    // Each flag that is set must hold, so ALIVE and DEATH together accept no target.
    return (!wantsAlive || alive) && (!wantsDead || !alive);
}

bool ReadFieldValue(const nlohmann::json& v, TargetCategory& out, const engine::FieldReader& r) {
    TargetCategory::FLAGS flags{};
    // out is written only after the flags are read, so a failed read leaves it as it was.
    if (!engine::ReadFieldValue(v, flags, r)) {
        return false;
    }
    out = TargetCategory(static_cast<uint16_t>(flags));
    return true;
}

nlohmann::json WriteFieldValue(const TargetCategory& v, const engine::FieldWriter& w) {
    return engine::WriteFieldValue(static_cast<TargetCategory::FLAGS>(v.Flags()), w);
}

bool IsSingleClassFlag(TargetCategory::FLAGS flags) {
    const auto bits = static_cast<uint16_t>(flags);
    // Zero and combinations such as GROUND|BUILDING (6) fail; a lone bit outside the class list,
    // such as SELF (32), fails the lookup.
    return std::has_single_bit(bits) &&
           std::find(CLASS_FLAGS.begin(), CLASS_FLAGS.end(), flags) != CLASS_FLAGS.end();
}

}  // namespace game
