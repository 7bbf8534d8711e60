/*
 * Flies a projectile from launch to impact and back to its pool. Launch copies the build data into
 * the attribute record, places the object and starts a state machine that Tick drives: a construct
 * delay, then movement with target scans, then death. The object's own position is the ground
 * point under the projectile, while height and pitch belong to the skeleton child. Hits reach
 * targets as events, and a blocked hit lets the flight go on. Death either plays the impact
 * animation, whose completion returns the projectile, or returns it directly.
 */
#include "game/defenders/ProjectileBehaviour.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationTracks.h"
#include "engine/data/FieldList.h"
#include "engine/physics/ColliderBox.h"
#include "engine/scene/World.h"
#include "game/core/ActorAttackEventData.h"
#include "game/core/ActorDamageEventData.h"
#include "game/core/GlobalEventBehaviour.h"
#include "game/core/SceneObjectExtensions.h"
#include "game/defenders/ProjectilePool.h"

namespace game {

namespace {

constexpr float kDegreesPerRadian = 57.29578f;
// The looping flight animation and the impact animation are both played on this track.
constexpr int kFlightTrack = 0;

}  // namespace

ProjectileBehaviour::~ProjectileBehaviour() = default;

void ProjectileBehaviour::DescribeFields(engine::FieldList<ProjectileBehaviour>& f) {
    f.Inherit<ActorBehaviour>();
}

// --- Set-up -------------------------------------------------------------------------------

void ProjectileBehaviour::Construct() {
    // Missing children are tolerated: their references stay empty and the code that uses them
    // tests for null.
    ActorBehaviour::Construct();
    if (engine::SceneObject* node = Owner()->FindChild("Skeleton")) {
        skeletonAnimator = node->FindComponent<engine::SkeletonAnimator>();
        skeletonMesh = node->FindComponent<engine::MeshDrawable>();
    }
    projAttribute_ = GetAttribute<ProjectileAttribute>();
    cldContact = SceneObjectExtensions::GetCollider2DComponent(Owner()->FindChild("BoxContact"));
    if (engine::SceneObject* shadow = Owner()->FindChild("Shadow")) {
        sprShadow = shadow->FindComponent<engine::SpriteDrawable>();
    }
    // The animation subscription and the launch from attached data wait for this deferred call, so
    // they do not run inside Construct.
    OwnerWorld()->CallLater(this, "DispatchReady", 0.0f, [this] { DispatchReady(); });
}

void ProjectileBehaviour::Destruct() {
    // The callback captures this, so the subscription must end before the object goes away.
    skeletonSubscription_.Reset();
    ActorBehaviour::Destruct();
}

void ProjectileBehaviour::DispatchReady() {
    ActorBehaviour::DispatchReady();
    engine::SkeletonAnimator* skeleton = skeletonAnimator.Get();
    // The IsActive test keeps a repeated call from subscribing twice.
    if (skeleton != nullptr && !skeletonSubscription_.IsActive()) {
        skeletonSubscription_ = skeleton->Subscribe(
            [this](const engine::TrackNotice& notice) { OnTrackNotice(notice); });
    }
    // Data attached beforehand launches the projectile by itself, unless it has been marked as
    // pooled by then.
    if (hasAttachedData_ && !pooled_) {
        Launch(attachedData_);
    }
}

void ProjectileBehaviour::OnTrackNotice(const engine::TrackNotice& notice) {
    if (notice.kind == engine::TrackNotice::Kind::COMPLETE && notice.entry != nullptr) {
        AnimationCompleteHandler(*notice.entry);
    }
}

void ProjectileBehaviour::AnimationCompleteHandler(const engine::TrackPlayback& entry) {
    // Only the impact animation's end in DEATH counts; completions of the flight animation must
    // not return a projectile that is still flying.
    if (state == STATE::DEATH && !pooled_ && !animHit.empty() && entry.AnimationName() == animHit) {
        ReturnToPool();
    }
}

// --- Properties ---------------------------------------------------------------------------

const ProjectileAttribute::BuildData& ProjectileBehaviour::projData() const {
    // Static because a reference to it is returned; callers can read fields without a null check
    // when there is no record.
    static const ProjectileAttribute::BuildData none;
    const ProjectileAttribute* record = projAttribute_.Get();
    return record != nullptr ? record->buildData : none;
}

float ProjectileBehaviour::TimeLife() const {
    const ProjectileAttribute* record = projAttribute_.Get();
    return record != nullptr ? record->timeLife : 0.0f;
}

void ProjectileBehaviour::SetAttachedData(const ProjectileAttribute::BuildData& data) {
    attachedData_ = data;
    hasAttachedData_ = true;
}

engine::SceneObject* ProjectileBehaviour::SkeletonNode() const {
    const engine::SkeletonAnimator* skeleton = skeletonAnimator.Get();
    return skeleton != nullptr ? skeleton->Owner() : nullptr;
}

float ProjectileBehaviour::Pitch() const {
    const engine::SceneObject* node = SkeletonNode();
    return node != nullptr ? node->LocalEulerAngles().z : 0.0f;
}

// One step into 0..360 is enough for the angles launchers give (a launch angle in degrees).
void ProjectileBehaviour::SetPitch(float value) {
    engine::SceneObject* node = SkeletonNode();
    if (node == nullptr) {
        return;
    }
    // An angle of -30 becomes 330 and 400 becomes 40; 0 and 360 stay as they are.
    if (value > 360.0f) {
        value -= 360.0f;
    } else if (value < 0.0f) {
        value += 360.0f;
    }
    engine::Vec3 euler = node->LocalEulerAngles();
    euler.z = value;
    node->SetLocalEulerAngles(euler);
}

float ProjectileBehaviour::FlyHeight() const {
    const engine::SceneObject* node = SkeletonNode();
    return node != nullptr ? node->LocalPosition().y : 0.0f;
}

void ProjectileBehaviour::SetFlyHeight(float value) {
    engine::SceneObject* node = SkeletonNode();
    if (node == nullptr) {
        return;
    }
    engine::Vec3 position = node->LocalPosition();
    position.y = value;
    node->SetLocalPosition(position);
}

bool ProjectileBehaviour::HasShadow() const {
    const engine::SpriteDrawable* shadow = sprShadow.Get();
    return shadow != nullptr && shadow->Owner()->IsActiveSelf();
}

void ProjectileBehaviour::SetHasShadow(bool shown) {
    if (engine::SpriteDrawable* shadow = sprShadow.Get()) {
        shadow->Owner()->SetActive(shown);
    }
}

float ProjectileBehaviour::HitBoxWidth() const {
    // The width lies along the box's y axis; a collider that is not a box reads as 0.
    const auto* box = dynamic_cast<const engine::ColliderBox*>(cldContact.Get());
    return box != nullptr ? box->Size().y : 0.0f;
}

void ProjectileBehaviour::SetHitBoxWidth(float width) {
    if (auto* box = dynamic_cast<engine::ColliderBox*>(cldContact.Get())) {
        box->SetSize({box->Size().x, width});
    }
}

void ProjectileBehaviour::UpdateDepth() {
    // Depth follows the ground point, not the height, so climbing or falling does not change the
    // draw order. UpdateMove leaves the object's y alone, so the order set at launch holds for the
    // flight.
    const int32_t order = DepthAt(Owner()->WorldPosition().y);
    if (engine::MeshDrawable* mesh = skeletonMesh.Get()) {
        mesh->SetSortingOrder(order);
    }
    if (engine::SpriteDrawable* shadow = sprShadow.Get()) {
        shadow->SetSortingOrder(order);
    }
}

void ProjectileBehaviour::SetPooled(bool pooled) {
    pooled_ = pooled;
    if (pooled) {
        // In NONE, Tick does nothing and Death returns early, so a pooled projectile stays inert
        // until the next launch.
        state = STATE::NONE;
    }
}

void ProjectileBehaviour::ReturnToPool() {
    if (ProjectilePool* pool = ProjectilePool::Instance()) {
        pool->Put(this);
        return;
    }
    // Without a pool the object is only switched off; it is not destroyed.
    state = STATE::NONE;
    Owner()->SetActive(false);
}

// --- Flight -------------------------------------------------------------------------------

void ProjectileBehaviour::Build(std::string_view idle, std::string_view hit) {
    animIdle.assign(idle);
    animHit.assign(hit);
    // Death hides the shadow and Launch does not show it again, so a reused projectile needs Build
    // before its next launch. Launch also plays the idle name set here.
    SetHasShadow(true);
}

void ProjectileBehaviour::Launch(const ProjectileAttribute::BuildData& data) {
    ProjectileAttribute* record = projAttribute_.Get();
    if (record == nullptr) {
        return;
    }
    const ActorBehaviour* owner = data.owner.Get();
    const ActorAttribute* ownerRecord =
        owner != nullptr ? owner->GetAttribute<ActorAttribute>() : nullptr;
    // The id is copied into the record, and is empty when there is no owner or the owner has no
    // attribute.
    record->ownerId = ownerRecord != nullptr ? ownerRecord->ownerId : std::string();
    record->buildData = data;

    // The launch position's z is the height above the ground, so it goes to the skeleton child and
    // the object itself stays at z 0.
    Owner()->SetLocalPosition({data.position.x, data.position.y, 0.0f});
    SetFlyHeight(data.position.z);
    const engine::Vec3 direction(std::cos(data.angle), std::sin(data.angle), 0.0f);
    // The angle is in radians. At 0.5236 (30 degrees) and speed 15 this gives about (12.99, 7.5):
    // 12.99 units per second along x and 7.5 upwards.
    vectMove = direction.Normalized() * data.speed;
    SetPitch(data.angle * kDegreesPerRadian);
    if (engine::SceneObject* node = SkeletonNode()) {
        node->SetLocalScale({data.scale, data.scale, data.scale});
    }
    // Without this, targets pierced in an earlier flight would be immune in this one.
    listAlreadyHits.clear();
    Launch();
}

void ProjectileBehaviour::Launch() {
    // The record must exist and hold its build data here; the overload above checks and fills it.
    ProjectileAttribute& record = *projAttribute_.Get();
    // Must be cleared, or AnimationCompleteHandler would ignore the end of the impact animation.
    pooled_ = false;
    if (GlobalEventBehaviour* events = GlobalEventBehaviour::Instance()) {
        events->DispatchEvent("ConstructOnPath",
                              {EventValue(Owner()), EventValue("/DynamicObjects")});
    }
    SetAttachedData(record.buildData);
    SetHitBoxWidth(record.buildData.hitBoxWidth);
    UpdateDepth();
    state = STATE::CONSTRUCT;
    timeCounter_ = timeTransition;
    Owner()->SetActive(true);
    if (engine::SkeletonAnimator* skeleton = skeletonAnimator.Get();
        skeleton != nullptr && skeleton->Tracks() != nullptr && !animIdle.empty()) {
        skeleton->Tracks()->Play(kFlightTrack, animIdle, true);
    }
    // The record's own timeLife is the running countdown; the build data keeps the full value. It
    // starts to fall only in MOVE, so the construct delay does not shorten the flight.
    record.timeLife = record.buildData.timeLife;
}

// The actor base's depth step does not run: the flight keeps the depth itself.
void ProjectileBehaviour::Tick() {
    switch (state) {
        case STATE::CONSTRUCT:
            UpdateConstruct();
            break;
        case STATE::MOVE: {
            ProjectileAttribute* record = projAttribute_.Get();
            // Time is taken off before the step, so the last frame still moves and scans in full:
            // with 0.05 left and a 0.1 frame, the projectile can still hit before it expires.
            record->timeLife -= OwnerWorld()->Time().Delta();
            UpdateMove();
            // A hit in this frame may have ended the flight already.
            if (state == STATE::MOVE && record->timeLife <= 0.0f) {
                Death();
            }
            break;
        }
        case STATE::DEATH:
            UpdateDeath();
            break;
        case STATE::NONE:
            break;
    }
}

void ProjectileBehaviour::UpdateConstruct() {
    timeCounter_ -= OwnerWorld()->Time().Delta();
    // The frame that ends the delay does not move the projectile. A delay of 0.1 with frames of
    // 0.04 runs out on the third Tick, and the first step comes on the fourth.
    if (timeCounter_ <= 0.0f) {
        state = STATE::MOVE;
    }
}

void ProjectileBehaviour::UpdateMove() {
    const float delta = OwnerWorld()->Time().Delta();
    engine::Vec3 position = Owner()->LocalPosition();
    position.x += vectMove.x * delta;
    Owner()->SetLocalPosition(position);
    // The vertical part of the velocity changes the height, not the object's y.
    SetFlyHeight(FlyHeight() + vectMove.y * delta);
    // With no allowed targets the flight passes through everything until its lifetime ends.
    if (!projData().targetAllowed.IsNone()) {
        ScanTarget();
    }
}

void ProjectileBehaviour::UpdateDeath() {}

void ProjectileBehaviour::ScanTarget() {
    const ProjectileAttribute::BuildData& data = projData();
    listHits.clear();
    ActorHelpers::HitScanCollider(listHits, data.owner.Get(), cldContact.Get(), data.targetAllowed);
    const float height = FlyHeight();
    for (ActorBehaviour* target : listHits) {
        // Without checkZ the collider overlap alone decides, whatever the height.
        if (data.checkZ && !target->OverlapHeight(height)) {
            continue;
        }
        // A piercing projectile can overlap the same target for several frames, yet must damage it
        // once per flight.
        if (AlreadyHitThisFlight(*target)) {
            continue;
        }
        // A cancelled hit neither stops the projectile nor marks the target, so a later scan may
        // try that target again.
        if (!HitTarget(*target)) {
            continue;
        }
        if (!data.piercing) {
            // A non-piercing projectile ends at the first accepted hit; the remaining candidates
            // are left untouched.
            Death();
            return;
        }
        listAlreadyHits.emplace_back(target);
    }
}

bool ProjectileBehaviour::AlreadyHitThisFlight(const ActorBehaviour& target) const {
    return std::any_of(
        listAlreadyHits.begin(), listAlreadyHits.end(),
        [&target](const engine::Ref<ActorBehaviour>& hit) { return hit.Get() == &target; });
}

bool ProjectileBehaviour::HitTarget(ActorBehaviour& target) {
    const ProjectileAttribute::BuildData& data = projData();
    const auto evt = ActorDamageEventData::CreateAttack(data.owner, &target, data.damage, this);
    // Order matters: contact listeners run first, even for a hit that "AttackHit" listeners then
    // cancel. The target receives the same event object the contact listeners were given.
    CallContactHandler(*evt);
    const auto attack = ActorAttackEventData::CreateProjectile(this, projAttribute_);
    DispatchEvent("AttackHit", *attack);
    if (attack->Cancelled()) {
        return false;
    }
    target.DispatchEvent("TakeDamage", *evt);
    return true;
}

void ProjectileBehaviour::CallContactHandler(ActorDamageEventData& evt) const {
    const ProjectileAttribute::BuildData& data = projData();
    // When the owner is gone the callback is skipped, but the damage still goes out.
    if (data.owner.Get() != nullptr && data.onContact.ListenerCount() > 0) {
        data.onContact.Invoke(evt);
    }
}

// Without an impact animation (none named, or none in the skeleton) the projectile returns
// at once: waiting for a completion that never comes would lose it from the pool.
void ProjectileBehaviour::Death() {
    // Both a hit and the end of the lifetime lead here; the guard keeps a second call from
    // restarting the impact or returning the projectile twice.
    if (state == STATE::DEATH || state == STATE::NONE) {
        return;
    }
    state = STATE::DEATH;
    SetHasShadow(false);
    engine::SkeletonAnimator* skeleton = skeletonAnimator.Get();
    engine::AnimationTracks* tracks = skeleton != nullptr ? skeleton->Tracks() : nullptr;
    if (animHit.empty() || tracks == nullptr || tracks->FindAnimation(animHit) == nullptr) {
        ReturnToPool();
        return;
    }
    // Played once, not looped, because its completion is what brings the projectile back to the
    // pool.
    tracks->Play(kFlightTrack, animHit, false);
}

}  // namespace game
