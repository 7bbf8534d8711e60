#include "engine/anim/SkeletonSystem.h"

namespace engine {

SkeletonSystem::SkeletonSystem(World& world, std::filesystem::path folder, std::string label)
    : world_(world), library_(std::move(folder), std::move(label)) {
    world_.AddSystem(this);
}

SkeletonSystem::~SkeletonSystem() {
    world_.RemoveSystem(this);
}

// The tick walk follows the input phase: a new frame's steps start from the first again.
void SkeletonSystem::OnFramePhase(FramePhase phase) {
    if (phase == FramePhase::INPUT) {
        lookAhead_.StartFrame();
    }
}

}  // namespace engine
