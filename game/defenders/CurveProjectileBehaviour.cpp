#include "game/defenders/CurveProjectileBehaviour.h"

#include <cmath>

#include "engine/data/FieldList.h"
#include "engine/scene/World.h"
#include "game/core/ActorDamageEventData.h"

namespace game {

void CurveProjectileBehaviour::DescribeFields(engine::FieldList<CurveProjectileBehaviour>& f) {
    f.Inherit<ProjectileBehaviour>();
}

// A target at the launch point, or a launch without speed, plans no flight time: the
// projectile lands on its first moving frame instead of dividing by zero.
void CurveProjectileBehaviour::Launch(const ProjectileAttribute::BuildData& data) {
    const engine::Vec3 start(data.position.x, data.position.y, 0.0f);
    const float distance = (data.targetPosition - start).Length();
    baseTimelife = data.speed > 0.0f ? distance / data.speed : 0.0f;
    if (!std::isfinite(baseTimelife)) {
        baseTimelife = 0.0f;
    }
    ProjectileBehaviour::Launch(data);
}

// The flight time is the planned one; the data's own flight time is for straight flights.
void CurveProjectileBehaviour::Launch() {
    ProjectileBehaviour::Launch();
    if (ProjectileAttribute* record = Attribute()) {
        record->timeLife = baseTimelife;
    }
}

void CurveProjectileBehaviour::Death() {
    if (state == STATE::DEATH || state == STATE::NONE) {
        return;
    }
    SetPitch(0.0f);
    ProjectileBehaviour::Death();
}

float CurveProjectileBehaviour::FlightProgress() const {
    if (baseTimelife <= 0.0f) {
        return 1.0f;
    }
    const float t = 1.0f - TimeLife() / baseTimelife;
    return t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
}

void CurveProjectileBehaviour::UpdateMove() {
    const float delta = OwnerWorld()->Time().Delta();
    engine::Vec3 position = Owner()->LocalPosition();
    position.x += vectMove.x * delta;
    position.y += vectMove.y * delta;
    Owner()->SetLocalPosition(position);
    SetFlyHeight(projData().flyCurve.calculatePoint(FlightProgress()).y);
    UpdateDepth();
    if (!projData().targetAllowed.IsNone()) {
        ScanTarget();
    }
    // A flight that ended on a hit in this frame does not land as well.
    if (state == STATE::MOVE && TimeLife() <= 0.0f) {
        Land();
    }
}

// The landing call has no target and no damage: grenades and rocks hang their area hit on it.
void CurveProjectileBehaviour::Land() {
    const ProjectileAttribute::BuildData& data = projData();
    if (data.onContact.ListenerCount() == 0) {
        return;
    }
    const auto landing = ActorDamageEventData::Create(data.owner, nullptr, 0.0f, this);
    CallContactHandler(*landing);
}

}  // namespace game
