#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ProbeSkeleton.h"
#include "engine/anim/SkeletonAnimator.h"
#include "engine/app/WorldData.h"
#include "engine/log/Log.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/scene/World.h"

namespace {

using engine::SkeletonAnimator;
using engine::TrackNotice;
using engine::Vec2;
using testing::ElementsAre;

class Animator : public testing::Test {
protected:
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            world.Step();
        }
    }

    engine::World world;
    engine::SceneObject* node = world.CreateObject("Skeleton");
    SkeletonAnimator* animator = node->AddComponent<SkeletonAnimator>(anim_test::LoadProbe());
};

TEST_F(Animator, AdvancesWithScaledGameTimeAndReportsInItsTick) {
    std::vector<uint64_t> completedAt;
    const auto subscription = animator->Subscribe([&](const TrackNotice& notice) {
        if (notice.kind == TrackNotice::Kind::COMPLETE) {
            completedAt.push_back(world.Time().FrameCount());
        }
    });
    animator->Tracks()->Play(0, "attack", false);
    Frames(30);
    EXPECT_THAT(completedAt, ElementsAre(30u));
    EXPECT_NEAR(animator->Tracks()->Current(0)->TrackTime(), 0.5, 1e-5);

    animator->Tracks()->Play(0, "walk", true);
    world.Time().SetTimeScale(0.5f);
    Frames(60);
    EXPECT_NEAR(animator->Tracks()->Current(0)->TrackTime(), 0.5, 1e-5);
}

TEST_F(Animator, GameTimeScaleZeroFreezesThePose) {
    animator->Tracks()->Play(0, "walk", true);
    Frames(15);
    const float hip = animator->Pose()->BoneByName("hip")->Rotation();
    world.Time().SetTimeScale(0.0f);
    Frames(100);
    EXPECT_NEAR(animator->Tracks()->Current(0)->TrackTime(), 0.25, 1e-5);
    EXPECT_EQ(animator->Pose()->BoneByName("hip")->Rotation(), hip);
}

TEST_F(Animator, BonesFollowTheSceneObjectsWorldPlacement) {
    engine::SceneObject* parent = world.CreateObject("Unit");
    node->SetParent(parent, false);
    parent->SetLocalPosition({3, 2, 0});
    node->SetLocalScale({-1, 1, 1});  // facing the other way
    Frames(1);
    const Vec2 hand = animator->Pose()->BoneByName("hand")->WorldPosition();
    EXPECT_NEAR(hand.x, 2.0f, 1e-5f);
    EXPECT_NEAR(hand.y, 3.5f, 1e-5f);

    node->SetLocalScale({1, 1, 1});
    parent->SetLocalEulerAngles({0, 0, 90});
    Frames(1);
    const Vec2 turned = animator->Pose()->BoneByName("hand")->WorldPosition();
    EXPECT_NEAR(turned.x, 3.0f - 1.5f, 1e-5f);
    EXPECT_NEAR(turned.y, 2.0f + 1.0f, 1e-5f);
}

TEST_F(Animator, PoseHookOverridesTheAnimationBeforeWorldTransforms) {
    animator->SetPoseHook(
        [](engine::SkeletonPose& pose) { pose.BoneByName("arm")->SetRotation(0); });
    animator->Tracks()->Play(0, "attack", false);
    Frames(20);
    const engine::Bone& arm = *animator->Pose()->BoneByName("arm");
    EXPECT_FLOAT_EQ(arm.Rotation(), 0.0f);
    EXPECT_NEAR(arm.WorldRotation(), 0.0f, 1e-5f);
    EXPECT_NEAR(animator->Pose()->BoneByName("hand")->WorldPosition().x, 1.5f, 1e-5f);
}

TEST_F(Animator, SeparatorsSplitItsGeometry) {
    EXPECT_TRUE(animator->AddSeparator("arm"));
    EXPECT_TRUE(animator->AddSeparator("arm"));  // once is enough
    EXPECT_FALSE(animator->AddSeparator("nope"));
    EXPECT_EQ(animator->PartCount(), 2);
    engine::SkeletonGeometry geometry;
    animator->BuildGeometry(geometry);
    ASSERT_EQ(geometry.Parts().size(), 2u);
    EXPECT_EQ(geometry.Parts()[0].slotRangeCount, 2u);
    EXPECT_EQ(geometry.Parts()[1].slotRangeCount, 1u);
}

TEST_F(Animator, WithoutAModelItDoesNothing) {
    animator->SetModel(nullptr);
    EXPECT_EQ(animator->Pose(), nullptr);
    EXPECT_EQ(animator->Tracks(), nullptr);
    EXPECT_FALSE(animator->AddSeparator("arm"));
    Frames(2);
    engine::SkeletonGeometry geometry;
    animator->BuildGeometry(geometry);
    EXPECT_TRUE(geometry.Indices().empty());
}

// Swapping the skeleton would destroy the tracks in the middle of their own delivery.
TEST_F(Animator, ModelSwapFromItsOwnHandlerIsRefused) {
    std::vector<std::string> warnings;
    auto previous = engine::Log::SetSink(
        [&](const engine::Log::Entry& entry) { warnings.push_back(entry.message); });
    const auto subscription =
        animator->Subscribe([this](const TrackNotice&) { animator->SetModel(nullptr); });
    animator->Tracks()->Play(0, "walk", true);
    Frames(1);
    engine::Log::SetSink(previous);
    EXPECT_NE(animator->Tracks(), nullptr);
    EXPECT_THAT(warnings,
                ElementsAre("SkeletonAnimator::SetModel called from a notice handler; ignored"));
}

// A template naming a skeleton file that is not there is refused at its "skeleton" field, and
// the file is named as data files are, never by the machine's path.
TEST(AnimatorData, MissingSkeletonIsReportedAtItsField) {
    engine::World world;
    engine::PhysicsWorld2D physics{world};
    engine::WorldData data{world, physics.Layers(), engine::AssetFiles(EIGHTLANES_SOURCE_ASSETS)};
    data.Files().AddInline("templates/ghostly.json", R"({"name": "Ghost", "components": [
        {"type": "SkeletonAnimator", "skeleton": "ghost", "animation": "walk"}]})");
    EXPECT_EQ(data.Templates().Load("ghostly.json"), nullptr);
    EXPECT_THAT(data.Templates().LastErrors().Messages(),
                ElementsAre("assets/templates/ghostly.json: /components/0/skeleton: missing "
                            "skeleton file \"assets/skeletons/ghost.json\""));
}

}  // namespace
