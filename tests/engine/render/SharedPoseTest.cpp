#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/anim/SkeletonLibrary.h"
#include "engine/anim/TrackSubscription.h"
#include "engine/scene/Behaviour.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/SkeletonPoseCache.h"
#include "engine/render/OrthoView.h"
#include "support/SkeletonCrowd.h"

namespace {

using engine::DrawList;
using engine::PackedColor;
using engine::Vec2;

constexpr int kCrowd = 300;
constexpr int kFrames = 20;

struct DrawnVertex {
    Vec2 position;
    PackedColor color;
    bool operator==(const DrawnVertex&) const = default;
};

// The drawn triangles of every item, back to front, each vertex as its index names it.
std::vector<std::vector<DrawnVertex>> Triangles(const DrawList& list) {
    std::vector<std::vector<DrawnVertex>> items;
    for (size_t i = 0; i < list.Size(); ++i) {
        const engine::DrawItem& item = list.At(i);
        std::vector<DrawnVertex>& out = items.emplace_back();
        for (uint32_t k = 0; k < item.indexCount; ++k) {
            const uint32_t v = item.firstVertex + list.Indices()[item.firstIndex + k];
            out.push_back({list.Vertices()[v].position, list.Vertices()[v].color});
        }
    }
    return items;
}

bool Outside(const std::vector<DrawnVertex>& triangles, const engine::Bounds2& view) {
    for (const DrawnVertex& v : triangles) {
        if (view.Contains(v.position)) {
            return false;
        }
    }
    return true;
}

struct DrawnCrowd {
    DrawnCrowd(bool sharing, bool culling) : crowd(&backend, kCrowd, sharing, culling) {
        for (int i = 0; i < kFrames; ++i) {
            crowd.World().Step();
        }
    }
    engine::NullRenderBackend backend;
    test_support::SkeletonCrowd crowd;
};

TEST(SharedPoseTest, SharedPosesDrawTheVerticesEachSkeletonDrawsAlone) {
    DrawnCrowd plain(false, false);
    DrawnCrowd shared(true, false);
    // Kept poses: at most one per walk frame the run went through, mirrored or not; never
    // one per skeleton.
    constexpr size_t kWalkFrames = test_support::SkeletonCrowd::kStaggerFrames + kFrames + 1;
    EXPECT_GT(shared.crowd.Render().SharedPoses().PoseCount(), 0u);
    EXPECT_LE(shared.crowd.Render().SharedPoses().PoseCount(), 2 * kWalkFrames);
    EXPECT_EQ(plain.crowd.Render().SharedPoses().PoseCount(), 0u);
    const auto expected = Triangles(plain.backend.LastList());
    const auto drawn = Triangles(shared.backend.LastList());
    ASSERT_EQ(drawn.size(), expected.size());
    for (size_t i = 0; i < drawn.size(); ++i) {
        EXPECT_TRUE(drawn[i] == expected[i]) << "item " << i;
    }
}

// Game code changing a skeleton's colours or attachments between frames (a hit flash, a fade,
// a dropped part) makes it draw its own pose from that frame on, and share again once its look
// is back: the picture stays the one each skeleton draws alone.
TEST(SharedPoseTest, LooksChangedBetweenFramesDrawAsEachSkeletonAlone) {
    engine::NullRenderBackend plainBackend;
    engine::NullRenderBackend sharedBackend;
    test_support::SkeletonCrowd plain(&plainBackend, kCrowd, false, false);
    test_support::SkeletonCrowd shared(&sharedBackend, kCrowd, true, false);
    const auto change = [](test_support::SkeletonCrowd& crowd, bool back) {
        for (int i = 0; i < crowd.Count(); i += 3) {
            engine::SkeletonPose& pose = *crowd.Animator(i).Pose();
            engine::Slot& shirt = *pose.SlotByName("shirt");
            switch (i % 9) {
                case 0:
                    shirt.SetTint(back ? shirt.Setup().color : engine::Color{1, 0.2f, 0.2f, 1});
                    break;
                case 3:
                    pose.SetTint(back ? engine::Color::White() : engine::Color{1, 1, 1, 0.5f});
                    break;
                default:
                    pose.ShowAttachment("skull", back ? "skull" : "");
                    break;
            }
        }
    };
    const auto expectSamePicture = [&](const char* when) {
        const auto expected = Triangles(plainBackend.LastList());
        const auto drawn = Triangles(sharedBackend.LastList());
        ASSERT_EQ(drawn.size(), expected.size()) << when;
        for (size_t i = 0; i < drawn.size(); ++i) {
            EXPECT_TRUE(drawn[i] == expected[i]) << when << ", item " << i;
        }
    };
    // Three stretches that together stay inside the walk's first loop.
    constexpr int kStretch = 15;
    for (int frame = 0; frame < 3 * kStretch; ++frame) {
        if (frame == kStretch || frame == 2 * kStretch) {
            change(plain, frame == 2 * kStretch);
            change(shared, frame == 2 * kStretch);
        }
        plain.World().Step();
        shared.World().Step();
        if (frame % kStretch == 0 || frame % kStretch == kStretch - 1) {
            expectSamePicture(frame < kStretch       ? "before"
                              : frame < 2 * kStretch ? "changed"
                                                     : "back");
        }
    }
}

// Starts its skeleton over on the attack in its own tick, after the animator's step of that
// frame and before the frame is drawn, as an effect restarting its animation does.
class StrikeStarter : public engine::Behaviour {
public:
    explicit StrikeStarter(int frame) : frame_(frame) {}

protected:
    void Tick() override {
        if (--frame_ == 0) {
            engine::AnimationTracks* tracks =
                Owner()->FindComponent<engine::SkeletonAnimator>()->Tracks();
            tracks->ClearTrack(0);
            tracks->Play(0, "attack1", false);
        }
    }

private:
    int frame_;
};

// The picture of that frame still shows the walk the step posed, shared or not; the attack
// shows from the next step on.
TEST(SharedPoseTest, AnAnimationStartedAfterTheStepDrawsWhatTheStepPosed) {
    engine::NullRenderBackend plainBackend;
    engine::NullRenderBackend sharedBackend;
    test_support::SkeletonCrowd plain(&plainBackend, kCrowd, false, false);
    test_support::SkeletonCrowd shared(&sharedBackend, kCrowd, true, false);
    for (test_support::SkeletonCrowd* crowd : {&plain, &shared}) {
        for (int i = 0; i < crowd->Count(); ++i) {
            crowd->Animator(i).Owner()->AddComponent<StrikeStarter>(3 + i % 4);
        }
    }
    for (int frame = 0; frame < kFrames; ++frame) {
        plain.World().Step();
        shared.World().Step();
        const auto expected = Triangles(plainBackend.LastList());
        const auto drawn = Triangles(sharedBackend.LastList());
        ASSERT_EQ(drawn.size(), expected.size()) << "frame " << frame;
        for (size_t i = 0; i < drawn.size(); ++i) {
            EXPECT_TRUE(drawn[i] == expected[i]) << "frame " << frame << ", item " << i;
        }
    }
}

// Culling leaves out exactly the skeletons drawn wholly outside the view, and keeps the order
// of the rest.
TEST(SharedPoseTest, CullingDropsOnlySkeletonsOutsideTheView) {
    DrawnCrowd whole(true, false);
    DrawnCrowd culled(true, true);
    const engine::Bounds2 view = whole.backend.LastList().View().VisibleWorld();
    const auto all = Triangles(whole.backend.LastList());
    const auto kept = Triangles(culled.backend.LastList());
    std::vector<std::vector<DrawnVertex>> inside;
    for (const auto& item : all) {
        if (!Outside(item, view)) {
            inside.push_back(item);
        }
    }
    EXPECT_LT(inside.size(), all.size()) << "some of the crowd should stand outside the view";
    ASSERT_EQ(kept.size(), inside.size());
    for (size_t i = 0; i < kept.size(); ++i) {
        EXPECT_TRUE(kept[i] == inside[i]) << "item " << i;
    }
}

}  // namespace

namespace {

// A skeleton standing outside the view is not drawn, yet its animation runs on: its attack
// reaches the attack point at the same frame as one in view.
TEST(SharedPoseTest, CulledSkeletonsStillAnimateAndHearTheirCues) {
    engine::NullRenderBackend backend;
    test_support::SkeletonCrowd crowd(&backend, 0, true, true);
    engine::SkeletonLibrary library;
    std::string error;
    const auto model = library.Get("zombie1", error);
    ASSERT_NE(model, nullptr) << error;
    std::vector<int> cueFrames[2];
    std::vector<engine::TrackSubscription> subscriptions;
    const float places[2] = {0.0f, 40.0f};  // in view, far outside it
    for (int i = 0; i < 2; ++i) {
        engine::SceneObject* zombie = crowd.World().CreateObject("Zombie");
        zombie->SetLocalPosition({places[i], 0, 0});
        auto* animator = zombie->AddComponent<engine::SkeletonAnimator>(model);
        zombie->AddComponent<engine::MeshDrawable>();
        zombie->AddComponent<engine::SkeletonMesh>();
        animator->Tracks()->Play(0, "attack1", false);
        subscriptions.push_back(animator->Subscribe([&, i](const engine::TrackNotice& notice) {
            if (notice.kind == engine::TrackNotice::Kind::CUE) {
                cueFrames[i].push_back(static_cast<int>(crowd.World().Time().FrameCount()));
            }
        }));
    }
    for (int frame = 0; frame < 60; ++frame) {
        crowd.World().Step();
        EXPECT_EQ(backend.LastList().Size(), 1u) << "only the skeleton in view is drawn";
    }
    ASSERT_EQ(cueFrames[0].size(), 1u);
    EXPECT_EQ(cueFrames[1], cueFrames[0]);
}

}  // namespace

namespace {

// The vertices drawn for `drawable` in the last list, or none when it was not drawn.
std::vector<DrawnVertex> DrawnFor(const DrawList& list, const engine::Drawable* drawable) {
    const auto all = Triangles(list);
    for (size_t i = 0; i < list.Size(); ++i) {
        if (list.At(i).source == drawable) {
            return all[i];
        }
    }
    return {};
}

// A room too small for every pose the crowd shows gives the place of poses nobody stood in
// for a while to the poses that come next, and skeletons whose new pose finds no place draw
// their own: the picture stays the one each skeleton draws alone, over more than a loop.
TEST(SharedPoseTest, AFullRoomReusesIdlePosesAndStillDrawsThePlainPicture) {
    constexpr int kFew = 4;
    constexpr size_t kBudget = 40;  // fewer than the walk's frames
    constexpr int kLongRun = 200;   // over two loops of the walk
    engine::NullRenderBackend plainBackend;
    engine::NullRenderBackend sharedBackend;
    test_support::SkeletonCrowd plain(&plainBackend, kFew, false, false);
    test_support::SkeletonCrowd shared(&sharedBackend, kFew, true, false);
    shared.Render().SharedPoses().SetBudget(kBudget);
    for (int frame = 0; frame < kLongRun; ++frame) {
        plain.World().Step();
        shared.World().Step();
        ASSERT_LE(shared.Render().SharedPoses().PoseCount(), kBudget);
        ASSERT_EQ(Triangles(sharedBackend.LastList()), Triangles(plainBackend.LastList()))
            << "frame " << frame;
    }
    // One model may hold half the budget, the rest staying for models seen later.
    EXPECT_EQ(shared.Render().SharedPoses().PoseCount(), kBudget / 2) << "the room filled";
}

// A skeleton whose mesh stops keeps showing the pose it last drew, though the shared pose it
// stood in is let go and its place rebuilt for other poses while the crowd walks on.
TEST(SharedPoseTest, AStoppedMeshKeepsShowingItsLastPose) {
    engine::NullRenderBackend backend;
    test_support::SkeletonCrowd crowd(&backend, 40, true, false);
    crowd.Render().SharedPoses().SetBudget(30);
    for (int i = 0; i < 3; ++i) {
        crowd.World().Step();
    }
    engine::SceneObject* stopped = crowd.Animator(0).Owner();
    const auto* drawable = stopped->FindComponent<engine::MeshDrawable>();
    const auto before = DrawnFor(backend.LastList(), drawable);
    ASSERT_FALSE(before.empty());
    stopped->FindComponent<engine::SkeletonMesh>()->SetEnabled(false);
    for (int i = 0; i < 2 * static_cast<int>(engine::SkeletonPoseCache::kIdleFrames); ++i) {
        crowd.World().Step();
    }
    EXPECT_EQ(DrawnFor(backend.LastList(), drawable), before);
}

}  // namespace

namespace {

// Walking zombie2 skeletons added to a crowd after its zombie1 skeletons, so their model is
// seen second; the same in both crowds, so the pictures can be compared.
std::vector<engine::MeshDrawable*> AddSecondKind(test_support::SkeletonCrowd& crowd, int count) {
    engine::SkeletonLibrary library;
    std::string error;
    const auto model = library.Get("zombie2", error);
    EXPECT_NE(model, nullptr) << error;
    std::vector<engine::MeshDrawable*> meshes;
    for (int i = 0; model != nullptr && i < count; ++i) {
        engine::SceneObject* zombie = crowd.World().CreateObject("Zombie2");
        zombie->SetLocalPosition({-6.0f + 1.5f * static_cast<float>(i), -1.0f, 0.0f});
        auto* animator = zombie->AddComponent<engine::SkeletonAnimator>(model);
        animator->Tracks()->Play(0, "walk1", true);
        meshes.push_back(zombie->AddComponent<engine::MeshDrawable>());
        zombie->AddComponent<engine::SkeletonMesh>();
    }
    return meshes;
}

// The first model's poses fill no more than its share of a small budget: a model seen later
// still gets places, its skeletons draw shared poses, and the picture stays the plain one.
TEST(SharedPoseTest, AModelSeenLaterStillSharesWhenTheFirstCouldFillTheBudget) {
    constexpr size_t kBudget = 40;  // fewer than zombie1's walk frames alone
    constexpr int kSecond = 6;
    engine::NullRenderBackend plainBackend;
    engine::NullRenderBackend sharedBackend;
    test_support::SkeletonCrowd plain(&plainBackend, kCrowd, false, false);
    test_support::SkeletonCrowd shared(&sharedBackend, kCrowd, true, false);
    shared.Render().SharedPoses().SetBudget(kBudget);
    plain.World().Step();
    shared.World().Step();
    AddSecondKind(plain, kSecond);
    const auto second = AddSecondKind(shared, kSecond);
    for (int frame = 0; frame < kFrames; ++frame) {
        plain.World().Step();
        shared.World().Step();
        ASSERT_EQ(Triangles(sharedBackend.LastList()), Triangles(plainBackend.LastList()))
            << "frame " << frame;
    }
    for (const engine::MeshDrawable* mesh : second) {
        EXPECT_TRUE(shared.Render().SharedPoses().Holds(mesh->Posed()))
            << "a skeleton of the second model draws a shared pose";
    }
}

}  // namespace
