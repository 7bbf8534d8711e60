/*
 * Takes a file-backed logger through its life: Initialize picks a log file and starts the content
 * with a banner, Buffer collects stamped lines, and Pump, Flush or destruction append what is
 * pending. Each test has its own temporary data directory and a clock that moves only through
 * now_, so the one-second write interval is tested without sleeping. The logger's own reports go
 * to the engine log, which the fixture captures. The failure tests put a plain file where a folder
 * is needed, so writing cannot succeed.
 */
#include "game/core/Logger.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

#include "engine/app/AppInfo.h"
#include "engine/storage/AppDataDir.h"
#include "engine/storage/Files.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

using engine::Files;
using game::Logger;
using namespace std::chrono_literals;

// Matches only the shape of a stamp, since the real date and time differ on every run. The square
// brackets are escaped because they would otherwise open a character class.
const char* const kStamp = R"(\[[0-9]{4}/[0-9]{2}/[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}\] )";

// Binary mode keeps line ends untouched, so the result can be compared byte for byte. A file that
// cannot be opened reads as an empty string.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFileOfSize(const std::string& path, size_t size) {
    std::ofstream(path, std::ios::binary) << std::string(size, 'o');
}

// A logger over its own temporary data directory, with a clock the test moves by hand.
class LoggerTest : public testing::Test {
protected:
    // Members are initialised before this body runs, so dataDir_ is already set here. The override
    // is static state and outlives the fixture, which is why the destructor has to clear it.
    LoggerTest() { engine::AppDataDir::SetOverride(dataDir_); }
    ~LoggerTest() override { engine::AppDataDir::SetOverride({}); }

    std::unique_ptr<Logger> MakeLogger() {
        // The clock lambda captures the fixture, so a logger must not outlive the test that made
        // it.
        return std::make_unique<Logger>([this] { return now_; });
    }
    std::string LogPath(const char* name) const { return logsDir_ + "/" + name; }

    // The order of these members matters: dataDir_ is built from temp_, and logsDir_ from
    // dataDir_.
    testing_support::TempDir temp_;
    std::string dataDir_ = temp_ / "data";
    std::string logsDir_ = dataDir_ + "/logs";
    Logger::SteadyClock::time_point now_{};
    testing_support::LogCapture log_;
};

struct NumberingCase {
    const char* label;
    std::map<std::string, size_t> existing;  // file name -> size
    const char* chosen;
};

TEST_F(LoggerTest, PicksTheFirstFileThatIsMissingOrNotYetFull) {
    // A file counts as full from 102400 bytes (100 * 1024), so 102399 still has room. The search
    // goes up from 1 and stops at the first usable number: with log_1 full and log_3 present, the
    // missing log_2 is taken and log_3 is not considered.
    const NumberingCase cases[] = {
        {"fresh install", {}, "log_1.txt"},
        {"first file full", {{"log_1.txt", 150000}}, "log_2.txt"},
        {"second file has room", {{"log_1.txt", 150000}, {"log_2.txt", 5000}}, "log_2.txt"},
        {"one byte under the limit", {{"log_1.txt", 102399}}, "log_1.txt"},
        {"exactly at the limit", {{"log_1.txt", 102400}}, "log_2.txt"},
        {"a gap is filled", {{"log_1.txt", 200000}, {"log_3.txt", 10}}, "log_2.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        std::filesystem::remove_all(dataDir_);
        Files::CreateDirectories(logsDir_);
        for (const auto& [name, size] : c.existing) {
            WriteFileOfSize(LogPath(name.c_str()), size);
        }
        log_.Clear();

        auto logger = MakeLogger();
        logger->Initialize();

        EXPECT_EQ(logger->CurrentPath(), LogPath(c.chosen));
        // The chosen file keeps its old size, or is empty if new, because Initialize leaves the
        // banner pending and does not write it yet.
        auto before = c.existing.find(c.chosen);
        EXPECT_EQ(Files::Length(LogPath(c.chosen)),
                  before != c.existing.end() ? before->second : 0u);
        EXPECT_THAT(log_.Messages(engine::Log::Level::INFO),
                    testing::Contains("Logger initialized on: " + LogPath(c.chosen)));
        EXPECT_TRUE(log_.Errors().empty());
    }
}

TEST_F(LoggerTest, CollectsTimestampedLinesAfterTheStartBanner) {
    auto logger = MakeLogger();
    // This line is absent from the expected content below, which starts with the banner.
    logger->Buffer("before start");
    logger->Initialize();
    logger->Buffer("Buff {0} deapplied again.", "ST01");
    logger->Buffer("Last loading time: {0}", 2345.5f);
    // Without arguments the text is not treated as a format, so the braces survive.
    logger->Buffer("braces {0} stay");

    std::string stamp = kStamp;
    EXPECT_THAT(
        logger->Content(),
        testing::MatchesRegex("\n\n" + stamp + "GAME STARTED!\n" + stamp +
                              "Version: " + engine::AppInfo::Version() + "\n" + stamp +
                              "Buff ST01 deapplied again.\n" + stamp +
                              "Last loading time: 2345.5\n" + stamp + "braces \\{0\\} stay\n"));
}

TEST_F(LoggerTest, PumpAppendsPendingLinesOnceASecondHasPassed) {
    Files::CreateDirectories(logsDir_);
    WriteFileOfSize(LogPath("log_1.txt"), 10);
    const std::string earlier = ReadFile(LogPath("log_1.txt"));
    auto logger = MakeLogger();
    logger->Initialize();

    // 999 ms is just short of the interval; one more millisecond reaches it, so the limit is
    // inclusive.
    now_ += 999ms;
    logger->Pump();
    EXPECT_EQ(ReadFile(LogPath("log_1.txt")), earlier);

    now_ += 1ms;
    logger->Pump();
    // Old file content stays in front, and Content() keeps lines that have already been written.
    EXPECT_EQ(ReadFile(LogPath("log_1.txt")), earlier + logger->Content());

    logger->Buffer("second line");
    // The interval counts from the last write, so only 500 ms have passed here.
    now_ += 500ms;
    logger->Pump();
    EXPECT_THAT(ReadFile(LogPath("log_1.txt")), testing::Not(testing::HasSubstr("second line")));
    now_ += 500ms;
    logger->Pump();
    EXPECT_EQ(ReadFile(LogPath("log_1.txt")), earlier + logger->Content());
}

TEST_F(LoggerTest, FlushAndDestructionWriteWhatIsPendingExactlyOnce) {
    auto logger = MakeLogger();
    logger->Initialize();
    // Flush writes without any time having passed; the second call finds nothing pending and must
    // not repeat the lines.
    logger->Flush();
    logger->Flush();
    const std::string path = logger->CurrentPath();
    EXPECT_EQ(ReadFile(path), logger->Content());

    logger->Buffer("at exit");
    // Copied first, because the logger is gone after reset().
    std::string content = logger->Content();
    logger.reset();
    EXPECT_EQ(ReadFile(path), content);
}

TEST_F(LoggerTest, UnwritableFolderIsReportedOnceAndTheGameRunsOn) {
    // A plain file under this name stops the logs folder from being created beneath it.
    std::ofstream(dataDir_) << "a file where the data folder should be";
    auto logger = MakeLogger();
    logger->Initialize();
    logger->Buffer("still collected");
    now_ += 5s;
    logger->Pump();
    logger->Flush();

    ASSERT_EQ(log_.Errors().size(), 1u);
    EXPECT_THAT(log_.Errors()[0], testing::HasSubstr(logsDir_));
    // The logger still counts as ready and collects lines in memory; the empty path is the sign
    // that there is no file.
    EXPECT_TRUE(logger->IsReady());
    EXPECT_EQ(logger->CurrentPath(), "");
    EXPECT_THAT(logger->Content(), testing::HasSubstr("still collected"));
}

TEST_F(LoggerTest, FileThatStopsAcceptingWritesIsReportedOnce) {
    auto logger = MakeLogger();
    logger->Initialize();
    std::filesystem::remove_all(logsDir_);
    std::ofstream(logsDir_) << "the folder became a file";

    // Every round passes the interval, and a Flush follows, yet only one error may be logged.
    for (int i = 0; i < 3; ++i) {
        logger->Buffer("line");
        now_ += 2s;
        logger->Pump();
    }
    logger->Flush();
    ASSERT_EQ(log_.Errors().size(), 1u);
    EXPECT_THAT(log_.Errors()[0], testing::HasSubstr("log_1.txt"));
}

}  // namespace
