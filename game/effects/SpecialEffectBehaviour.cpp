/*
 * Drives one effect through a whole use: a build stores the animations and resets the look, a
 * deferred call starts the animation, and an end condition leads through CleanUp back to the pool.
 * A counted effect ends through the animator's completion notices in EffectPlayingFinished, a
 * timed one through TickLife. Each kind of build sets counter_ and timeLife_ so that at most one
 * of these paths ends the effect. After CleanUp, tickCleanup_ holds Tick still while LateTick
 * counts down. Following, layer, rotation and scale have to be set after the build, which resets
 * them.
 */
#include "game/effects/SpecialEffectBehaviour.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationTracks.h"
#include "engine/anim/Bone.h"
#include "engine/anim/SkeletonPose.h"
#include "engine/data/FieldList.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "game/actor/UnitBehaviour.h"
#include "game/audio/SoundManager.h"

namespace game {

namespace {

constexpr const char* kDispatchReady = "DispatchReady";
constexpr const char* kPlay = "Play";
constexpr const char* kSkeletonNode = "Skeleton";

// Lower on the battlefield is drawn in front; +1 keeps an effect over a unit standing at the
// same height.
int32_t DepthAt(float worldY) {
    // World y 2.5 gives -2500 + 1 = -2499 and y 1.5 gives -1499, so the lower object has the
    // higher order. The cast drops the fraction, so heights less than a thousandth apart can share
    // an order.
    return static_cast<int32_t>(worldY * -1000.0f) + 1;
}

}  // namespace

void SpecialEffectBehaviour::DescribeFields(engine::FieldList<SpecialEffectBehaviour>& f) {
    f.Add("material", &SpecialEffectBehaviour::material)
        .Add("autoPlaySound", &SpecialEffectBehaviour::autoPlaySound_);
}

// --- Set-up

void SpecialEffectBehaviour::Construct() {
    BehaviourBase::Construct();
    // An effect that Prepare already gave its animator skips this, since its first build calls
    // ForceConstruct anyway.
    if (!skeletonAnimator_) {
        ForceConstruct();
    }
}

void SpecialEffectBehaviour::ForceConstruct() {
    FindParts();
    engine::World* world = OwnerWorld();
    // A second build before the effect is ready comes here again; cancelling the waiting call
    // keeps DispatchReady, and the Play it asks for, from running twice.
    world->Deferred().Cancel(this, kDispatchReady);
    world->CallLater(this, kDispatchReady, 0.0f, [this] { DispatchReady(); });
}

void SpecialEffectBehaviour::Prepare() {
    FindParts();
    Listen();
}

void SpecialEffectBehaviour::FindParts() {
    const engine::SceneObject* skeleton = Owner()->FindChild(kSkeletonNode);
    engine::SkeletonAnimator* animator =
        skeleton != nullptr ? skeleton->FindComponent<engine::SkeletonAnimator>() : nullptr;
    // The subscription belongs to the animator it was made on. Listen does nothing while one is
    // active, so it must be dropped here for a new animator to be heard.
    if (animator != skeletonAnimator_.Get()) {
        skeletonSubscription_.Reset();
    }
    skeletonAnimator_ = animator;
    skeletonMesh_ = skeleton != nullptr ? skeleton->FindComponent<engine::MeshDrawable>() : nullptr;
    skeletonSeparator_ =
        skeleton != nullptr ? skeleton->FindComponent<engine::SkeletonSplit>() : nullptr;
    sndSfx_ = Owner()->FindComponent<engine::AudioSource>();
    // The copy is made once and kept through later lookups, along with its tint; it is only handed
    // to the mesh again, which may be a different one.
    if (material && !ownMaterial_) {
        ownMaterial_ = std::make_shared<engine::Material>(*material);
    }
    if (engine::MeshDrawable* mesh = skeletonMesh_.Get(); mesh != nullptr && ownMaterial_) {
        mesh->SetMaterial(ownMaterial_);
    }
}

void SpecialEffectBehaviour::Listen() {
    engine::SkeletonAnimator* animator = skeletonAnimator_.Get();
    // Both Prepare and DispatchReady come here; a second subscription would count each completed
    // run twice.
    if (animator != nullptr && !skeletonSubscription_.IsActive()) {
        skeletonSubscription_ = animator->Subscribe(
            [this](const engine::TrackNotice& notice) { OnTrackNotice(notice); });
    }
}

void SpecialEffectBehaviour::Destruct() {
    // The callback holds a bare pointer to this effect, so listening ends before the rest is taken
    // down.
    skeletonSubscription_.Reset();
    BehaviourBase::Destruct();
}

// Runs are counted from here on, so a start animation the template plays before the effect is
// ready is not taken for one of the effect's own.
void SpecialEffectBehaviour::DispatchReady() {
    Listen();
    ready_ = true;
    // Without a main animation nothing starts now; a later build finds ready_ set and asks for
    // Play itself.
    if (!animIdle_.empty()) {
        RequestPlay();
    }
}

// An effect prepared early already listens; what completes before it is ready is not its own.
void SpecialEffectBehaviour::OnTrackNotice(const engine::TrackNotice& notice) {
    if (ready_ && notice.kind == engine::TrackNotice::Kind::COMPLETE && notice.entry != nullptr) {
        EffectPlayingFinished(*notice.entry);
    }
}

// The scheduler drops calls whose owner is gone, so the call may hold the effect itself; a
// pointer also fits the call's own storage, where a handle would cost an allocation.
void SpecialEffectBehaviour::RequestPlay() {
    // Play waits for a later call because the pool sets the position only after the build, and
    // Play reads that position for the depth.
    OwnerWorld()->CallLater(this, kPlay, 0.0f, [this] { Play(); });
}

// --- Builds

void SpecialEffectBehaviour::BuildCommon(std::string_view animIdle, std::string_view animDeath,
                                         std::shared_ptr<const engine::AudioClip> snd) {
    animIdle_.assign(animIdle);
    animDeath_.assign(animDeath);
    // A pooled effect may still carry the last use's follow target, which would pull it to the old
    // bone on the next Tick.
    dynamicDepth_ = false;
    athSkeleton_ = nullptr;
    athBone_ = -1;
    sndClip_ = std::move(snd);
    // Read before ForceConstruct so that each build has one route to Play: an effect not yet ready
    // gets it from DispatchReady, a ready one from the request at the end.
    const bool wasReady = ready_;
    if (!ready_) {
        ForceConstruct();
    }
    // A null clip is set too, so the sound of an earlier use is not heard again: ReSound stops at
    // a source without a clip.
    if (engine::AudioSource* source = sndSfx_.Get()) {
        source->SetClip(sndClip_);
    }
    SetLayer("Actor");
    SetRotation(0.0f);
    // PlaceOnBone and SetFlyHeight leave their height on this node, so it goes back to zero for
    // the new use.
    if (engine::SceneObject* node = AnimatorNode()) {
        node->SetLocalPosition({});
    }
    // A timed effect ends its life faded out, so the next use must start from full alpha.
    SetSkeletonAlpha(1.0f);
    SetScale(1.0f);
    if (wasReady) {
        RequestPlay();
    }
}

void SpecialEffectBehaviour::Build(std::string_view animIdle, std::string_view animDeath,
                                   int32_t loop, std::shared_ptr<const engine::AudioClip> snd) {
    // A life of zero keeps TickLife out, leaving the end to the counted runs.
    counter_ = loop;
    timeLife_ = 0.0f;
    timeFade_ = 0.0f;
    BuildCommon(animIdle, animDeath, std::move(snd));
}

void SpecialEffectBehaviour::Build(std::string_view animIdle, std::string_view animDeath,
                                   float timeLife, float timeFade) {
    // With -1 EffectPlayingFinished ignores completed runs, so the animation loops until TickLife
    // uses up the life.
    counter_ = -1;
    timeLife_ = timeLife;
    timeFade_ = timeFade;
    BuildCommon(animIdle, animDeath, nullptr);
}

// --- Playing

// The object is activated before the sound starts: a source on an inactive object cannot play.
void SpecialEffectBehaviour::Play() {
    if (engine::AnimationTracks* tracks = Tracks()) {
        // At 0 the animation plays a single run; above 0 it loops, and EffectPlayingFinished
        // counts the runs.
        tracks->Play(0, animIdle_, counter_ == -1 || counter_ > 0);
    }
    Owner()->SetActive(true);
    ReSound();
    // An effect without dynamic depth gets no update from Tick, so its depth is taken from its
    // position here.
    UpdateDepth();
}

void SpecialEffectBehaviour::ReSound() {
    engine::AudioSource* source = sndSfx_.Get();
    if (!autoPlaySound_ || source == nullptr || !source->Clip()) {
        return;
    }
    if (SoundManager* sounds = SoundManager::Instance()) {
        sounds->PlaySound(source);
    }
}

void SpecialEffectBehaviour::EffectPlayingFinished(const engine::TrackPlayback& entry) {
    if (counter_ == -1) {
        return;
    }
    // With a loop of 2 the first completion leaves 1, the second leaves 0 and the third passes on
    // to the ending below: three runs in all.
    if (counter_ > 0) {
        --counter_;
        return;
    }
    const std::string& finished = entry.AnimationName();
    // counter_ stays 0 while the death animation plays, so its own completion comes back here and
    // reaches the check below.
    if (finished == animIdle_ && !animDeath_.empty()) {
        if (engine::AnimationTracks* tracks = Tracks()) {
            tracks->Play(0, animDeath_, false);
        }
        return;
    }
    if (finished == animIdle_ || (!animDeath_.empty() && finished == animDeath_)) {
        // While some life remains, the end is left to TickLife.
        if (timeLife_ <= 0.0f) {
            CleanUp();
            // Set after CleanUp, so listeners told from there still find IsFinish true for a
            // counted effect. From then on completions of the looping empty animation are ignored.
            counter_ = -1;
        }
    }
}

void SpecialEffectBehaviour::CleanUp() {
    athSkeleton_ = nullptr;
    athBone_ = -1;
    timeLife_ = 0.0f;
    timeFade_ = 0.0f;
    // The listeners are told before the split is undone, so they can still read the profile and
    // the separated parts, while the follow target and the remaining life are already cleared.
    eventSfx_.Invoke(this);
    if (separated_) {
        ClearSeparation();
    }
    PlayEmpty();
    tickCleanup_ = CLEANUP_STEPS;
}

// A skeleton without an "empty" animation is cleared instead: the result is the same, an
// animation that shows nothing of its own.
void SpecialEffectBehaviour::PlayEmpty() {
    engine::AnimationTracks* tracks = Tracks();
    if (tracks == nullptr) {
        return;
    }
    if (tracks->FindAnimation(EMPTY_ANIMATION) != nullptr) {
        tracks->Play(0, EMPTY_ANIMATION, true);
    } else {
        tracks->ClearTrack(0);
    }
}

// The part objects are put aside rather than destroyed: the pooled effect splits again at its
// next use and takes them up, so a throw makes no objects once each effect was used once.
void SpecialEffectBehaviour::ClearSeparation() {
    engine::SkeletonSplit* split = skeletonSeparator_.Get();
    if (split != nullptr) {
        split->ClearSlots();
        split->HideParts();
        split->SetEnabled(false);
    }
    if (engine::SceneObject* node = AnimatorNode()) {
        for (size_t i = 0; i < node->ChildCount(); ++i) {
            engine::SceneObject* child = node->Child(i);
            // Parts held by the split stay for the next use; other children of the animator's node
            // are destroyed, and without a split that means each child not already on its way out.
            if (!child->IsDestroyRequested() && (split == nullptr || !split->HoldsPart(child))) {
                OwnerWorld()->Destroy(child);
            }
        }
    }
    // Clearing a vector keeps its capacity, so the room made by PrepareSeparation serves the next
    // split.
    separatedMesh_.clear();
    separated_ = false;
}

void SpecialEffectBehaviour::DelayAnimation(float time) {
    if (time <= 0.0f) {
        return;
    }
    // Stored as a moment in game time, with 0 meaning no delay: at time 10 a delay of 0.5 stores
    // 10.5, and Tick restores the speed on its first frame at or past that. Only the animation
    // stops; a timed effect's life runs on.
    timeStartAnimation_ = OwnerWorld()->Time().Time() + time;
    if (engine::AnimationTracks* tracks = Tracks()) {
        tracks->SetTimeScale(0.0f);
    }
}

// --- Frame

void SpecialEffectBehaviour::Tick() {
    if (tickCleanup_ != 0) {
        return;
    }
    const engine::Clock& clock = OwnerWorld()->Time();
    if (timeStartAnimation_ > 0.0f && clock.Time() >= timeStartAnimation_) {
        timeStartAnimation_ = 0.0f;
        if (engine::AnimationTracks* tracks = Tracks()) {
            tracks->SetTimeScale(1.0f);
        }
    }
    // The order matters: the depth reads the position that following has just set, and TickLife
    // comes last because it may call CleanUp, which drops the follow target.
    FollowBone();
    if (dynamicDepth_) {
        UpdateDepth();
    }
    TickLife(clock.Delta());
}

void SpecialEffectBehaviour::LateTick() {
    if (tickCleanup_ == 0) {
        return;
    }
    --tickCleanup_;
    if (tickCleanup_ != 0) {
        return;
    }
    // The count has just reached 0, so the effect is handed back once per CleanUp.
    if (SpecialEffectPool* pool = SpecialEffectPool::Instance()) {
        pool->Put(this);
    }
}

// The fade runs from 1 to 0 over the life that remained when it began.
void SpecialEffectBehaviour::TickLife(float delta) {
    if (timeLife_ <= 0.0f) {
        return;
    }
    timeLife_ -= delta;
    timeFade_ -= delta;
    // Both timers lose the same delta, so their difference stays the length of the fade. With a
    // life of 3 and a fade start of 2, after 2.5 seconds they hold 0.5 and -0.5, giving 1 - 0.5 /
    // 1 = 0.5. The clamp catches a last frame that overshoots the end.
    if (timeFade_ <= 0.0f) {
        SetSkeletonAlpha(
            std::clamp(1.0f - std::fabs(timeFade_ / (timeLife_ - timeFade_)), 0.0f, 1.0f));
    }
    if (timeLife_ <= 0.0f) {
        CleanUp();
    }
}

void SpecialEffectBehaviour::UpdateDepth() {
    SetDepth(DepthAt(Owner()->WorldPosition().y));
}

void SpecialEffectBehaviour::SetDepth(int32_t val) {
    if (engine::MeshDrawable* mesh = skeletonMesh_.Get()) {
        mesh->SetSortingOrder(val);
    }
    // The parts take the same order as the mesh, replacing the steps Separate gave them. Empty
    // references are passed over.
    for (const engine::Ref<engine::MeshDrawable>& part : separatedMesh_) {
        if (engine::MeshDrawable* drawable = part.Get()) {
            drawable->SetSortingOrder(val);
        }
    }
}

// --- Placement

// Only the bone's own chain is posed for it: most of a followed skeleton is never read.
const engine::Bone* SpecialEffectBehaviour::FollowedBone() const {
    const engine::SkeletonAnimator* skeleton = athSkeleton_.Get();
    engine::SkeletonPose* pose = skeleton != nullptr ? skeleton->Pose() : nullptr;
    // A skeleton may have changed its model since Follow looked the bone up, and the index would
    // then name another bone, so the model is compared before the index is used.
    if (pose == nullptr || athBone_ < 0 || &pose->Model() != athModel_ ||
        athBone_ >= pose->BoneCount()) {
        return nullptr;
    }
    return &pose->PosedBone(athBone_);
}

// The effect stands at the skeleton's feet (or under the bone, for a one-time placement) and
// shows at the bone's height through the animator node, so its depth is the unit's.
void SpecialEffectBehaviour::PlaceOnBone(const engine::SkeletonAnimator& skeleton,
                                         const engine::Bone& bone, bool followX) {
    const engine::Vec3 p = skeleton.Owner()->WorldPosition();
    const engine::Vec2 b = bone.WorldPosition();
    Owner()->SetWorldPosition(followX ? p : engine::Vec3{b.x, p.y, p.z});
    if (engine::SceneObject* node = AnimatorNode()) {
        // With the feet at y 1 and the bone at y 2.5, the object stays at 1 and the node is raised
        // by 1.5. UpdateDepth reads only the object's y, so the raise does not change the depth.
        node->SetLocalPosition({0.0f, b.y - p.y, 0.0f});
    }
}

// The bone's world transform already holds every mirror above it (the skeleton's node and the
// pose's own flip): its y scale is negative when it mirrors, so the effect takes it as it is.
void SpecialEffectBehaviour::TakeBoneScale(const engine::Bone& bone) {
    Owner()->SetLocalScale({bone.WorldScaleX(), bone.WorldScaleY(), 1.0f});
}

void SpecialEffectBehaviour::FollowBone() {
    const engine::SkeletonAnimator* skeleton = athSkeleton_.Get();
    const engine::Bone* bone = FollowedBone();
    // When the bone can no longer be found the effect stays where it last stood.
    if (skeleton == nullptr || bone == nullptr) {
        return;
    }
    PlaceOnBone(*skeleton, *bone, true);
    SetRotation(bone->WorldRotation());
    TakeBoneScale(*bone);
}

void SpecialEffectBehaviour::Follow(ActorBehaviour* actor, std::string_view bone) {
    // A null actor fails the cast just as another kind of actor does, and an earlier follow then
    // goes on; a null skeleton given to the other form ends it.
    if (auto* unit = dynamic_cast<UnitBehaviour*>(actor)) {
        Follow(unit->SkeletonAnimator(), bone);
    }
}

void SpecialEffectBehaviour::MoveTo(ActorBehaviour* actor, std::string_view attachment,
                                    bool followRotation) {
    if (auto* unit = dynamic_cast<UnitBehaviour*>(actor)) {
        MoveTo(unit->SkeletonAnimator(), attachment, followRotation);
    }
}

void SpecialEffectBehaviour::Follow(engine::SkeletonAnimator* skeleton, std::string_view bone) {
    athSkeleton_ = skeleton;
    // Cleared first, so a skeleton without a pose leaves no valid index and FollowedBone returns
    // null. The placement itself begins with the next Tick.
    athBone_ = -1;
    athModel_ = nullptr;
    if (skeleton != nullptr && skeleton->Pose() != nullptr) {
        athModel_ = &skeleton->Pose()->Model();
        athBone_ = athModel_->BoneIndex(bone);
    }
    dynamicDepth_ = true;
}

void SpecialEffectBehaviour::MoveTo(engine::SkeletonAnimator* skeleton, std::string_view attachment,
                                    bool followRotation) {
    engine::SkeletonPose* pose = skeleton != nullptr ? skeleton->Pose() : nullptr;
    const engine::Bone* bone = pose != nullptr ? pose->BoneByName(attachment) : nullptr;
    if (bone == nullptr) {
        return;
    }
    // The follow target is left alone, so on an effect that is following, the next Tick replaces
    // this placement.
    PlaceOnBone(*skeleton, *bone, false);
    if (followRotation) {
        SetRotation(bone->WorldRotation());
    }
    TakeBoneScale(*bone);
}

void SpecialEffectBehaviour::Separate(std::string_view slot,
                                      std::span<const std::string_view> layers) {
    engine::SkeletonSplit* split = skeletonSeparator_.Get();
    if (split == nullptr || !split->AddSlot(slot)) {
        return;
    }
    // Parts are stacked from the mesh's present order: from -2499 the first gets -2499 and the
    // second -2494.
    const int32_t base = skeletonMesh_ ? skeletonMesh_->SortingOrder() : 0;
    separatedMesh_.clear();
    for (size_t i = 0; i < layers.size(); ++i) {
        engine::MeshDrawable* part =
            split->AddPart(layers[i], base + PART_ORDER_STEP * static_cast<int32_t>(i));
        if (part != nullptr && ownMaterial_) {
            part->SetMaterial(ownMaterial_);
        }
        // A part that could not be made is stored as an empty reference, so places in the list
        // still match the layer names.
        separatedMesh_.emplace_back(part);
    }
    split->SetEnabled(true);
    separated_ = true;
}

void SpecialEffectBehaviour::PrepareSeparation(size_t parts) {
    separatedMesh_.reserve(parts);
    if (engine::SkeletonSplit* split = skeletonSeparator_.Get()) {
        split->PrepareParts(parts);
    }
}

void SpecialEffectBehaviour::Flip() {
    const float s = Owner()->LocalScale().x;
    Owner()->SetLocalScale({-s, s, s});
}

// --- Properties

engine::SceneObject* SpecialEffectBehaviour::AnimatorNode() const {
    const engine::SkeletonAnimator* animator = skeletonAnimator_.Get();
    return animator != nullptr ? animator->Owner() : nullptr;
}

engine::AnimationTracks* SpecialEffectBehaviour::Tracks() const {
    const engine::SkeletonAnimator* animator = skeletonAnimator_.Get();
    return animator != nullptr ? animator->Tracks() : nullptr;
}

void SpecialEffectBehaviour::SetSkeletonAlpha(float alpha) {
    const engine::SkeletonAnimator* animator = skeletonAnimator_.Get();
    // The fade changes the pose's tint and not the material's, so Tint and Alpha do not report it.
    if (engine::SkeletonPose* pose = animator != nullptr ? animator->Pose() : nullptr) {
        engine::Color tint = pose->Tint();
        tint.a = alpha;
        pose->SetTint(tint);
    }
}

engine::Color SpecialEffectBehaviour::Tint() const {
    return ownMaterial_ ? ownMaterial_->Tint() : engine::Color::White();
}

void SpecialEffectBehaviour::SetTint(const engine::Color& color) {
    if (ownMaterial_) {
        ownMaterial_->SetTint(color);
    }
}

void SpecialEffectBehaviour::SetAlpha(float alpha) {
    engine::Color color = Tint();
    color.a = std::clamp(alpha, 0.0f, 1.0f);
    SetTint(color);
}

float SpecialEffectBehaviour::Scale() const {
    // Only x is read, so an effect mirrored along x reports a negative scale.
    return Owner()->LocalScale().x;
}

void SpecialEffectBehaviour::SetScale(float scale) {
    Owner()->SetLocalScale({scale, scale, scale});
}

float SpecialEffectBehaviour::Rotation() const {
    return Owner()->LocalEulerAngles().z;
}

void SpecialEffectBehaviour::SetRotation(float degrees) {
    Owner()->SetLocalEulerAngles({0.0f, 0.0f, degrees});
}

float SpecialEffectBehaviour::FlyHeight() const {
    const engine::SceneObject* node = AnimatorNode();
    return node != nullptr ? node->LocalPosition().y : 0.0f;
}

void SpecialEffectBehaviour::SetFlyHeight(float height) {
    // PlaceOnBone writes the same node, so while a bone is followed the next Tick replaces this
    // height.
    if (engine::SceneObject* node = AnimatorNode()) {
        engine::Vec3 local = node->LocalPosition();
        local.y = height;
        node->SetLocalPosition(local);
    }
}

const std::string& SpecialEffectBehaviour::Layer() const {
    // The result is a reference, so the answer for a missing mesh has to outlive the call.
    static const std::string kNone;
    const engine::MeshDrawable* mesh = skeletonMesh_.Get();
    return mesh != nullptr ? mesh->SortingLayer() : kNone;
}

void SpecialEffectBehaviour::SetLayer(std::string_view layer) {
    // Separated parts are not touched; they keep the layers given to them by Separate.
    if (engine::MeshDrawable* mesh = skeletonMesh_.Get()) {
        mesh->SetSortingLayer(layer);
    }
}

}  // namespace game
