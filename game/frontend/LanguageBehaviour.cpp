/*
 * Looks up a key in the shared language table and writes the result to the text component on the
 * same object. OnEnabled and SetLanguageKey both lead to setLangValue, which does the work.
 */
#include "game/frontend/LanguageBehaviour.h"

#include "engine/data/FieldList.h"
#include "engine/render/TextDrawable.h"
#include "engine/ui/UIText.h"
#include "game/core/SceneObjectExtensions.h"
#include "game/frontend/LanguageTable.h"

namespace game {

// "type" names the component itself in data, so the kind of text is "componentType" there.
void LanguageBehaviour::DescribeFields(engine::FieldList<LanguageBehaviour>& f) {
    f.Add("languageKey", &LanguageBehaviour::languageKey)
        .Add("componentType", &LanguageBehaviour::type);
}

void LanguageBehaviour::SetLanguageKey(std::string_view key) {
    languageKey.assign(key);
    setLangValue();
}

void LanguageBehaviour::OnEnabled() {
    setLangValue();
}

void LanguageBehaviour::setLangValue() {
    // Both early returns leave value and the visible text as they were, so setting an empty key
    // does not blank an earlier text.
    if (languageKey.empty()) {
        return;
    }
    LanguageTable* table = LanguageTable::Instance();
    if (table == nullptr) {
        return;
    }
    // Kept even when no text component is found, because the loading dialog reads it through
    // Value.
    value = table->Item(languageKey);
    if (type == ComponentType::TextMesh) {
        if (auto* mesh = SceneObjectExtensions::GetSafeComponent<engine::TextDrawable>(Owner())) {
            mesh->SetText(value);
        }
    } else if (auto* text = SceneObjectExtensions::GetSafeComponent<engine::UIText>(Owner())) {
        text->SetText(value);
    }
}

}  // namespace game
