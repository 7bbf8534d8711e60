#pragma once

#include "engine/math/Vec2.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
class SpriteDrawable;
class World;
}  // namespace engine

namespace game {

// A short flash where a strike lands: a burst that grows and fades for kLifeSeconds, then
// removes its object. The viewer shows it at each "attack_point" while it has no effect pool.
class StrikeMarker : public engine::Behaviour {
public:
    static constexpr float kLifeSeconds = 0.4f;

    // A new marker object at `where`, drawn over the actors.
    static StrikeMarker* Spawn(engine::World& world, engine::Vec2 where);

protected:
    void Tick() override;

private:
    engine::Ref<engine::SpriteDrawable> burst_;
    float age_ = 0.0f;
};

}  // namespace game
