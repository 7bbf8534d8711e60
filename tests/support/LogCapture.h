/*
 * Swaps the engine's log sink for one that stores entries in memory, where tests read them back by
 * level; nested captures must end in reverse order, since each restores the sink it replaced.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/log/Log.h"

namespace testing_support {

// Collects every engine-log line while alive, then puts the previous sink back.
class LogCapture {
public:
    LogCapture()
        : previous_(engine::Log::SetSink(
              [this](const engine::Log::Entry& entry) { entries_.push_back(entry); })) {}
    ~LogCapture() { engine::Log::SetSink(std::move(previous_)); }
    // The installed sink holds this object's address, so the object must stay where it was built.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<engine::Log::Entry>& Entries() const { return entries_; }
    std::vector<std::string> Messages(engine::Log::Level level) const {
        std::vector<std::string> messages;
        for (const auto& entry : entries_) {
            if (entry.level == level) {
                messages.push_back(entry.message);
            }
        }
        return messages;
    }
    std::vector<std::string> Errors() const { return Messages(engine::Log::Level::ERROR); }
    void Clear() { entries_.clear(); }

private:
    // Declared before previous_, whose initializer installs the sink, so the vector exists before
    // the first entry arrives.
    std::vector<engine::Log::Entry> entries_;
    engine::Log::Sink previous_;
};

}  // namespace testing_support
