#pragma once

#include <string>
#include <vector>

#include "engine/object/Ref.h"
#include "engine/ui/UIScrollbar.h"
#include "engine/ui/UIText.h"
#include "game/core/BehaviourBase.h"

namespace engine {
template <class T>
class FieldList;
}  // namespace engine

namespace game {

// The about box: credits that scroll from top to bottom by themselves in `speedAutoScroll`
// seconds, pausing `delayTime` seconds after the player touches the scrollbar. The credits are
// the lines of the text at "ContentViewer/Content"; the box shows `visibleLines` of them,
// starting where the scrollbar stands (value 1 = top). "ButtonClose" closes the box.
class AboutUsHUDBehaviour : public BehaviourBase {
public:
    // Data fields: "speedAutoScroll" (seconds, above 0), "delayTime" (seconds, 0 or more),
    // "visibleLines" (1 or more).
    static void DescribeFields(engine::FieldList<AboutUsHUDBehaviour>& f);

    float speedAutoScroll = 20.0f;
    float delayTime = 2.0f;
    int32_t visibleLines = 8;

    void GoToTop();
    void UserTouched();
    void ToggleDialog(bool flag);

    engine::UIScrollbar* Scrollbar() const { return scrollbar.Get(); }
    float TimeDelayAuto() const { return timeDelayAuto; }
    // The index of the first credits line shown.
    size_t FirstShownLine() const { return firstLine_; }

protected:
    void Construct() override;
    void Tick() override;

private:
    void FindParts();
    void SetScroll(float value);
    void ShowLines();
    const std::string& CreditsText() const;

    engine::Ref<engine::UIScrollbar> scrollbar;
    float timeDelayAuto = 0.0f;
    engine::Ref<engine::UIText> content_;
    std::string authored_;
    std::string shownFrom_;
    std::vector<std::string> lines_;
    size_t firstLine_ = 0;
    bool settingValue_ = false;
    bool found_ = false;
};

}  // namespace game
