#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/data/EnumMember.h"
#include "engine/math/Color.h"
#include "engine/math/Vec2.h"

namespace engine {

template <class S>
class RecordFields;

// A picture for a sprite drawable. Until the game has image art, a sprite is a flat coloured
// shape: a rectangle or an ellipse of a size in world units, placed on its node by a pivot
// (0..1 on each axis; (0.5, 0.5) centres it on the node, (0.5, 0) stands it on the node).
// Sprites are shared, immutable assets: drawables hold them by shared pointer.
struct ShapeSprite {
    enum class Shape { RECTANGLE, ELLIPSE };

    std::string name;
    Shape shape = Shape::RECTANGLE;
    Vec2 size{1.0f, 1.0f};
    Vec2 pivot{0.5f, 0.5f};
    Color color = Color::White();

    // A shared sprite made by code (the developer stages draw their props with these).
    static std::shared_ptr<const ShapeSprite> Make(Vec2 size, Color color, Vec2 pivot, Shape shape);
};

constexpr std::array<EnumMember<ShapeSprite::Shape>, 2> EnumMembers(ShapeSprite::Shape) {
    return {
        {{"RECTANGLE", ShapeSprite::Shape::RECTANGLE}, {"ELLIPSE", ShapeSprite::Shape::ELLIPSE}}};
}

// In data a sprite is {"name", "shape", "size", "pivot", "color"}.
void DescribeRecord(RecordFields<ShapeSprite>& f);

}  // namespace engine
