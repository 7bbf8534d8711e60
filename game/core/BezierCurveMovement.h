#pragma once

#include "engine/scene/Behaviour.h"
#include "game/core/BezierCurve2D.h"

namespace engine {
template <class T>
class FieldList;
}  // namespace engine

namespace game {

// Moves its node's local x and y along a Bezier curve over a span of scaled game time (so the
// movement halts while the game is paused), keeping the local z. Disables itself at the end.
class BezierCurveMovement : public engine::Behaviour {
public:
    // No data fields: its state is made at run time.
    static void DescribeFields(engine::FieldList<BezierCurveMovement>& f);

    // Starts following `curve` for `time` seconds from now and enables the behaviour.
    void Move(const BezierCurve2D& curve, float time);
    // True exactly once after each finished movement; reading it uses that answer up.
    bool JustEnded();
    // True when no movement runs or its end has been reported.
    bool IsEnded() const { return !moving_ || timeEnd == 0.0f; }
    const BezierCurve2D& Curve() const { return curveBounce; }

protected:
    void Tick() override;

private:
    float Now() const;

    float timeLife = 0.0f;
    float timeStart = 0.0f;
    float timeEnd = 0.0f;
    // Whether a movement runs; kept apart from timeStart so that a movement started at game
    // time 0 (before the first frame) runs too.
    bool moving_ = false;
    BezierCurve2D curveBounce;
};

}  // namespace game
