#pragma once

#include <string_view>
#include <vector>

#include "engine/object/Ref.h"

namespace engine {
class SceneObject;
class UIRect;
}  // namespace engine

namespace game {

// The weapon gallery: a strip of pictures ENTRY_SPACING units apart, scrolled so that the
// wielded weapon's entry stands first. The interface draws no clipping, so the entries
// scrolled out of the gallery's own width are hidden.
class HUDWeaponMgr {
public:
    static constexpr float ENTRY_SPACING = 240.0f;

    HUDWeaponMgr() = default;
    // panel: the gallery, whose child "Content" holds the entries in order.
    explicit HUDWeaponMgr(engine::SceneObject* panel);

    // An entry named exactly weaponName wins; else the first whose name contains it ("Gun"
    // names "Gun", not "Shotgun", when both exist). No match leaves the strip where it is.
    void Display(std::string_view weaponName);
    // The index of the entry Display would show, or -1.
    int EntryFor(std::string_view weaponName) const;

    engine::Ref<engine::UIRect> rtrfCont;
    engine::Ref<engine::UIRect> rtrfWindow;
    std::vector<engine::Ref<engine::SceneObject>> weapons;

private:
    void ShowEntriesInWindow(float scroll) const;
};

}  // namespace game
