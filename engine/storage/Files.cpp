/*
 * Wraps POSIX calls and std::filesystem so that failures come back as return values. The
 * filesystem calls use the error_code overloads, and failures with a reason go through Fail or
 * FailErrno, which fill the optional error string and return false for the caller to pass on.
 */
#include "engine/storage/Files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace engine {

namespace {

bool Fail(std::string* error, std::string reason) {
    if (error != nullptr) {
        *error = std::move(reason);
    }
    return false;
}

// Call it straight after the failing call, before anything else can overwrite errno.
bool FailErrno(std::string* error) {
    return Fail(error, std::strerror(errno));
}

// write may take only part of the text: if 4 of 10 bytes go out, the loop retries with the other
// 6. An interrupted call is repeated; other errors end the loop with errno still set.
bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        text.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

}  // namespace

std::string Files::Join(std::string_view base, std::string_view name) {
    std::string joined(base);
    // An empty base gets no separator, so the result is `name` alone rather than a path from the
    // root.
    if (!joined.empty() && joined.back() != kSeparator) {
        joined += kSeparator;
    }
    joined += name;
    return joined;
}

bool Files::Exists(const std::string& path) {
    std::error_code ec;
    // A path that cannot be examined, for instance for lack of permission, counts as not existing.
    return std::filesystem::exists(path, ec);
}

bool Files::IsDirectory(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_directory(path, ec);
}

std::optional<uint64_t> Files::Length(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        return std::nullopt;
    }
    uint64_t size = std::filesystem::file_size(path, ec);
    // The file can disappear between the two calls, so the size query is checked separately.
    if (ec) {
        return std::nullopt;
    }
    return size;
}

bool Files::CreateEmptyFile(const std::string& path, std::string* error) {
    // O_EXCL makes the existence check and the creation one atomic step, so two processes cannot
    // both succeed.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        return FailErrno(error);
    }
    ::close(fd);
    return true;
}

bool Files::CreateDirectories(const std::string& path, std::string* error) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (ec) {
        return Fail(error, ec.message());
    }
    // Success promises a directory at this path, so that is confirmed rather than inferred from ec
    // alone; a link to a directory passes.
    if (!IsDirectory(path)) {
        return Fail(error, "not a directory");
    }
    return true;
}

// O_APPEND puts each write at the current end of the file. After a failure, part of the text may
// already be there.
bool Files::Append(const std::string& path, std::string_view text, std::string* error) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        return FailErrno(error);
    }
    bool written = WriteAll(fd, text);
    // close can change errno, so the write's error is saved and restored for the message.
    int savedErrno = errno;
    bool closed = ::close(fd) == 0;
    if (!written) {
        errno = savedErrno;
        return FailErrno(error);
    }
    // Some file systems report a delayed write error only at close, so a failed close fails the
    // append.
    return closed || FailErrno(error);
}

bool Files::Rename(const std::string& from, const std::string& to, std::string* error) {
    std::error_code ec;
    // An existing file at `to` is replaced; a move to another file system fails.
    std::filesystem::rename(from, to, ec);
    if (ec) {
        return Fail(error, ec.message());
    }
    return true;
}

}  // namespace engine
