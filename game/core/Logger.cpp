/*
 * Collects timestamped lines in memory and appends them to a numbered text file. Initialize picks
 * the file and opens the buffer for use, Buffer adds lines, and Pump writes them out at intervals
 * while Flush and the destructor write at once. An empty currentPath_ means no file is usable and
 * turns each of those writes into a no-op.
 */
#include "game/core/Logger.h"

#include "engine/app/AppInfo.h"
#include "engine/log/Log.h"
#include "engine/storage/AppDataDir.h"
#include "engine/storage/Files.h"
#include "game/core/Helpers.h"

namespace game {

namespace {

constexpr const char* kLineBreak = "\n";

std::string LogFileName(const std::string& dir, const char* prefix, int number) {
    return fmt::format("{0}{1}{2}_{3}.txt", dir, engine::Files::kSeparator, prefix, number);
}

}  // namespace

Logger& Logger::Instance() {
    static Logger logger;
    return logger;
}

Logger::Logger(TimeSource now) : now_(std::move(now)) {}

Logger::~Logger() {
    // Passes false so that a failed last write is not reported to the engine log during
    // destruction.
    WritePending(false);
}

void Logger::Initialize() {
    if (ready_) {
        return;
    }
    std::string error;
    std::string dataDir = engine::AppDataDir::Path();
    std::string dir = engine::Files::Join(dataDir, "logs");
    if (dataDir.empty()) {
        error = "no application-data directory";
    } else if (engine::Files::CreateDirectories(dir, &error)) {
        currentPath_ = ChooseFile(dir, error);
    }
    // Set before the first Buffer calls below, which would otherwise drop their text. It is set
    // even when no file was found, so a second call does not search again.
    ready_ = true;
    if (currentPath_.empty()) {
        engine::Log::Error(
            fmt::format("Game log: cannot use the folder {} ({}); the game runs "
                        "without a log file",
                        dir, error));
    } else {
        engine::Log::Info(fmt::format("Logger initialized on: {0}", currentPath_));
    }
    // The blank lines set this run apart from earlier text when an existing file is continued.
    content_ = std::string(kLineBreak) + kLineBreak;
    written_ = 0;
    lastWrite_ = now_();
    Buffer("GAME STARTED!");
    Buffer("Version: {0}", engine::AppInfo::Version());
}

std::string Logger::ChooseFile(const std::string& dir, std::string& error) const {
    const char* prefix = engine::AppInfo::IsEditor() ? "e_log" : "log";
    // Takes the first number that is free or still below the size limit: with log_1 full and log_2
    // absent, log_2 is created. A file whose length cannot be read is passed over; a failed
    // creation ends the search with an empty path.
    for (int number = 1;; ++number) {
        std::string path = LogFileName(dir, prefix, number);
        if (!engine::Files::Exists(path)) {
            return engine::Files::CreateEmptyFile(path, &error) ? path : std::string();
        }
        std::optional<uint64_t> length = engine::Files::Length(path);
        if (length && *length < MAXIMUM_FILE_SIZE) {
            return path;
        }
    }
}

void Logger::Buffer(std::string_view txt) {
    if (!ready_) {
        return;
    }
    content_ += fmt::format("[{0}] {1}{2}", Helpers::CurrentTimestamp(), txt, kLineBreak);
}

void Logger::Pump() {
    if (!HasPending() || currentPath_.empty()) {
        return;
    }
    SteadyClock::time_point now = now_();
    if (now - lastWrite_ >= WRITE_INTERVAL) {
        lastWrite_ = now;
        WritePending(true);
    }
}

void Logger::Flush() {
    // Restarts the interval too, so Pump waits a full WRITE_INTERVAL after a flush.
    lastWrite_ = now_();
    WritePending(true);
}

void Logger::WritePending(bool reportFailure) {
    if (!HasPending() || currentPath_.empty()) {
        return;
    }
    std::string error;
    // Appends only what follows written_: with 300 bytes buffered and 200 already written, the
    // last 100 go out.
    if (!engine::Files::Append(currentPath_, std::string_view(content_).substr(written_), &error)) {
        if (reportFailure) {
            engine::Log::Error(
                fmt::format("Game log: cannot write {} ({}); the game runs on "
                            "without a log file",
                            currentPath_, error));
        }
        // Ends file output after one failure, so the error is not repeated on later pumps.
        currentPath_.clear();
        return;
    }
    written_ = content_.size();
}

}  // namespace game
