#pragma once

#include <string>
#include <vector>

#include "engine/object/Ref.h"
#include "engine/ui/UISkeletonGraphic.h"
#include "game/core/BehaviourBase.h"

namespace engine {
template <class T>
class FieldList;
template <class S>
class RecordFields;
}  // namespace engine

namespace game {

class TooltipBoxBehaviour;

// The character-selection screen: the hero's pose on a UI skeleton graphic, and a tooltip for
// each skill and item button. Its buttons are the children of "ContentBox/Skills" and
// "ContentBox/Items" in the order of the tooltip lists; a press on the hero plays his pose.
class SelectionScreenBehaviour : public BehaviourBase {
public:
    // One tooltip's texts: language keys, shown as they are while no language table exists.
    struct SelectionItemTooltip {
        std::string title;
        std::string content;
    };
    static constexpr float WIDEST_LAYOUT_ASPECT = 1.7777778f;

    // Data fields: "tooltipItems", "tooltipSkills", "animCoolPose".
    static void DescribeFields(engine::FieldList<SelectionScreenBehaviour>& f);

    std::vector<SelectionItemTooltip> tooltipItems;
    std::vector<SelectionItemTooltip> tooltipSkills;
    std::string animCoolPose = "victory";

    // An index outside its list does nothing but the click.
    void ShowSkillTooltip(int index);
    void ShowItemTooltip(int index);
    void HideSkillTooltip();
    void HideItemTooltip();
    void ButtonClick();
    // On screens wider than 16:9 the hero's preview moves right by a share of the extra width.
    void ArrangeLayout();
    void PlayCoolPose();

    TooltipBoxBehaviour* BoxItem() const { return boxItem.Get(); }
    TooltipBoxBehaviour* BoxSkill() const { return boxSkill.Get(); }
    engine::UISkeletonGraphic* Preview() const { return skeletonAnimation.Get(); }

protected:
    void Construct() override;

private:
    void BindButtons(const char* path, void (SelectionScreenBehaviour::*show)(int));
    void BindButton(engine::SceneObject* object,
                    std::function<void(SelectionScreenBehaviour&)> action);
    void ShowTooltip(TooltipBoxBehaviour* box, TooltipBoxBehaviour* other,
                     const std::vector<SelectionItemTooltip>& list, int index);

    engine::Ref<TooltipBoxBehaviour> boxItem;
    engine::Ref<TooltipBoxBehaviour> boxSkill;
    engine::Ref<engine::UISkeletonGraphic> skeletonAnimation;
};

void DescribeRecord(engine::RecordFields<SelectionScreenBehaviour::SelectionItemTooltip>& f);

}  // namespace game
