#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

// The voice table of a backend: slots reused after a voice ends, addressed by a VoiceId that
// packs the slot index with the slot's generation, so the handle of an ended voice never
// reaches the voice that took its slot.
template <class T>
class VoiceSlots {
public:
    VoiceId Add(T value) {
        size_t index = FreeSlot();
        Slot& slot = slots_[index];
        slot.value.emplace(std::move(value));
        return (static_cast<VoiceId>(slot.generation) << 32) | (index + 1);
    }

    T* Find(VoiceId id) {
        Slot* slot = SlotOf(id);
        return slot != nullptr ? &*slot->value : nullptr;
    }
    const T* Find(VoiceId id) const { return const_cast<VoiceSlots*>(this)->Find(id); }

    void Remove(VoiceId id) {
        if (Slot* slot = SlotOf(id)) {
            Release(*slot);
        }
    }

    // Calls visit(id, value) for every voice; visit returns false to remove that voice.
    template <class Visit>
    void Sweep(Visit&& visit) {
        for (size_t i = 0; i < slots_.size(); ++i) {
            Slot& slot = slots_[i];
            if (slot.value && !visit(IdOf(i), *slot.value)) {
                Release(slot);
            }
        }
    }

private:
    struct Slot {
        uint32_t generation = 1;
        std::optional<T> value;
    };

    VoiceId IdOf(size_t index) const {
        return (static_cast<VoiceId>(slots_[index].generation) << 32) | (index + 1);
    }

    Slot* SlotOf(VoiceId id) {
        const uint64_t index = (id & 0xffffffffu);
        if (index == 0 || index > slots_.size()) {
            return nullptr;
        }
        Slot& slot = slots_[index - 1];
        if (!slot.value || slot.generation != static_cast<uint32_t>(id >> 32)) {
            return nullptr;
        }
        return &slot;
    }

    size_t FreeSlot() {
        for (size_t i = 0; i < slots_.size(); ++i) {
            if (!slots_[i].value) {
                return i;
            }
        }
        slots_.emplace_back();
        return slots_.size() - 1;
    }

    void Release(Slot& slot) {
        slot.value.reset();
        ++slot.generation;
    }

    std::vector<Slot> slots_;
};

}  // namespace engine
