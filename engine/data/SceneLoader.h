#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/data/LoadErrors.h"
#include "engine/scene/SceneSource.h"

namespace engine {

class TemplateLibrary;

// Builds named scenes from scenes/<name>.json for World::LoadScene. The scene is built aside and
// handed over only when the whole file loaded without a problem.
class SceneLoader final : public SceneSource {
public:
    explicit SceneLoader(TemplateLibrary& templates) : templates_(templates) {}

    bool BuildScene(World& world, std::string_view name, Scene& into, std::string& error) override;
    // Every problem of the last build.
    const LoadErrors& LastErrors() const { return errors_; }

    static std::string PathOf(std::string_view name) {
        return "scenes/" + std::string(name) + ".json";
    }

private:
    void BuildObjects(const nlohmann::json& doc, const std::string& label, Scene& scene);

    TemplateLibrary& templates_;
    LoadErrors errors_;
};

}  // namespace engine
