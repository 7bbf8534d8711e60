/*
 * Connects the buttons of a hero screen to two tooltip boxes and to a pose animation. Construct
 * looks the child objects up by path, keeps the tooltip boxes and the skeleton graphic as Refs,
 * and then attaches the click listeners. A press on a row button reaches ShowTooltip with that
 * button's index and the matching text list; a press on a box hides it. The handlers read the Refs
 * again at each click and skip the work when one is null.
 */
#include "game/frontend/SelectionScreenBehaviour.h"

#include <cmath>
#include <functional>

#include "engine/anim/SkeletonAnimator.h"
#include "engine/data/FieldList.h"
#include "engine/data/RecordFields.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UICanvas.h"
#include "engine/ui/UIRect.h"
#include "game/audio/SoundManager.h"
#include "game/battle/TooltipBoxBehaviour.h"
#include "game/core/SceneObjectExtensions.h"
#include "game/frontend/GameLoadingHUDBehaviour.h"
#include "game/frontend/LanguageTable.h"

namespace game {

namespace {

// PlayCoolPose queues this animation, looping, behind the pose.
constexpr const char* IDLE_ANIMATION = "idle_1";

// A tooltip text is a language key; without a table it is shown as written.
std::string Localised(const std::string& key) {
    LanguageTable* table = LanguageTable::Instance();
    return table != nullptr ? table->Item(key) : key;
}

void PlayClick() {
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->Play(SoundManager::ID::CLICK);
    }
}

}  // namespace

void DescribeRecord(engine::RecordFields<SelectionScreenBehaviour::SelectionItemTooltip>& f) {
    f.Add("title", &SelectionScreenBehaviour::SelectionItemTooltip::title)
        .Add("content", &SelectionScreenBehaviour::SelectionItemTooltip::content);
}

void SelectionScreenBehaviour::DescribeFields(engine::FieldList<SelectionScreenBehaviour>& f) {
    f.Add("tooltipItems", &SelectionScreenBehaviour::tooltipItems)
        .Add("tooltipSkills", &SelectionScreenBehaviour::tooltipSkills)
        .Add("animCoolPose", &SelectionScreenBehaviour::animCoolPose);
}

void SelectionScreenBehaviour::Construct() {
    BehaviourBase::Construct();
    boxItem = SceneObjectExtensions::GetSafeComponent<TooltipBoxBehaviour>(
        Owner()->Find("ContentBox/ItemTooltip"));
    boxSkill = SceneObjectExtensions::GetSafeComponent<TooltipBoxBehaviour>(
        Owner()->Find("ContentBox/SkillTooltip"));
    // Both boxes are initialised before a button is bound, so a click cannot reach a box that is
    // not set up.
    for (TooltipBoxBehaviour* box : {boxItem.Get(), boxSkill.Get()}) {
        if (box != nullptr) {
            box->Initialize();
        }
    }
    skeletonAnimation = SceneObjectExtensions::GetSafeComponent<engine::UISkeletonGraphic>(
        Owner()->Find("ContentBox/CharacterPreview/Base/Skeleton"));
    auto* hud = SceneObjectExtensions::GetSafeComponent<GameLoadingHUDBehaviour>(
        OwnerWorld()->Find("UICanvas/DialogLoading"));
    // The layout is arranged when loading completes. Without the loading dialog nothing here calls
    // ArrangeLayout, and the preview keeps its own position.
    if (hud != nullptr) {
        hud->OnLoadComplete.Add(this, [this] { ArrangeLayout(); });
    }
    BindButtons("ContentBox/Skills", &SelectionScreenBehaviour::ShowSkillTooltip);
    BindButtons("ContentBox/Items", &SelectionScreenBehaviour::ShowItemTooltip);
    BindButton(Owner()->Find("ContentBox/SkillTooltip"),
               [](SelectionScreenBehaviour& s) { s.HideSkillTooltip(); });
    BindButton(Owner()->Find("ContentBox/ItemTooltip"),
               [](SelectionScreenBehaviour& s) { s.HideItemTooltip(); });
    BindButton(Owner()->Find("ContentBox/CharacterPreview"),
               [](SelectionScreenBehaviour& s) { s.PlayCoolPose(); });
}

void SelectionScreenBehaviour::BindButtons(const char* path,
                                           void (SelectionScreenBehaviour::*show)(int)) {
    const engine::SceneObject* row = Owner()->Find(path);
    if (row == nullptr) {
        return;
    }
    // The index is the child's place in the row, not a count of buttons. In a row of button, plain
    // image, button, the second button gets index 2, so tooltip lists must leave an entry for the
    // image.
    for (size_t i = 0; i < row->ChildCount(); ++i) {
        const int index = static_cast<int>(i);
        BindButton(row->Child(i), [show, index](SelectionScreenBehaviour& s) { (s.*show)(index); });
    }
}

void SelectionScreenBehaviour::BindButton(engine::SceneObject* object,
                                          std::function<void(SelectionScreenBehaviour&)> action) {
    auto* button = object != nullptr ? object->FindComponent<engine::UIButton>() : nullptr;
    if (button == nullptr) {
        return;
    }
    // The listener keeps a Ref and checks it at the click instead of relying on a captured this.
    engine::Ref<SelectionScreenBehaviour> self(this);
    button->AddClickListener([self, action = std::move(action)] {
        if (SelectionScreenBehaviour* screen = self.Get()) {
            action(*screen);
        }
    });
}

void SelectionScreenBehaviour::ShowSkillTooltip(int index) {
    ShowTooltip(boxSkill.Get(), boxItem.Get(), tooltipSkills, index);
}

void SelectionScreenBehaviour::ShowItemTooltip(int index) {
    ShowTooltip(boxItem.Get(), boxSkill.Get(), tooltipItems, index);
}

// One tooltip at a time: showing one hides the other, so they never overlap.
void SelectionScreenBehaviour::ShowTooltip(TooltipBoxBehaviour* box, TooltipBoxBehaviour* other,
                                           const std::vector<SelectionItemTooltip>& list,
                                           int index) {
    PlayClick();
    // Returning here leaves the other box as it was, because the swap starts only once there is
    // something to show. A list of three accepts 0 to 2; an empty one accepts nothing.
    if (box == nullptr || index < 0 || static_cast<size_t>(index) >= list.size()) {
        return;
    }
    if (other != nullptr) {
        other->Hide();
    }
    const SelectionItemTooltip& tip = list[static_cast<size_t>(index)];
    box->Show(Localised(tip.title), Localised(tip.content));
}

void SelectionScreenBehaviour::HideSkillTooltip() {
    if (TooltipBoxBehaviour* box = boxSkill.Get()) {
        box->Hide();
    }
}

void SelectionScreenBehaviour::HideItemTooltip() {
    if (TooltipBoxBehaviour* box = boxItem.Get()) {
        box->Hide();
    }
}

void SelectionScreenBehaviour::ButtonClick() {
    PlayClick();
}

// Sets an absolute x and keeps y, so repeated calls on the same screen give the same place. At
// 2400 by 1080 the aspect is about 2.222, which is 0.444 over the limit; times 2400 and a quarter
// that is 266.67, floored to 266.
void SelectionScreenBehaviour::ArrangeLayout() {
    engine::SceneObject* preview = Owner()->Find("ContentBox/CharacterPreview");
    auto* rect = preview != nullptr ? preview->FindComponent<engine::UIRect>() : nullptr;
    const engine::UICanvas* canvas = rect != nullptr ? rect->Canvas() : nullptr;
    if (canvas == nullptr) {
        return;
    }
    const engine::Vec2 screen = canvas->ScreenSize();
    // Guards the division below against a canvas without height.
    if (screen.y <= 0.0f) {
        return;
    }
    const float aspect = screen.x / screen.y;
    if (aspect <= WIDEST_LAYOUT_ASPECT) {
        return;
    }
    const float x = std::floor((aspect - WIDEST_LAYOUT_ASPECT) * screen.x * 0.25f);
    rect->SetAnchoredPosition({x, rect->AnchoredPosition().y});
}

void SelectionScreenBehaviour::PlayCoolPose() {
    engine::UISkeletonGraphic* graphic = skeletonAnimation.Get();
    auto* animator =
        graphic != nullptr ? graphic->Owner()->FindComponent<engine::SkeletonAnimator>() : nullptr;
    engine::AnimationTracks* tracks = animator != nullptr ? animator->Tracks() : nullptr;
    if (tracks == nullptr) {
        return;
    }
    // A press during the pose is ignored, so quick presses do not restart it. Once the queued idle
    // is current the names differ and the pose can play again.
    const engine::TrackPlayback* current = tracks->Current(0);
    if (current != nullptr && current->Animation() != nullptr &&
        current->Animation()->Name() == animCoolPose) {
        return;
    }
    // The pose plays once and the idle loops after it, which brings the hero back to rest without
    // a further call.
    tracks->Play(0, animCoolPose, false);
    tracks->Enqueue(0, IDLE_ANIMATION, true, 0.0f);
}

}  // namespace game
