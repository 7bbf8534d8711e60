#pragma once

#include <cstdint>

#include "engine/anim/KeyframeAnimation.h"

namespace engine {

class TrackPlayback;

// What AnimationTracks reports to its handlers during Advance.
//   START      the entry became the current one of its track
//   INTERRUPT  another entry took its place (it may still fade out beneath it)
//   COMPLETE   it finished a run: each loop of a looping entry, the end of a one-shot
//   CUE        it passed one of its animation's cues (`cue` is set)
//   END        it will never be applied again; the pointer dies after this notice
struct TrackNotice {
    enum class Kind : uint8_t { START, INTERRUPT, COMPLETE, CUE, END };

    Kind kind = Kind::START;
    TrackPlayback* entry = nullptr;
    const KeyframeAnimation::Cue* cue = nullptr;
};

}  // namespace engine
