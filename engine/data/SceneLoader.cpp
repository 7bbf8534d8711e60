/*
 * Turns a scene's JSON file into objects in a scratch scene and hands its roots to the caller's
 * scene only if the error list is still empty at the end. BuildScene reads the file and moves the
 * finished roots; BuildObjects runs the entries through one ObjectBuilder. Both report into
 * errors_, which is emptied when a build starts, so its content alone decides between handing over
 * and discarding.
 */
#include "engine/data/SceneLoader.h"

#include <fmt/format.h>

#include "engine/data/AssetFiles.h"
#include "engine/data/FieldReader.h"
#include "engine/data/JsonText.h"
#include "engine/data/ObjectBuilder.h"
#include "engine/data/TemplateLibrary.h"
#include "engine/log/Log.h"
#include "engine/scene/World.h"

namespace engine {

bool SceneLoader::BuildScene(World& world, std::string_view name, Scene& into, std::string& error) {
    errors_ = LoadErrors();
    if (&world != &templates_.OwnerWorld()) {
        error = "the scene loader belongs to another world";
        return false;
    }
    const std::string file = PathOf(name);
    const std::string label = AssetFiles::Label(file);
    std::string readError;
    std::optional<nlohmann::json> doc = templates_.Files().ReadJson(file, errors_, readError);
    if (!readError.empty()) {
        errors_.AddFileProblem(label, readError);
    }
    // Built aside: on any problem the partial scene goes away without a single hook running.
    Scene scratch(&world, std::string(name));
    if (doc) {
        BuildObjects(*doc, label, scratch);
    }
    if (!errors_.Empty()) {
        // Starts at 1, so the first message is not logged here; the caller gets the summary
        // through `error`. With three messages, 1 and 2 are logged.
        for (size_t i = 1; i < errors_.Messages().size(); ++i) {
            Log::Error(errors_.Messages()[i]);
        }
        error = errors_.Summary();
        return false;
    }
    // Index 0 is right each time because MoveRoot takes the root out of `scratch`; that shrinking
    // count also ends the loop.
    while (scratch.RootCount() > 0) {
        world.MoveRoot(*scratch.RootAt(0), into);
    }
    return true;
}

void SceneLoader::BuildObjects(const nlohmann::json& doc, const std::string& label, Scene& scene) {
    const JsonSite site(label);
    if (!doc.is_object()) {
        FieldReader(site, errors_).Expected("an object", doc);
        return;
    }
    for (const auto& [key, value] : doc.items()) {
        if (key != "objects") {
            errors_.Add(site.At(key), "unknown key " + JsonText::Quote(key));
        }
    }
    const auto objects = doc.find("objects");
    // A file without "objects" is a valid, empty scene.
    if (objects == doc.end()) {
        return;
    }
    if (!objects->is_array()) {
        FieldReader(site.At("objects"), errors_).Expected("an array", *objects);
        return;
    }
    ObjectBuilder builder(templates_, errors_);
    for (size_t i = 0; i < objects->size(); ++i) {
        builder.BuildSceneRoot((*objects)[i], site.At("objects").At(i), scene);
    }
    builder.ResolveReferences();
    builder.Check();
}

}  // namespace engine
