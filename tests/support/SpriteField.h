#pragma once

#include <memory>

#include "engine/render/ShapeSprite.h"
#include "engine/render/SpriteDrawable.h"
#include "engine/scene/World.h"

namespace test_support {

// A field of 40 translucent shadow ellipses and rectangles in a row from well left of a view
// of half-height 3 around the origin to well right of it, some flipped, some straddling its
// edges: for comparing the culled picture with the whole one.
inline void AddSpriteField(engine::World& world) {
    for (int i = 0; i < 40; ++i) {
        engine::ShapeSprite s;
        s.size = {0.8f + 0.1f * static_cast<float>(i % 4), 0.4f};
        s.pivot = {0.5f, 0.25f};
        s.color = {0.2f, 0.1f * static_cast<float>(i % 7), 0.5f, 0.7f};
        if (i % 3 != 0) {
            s.shape = engine::ShapeSprite::Shape::ELLIPSE;
        }
        engine::SceneObject* object = world.CreateObject("shadow");
        object->SetLocalPosition(
            {-21.0f + 1.07f * static_cast<float>(i), -2.9f + 0.15f * static_cast<float>(i), 0});
        auto* sprite = object->AddComponent<engine::SpriteDrawable>();
        sprite->SetSprite(std::make_shared<engine::ShapeSprite>(s));
        sprite->SetFlipX(i % 5 == 0);
    }
}

}  // namespace test_support
