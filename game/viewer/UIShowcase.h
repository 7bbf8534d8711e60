#pragma once

#include <string_view>

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace game {

// A developer stage that lays out every interface picture of assets/ui on one canvas — the
// title, the stick, the ability icons (some under their cooldown masks), the buff icons, the
// bullets, the weapon gallery, panels and bars — with labels in Latin, Cyrillic and Greek, so
// the art and the text layout can be looked at together (`--sandbox ui`).
class UIShowcase {
public:
    static constexpr std::string_view kName = "ui";

    // The ability icons in the order of the hero's buttons, then jump.
    static constexpr std::string_view kAbilityIcons[] = {
        "ability_earth_slam", "ability_taunt",  "ability_adrenaline_rush", "ability_heal",
        "ability_grenade",    "ability_reload", "ability_repair",          "ability_jump"};
    static constexpr std::string_view kBuffIds[] = {"ST01", "ST02", "ST03", "ST12", "ST13",
                                                    "BF00", "BF05", "BF06", "BFHE"};
    static constexpr std::string_view kWeapons[] = {"weapon_pistol", "weapon_smg", "weapon_shotgun",
                                                    "weapon_melee"};

    // Builds the stage in the world's active scene; returns its canvas.
    static engine::SceneObject* Build(engine::World& world);
};

}  // namespace game
