#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>

#include <nlohmann/json_fwd.hpp>

#include "engine/data/EnumMember.h"

namespace engine {
class FieldReader;
class FieldWriter;
}  // namespace engine

namespace game {

class ActorBehaviour;

// Which actors an attack, a scan, an ability or a path check may touch: a 16-bit flag set and
// the one predicate, Check, that decides it for a source and a target. A value type.
//
// The flags come in kinds. Class flags name what the target is (its unit attribute's
// targetFlag); SELF lets the source itself pass; relation flags compare owners; life flags ask
// whether the target lives; ON_GROUND bounds its height. VISIBLE and HIDDEN are carried but
// never tested.
class TargetCategory {
public:
    enum class FLAGS : uint16_t {
        HELPER = 1,
        GROUND = 2,
        BUILDING = 4,
        PROJECTILE = 8,
        CONSUMABLE = 16,
        SELF = 32,
        ALLIED = 64,
        ENEMY = 128,
        PLAYER_UNIT = 256,
        ALIVE = 512,
        DEATH = 1024,
        VISIBLE = 2048,
        HIDDEN = 4096,
        ON_GROUND = 8192,
    };

    // The empty category: it accepts every target but the source itself.
    static const TargetCategory NONE;

    // Targets at most this high above their ground point count as on the ground.
    static constexpr float ON_GROUND_HEIGHT = 0.3f;

    constexpr TargetCategory() = default;
    constexpr explicit TargetCategory(uint16_t flags) : flags_(flags) {}
    constexpr TargetCategory(std::initializer_list<FLAGS> flags) {
        for (FLAGS f : flags) {
            flags_ |= static_cast<uint16_t>(f);
        }
    }

    constexpr uint16_t Flags() const { return flags_; }
    constexpr bool IsNone() const { return flags_ == 0; }
    // True when the category shares at least one bit with the given flag or flag value.
    constexpr bool Include(FLAGS flag) const { return Include(static_cast<uint16_t>(flag)); }
    constexpr bool Include(uint16_t bits) const { return (flags_ & bits) != 0; }

    // True when `target` belongs to this category as seen from `source`. A missing actor on
    // either side belongs to no category.
    bool Check(const ActorBehaviour* source, const ActorBehaviour* target) const;

    constexpr bool operator==(const TargetCategory&) const = default;

private:
    bool PassesClass(const ActorBehaviour& target) const;
    bool PassesRelation(const ActorBehaviour& source, const ActorBehaviour& target) const;
    bool PassesLife(const ActorBehaviour& target) const;

    uint16_t flags_ = 0;
};

inline constexpr TargetCategory TargetCategory::NONE{};

// NONE names the empty set, so a category of no flags reads and writes as a name too.
constexpr std::array<engine::EnumMember<TargetCategory::FLAGS>, 15> EnumMembers(
    TargetCategory::FLAGS) {
    using F = TargetCategory::FLAGS;
    return {{{"NONE", F{}},
             {"HELPER", F::HELPER},
             {"GROUND", F::GROUND},
             {"BUILDING", F::BUILDING},
             {"PROJECTILE", F::PROJECTILE},
             {"CONSUMABLE", F::CONSUMABLE},
             {"SELF", F::SELF},
             {"ALLIED", F::ALLIED},
             {"ENEMY", F::ENEMY},
             {"PLAYER_UNIT", F::PLAYER_UNIT},
             {"ALIVE", F::ALIVE},
             {"DEATH", F::DEATH},
             {"VISIBLE", F::VISIBLE},
             {"HIDDEN", F::HIDDEN},
             {"ON_GROUND", F::ON_GROUND}}};
}

// In data a category is its flags: "GROUND|ENEMY|ALIVE", "NONE" or a number.
bool ReadFieldValue(const nlohmann::json& v, TargetCategory& out, const engine::FieldReader& r);
nlohmann::json WriteFieldValue(const TargetCategory& v, const engine::FieldWriter& w);
// True when the flags hold exactly one class flag (HELPER to CONSUMABLE) and nothing else.
bool IsSingleClassFlag(TargetCategory::FLAGS flags);

}  // namespace game
