#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/SkeletonLibrary.h"
#include "engine/scene/World.h"

namespace engine {

// The skeleton files of one World: a SkeletonLibrary that skeleton animators built from data
// load their skeletons from by name. It has nothing to do in the frame; it joins the world so
// that components find it as they find the other engine systems. Create it after its World
// and destroy it before.
class SkeletonSystem : public WorldSystem {
public:
    // `label` names the folder in messages (see SkeletonLibrary).
    SkeletonSystem(World& world, std::filesystem::path folder = SkeletonLibrary::DefaultFolder(),
                   std::string label = {});
    ~SkeletonSystem() override;
    SkeletonSystem(const SkeletonSystem&) = delete;
    SkeletonSystem& operator=(const SkeletonSystem&) = delete;

    // The skeleton system of a world, or null.
    static SkeletonSystem* Of(const World& world) { return world.FindSystem<SkeletonSystem>(); }

    // The model of that name, loaded on first use; null with a one-line reason on failure.
    std::shared_ptr<const SkeletonModel> Get(std::string_view name, std::string& error) {
        return library_.Get(name, error);
    }
    SkeletonLibrary& Library() { return library_; }

    void OnFramePhase(FramePhase) override {}

private:
    World& world_;
    SkeletonLibrary library_;
};

}  // namespace engine
