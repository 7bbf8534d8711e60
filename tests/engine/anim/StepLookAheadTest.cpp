#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ProbeSkeleton.h"
#include "engine/anim/SkeletonAnimator.h"
#include "engine/anim/SkeletonSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace {

using engine::SkeletonAnimator;
using engine::TrackNotice;

// A crowd of probe skeletons that comes and goes between frames, with everything it heard and
// where its bones stood, to compare a world that looks ahead with one that does not.
class ChurningCrowd {
public:
    explicit ChurningCrowd(bool lookingAhead) {
        if (lookingAhead) {
            skeletons_ =
                std::make_unique<engine::SkeletonSystem>(world_, anim_test::FixturePath(""));
        }
    }

    // Frame by frame: skeletons join, some leave (the ones the look-ahead remembers from the
    // frame before among them), the whole crowd leaves once, and the others play on.
    void Run(int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            if (frame % 9 == 0) {
                Add(frame % 2 == 0 ? 6 : 3, frame);
            }
            if (frame % 7 == 3) {
                RemoveEvery(3);
            }
            if (frame == 40) {
                RemoveEvery(1);
            }
            world_.Step();
            if (skeletons_ != nullptr) {
                EXPECT_EQ(skeletons_->LookAhead().StepsThisFrame(), live_.size()) << frame;
            }
            heard_.push_back("frame");
        }
        for (SkeletonAnimator* animator : live_) {
            const engine::SkeletonPose& pose = *animator->Pose();
            for (int i = 0; i < pose.BoneCount(); ++i) {
                const engine::Affine2& at = pose.BoneAt(i).World();
                bones_.insert(bones_.end(), {at.origin.x, at.origin.y, at.axisX.x, at.axisY.y});
            }
        }
    }

    const std::vector<std::string>& Heard() const { return heard_; }
    const std::vector<float>& Bones() const { return bones_; }

private:
    void Add(int count, int frame) {
        for (int i = 0; i < count; ++i) {
            engine::SceneObject* node = world_.CreateObject("Skeleton");
            node->SetLocalPosition({0.25f * static_cast<float>(i), 0.0f, 0.0f});
            auto* animator = node->AddComponent<SkeletonAnimator>(anim_test::LoadProbe());
            animator->Tracks()->Play(0, (frame + i) % 3 == 0 ? "attack" : "walk", true);
            const int id = serial_++;
            subscriptions_.push_back(animator->Subscribe([this, id](const TrackNotice& notice) {
                const std::string cue = notice.cue != nullptr ? notice.cue->name : "";
                heard_.push_back(std::to_string(id) + " " +
                                 std::to_string(static_cast<int>(notice.kind)) + " " +
                                 notice.entry->AnimationName() + " " + cue);
            }));
            live_.push_back(animator);
            nodes_.push_back(node);
        }
    }

    void RemoveEvery(size_t nth) {
        for (size_t i = live_.size(); i-- > 0;) {
            if (i % nth == 0) {
                world_.Destroy(nodes_[i]);
                live_.erase(live_.begin() + static_cast<std::ptrdiff_t>(i));
                nodes_.erase(nodes_.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
    }

    engine::World world_;
    std::unique_ptr<engine::SkeletonSystem> skeletons_;
    std::vector<SkeletonAnimator*> live_;
    std::vector<engine::SceneObject*> nodes_;
    std::vector<engine::TrackSubscription> subscriptions_;
    std::vector<std::string> heard_;
    std::vector<float> bones_;
    int serial_ = 0;
};

// Asking early for the memory of later steps, some of them gone since, changes nothing a step
// does: the same notices in the same frames and the same bones.
TEST(StepLookAhead, AChurningCrowdStepsAsWithoutIt) {
    ChurningCrowd plain(false);
    ChurningCrowd lookingAhead(true);
    plain.Run(60);
    lookingAhead.Run(60);
    EXPECT_EQ(lookingAhead.Heard(), plain.Heard());
    EXPECT_EQ(lookingAhead.Bones(), plain.Bones());
    EXPECT_FALSE(plain.Bones().empty());
}

}  // namespace
