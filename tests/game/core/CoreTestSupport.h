#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneSource.h"
#include "engine/scene/World.h"

namespace core_test {

// Collects the engine log for the lifetime of the object, then restores the previous sink.
class LogCapture {
public:
    LogCapture() {
        previous_ =
            engine::Log::SetSink([this](const engine::Log::Entry& e) { entries.push_back(e); });
    }
    ~LogCapture() { engine::Log::SetSink(std::move(previous_)); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> Errors() const {
        std::vector<std::string> out;
        for (const auto& e : entries) {
            if (e.level == engine::Log::Level::ERROR) {
                out.push_back(e.message);
            }
        }
        return out;
    }

    std::vector<engine::Log::Entry> entries;

private:
    engine::Log::Sink previous_;
};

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
