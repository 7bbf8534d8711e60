#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/data/FieldCodec.h"

namespace engine {

// The serialized fields of a record: a plain struct that components hold by value (a stat
// record, a sprite, an animator state). The struct declares them once, in a function found
// next to it:
//
//   void DescribeRecord(engine::RecordFields<AttributeBonus>& f) {
//       f.Add("baseValue", &AttributeBonus::baseValue)
//        .Add("bonusLevel", &AttributeBonus::bonusLevel);
//   }
//
// In data a record is an object of its fields. The fields it gives change, the others keep the
// value they had (the struct's default, or what a parent template set), as the fields of a
// component entry do. Records hold no references: copies of a tree could not remap them.
template <class S>
class RecordFields {
public:
    // A member under its name in data; a repeated name is a programming error (logic_error).
    template <class V>
    RecordFields& Add(std::string name, V S::*member);

    // The fields of S, described on first use.
    static const RecordFields& Of();

    bool Read(const nlohmann::json& v, S& out, const FieldReader& r) const;
    nlohmann::json Write(const S& v, const FieldWriter& w) const;

private:
    struct Field {
        std::string name;
        std::function<bool(const nlohmann::json&, S&, const FieldReader&)> read;
        std::function<nlohmann::json(const S&, const FieldWriter&)> write;
    };

    const Field* Find(std::string_view name) const;
    std::string NameList() const;

    std::vector<Field> fields_;
};

// Describes the records a field of kind V holds (in a list, behind a shared pointer), so that
// mistakes in their descriptions surface when the type holding the field registers.
template <class V>
struct RecordsOf {
    static void Describe() {
        if constexpr (FieldRecord<V>) {
            RecordFields<V>::Of();
        }
    }
};
template <class V>
struct RecordsOf<std::vector<V>> : RecordsOf<V> {};
template <class S>
struct RecordsOf<std::shared_ptr<const S>> : RecordsOf<S> {};

template <class S>
template <class V>
RecordFields<S>& RecordFields<S>::Add(std::string name, V S::*member) {
    static_assert(FieldValue<V>, "this member type is not a serializable field kind");
    static_assert(!IsReferenceField<V>::value, "records hold no references");
    if (name.empty() || Find(name) != nullptr) {
        throw std::logic_error(fmt::format("record field name \"{0}\" is empty or repeated", name));
    }
    RecordsOf<V>::Describe();
    fields_.push_back(Field{
        std::move(name),
        [member](const nlohmann::json& v, S& s, const FieldReader& r) {
            return ReadFieldValue(v, s.*member, r);
        },
        [member](const S& s, const FieldWriter& w) { return WriteFieldValue(s.*member, w); }});
    return *this;
}

template <class S>
const RecordFields<S>& RecordFields<S>::Of() {
    static const RecordFields fields = [] {
        RecordFields described;
        DescribeRecord(described);
        return described;
    }();
    return fields;
}

template <class S>
const typename RecordFields<S>::Field* RecordFields<S>::Find(std::string_view name) const {
    for (const Field& field : fields_) {
        if (field.name == name) {
            return &field;
        }
    }
    return nullptr;
}

template <class S>
std::string RecordFields<S>::NameList() const {
    std::string names;
    for (const Field& field : fields_) {
        names += (names.empty() ? "" : ", ") + field.name;
    }
    return names;
}

template <class S>
bool RecordFields<S>::Read(const nlohmann::json& v, S& out, const FieldReader& r) const {
    if (!v.is_object()) {
        return r.Expected(fmt::format("an object of {0}", NameList()), v);
    }
    bool ok = true;
    for (const auto& [key, value] : v.items()) {
        const FieldReader at = r.At(key);
        if (const Field* field = Find(key)) {
            ok = field->read(value, out, at) && ok;
        } else {
            ok = at.Fail(fmt::format("unknown field, expected one of {0}", NameList()));
        }
    }
    return ok;
}

template <class S>
nlohmann::json RecordFields<S>::Write(const S& v, const FieldWriter& w) const {
    nlohmann::json object = nlohmann::json::object();
    for (const Field& field : fields_) {
        object[field.name] = field.write(v, w);
    }
    return object;
}

// --- The record field kinds declared in FieldCodec.h ------------------------------------------

template <FieldRecord S>
bool ReadFieldValue(const nlohmann::json& v, S& out, const FieldReader& r) {
    return RecordFields<S>::Of().Read(v, out, r);
}

template <FieldRecord S>
nlohmann::json WriteFieldValue(const S& v, const FieldWriter& w) {
    return RecordFields<S>::Of().Write(v, w);
}

// Records held by shared pointer are immutable and shared by the copies of a tree; a read
// builds a new one, so the record a parent template or another copy holds never changes.
template <FieldRecord S>
bool ReadFieldValue(const nlohmann::json& v, std::shared_ptr<const S>& out, const FieldReader& r) {
    if (v.is_null()) {
        out.reset();
        return true;
    }
    S record = out != nullptr ? *out : S{};
    if (!ReadFieldValue(v, record, r)) {
        return false;
    }
    out = std::make_shared<const S>(std::move(record));
    return true;
}

template <FieldRecord S>
nlohmann::json WriteFieldValue(const std::shared_ptr<const S>& v, const FieldWriter& w) {
    return v != nullptr ? WriteFieldValue(*v, w) : nlohmann::json(nullptr);
}

}  // namespace engine
