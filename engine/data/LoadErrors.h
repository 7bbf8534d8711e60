#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/JsonSite.h"

namespace engine {

// The problems found while loading data. Loading goes on after a problem so that one run
// reports as many as it can; whatever was being built is thrown away if any was found.
class LoadErrors {
public:
    void Add(const JsonSite& site, std::string_view reason);
    // A problem of the file as a whole (missing, unreadable, no JSON): "file: reason".
    void AddFileProblem(std::string_view file, std::string_view reason);
    void Add(std::string message);

    bool Empty() const { return total_ == 0; }
    size_t Count() const { return total_; }
    // The kept messages in the order found (the first kMaxKept of them).
    const std::vector<std::string>& Messages() const { return messages_; }
    // One line: the first problem, and how many more there were.
    std::string Summary() const;

    static constexpr size_t kMaxKept = 100;

private:
    std::vector<std::string> messages_;
    size_t total_ = 0;
};

}  // namespace engine
