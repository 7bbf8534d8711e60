#pragma once

#include <string>
#include <vector>

#include "engine/storage/AppDataDir.h"
#include "game/core/Logger.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace audio_test {

// The lines the game's own log collected since this object was made, without their time
// stamps. The shared logger is started once per test run over a private data folder, so no
// test writes into the user's log.
class GameLogTail {
public:
    GameLogTail() : start_(Logger().Content().size()) {}

    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        const std::string& content = Logger().Content();
        size_t at = start_;
        while (at < content.size()) {
            size_t end = content.find('\n', at);
            if (end == std::string::npos) {
                end = content.size();
            }
            std::string line = content.substr(at, end - at);
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            if (const size_t stamp = line.find("] ");
                !line.empty() && line[0] == '[' && stamp != std::string::npos) {
                line.erase(0, stamp + 2);
            }
            if (!line.empty()) {
                lines.push_back(line);
            }
            at = end + 1;
        }
        return lines;
    }

private:
    static game::Logger& Logger() {
        static testing_support::TempDir dataDir;
        game::Logger& logger = game::Logger::Instance();
        if (!logger.IsReady()) {
            testing_support::LogCapture quiet;
            engine::AppDataDir::SetOverride(dataDir.Path());
            logger.Initialize();
            engine::AppDataDir::SetOverride({});
        }
        return logger;
    }

    size_t start_;
};

}  // namespace audio_test
