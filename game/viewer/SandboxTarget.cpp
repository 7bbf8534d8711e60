/*
 * Takes a practice dummy through a cycle of standing, falling and rising. A TakeDamage event
 * lowers the hit points in its UnitAttribute and reports the hit; at zero fallen_ is set, and Tick
 * then turns the body down and counts lieTimer_ until StandUp starts the cycle again.
 */
#include "game/viewer/SandboxTarget.h"

#include <algorithm>

#include "engine/data/FieldList.h"
#include "engine/scene/World.h"
#include "game/actor/UnitAttribute.h"
#include "game/core/ActorDamageEventData.h"
#include "game/core/GlobalEventBehaviour.h"
#include "game/core/SceneObjectExtensions.h"

namespace game {

void SandboxTarget::DescribeFields(engine::FieldList<SandboxTarget>& f) {
    f.Inherit<ActorBehaviour>();
}

bool SandboxTarget::IsAlive() const {
    const UnitAttribute* record = record_.Get();
    return record != nullptr && record->hitPoint > 0.0f;
}

float SandboxTarget::HealthPercent() const {
    const UnitAttribute* record = record_.Get();
    // A missing record or a maximum of zero gives 0 instead of a division by zero.
    return record != nullptr && record->dataHitpoint.maxValue > 0.0f
               ? record->hitPoint / record->dataHitpoint.maxValue
               : 0.0f;
}

void SandboxTarget::Construct() {
    ActorBehaviour::Construct();
    record_ = Owner()->FindComponent<UnitAttribute>();
    body_ = Owner()->FindChild("Body");
    if (engine::SceneObject* body = body_.Get()) {
        cldBody = SceneObjectExtensions::GetCollider2DComponent(body);
    }
    if (const engine::SceneObject* contact = Owner()->FindChild("BoxContact")) {
        cldContact = SceneObjectExtensions::GetCollider2DComponent(contact);
    }
    AddEventHandler("TakeDamage", Handler::Bind(this, &SandboxTarget::TakeDamageHandler));
    // Comes last because it works on record_ and body_, which are looked up above.
    StandUp();
}

void SandboxTarget::StandUp() {
    if (UnitAttribute* record = record_.Get()) {
        record->Build();
    }
    fallen_ = false;
    if (engine::SceneObject* body = body_.Get()) {
        body->SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
    }
}

void SandboxTarget::TakeDamageHandler(ActorEventData& eventData) {
    UnitAttribute* record = record_.Get();
    // Hits on a fallen dummy are dropped, so they neither report damage nor restart lieTimer_.
    if (record == nullptr || !IsAlive()) {
        return;
    }
    auto& hit = static_cast<ActorDamageEventData&>(eventData);
    record->hitPoint = std::max(record->hitPoint - hit.Damage(), 0.0f);
    if (GlobalEventBehaviour* events = GlobalEventBehaviour::Instance()) {
        events->DispatchEvent("DealtDamage", {EventValue(hit.shared_from_this())});
    }
    // The exact comparison works because std::max above stops at 0.0f itself.
    if (record->hitPoint == 0.0f) {
        fallen_ = true;
        lieTimer_ = LIE_TIME;
    }
}

void SandboxTarget::Tick() {
    ActorBehaviour::Tick();
    if (!fallen_) {
        return;
    }
    const float delta = OwnerWorld()->Time().Delta();
    if (engine::SceneObject* body = body_.Get()) {
        // The fall goes from 0 into negative angles, so std::max is what stops it at -90. At 360
        // degrees per second that takes 0.25 of the 1.5 seconds, leaving 1.25 at rest.
        const float angle = std::max(body->LocalEulerAngles().z - FALL_SPEED * delta, LYING_ANGLE);
        body->SetLocalEulerAngles({0.0f, 0.0f, angle});
    }
    lieTimer_ -= delta;
    if (lieTimer_ <= 0.0f) {
        StandUp();
    }
}

}  // namespace game
