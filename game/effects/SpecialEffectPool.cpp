/*
 * Lends effects out by profile and takes them back, making new copies of the template when none is
 * idle. Idle effects wait in poolFx_ from front_ onwards, the places before it having been taken,
 * while made_ counts the effects created, lent ones included. Take picks an effect, builds it from
 * the profile table and places it; the effect later returns itself through Put once its cleanup
 * has run.
 */
#include "game/effects/SpecialEffectPool.h"

#include <algorithm>
#include <array>

#include "engine/data/FieldList.h"
#include "engine/log/Log.h"
#include "engine/scene/World.h"
#include "game/core/GlobalEventBehaviour.h"
#include "game/core/SceneObjectExtensions.h"
#include "game/effects/SpecialEffectBehaviour.h"

namespace game {

namespace {

using Kind = SpecialEffectPool::BuildKind;
using Build = SpecialEffectPool::ProfileBuild;

// Indexed by profile value.
constexpr std::array<Build, 24> kProfiles = {{
    {Kind::NOTHING, ""},
    {Kind::COUNTED, "cao"},
    {Kind::COUNTED, "toe_mau_mc"},
    {Kind::COUNTED, "hit_003"},
    {Kind::COUNTED, "hit_004"},
    {Kind::COUNTED, "infected_001"},
    {Kind::COUNTED, "shotgun_fire_1"},
    {Kind::COUNTED, "shotgun_fire_2"},
    {Kind::COUNTED, "shotgun_hit_001"},
    {Kind::COUNTED, "shotgun_hit_002"},
    {Kind::COUNTED, "heal_001"},
    {Kind::COUNTED, "heal_002"},
    {Kind::COUNTED, "stun_zombie"},
    {Kind::COUNTED, "hit_005"},
    {Kind::COUNTED, "eff_buff_mc"},
    {Kind::COUNTED, "eff_down_mc"},
    {Kind::COUNTED, "hit_chem"},
    {Kind::COUNTED, "mc01_skill_3_aura"},
    {Kind::COUNTED, "cao_tuong"},
    {Kind::TIMED, "mauvang_tron_en"},
    {Kind::TIMED, "mauvang_en"},
    {Kind::SPLIT, "crush_dground"},
    {Kind::TIMED, "mauvang_tron_mc"},
    {Kind::TIMED, "mauvang_mc"},
}};

// The order counts, since Separate raises the sorting order with each layer, and the length tells
// CreateEffect how many parts to prepare.
constexpr std::string_view kSplitLayers[] = {"Background", "Actor"};

}  // namespace

void SpecialEffectPool::DescribeFields(engine::FieldList<SpecialEffectPool>& f) {
    f.Add("effectTemplate", &SpecialEffectPool::effectTemplate)
        .Add("initialQuanity", &SpecialEffectPool::initialQuanity)
        .Check([](const SpecialEffectPool& pool) {
            return pool.initialQuanity >= 0 ? "" : "initialQuanity must not be negative";
        });
}

SpecialEffectPool::ProfileBuild SpecialEffectPool::BuildOf(PROFILE profile) {
    const auto index = static_cast<int32_t>(profile);
    // The value is compared as a signed number so that a negative one is caught too. With 24
    // entries, 0 to 23 are valid and anything else gets a default build.
    if (index < 0 || index >= static_cast<int32_t>(kProfiles.size())) {
        return {};
    }
    return kProfiles[static_cast<size_t>(index)];
}

void SpecialEffectPool::Construct() {
    Singleton::Construct();
    SetInstance(this);
    Owner()->SetName("SpecialEffectPool");
    OwnerWorld()->KeepAcrossLoads(Owner());
    // Must be set before Reserve, because new effects are made as children of this object.
    boxFx_ = Owner();
    // A negative number would turn into a huge size_t, so it is raised to 0 first.
    Reserve(static_cast<size_t>(std::max(initialQuanity, 0)));
}

void SpecialEffectPool::Reserve(size_t total) {
    // The total covers effects on loan as well as idle ones: with 10 made, asking for 15 adds
    // five. Returning here also keeps the unsigned subtraction below from wrapping.
    if (total <= made_) {
        return;
    }
    poolFx_.reserve(poolFx_.size() + total - made_);
    while (made_ < total) {
        SpecialEffectBehaviour* sfx = CreateEffect();
        // made_ grows only when an effect is created, so going on after a failure could loop
        // without end.
        if (sfx == nullptr) {
            return;
        }
        poolFx_.emplace_back(sfx);
    }
}

// A new effect waits inactive like every pooled one; building it constructs it. It is
// prepared at once (its own material, its listening), so that no build makes those.
SpecialEffectBehaviour* SpecialEffectPool::CreateEffect() {
    const engine::SceneObject* prototype = effectTemplate.Get();
    if (prototype == nullptr) {
        engine::Log::Error("SpecialEffectPool: the effect template is not set", OwnerPath());
        return nullptr;
    }
    engine::World* world = OwnerWorld();
    engine::SceneObject* copy = world->Instantiate(*prototype, boxFx_.Get(), false);
    if (copy == nullptr) {
        return nullptr;
    }
    auto* sfx = SceneObjectExtensions::GetSafeComponent<SpecialEffectBehaviour>(copy);
    if (sfx == nullptr) {
        // A copy without the behaviour is of no use to the pool and would otherwise stay behind
        // under its object.
        world->Destroy(copy);
        return nullptr;
    }
    copy->SetActive(false);
    sfx->Prepare();
    // Has to follow Prepare, which finds the split that makes the parts.
    sfx->PrepareSeparation(std::size(kSplitLayers));
    ++made_;
    return sfx;
}

// First in, first out; effects destroyed by someone else are dropped on the way.
SpecialEffectBehaviour* SpecialEffectPool::TakeIdle() {
    while (front_ < poolFx_.size()) {
        SpecialEffectBehaviour* sfx = poolFx_[front_].Get();
        // The place is emptied and passed for good, so an effect on loan is not in the searched
        // range and Put can add it again.
        poolFx_[front_++] = nullptr;
        if (sfx != nullptr && !sfx->IsDestroyRequested()) {
            return sfx;
        }
    }
    return CreateEffect();
}

// The taken places are given back only when the list is full: it then needs no more room
// than the most effects that were ever idle at once.
void SpecialEffectPool::Append(SpecialEffectBehaviour* sfx) {
    // With 8 places all used and 3 of them taken, the erase leaves 5 and the new effect becomes
    // the sixth without a new allocation. With nothing taken the vector grows as usual.
    if (front_ > 0 && poolFx_.size() == poolFx_.capacity()) {
        poolFx_.erase(poolFx_.begin(), poolFx_.begin() + static_cast<std::ptrdiff_t>(front_));
        front_ = 0;
    }
    poolFx_.emplace_back(sfx);
}

SpecialEffectBehaviour* SpecialEffectPool::Take(PROFILE profile, const engine::Vec3& position,
                                                int32_t loop) {
    SpecialEffectBehaviour* sfx = TakeIdle();
    if (sfx == nullptr) {
        return nullptr;
    }
    sfx->SetProfile(profile);
    BuildProfile(*sfx, profile, loop);
    if (GlobalEventBehaviour* events = GlobalEventBehaviour::Instance()) {
        events->DispatchEvent("ConstructOnPath",
                              {EventValue(sfx->Owner()), EventValue("/DynamicObjects")});
    }
    // Set after the event, so the position is local to whichever parent the object has by then.
    sfx->Owner()->SetLocalPosition(position);
    return sfx;
}

void SpecialEffectPool::BuildProfile(SpecialEffectBehaviour& sfx, PROFILE profile, int32_t loop) {
    const ProfileBuild build = BuildOf(profile);
    switch (build.kind) {
        case BuildKind::NOTHING:
            // The effect is still lent, but without a build no start is requested.
            return;
        case BuildKind::COUNTED:
            sfx.Build(build.animation, "", loop, nullptr);
            return;
        case BuildKind::TIMED:
            sfx.Build(build.animation, "", TIMED_LIFE, TIMED_FADE);
            // Comes after Build, which puts the effect on the "Actor" layer.
            sfx.SetLayer("Background");
            return;
        case BuildKind::SPLIT:
            sfx.Build(build.animation, "", loop, nullptr);
            // CleanUp undoes the split at the end of each use, so it is made again with each
            // build.
            sfx.Separate(SPLIT_SLOT, kSplitLayers);
            return;
    }
}

// An effect already waiting is not queued twice, so it is never lent to two owners.
void SpecialEffectPool::Put(SpecialEffectBehaviour* sfx) {
    if (sfx == nullptr) {
        return;
    }
    engine::SceneObject* object = sfx->Owner();
    object->SetParent(boxFx_.Get(), false);
    object->SetLocalPosition({});
    object->SetActive(false);
    // Only places from front_ on hold idle effects, so the search for a duplicate starts there.
    const auto idle = poolFx_.begin() + static_cast<std::ptrdiff_t>(front_);
    if (std::find(idle, poolFx_.end(), sfx) == poolFx_.end()) {
        Append(sfx);
    }
}

}  // namespace game
