#include "engine/anim/SkeletonSystem.h"

namespace engine {

SkeletonSystem::SkeletonSystem(World& world, std::filesystem::path folder)
    : world_(world), library_(std::move(folder)) {
    world_.AddSystem(this);
}

SkeletonSystem::~SkeletonSystem() {
    world_.RemoveSystem(this);
}

}  // namespace engine
