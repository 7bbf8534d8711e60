/*
 * Both getters probe the variant with std::get_if, whose null result for any other kind selects
 * the fallback.
 */
#include "game/core/EventValue.h"

namespace game {

engine::SceneObject* EventValue::AsSceneObject() const {
    const auto* ref = std::get_if<engine::Ref<engine::SceneObject>>(&value_);
    return ref != nullptr ? ref->Get() : nullptr;
}

const std::string& EventValue::AsString() const {
    // Static because the returned reference must outlive the call.
    static const std::string empty;
    const auto* text = std::get_if<std::string>(&value_);
    return text != nullptr ? *text : empty;
}

}  // namespace game
