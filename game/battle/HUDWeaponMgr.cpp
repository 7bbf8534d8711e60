/*
 * Turns a weapon name into an index in the strip, slides the strip so that this entry stands at
 * the left edge, then hides what falls outside the gallery's width. The entries are collected
 * once, at construction, and their order there is taken as their order on screen.
 */
#include "game/battle/HUDWeaponMgr.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/UIRect.h"

namespace game {

HUDWeaponMgr::HUDWeaponMgr(engine::SceneObject* panel) {
    engine::SceneObject* content = panel != nullptr ? panel->FindChild("Content") : nullptr;
    rtrfWindow = panel != nullptr ? panel->FindComponent<engine::UIRect>() : nullptr;
    if (content == nullptr) {
        return;
    }
    rtrfCont = content->FindComponent<engine::UIRect>();
    for (size_t i = 0; i < content->ChildCount(); ++i) {
        weapons.emplace_back(content->Child(i));
    }
}

int HUDWeaponMgr::EntryFor(std::string_view weaponName) const {
    int partial = -1;
    if (weaponName.empty()) {
        return partial;  // every name contains the empty one
    }
    // The first partial match is only remembered, since an exact one may still follow. Null
    // entries are passed over but keep their index, because the index also gives the position.
    for (size_t k = 0; k < weapons.size(); ++k) {
        const engine::SceneObject* entry = weapons[k].Get();
        if (entry == nullptr) {
            continue;
        }
        if (entry->Name() == weaponName) {
            return static_cast<int>(k);
        }
        if (partial < 0 && entry->Name().find(weaponName) != std::string::npos) {
            partial = static_cast<int>(k);
        }
    }
    return partial;
}

void HUDWeaponMgr::Display(std::string_view weaponName) {
    engine::UIRect* content = rtrfCont.Get();
    const int k = EntryFor(weaponName);
    if (content == nullptr || k < 0) {
        return;
    }
    const engine::Vec2 at = content->AnchoredPosition();
    // Entry 2 needs a scroll of -480, which brings its left edge to 0.
    const float scroll = -ENTRY_SPACING * static_cast<float>(k);
    content->SetAnchoredPosition({scroll, at.y});
    ShowEntriesInWindow(scroll);
}

void HUDWeaponMgr::ShowEntriesInWindow(float scroll) const {
    const engine::UIRect* window = rtrfWindow.Get();
    // Without a window only one spacing counts as visible, so just the chosen entry shows.
    const float width = window != nullptr ? window->SizeDelta().x : ENTRY_SPACING;
    for (size_t k = 0; k < weapons.size(); ++k) {
        if (engine::SceneObject* entry = weapons[k].Get()) {
            const float left = ENTRY_SPACING * static_cast<float>(k) + scroll;
            // Only the left edge is tested: at a width of 600 and a scroll of -480, entries 2, 3
            // and 4 lie at 0, 240 and 480 and are shown.
            entry->SetActive(left >= 0.0f && left < width);
        }
    }
}

}  // namespace game
