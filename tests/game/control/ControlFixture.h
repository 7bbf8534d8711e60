#pragma once

#include <fmt/format.h>

#include <string>
#include <vector>

#include "engine/input/InputSystem.h"
#include "engine/input/PointerTrigger.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/OrthoCamera.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/World.h"
#include "engine/ui/UICanvas.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"
#include "game/core/EventValue.h"

namespace control_test {

using engine::Vec2;

// A world with input, a camera centred on the origin (72 screen points per world unit on the
// 1280 x 720 screen) and an interface canvas whose reference area is the screen.
class ControlWorld {
public:
    engine::World world;
    engine::NullRenderBackend backend;
    engine::RenderSystem render{world, &backend};
    engine::UISystem ui{world, render};
    engine::InputSystem input{world};
    engine::SceneObject* canvas = world.CreateObject("Canvas");

    ControlWorld() {
        world.Time().SetFixedStep(0.1f);
        canvas->AddComponent<engine::UICanvas>();
        world.CreateObject("Camera")->AddComponent<engine::OrthoCamera>();
    }

    engine::Input& In() { return input.State(); }
    void Frame(int count = 1) {
        for (int i = 0; i < count; ++i) {
            world.Step();
        }
    }

    // A rectangle with its pivot at `pivot`, pinned to the parent's bottom-left corner.
    engine::SceneObject* Rect(const char* name, engine::SceneObject* parent, Vec2 position,
                              Vec2 size, Vec2 pivot = {0, 0}) {
        engine::SceneObject* o = world.CreateObject(name, parent);
        auto* r = o->AddComponent<engine::UIRect>();
        r->SetAnchors({0, 0}, {0, 0});
        r->SetPivot(pivot);
        r->SetSizeDelta(size);
        r->SetAnchoredPosition(position);
        return o;
    }
};

// Writes every control event as text: "Move 1.5708 0.43", "Stop", "Jump".
struct ControlLog {
    std::vector<std::string> lines;
    void On(const std::vector<game::EventValue>& e) {
        std::string line = e.empty() ? "" : e[0].AsString();
        for (size_t i = 1; i < e.size(); ++i) {
            line += fmt::format(" {0:.4f}", e[i].AsFloat());
        }
        lines.push_back(line);
    }
    std::vector<std::string> Take() { return std::exchange(lines, {}); }
};

}  // namespace control_test
