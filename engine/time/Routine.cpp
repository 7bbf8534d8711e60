/*
 * Resumes a coroutine and rethrows what its promise caught, cleared first so it surfaces once.
 */
#include "engine/time/Routine.h"

namespace engine {

void Routine::Resume() {
    if (IsDone()) {
        return;
    }
    handle_.resume();
    if (auto error = handle_.promise().error) {
        handle_.promise().error = nullptr;
        std::rethrow_exception(error);
    }
}

}  // namespace engine
