#include "engine/data/LoadErrors.h"

#include <fmt/format.h>

namespace engine {

void LoadErrors::Add(const JsonSite& site, std::string_view reason) {
    Add(site.Message(reason));
}

void LoadErrors::AddFileProblem(std::string_view file, std::string_view reason) {
    Add(fmt::format("{0}: {1}", file, reason));
}

void LoadErrors::Add(std::string message) {
    // A badly broken file can yield one problem per value; the first ones are what matters.
    if (messages_.size() < kMaxKept) {
        messages_.push_back(std::move(message));
    }
    ++total_;
}

std::string LoadErrors::Summary() const {
    if (messages_.empty()) {
        return {};
    }
    if (total_ == 1) {
        return messages_.front();
    }
    return fmt::format("{0} (and {1} more)", messages_.front(), total_ - 1);
}

}  // namespace engine
