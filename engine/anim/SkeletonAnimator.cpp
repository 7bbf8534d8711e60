/*
 * Connects a skeleton model to a scene object: it checks and loads the model named in the data,
 * advances its tracks and poses its bones. SetModel is the one place that creates or drops the
 * pose and the tracks; pose_ and tracks_ point into animated_ and are null together when there is
 * no model. Each Step advances the tracks and then calls Refresh, which poses the bones at once or
 * leaves them for later. Refresh also notes whether a single unblended animation is playing, and
 * SoleAnimation hands that note out for as long as the pose's version has not changed.
 */
#include "engine/anim/SkeletonAnimator.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include <fmt/format.h>

#include "engine/anim/SkeletonSystem.h"
#include "engine/data/FieldList.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace engine {

void SkeletonAnimator::DescribeFields(FieldList<SkeletonAnimator>& f) {
    f.Add("skeleton", &SkeletonAnimator::skeleton_)
        .Add("skin", &SkeletonAnimator::skin_)
        .Add("animation", &SkeletonAnimator::animation_)
        .Add("loop", &SkeletonAnimator::loop_)
        .Add("timeScale", &SkeletonAnimator::timeScale_)
        .CheckField("timeScale", &SkeletonAnimator::TimeScaleProblem)
        .CheckField("skeleton", &SkeletonAnimator::SkeletonProblem)
        .CheckField("skin", &SkeletonAnimator::SkinProblem)
        .CheckField("animation", &SkeletonAnimator::AnimationProblem);
}

std::string SkeletonAnimator::TimeScaleProblem(const SkeletonAnimator& a) {
    return a.timeScale_ < 0.0f ? "must not be negative" : "";
}

// The skeleton file is read here already, so a template naming a missing file, skin or
// animation fails to load instead of showing nothing later; the library keeps the model for
// the copies.
std::string SkeletonAnimator::SkeletonProblem(const SkeletonAnimator& a) {
    if (a.skeleton_.name.empty()) {
        return a.skin_.empty() && a.animation_.empty() ? ""
                                                       : "a skin or animation needs a skeleton";
    }
    const World* world = a.OwnerWorld();
    SkeletonSystem* skeletons = world != nullptr ? SkeletonSystem::Of(*world) : nullptr;
    if (skeletons == nullptr) {
        return "the world has no skeleton system to load \"" + a.skeleton_.name + "\" from";
    }
    const SkeletonLibrary& library = skeletons->Library();
    if (std::string problem = SkeletonLibrary::NameProblem(a.skeleton_.name); !problem.empty()) {
        return problem;
    }
    if (!library.HasFile(a.skeleton_.name)) {
        return fmt::format("missing skeleton file \"{0}\"", library.FileLabel(a.skeleton_.name));
    }
    std::string error;
    return skeletons->Get(a.skeleton_.name, error) != nullptr ? "" : error;
}

// The skin and animation checks run after the skeleton's, so a model is there to ask unless
// the skeleton itself was the problem (reported already).
const SkeletonModel* SkeletonAnimator::CheckedModel() const {
    const World* world = OwnerWorld();
    SkeletonSystem* skeletons = world != nullptr ? SkeletonSystem::Of(*world) : nullptr;
    if (skeletons == nullptr || skeleton_.name.empty() ||
        !skeletons->Library().HasFile(skeleton_.name)) {
        return nullptr;
    }
    std::string error;
    // The shared pointer returned by Get ends with this statement, so the raw pointer is valid
    // only while something else, such as the library, still holds the model.
    return skeletons->Get(skeleton_.name, error).get();
}

std::string SkeletonAnimator::SkinProblem(const SkeletonAnimator& a) {
    const SkeletonModel* model = a.CheckedModel();
    if (model == nullptr || a.skin_.empty() || model->SkinIndex(a.skin_) >= 0) {
        return "";
    }
    return fmt::format("skeleton \"{0}\" has no skin \"{1}\"", a.skeleton_.name, a.skin_);
}

std::string SkeletonAnimator::AnimationProblem(const SkeletonAnimator& a) {
    const SkeletonModel* model = a.CheckedModel();
    if (model == nullptr || a.animation_.empty() || model->FindAnimation(a.animation_) != nullptr) {
        return "";
    }
    return fmt::format("skeleton \"{0}\" has no animation \"{1}\"", a.skeleton_.name, a.animation_);
}

SkeletonAnimator::SkeletonAnimator(std::shared_ptr<const SkeletonModel> model) {
    SetModel(std::move(model));
}

SkeletonAnimator::~SkeletonAnimator() = default;

// Replacing the tracks while they call handlers would pull them from under their own loop.
void SkeletonAnimator::SetModel(std::shared_ptr<const SkeletonModel> model) {
    if (tracks_ != nullptr && tracks_->IsDelivering()) {
        Log::Warning("SkeletonAnimator::SetModel called from a notice handler; ignored", OwnerPath());
        return;
    }
    // Both pointers aim into animated_, so they are cleared together with it. The separators are
    // slot indices of the old model and soleAnimation_ belongs to it too, so neither may survive
    // the change.
    tracks_ = nullptr;
    pose_ = nullptr;
    animated_.reset();
    separators_.clear();
    soleAnimation_ = nullptr;
    skeleton_.name = model != nullptr ? model->Name() : std::string();
    skeleton_.asset = model;
    placementStale_ = true;
    if (model != nullptr) {
        // The subscribers live outside animated_ and are handed to each new set of tracks, so
        // handlers need not subscribe again after a model change.
        animated_.emplace(std::move(model), subscribers_);
        pose_ = &animated_->pose;
        tracks_ = &animated_->tracks;
    }
}

TrackSubscription SkeletonAnimator::Subscribe(TrackSubscribers::Handler handler) {
    return subscribers_->Subscribe(std::move(handler));
}

bool SkeletonAnimator::AddSeparator(std::string_view slot) {
    if (pose_ == nullptr) {
        return false;
    }
    const int index = pose_->Model().SlotIndex(slot);
    if (index < 0) {
        return false;
    }
    // A slot that is already a separator is not added twice, yet the call still reports success.
    if (std::find(separators_.begin(), separators_.end(), index) == separators_.end()) {
        separators_.push_back(index);
    }
    return true;
}

void SkeletonAnimator::BuildGeometry(SkeletonGeometry& out) const {
    if (pose_ != nullptr) {
        out.Build(*pose_, separators_);
    }
}

void SkeletonAnimator::OnCreated() {
    // A model set before creation, for example through the constructor, is kept, and the start
    // settings from the data are then not applied to it.
    if (pose_ == nullptr && !skeleton_.name.empty()) {
        StartFromData();
    }
}

void SkeletonAnimator::StartFromData() {
    std::shared_ptr<const SkeletonModel> model = skeleton_.asset;
    if (model == nullptr) {
        World* world = OwnerWorld();
        SkeletonSystem* skeletons = world != nullptr ? SkeletonSystem::Of(*world) : nullptr;
        // This text is what gets logged when there is no system to ask, since Get never runs then.
        std::string error = "the world has no skeleton system";
        model = skeletons != nullptr ? skeletons->Get(skeleton_.name, error) : nullptr;
        if (model == nullptr) {
            Log::Error(fmt::format("SkeletonAnimator: cannot load skeleton \"{0}\": {1}",
                                   skeleton_.name, error), OwnerPath());
            return;
        }
    }
    SetModel(std::move(model));
    ApplyStartSettings();
}

void SkeletonAnimator::ApplyStartSettings() {
    // A missing skin is only logged: the time scale and the animation are still applied. The
    // caller must have set a model first, because pose_ and tracks_ are used unchecked.
    if (!skin_.empty() && !pose_->UseSkin(skin_)) {
        Log::Error(fmt::format("SkeletonAnimator: no skin \"{0}\"", skin_), OwnerPath());
    }
    tracks_->SetTimeScale(timeScale_);
    if (!animation_.empty()) {
        tracks_->Play(0, animation_, loop_);
    }
}

void SkeletonAnimator::Tick() {
    if (World* world = OwnerWorld()) {
        Step(world->Time().Delta());
    }
}

void SkeletonAnimator::Step(float delta) {
    if (tracks_ == nullptr) {
        return;
    }
    // Advancing comes first so that the pose shows the time this step ends at, not the one it
    // began at.
    tracks_->Advance(delta);
    Refresh();
}

// A hook reads and sets bones of the frame now, so a hooked skeleton poses at once.
void SkeletonAnimator::Refresh() {
    if (pose_ == nullptr) {
        return;
    }
    if (bonesOnDemand_ && !hooked_) {
        // The placement is set before the tracks are applied here, because the deferred bones are
        // composed later at the placement noted in that moment. The path below may set it
        // afterwards, as ComputeWorld runs last.
        PlaceAtOwner();
        AnimationTracks::Shown shown;
        tracks_->ApplyDeferringBones(&shown);
        NoteShown(shown);
        return;
    }
    tracks_->Apply();
    // The hook runs between Apply and ComputeWorld: it sees the animated local values, and what it
    // changes in them still reaches the world transforms.
    if (hooked_) {
        hook_(*pose_);
    }
    PlaceAtOwner();
    pose_->ComputeWorld();
    NoteSoleAnimation();
}

// What the deferring pass found as it applied the tracks: nothing ran since that could change
// the tracks, so it is what NoteSoleAnimation would find walking them again.
void SkeletonAnimator::NoteShown(const AnimationTracks::Shown& shown) {
    // The version ties the note to this very pose; SoleAnimation compares it and gives nothing
    // once the two differ.
    solePoseVersion_ = pose_->PoseVersion();
    soleAnimation_ = shown.sole;
    if (shown.sole != nullptr) {
        soleTime_ = shown.time;
        soleLoops_ = shown.loops;
    }
}

void SkeletonAnimator::NoteSoleAnimation() {
    soleAnimation_ = nullptr;
    solePoseVersion_ = pose_->PoseVersion();
    const TrackPlayback* playing = nullptr;
    // Empty tracks are passed over, and one plain entry may be found. A second entry, a fade-out
    // or a blend returns at once with soleAnimation_ still null. With entries on tracks 0 and 2,
    // for example, the walk ends at track 2 and no sole animation is noted.
    for (int track = 0; track < tracks_->TrackCount(); ++track) {
        const TrackPlayback* entry = tracks_->Current(track);
        if (entry == nullptr) {
            continue;
        }
        if (playing != nullptr || entry->IsFadeOut() || entry->IsBlending()) {
            return;
        }
        playing = entry;
    }
    if (playing != nullptr) {
        soleAnimation_ = playing->Animation();
        soleTime_ = playing->AnimationTime();
        soleLoops_ = playing->Loops();
    }
}

const KeyframeAnimation* SkeletonAnimator::SoleAnimation(float& time, bool& loops) const {
    // On failure `time` and `loops` are left untouched, so callers must test the result before
    // reading them.
    if (pose_ == nullptr || soleAnimation_ == nullptr || pose_->PoseVersion() != solePoseVersion_) {
        return nullptr;
    }
    time = soleTime_;
    loops = soleLoops_;
    return soleAnimation_;
}

void SkeletonAnimator::PlaceAtOwner() {
    SceneObject* owner = Owner();
    if (owner == nullptr) {
        return;
    }
    // Watching starts at the first placement with an owner. Moves made before that went unheard,
    // so the placement is marked stale and read at least once.
    if (!watchingPlacement_) {
        // Only the animator hears: the node's other components do nothing on a move.
        owner->WatchPlacement(*this);
        watchingPlacement_ = true;
        placementStale_ = true;
    }
    if (!placementStale_) {
        return;
    }
    placementStale_ = false;
    const Vec3 position = owner->WorldPosition();
    const Vec3 scale = owner->WorldScale();
    // Only the x and y parts and the turn about z reach the pose, and they are read again only
    // once the placement is stale.
    pose_->SetPlacement(position.XY(), WorldTurn(*owner), scale.XY());
}

namespace {

// Bits are compared because == would also accept -0, and the shortcut in WorldTurn promises the
// result of exact identities. A quaternion of -1, 0, 0, 0 means the same rotation but is refused
// too; that costs only the full computation.
bool IsExactIdentity(const Quat& q) {
    return std::bit_cast<uint32_t>(q.w) == std::bit_cast<uint32_t>(1.0f) &&
           std::bit_cast<uint32_t>(q.x) == 0u && std::bit_cast<uint32_t>(q.y) == 0u &&
           std::bit_cast<uint32_t>(q.z) == 0u;
}

}  // namespace

// Side-view nodes are rarely rotated. A chain of exact identities composes to the exact
// identity, whose z angle is +0, so the quaternion product and its angles are skipped then.
float SkeletonAnimator::WorldTurn(const SceneObject& owner) {
    // The walk covers the owner and its ancestors up to the root. The first node that is not an
    // exact identity settles it, and the angle then comes from the full world rotation.
    for (const SceneObject* node = &owner; node != nullptr; node = node->Parent()) {
        if (!IsExactIdentity(node->LocalRotation())) {
            return owner.WorldEulerAngles().z;
        }
    }
    return 0.0f;
}

}  // namespace engine
