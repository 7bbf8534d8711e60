#pragma once

#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/ColliderBox.h"
#include "engine/physics/ColliderCircle.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/scene/World.h"
#include "game/actor/ActorBehaviour.h"
#include "game/actor/UnitAttribute.h"

namespace actor_test {

using engine::Vec2;
using engine::Vec3;
using Flag = game::TargetCategory::FLAGS;

// An actor whose virtual state the test sets by hand, standing in for the units and the wall.
class FixtureActor : public game::ActorBehaviour {
public:
    bool IsAlive() const override { return alive; }
    bool BlockPathing() const override { return blocks; }
    bool CanBeHit() const override { return hittable; }
    bool CanAttack() const override { return canAttack; }
    float FlyHeight() const override { return flyHeight; }
    void SetDepth(int32_t value) override {
        ++depthWrites;
        ActorBehaviour::SetDepth(value);
    }

    // The protected set-up that subclasses do in their own Construct.
    void UseBuffNode(engine::SceneObject* node) { trfBuff = node; }
    void UseBody(engine::Collider* body) { cldBody = body; }
    void UseContact(engine::Collider* contact) { cldContact = contact; }
    void SetDynamicDepth(bool dynamic) { dynamicDepth = dynamic; }

    bool alive = true;
    bool blocks = false;
    bool hittable = true;
    bool canAttack = true;
    float flyHeight = 0.0f;
    int depthWrites = 0;
};

// What an actor of a test is: who owns it, its class, where it stands.
struct ActorSetup {
    std::string name = "actor";
    std::string owner = "zombie";
    Flag targetFlag = Flag::GROUND;
    Vec3 position{};
};

// Makes an actor object with a unit attribute record; Construct binds them on the next Step.
inline FixtureActor* MakeActor(engine::World& world, const ActorSetup& setup) {
    engine::SceneObject* object = world.CreateObject(setup.name);
    object->SetLocalPosition(setup.position);
    auto* attribute = object->AddComponent<game::UnitAttribute>();
    attribute->ownerId = setup.owner;
    attribute->targetFlag = setup.targetFlag;
    return object->AddComponent<FixtureActor>();
}

// A trigger circle on the "Actor" layer on the actor's own object, as units carry it.
inline engine::Collider* AddActorCircle(FixtureActor& actor, float radius = 0.25f) {
    actor.Owner()->SetLayer(engine::PhysicsLayers::ACTOR);
    return actor.Owner()->AddComponent<engine::ColliderCircle>(
        engine::ColliderCircleDef{.radius = radius, .trigger = true});
}

}  // namespace actor_test
