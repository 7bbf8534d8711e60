#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/Ref.h"

namespace engine {

// Deferred calls by name: run an operation once a delay of scaled game time has passed. A call
// never runs inside the frame step that asked for it, even with delay 0; calls whose owner has
// been destroyed are skipped. A call that throws is reported on the engine log and the others
// still run.
class Scheduler {
public:
    void Schedule(Object* owner, std::string name, float delay, std::function<void()> call);
    // Drops every pending call of owner with that name.
    void Cancel(const Object* owner, std::string_view name);
    void CancelAll(const Object* owner);
    bool IsPending(const Object* owner, std::string_view name) const;
    size_t PendingCount() const { return calls_.size(); }

    // Sets the current game time and frame number; calls asked for from now on count from it.
    void BeginFrame(double gameTime, uint64_t frame);
    // Runs, in order of due time then of asking, the calls that are due and were asked for in
    // an earlier frame. Calls asked for while these run wait for a later frame.
    void RunDue();

private:
    struct Call {
        Ref<Object> owner;
        const Object* ownerKey;
        std::string name;
        double due;
        uint64_t askedInFrame;
        uint64_t order;
        std::function<void()> call;
        bool cancelled = false;
    };

    static void RunOne(const Call& c);

    std::vector<Call> calls_;
    std::vector<Call> running_;
    double now_ = 0.0;
    uint64_t frame_ = 0;
    uint64_t nextOrder_ = 0;
};

}  // namespace engine
