/*
 * Gives physics tests a fresh World with its 2D physics, plus short ways to fill and query it. A
 * ColliderMaker holds a shape's settings and adds the collider later, when Place has created and
 * positioned a node for it. Queries go straight to the physics without stepping the world, and the
 * helpers turn its caller-supplied result buffers into vectors trimmed to the reported count.
 */
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/physics/ColliderBox.h"
#include "engine/physics/ColliderCapsule.h"
#include "engine/physics/ColliderCircle.h"
#include "engine/physics/ColliderPolygon.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/scene/World.h"
#include "support/LogCapture.h"

namespace physics_test {

using engine::Vec2;
using engine::Vec3;

// Where a test puts a node: position, z rotation in degrees, scale.
struct Placement {
    Vec3 position{};
    float rotation = 0.0f;
    Vec3 scale{1.0f, 1.0f, 1.0f};
};

// Builds a collider on a node; the tables of cases hold these.
using ColliderMaker = std::function<engine::Collider*(engine::SceneObject&)>;

inline ColliderMaker Box(engine::ColliderBoxDef def) {
    // The definition is captured by value, so a maker can sit in a table of cases and run long
    // after the call that built it.
    return [def](engine::SceneObject& n) { return n.AddComponent<engine::ColliderBox>(def); };
}
inline ColliderMaker Circle(engine::ColliderCircleDef def) {
    return [def](engine::SceneObject& n) { return n.AddComponent<engine::ColliderCircle>(def); };
}
inline ColliderMaker Capsule(engine::ColliderCapsuleDef def) {
    return [def](engine::SceneObject& n) { return n.AddComponent<engine::ColliderCapsule>(def); };
}
inline ColliderMaker Polygon(std::vector<Vec2> points, Vec2 offset = {}) {
    return [points, offset](engine::SceneObject& n) {
        return n.AddComponent<engine::ColliderPolygon>(
            engine::ColliderPolygonDef{.points = points, .offset = offset});
    };
}

// A World with its 2D physics, and helpers to place colliders.
class PhysicsTest : public ::testing::Test {
protected:
    engine::World world;
    // Declared after the world because it is built from it: members are constructed in this order
    // and destroyed in reverse, so the physics goes first.
    engine::PhysicsWorld2D physics{world};

    engine::SceneObject* Node(const Placement& p, std::string name = "node",
                              engine::SceneObject* parent = nullptr) {
        engine::SceneObject* node = world.CreateObject(std::move(name), parent);
        // The transform is local, hence relative to the parent if one is given. Place runs its
        // maker after this, so the collider is added to a node already in position.
        node->SetLocalPosition(p.position);
        node->SetLocalEulerAngles({0.0f, 0.0f, p.rotation});
        node->SetLocalScale(p.scale);
        return node;
    }
    engine::Collider* Place(const ColliderMaker& make, const Placement& p = {},
                            std::string name = "node") {
        return make(*Node(p, std::move(name)));
    }
    engine::Collider* CircleAt(Vec2 center, float radius, std::string name = "node") {
        return Place(Circle({.radius = radius}), {Vec3(center)}, std::move(name));
    }

    std::vector<engine::Collider*> InCircle(Vec2 center, float radius,
                                            engine::LayerMask mask = engine::ALL_LAYERS) {
        // The buffer's size is the limit: a test expecting more than 64 colliders needs a larger
        // one. The resize then cuts the unused null entries.
        std::vector<engine::Collider*> out(64);
        out.resize(physics.CollidersInCircle(center, radius, mask, out));
        return out;
    }
    std::vector<engine::Collider*> InBox(Vec2 center, Vec2 size, float angle,
                                         engine::LayerMask mask = engine::ALL_LAYERS) {
        std::vector<engine::Collider*> out(64);
        out.resize(physics.CollidersInBox(center, size, angle, mask, out));
        return out;
    }
    std::vector<engine::SweepHit> Sweep(Vec2 origin, float radius, Vec2 direction, float distance,
                                        size_t capacity = 64) {
        // The capacity can be lowered to see what a sweep keeps when it meets more colliders than
        // fit.
        std::vector<engine::SweepHit> out(capacity);
        out.resize(
            physics.SweepCircle(origin, radius, direction, distance, engine::ALL_LAYERS, out));
        return out;
    }
};

using LogCapture = testing_support::LogCapture;

}  // namespace physics_test
