#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <variant>

#include "engine/scene/Component.h"
#include "engine/object/Ref.h"
#include "engine/scene/SceneObject.h"

namespace game {

class ActorEventData;

// One untyped value of an event payload: a component (actors, abilities, buffs), a scene
// object, a string, a float, a 32-bit integer, a bool, an 8-bit unsigned or an event record.
// Components and scene objects are held weakly and read null once destroyed. Reading a value
// as another kind gives that kind's empty value (null, "", 0, false).
class EventValue {
public:
    enum class Kind : uint8_t {
        NONE,
        COMPONENT,
        SCENE_OBJECT,
        STRING,
        FLOAT,
        INT,
        BOOL,
        BYTE,
        RECORD
    };

    EventValue() = default;
    EventValue(engine::Component* component) : value_(engine::Ref<engine::Component>(component)) {}
    EventValue(engine::SceneObject* object) : value_(engine::Ref<engine::SceneObject>(object)) {}
    EventValue(std::string text) : value_(std::move(text)) {}
    EventValue(const char* text) : value_(std::string(text)) {}
    EventValue(float number) : value_(number) {}
    EventValue(int32_t number) : value_(number) {}
    EventValue(bool flag) : value_(flag) {}
    EventValue(uint8_t number) : value_(number) {}
    template <class R>
    requires std::is_convertible_v<R*, ActorEventData*> EventValue(std::shared_ptr<R> record)
        : value_(std::shared_ptr<ActorEventData>(std::move(record))) {}

    Kind GetKind() const { return static_cast<Kind>(value_.index()); }
    bool IsEmpty() const { return GetKind() == Kind::NONE; }

    // The component as C (for instance an actor type), or null when it is not one.
    template <class C = engine::Component>
    C* AsComponent() const;
    engine::SceneObject* AsSceneObject() const;
    const std::string& AsString() const;
    float AsFloat() const { return Read<float>(0.0f); }
    int32_t AsInt() const { return Read<int32_t>(0); }
    bool AsBool() const { return Read<bool>(false); }
    uint8_t AsByte() const { return Read<uint8_t>(0); }
    // The record as R, or null when it holds none or another record type.
    template <class R = ActorEventData>
    std::shared_ptr<R> AsRecord() const;

private:
    template <class V>
    V Read(V fallback) const {
        const V* v = std::get_if<V>(&value_);
        return v != nullptr ? *v : fallback;
    }

    // The order matches Kind.
    std::variant<std::monostate, engine::Ref<engine::Component>, engine::Ref<engine::SceneObject>,
                 std::string, float, int32_t, bool, uint8_t, std::shared_ptr<ActorEventData>>
        value_;
};

template <class C>
C* EventValue::AsComponent() const {
    const auto* ref = std::get_if<engine::Ref<engine::Component>>(&value_);
    return ref != nullptr ? dynamic_cast<C*>(ref->Get()) : nullptr;
}

template <class R>
std::shared_ptr<R> EventValue::AsRecord() const {
    const auto* record = std::get_if<std::shared_ptr<ActorEventData>>(&value_);
    return record != nullptr ? std::dynamic_pointer_cast<R>(*record) : nullptr;
}

}  // namespace game
