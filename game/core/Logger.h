#pragma once

#include <fmt/format.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace game {

// The game's own log. Initialize picks a numbered file "log_N.txt" in the "logs" folder of the
// application-data directory: the first N with no file yet (created empty) or with a file still
// under 100 KiB, so a new file is begun only at start-up once the previous one is full.
// Every line "[yyyy/MM/dd HH:mm:ss] message" is collected in Content() for the whole run and
// appended to the chosen file by Pump, at most a second after it was buffered, and by Flush.
// A folder that cannot be written leaves the game without a log file, said once on the engine
// log; the lines are still collected in memory.
class Logger {
public:
    using SteadyClock = std::chrono::steady_clock;
    // Where Pump reads real time from; tests hand in their own.
    using TimeSource = std::function<SteadyClock::time_point()>;

    static constexpr uint64_t MAXIMUM_FILE_SIZE = 102400;
    static constexpr SteadyClock::duration WRITE_INTERVAL = std::chrono::seconds(1);

    // The one logger of the application, created on first use.
    static Logger& Instance();

    explicit Logger(TimeSource now = SteadyClock::now);
    // Writes what is still pending, silently: at static destruction the engine log may be gone.
    ~Logger();
    Logger(const Logger&) = delete;
    Logger& operator=(const Logger&) = delete;

    // Chooses the log file and starts collecting. A second call does nothing.
    void Initialize();

    // Appends one line; dropped before Initialize.
    void Buffer(std::string_view txt);
    // Formats with "{0}"-style placeholders, then buffers the result.
    template <typename First, typename... Rest>
    void Buffer(fmt::format_string<First, Rest...> ftxt, First&& first, Rest&&... rest) {
        if (ready_) {
            Buffer(std::string_view(
                fmt::format(ftxt, std::forward<First>(first), std::forward<Rest>(rest)...)));
        }
    }

    // Called once per frame: appends pending lines to the file once a second has passed since
    // the last write. Does nothing, and allocates nothing, while no line is pending.
    void Pump();
    // Appends pending lines now; the application calls it at orderly exit.
    void Flush();

    bool IsReady() const { return ready_; }
    // The chosen file; empty when the game runs without one.
    const std::string& CurrentPath() const { return currentPath_; }
    // Everything collected since Initialize.
    const std::string& Content() const { return content_; }

private:
    std::string ChooseFile(const std::string& dir, std::string& error) const;
    bool HasPending() const { return written_ < content_.size(); }
    // Appends content_ past written_; the first failure is reported and ends writing for the run.
    void WritePending(bool reportFailure);

    bool ready_ = false;
    std::string currentPath_;
    std::string content_;
    size_t written_ = 0;
    TimeSource now_;
    SteadyClock::time_point lastWrite_{};
};

}  // namespace game
