#pragma once

// How each kind of serialized field is read from JSON, written back to JSON and remapped when
// a tree is copied. FieldList picks the functions by the member's type; the set of overloads
// here is the set of field kinds:
//   bool, 8/16/32-bit integers, float, std::string, Vec2, Vec3, Color, enumerations,
//   std::vector of any of these, Ref<SceneObject> and Ref<C> for a component type C, records
//   (structs that describe their fields, RecordFields.h) by value or as shared immutable
//   records (std::shared_ptr<const S>), NamedAsset<A> by its name.

#include <concepts>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/data/EnumMember.h"
#include "engine/data/FieldReader.h"
#include "engine/data/FieldWriter.h"
#include "engine/data/JsonText.h"
#include "engine/data/NamedAsset.h"
#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/object/Ref.h"
#include "engine/scene/SceneObject.h"

namespace engine {

// Source object or component -> its copy, for the references of a copied tree.
using ObjectRemap = std::unordered_map<const Object*, Object*>;

template <class I>
concept FieldInteger = std::integral<I> && !std::same_as<I, bool> && sizeof(I) <= 4;

template <class V>
struct IsReferenceField : std::false_type {};
template <class T>
struct IsReferenceField<Ref<T>> : std::true_type {};
template <class V>
struct IsReferenceField<std::vector<V>> : IsReferenceField<V> {};

// --- Plain values -----------------------------------------------------------------------------

bool ReadFieldValue(const nlohmann::json& v, bool& out, const FieldReader& r);
bool ReadFieldValue(const nlohmann::json& v, float& out, const FieldReader& r);
bool ReadFieldValue(const nlohmann::json& v, std::string& out, const FieldReader& r);
bool ReadFieldValue(const nlohmann::json& v, Vec2& out, const FieldReader& r);
bool ReadFieldValue(const nlohmann::json& v, Vec3& out, const FieldReader& r);
bool ReadFieldValue(const nlohmann::json& v, Color& out, const FieldReader& r);

nlohmann::json WriteFieldValue(bool v, const FieldWriter& w);
nlohmann::json WriteFieldValue(float v, const FieldWriter& w);
nlohmann::json WriteFieldValue(const std::string& v, const FieldWriter& w);
nlohmann::json WriteFieldValue(const Vec2& v, const FieldWriter& w);
nlohmann::json WriteFieldValue(const Vec3& v, const FieldWriter& w);
nlohmann::json WriteFieldValue(const Color& v, const FieldWriter& w);

// True when the JSON value is an integer that fits I.
template <FieldInteger I>
bool IntegerFits(const nlohmann::json& v) {
    using Limits = std::numeric_limits<I>;
    if (v.is_number_unsigned()) {
        return v.get<uint64_t>() <= static_cast<uint64_t>(Limits::max());
    }
    if (v.is_number_integer()) {
        const int64_t x = v.get<int64_t>();
        return x >= static_cast<int64_t>(Limits::min()) && x <= static_cast<int64_t>(Limits::max());
    }
    return false;
}

template <FieldInteger I>
bool ReadFieldValue(const nlohmann::json& v, I& out, const FieldReader& r) {
    using Limits = std::numeric_limits<I>;
    if (!IntegerFits<I>(v)) {
        return r.Expected(
            fmt::format("an integer from {0} to {1}", static_cast<int64_t>(Limits::min()),
                        static_cast<int64_t>(Limits::max())),
            v);
    }
    out = static_cast<I>(v.is_number_unsigned() ? static_cast<int64_t>(v.get<uint64_t>())
                                                : v.get<int64_t>());
    return true;
}

template <FieldInteger I>
nlohmann::json WriteFieldValue(I v, const FieldWriter&) {
    return static_cast<int64_t>(v);
}

// --- Enumerations: a member name, "A|B" for a combination of flags, or a number ---------------

template <NamedEnum E>
std::string EnumMemberList() {
    std::string names;
    for (const auto& m : EnumMembers(E{})) {
        names += (names.empty() ? "" : ", ") + std::string(m.name);
    }
    return names;
}

template <NamedEnum E>
bool ReadEnumName(std::string_view text, E& out, const FieldReader& r) {
    using U = std::underlying_type_t<E>;
    U bits = 0;
    while (true) {
        const size_t bar = text.find('|');
        std::string_view piece = text.substr(0, bar);
        while (!piece.empty() && piece.front() == ' ') piece.remove_prefix(1);
        while (!piece.empty() && piece.back() == ' ') piece.remove_suffix(1);
        bool found = false;
        for (const auto& m : EnumMembers(E{})) {
            if (!found && m.name == piece) {
                bits = static_cast<U>(bits | static_cast<U>(m.value));
                found = true;
            }
        }
        if (!found) {
            return r.Fail(fmt::format("unknown member {0}, expected one of {1}",
                                      JsonText::Quote(piece), EnumMemberList<E>()));
        }
        if (bar == std::string_view::npos)
            break;
        text.remove_prefix(bar + 1);
    }
    out = static_cast<E>(bits);
    return true;
}

template <class E>
requires std::is_enum_v<E>
bool ReadFieldValue(const nlohmann::json& v, E& out, const FieldReader& r) {
    if constexpr (NamedEnum<E>) {
        if (v.is_string()) {
            return ReadEnumName(v.get_ref<const std::string&>(), out, r);
        }
        if (!v.is_number_integer()) {
            return r.Expected("a member name or an integer", v);
        }
    }
    std::underlying_type_t<E> raw{};
    if (!ReadFieldValue(v, raw, r)) {
        return false;
    }
    out = static_cast<E>(raw);
    return true;
}

// The member's name, or the names of the members whose bits make up the value; empty when
// neither fits.
template <NamedEnum E>
std::string EnumName(E value) {
    using U = std::underlying_type_t<E>;
    const U bits = static_cast<U>(value);
    std::string combined;
    U covered = 0;
    for (const auto& m : EnumMembers(E{})) {
        const U mb = static_cast<U>(m.value);
        if (mb == bits) {
            return std::string(m.name);
        }
        if (mb != 0 && (mb & bits) == mb && (mb & covered) != mb) {
            combined += (combined.empty() ? "" : "|") + std::string(m.name);
            covered = static_cast<U>(covered | mb);
        }
    }
    return covered == bits && bits != 0 ? combined : std::string();
}

template <class E>
requires std::is_enum_v<E> nlohmann::json WriteFieldValue(E v, const FieldWriter&) {
    if constexpr (NamedEnum<E>) {
        if (std::string name = EnumName(v); !name.empty()) {
            return name;
        }
    }
    return static_cast<int64_t>(static_cast<std::underlying_type_t<E>>(v));
}

// --- References: resolved once the whole load exists ------------------------------------------

inline bool ReadFieldValue(const nlohmann::json& v, Ref<SceneObject>& out, const FieldReader& r) {
    out.Reset();
    return r.ReadReference(v, [&out](SceneObject& target) -> const std::type_info* {
        out = &target;
        return nullptr;
    });
}

template <class C>
requires std::derived_from<C, Component>
bool ReadFieldValue(const nlohmann::json& v, Ref<C>& out, const FieldReader& r) {
    out.Reset();
    return r.ReadReference(v, [&out](SceneObject& target) -> const std::type_info* {
        C* component = target.FindComponent<C>();
        if (component == nullptr) {
            return &typeid(C);
        }
        out = component;
        return nullptr;
    });
}

inline nlohmann::json WriteFieldValue(const Ref<SceneObject>& v, const FieldWriter& w) {
    return w.ReferenceTo(v.Get());
}

template <class C>
requires std::derived_from<C, Component> nlohmann::json WriteFieldValue(const Ref<C>& v,
                                                                        const FieldWriter& w) {
    const C* component = v.Get();
    return w.ReferenceTo(component != nullptr ? component->Owner() : nullptr);
}

inline void RemapFieldValue(Ref<SceneObject>& v, const ObjectRemap& remap) {
    if (auto it = remap.find(v.Get()); it != remap.end()) {
        v = static_cast<SceneObject*>(it->second);
    }
}

template <class C>
requires std::derived_from<C, Component>
void RemapFieldValue(Ref<C>& v, const ObjectRemap& remap) {
    if (auto it = remap.find(static_cast<const Object*>(v.Get())); it != remap.end()) {
        v = static_cast<C*>(static_cast<Component*>(it->second));
    }
}

// --- Records: an object of the record's fields; defined in RecordFields.h ---------------------

template <class S>
class RecordFields;

// A struct with a `DescribeRecord(engine::RecordFields<S>&)` found next to it.
template <class S>
concept FieldRecord = std::is_class_v<S> && requires(RecordFields<S>& fields) {
    DescribeRecord(fields);
};

template <FieldRecord S>
bool ReadFieldValue(const nlohmann::json& v, S& out, const FieldReader& r);
template <FieldRecord S>
nlohmann::json WriteFieldValue(const S& v, const FieldWriter& w);
// null, or a record object; the fields it gives change a copy of the record held before.
template <FieldRecord S>
bool ReadFieldValue(const nlohmann::json& v, std::shared_ptr<const S>& out, const FieldReader& r);
template <FieldRecord S>
nlohmann::json WriteFieldValue(const std::shared_ptr<const S>& v, const FieldWriter& w);

// --- Named assets: the name, or null for none -------------------------------------------------

template <class A>
bool ReadFieldValue(const nlohmann::json& v, NamedAsset<A>& out, const FieldReader& r) {
    if (!v.is_null() && !v.is_string()) {
        return r.Expected("a name or null", v);
    }
    out.name = v.is_string() ? v.get<std::string>() : std::string();
    out.asset.reset();
    return true;
}

template <class A>
nlohmann::json WriteFieldValue(const NamedAsset<A>& v, const FieldWriter&) {
    return v.name.empty() ? nlohmann::json(nullptr) : nlohmann::json(v.name);
}

// --- Lists --------------------------------------------------------------------------------------

template <class V>
bool ReadFieldValue(const nlohmann::json& v, std::vector<V>& out, const FieldReader& r) {
    out.clear();
    if (!v.is_array()) {
        return r.Expected("an array", v);
    }
    // Sized first: pending references keep the addresses of the elements.
    out.resize(v.size());
    bool ok = true;
    for (size_t i = 0; i < v.size(); ++i) {
        ok = ReadFieldValue(v[i], out[i], r.At(i)) && ok;
    }
    return ok;
}

bool ReadFieldValue(const nlohmann::json& v, std::vector<bool>& out, const FieldReader& r);

template <class V>
nlohmann::json WriteFieldValue(const std::vector<V>& v, const FieldWriter& w) {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& element : v) {
        list.push_back(WriteFieldValue(element, w));
    }
    return list;
}

template <class V>
requires IsReferenceField<V>::value void RemapFieldValue(std::vector<V>& v,
                                                         const ObjectRemap& remap) {
    for (auto& element : v) {
        RemapFieldValue(element, remap);
    }
}

template <class V>
concept FieldValue = requires(const nlohmann::json& j, V& v, const V& cv, const FieldReader& r,
                              const FieldWriter& w) {
    { ReadFieldValue(j, v, r) } -> std::same_as<bool>;
    { WriteFieldValue(cv, w) } -> std::same_as<nlohmann::json>;
};

}  // namespace engine
