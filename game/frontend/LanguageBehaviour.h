#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/data/EnumMember.h"
#include "game/core/BehaviourBase.h"

namespace engine {
template <class T>
class FieldList;
}  // namespace engine

namespace game {

// Puts the text of one key of the language table into the UI text or the world-space text on
// its own object, each time that object becomes enabled and when the key is changed. Without
// a table, or with no key, the text stays as authored.
class LanguageBehaviour : public BehaviourBase {
public:
    enum class ComponentType : int32_t { Text = 0, TextMesh = 1 };

    // Data fields: "languageKey", "componentType" ("Text" or "TextMesh").
    static void DescribeFields(engine::FieldList<LanguageBehaviour>& f);

    const std::string& LanguageKey() const { return languageKey; }
    void SetLanguageKey(std::string_view key);
    ComponentType Type() const { return type; }
    void SetType(ComponentType kind) { type = kind; }
    // The text last looked up.
    const std::string& Value() const { return value; }

    void setLangValue();

protected:
    void OnEnabled() override;

private:
    std::string languageKey;
    ComponentType type = ComponentType::Text;
    std::string value;
};

constexpr std::array<engine::EnumMember<LanguageBehaviour::ComponentType>, 2> EnumMembers(
    LanguageBehaviour::ComponentType) {
    using E = LanguageBehaviour::ComponentType;
    return {{{"Text", E::Text}, {"TextMesh", E::TextMesh}}};
}

}  // namespace game
