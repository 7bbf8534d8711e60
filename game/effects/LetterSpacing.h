#pragma once

#include <string_view>

#include "engine/object/Ref.h"
#include "game/core/BehaviourBase.h"

namespace engine {
class UIText;
template <class T>
class FieldList;
}  // namespace engine

namespace game {

// Moves the letters of the interface text on its object apart (or together, when negative):
// `spacing` is the extra room between two neighbouring letters in hundredths of an em, so a
// line of n letters grows by (n - 1) x spacing / 100 em and stays aligned as the label says.
// With rich text the markup tags are not letters: the room goes between the shown letters
// only. The spacing follows changes of `spacing` every frame.
class LetterSpacing : public BehaviourBase {
public:
    static constexpr std::string_view SupportedTagRegexPattersn =
        "<b>|</b>|<i>|</i>|<size=.*?>|</size>|<color=.*?>|</color>|<material=.*?>|</material>";

    // Data fields: "spacing", "useRichText".
    static void DescribeFields(engine::FieldList<LetterSpacing>& f);

    // The letters of one line: its code points, without the markup above when useRichText.
    static size_t CountLetters(std::string_view line, bool useRichText);

    float spacing = 0.0f;
    bool useRichText = true;

protected:
    void Construct() override;
    void Tick() override;
    void OnDisabled() override;

private:
    engine::Ref<engine::UIText> label_;
};

}  // namespace game
