#pragma once

#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/scene/World.h"

namespace engine {

// The audio output of one World: it owns the backend that audio sources play through and
// lets the backend reap finished voices once per frame. It joins the world on construction
// and leaves it on destruction, so it must be created after the world it serves.
class AudioSystem : public WorldSystem {
public:
    AudioSystem(World& world, std::unique_ptr<AudioBackend> backend);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    AudioBackend& Backend() { return *backend_; }

    void OnFramePhase(FramePhase phase) override;

private:
    World& world_;
    std::unique_ptr<AudioBackend> backend_;
};

}  // namespace engine
