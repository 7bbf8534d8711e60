/*
 * Checks a skeleton pose against a small probe fixture whose numbers can be worked out by hand.
 * Each test builds its own pose, so changes to bones, slots or skins in one test don't reach the
 * next. World tests keep one order: set the local values, placement and mirroring, call
 * ComputeWorld, then read world values. The others cover lookup by name, resets to the setup pose,
 * skins, attachments and named points.
 */
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "ProbeSkeleton.h"
#include "engine/anim/SkeletonPose.h"

namespace {

using engine::SkeletonPose;
using engine::Vec2;

void ExpectNear(Vec2 actual, Vec2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
}

struct WorldCase {
    const char* name;
    Vec2 position;
    float rotation;
    Vec2 scale;
    bool mirrored;
    Vec2 hand;          // world position of the hand bone
    float armRotation;  // world rotation of the arm bone
};

class BoneWorld : public testing::TestWithParam<WorldCase> {};

// The probe chain: hip at (0, 1), arm at (1, 0) from it turned 90 degrees, hand 0.5 along it.
TEST_P(BoneWorld, ComposesThroughTheChainAndThePlacement) {
    const WorldCase& c = GetParam();
    SkeletonPose pose(anim_test::LoadProbe());
    pose.SetPlacement(c.position, c.rotation, c.scale);
    pose.SetMirrored(c.mirrored);
    // World values are read only after this call, which follows both the placement and the
    // mirroring. In the turned case the hand's (1, 1.5) becomes (-1.5, 1) and the arm's 90 degrees
    // become 180.
    pose.ComputeWorld();
    ExpectNear(pose.BoneByName("hand")->WorldPosition(), c.hand, c.name);
    // Neighbouring floats near 180 are about 1.5e-5 apart, so the 1e-5 used for positions would
    // leave no room for rounding.
    EXPECT_NEAR(pose.BoneByName("arm")->WorldRotation(), c.armRotation, 1e-4f) << c.name;
}

// The mirrored and negative scale rows reach the same result by two routes: the hand's x changes
// sign, while the arm points straight up and so keeps its 90 degrees.
INSTANTIATE_TEST_SUITE_P(
    Cases, BoneWorld,
    testing::Values(WorldCase{"identity", {0, 0}, 0, {1, 1}, false, {1, 1.5f}, 90},
                    WorldCase{"moved", {3, -2}, 0, {1, 1}, false, {4, -0.5f}, 90},
                    WorldCase{"turned", {0, 0}, 90, {1, 1}, false, {-1.5f, 1}, 180},
                    WorldCase{"scaled", {0, 0}, 0, {2, 2}, false, {2, 3}, 90},
                    WorldCase{"mirrored", {0, 0}, 0, {1, 1}, true, {-1, 1.5f}, 90},
                    WorldCase{"negative scale", {0, 0}, 0, {-1, 1}, false, {-1, 1.5f}, 90}),
    [](const testing::TestParamInfo<WorldCase>& param) {
        // GoogleTest accepts only letters, digits and underscores in a case name, so "negative
        // scale" becomes negative_scale. Names must still be unique after this.
        std::string name = param.param.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

// A parent scaled unevenly shears a rotated child: its axes stop being perpendicular, and the
// scales read back from the transform reflect that.
TEST(BoneWorld, UnevenParentScaleShearsTheChild) {
    SkeletonPose pose(anim_test::LoadProbe());
    pose.BoneByName("hip")->SetScale({2, 1});
    // At 45 degrees the arm's x axis is (0.7071, 0.7071) before the hip doubles its x, which gives
    // (1.4142, 0.7071).
    pose.BoneByName("arm")->SetRotation(45);
    pose.ComputeWorld();
    const engine::Bone& arm = *pose.BoneByName("arm");
    ExpectNear(arm.WorldPosition(), {2, 1}, "arm origin scaled along x");
    ExpectNear(arm.LocalToWorld({1, 0}) - arm.WorldPosition(), {1.41421356f, 0.70710678f},
               "arm x axis");
    ExpectNear(arm.LocalToWorld({0, 1}) - arm.WorldPosition(), {-1.41421356f, 0.70710678f},
               "arm y axis");
    // The rotation is read from the x axis: atan2(0.7071, 1.4142) is about 26.565 degrees, not the
    // local 45.
    EXPECT_NEAR(arm.WorldRotation(), 26.5650512f, 1e-4f);
    EXPECT_NEAR(arm.WorldScaleX(), 1.58113883f, 1e-5f);
    // The y scale is the area spanned by both axes divided by the x scale, 2 / 1.5811 = 1.2649. It
    // is not the length of the y axis, which is 1.5811 too.
    EXPECT_NEAR(arm.WorldScaleY(), 2.0f / 1.58113883f, 1e-5f);
    ExpectNear(arm.WorldTip(), arm.LocalToWorld({0.5f, 0}), "tip along the bone's length");
}

TEST(SkeletonPose, FindsBonesAndSlotsByName) {
    SkeletonPose pose(anim_test::LoadProbe());
    ASSERT_NE(pose.BoneByName("arm"), nullptr);
    EXPECT_EQ(pose.BoneByName("hand")->Parent(), pose.BoneByName("arm"));
    EXPECT_EQ(pose.BoneByName("Arm"), nullptr);  // names are case-sensitive
    ASSERT_NE(pose.SlotByName("fx"), nullptr);
    EXPECT_EQ(&pose.SlotByName("fx")->AttachedBone(), pose.BoneByName("hand"));
    EXPECT_EQ(pose.SlotByName("nope"), nullptr);
}

TEST(SkeletonPose, ResetsBonesAndSlotsToTheSetupPose) {
    SkeletonPose pose(anim_test::LoadProbe());
    engine::Bone& arm = *pose.BoneByName("arm");
    arm.SetRotation(10);
    arm.SetPosition({5, 5});
    arm.SetScale({3, 3});
    // An empty name clears the slot, so back has lost its body here, and fx gains a flash on the
    // next line.
    ASSERT_TRUE(pose.ShowAttachment("back", ""));
    ASSERT_TRUE(pose.ShowAttachment("fx", "flash"));
    pose.SlotByName("front")->SetTint({0, 0, 1, 1});

    pose.ResetBones();
    EXPECT_EQ(arm.Rotation(), 90);
    EXPECT_EQ(arm.Position(), Vec2(1, 0));
    EXPECT_EQ(arm.Scale(), Vec2(1, 1));
    EXPECT_EQ(pose.SlotByName("fx")->Attachment() != nullptr, true);  // slots untouched

    pose.ResetSlots();
    EXPECT_EQ(pose.Model().AttachmentName(pose.SlotByName("back")->AttachmentId()), "body");
    EXPECT_EQ(pose.SlotByName("fx")->Attachment(), nullptr);
    EXPECT_EQ(pose.SlotByName("front")->Tint(), engine::Color(1, 0, 0, 1));
}

TEST(SkeletonPose, SkinSwapKeepsAttachmentNamesAndFallsBackToDefault) {
    SkeletonPose pose(anim_test::LoadProbe());
    // Kept as pointers so the checks below compare identity, since both skins use the same
    // attachment name.
    const auto* defaultBody = pose.SlotByName("back")->Attachment();
    const auto* sleeve = pose.SlotByName("arm")->Attachment();
    ASSERT_TRUE(pose.UseSkin("Skin2"));
    EXPECT_EQ(pose.SkinName(), "Skin2");
    ASSERT_NE(pose.SlotByName("back")->Attachment(), nullptr);
    EXPECT_NE(pose.SlotByName("back")->Attachment(), defaultBody);
    EXPECT_EQ(pose.SlotByName("back")->Attachment()->Tint(), engine::Color(0, 0, 1, 1));
    EXPECT_EQ(pose.SlotByName("arm")->Attachment(), sleeve);  // only in the default skin

    // An unknown skin is refused and the current one stays in use.
    EXPECT_FALSE(pose.UseSkin("Skin3"));
    EXPECT_EQ(pose.SkinName(), "Skin2");
    ASSERT_TRUE(pose.UseSkin("default"));
    EXPECT_EQ(pose.SlotByName("back")->Attachment(), defaultBody);
}

TEST(SkeletonPose, ShowAttachmentChecksSlotAndSkin) {
    SkeletonPose pose(anim_test::LoadProbe());
    EXPECT_FALSE(pose.ShowAttachment("nope", "flash"));
    EXPECT_FALSE(pose.ShowAttachment("fx", "body"));  // body belongs to another slot
    EXPECT_EQ(pose.SlotByName("fx")->Attachment(), nullptr);
    EXPECT_TRUE(pose.ShowAttachment("fx", "flash"));
    EXPECT_NE(pose.SlotByName("fx")->Attachment(), nullptr);
    EXPECT_TRUE(pose.ShowAttachment("fx", ""));
    EXPECT_EQ(pose.SlotByName("fx")->Attachment(), nullptr);
}

TEST(SkeletonPose, PointsAreFoundInWorldWhetherShownOrNot) {
    SkeletonPose pose(anim_test::LoadProbe());
    pose.SetPlacement({10, 0}, 0, {1, 1});
    pose.ComputeWorld();
    Vec2 position;
    float rotation = 0;
    // This test shows no attachment first. The placement moves the hand from (1, 1.5) to (11,
    // 1.5), and the arm points up, so 0.25 more gives (11, 1.75). The 100 degrees are 10 more than
    // the arm's 90.
    ASSERT_TRUE(pose.PointInWorld("off_fire", position, rotation));
    ExpectNear(position, {11, 1.75f}, "0.25 further along the arm from the hand");
    EXPECT_NEAR(rotation, 100, 1e-4f);
    EXPECT_FALSE(pose.PointInWorld("flash", position, rotation));  // a shape, not a point
    EXPECT_FALSE(pose.PointInWorld("nowhere", position, rotation));
}

}  // namespace
