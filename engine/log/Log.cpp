/*
 * Filters log lines by level and hands each one to the installed sink, or to stderr when there is
 * none. The level functions all end in Write, which shares one mutex-guarded state with the two
 * setters.
 */
#include "engine/log/Log.h"

#include <cstdio>
#include <mutex>


namespace engine {

namespace {

struct LogState {
    std::mutex mutex;
    Log::Sink sink;
    Log::Level minimum = Log::Level::INFO;
};

LogState& State() {
    // Built on first use, so static initialisers elsewhere can already log.
    static LogState state;
    return state;
}

const char* LevelName(Log::Level level) {
    switch (level) {
        case Log::Level::INFO:
            return "info";
        case Log::Level::WARNING:
            return "warning";
        case Log::Level::ERROR:
            return "error";
    }
    return "?";
}

}  // namespace

void Log::Info(std::string_view message, std::string_view context) {
    Write(Level::INFO, message, context);
}

void Log::Warning(std::string_view message, std::string_view context) {
    Write(Level::WARNING, message, context);
}

void Log::Error(std::string_view message, std::string_view context) {
    Write(Level::ERROR, message, context);
}

Log::Sink Log::SetSink(Sink sink) {
    std::lock_guard lock(State().mutex);
    Sink previous = std::move(State().sink);
    State().sink = std::move(sink);
    return previous;
}

void Log::SetMinimumLevel(Level level) {
    std::lock_guard lock(State().mutex);
    State().minimum = level;
}

void Log::Write(Level level, std::string_view message, std::string_view context) {
    // Owned copies: a string_view need not end in a null character, which the %s below requires.
    Entry entry{level, std::string(message), std::string(context)};
    Sink sink;
    {
        std::lock_guard lock(State().mutex);
        // Relies on Level being declared in rising severity.
        if (level < State().minimum) {
            return;
        }
        // Copied so that the sink runs with the mutex released; a sink that logs or calls SetSink
        // would otherwise deadlock.
        sink = State().sink;
    }
    if (sink) {
        sink(entry);
        return;
    }
    if (entry.contextName.empty()) {
        std::fprintf(stderr, "[%s] %s\n", LevelName(level), entry.message.c_str());
    } else {
        std::fprintf(stderr, "[%s] %s (%s)\n", LevelName(level), entry.message.c_str(),
                     entry.contextName.c_str());
    }
}

}  // namespace engine
