/*
 * Checks the geometry that sprites and meshes put into a frame's draw list, and the bounds they
 * report, by stepping a world whose render system draws into a null backend and reading back the
 * last list. The fixture holds that trio with culling off, so a case can build a scene, step it
 * and compare positions, colours and counts. The final case instead runs two such trios side by
 * side, one culled and one not, and compares their triangles item by item. A scene has to be
 * complete before the step, because the list holds what that step drew.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <vector>

#include "engine/log/Log.h"
#include "engine/render/MeshDrawable.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteDrawable.h"
#include "engine/scene/World.h"
#include "support/SpriteField.h"

namespace {

using engine::Bounds2;
using engine::Color;
using engine::DrawItem;
using engine::ShapeSprite;
using engine::SpriteDrawable;
using engine::Vec2;
using engine::Vec3;

// Absolute tolerance in world units. Floats near 21, the largest coordinate compared here, lie
// about 2e-6 apart, so rounding passes while an offset of 0.001 fails.
constexpr float kEps = 1e-4f;

void ExpectNear(Vec2 actual, Vec2 expected, const char* what = "") {
    EXPECT_NEAR(actual.x, expected.x, kEps) << what;
    EXPECT_NEAR(actual.y, expected.y, kEps) << what;
}

class GeometryFixture : public testing::Test {
protected:
    // The cases place their shapes anywhere, inside the default view or not: what is checked is
    // the numbers in the list, so nothing is culled.
    GeometryFixture() { render.SetCulling(false); }

    // The world-space corners the draw list holds for the only item of the frame.
    std::vector<Vec2> DrawnVertices() {
        // The frame is drawn here, so scene changes must come before this call, and a second call
        // draws another frame.
        world.Step();
        const engine::DrawList& list = backend.LastList();
        // A wrong item count is recorded without ending the test; the check below then skips At(0)
        // and the caller gets an empty vector.
        EXPECT_EQ(list.Size(), 1u);
        std::vector<Vec2> out;
        if (list.Size() == 1) {
            const DrawItem& item = list.At(0);
            for (uint32_t i = 0; i < item.vertexCount; ++i) {
                // Items share one vertex array, and firstVertex marks where this item's run
                // begins.
                out.push_back(list.Vertices()[item.firstVertex + i].position);
            }
        }
        return out;
    }

    // The sprite is copied into a new shared object for each call, so two drawables never share a
    // sprite and later edits to the caller's value change nothing drawn.
    SpriteDrawable* AddSprite(ShapeSprite sprite, Vec3 position = {}) {
        engine::SceneObject* object = world.CreateObject("sprite");
        object->SetLocalPosition(position);
        auto* drawable = object->AddComponent<SpriteDrawable>();
        drawable->SetSprite(std::make_shared<ShapeSprite>(sprite));
        return drawable;
    }

    // The render system is built from the world and the backend, so both must be declared first:
    // members are constructed in this order and destroyed in reverse.
    engine::World world;
    engine::NullRenderBackend backend;
    engine::RenderSystem render{world, &backend};
};

ShapeSprite Rect(Vec2 size, Vec2 pivot, Color color = Color::White()) {
    ShapeSprite s;
    s.size = size;
    s.pivot = pivot;
    s.color = color;
    return s;
}

struct RectCase {
    const char* what;
    Vec2 pivot;
    bool flipX;
    bool flipY;
    Bounds2 expected;  // around a 2 x 1 sprite on a node at (10, 20)
};

// Names the case in test output.
void PrintTo(const RectCase& c, std::ostream* os) {
    *os << c.what;
}

// GeometryFixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class SpriteRectangle : public GeometryFixture, public testing::WithParamInterface<RectCase> {};

TEST_P(SpriteRectangle, SitsOnItsNodeByThePivotAndFlipsAboutIt) {
    SpriteDrawable* sprite = AddSprite(Rect({2, 1}, GetParam().pivot), {10, 20, 0});
    sprite->SetFlipX(GetParam().flipX);
    sprite->SetFlipY(GetParam().flipY);
    // Enclosing the corners in a box frees the check from the order in which they were emitted.
    Bounds2 drawn;
    for (Vec2 v : DrawnVertices()) {
        drawn.Enclose(v);
    }
    ExpectNear(drawn.min, GetParam().expected.min, GetParam().what);
    ExpectNear(drawn.max, GetParam().expected.max, GetParam().what);
    // The drawable must report the same box as its drawn corners span, with pivot and flips
    // included.
    const Bounds2 reported = sprite->WorldBounds();
    ExpectNear(reported.min, GetParam().expected.min, "WorldBounds");
    ExpectNear(reported.max, GetParam().expected.max, "WorldBounds");
}

// Worked example: the sprite is 2 wide at x = 10, so pivot 0.5 puts its left edge at 10 - 0.5 * 2
// = 9, and pivot 0 puts it at 10. Flipping the latter about the node turns the span 10..12 into
// 8..10. Tests are named by index because the labels contain spaces, which GoogleTest does not
// accept in names.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpriteRectangle,
    testing::Values(
        RectCase{
            "centred", {0.5f, 0.5f}, false, false, Bounds2::FromMinMax({9, 19.5f}, {11, 20.5f})},
        RectCase{"standing", {0.5f, 0}, false, false, Bounds2::FromMinMax({9, 20}, {11, 21})},
        RectCase{
            "bottom-left pivot", {0, 0}, false, false, Bounds2::FromMinMax({10, 20}, {12, 21})},
        RectCase{"flip x mirrors about the node",
                 {0, 0},
                 true,
                 false,
                 Bounds2::FromMinMax({8, 20}, {10, 21})},
        RectCase{"flip y mirrors about the node",
                 {0, 0},
                 false,
                 true,
                 Bounds2::FromMinMax({10, 19}, {12, 20})},
        RectCase{"a centred flip changes nothing",
                 {0.5f, 0.5f},
                 true,
                 true,
                 Bounds2::FromMinMax({9, 19.5f}, {11, 20.5f})}),
    [](const testing::TestParamInfo<RectCase>& p) { return "Case" + std::to_string(p.index); });

TEST_F(GeometryFixture, FollowsTheWholeNodeChain) {
    engine::SceneObject* parent = world.CreateObject("parent");
    parent->SetLocalPosition({1, 1, 0});
    parent->SetLocalScale({2, 2, 1});
    parent->SetLocalEulerAngles({0, 0, 90});  // x turns into y
    SpriteDrawable* sprite = AddSprite(Rect({1, 1}, {0, 0}), {1, 0, 0});
    // The expected corners need (1, 0) to remain the sprite's local position under the new parent,
    // so the parent's scale and turn apply to that offset too.
    sprite->Owner()->SetParent(parent, false);
    const std::vector<Vec2> v = DrawnVertices();
    ASSERT_EQ(v.size(), 4u);
    ExpectNear(v[0], {1, 3});   // local (0,0) -> node at parent (1,0) -> scaled, turned, moved
    ExpectNear(v[1], {1, 5});   // local (1,0)
    // Scale comes first, then the turn, then the move: the corner is (2, 1) in the parent's space,
    // (4, 2) scaled, (-2, 4) after the quarter turn and (-1, 5) once moved by (1, 1).
    ExpectNear(v[2], {-1, 5});  // local (1,1)
}

TEST_F(GeometryFixture, EllipseFillsItsBoxAsAFan) {
    ShapeSprite s = Rect({4, 2}, {0.5f, 0});
    s.shape = ShapeSprite::Shape::ELLIPSE;
    AddSprite(s, {0, 0, 0});
    world.Step();
    const engine::DrawList& list = backend.LastList();
    ASSERT_EQ(list.Size(), 1u);
    const DrawItem& item = list.At(0);
    // One vertex for the centre plus one per rim segment; the closing triangle reuses the first
    // rim vertex instead of adding a duplicate.
    EXPECT_EQ(item.vertexCount, SpriteDrawable::kEllipseSegments + 1u);
    EXPECT_EQ(item.indexCount, SpriteDrawable::kEllipseSegments * 3u);
    Bounds2 drawn;
    for (uint32_t i = 0; i < item.vertexCount; ++i) {
        drawn.Enclose(list.Vertices()[item.firstVertex + i].position);
    }
    // Width 4 with pivot 0.5 spans x from -2 to 2, and height 2 with pivot 0 spans y from 0 to 2.
    // The rim must therefore touch all four sides of the box.
    ExpectNear(drawn.min, {-2, 0});
    ExpectNear(drawn.max, {2, 2});
    // The fan centre is the middle of the box, (0, 1), and not the pivot, which lies at (0, 0).
    ExpectNear(list.Vertices()[item.firstVertex].position, {0, 1}, "fan centre");
    for (uint32_t i = 0; i < item.indexCount; ++i) {
        // Indices count from the item's own first vertex, so the limit is its vertexCount and not
        // the size of the whole array.
        EXPECT_LT(list.Indices()[item.firstIndex + i], item.vertexCount);
    }
}

TEST_F(GeometryFixture, ColourIsSpriteTimesTintTimesSharedMaterial) {
    auto material = std::make_shared<engine::Material>("fx", Color(1, 1, 1, 0.5f));
    SpriteDrawable* a = AddSprite(Rect({1, 1}, {0, 0}, Color(1, 0.5f, 1, 1)));
    SpriteDrawable* b = AddSprite(Rect({1, 1}, {0, 0}, Color(1, 1, 1, 1)));
    a->SetTint(Color(0.5f, 1, 1, 1));
    a->SetMaterial(material);
    b->SetMaterial(material);
    // This replaces the material's earlier tint, so the expected alpha is 0.25 and not 0.5 * 0.25.
    // It is set after both sprites took the material, which shows that they read it when drawn.
    material->SetTint(Color(1, 1, 0, 0.25f));  // one change reaches both
    world.Step();
    const engine::DrawList& list = backend.LastList();
    ASSERT_EQ(list.Size(), 2u);
    // Per channel, sprite times tint times material: red 1 * 0.5 * 1 = 0.5, green 0.5 * 1 * 1 =
    // 0.5, blue 1 * 1 * 0 = 0, alpha 1 * 1 * 0.25 = 0.25.
    EXPECT_EQ(list.Vertices()[list.At(0).firstVertex].color, engine::PackedColor(Color(0.5f, 0.5f, 0, 0.25f)));
    EXPECT_EQ(list.Vertices()[list.At(1).firstVertex].color, engine::PackedColor(Color(1, 1, 0, 0.25f)));
}

class MeshFixture : public GeometryFixture {
protected:
    engine::MeshDrawable* AddMesh(Vec3 position) {
        engine::SceneObject* object = world.CreateObject("mesh");
        object->SetLocalPosition(position);
        return object->AddComponent<engine::MeshDrawable>();
    }
};

TEST_F(MeshFixture, DrawsItsTrianglesPlacedAndTinted) {
    engine::MeshDrawable* mesh = AddMesh({5, 0, 0});
    mesh->SetTint(Color(1, 1, 1, 0.5f));
    const engine::MeshVertex verts[] = {
        {{0, 0}, Color(1, 0, 0, 1)}, {{1, 0}, Color(0, 1, 0, 1)}, {{0, 1}, Color(0, 0, 1, 1)}};
    const uint32_t indices[] = {0, 1, 2};
    mesh->SetGeometry(verts, indices);
    const std::vector<Vec2> v = DrawnVertices();
    ASSERT_EQ(v.size(), 3u);
    ExpectNear(v[1], {6, 0});
    // Vertex colour times tint: green stays opaque in hue and its alpha becomes 1 * 0.5.
    EXPECT_EQ(backend.LastList().Vertices()[1].color, engine::PackedColor(Color(0, 1, 0, 0.5f)));
    ExpectNear(mesh->WorldBounds().max, {6, 1});
}

TEST_F(MeshFixture, DropsTrianglesThatNameMissingVertices) {
    std::vector<engine::Log::Entry> lines;
    // The sink writes into a local vector by reference, so the previous sink has to be put back
    // before that vector goes out of scope.
    auto previous = engine::Log::SetSink([&](const engine::Log::Entry& e) { lines.push_back(e); });
    engine::MeshDrawable* mesh = AddMesh({});
    const engine::MeshVertex verts[] = {{{0, 0}, {}}, {{1, 0}, {}}, {{0, 1}, {}}, {{9, 9}, {}}};
    // With four vertices, index 7 is out of range and drops the whole triangle (0, 2, 7); the last
    // two indices do not make a triangle and go as well, leaving 0, 1, 2.
    const uint32_t indices[] = {0, 1, 2, 0, 2, 7, 1, 2};  // a stray index, then a broken tail
    mesh->SetGeometry(verts, indices);
    // The same bad geometry is set a second time because the complaint should be logged once, not
    // on every call.
    mesh->SetGeometry(verts, indices);
    engine::Log::SetSink(previous);
    EXPECT_EQ(mesh->Indices(), (std::vector<uint32_t>{0, 1, 2}));
    EXPECT_EQ(lines.size(), 1u);
    // The unused vertex (9, 9) is not part of what is drawn.
    ExpectNear(mesh->WorldBounds().max, {1, 1});
}

TEST_F(MeshFixture, AMeshWithoutTrianglesDrawsNothing) {
    engine::MeshDrawable* mesh = AddMesh({});
    // The lone vertex must not give the mesh an extent: bounds come from triangles, and there are
    // none.
    const engine::MeshVertex verts[] = {{{0, 0}, {}}};
    mesh->SetGeometry(verts, {});
    world.Step();
    EXPECT_EQ(backend.LastList().Size(), 0u);
    EXPECT_TRUE(mesh->WorldBounds().IsEmpty());
}

}  // namespace

namespace {

struct DrawnPoint {
    Vec2 position;
    engine::PackedColor color;
    // Compares floats exactly, so two lists match only when their positions and packed colours are
    // identical.
    bool operator==(const DrawnPoint&) const = default;
};

// Each item's triangles, back to front, every vertex as its index names it.
std::vector<std::vector<DrawnPoint>> ItemTriangles(const engine::DrawList& list) {
    std::vector<std::vector<DrawnPoint>> items;
    for (size_t i = 0; i < list.Size(); ++i) {
        const DrawItem& item = list.At(i);
        auto& out = items.emplace_back();
        for (uint32_t k = 0; k < item.indexCount; ++k) {
            // Resolving the indices removes any dependence on where an item's vertices and indices
            // sit in the arrays, which differs once culling drops earlier items.
            const engine::DrawVertex& v =
                list.Vertices()[item.firstVertex + list.Indices()[item.firstIndex + k]];
            out.push_back({v.position, v.color});
        }
    }
    return items;
}

struct SpriteField {
    explicit SpriteField(bool culling) {
        // The members are already built when this body runs, so culling is set before the first
        // step.
        render.SetCulling(culling);
        test_support::AddSpriteField(world);
    }
    engine::World world;
    engine::NullRenderBackend backend;
    engine::RenderSystem render{world, &backend};
};

// Sprites whose box lies wholly outside the view are left out, the rest drawn as without
// culling; the two worlds step in turn, so their lists each hold the ellipses' one shared fan
// of indices, and neither may read the other's.
TEST(SpriteCullingTest, SpritesOutsideTheViewAreLeftOutAndEachListKeepsItsOwnFan) {
    SpriteField whole(false);
    SpriteField culled(true);
    for (int frame = 0; frame < 3; ++frame) {
        whole.world.Step();
        culled.world.Step();
    }
    const engine::DrawList& all = whole.backend.LastList();
    // The expected result is worked out from the unculled list and its own view, then compared
    // with what the culled world drew.
    const Bounds2 view = all.View().VisibleWorld();
    std::vector<std::vector<DrawnPoint>> inside;
    for (const auto& item : ItemTriangles(all)) {
        const bool seen = std::any_of(item.begin(), item.end(),
                                      [&](const DrawnPoint& p) { return view.Contains(p.position); });
        if (seen) {
            inside.push_back(item);
        }
    }
    EXPECT_EQ(all.Size(), 40u);
    EXPECT_LT(inside.size(), all.Size()) << "some sprites should lie outside the view";
    EXPECT_GT(inside.size(), 0u);
    // Comparing whole vectors also checks that the remaining items keep their back-to-front order.
    EXPECT_EQ(ItemTriangles(culled.backend.LastList()), inside);
    // The fans of both lists: every ellipse item names its centre first, then its rim in turn.
    for (const engine::DrawList* list : {&all, &culled.backend.LastList()}) {
        for (size_t i = 0; i < list->Size(); ++i) {
            const DrawItem& item = list->At(i);
            // Ellipses are recognised by their vertex count, the centre plus one vertex per
            // segment; other shapes are skipped.
            if (item.vertexCount != SpriteDrawable::kEllipseSegments + 1u) {
                continue;
            }
            for (uint32_t t = 0; t < SpriteDrawable::kEllipseSegments; ++t) {
                const uint32_t* tri = &list->Indices()[item.firstIndex + 3 * t];
                EXPECT_EQ(tri[0], 0u);
                EXPECT_EQ(tri[1], t + 1);
                // The modulo closes the fan: triangle 0 is (0, 1, 2), while the last one has t + 1
                // equal to the segment count, which wraps to 0 and names rim vertex 1 again.
                EXPECT_EQ(tri[2], (t + 1) % SpriteDrawable::kEllipseSegments + 1);
            }
        }
    }
}

}  // namespace
