#pragma once

#include "engine/object/Ref.h"
#include "game/actor/ActorBehaviour.h"

namespace engine {
class SpriteDrawable;
template <class T>
class FieldList;
}  // namespace engine

namespace game {

class UnitAttribute;

// A standing practice dummy for developer stages: an enemy on the ground that takes hits off
// its hit points, tells the battle-wide "DealtDamage" (so floating numbers show), falls over
// when emptied and stands up again, whole, a moment later.
//
// Expected on its object: a UnitAttribute; children "Body" (sprite and body collider) and
// "BoxContact" (contact collider).
class SandboxTarget : public ActorBehaviour {
public:
    // Seconds a fallen dummy lies before it stands up again.
    static constexpr float LIE_TIME = 1.5f;
    // Degrees per second of the fall, and the angle it lies at.
    static constexpr float FALL_SPEED = 360.0f;
    static constexpr float LYING_ANGLE = -90.0f;

    static void DescribeFields(engine::FieldList<SandboxTarget>& f);

    bool IsAlive() const override;
    bool BlockPathing() const override { return IsAlive(); }
    float HealthPercent() const override;
    bool Fallen() const { return fallen_; }
    void TakeDamageHandler(ActorEventData& eventData);

protected:
    void Construct() override;
    void Tick() override;

private:
    void StandUp();

    engine::Ref<UnitAttribute> record_;
    engine::Ref<engine::SceneObject> body_;
    bool fallen_ = false;
    float lieTimer_ = 0.0f;
};

}  // namespace game
