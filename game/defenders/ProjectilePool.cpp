/*
 * Keeps one queue of idle projectiles per type and moves each projectile from its queue into a
 * flight and back. A request runs from Launch through Take and TakeIdle, which draws from the
 * queue or falls back on Create, then through Dress, and ends in an immediate launch or in data
 * attached for later. Put closes the loop and relies on the projectile's pooled flag to tell
 * whether it is already in line. Construct has to run first, because it resets the queues and
 * finds the containers that Create and Put use as parents.
 */
#include "game/defenders/ProjectilePool.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/data/FieldList.h"
#include "engine/log/Log.h"
#include "engine/scene/World.h"
#include "game/core/Logger.h"
#include "game/core/SceneObjectExtensions.h"
#include "game/defenders/CurveProjectileBehaviour.h"
#include "game/defenders/ProjectileBehaviour.h"

namespace game {

namespace {

using Look = ProjectilePool::ProfileLook;

// Indexed by profile value. The grenade's impact is named apart from its flight on purpose:
// the skeleton carries both names.
constexpr std::array<Look, 6> kLooks = {{
    {true, "sungluc_idle", "sungluc_hit_001", true},
    {true, "tieulien_idle", "tieulien_hit_001", true},
    {true, "empty", "", false},
    {true, "luudan_001", "ludan_002", true},
    {true, "rock_idle", "rock_hit", true},
    {false, "", "", true},
}};

// Construct looks these names up under the pool's own object, so its children must carry exactly
// these names. The position in the array is the projectile type.
constexpr const char* kContainerNames[ProjectilePool::TOTAL_TYPE_COUNT] = {"Pool_Type_1",
                                                                           "Pool_Type_2"};

}  // namespace

ProjectilePool::ProjectilePool() = default;

void ProjectilePool::DescribeFields(engine::FieldList<ProjectilePool>& f) {
    f.Add("initialNumbers", &ProjectilePool::initialNumbers)
        .Add("beamSprites", &ProjectilePool::beamSprites)
        .Add("templateProjectile", &ProjectilePool::templateProjectile)
        .Check([](const ProjectilePool& pool) -> std::string {
            for (int32_t n : pool.initialNumbers) {
                if (n < 0) {
                    return "initialNumbers must not be negative";
                }
            }
            // Shorter lists are accepted: a missing count is read as 0, and Create refuses a type
            // that has no template.
            if (pool.initialNumbers.size() > TOTAL_TYPE_COUNT ||
                pool.templateProjectile.size() > TOTAL_TYPE_COUNT) {
                return "initialNumbers and templateProjectile have one entry per type (2)";
            }
            return "";
        });
}

ProjectilePool::ProfileLook ProjectilePool::LookOf(PROFILE profile) {
    const auto index = static_cast<int32_t>(profile);
    // Launch casts data.profile from a plain integer, so a value outside the table can arrive
    // here. It gets the default look, whose dressed flag is false, and Dress then leaves the
    // animations alone.
    if (index < 0 || index >= static_cast<int32_t>(kLooks.size())) {
        return {};
    }
    return kLooks[static_cast<size_t>(index)];
}

void ProjectilePool::Construct() {
    Singleton::Construct();
    SetInstance(this);
    Owner()->SetName("ProjectilePool");
    OwnerWorld()->KeepAcrossLoads(Owner());
    for (int32_t type = 0; type < TOTAL_TYPE_COUNT; ++type) {
        const auto index = static_cast<size_t>(type);
        const int32_t initial = index < initialNumbers.size() ? initialNumbers[index] : 0;
        pools_[index].clear();
        // The max guards the conversion to size_t: a count of -1 would otherwise turn into an
        // enormous reserve request.
        pools_[index].reserve(static_cast<size_t>(std::max(initial, 0)));
        addedCounter_[index] = 0;
        poolContainers_[index] = Owner()->FindChild(kContainerNames[index]);
        // A missing container is reported but does not stop the pool: Create and Put then pass a
        // null parent, and SetID skips the type.
        if (poolContainers_[index].Get() == nullptr) {
            engine::Log::Error(
                std::string("ProjectilePool: no child \"") + kContainerNames[index] + "\"",
                OwnerPath());
        }
    }
}

// The initial projectiles are created in the first step and stay active, parked out of
// sight, so that they construct and get ready; the routine then polls until all are.
engine::Routine ProjectilePool::Initialize() {
    for (int32_t type = 0; type < TOTAL_TYPE_COUNT; ++type) {
        const auto index = static_cast<size_t>(type);
        const int32_t initial = index < initialNumbers.size() ? initialNumbers[index] : 0;
        for (int32_t i = 0; i < initial; ++i) {
            // Create may return null, so a queue can start shorter than initialNumbers asks. The
            // flag is set together with the queue entry because Put reads it to decide whether to
            // queue a projectile.
            if (ProjectileBehaviour* proj = Create(type)) {
                proj->SetPooled(true);
                pools_[index].emplace_back(proj);
            }
        }
    }
    // The first check comes a full interval after creation, so ready_ is set after 3 seconds at
    // the earliest, even when there was nothing to create.
    co_await engine::WaitSeconds{READY_CHECK_INTERVAL};
    while (!AllReady()) {
        co_await engine::WaitSeconds{READY_CHECK_INTERVAL};
    }
    ready_ = true;
}

// Looks only at what is queued at this moment: a projectile lent out or destroyed in the meantime
// does not hold Initialize up, and empty queues count as ready.
bool ProjectilePool::AllReady() const {
    for (const auto& pool : pools_) {
        for (const auto& ref : pool) {
            const ProjectileBehaviour* proj = ref.Get();
            if (proj != nullptr && !proj->Ready()) {
                return false;
            }
        }
    }
    return true;
}

ProjectileBehaviour* ProjectilePool::Create(int32_t type) {
    const auto index = static_cast<size_t>(type);
    // ValidType comes first, so a type out of range and a template list that is too short both end
    // in the null branch. It also covers poolContainers_[index] below, which has a slot for valid
    // types only.
    const engine::SceneObject* prototype = ValidType(type) && index < templateProjectile.size()
                                               ? templateProjectile[index].Get()
                                               : nullptr;
    if (prototype == nullptr) {
        engine::Log::Error(
            "ProjectilePool: no projectile template for type " + std::to_string(type), OwnerPath());
        return nullptr;
    }
    engine::World* world = OwnerWorld();
    engine::SceneObject* copy = world->Instantiate(*prototype, poolContainers_[index].Get(), false);
    if (copy == nullptr) {
        return nullptr;
    }
    auto* proj = SceneObjectExtensions::GetSafeComponent<ProjectileBehaviour>(copy);
    if (proj == nullptr) {
        // A copy without a ProjectileBehaviour cannot be lent out, so it is destroyed here and not
        // left behind in the scene.
        world->Destroy(copy);
        return nullptr;
    }
    copy->SetLocalPosition(PARKED_POSITION);
    return proj;
}

// First in, first out; projectiles destroyed by someone else are dropped on the way.
ProjectileBehaviour* ProjectilePool::TakeIdle(int32_t type) {
    // The type is not checked here; Take does that before it calls.
    auto& pool = pools_[static_cast<size_t>(type)];
    while (!pool.empty()) {
        ProjectileBehaviour* proj = pool.front().Get();
        // The entry leaves the queue before the pointer is judged, so a dead entry is dropped too
        // and the loop gets shorter with each pass.
        pool.erase(pool.begin());
        if (proj != nullptr && !proj->IsDestroyRequested()) {
            return proj;
        }
    }
    int32_t& added = addedCounter_[static_cast<size_t>(type)];
    // Counts the times the queue ran dry. The projectiles made by Initialize are not part of it.
    ++added;
    Logger::Instance().Buffer(
        "Projectile Pool: No objects of type {0} in pool. Creating new... (total created: {1})",
        type, added);
    return Create(type);
}

ProjectileBehaviour* ProjectilePool::Take(int32_t type, PROFILE profile) {
    if (!ValidType(type)) {
        engine::Log::Error("ProjectilePool: no pool for projectile type " + std::to_string(type),
                           OwnerPath());
        return nullptr;
    }
    ProjectileBehaviour* proj = TakeIdle(type);
    if (proj == nullptr) {
        return nullptr;
    }
    // From here the projectile counts as lent out; only with the flag cleared will Put queue it
    // again.
    proj->SetPooled(false);
    // Matters for a profile that Dress skips: a projectile last used as SHOTGUN_1, whose look
    // hides the shadow, would otherwise fly as BEAM_1 without one.
    proj->SetHasShadow(true);
    Dress(*proj, profile);
    return proj;
}

void ProjectilePool::Dress(ProjectileBehaviour& proj, PROFILE profile) {
    const ProfileLook look = LookOf(profile);
    if (!look.dressed) {
        return;
    }
    proj.Build(look.animIdle, look.animHit);
    // Build shows the shadow itself, so the look's own choice has to be applied after it.
    proj.SetHasShadow(look.shadow);
}

ProjectileBehaviour* ProjectilePool::Launch(const ProjectileAttribute::BuildData& data) {
    ProjectileBehaviour* proj = Take(data.type, static_cast<PROFILE>(data.profile));
    if (proj == nullptr) {
        return nullptr;
    }
    if (proj->Ready()) {
        proj->Launch(data);
        return proj;
    }
    // It launches itself once ready; one put back before it ever ran is woken up for that.
    proj->SetAttachedData(data);
    proj->Owner()->SetActive(true);
    return proj;
}

// The type is read from the class and not stored. A projectile therefore returns to the queue it
// came from only if the template of type 1 carries a CurveProjectileBehaviour and that of type 0
// does not.
int32_t ProjectilePool::TypeOf(const ProjectileBehaviour& proj) {
    return dynamic_cast<const CurveProjectileBehaviour*>(&proj) != nullptr ? 1 : 0;
}

// A projectile can come back twice in one flight (a blast with no impact animation that the
// battle controller also clears): queuing it twice would lend one object to two launches.
void ProjectilePool::Put(ProjectileBehaviour* proj) {
    if (proj == nullptr) {
        return;
    }
    const auto index = static_cast<size_t>(TypeOf(*proj));
    // Must be tested before SetPooled(true) below; in the other order the flag would already be
    // set and nothing would ever be queued.
    if (!proj->Pooled()) {
        pools_[index].emplace_back(proj);
    }
    proj->SetPooled(true);
    engine::SceneObject* object = proj->Owner();
    object->SetLocalPosition({});
    object->SetParent(poolContainers_[index].Get(), false);
    object->SetActive(false);
}

void ProjectilePool::SetID() {
    for (int32_t type = 0; type < TOTAL_TYPE_COUNT; ++type) {
        engine::SceneObject* container = poolContainers_[static_cast<size_t>(type)].Get();
        if (container == nullptr) {
            continue;
        }
        for (size_t n = 0; n < container->ChildCount(); ++n) {
            // The third child of the first container becomes "Projectile_1_3". Numbers follow the
            // current child order, so they can change from one call to the next.
            container->Child(n)->SetName("Projectile_" + std::to_string(type + 1) + "_" +
                                         std::to_string(n + 1));
        }
    }
}

// Counts queue entries, including those whose projectile has been destroyed since, because
// TakeIdle drops them only when it reaches them.
size_t ProjectilePool::IdleCount(int32_t type) const {
    return ValidType(type) ? pools_[static_cast<size_t>(type)].size() : 0;
}

int32_t ProjectilePool::AddedCount(int32_t type) const {
    return ValidType(type) ? addedCounter_[static_cast<size_t>(type)] : 0;
}

// Null both for a type out of range and for a container that Construct did not find.
engine::SceneObject* ProjectilePool::Container(int32_t type) const {
    return ValidType(type) ? poolContainers_[static_cast<size_t>(type)].Get() : nullptr;
}

}  // namespace game
