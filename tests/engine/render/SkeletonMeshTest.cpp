/*
 * Runs a small coloured skeleton through a scene world and a null backend, then reads the recorded
 * draw list to see which triangles came out, in what order, on which layer and at what positions.
 * The fixture builds one object with an animator, a mesh drawable and a skeleton mesh; a test
 * changes it, steps the world and compares the list with the colours its slots should give. The
 * split tests cut the slot sequence into parts drawn by child objects, so the same triangles must
 * reappear spread over several items. The last test leaves the render system out and expects no
 * geometry.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/SkeletonAnimator.h"
#include "engine/anim/SkeletonGeometry.h"
#include "engine/anim/SkeletonLoader.h"
#include "engine/render/MeshDrawable.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SkeletonMesh.h"
#include "engine/render/SkeletonSplit.h"
#include "engine/scene/World.h"

namespace {

using engine::Color;
using engine::DrawList;
using engine::Vec2;

// Four drawn slots in draw order, each a different pure colour so the draw list tells which
// slot a triangle came from; a point slot in between draws nothing. "swing" turns the arm.
constexpr const char* kSkeleton = R"({
  "bones": [
    { "name": "root" },
    { "name": "body", "parent": "root", "position": [0, 0.5] },
    { "name": "arm", "parent": "body", "position": [0.2, 0.2], "rotation": -90 }
  ],
  "slots": [
    { "name": "back", "bone": "body", "attachment": "back" },
    { "name": "torso", "bone": "body", "attachment": "torso" },
    { "name": "mark", "bone": "body", "attachment": "mark" },
    { "name": "arm", "bone": "arm", "attachment": "arm" },
    { "name": "head", "bone": "body", "attachment": "head" }
  ],
  "skins": [ { "name": "default", "attachments": [
    { "slot": "back", "name": "back", "shape": "rectangle", "size": [0.6, 0.2], "color": "#ff0000" },
    { "slot": "torso", "name": "torso", "shape": "rectangle", "size": [0.3, 0.5], "color": "#00ff00" },
    { "slot": "mark", "name": "mark", "shape": "point", "offset": [0.1, 0] },
    { "slot": "arm", "name": "arm", "shape": "polygon", "points": [[0, 0], [0.4, 0], [0, 0.1]],
      "color": "#0000ff" },
    { "slot": "head", "name": "head", "shape": "circle", "radius": 0.15, "segments": 6,
      "offset": [0, 0.4], "color": "#ffffff" }
  ]}],
  "animations": [
    { "name": "swing", "duration": 1,
      "channels": [ { "bone": "arm", "property": "rotation", "keys": [[0, 0], [1, 90]] } ] }
  ]
})";

// These repeat the hex colours in the skeleton text: back #ff0000, torso #00ff00, arm #0000ff,
// head #ffffff. Change both sides together, or the colour comparisons fail.
const Color kRed{1, 0, 0};
const Color kGreen{0, 1, 0};
const Color kBlue{0, 0, 1};
const Color kWhite{1, 1, 1};

// A failed load is recorded with the loader's message but does not stop the caller, which then
// goes on with a null model.
std::shared_ptr<const engine::SkeletonModel> LoadSkeleton() {
    std::string error;
    auto model = engine::SkeletonLoader::LoadText(kSkeleton, "parts", error);
    EXPECT_NE(model, nullptr) << error;
    return model;
}

// A skeleton object (animator, mesh drawable on "Actor", skeleton mesh) in a world with a
// render system and a null backend.
class SkeletonMeshFixture : public testing::Test {
protected:
    // The world, backend and render system are members, so they already exist when this body
    // starts adding components.
    SkeletonMeshFixture() {
        node = world.CreateObject("zombie");
        animator = node->AddComponent<engine::SkeletonAnimator>(LoadSkeleton());
        drawable = node->AddComponent<engine::MeshDrawable>();
        drawable->SetSortingLayer("Actor");
        node->AddComponent<engine::SkeletonMesh>();
    }

    // Returns a reference to the backend's list, not a copy, so a test finishes reading one frame
    // before it steps the world again.
    const DrawList& Frame() {
        world.Step();
        return backend.LastList();
    }

    // The colour of every triangle of a draw item, in order (one entry per triangle).
    static std::vector<engine::PackedColor> TriangleColors(const DrawList& list, size_t item) {
        const engine::DrawItem& at = list.At(item);
        std::vector<engine::PackedColor> colors;
        // Three indices make a triangle, and reading its first corner is enough because a slot has
        // a single colour. Indices count from the item's firstVertex, which must be added to reach
        // the right vertex in the shared list. The whole skeleton has 33 indices and so gives 11
        // entries.
        for (uint32_t i = 0; i < at.indexCount; i += 3) {
            const uint32_t v = list.Indices()[at.firstIndex + i];
            colors.push_back(list.Vertices()[at.firstVertex + v].color);
        }
        return colors;
    }

    // The triangles' colours a slot sequence should give: 2 per rectangle, 1 for the arm's
    // triangle, 6 for the six-sided head (a fan round its centre).
    static std::vector<engine::PackedColor> Expected(const std::vector<std::string>& slots) {
        std::vector<engine::PackedColor> colors;
        // A name matched by no branch adds nothing, as fits a slot that draws nothing. All four
        // drawn slots together give 2 + 2 + 1 + 6 = 11 entries, in the order the names are passed.
        for (const std::string& slot : slots) {
            if (slot == "back")
                colors.insert(colors.end(), 2, kRed);
            if (slot == "torso")
                colors.insert(colors.end(), 2, kGreen);
            if (slot == "arm")
                colors.insert(colors.end(), 1, kBlue);
            if (slot == "head")
                colors.insert(colors.end(), 6, kWhite);
        }
        return colors;
    }

    // Every drawn vertex of item 0 lies where the pose puts it in the world, in slot order.
    void ExpectDrawnAtPose(const DrawList& list) {
        engine::SkeletonGeometry geometry;
        // Built after the frame has run, so it reflects the same pose and node placement that the
        // frame was drawn with.
        animator->BuildGeometry(geometry);
        // These two checks leave the helper on failure, which keeps the loop below from indexing
        // an item or a geometry index that is not there.
        ASSERT_EQ(list.Size(), 1u);
        const engine::DrawItem& item = list.At(0);
        ASSERT_EQ(item.indexCount, geometry.Indices().size());
        for (uint32_t i = 0; i < item.indexCount; ++i) {
            const Vec2 drawn =
                list.Vertices()[item.firstVertex + list.Indices()[item.firstIndex + i]].position;
            // Both sides are looked up through their own indices, so the check compares triangle
            // corners and does not depend on where the item's vertices start in the draw list.
            const Vec2 posed = geometry.Vertices()[geometry.Indices()[i]].position;
            EXPECT_NEAR(drawn.x, posed.x, 1e-4f) << "index " << i;
            EXPECT_NEAR(drawn.y, posed.y, 1e-4f) << "index " << i;
        }
    }

    // Declaration order matters: the render system is built from the world and the backend, so
    // both come before it, and destruction in reverse order ends it while they still exist.
    engine::World world;
    engine::NullRenderBackend backend;
    engine::RenderSystem render{world, &backend};
    // Plain pointers that the fixture does not free: the object comes from the world and the
    // components from the object.
    engine::SceneObject* node = nullptr;
    engine::SkeletonAnimator* animator = nullptr;
    engine::MeshDrawable* drawable = nullptr;
};

TEST_F(SkeletonMeshFixture, DrawsTheSkeletonTrianglesInSlotOrder) {
    const DrawList& list = Frame();
    ASSERT_EQ(list.Size(), 1u);
    EXPECT_EQ(list.At(0).source, drawable);
    // The point slot "mark" lies between torso and arm and must leave no gap or extra triangle: 2
    // red, 2 green, 1 blue, then 6 white.
    EXPECT_EQ(TriangleColors(list, 0), Expected({"back", "torso", "arm", "head"}));
}

TEST_F(SkeletonMeshFixture, FollowsTheAnimationWhereverTheNodeIsPlaced) {
    // Moved, turned and mirrored with an uneven scale: the drawable's own placement must not
    // be applied a second time to triangles the animator already placed in the world.
    node->SetLocalPosition({3, -1, 0});
    node->SetLocalEulerAngles({0, 0, 30});
    node->SetLocalScale({-1, 2, 1});
    animator->Tracks()->Play(0, "swing", true);
    ExpectDrawnAtPose(Frame());
    // Turns the arm further and then moves the node, so triangles kept from the first check would
    // no longer match the pose in the second one.
    for (int i = 0; i < 20; ++i) {
        world.Step();
    }
    node->SetLocalPosition({-2, 0.5f, 0});
    ExpectDrawnAtPose(Frame());
}

TEST_F(SkeletonMeshFixture, DrawsNothingForANodeSquashedFlat) {
    // With an x scale of 0 the triangles collapse to lines. The frame must then hold no item at
    // all, not an item full of empty triangles.
    node->SetLocalScale({0, 1, 1});
    EXPECT_EQ(Frame().Size(), 0u);
    node->SetLocalScale({1, 1, 1});
    EXPECT_EQ(Frame().Size(), 1u) << "and draws again once it has a size";
}

TEST_F(SkeletonMeshFixture, ASkeletonMeshAloneOrWithoutModelDrawsNothing) {
    animator->SetModel(nullptr);
    EXPECT_EQ(Frame().Size(), 0u);
    engine::SceneObject* bare = world.CreateObject("bare");
    bare->AddComponent<engine::SkeletonMesh>();
    // The node without a model is still in the world, so a count of zero here covers both it and
    // the bare object, which has neither animator nor drawable.
    EXPECT_EQ(Frame().Size(), 0u);
}

// --- Render separation

struct SplitCase {
    // Goes into the failure messages and has no effect on the outcome.
    const char* what;
    std::vector<std::string> slots;   // split after these
    std::vector<std::string> layers;  // one part drawable per entry
    // Per drawn item, back to front: its layer and the slots it holds.
    std::vector<std::pair<std::string, std::vector<std::string>>> drawn;
};

// WithParamInterface adds GetParam() to the existing fixture. TestWithParam would not do here, as
// it brings in a second testing::Test base.
class SkeletonSplitTable : public SkeletonMeshFixture,
                           public testing::WithParamInterface<SplitCase> {};

TEST_P(SkeletonSplitTable, EachPartSortsOnItsOwnLayer) {
    auto* split = node->AddComponent<engine::SkeletonSplit>();
    for (const std::string& slot : GetParam().slots) {
        ASSERT_TRUE(split->AddSlot(slot));
    }
    // Parts are handed out in the order the drawables are added: the first takes the slots up to
    // the first split, the next goes on from there. The sorting order is 0 throughout, so the
    // layer alone decides which part is drawn first.
    for (const std::string& layer : GetParam().layers) {
        split->AddPart(layer, 0);
    }
    const DrawList& list = Frame();
    // The sizes must agree before the loop, which uses the same index for the draw list and for
    // the expected entries.
    ASSERT_EQ(list.Size(), GetParam().drawn.size()) << GetParam().what;
    for (size_t i = 0; i < list.Size(); ++i) {
        EXPECT_NE(list.At(i).source, drawable) << "the whole skeleton is not drawn as well";
        EXPECT_EQ(list.At(i).source->SortingLayer(), GetParam().drawn[i].first) << GetParam().what;
        EXPECT_EQ(TriangleColors(list, i), Expected(GetParam().drawn[i].second))
            << GetParam().what << ", item " << i;
    }
}

// The expected items run from Background over Actor to Foreground, whatever order the parts were
// added in. For example, splits after "back" and "arm" cut the skeleton into {back}, {torso, arm}
// and {head}; with two drawables, the second takes the last two pieces and draws torso, arm and
// head as one item.
INSTANTIATE_TEST_SUITE_P(
    Cases, SkeletonSplitTable,
    testing::Values(SplitCase{"one split, ground part behind, the rest in front",
                              {"torso"},
                              {"Background", "Foreground"},
                              {{"Background", {"back", "torso"}}, {"Foreground", {"arm", "head"}}}},
                    SplitCase{"parts sort by layer, not by their place in the skeleton",
                              {"torso"},
                              {"Foreground", "Background"},
                              {{"Background", {"arm", "head"}}, {"Foreground", {"back", "torso"}}}},
                    SplitCase{"a split after a point slot",
                              {"mark"},
                              {"Background", "Foreground"},
                              {{"Background", {"back", "torso"}}, {"Foreground", {"arm", "head"}}}},
                    SplitCase{"fewer drawables than parts: the last takes the rest",
                              {"back", "arm"},
                              {"Background", "Foreground"},
                              {{"Background", {"back"}}, {"Foreground", {"torso", "arm", "head"}}}},
                    SplitCase{"more drawables than parts: the spare one draws nothing",
                              {"back"},
                              {"Background", "Actor", "Foreground"},
                              {{"Background", {"back"}}, {"Actor", {"torso", "arm", "head"}}}},
                    SplitCase{"a split after the last slot leaves an empty part",
                              {"head"},
                              {"Background", "Foreground"},
                              {{"Background", {"back", "torso", "arm", "head"}}}}),
    [](const testing::TestParamInfo<SplitCase>& param) {
        // Test names may hold only letters, digits and underscores and must be unique, so the
        // index is used and not the description, which has spaces.
        return "Case" + std::to_string(param.index);
    });

TEST_F(SkeletonMeshFixture, AnUnknownSplitSlotIsRefused) {
    auto* split = node->AddComponent<engine::SkeletonSplit>();
    EXPECT_FALSE(split->AddSlot("tail"));
    // The separators are read from the animator, where a refused name must not leave an entry
    // behind.
    EXPECT_TRUE(animator->Separators().empty());
}

TEST_F(SkeletonMeshFixture, AStoppedSplitGivesTheSkeletonBackToItsDrawable) {
    auto* split = node->AddComponent<engine::SkeletonSplit>();
    split->AddSlot("torso");
    split->AddPart("Background", 0);
    split->AddPart("Foreground", 0);
    ASSERT_EQ(Frame().Size(), 2u);

    // The next frame must already be back to one item. A part that kept its old triangles would
    // show up as an extra item beside the whole skeleton.
    split->SetEnabled(false);
    const DrawList& whole = Frame();
    ASSERT_EQ(whole.Size(), 1u) << "the parts keep nothing from before";
    EXPECT_EQ(whole.At(0).source, drawable);
    EXPECT_EQ(TriangleColors(whole, 0), Expected({"back", "torso", "arm", "head"}));

    // Slots and parts are not added again: switching the component off has kept them, and
    // switching it on is enough to get two items back.
    split->SetEnabled(true);
    ASSERT_EQ(Frame().Size(), 2u);
    split->ClearParts();
    split->ClearSlots();
    world.Step();  // the part objects go at the end of this frame
    ASSERT_EQ(Frame().Size(), 1u);
    // Part objects are children of the skeleton's node, so a count of zero shows that they are
    // gone and not just hidden.
    EXPECT_EQ(node->ChildCount(), 0u);
}

// Hidden parts draw nothing and come back, in order, for the next split; one destroyed while
// hidden is replaced by a new object.
TEST_F(SkeletonMeshFixture, HiddenPartsAreTakenUpAgainByTheNextSplit) {
    auto* split = node->AddComponent<engine::SkeletonSplit>();
    split->AddSlot("torso");
    engine::MeshDrawable* back = split->AddPart("Background", 0);
    engine::MeshDrawable* front = split->AddPart("Foreground", 0);
    ASSERT_EQ(Frame().Size(), 2u);

    // Hiding takes the parts out of use, so the count falls to 0, but their objects stay as
    // inactive children and the split still recognises them as its own.
    split->HideParts();
    EXPECT_EQ(split->PartCount(), 0u);
    EXPECT_FALSE(back->Owner()->IsActiveSelf());
    const DrawList& whole = Frame();
    ASSERT_EQ(whole.Size(), 1u) << "the hidden parts keep nothing from before";
    EXPECT_EQ(whole.At(0).source, drawable);
    EXPECT_TRUE(split->HoldsPart(back->Owner()));
    EXPECT_FALSE(split->HoldsPart(node));

    // Hidden parts are taken up in the order they were first made and get the new layer and order.
    // The two swap layers here: "back" now draws in the foreground and "front" in the background,
    // so the names no longer tell where they draw.
    EXPECT_EQ(split->AddPart("Foreground", 1), back);
    EXPECT_EQ(split->AddPart("Background", 2), front);
    EXPECT_TRUE(back->Owner()->IsActiveSelf());
    EXPECT_EQ(back->SortingOrder(), 1);
    const DrawList& parts = Frame();
    ASSERT_EQ(parts.Size(), 2u);
    // "front" was added second and so holds the slots after the split, arm and head, yet its
    // Background layer puts it first in the list.
    EXPECT_EQ(parts.At(0).source, front);
    EXPECT_EQ(TriangleColors(parts, 0), Expected({"arm", "head"}));
    // Still two children, so the second split made no new objects.
    EXPECT_EQ(node->ChildCount(), 2u);

    split->HideParts();
    // The step lets the destruction take effect before the next part is asked for.
    world.Destroy(back->Owner());
    world.Step();
    engine::MeshDrawable* taken = split->AddPart("Background", 0);
    EXPECT_EQ(taken, front) << "the living hidden part comes first";
    engine::MeshDrawable* made = split->AddPart("Foreground", 0);
    EXPECT_NE(made, nullptr);
    EXPECT_NE(made, front);
    EXPECT_EQ(split->PartCount(), 2u);
    // One child is left over from before and one is new, which makes two again.
    EXPECT_EQ(node->ChildCount(), 2u);
}

// Parts readied at load wait hidden, with room for the largest pose, until a split takes them.
TEST_F(SkeletonMeshFixture, PreparedPartsWaitHiddenWithRoomForTheLargestPose) {
    auto* split = node->AddComponent<engine::SkeletonSplit>();
    split->PrepareParts(2);
    split->PrepareParts(1);  // never fewer than there are
    ASSERT_EQ(node->ChildCount(), 2u);
    // The count covers parts in use, so parts that are merely prepared do not show up in it.
    EXPECT_EQ(split->PartCount(), 0u);
    EXPECT_FALSE(node->Child(0)->IsActiveSelf());
    ASSERT_EQ(Frame().Size(), 1u) << "the skeleton is drawn whole meanwhile";

    // Capacity is compared before the next frame fills the part, so the room must come from the
    // preparation and not from drawing. A vector may reserve more than it was asked for, hence "at
    // least".
    const auto most = engine::SkeletonGeometry::MostOf(animator->Pose()->Model());
    split->AddSlot("torso");
    engine::MeshDrawable* back = split->AddPart("Background", 0);
    split->AddPart("Foreground", 0);
    // The first prepared child is also the first one taken, so no third object appears.
    EXPECT_EQ(back->Owner(), node->Child(0));
    EXPECT_GE(back->Vertices().capacity(), most.vertices);
    EXPECT_GE(back->Indices().capacity(), most.indices);
    EXPECT_EQ(Frame().Size(), 2u);
    EXPECT_EQ(node->ChildCount(), 2u);
}

TEST_F(SkeletonMeshFixture, PartsOnADestroyedObjectAreSkipped) {
    auto* split = node->AddComponent<engine::SkeletonSplit>();
    split->AddSlot("torso");
    split->AddPart("Background", 0);
    engine::MeshDrawable* front = split->AddPart("Foreground", 0);
    // With the Foreground part destroyed, the Background one is the last drawable left and must
    // take arm and head as well. The skeleton therefore stays complete, all on one layer.
    world.Destroy(front->Owner());
    const DrawList& list = Frame();
    ASSERT_EQ(list.Size(), 1u);
    EXPECT_EQ(list.At(0).source->SortingLayer(), "Background");
    EXPECT_EQ(TriangleColors(list, 0), Expected({"back", "torso", "arm", "head"}));
    EXPECT_EQ(split->Part(1), nullptr);
}

}  // namespace

namespace {

// A world without a render system draws nothing (a headless battle): its skeletons build no
// triangles, and their bones still answer where they are.
TEST(SkeletonMeshHeadless, AWorldWithoutARenderSystemBuildsNothing) {
    engine::World world;
    engine::SceneObject* node = world.CreateObject("skeleton");
    auto* animator = node->AddComponent<engine::SkeletonAnimator>(LoadSkeleton());
    auto* drawable = node->AddComponent<engine::MeshDrawable>();
    auto* mesh = node->AddComponent<engine::SkeletonMesh>();
    animator->Tracks()->Play(0, "swing", true);
    for (int i = 0; i < 30; ++i) {
        world.Step();
    }
    EXPECT_EQ(drawable->Posed(), nullptr);
    EXPECT_TRUE(drawable->Vertices().empty());
    EXPECT_TRUE(mesh->Geometry().Indices().empty());
    // Has to be checked before the line below, because asking for a bone is what gets the deferred
    // bones worked out.
    EXPECT_TRUE(animator->Pose()->BonesDeferred()) << "nobody asked for the bones yet";
    // Thirty steps reach the middle of the one-second swing. Halfway between the keys 0 and 90
    // lies 45, which is added to the arm's setup angle of -90.
    EXPECT_NEAR(animator->Pose()->BoneByName("arm")->Rotation(), -90.0f + 45.0f, 1e-3f);
}

}  // namespace
