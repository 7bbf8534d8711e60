#pragma once

#include <string_view>
#include <type_traits>

namespace engine {

// One named member of an enumeration used in data. An enumeration is readable by member name
// when a function `EnumMembers(E)` found next to it returns a range of EnumMember<E>:
//
//   enum class ZombieSize : uint8_t { SMALL, MEDIUM, LARGE };
//   constexpr std::array<engine::EnumMember<ZombieSize>, 3> EnumMembers(ZombieSize) {
//       return {{{"SMALL", ZombieSize::SMALL}, {"MEDIUM", ZombieSize::MEDIUM},
//                {"LARGE", ZombieSize::LARGE}}};
//   }
//
// Without it the enumeration is read and written by number only.
template <class E>
struct EnumMember {
    std::string_view name;
    E value;
};

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
    { *EnumMembers(e).begin() } -> std::convertible_to<EnumMember<E>>;
};

}  // namespace engine
