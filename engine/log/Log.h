#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

// The engine log: info, warning and error lines, each with an optional context (the path
// of the scene object it concerns),
// written to stderr. Tests and tools may install a sink that receives every line instead.
class Log {
public:
    enum class Level { INFO, WARNING, ERROR };

    // One line as it reaches a sink; contextName is the context given, or empty.
    struct Entry {
        Level level;
        std::string message;
        std::string contextName;
    };
    using Sink = std::function<void(const Entry&)>;

    static void Info(std::string_view message, std::string_view context = {});
    static void Warning(std::string_view message, std::string_view context = {});
    static void Error(std::string_view message, std::string_view context = {});

    // Replaces the sink; an empty sink restores stderr. Returns the previous sink.
    static Sink SetSink(Sink sink);
    // Lines below this level are dropped (stderr and sinks alike).
    static void SetMinimumLevel(Level level);

private:
    static void Write(Level level, std::string_view message, std::string_view context);
};

}  // namespace engine
