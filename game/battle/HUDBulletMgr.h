#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/object/Ref.h"

namespace engine {
class SceneObject;
class UIText;
}  // namespace engine

namespace game {

// The ammunition display: up to ten bullet icons, the loaded ones highlighted, and "7/30"
// beside them when the magazine holds more than ten.
class HUDBulletMgr {
public:
    static constexpr size_t ICON_COUNT = 10;

    HUDBulletMgr() = default;
    // panel: the node holding "Label" and "BulletBox/BulletItem_1" to "_10".
    explicit HUDBulletMgr(engine::SceneObject* panel);

    void Display(uint8_t current, uint8_t total);

    engine::Ref<engine::UIText> labelNumber;
    std::array<engine::Ref<engine::SceneObject>, ICON_COUNT> bullets;
    std::array<engine::Ref<engine::SceneObject>, ICON_COUNT> bulletsHighlight;
    // 255 until the first display, so the first one always lays the icons out.
    uint8_t currentTotal = 255;

private:
    void LayOut(uint8_t total);

    std::string text_;
};

}  // namespace game
