/*
 * Builds SkeletonGeometry from a SkeletonPose of the probe and checks the triangles, colours, draw
 * order and parts that come out. Tests change the pose, call ComputeWorld when bones or placement
 * changed, and build again into the same geometry object. A slot range points into the index list,
 * an index points into the vertices, and a part groups consecutive slot ranges.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ProbeSkeleton.h"
#include "engine/anim/SkeletonGeometry.h"
#include "engine/anim/SkeletonPose.h"

namespace {

using engine::Color;
using engine::SkeletonGeometry;
using engine::SkeletonPose;
using engine::Vec2;
using testing::ElementsAre;

// Returns the distinct corners of one range in order of first use. Triangles share corners, so a
// rectangle's six indices come down to four points.
std::vector<Vec2> SlotVertices(const SkeletonGeometry& geometry, size_t range) {
    const auto& r = geometry.SlotRanges()[range];
    std::vector<Vec2> out;
    for (uint32_t i = r.firstIndex; i < r.firstIndex + r.indexCount; ++i) {
        const Vec2 p = geometry.Vertices()[geometry.Indices()[i]].position;
        if (std::find(out.begin(), out.end(), p) == out.end()) {
            out.push_back(p);
        }
    }
    return out;
}

// Order does not matter, so a different starting corner or winding still passes. ASSERT leaves
// only this helper, and the calling test goes on.
void ExpectSameCorners(const std::vector<Vec2>& actual, const std::vector<Vec2>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (const Vec2& e : expected) {
        const bool found = std::any_of(actual.begin(), actual.end(), [&](Vec2 a) {
            return std::fabs(a.x - e.x) < 1e-5f && std::fabs(a.y - e.y) < 1e-5f;
        });
        EXPECT_TRUE(found) << "no corner at (" << e.x << ", " << e.y << ")";
    }
}

// The probe at rest draws back (a 2 x 1 rectangle on the hip at (0, 1)), arm (a line of
// width 0.1 along the arm, which points up from (1, 1)) and front (the badge); fx is empty.
TEST(SkeletonGeometry, WorldSpaceTrianglesInDrawOrder) {
    SkeletonPose pose(anim_test::LoadProbe());
    SkeletonGeometry geometry;
    geometry.Build(pose);
    ASSERT_EQ(geometry.SlotRanges().size(), 3u);
    // Ranges are numbered by what is drawn, not by slot: fx is skipped, so range 2 belongs to the
    // fourth slot. Read the slot field to know which one it is.
    EXPECT_EQ(geometry.SlotRanges()[0].slot, pose.SlotByName("back")->Index());
    EXPECT_EQ(geometry.SlotRanges()[1].slot, pose.SlotByName("arm")->Index());
    EXPECT_EQ(geometry.SlotRanges()[2].slot, pose.SlotByName("front")->Index());
    EXPECT_EQ(geometry.Indices().size(), 6u + 6u + 9u);
    ExpectSameCorners(SlotVertices(geometry, 0), {{-1, 0.5f}, {1, 0.5f}, {1, 1.5f}, {-1, 1.5f}});
    ExpectSameCorners(SlotVertices(geometry, 1),
                      {{1.05f, 1}, {1.05f, 1.5f}, {0.95f, 1.5f}, {0.95f, 1}});

    // A quarter turn maps (x, y) to (-y, x), so the corner (-1, 0.5) lands on (-0.5, -1).
    pose.SetPlacement({0, 0}, 90, {1, 1});
    pose.ComputeWorld();
    geometry.Build(pose);
    ExpectSameCorners(SlotVertices(geometry, 0),
                      {{-0.5f, -1}, {-0.5f, 1}, {-1.5f, 1}, {-1.5f, -1}});
}

// Skeleton tint x slot colour x attachment colour; nothing is drawn where the product has no
// alpha.
TEST(SkeletonGeometry, MultipliesColoursAndSkipsInvisibleSlots) {
    SkeletonPose pose(anim_test::LoadProbe());
    pose.SetTint({1, 1, 1, 0.5f});
    SkeletonGeometry geometry;
    geometry.Build(pose);
    const auto vertexColor = [&](size_t range) {
        return geometry.Vertices()[geometry.Indices()[geometry.SlotRanges()[range].firstIndex]]
            .color;
    };
    // The back slot has its own alpha of 128/255, which the tint's 0.5 multiplies. The front slot
    // adds no alpha of its own, so only the 0.5 remains.
    EXPECT_EQ(vertexColor(0), Color(0, 1, 0, 0.5f * (128 / 255.0f)));
    EXPECT_EQ(vertexColor(2), Color(1, 0, 0, 0.5f));

    pose.SlotByName("back")->SetTint({1, 1, 1, 0});
    geometry.Build(pose);
    EXPECT_EQ(geometry.SlotRanges().size(), 2u);
    pose.SetTint(Color::Clear());
    geometry.Build(pose);
    // Even with nothing to draw, a build without separators yields one part, which is empty.
    EXPECT_TRUE(geometry.Indices().empty());
    ASSERT_EQ(geometry.Parts().size(), 1u);
    EXPECT_EQ(geometry.Parts()[0].indexCount, 0u);
}

struct SplitCase {
    const char* name;
    std::vector<std::string> separators;
    std::vector<std::vector<std::string>> parts;  // slot names drawn in each part
};

class RenderSeparation : public testing::TestWithParam<SplitCase> {};

TEST_P(RenderSeparation, EachSeparatorClosesAPart) {
    const SplitCase& c = GetParam();
    SkeletonPose pose(anim_test::LoadProbe());
    // Showing the flash makes all four slots draw, so every slot can appear in the expected parts.
    pose.ShowAttachment("fx", "flash");
    std::vector<int> separators;
    for (const std::string& name : c.separators) {
        separators.push_back(pose.SlotByName(name)->Index());
    }
    SkeletonGeometry geometry;
    // A part ends after its separator slot, so n separators give n + 1 parts. With arm and fx that
    // is back and arm, then fx, then front; a separator on the last slot leaves an empty part at
    // the end.
    geometry.Build(pose, separators);
    std::vector<std::vector<std::string>> parts;
    uint32_t nextIndex = 0;
    for (const SkeletonGeometry::Part& part : geometry.Parts()) {
        EXPECT_EQ(part.firstIndex, nextIndex);  // parts cover the indices in order
        nextIndex += part.indexCount;
        std::vector<std::string> names;
        for (uint32_t r = part.firstSlotRange; r < part.firstSlotRange + part.slotRangeCount; ++r) {
            names.push_back(pose.SlotAt(geometry.SlotRanges()[r].slot).Name());
        }
        parts.push_back(names);
    }
    EXPECT_EQ(nextIndex, geometry.Indices().size());
    EXPECT_EQ(parts, c.parts);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RenderSeparation,
    testing::Values(SplitCase{"none", {}, {{"back", "arm", "fx", "front"}}},
                    SplitCase{"after_back", {"back"}, {{"back"}, {"arm", "fx", "front"}}},
                    SplitCase{"two", {"arm", "fx"}, {{"back", "arm"}, {"fx"}, {"front"}}},
                    SplitCase{"at_the_last_slot", {"front"}, {{"back", "arm", "fx", "front"}, {}}}),
    [](const testing::TestParamInfo<SplitCase>& param) { return std::string(param.param.name); });

TEST(SkeletonGeometry, RefillingReusesTheBuffers) {
    SkeletonPose pose(anim_test::LoadProbe());
    SkeletonGeometry geometry;
    geometry.Build(pose);
    const auto* vertices = geometry.Vertices().data();
    const auto* indices = geometry.Indices().data();
    for (int frame = 0; frame < 3; ++frame) {
        // Only the hip's angle changes, to 0, 10 and 20 degrees, so each build needs as many
        // vertices and indices as the first. Unchanged data pointers show that the vectors were
        // not reallocated.
        pose.BoneByName("hip")->SetRotation(static_cast<float>(frame) * 10.0f);
        pose.ComputeWorld();
        geometry.Build(pose);
    }
    EXPECT_EQ(geometry.Vertices().data(), vertices);
    EXPECT_EQ(geometry.Indices().data(), indices);
}

}  // namespace
