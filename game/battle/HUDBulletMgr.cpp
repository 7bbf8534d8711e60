/*
 * Finds the ammunition icons, their highlights and the label once, then redraws them from two
 * numbers. A changed total goes through LayOut, which sets what is visible at all, while the text
 * and highlights are refreshed on each display. Parts that were not found are skipped.
 */
#include "game/battle/HUDBulletMgr.h"

#include <fmt/format.h>

#include "engine/scene/SceneObject.h"
#include "engine/ui/UIText.h"

namespace game {

namespace {

void SetShown(const engine::Ref<engine::SceneObject>& node, bool shown) {
    if (engine::SceneObject* o = node.Get()) {
        o->SetActive(shown);
    }
}

}  // namespace

HUDBulletMgr::HUDBulletMgr(engine::SceneObject* panel) {
    if (panel == nullptr) {
        return;
    }
    engine::SceneObject* label = panel->Find("Label");
    labelNumber = label != nullptr ? label->FindComponent<engine::UIText>() : nullptr;
    for (size_t i = 0; i < ICON_COUNT; ++i) {
        engine::SceneObject* bullet = panel->Find(fmt::format("BulletBox/BulletItem_{}", i + 1));
        bullets[i] = bullet;
        bulletsHighlight[i] = bullet != nullptr ? bullet->FindChild("Highlight") : nullptr;
    }
}

void HUDBulletMgr::LayOut(uint8_t total) {
    if (engine::UIText* label = labelNumber.Get()) {
        // A total of 10 still fits the icons and hides the label; 11 shows it.
        label->Owner()->SetActive(total > ICON_COUNT);
    }
    for (size_t i = 0; i < ICON_COUNT; ++i) {
        SetShown(bullets[i], i < total);
    }
    currentTotal = total;
}

void HUDBulletMgr::Display(uint8_t current, uint8_t total) {
    if (total != currentTotal) {
        LayOut(total);
    }
    if (engine::UIText* label = labelNumber.Get()) {
        text_.clear();
        fmt::format_to(std::back_inserter(text_), "{}/{}", current, total);
        label->SetText(text_);
    }
    for (size_t i = 0; i < ICON_COUNT; ++i) {
        // With 7 of 30 the first seven icons light up; with 25 of 30 all ten do, and only the
        // label tells the exact count.
        SetShown(bulletsHighlight[i], i < current);
    }
}

}  // namespace game
