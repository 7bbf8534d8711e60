#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "engine/data/FieldCodec.h"

namespace engine {

class Component;

// One serialized field of a registered component type: reads it from JSON, writes it back,
// copies it between two components of the type and remaps its references into a copied tree.
class FieldBinding {
public:
    explicit FieldBinding(std::string name) : name_(std::move(name)) {}
    virtual ~FieldBinding() = default;
    FieldBinding(const FieldBinding&) = delete;
    FieldBinding& operator=(const FieldBinding&) = delete;

    const std::string& Name() const { return name_; }

    virtual bool Read(const nlohmann::json& value, Component& target,
                      const FieldReader& reader) const = 0;
    virtual nlohmann::json Write(const Component& source, const FieldWriter& writer) const = 0;
    virtual void Copy(const Component& source, Component& target) const = 0;
    // Points references at the copies of their targets where the remap has one.
    virtual void Remap(Component& target, const ObjectRemap& remap) const = 0;
    virtual bool HoldsReferences() const = 0;

private:
    std::string name_;
};

// The binding of a data member V of component type T.
template <class T, class V>
class MemberBinding final : public FieldBinding {
public:
    MemberBinding(std::string name, V T::*member)
        : FieldBinding(std::move(name)), member_(member) {}

    bool Read(const nlohmann::json& value, Component& target,
              const FieldReader& reader) const override {
        return ReadFieldValue(value, Of(target), reader);
    }
    nlohmann::json Write(const Component& source, const FieldWriter& writer) const override {
        return WriteFieldValue(Of(source), writer);
    }
    void Copy(const Component& source, Component& target) const override {
        Of(target) = Of(source);
    }
    void Remap(Component& target, const ObjectRemap& remap) const override {
        if constexpr (IsReferenceField<V>::value) {
            RemapFieldValue(Of(target), remap);
        }
    }
    bool HoldsReferences() const override { return IsReferenceField<V>::value; }

private:
    V& Of(Component& c) const { return static_cast<T&>(c).*member_; }
    const V& Of(const Component& c) const { return static_cast<const T&>(c).*member_; }

    V T::*member_;
};

}  // namespace engine
