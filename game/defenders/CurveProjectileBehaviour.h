#pragma once

#include "game/defenders/ProjectileBehaviour.h"

namespace engine {
template <class T>
class FieldList;
}  // namespace engine

namespace game {

// A projectile thrown in an arc (grenade, rock): it crosses the ground plane to its target
// point at its launch speed while its height follows the launch data's Bézier curve over the
// planned flight time, and on landing calls the contact handler once with a record that has
// no target and no damage (where area effects hook in). A flight whose target is its launch
// point lands on its first moving frame.
class CurveProjectileBehaviour : public ProjectileBehaviour {
public:
    // Data fields: the projectile's.
    static void DescribeFields(engine::FieldList<CurveProjectileBehaviour>& f);

    // Plans the flight time from the distance to the target point, then launches.
    void Launch(const ProjectileAttribute::BuildData& data) override;
    // Levels the projectile, then ends the flight.
    void Death() override;

    // The planned flight time in seconds.
    float baseTimelife = 0.0f;

protected:
    void Launch() override;
    void UpdateMove() override;

private:
    // The curve parameter of the moment: 0 at launch, 1 on landing.
    float FlightProgress() const;
    void Land();
};

}  // namespace game
