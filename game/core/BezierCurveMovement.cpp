/*
 * Plays a movement in three stages: Move stamps the start and end times and enables ticking, Tick
 * turns elapsed time into a curve position, and the tick that reaches timeEnd stops it. After
 * that, a non-zero timeEnd means the end is still unreported, until JustEnded zeroes it.
 */
#include "game/core/BezierCurveMovement.h"

#include <algorithm>

#include "engine/data/FieldList.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace game {

void BezierCurveMovement::DescribeFields(engine::FieldList<BezierCurveMovement>&) {}

float BezierCurveMovement::Now() const {
    const engine::World* world = OwnerWorld();
    return world != nullptr ? world->Time().Time() : 0.0f;
}

void BezierCurveMovement::Move(const BezierCurve2D& curve, float time) {
    timeLife = time;
    curveBounce = curve;
    timeStart = Now();
    timeEnd = timeStart + time;
    moving_ = true;
    SetEnabled(true);
}

bool BezierCurveMovement::JustEnded() {
    if (moving_ || timeEnd == 0.0f) {
        return false;
    }
    timeEnd = 0.0f;
    return true;
}

void BezierCurveMovement::Tick() {
    if (!moving_) {
        return;
    }
    const float now = Now();
    // With timeStart 10 and timeLife 2, now 10.5 gives t 0.25. The cap makes a late frame land on
    // the curve's end, since calculatePoint does not clamp; a zero or negative duration jumps
    // there at once.
    const float t = timeLife > 0.0f ? std::min(1.0f, (now - timeStart) / timeLife) : 1.0f;
    const engine::Vec2 p = curveBounce.calculatePoint(t);
    engine::SceneObject* node = Owner();
    node->SetLocalPosition({p.x, p.y, node->LocalPosition().z});
    if (now >= timeEnd) {
        moving_ = false;
        SetEnabled(false);
    }
}

}  // namespace game
