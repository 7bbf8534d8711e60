/*
 * Checks the order in which a render system hands sprites to its backend, which drawables reach a
 * frame at all, and how sorting layers are added. The fixture joins a world, a null backend and a
 * render system: a test adds sprites, steps the world, then reads the draw list the backend last
 * received and turns it back into object names. The ordering rules run as a table of cases, while
 * changes between frames get tests of their own. The layer table is also tested alone, without a
 * world.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteDrawable.h"
#include "engine/scene/World.h"

namespace {

using engine::SpriteDrawable;

// A world with a render system and a null backend, and a way to read back the drawn order.
class DrawOrderFixture : public testing::Test {
protected:
    DrawOrderFixture() {
        // The members are already built when this runs, so `logged` is ready for the first entry,
        // and anything logged while they were being built goes to the earlier sink. The lambda
        // holds `this`, so the sink must not stay installed longer than the fixture lives.
        previousSink =
            engine::Log::SetSink([this](const engine::Log::Entry& e) { logged.push_back(e); });
    }
    // This body runs before the members are destroyed, so messages logged during their teardown go
    // to the earlier sink and not into a dying `logged`.
    ~DrawOrderFixture() override { engine::Log::SetSink(previousSink); }

    // Creation order matters here, as it settles ties between sprites alike in layer, order and
    // depth. The layer name may be one the table doesn't know. Tests keep the returned pointer to
    // change the sprite between frames.
    SpriteDrawable* AddSprite(const std::string& name, const std::string& layer, int order,
                              float depth = 0.0f) {
        engine::SceneObject* object = world.CreateObject(name);
        object->SetLocalPosition({0.0f, 0.0f, depth});
        auto* sprite = object->AddComponent<SpriteDrawable>();
        sprite->SetSprite(square);
        sprite->SetSortingLayer(layer);
        sprite->SetSortingOrder(order);
        return sprite;
    }

    // Names of the drawn objects, back to front, after one frame.
    std::vector<std::string> DrawnNames() {
        // The step is what makes the render system draw; without it the backend would still hold
        // the list of an earlier frame.
        world.Step();
        std::vector<std::string> names;
        const engine::DrawList& list = backend.LastList();
        for (size_t i = 0; i < list.Size(); ++i) {
            // Each item leads back to its object through the `source` pointer, so the names must
            // be read while the drawn objects still exist.
            names.push_back(list.At(i).source->Owner()->Name());
        }
        return names;
    }

    engine::Log::Sink previousSink;
    std::vector<engine::Log::Entry> logged;
    engine::World world;
    engine::NullRenderBackend backend;
    // Declared after the world and the backend it points to, because members are destroyed in
    // reverse order: the system goes first, while both still exist.
    engine::RenderSystem render{world, &backend};
    std::shared_ptr<engine::ShapeSprite> square = std::make_shared<engine::ShapeSprite>();
};

struct SpriteSetup {
    const char* name;
    const char* layer;
    int order;
    float depth = 0.0f;  // the node's z, as the depth sorters set it
};

struct OrderCase {
    const char* what;
    std::vector<SpriteSetup> created;   // in creation order
    std::vector<std::string> expected;  // back to front
};

// Names the case in test output.
void PrintTo(const OrderCase& c, std::ostream* os) {
    *os << c.what;
}

// The fixture derives from plain testing::Test, so the parameter has to come from
// WithParamInterface instead of TestWithParam.
class DrawOrderTable : public DrawOrderFixture, public testing::WithParamInterface<OrderCase> {};

TEST_P(DrawOrderTable, DrawsBackToFront) {
    for (const SpriteSetup& s : GetParam().created) {
        AddSprite(s.name, s.layer, s.order, s.depth);
    }
    EXPECT_EQ(DrawnNames(), GetParam().expected) << GetParam().what;
}

// At these limits a comparison by subtraction would overflow: 0 - kMin doesn't fit in an int. A
// key that mixed order into the layer could also let kMax in Background pass kMin in Actor.
const int kMin = std::numeric_limits<int>::min();
const int kMax = std::numeric_limits<int>::max();

// Greater z counts as farther, so depths -2, 3 and 0.5 draw as 3, 0.5, -2. The generator numbers
// the cases because gtest names allow no spaces, which the descriptions contain; PrintTo supplies
// the readable text.
INSTANTIATE_TEST_SUITE_P(
    Cases, DrawOrderTable,
    testing::Values(
        OrderCase{"layers outrank orders",
                  {{"fg", "Foreground", -100}, {"actor", "Actor", 100}, {"bg", "Background", 5000}},
                  {"bg", "actor", "fg"}},
        OrderCase{"orders ascend inside a layer, negatives first",
                  {{"a", "Actor", 3}, {"b", "Actor", -2}, {"c", "Actor", 0}},
                  {"b", "c", "a"}},
        OrderCase{"extreme orders keep their place",
                  {{"max", "Actor", kMax}, {"min", "Actor", kMin}, {"zero", "Actor", 0}},
                  {"min", "zero", "max"}},
        OrderCase{"extreme orders never cross layers",
                  {{"bgmax", "Background", kMax}, {"actormin", "Actor", kMin}},
                  {"bgmax", "actormin"}},
        OrderCase{"ties: the later creation draws on top",
                  {{"first", "Actor", 7}, {"second", "Actor", 7}, {"third", "Actor", 7}},
                  {"first", "second", "third"}},
        OrderCase{"within a layer and order, the farther depth draws first",
                  {{"near", "Actor", 0, -2.0f}, {"far", "Actor", 0, 3.0f}, {"mid", "Actor", 0, 0.5f}},
                  {"far", "mid", "near"}},
        OrderCase{"depth never outranks the order",
                  {{"front", "Actor", 1, 9.0f}, {"back", "Actor", 0, -9.0f}},
                  {"back", "front"}},
        OrderCase{"equal depths fall back to creation order",
                  {{"first", "Actor", 0, 1.0f}, {"second", "Actor", 0, 1.0f}},
                  {"first", "second"}},
        OrderCase{"the default layer lies between background and actors",
                  {{"actor", "Actor", 0}, {"default", "Default", 0}, {"bg", "Background", 0}},
                  {"bg", "default", "actor"}},
        OrderCase{"an unknown layer draws on the default layer",
                  {{"actor", "Actor", 0}, {"lost", "NoSuchLayer", 0}, {"default", "Default", 1}},
                  {"lost", "default", "actor"}}),
    [](const testing::TestParamInfo<OrderCase>& p) { return "Case" + std::to_string(p.index); });

TEST_F(DrawOrderFixture, TiesStayInCreationOrderWhenDrawablesAreToggled) {
    // Disabling and enabling reshuffles the render system's list; the picture must not.
    SpriteDrawable* a = AddSprite("a", "Actor", 0);
    AddSprite("b", "Actor", 0);
    SpriteDrawable* c = AddSprite("c", "Actor", 0);
    a->SetEnabled(false);
    c->Owner()->SetActive(false);
    ASSERT_EQ(DrawnNames(), (std::vector<std::string>{"b"}));
    // They come back in the opposite order, c before a, so an order taken from when drawables
    // became active would give b, c, a.
    c->Owner()->SetActive(true);
    a->SetEnabled(true);
    EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(DrawOrderFixture, ChangesOfLayerAndOrderShowOnTheNextFrame) {
    SpriteDrawable* a = AddSprite("a", "Foreground", 0);
    AddSprite("b", "Actor", 0);
    ASSERT_EQ(DrawnNames(), (std::vector<std::string>{"b", "a"}));
    a->SetSortingLayer("Background");
    EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"a", "b"}));
    // Now both share a layer, where a tie would put a first as the older one. Order 1 against 0 is
    // what lifts it above b.
    a->SetSortingLayer("Actor");
    a->SetSortingOrder(1);
    EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"b", "a"}));
}

TEST_F(DrawOrderFixture, AnAddedLayerTakesItsPlaceForDrawablesAlreadyNamingIt) {
    AddSprite("fg", "Foreground", 0);
    AddSprite("shadow", "Shadows", 0);  // unknown for now: default layer
    AddSprite("bg", "Background", 0);
    ASSERT_EQ(DrawnNames(), (std::vector<std::string>{"bg", "shadow", "fg"}));
    // The second argument names the layer to insert before, so Shadows becomes the lowest. The
    // sprite moves from between bg and fg to the back without its layer being set again.
    ASSERT_TRUE(render.Layers().Add("Shadows", "Background"));
    EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"shadow", "bg", "fg"}));
}

TEST_F(DrawOrderFixture, UnknownLayerIsReportedOnce) {
    AddSprite("lost", "Nowhere", 0);
    DrawnNames();
    DrawnNames();
    // Two frames were drawn, yet one entry is expected. The sink collects whatever is logged, so
    // an unrelated message would fail this too. ASSERT stops the test before logged[0] is read
    // from an empty vector.
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].level, engine::Log::Level::WARNING);
    EXPECT_NE(logged[0].message.find("\"Nowhere\""), std::string::npos);
    EXPECT_EQ(logged[0].contextName, "/lost");
}

// Each sprite but the first is kept out for a single reason, so a failure names the rule that
// broke. The child is active itself and drops out through its inactive parent.
TEST_F(DrawOrderFixture, DrawsOnlyWhatIsActiveVisibleAndAlive) {
    AddSprite("shown", "Actor", 0);
    AddSprite("disabled", "Actor", 0)->SetEnabled(false);
    AddSprite("hidden", "Actor", 0)->Owner()->SetActive(false);
    AddSprite("clear", "Actor", 0)->SetTint(engine::Color::Clear());
    AddSprite("empty", "Actor", 0)->SetSprite(nullptr);
    SpriteDrawable* doomed = AddSprite("doomed", "Actor", 0);
    engine::SceneObject* parent = world.CreateObject("parent");
    parent->SetActive(false);
    AddSprite("child", "Actor", 0)->Owner()->SetParent(parent);
    world.Destroy(doomed->Owner());
    EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"shown"}));
    // Listed are the active ones, drawn or not: "shown", "clear" and "empty".
    EXPECT_EQ(render.DrawableCount(), 3u);
}

TEST(RenderSystem, AdoptsDrawablesActiveBeforeItExistedAndOutlivesNone) {
    engine::World world;
    auto square = std::make_shared<engine::ShapeSprite>();
    auto* early = world.CreateObject("early")->AddComponent<SpriteDrawable>();
    early->SetSprite(square);
    world.CreateObject("off")->AddComponent<SpriteDrawable>()->SetEnabled(false);
    {
        engine::NullRenderBackend backend;
        engine::RenderSystem render(world, &backend);
        // Counted before any step, so the system must pick up existing drawables as it is
        // constructed: "early" is taken and the disabled "off" is not.
        EXPECT_EQ(render.DrawableCount(), 1u);
        world.Step();
        EXPECT_EQ(backend.LastList().Size(), 1u);
    }
    // The system is gone; drawables coming and going must not reach for it.
    early->SetEnabled(false);
    early->SetEnabled(true);
    world.Destroy(early->Owner());
    world.Step();
}

TEST_F(DrawOrderFixture, FramesAreSkippedWhileNotWanted) {
    AddSprite("a", "Actor", 0);
    render.SetFrameWanted(false);
    world.Step();
    world.Step();
    EXPECT_EQ(backend.FramesDrawn(), 0u);
    render.SetFrameWanted(true);
    // One wanted step gives a total of one, so the two skipped frames are not made up for later.
    world.Step();
    EXPECT_EQ(backend.FramesDrawn(), 1u);
}

struct LayerAddCase {
    const char* name;
    const char* before;
    bool added;
    // The whole table from back to front after the call; where `added` is false, it is the five
    // starting layers unchanged.
    std::vector<std::string> expected;
};

// Names the case in test output.
void PrintTo(const LayerAddCase& c, std::ostream* os) {
    *os << "add \"" << c.name << "\" before \"" << c.before << '"';
}

class SortingLayerAdd : public testing::TestWithParam<LayerAddCase> {};

TEST_P(SortingLayerAdd, ExtendsTheTableOrRefuses) {
    engine::SortingLayerTable table;
    const uint32_t version = table.Version();
    EXPECT_EQ(table.Add(GetParam().name, GetParam().before), GetParam().added);
    std::vector<std::string> names;
    for (size_t i = 0; i < table.Count(); ++i) {
        names.push_back(table.NameAt(i));
    }
    EXPECT_EQ(names, GetParam().expected);
    // The version must differ exactly when the layer was added, so a refused call leaves it alone.
    EXPECT_EQ(table.Version() != version, GetParam().added);
    // The default rank has to follow its layer: adding Ground before Background moves Default from
    // index 1 to 2.
    EXPECT_EQ(table.NameAt(static_cast<size_t>(table.DefaultRank())), "Default");
}

// An empty `before` appends at the end, as with Top. The refusals are a name already present, an
// empty name and a `before` that isn't in the table.
INSTANTIATE_TEST_SUITE_P(
    Cases, SortingLayerAdd,
    testing::Values(
        LayerAddCase{
            "Top", "", true, {"Background", "Default", "Actor", "Foreground", "Overlay", "Top"}},
        LayerAddCase{"Ground",
                     "Background",
                     true,
                     {"Ground", "Background", "Default", "Actor", "Foreground", "Overlay"}},
        LayerAddCase{
            "Actor", "", false, {"Background", "Default", "Actor", "Foreground", "Overlay"}},
        LayerAddCase{"", "", false, {"Background", "Default", "Actor", "Foreground", "Overlay"}},
        LayerAddCase{
            "Sky", "Nowhere", false, {"Background", "Default", "Actor", "Foreground", "Overlay"}}));

}  // namespace
