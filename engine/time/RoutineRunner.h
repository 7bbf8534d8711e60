#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/object/Ref.h"
#include "engine/time/Routine.h"

namespace engine {

class Clock;

// Identifies a started routine, to stop it.
struct RoutineId {
    uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const RoutineId&) const = default;
};

// Holds started routines and resumes each once per frame when its wait is over. A routine
// ends with its owner: it is dropped when the owner is destroyed or stopped explicitly.
class RoutineRunner {
public:
    explicit RoutineRunner(const Clock& clock) : clock_(clock) {}

    // Runs the routine at once up to its first wait; returns an id while it is still running.
    RoutineId Start(Object* owner, Routine routine);
    void Stop(RoutineId id);
    void StopAll(const Object* owner);
    bool IsRunning(RoutineId id) const;
    size_t Count() const { return entries_.size(); }

    // Resumes every routine, started before this call, whose wait is over.
    void ResumeDue();

private:
    struct Entry {
        RoutineId id;
        Ref<Object> owner;
        const Object* ownerKey;
        Routine routine;
        double waitStart = 0.0;
        uint64_t startFrame = 0;
        bool stopped = false;
    };

    void BeginWait(Entry& e);
    bool IsWaitOver(const Entry& e) const;
    void Step(Entry& e);
    void RemoveStopped();

    const Clock& clock_;
    std::vector<std::unique_ptr<Entry>> entries_;  // stable while routines start others
    uint64_t nextId_ = 1;
    bool resuming_ = false;
};

}  // namespace engine
