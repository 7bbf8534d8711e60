/*
 * Chooses the form in which a reference is written. ReferenceTo tries a relative path, then a
 * template file, then the full path, and an empty result from one step leads to the next.
 * RelativePath finds the common ancestor by comparing the two parent chains from their root ends.
 */
#include "engine/data/FieldWriter.h"

#include <string>
#include <vector>

#include "engine/data/TemplateLibrary.h"
#include "engine/scene/SceneObject.h"

namespace engine {

namespace {

std::vector<const SceneObject*> ChainToRoot(const SceneObject* node) {
    std::vector<const SceneObject*> chain;
    for (; node != nullptr; node = node->Parent()) {
        chain.push_back(node);
    }
    return chain;
}

// The path from `from` to `to` through their nearest common ancestor; empty when the two are
// in different trees.
std::string RelativePath(const SceneObject* from, const SceneObject* to) {
    const std::vector<const SceneObject*> up = ChainToRoot(from);
    const std::vector<const SceneObject*> down = ChainToRoot(to);
    size_t i = up.size();
    size_t j = down.size();
    if (up.back() != down.back()) {
        return {};
    }
    // Shared ancestors sit at the back of both chains. From Body/Arm/Hand to Body/Leg, i drops
    // from 3 to 2 and j from 2 to 1, which gives "../../Leg".
    while (i > 0 && j > 0 && up[i - 1] == down[j - 1]) {
        --i;
        --j;
    }
    std::string path;
    for (size_t k = 0; k < i; ++k) {
        path += path.empty() ? ".." : "/..";
    }
    for (size_t k = j; k > 0; --k) {
        path += (path.empty() ? "" : "/") + down[k - 1]->Name();
    }
    // An object that refers to itself leaves no steps; "." keeps this apart from the empty result
    // for different trees.
    return path.empty() ? "." : path;
}

}  // namespace

nlohmann::json FieldWriter::ReferenceTo(const SceneObject* target) const {
    if (target == nullptr) {
        return nullptr;
    }
    if (owner_ != nullptr) {
        if (std::string path = RelativePath(owner_, target); !path.empty()) {
            return path;
        }
    }
    if (templates_ != nullptr) {
        if (std::string file = templates_->FileOf(*target); !file.empty()) {
            return {{"template", file}};
        }
    }
    return target->Path();
}

}  // namespace engine
