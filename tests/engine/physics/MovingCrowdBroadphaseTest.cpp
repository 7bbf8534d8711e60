// A crowd that moves every frame must leave the broadphase exactly as a tree fed every move
// would: the order of every query's results follows the tree's shape. A reference tree is
// driven here the plain way (each moved collider's new box handed to MoveProxy, in the order
// the colliders first moved) and every query of the physics world is compared with the same
// query answered from the reference.

#include <box2d/b2_collision.h>
#include <box2d/b2_dynamic_tree.h>

#include <algorithm>
#include <unordered_map>

#include "PhysicsFixture.h"

namespace physics_test {
namespace {

using engine::Collider;
using engine::ConvexShape2D;
using engine::SceneObject;

b2AABB ToB2(const engine::Bounds2& box) {
    b2AABB b;
    b.lowerBound.Set(box.min.x, box.min.y);
    b.upperBound.Set(box.max.x, box.max.y);
    return b;
}

// The broadphase as it would stand if every move went straight to the tree.
class ReferenceTree {
public:
    void Create(Collider* collider) {
        ids_[collider] = tree_.CreateProxy(ToB2(collider->WorldBounds()), collider);
    }
    void Destroy(Collider* collider) {
        tree_.DestroyProxy(ids_.at(collider));
        ids_.erase(collider);
        std::erase(moved_, collider);
    }
    // Only the first move of a collider between two syncs counts; its box is read at the sync.
    void Moved(Collider* collider) {
        if (ids_.contains(collider) && std::ranges::find(moved_, collider) == moved_.end()) {
            moved_.push_back(collider);
        }
    }
    void Sync() {
        for (Collider* collider : moved_) {
            tree_.MoveProxy(ids_.at(collider), ToB2(collider->WorldBounds()), b2Vec2_zero);
        }
        moved_.clear();
    }
    // The colliders a query over `box` keeps, in the tree's order, at most `cap`.
    std::vector<Collider*> Query(const ConvexShape2D& shape, size_t cap) {
        Sync();
        struct Callback {
            const b2DynamicTree& tree;
            const ConvexShape2D& shape;
            const b2AABB box;
            size_t cap;
            std::vector<Collider*> found;
            bool QueryCallback(int32 id) {
                auto* collider = static_cast<Collider*>(tree.GetUserData(id));
                if (b2TestOverlap(ToB2(collider->WorldBounds()), box) &&
                    collider->WorldShape().Overlaps(shape)) {
                    found.push_back(collider);
                }
                return found.size() < cap;
            }
        } callback{tree_, shape, ToB2(shape.Bounds()), cap, {}};
        tree_.Query(&callback, callback.box);
        return callback.found;
    }

private:
    b2DynamicTree tree_;
    std::unordered_map<Collider*, int32> ids_;
    std::vector<Collider*> moved_;
};

// A walker as the battle has them: a box on the root, a circle on a child and a box on a
// grandchild, listed in the order a move of the root reaches them.
struct Walker {
    SceneObject* root;
    std::vector<Collider*> colliders;
};

class MovingCrowdBroadphaseTest : public PhysicsTest {
protected:
    std::vector<Walker> walkers;
    ReferenceTree reference;

    void MakeCrowd(int count) {
        engine::Random& rng = world.Rng();
        for (int i = 0; i < count; ++i) {
            SceneObject* root = Node({{rng.Range(0.0f, 30.0f), rng.Range(0.0f, 8.0f), 0.0f}});
            SceneObject* body = Node({{0.1f, 0.6f, 0.0f}}, "body", root);
            SceneObject* melee = Node({{-0.5f, 0.2f, 0.0f}}, "melee", body);
            Walker walker{root, {}};
            walker.colliders.push_back(root->AddComponent<engine::ColliderBox>(
                engine::ColliderBoxDef{.size = {0.5f, 0.3f}, .trigger = true}));
            walker.colliders.push_back(
                body->AddComponent<engine::ColliderCircle>(engine::ColliderCircleDef{.radius = 0.4f}));
            walker.colliders.push_back(melee->AddComponent<engine::ColliderBox>(
                engine::ColliderBoxDef{.size = {0.6f, 0.5f}, .trigger = true}));
            for (Collider* collider : walker.colliders) {
                reference.Create(collider);
            }
            walkers.push_back(walker);
        }
    }
    void Step(SceneObject& node, Vec2 by) {
        const Vec3 p = node.LocalPosition();
        node.SetLocalPosition({p.x + by.x, p.y + by.y, p.z});
    }
    void WalkerMoved(const Walker& walker) {
        for (Collider* collider : walker.colliders) {
            reference.Moved(collider);
        }
    }
    // One frame of the crowd, seeded: most walk left at their own pace, some leave their
    // margin and come back within the frame, some move a child after the root, some change
    // a shape's size, some leave the broadphase or come back to it.
    void Frame(int frame) {
        engine::Random& rng = world.Rng();
        for (size_t i = 0; i < walkers.size(); ++i) {
            Walker& walker = walkers[i];
            const int kind = rng.Range(0, 10);
            Step(*walker.root, {-rng.Range(0.0f, 0.25f), rng.Range(-0.03f, 0.03f)});
            WalkerMoved(walker);
            if (kind == 0) {
                Step(*walker.root, {0.6f, 0.0f});
                Step(*walker.root, {-0.6f, 0.0f});
            } else if (kind == 1) {
                SceneObject& body = *walker.colliders[1]->Owner();
                Step(body, {0.0f, rng.Range(-0.2f, 0.2f)});
                reference.Moved(walker.colliders[1]);
                reference.Moved(walker.colliders[2]);
            } else if (kind == 2) {
                auto& melee = static_cast<engine::ColliderBox&>(*walker.colliders[2]);
                melee.SetSize({rng.Range(0.2f, 1.2f), 0.5f});
                reference.Moved(&melee);
            }
        }
        if (frame % 3 == 2) {
            Collider* leaving = walkers[static_cast<size_t>(frame) % walkers.size()].colliders[1];
            if (leaving->IsEnabled()) {
                leaving->SetEnabled(false);
                reference.Destroy(leaving);
            } else {
                leaving->SetEnabled(true);
                reference.Create(leaving);
            }
        }
    }

    void ExpectQueriesAsReference(int frame) {
        SCOPED_TRACE(testing::Message() << "frame " << frame);
        std::vector<Collider*> all(walkers.size() * 3 + 1);
        all.resize(physics.CollidersInBox({0.0f, 4.0f}, {200.0f, 100.0f}, 0.0f, engine::ALL_LAYERS,
                                          all));
        EXPECT_EQ(all, reference.Query(ConvexShape2D::Box({0.0f, 4.0f}, {200.0f, 100.0f}, 0.0f),
                                       SIZE_MAX));
        // Dense probes fill the 50 the game keeps: the first 50 in tree order.
        for (const Vec2 probe : {Vec2{5.0f, 3.0f}, Vec2{12.0f, 5.0f}, Vec2{20.0f, 1.0f}}) {
            std::vector<Collider*> near(50);
            near.resize(physics.CollidersInCircle(probe, 3.0f, engine::ALL_LAYERS, near));
            EXPECT_EQ(near, reference.Query(ConvexShape2D::Circle(probe, 3.0f), 50));
        }
    }
};

TEST_F(MovingCrowdBroadphaseTest, QueriesAnswerAsATreeFedEveryMove) {
    MakeCrowd(120);
    ExpectQueriesAsReference(-1);
    for (int frame = 0; frame < 40; ++frame) {
        Frame(frame);
        ExpectQueriesAsReference(frame);
    }
}

// A collider that moves between the queries of one frame is found where it stands by the
// next query, and each query keeps the tree's order.
TEST_F(MovingCrowdBroadphaseTest, MovesBetweenQueriesOfOneFrameAreSeen) {
    MakeCrowd(60);
    for (int frame = 0; frame < 10; ++frame) {
        for (size_t i = 0; i < walkers.size(); i += 2) {
            Step(*walkers[i].root, {-0.3f, 0.0f});
            WalkerMoved(walkers[i]);
            ExpectQueriesAsReference(frame);
        }
    }
}

}  // namespace
}  // namespace physics_test
