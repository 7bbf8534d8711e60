#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneSource.h"
#include "engine/scene/World.h"
#include "support/LogCapture.h"

namespace core_test {

using LogCapture = testing_support::LogCapture;

// Gives every requested scene empty; tests fill the new active scene after the load.
class EmptySceneSource : public engine::SceneSource {
public:
    bool BuildScene(engine::World&, std::string_view, engine::Scene&, std::string&) override {
        return true;
    }
};

// Steps the world until the pending scene load has replaced the old scenes.
inline void LoadSceneNow(engine::World& world, const std::string& name) {
    auto op = world.LoadScene(name);
    for (int i = 0; i < 10 && !op->IsDone(); ++i) {
        world.Step();
    }
}

}  // namespace core_test
