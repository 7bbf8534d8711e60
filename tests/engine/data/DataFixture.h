#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/data/AssetFiles.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/NamedAsset.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/TemplateLibrary.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/World.h"

namespace datatest {

enum class Size : uint8_t { SMALL, MEDIUM, LARGE };
constexpr std::array<engine::EnumMember<Size>, 3> EnumMembers(Size) {
    return {{{"SMALL", Size::SMALL}, {"MEDIUM", Size::MEDIUM}, {"LARGE", Size::LARGE}}};
}

enum class Targets : uint16_t { NONE = 0, GROUND = 1, ENEMY = 2, ALIVE = 4 };
constexpr std::array<engine::EnumMember<Targets>, 4> EnumMembers(Targets) {
    return {{{"NONE", Targets::NONE},
             {"GROUND", Targets::GROUND},
             {"ENEMY", Targets::ENEMY},
             {"ALIVE", Targets::ALIVE}}};
}

// An enumeration without member names: numbers only.
enum class Slot : int32_t { FIRST, SECOND };

// Records: a plain one and one that holds records.
struct Range {
    float low = 0.0f;
    float high = 1.0f;
};
void DescribeRecord(engine::RecordFields<Range>& f);

struct Band {
    std::string label;
    Range range;
    std::vector<Range> parts;
};
void DescribeRecord(engine::RecordFields<Band>& f);

// An asset kind that data names.
struct Blob {};

// Something for component references to point at.
class Marker : public engine::Component {
public:
    static void DescribeFields(engine::FieldList<Marker>&) {}
};

// One field of every kind.
class Kinds : public engine::Component {
public:
    bool flag = false;
    int8_t i8 = 0;
    uint8_t u8 = 0;
    int16_t i16 = 0;
    uint16_t u16 = 0;
    int32_t i32 = 0;
    uint32_t u32 = 0;
    float number = 0.0f;
    std::string text;
    engine::Vec2 v2;
    engine::Vec3 v3;
    engine::Color color;
    Size size = Size::SMALL;
    Targets targets = Targets::NONE;
    Slot slot = Slot::FIRST;
    std::vector<float> floats;
    std::vector<std::string> texts;
    std::vector<bool> bools;
    std::vector<Size> sizes;
    std::vector<engine::Vec2> points;
    engine::Ref<engine::SceneObject> object;
    engine::Ref<Marker> marker;
    std::vector<engine::Ref<engine::SceneObject>> objects;
    engine::Ref<engine::SceneObject> prefab;
    Range range;
    Band band;
    std::vector<Range> ranges;
    std::shared_ptr<const Range> shared;
    engine::NamedAsset<Blob> asset;

    static void DescribeFields(engine::FieldList<Kinds>& f);
};

// Records its life-cycle hooks as "<tag>:<hook>" into ProbeLog().
class Probe : public engine::Behaviour {
public:
    std::string tag;
    static void DescribeFields(engine::FieldList<Probe>& f) { f.Add("tag", &Probe::tag); }

protected:
    void OnCreated() override { Record("created"); }
    void OnEnabled() override { Record("enabled"); }
    void OnFirstFrame() override { Record("first frame"); }
    void OnDisabled() override { Record("disabled"); }
    void OnDestroyed() override { Record("destroyed"); }

private:
    void Record(const char* hook) const;
};

std::vector<std::string>& ProbeLog();

// A world with the test types registered, inline asset files and the loaders.
class DataTest : public ::testing::Test {
protected:
    DataTest();
    ~DataTest() override;

    void AddFile(const std::string& name, const std::string& text) { files.AddInline(name, text); }
    void AddTemplate(const std::string& file, const std::string& text) {
        AddFile("templates/" + file, text);
    }
    void AddScene(const std::string& name, const std::string& text) {
        AddFile("scenes/" + name + ".json", text);
    }
    // The first component of type T on the object at `path` below root (or on root itself).
    template <class T>
    T& On(engine::SceneObject& root, const std::string& path = "") {
        engine::SceneObject* node = path.empty() ? &root : root.Find(path);
        EXPECT_NE(node, nullptr) << path;
        T* found = node != nullptr ? node->FindComponent<T>() : nullptr;
        EXPECT_NE(found, nullptr) << path;
        return *found;
    }
    // Loads a template; a failure to load fails the test with the problems.
    engine::SceneObject* LoadOk(const std::string& file);

    engine::World world;
    engine::ComponentRegistry registry;
    engine::AssetFiles files{"/nonexistent-asset-root"};
    engine::TemplateLibrary templates{world, registry, files};
    engine::SceneLoader scenes{templates};
};

}  // namespace datatest
