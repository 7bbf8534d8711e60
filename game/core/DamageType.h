#pragma once

#include <cstdint>
#include <initializer_list>

namespace game {

// The 16-bit flag set a damage record carries: what kind of hit it is (attack or skill, basic,
// area, periodic, critical, melee...). A value type, copied on assignment.
class DamageType {
public:
    enum class FLAGS : uint16_t {
        ATTACK = 1,
        SKILL = 2,
        BASIC = 4,
        AREA = 8,
        PERIODIC = 16,
        REFLECTIVE = 32,
        RESTORE = 64,
        CRITICAL = 128,
        MELEE = 256,
    };

    // The empty set; a fresh damage record starts with it.
    static const DamageType UNKNOWN;

    constexpr DamageType() = default;
    constexpr explicit DamageType(uint16_t flags) : flags_(flags) {}
    constexpr DamageType(std::initializer_list<FLAGS> flags) {
        for (FLAGS f : flags) {
            flags_ |= Bit(f);
        }
    }

    constexpr uint16_t Flags() const { return flags_; }
    constexpr bool IsCritical() const { return Include({FLAGS::CRITICAL}); }

    // Adds the flag to this set and answers the new set.
    constexpr DamageType Append(FLAGS flag) {
        flags_ |= Bit(flag);
        return *this;
    }
    // True when every listed flag is present; an empty list gives true.
    constexpr bool Include(std::initializer_list<FLAGS> flags) const {
        for (FLAGS f : flags) {
            if ((flags_ & Bit(f)) == 0) {
                return false;
            }
        }
        return true;
    }
    // True when none of the listed flags is present; an empty list gives true.
    constexpr bool Exclude(std::initializer_list<FLAGS> flags) const {
        for (FLAGS f : flags) {
            if ((flags_ & Bit(f)) != 0) {
                return false;
            }
        }
        return true;
    }

    constexpr bool operator==(const DamageType&) const = default;

private:
    static constexpr uint16_t Bit(FLAGS f) { return static_cast<uint16_t>(f); }

    uint16_t flags_ = 0;
};

inline constexpr DamageType DamageType::UNKNOWN{};

}  // namespace game
