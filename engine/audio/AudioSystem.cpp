/*
 * Ties one world to one audio backend: the constructor registers with the world, the destructor
 * unregisters, and the frame phases in between drive the backend's upkeep. A null backend is
 * replaced by a silent one, so Backend() has an object to return.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/NullAudioBackend.h"

namespace engine {

AudioSystem::AudioSystem(World& world, std::unique_ptr<AudioBackend> backend)
    : world_(world), backend_(std::move(backend)) {
    if (!backend_) {
        backend_ = std::make_unique<NullAudioBackend>();
    }
    world_.AddSystem(this);
}

AudioSystem::~AudioSystem() {
    world_.RemoveSystem(this);
}

void AudioSystem::AddClip(std::shared_ptr<const AudioClip> clip) {
    if (clip != nullptr) {
        clips_.insert_or_assign(clip->Name(), std::move(clip));
    }
}

std::shared_ptr<const AudioClip> AudioSystem::FindClip(std::string_view name) const {
    auto it = clips_.find(name);
    return it != clips_.end() ? it->second : nullptr;
}

void AudioSystem::OnFramePhase(FramePhase phase) {
    if (phase == FramePhase::AFTER_LATE_TICKS) {
        backend_->Update();
    }
}

}  // namespace engine
