/*
 * Makes shared sprites from code and names the fields a sprite record has in data.
 */
#include "engine/render/ShapeSprite.h"

#include "engine/data/RecordFields.h"

namespace engine {

std::shared_ptr<const ShapeSprite> ShapeSprite::Make(Vec2 size, Color color, Vec2 pivot,
                                                     Shape shape) {
    auto sprite = std::make_shared<ShapeSprite>();
    sprite->size = size;
    sprite->color = color;
    sprite->pivot = pivot;
    sprite->shape = shape;
    // The fields are filled through a mutable pointer, and the return converts it to a const one;
    // name stays empty for sprites made this way.
    return sprite;
}

void DescribeRecord(RecordFields<ShapeSprite>& f) {
    f.Add("name", &ShapeSprite::name)
        .Add("shape", &ShapeSprite::shape)
        .Add("size", &ShapeSprite::size)
        .Add("pivot", &ShapeSprite::pivot)
        .Add("color", &ShapeSprite::color);
}

}  // namespace engine
