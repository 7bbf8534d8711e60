/*
 * Shows a short burst at a point: Spawn puts a sprite and a marker on a new object, and the
 * marker's Tick grows and fades the sprite until it destroys the object.
 */
#include "game/viewer/StrikeMarker.h"

#include <memory>

#include "engine/render/SpriteDrawable.h"
#include "engine/scene/World.h"

namespace game {

namespace {

std::shared_ptr<const engine::ShapeSprite> BurstSprite() {
    // Made on the first call and shared by the markers after that; scale and tint are set per
    // object, so the sprite itself stays unchanged.
    static const auto sprite = [] {
        auto s = std::make_shared<engine::ShapeSprite>();
        s->shape = engine::ShapeSprite::Shape::ELLIPSE;
        s->size = {0.08f, 0.08f};
        s->color = {1.0f, 0.85f, 0.3f, 1.0f};
        return s;
    }();
    return sprite;
}

}  // namespace

StrikeMarker* StrikeMarker::Spawn(engine::World& world, engine::Vec2 where) {
    engine::SceneObject* object = world.CreateObject("StrikeMarker");
    object->SetLocalPosition({where.x, where.y, 0.0f});
    auto* burst = object->AddComponent<engine::SpriteDrawable>();
    burst->SetSprite(BurstSprite());
    burst->SetSortingLayer("Foreground");
    auto* marker = object->AddComponent<StrikeMarker>();
    marker->burst_ = burst;
    return marker;
}

void StrikeMarker::Tick() {
    age_ += OwnerWorld()->Time().Delta();
    const float t = age_ / kLifeSeconds;
    if (t >= 1.0f) {
        OwnerWorld()->Destroy(Owner());
        return;
    }
    // Half-way, at 0.2 seconds, t is 0.5: the burst is 1.75 times its first size and half
    // transparent.
    const float size = 1.0f + 1.5f * t;
    Owner()->SetLocalScale({size, size, 1.0f});
    if (engine::SpriteDrawable* burst = burst_.Get()) {
        burst->SetTint({1.0f, 1.0f, 1.0f, 1.0f - t});
    }
}

}  // namespace game
