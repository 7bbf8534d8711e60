#include "engine/render/ShapeSprite.h"

#include "engine/data/RecordFields.h"

namespace engine {

void DescribeRecord(RecordFields<ShapeSprite>& f) {
    f.Add("name", &ShapeSprite::name)
        .Add("shape", &ShapeSprite::shape)
        .Add("size", &ShapeSprite::size)
        .Add("pivot", &ShapeSprite::pivot)
        .Add("color", &ShapeSprite::color);
}

}  // namespace engine
