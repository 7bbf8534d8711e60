/*
 * Keeps the system registered with its world from construction to destruction, so the world must
 * outlive it.
 */
#include "engine/anim/SkeletonSystem.h"

namespace engine {

SkeletonSystem::SkeletonSystem(World& world, std::filesystem::path folder, std::string label)
    : world_(world), library_(std::move(folder), std::move(label)) {
    world_.AddSystem(this);
}

SkeletonSystem::~SkeletonSystem() {
    world_.RemoveSystem(this);
}

}  // namespace engine
