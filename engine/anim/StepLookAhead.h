#pragma once

#include <cstddef>
#include <vector>

namespace engine {

// The order in which a world's skeleton animators stepped in the last frame, kept so that each
// step can ask for the memory of the animator due a few steps later. The tick walk visits the
// animators in the same order frame after frame, and each one's pose, tracks and playing entry
// lie apart from the lines the walk itself fetches ahead: asked for early, their loads overlap
// the ticks in between instead of stalling the step that needs them.
//
// Only addresses are kept, never read through: an animator gone since the last frame leaves an
// address that is merely asked for in vain. Nothing it does changes a result.
class StepLookAhead {
public:
    // Steps ahead whose memory each step asks for: far enough for a load from main memory to
    // arrive while the ticks of the zombies in between run.
    static constexpr size_t kDistance = 4;
    // Steps remembered at most, so that steps taken outside frames cannot grow the list.
    static constexpr size_t kMaxSteps = size_t{1} << 17;

    // What one step reads beyond the animator's first lines.
    struct Step {
        const void* pose = nullptr;
        const void* tracks = nullptr;
        const void* entries[2] = {nullptr, nullptr};
    };

    // A new frame: steps count from the first again; the steps of the last frame not repeated
    // yet are still asked for.
    void StartFrame();
    // Asks for the memory of the step kDistance ahead of this one in the last frame, then notes
    // this step in its place.
    void Note(const Step& step);
    // Steps noted since the frame started.
    size_t StepsThisFrame() const { return next_; }

private:
    // How much of each part a step reads from its start: the pose's version, look, placement
    // and first deferred layer; the tracks' counts, notices and first tracks; an entry's clock.
    static constexpr size_t kPoseBytes = 128;
    static constexpr size_t kTracksBytes = 64;
    static constexpr size_t kEntryBytes = 64;

    static void Fetch(const void* at, size_t bytes);

    std::vector<Step> steps_;
    size_t next_ = 0;
};

}  // namespace engine
