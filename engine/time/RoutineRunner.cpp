/*
 * Runs coroutines frame by frame. Start steps a routine to its first wait and keeps it only if
 * unfinished; each ResumeDue call then steps the entries whose wait on the clock is over. Stop and
 * StopAll mark entries, and RemoveStopped erases them once no ResumeDue pass is under way.
 */
#include "engine/time/RoutineRunner.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/time/Clock.h"

namespace engine {

RoutineId RoutineRunner::Start(Object* owner, Routine routine) {
    auto e = std::make_unique<Entry>(
        Entry{RoutineId{nextId_++}, Ref<Object>(owner), owner, std::move(routine)});
    // Stepped before it is stored, so a routine that finishes or throws at once never enters the
    // list and yields the empty id 0.
    Step(*e);
    if (e->routine.IsDone() || e->stopped) {
        return {};
    }
    RoutineId id = e->id;
    entries_.push_back(std::move(e));
    return id;
}

void RoutineRunner::Stop(RoutineId id) {
    for (auto& e : entries_) {
        if (e->id == id) {
            e->stopped = true;
        }
    }
    RemoveStopped();
}

void RoutineRunner::StopAll(const Object* owner) {
    for (auto& e : entries_) {
        if (e->ownerKey == owner) {
            e->stopped = true;
        }
    }
    RemoveStopped();
}

bool RoutineRunner::IsRunning(RoutineId id) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const auto& e) { return e->id == id && !e->stopped; });
}

void RoutineRunner::RemoveStopped() {
    // Erasing during a pass would shift the indexes ResumeDue walks and could destroy the
    // coroutine that is running.
    if (!resuming_) {
        std::erase_if(entries_, [](const auto& e) { return e->stopped || e->routine.IsDone(); });
    }
}

void RoutineRunner::BeginWait(Entry& e) {
    const auto& w = e.routine.Wait();
    e.waitStart = w.kind == RoutineWait::Kind::UNSCALED_SECONDS ? clock_.UnscaledTimePrecise()
                                                                 : clock_.TimePrecise();
    e.startFrame = clock_.FrameCount();
}

bool RoutineRunner::IsWaitOver(const Entry& e) const {
    if (clock_.FrameCount() <= e.startFrame) {
        return false;  // never resumed in the frame step that began the wait
    }
    const auto& w = e.routine.Wait();
    switch (w.kind) {
        case RoutineWait::Kind::FRAME:
            return true;
        case RoutineWait::Kind::SECONDS:
            // The 1e-9 slack absorbs rounding in the summed time. At a step of 1/60 and scale 1, a
            // 0.5 second wait ends 30 frames after it began.
            return clock_.TimePrecise() - e.waitStart >= w.seconds - 1e-9;
        case RoutineWait::Kind::UNSCALED_SECONDS:
            return clock_.UnscaledTimePrecise() - e.waitStart >= w.seconds - 1e-9;
        case RoutineWait::Kind::CONDITION:
            return !w.condition || w.condition();
    }
    return true;
}

void RoutineRunner::Step(Entry& e) {
    try {
        e.routine.Resume();
    } catch (const std::exception& ex) {
        Log::Error(std::string("A routine failed: ") + ex.what());
        e.stopped = true;
        return;
    }
    if (!e.routine.IsDone()) {
        BeginWait(e);
    }
}

void RoutineRunner::ResumeDue() {
    resuming_ = true;
    // Index loop over the count at the start: routines started meanwhile wait for next frame.
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        Entry& e = *entries_[i];
        // A null ownerKey means the routine was started without an owner, so the liveness test
        // must not drop it.
        if (e.stopped || (e.ownerKey != nullptr && !e.owner.IsAlive())) {
            e.stopped = true;
            continue;
        }
        if (IsWaitOver(e)) {
            Step(e);
        }
    }
    resuming_ = false;
    RemoveStopped();
}

}  // namespace engine
