#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <string>

#include "engine/storage/SettingsStore.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

using engine::SettingsStore;

std::string Key(const char* kind, int32_t i) {
    return std::string(kind) + "/" + std::to_string(i);
}

// Payloads of varying length, so that saves touch different numbers of pages.
std::string Payload(int32_t i) {
    return std::string(static_cast<size_t>(i % 700), 'a' + i % 26);
}

// The child: saves one batch of three keys and a counter per step, then announces the step.
[[noreturn]] void WriteUntilKilled(const std::string& path, int32_t first, int announceFd) {
    SettingsStore store(path);
    for (int32_t i = first;; ++i) {
        store.WriteInt(Key("int", i), i);
        store.WriteString(Key("str", i), Payload(i));
        store.WriteFloat(Key("float", i), static_cast<float>(i) * 0.5f);
        store.WriteInt("counter", i);
        if (!store.Save() || ::write(announceFd, &i, sizeof(i)) != sizeof(i)) {
            ::_exit(3);
        }
    }
}

// Reads one announced step; false at end of stream.
bool ReadAnnouncement(int fd, int32_t& step) {
    size_t got = 0;
    auto* bytes = reinterpret_cast<char*>(&step);
    while (got < sizeof(step)) {
        ssize_t n = ::read(fd, bytes + got, sizeof(step) - got);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        got += static_cast<size_t>(n);
    }
    return true;
}

// Runs a writer child, kills it with SIGKILL once it has announced `killAfter` steps, and
// returns the last step it announced (-1 when none).
int32_t RunAndKill(const std::string& path, int32_t first, int32_t killAfter) {
    int fds[2];
    if (::pipe(fds) != 0) {
        ADD_FAILURE() << "pipe failed";
        return -1;
    }
    pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        WriteUntilKilled(path, first, fds[1]);
    }
    ::close(fds[1]);
    int32_t last = -1;
    int32_t step = 0;
    while (last < first + killAfter && ReadAnnouncement(fds[0], step)) {
        last = step;
    }
    ::kill(child, SIGKILL);
    // Steps announced between the last read and the kill count as reported done too.
    while (ReadAnnouncement(fds[0], step)) {
        last = step;
    }
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the writer stopped before it was killed, status " << status;
    return last;
}

TEST(SettingsStoreKill, EveryReportedSaveSurvivesSigkillMidLoop) {
    testing_support::TempDir dir;
    testing_support::LogCapture log;
    const std::string path = dir / "settings.db";
    int32_t next = 0;
    for (int32_t round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        int32_t last = RunAndKill(path, next, 40 + 31 * round);
        ASSERT_GE(last, next + 40);

        SettingsStore store(path);
        ASSERT_TRUE(store.IsPersistent());
        EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
        int32_t counter = store.ReadInt("counter", -1);
        // The step in flight at the kill is either wholly saved or wholly absent.
        EXPECT_GE(counter, last);
        EXPECT_LE(counter, last + 1);
        for (int32_t i = 0; i <= counter; ++i) {
            ASSERT_EQ(store.ReadInt(Key("int", i), -1), i) << "step " << i;
            ASSERT_EQ(store.ReadString(Key("str", i), "missing"), Payload(i)) << "step " << i;
            ASSERT_EQ(store.ReadFloat(Key("float", i), -1.0f), static_cast<float>(i) * 0.5f);
        }
        EXPECT_FALSE(store.Has(Key("int", counter + 1)));
        EXPECT_FALSE(store.Has(Key("str", counter + 1)));
        next = counter + 1;
    }
}

}  // namespace
