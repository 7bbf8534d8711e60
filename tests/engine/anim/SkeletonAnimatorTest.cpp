/*
 * Drives a SkeletonAnimator over the probe skeleton and checks the bones, notices and geometry
 * that come out of it. The first tests step a whole World, so time scale, scene placement, the
 * pose hook and model swaps act within ordinary frames. The later ones put two animators through
 * the same ScriptedSkeleton script, one posing its bones at every step and one on demand, and
 * compare their numbers with exact equality. That comparison means something only while both get
 * the same calls in the same order around Step.
 */
#include <algorithm>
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
    // A step advances game time by 1/60 s at time scale 1, so frame counts translate into clip
    // times: 30 frames are 0.5 s, 15 frames are 0.25 s.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            world.Step();
        }
    }

    // Members are initialised in the order they are declared, and each needs the one before it:
    // the node is created in the world, the animator is added to the node. Reordering them would
    // read a member that is not set yet.
    engine::World world;
    engine::SceneObject* node = world.CreateObject("Skeleton");
    SkeletonAnimator* animator = node->AddComponent<SkeletonAnimator>(anim_test::LoadProbe());
};

// The attack lasts 0.5 s, which is 30 steps, so its completion has to arrive while frame 30 runs
// and not one frame later. The handler stamps the notice with the world's own frame counter to pin
// that down.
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

    // At half speed 60 frames add 60 x 1/60 x 0.5 = 0.5 s, half of the walk's loop.
    animator->Tracks()->Play(0, "walk", true);
    world.Time().SetTimeScale(0.5f);
    Frames(60);
    EXPECT_NEAR(animator->Tracks()->Current(0)->TrackTime(), 0.5, 1e-5);
}

TEST_F(Animator, GameTimeScaleZeroFreezesThePose) {
    animator->Tracks()->Play(0, "walk", true);
    Frames(15);
    // The 15 frames have brought the walk to 0.25 s. The hundred frames at scale 0 must add
    // nothing, so the rotation is compared exactly: even a tiny drift would show.
    const float hip = animator->Pose()->BoneByName("hip")->Rotation();
    world.Time().SetTimeScale(0.0f);
    Frames(100);
    EXPECT_NEAR(animator->Tracks()->Current(0)->TrackTime(), 0.25, 1e-5);
    EXPECT_EQ(animator->Pose()->BoneByName("hip")->Rotation(), hip);
}

// At rest the hand is at (1, 1.5): the arm starts at hip (0, 1) + (1, 0) and its 90 degree turn
// sends the hand's 0.5 upwards. Mirroring the node gives (-1, 1.5), and the parent's (3, 2) makes
// that (2, 3.5).
TEST_F(Animator, BonesFollowTheSceneObjectsWorldPlacement) {
    engine::SceneObject* parent = world.CreateObject("Unit");
    node->SetParent(parent, false);
    parent->SetLocalPosition({3, 2, 0});
    node->SetLocalScale({-1, 1, 1});  // facing the other way
    Frames(1);
    const Vec2 hand = animator->Pose()->BoneByName("hand")->WorldPosition();
    EXPECT_NEAR(hand.x, 2.0f, 1e-5f);
    EXPECT_NEAR(hand.y, 3.5f, 1e-5f);

    // Unmirrored again, a quarter turn of the parent takes (1, 1.5) to (-1.5, 1) before its
    // position (3, 2) is added, which gives (1.5, 3).
    node->SetLocalScale({1, 1, 1});
    parent->SetLocalEulerAngles({0, 0, 90});
    Frames(1);
    const Vec2 turned = animator->Pose()->BoneByName("hand")->WorldPosition();
    EXPECT_NEAR(turned.x, 3.0f - 1.5f, 1e-5f);
    EXPECT_NEAR(turned.y, 2.0f + 1.0f, 1e-5f);
}

TEST_F(Animator, PoseHookOverridesTheAnimationBeforeWorldTransforms) {
    // The hook runs after the tracks have written the pose and before world transforms are
    // computed, so its value wins and also reaches the child bones. With the arm flat, the hand's
    // x is the arm's 1 plus its own 0.5; an arm still pointing up would leave it at 1.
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
    // The fx slot shows nothing at rest and so gets no range. The part closed by the arm holds
    // back and arm, and the one after it holds front alone.
    EXPECT_EQ(geometry.Parts()[0].slotRangeCount, 2u);
    EXPECT_EQ(geometry.Parts()[1].slotRangeCount, 1u);
}

TEST_F(Animator, WithoutAModelItDoesNothing) {
    // Without a model Pose() and Tracks() are both null, so callers have to test them before use.
    // Stepping and building geometry must still work and leave the geometry empty.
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
    // The sink is shared by the whole program and captures this vector by reference, so the
    // previous sink has to be put back before the vector goes out of scope.
    std::vector<std::string> warnings;
    auto previous = engine::Log::SetSink(
        [&](const engine::Log::Entry& entry) { warnings.push_back(entry.message); });
    const auto subscription =
        animator->Subscribe([this](const TrackNotice&) { animator->SetModel(nullptr); });
    // One frame does not reach the walk's first cue at 0.25 s, so cues add no further calls of the
    // handler to the single warning expected below.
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
    // The template's text is registered under its path in the asset folder, so the test needs no
    // template file on disk. Load then takes the name without the "templates/" prefix.
    data.Files().AddInline("templates/ghostly.json", R"({"name": "Ghost", "components": [
        {"type": "SkeletonAnimator", "skeleton": "ghost", "animation": "walk"}]})");
    EXPECT_EQ(data.Templates().Load("ghostly.json"), nullptr);
    EXPECT_THAT(data.Templates().LastErrors().Messages(),
                ElementsAre("assets/templates/ghostly.json: /components/0/skeleton: missing "
                            "skeleton file \"assets/skeletons/ghost.json\""));
}

}  // namespace

// --- Bones on demand

namespace {

// Every number of every bone: local placement and world transform.
std::vector<float> BoneNumbers(const engine::SkeletonPose& pose) {
    // Eleven floats per bone, in bone order, so equal positions in two results mean the same value
    // of the same bone. Callers compare the vectors with ==, without any tolerance.
    std::vector<float> out;
    for (int i = 0; i < pose.BoneCount(); ++i) {
        const engine::Bone& bone = pose.BoneAt(i);
        const engine::Affine2& world = bone.World();
        out.insert(out.end(), {bone.Position().x, bone.Position().y, bone.Rotation(),
                               bone.Scale().x, bone.Scale().y, world.origin.x, world.origin.y,
                               world.axisX.x, world.axisX.y, world.axisY.x, world.axisY.y});
    }
    return out;
}

// A skeleton is placed again only after a move above it: every kind of move must reach it.
struct PlacementMove {
    const char* what;
    // A plain function pointer is enough because the moves capture nothing. Each gets all four
    // objects and leaves the ones it does not touch unnamed.
    void (*move)(engine::SceneObject& lane, engine::SceneObject& unit, engine::SceneObject& node,
                 engine::SceneObject& elsewhere);
};

// GoogleTest finds this overload through the argument's namespace and prints the description when
// a case fails; otherwise it would print the struct's raw bytes.
void PrintTo(const PlacementMove& move, std::ostream* out) { *out << move.what; }

class AnimatorPlacement : public testing::TestWithParam<PlacementMove> {};

TEST_P(AnimatorPlacement, ALongLivedAnimatorStandsWhereAFreshOneStands) {
    engine::World world;
    engine::SceneObject* lane = world.CreateObject("Lane");
    engine::SceneObject* unit = world.CreateObject("Unit");
    engine::SceneObject* node = world.CreateObject("Skeleton");
    engine::SceneObject* elsewhere = world.CreateObject("Elsewhere");
    unit->SetParent(lane, false);
    node->SetParent(unit, false);
    // The lane and the other parent stand at different places, so a placement kept from the old
    // chain can be told from the right one.
    lane->SetLocalPosition({1, 1, 0});
    elsewhere->SetLocalPosition({-4, 2, 0});
    auto* animator = node->AddComponent<SkeletonAnimator>(anim_test::LoadProbe());
    // These steps let the animator take up its placement under the old chain, so that it holds
    // something out of date if a move fails to reach it.
    for (int i = 0; i < 3; ++i) {
        world.Step();
    }

    GetParam().move(*lane, *unit, *node, *elsewhere);
    // The second animator joins the same node after the move and has never seen the old placement.
    // Neither plays an animation, so their bones can differ only through placement.
    auto* fresh = node->AddComponent<SkeletonAnimator>(anim_test::LoadProbe());
    world.Step();
    const std::vector<float> expected = BoneNumbers(*fresh->Pose());
    EXPECT_EQ(BoneNumbers(*animator->Pose()), expected);
    // A step in which nothing moved must keep the placement as it is, neither dropping it nor
    // applying it twice.
    world.Step();
    EXPECT_EQ(BoneNumbers(*animator->Pose()), expected) << "after a frame without moves";
}

INSTANTIATE_TEST_SUITE_P(
    Moves, AnimatorPlacement,
    testing::Values(
        PlacementMove{"nothing moves", [](auto&, auto&, auto&, auto&) {}},
        PlacementMove{"the node moves",
                      [](auto&, auto&, auto& node, auto&) { node.SetLocalPosition({2, 0, 0}); }},
        PlacementMove{"the node turns mirrored",
                      [](auto&, auto&, auto& node, auto&) { node.SetLocalScale({-1, 1, 1}); }},
        PlacementMove{"the parent turns",
                      [](auto&, auto& unit, auto&, auto&) { unit.SetLocalEulerAngles({0, 0, 90}); }},
        PlacementMove{"the grandparent moves in the world",
                      [](auto& lane, auto&, auto&, auto&) { lane.SetWorldPosition({0, 5, 0}); }},
        PlacementMove{"the grandparent grows",
                      [](auto& lane, auto&, auto&, auto&) { lane.SetLocalScale({2, 2, 1}); }},
        PlacementMove{"the node changes parent",
                      [](auto&, auto&, auto& node, auto& elsewhere) {
                          node.SetParent(&elsewhere, false);
                      }},
        PlacementMove{"the parent becomes a root",
                      [](auto&, auto& unit, auto&, auto&) { unit.SetParent(nullptr, false); }}),
    [](const testing::TestParamInfo<PlacementMove>& param) {
        // GoogleTest accepts only letters, digits and underscores in case names, so "the node
        // moves" becomes "the_node_moves".
        std::string name = param.param.what;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

// One skeleton played through a script of track calls and moves, some made between a step and
// the next read of the bones (where posing late could pick up what came after the step).
struct ScriptedSkeleton {
    ScriptedSkeleton(engine::World& world, bool onDemand) {
        node = world.CreateObject("Skeleton");
        animator = node->AddComponent<SkeletonAnimator>(anim_test::LoadProbe());
        animator->SetBonesOnDemand(onDemand);
    }

    // Changes made here are seen by the step of the same frame. They cover a first play, a second
    // track that mixes in over 0.25 s, the clearing of that track and a play on a third one.
    void BeforeStep(int frame) {
        engine::AnimationTracks& tracks = *animator->Tracks();
        if (frame == 0) {
            tracks.Play(0, "walk", true);
        } else if (frame == 25) {
            tracks.Play(1, "lean", true)->SetMixDuration(0.25f);
        } else if (frame == 50) {
            tracks.ClearTrack(1);
        } else if (frame == 70) {
            tracks.Play(2, "reach", false);
        }
    }

    // Changes made here come after the step and before the bones are read. A deferred pose must
    // still show what an eager one shows, whether the change is to the node's placement, the
    // tracks or the pose itself.
    void AfterStep(int frame) {
        engine::AnimationTracks& tracks = *animator->Tracks();
        engine::SkeletonPose& pose = *animator->Pose();
        if (frame == 10) {
            node->SetLocalPosition({0.5f, -0.25f, 0});
            node->SetLocalEulerAngles({0, 0, 30});
        } else if (frame == 20) {
            tracks.Play(0, "attack", false)->SetMixDuration(0.2f);
        } else if (frame == 30) {
            pose.SetMirrored(true);
        } else if (frame == 32) {
            // Replaces the attack while it still fades in over the walk.
            tracks.Play(0, "walk", true)->SetMixDuration(0.3f);
        } else if (frame == 60) {
            // What game code does after a skin change.
            pose.UseSkin("Skin2");
            pose.ResetSlots();
            tracks.Apply();
        } else if (frame == 61) {
            node->SetLocalScale({2, 1, 1});
            pose.ComputeWorld();
        }
    }

    engine::SceneObject* node = nullptr;
    SkeletonAnimator* animator = nullptr;
};

struct ReadCase {
    const char* what;
    // A value above 0 takes the last frame of each group: 7 reads frames 6, 13 and so on up to 83,
    // and 90 reads only frame 89. With 0 the frame list decides.
    int every;                // read the bones every this many frames ...
    std::vector<int> frames;  // ... or on these frames
};

class BonesOnDemand : public testing::TestWithParam<ReadCase> {};

// However rarely the bones are read, a read shows what posing at every step shows.
TEST_P(BonesOnDemand, AReadGivesTheBonesOfPosingEveryStep) {
    const ReadCase& read = GetParam();
    engine::World world;
    ScriptedSkeleton eager(world, false);
    ScriptedSkeleton lazy(world, true);
    constexpr int kFrames = 90;
    int reads = 0;
    for (int frame = 0; frame < kFrames; ++frame) {
        for (ScriptedSkeleton* s : {&eager, &lazy}) {
            s->BeforeStep(frame);
            // The animators are stepped directly and not through the world, so both get the same
            // step length and the script can act right before and after each of them.
            s->animator->Step(1.0f / 60.0f);
            s->AfterStep(frame);
        }
        const bool due = read.every > 0 ? frame % read.every == read.every - 1
                                        : std::find(read.frames.begin(), read.frames.end(),
                                                    frame) != read.frames.end();
        if (!due) {
            // An unread frame must leave the bones deferred, or the case would prove nothing about
            // late posing. Frames 60 and 61 are excused because their script works on the pose
            // directly, with Apply and ComputeWorld.
            EXPECT_TRUE(lazy.animator->Pose()->BonesDeferred() || frame == 60 || frame == 61)
                << "frame " << frame;
            continue;
        }
        ++reads;
        EXPECT_EQ(BoneNumbers(*lazy.animator->Pose()), BoneNumbers(*eager.animator->Pose()))
            << read.what << ", frame " << frame;
    }
    // Fails a case whose schedule never comes due, which would otherwise pass without comparing
    // anything.
    EXPECT_GT(reads, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Reads, BonesOnDemand,
    testing::Values(ReadCase{"every frame", 1, {}}, ReadCase{"every seventh frame", 7, {}},
                    ReadCase{"only the last frame", 90, {}},
                    ReadCase{"right after each change", 0, {10, 11, 20, 21, 30, 32, 33, 60, 61, 70}}),
    [](const testing::TestParamInfo<ReadCase>& param) {
        std::string name = param.param.what;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

std::vector<float> WorldNumbers(const engine::Bone& bone) {
    const engine::Affine2& world = bone.World();
    return {bone.Rotation(),  world.origin.x, world.origin.y, world.axisX.x,
            world.axisX.y,    world.axisY.x,  world.axisY.y};
}

// A reader of one bone poses only its chain, with the very numbers of posing every bone, and
// leaves the rest waiting: the full read after it still matches too.
TEST(BonesOnDemandReads, OneBonePosesItsChainAlone) {
    engine::World world;
    ScriptedSkeleton eager(world, false);
    ScriptedSkeleton lazy(world, true);
    const int hand = lazy.animator->Pose()->Model().BoneIndex("hand");
    for (int frame = 0; frame < 90; ++frame) {
        for (ScriptedSkeleton* s : {&eager, &lazy}) {
            s->BeforeStep(frame);
            s->animator->Step(1.0f / 60.0f);
            s->AfterStep(frame);
        }
        const engine::SkeletonPose& pose = *lazy.animator->Pose();
        // The state is noted before the single-bone read, because PosedBone must not change it:
        // bones that were waiting still wait, and a finished pose stays finished.
        const bool deferred = pose.BonesDeferred();
        EXPECT_EQ(WorldNumbers(pose.PosedBone(hand)), WorldNumbers(eager.animator->Pose()->BoneAt(hand)))
            << "frame " << frame;
        EXPECT_EQ(pose.BonesDeferred(), deferred) << "frame " << frame;
        // Full reads fall on frames 8, 17 and so on up to 89, so eight frames with only
        // single-bone reads lie before each of them.
        if (frame % 9 == 8) {
            EXPECT_EQ(BoneNumbers(pose), BoneNumbers(*eager.animator->Pose())) << "frame " << frame;
        }
    }
}

// A point attachment and a slot's bone are read through the pose, so they see the new frame too.
TEST(BonesOnDemandReads, SlotsAndPointsPoseDeferredBones) {
    engine::World world;
    ScriptedSkeleton eager(world, false);
    ScriptedSkeleton lazy(world, true);
    for (ScriptedSkeleton* s : {&eager, &lazy}) {
        s->BeforeStep(0);
        // Fifteen steps take the walk to 0.25 s without a read in between, so the lazy pose is
        // still waiting when the slot is asked for its bone.
        for (int i = 0; i < 15; ++i) {
            s->animator->Step(1.0f / 60.0f);
        }
    }
    ASSERT_TRUE(lazy.animator->Pose()->BonesDeferred());
    // Going through the slot poses the bones as a side effect, which is why the flag is checked
    // before and after. The transform is copied, so later reads cannot alter it.
    const engine::Affine2 slotBone = lazy.animator->Pose()->SlotAt(1).AttachedBone().World();
    EXPECT_FALSE(lazy.animator->Pose()->BonesDeferred());
    EXPECT_EQ(slotBone.origin.x, eager.animator->Pose()->SlotAt(1).AttachedBone().World().origin.x);
    EXPECT_EQ(slotBone.axisX.y, eager.animator->Pose()->SlotAt(1).AttachedBone().World().axisX.y);
    EXPECT_EQ(BoneNumbers(*lazy.animator->Pose()), BoneNumbers(*eager.animator->Pose()));
}

}  // namespace

namespace {

struct SoleFinding {
    std::string animation;  // empty for none
    float time = 0.0f;
    bool loops = false;
    bool operator==(const SoleFinding&) const = default;
};

// When there is no sole animation a fresh value is returned, so whatever the call left in time and
// loops takes no part in the comparison.
SoleFinding SoleOf(const SkeletonAnimator& animator) {
    SoleFinding found;
    const engine::KeyframeAnimation* sole = animator.SoleAnimation(found.time, found.loops);
    if (sole == nullptr) {
        return {};
    }
    found.animation = sole->Name();
    return found;
}

// A step that defers its bones finds the sole animation as it applies the tracks; one that
// poses them walks the tracks after. Through plays, blends, a second track and a skin change
// both find the same, frame by frame, and what they find is the sole animation indeed.
TEST(SoleAnimation, DeferringStepsFindWhatPosingStepsFind) {
    engine::World world;
    ScriptedSkeleton eager(world, false);
    ScriptedSkeleton lazy(world, true);
    std::vector<SoleFinding> found;
    for (int frame = 0; frame < 90; ++frame) {
        for (ScriptedSkeleton* s : {&eager, &lazy}) {
            s->BeforeStep(frame);
            s->animator->Step(1.0f / 60.0f);
        }
        // Both are asked before AfterStep runs, so the answer belongs to the step just made and
        // not to the changes the script makes next.
        const SoleFinding expected = SoleOf(*eager.animator);
        EXPECT_EQ(SoleOf(*lazy.animator), expected) << "frame " << frame;
        found.push_back(expected);
        for (ScriptedSkeleton* s : {&eager, &lazy}) {
            s->AfterStep(frame);
        }
    }
    // Frame 5 is the sixth step, so the walk is at 6/60 = 0.1 s. The attack is played after step
    // 20, which makes frame 21 the first blended one, and the lean joins on its own track at frame
    // 25.
    EXPECT_EQ(found[5].animation, "walk");
    EXPECT_NEAR(found[5].time, 6.0f / 60.0f, 1e-6f);
    EXPECT_TRUE(found[5].loops);
    EXPECT_EQ(found[21].animation, "") << "the attack blends in over the walk";
    EXPECT_EQ(found[26].animation, "") << "two tracks play";
}

}  // namespace
