/*
 * Builds prototype objects from template files, caches them by file and makes copies on request.
 * Acquire looks first in the cache, then among the templates still being built, and only then
 * builds from the parsed document. Resolving a template's references can lead back into Acquire
 * for further templates, so nested builds share batch_ and depth_. The outermost call settles the
 * whole batch: either its prototypes move to the world's inert scene and into the cache, or they
 * are all dropped.
 */
#include "engine/data/TemplateLibrary.h"

#include <fmt/format.h>

#include "engine/data/ObjectBuilder.h"
#include "engine/log/Log.h"
#include "engine/scene/World.h"

namespace engine {

TemplateLibrary::TemplateLibrary(World& world, const ComponentRegistry& registry, AssetFiles& files)
    : world_(world), registry_(registry), files_(files) {}

TemplateLibrary::~TemplateLibrary() {
    // A prototype is alive only while its world is, so `world_` is safe to use for those.
    Scene discard(&world_, "discarded templates");
    // Prototypes live in the world's inert scene, which outlasts this library. Moving them into
    // the local scene ends them with it, when the destructor returns.
    for (auto& [file, root] : cache_) {
        if (SceneObject* prototype = root.Get()) {
            world_.MoveRoot(*prototype, discard);
        }
    }
}

std::optional<int> TemplateLibrary::FindLayer(std::string_view name) const {
    return layers_ ? layers_(name) : std::nullopt;
}

SceneObject* TemplateLibrary::Load(std::string_view file) {
    lastErrors_ = LoadErrors();
    Acquired acquired = Acquire(file, lastErrors_);
    if (!acquired.readError.empty()) {
        lastErrors_.AddFileProblem(AssetFiles::Label(PathOf(file)), acquired.readError);
    }
    return acquired.root;
}

SceneObject* TemplateLibrary::Instantiate(std::string_view file, SceneObject* parent,
                                          bool keepWorld) {
    SceneObject* prototype = Load(file);
    if (prototype == nullptr) {
        for (const std::string& message : lastErrors_.Messages()) {
            Log::Error(message);
        }
        return nullptr;
    }
    return world_.Instantiate(*prototype, parent, keepWorld);
}

// Matches by address, so only a cached prototype's own root has a file; a child or an instantiated
// copy gives an empty string.
std::string TemplateLibrary::FileOf(const SceneObject& object) const {
    for (const auto& [file, root] : cache_) {
        if (root.Get() == &object) {
            return file;
        }
    }
    return {};
}

TemplateLibrary::Acquired TemplateLibrary::Acquire(std::string_view file, LoadErrors& errors) {
    if (SceneObject* cached = Cached(file)) {
        return {cached, {}};
    }
    // A root found here may still have unresolved references, and it is null until
    // BuildTemplateRoot has returned.
    if (const Pending* pending = FindPending(file)) {
        return {pending->failed ? nullptr : pending->root, {}};  // a circle of references
    }
    // Checked after the lookups, so cached and pending templates are still found at the limit.
    if (depth_ >= kMaxLoadDepth) {
        return {nullptr,
                fmt::format("templates need each other more than {0} deep", kMaxLoadDepth)};
    }
    std::string readError;
    const nlohmann::json* doc = Document(file, errors, readError);
    if (doc == nullptr) {
        return {nullptr, readError};
    }
    // The list may already hold a caller's errors, so the batch is judged by growth: with 3
    // before, it is kept at 3 and dropped at 4.
    if (depth_ == 0) {
        batchErrorsBefore_ = errors.Count();
    }
    ++depth_;
    const Pending& pending = BuildPending(file, *doc, errors);
    // Copied out now because FinishBatch clears batch_, which leaves `pending` dangling. Nested
    // builds only add to the batch, and its entries are held by pointer, so the reference survives
    // those.
    SceneObject* root = pending.failed ? nullptr : pending.root;
    if (--depth_ == 0) {
        const bool keep = errors.Count() == batchErrorsBefore_;
        FinishBatch(keep);
        root = keep ? root : nullptr;
    }
    return {root, {}};
}

// Parsed documents stay stored even when building from them fails, while a failed read stores
// nothing and is tried again next time. Each is held by pointer, so its address holds while nested
// loads add more.
const nlohmann::json* TemplateLibrary::Document(std::string_view file, LoadErrors& errors,
                                                std::string& readError) {
    if (auto it = documents_.find(file); it != documents_.end()) {
        return it->second.get();
    }
    std::optional<nlohmann::json> doc = files_.ReadJson(PathOf(file), errors, readError);
    if (!doc) {
        return nullptr;
    }
    auto stored = std::make_unique<nlohmann::json>(std::move(*doc));
    return documents_.emplace(std::string(file), std::move(stored)).first->second.get();
}

SceneObject* TemplateLibrary::Cached(std::string_view file) {
    auto it = cache_.find(file);
    if (it == cache_.end()) {
        return nullptr;
    }
    if (SceneObject* root = it->second.Get()) {
        return root;
    }
    cache_.erase(it);  // the prototype was destroyed: load it again
    return nullptr;
}

const TemplateLibrary::Pending* TemplateLibrary::FindPending(std::string_view file) const {
    for (const auto& pending : batch_) {
        if (pending->file == file) {
            return pending.get();
        }
    }
    return nullptr;
}

TemplateLibrary::Pending& TemplateLibrary::BuildPending(std::string_view file,
                                                        const nlohmann::json& doc,
                                                        LoadErrors& errors) {
    // The root is registered before its references resolve, so that templates referring
    // back to it find it.
    const size_t errorsBefore = errors.Count();
    auto owned = std::make_unique<Pending>();
    Pending& pending = *owned;
    pending.file = std::string(file);
    pending.scene = std::make_unique<Scene>(&world_, "template " + pending.file);
    batch_.push_back(std::move(owned));
    ObjectBuilder builder(*this, errors);
    pending.root = builder.BuildTemplateRoot(file, doc, *pending.scene);
    builder.ResolveReferences();
    builder.Check();
    // The count also covers errors from templates loaded during this build, so a template fails
    // along with one it needs.
    pending.failed = pending.root == nullptr || errors.Count() != errorsBefore;
    return pending;
}

// Must run only once the outermost build is done, since nested builds still use batch_. Roots have
// to leave their scratch scenes before the clear, or they would go with them. If A needs B and B
// adds an error, neither reaches the cache.
void TemplateLibrary::FinishBatch(bool keep) {
    if (keep) {
        for (const auto& pending : batch_) {
            if (pending->root != nullptr) {
                world_.MoveRoot(*pending->root, *world_.InertScene());
                cache_[pending->file] = pending->root;
            }
        }
    }
    batch_.clear();  // the scratch scenes, and whatever failed to load with them
}

}  // namespace engine
