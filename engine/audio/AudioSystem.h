#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/scene/World.h"

namespace engine {

// The audio output of one World: it owns the backend that audio sources play through, lets
// the backend reap finished voices once per frame, and keeps the clips that data names by
// their names. It joins the world on construction
// and leaves it on destruction, so it must be created after the world it serves.
class AudioSystem : public WorldSystem {
public:
    AudioSystem(World& world, std::unique_ptr<AudioBackend> backend);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    AudioBackend& Backend() { return *backend_; }

    // --- Clips by name, for audio sources built from data
    // Adds the clip under its name, replacing a clip of the same name; null is ignored.
    void AddClip(std::shared_ptr<const AudioClip> clip);
    // The clip of that name, or null.
    std::shared_ptr<const AudioClip> FindClip(std::string_view name) const;

    void OnFramePhase(FramePhase phase) override;

private:
    World& world_;
    std::unique_ptr<AudioBackend> backend_;
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips_;
};

}  // namespace engine
