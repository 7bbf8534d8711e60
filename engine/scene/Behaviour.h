#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/scene/Component.h"

namespace engine {

// A component with per-frame steps. The life cycle, in order:
//   OnCreated -> OnEnabled -> OnFirstFrame (just before its first Tick) -> Tick / LateTick each
//   frame while active -> OnDisabled / OnEnabled as activation changes -> OnDestroyed.
// OnFirstFrame runs once, on the first frame in which the behaviour is active; one created
// during a frame's walk joins the walk of the next frame.
class Behaviour : public Component {
public:
    bool HasRunFirstFrame() const { return firstFrameDone_; }
    bool TicksAsleep() const { return ticksAsleep_; }

protected:
    virtual void OnFirstFrame() {}

    // A behaviour that can tell its Tick has nothing to do until something else starts work
    // for it leaves the tick walk's attention without losing its place: an asleep behaviour
    // is passed over without being touched, and wakes where it stood, so the order of ticks
    // stays that of registration. Whatever starts its work again must wake it; one woken
    // during the walk ticks in this same frame when its place is still ahead.
    void SleepTicks();
    void WakeTicks();
    // A sleep with an alarm: the World wakes the behaviour just before the ticks of `frame`
    // (a later frame; kNeverWake for none). It also wakes at the first frame whose scaled
    // delta differs from the one of the frame it fell asleep in, so a behaviour that counts a
    // timer down by the frame's delta may plan its sleep with the delta it sees now and
    // replay the steps it slept through with that same delta. WakeTicks ends it early too.
    static constexpr uint64_t kNeverWake = UINT64_MAX;
    void SleepTicksUntil(uint64_t frame);
    // True once the current frame's tick walk has passed this behaviour's place (or is over):
    // had it been awake, its Tick of this frame would already have run.
    bool TickPassedThisFrame() const;

private:
    friend class World;

    // The per-frame steps. The empty defaults are private, so no subclass calls them: running
    // one tells the World that this behaviour has no such step, and it leaves the frame's walk.
    virtual void Tick() { ticks_ = false; }
    virtual void LateTick() { lateTicks_ = false; }
    void RunStateChanged() final;

    bool firstFrameDone_ = false;
    bool ticks_ = true;
    bool lateTicks_ = true;
    bool ticksAsleep_ = false;
    // The frame of the pending alarm; 0 when the behaviour has none.
    uint64_t wakeFrame_ = 0;
    // Where the behaviour sits in the World's walks; kNoSlot when it is not in that walk.
    static constexpr size_t kNoSlot = static_cast<size_t>(-1);
    size_t firstFrameSlot_ = kNoSlot;
    size_t tickSlot_ = kNoSlot;
    size_t lateTickSlot_ = kNoSlot;
};

}  // namespace engine
