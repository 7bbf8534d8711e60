/*
 * Keeps one process-wide flag that a signal or Request raises, HeadlessLoop polls and only Reset
 * lowers.
 */
#include "engine/app/QuitSignal.h"

#include <csignal>

namespace engine {

namespace {

// A signal handler may portably write this type, so the handler does no more than that.
volatile std::sig_atomic_t raised = 0;

extern "C" void OnQuitSignal(int) {
    raised = 1;
}

}  // namespace

void QuitSignal::Install() {
    std::signal(SIGINT, OnQuitSignal);
    std::signal(SIGTERM, OnQuitSignal);
}

bool QuitSignal::Raised() {
    return raised != 0;
}

void QuitSignal::Request() {
    raised = 1;
}

void QuitSignal::Reset() {
    raised = 0;
}

}  // namespace engine
