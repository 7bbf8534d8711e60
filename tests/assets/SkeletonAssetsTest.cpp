#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/AnimationTracks.h"
#include "engine/anim/SkeletonGeometry.h"
#include "engine/anim/SkeletonLibrary.h"
#include "engine/anim/SkeletonPose.h"
#include "engine/math/Bounds2.h"

namespace {

// What the game relies on in each shipped skeleton. A new file under assets/skeletons needs
// its row here, so nothing ships unchecked.
struct ShippedSkeleton {
    const char* name;
    std::vector<std::string> animations;
    std::vector<std::pair<std::string, std::string>> cues;  // animation, cue
    std::vector<std::string> bones;
    std::vector<std::string> skins;
    // A unit stands about one unit tall on its origin, faces left (its "off_fire" point is in
    // front of it) and ends this animation lying on the ground. Null for an effect, which is
    // drawn around the point it is placed at and has no ground of its own.
    const char* lyingAfter;
};

void PrintTo(const ShippedSkeleton& s, std::ostream* os) {
    *os << s.name;
}

const std::vector<ShippedSkeleton> kShipped = {
    {"zombie1",
     {"idle1", "walk1", "attack1", "death1"},
     {{"attack1", "attack_point"}},
     {"off_fire", "ref_overhead", "ref_chest", "ref_origin"},
     {"default", "Skin2"},
     "death1"},
    // Every profile's animation is checked against the effect pool's table in the effect tests.
    {"special_effect", {"empty", "crush_dground"}, {}, {"ground"}, {"default"}, nullptr},
};

std::filesystem::path Folder() {
    return engine::SkeletonLibrary::DefaultFolder();
}

// The box around everything drawn after `animation` played for `seconds` (none: setup pose).
engine::Bounds2 DrawnBox(const std::shared_ptr<const engine::SkeletonModel>& model,
                         const char* animation = nullptr, float seconds = 0.0f) {
    engine::SkeletonPose pose(model);
    engine::AnimationTracks tracks(pose);
    if (animation != nullptr) {
        tracks.Play(0, animation, false);
        tracks.Advance(seconds);
    }
    tracks.Apply();
    pose.ComputeWorld();
    engine::SkeletonGeometry geometry;
    geometry.Build(pose);
    engine::Bounds2 box;
    for (const auto& v : geometry.Vertices()) {
        box.Enclose(v.position);
    }
    return box;
}

class ShippedSkeletonTable : public testing::TestWithParam<ShippedSkeleton> {
protected:
    void SetUp() override {
        std::string error;
        model = library.Get(GetParam().name, error);
        ASSERT_NE(model, nullptr) << error;
    }

    engine::SkeletonLibrary library{Folder()};
    std::shared_ptr<const engine::SkeletonModel> model;
};

TEST_P(ShippedSkeletonTable, HasWhatTheGameAsksFor) {
    for (const std::string& name : GetParam().animations) {
        EXPECT_NE(model->FindAnimation(name), nullptr) << "animation " << name;
    }
    for (const auto& [animation, cue] : GetParam().cues) {
        const engine::KeyframeAnimation* a = model->FindAnimation(animation);
        ASSERT_NE(a, nullptr) << animation;
        const auto& cues = a->Cues();
        const auto found =
            std::find_if(cues.begin(), cues.end(), [&](const auto& c) { return c.name == cue; });
        ASSERT_NE(found, cues.end()) << animation << " has no " << cue;
        // At 0 a cue fires before anything moved; the strike comes inside the swing.
        EXPECT_GT(found->time, 0.0f) << animation << " " << cue;
        EXPECT_LT(found->time, a->Duration()) << animation << " " << cue;
    }
    for (const std::string& bone : GetParam().bones) {
        EXPECT_GE(model->BoneIndex(bone), 0) << "bone " << bone;
    }
    for (const std::string& skin : GetParam().skins) {
        EXPECT_GE(model->SkinIndex(skin), 0) << "skin " << skin;
    }
}

// The rows that are units: they stand on the ground, so their shapes are checked too.
class ShippedUnitSkeletonTable : public ShippedSkeletonTable {};

std::vector<ShippedSkeleton> UnitRows() {
    std::vector<ShippedSkeleton> units;
    for (const ShippedSkeleton& s : kShipped) {
        if (s.lyingAfter != nullptr) {
            units.push_back(s);
        }
    }
    return units;
}

TEST_P(ShippedUnitSkeletonTable, StandsFacesLeftAndFallsDown) {
    const engine::Bounds2 standing = DrawnBox(model);
    EXPECT_NEAR(standing.min.y, 0.0f, 0.05f) << "feet on the origin";
    EXPECT_GT(standing.max.y, 0.85f);
    EXPECT_LT(standing.max.y, 1.15f);

    engine::SkeletonPose pose(model);
    pose.ComputeWorld();
    engine::Vec2 front;
    float rotation = 0.0f;
    ASSERT_TRUE(pose.PointInWorld("off_fire", front, rotation));
    EXPECT_LT(front.x, standing.min.x + 0.25f * (standing.max.x - standing.min.x))
        << "the strike point leads, on the left";

    const char* fall = GetParam().lyingAfter;
    const engine::Bounds2 lying = DrawnBox(model, fall, model->FindAnimation(fall)->Duration());
    EXPECT_LT(lying.max.y, 0.5f) << fall << " ends on the ground";
    EXPECT_GT(lying.min.y, -0.05f) << fall << " does not sink into it";
    EXPECT_GT(lying.max.x - lying.min.x, standing.max.y) << "lying at full length";
}

TEST_P(ShippedUnitSkeletonTable, NoAnimationSinksIntoTheGround) {
    for (const engine::KeyframeAnimation& animation : model->Animations()) {
        for (float t = 0.0f; t <= animation.Duration(); t += 1.0f / 30.0f) {
            EXPECT_GT(DrawnBox(model, animation.Name().c_str(), t).min.y, -0.05f)
                << animation.Name() << " at " << t << " s";
        }
    }
}

std::string RowName(const testing::TestParamInfo<ShippedSkeleton>& param) {
    return param.param.name;
}

INSTANTIATE_TEST_SUITE_P(Assets, ShippedSkeletonTable, testing::ValuesIn(kShipped), RowName);
INSTANTIATE_TEST_SUITE_P(Assets, ShippedUnitSkeletonTable, testing::ValuesIn(UnitRows()), RowName);

TEST(ShippedSkeletons, EveryFileHasItsRow) {
    std::set<std::string> listed;
    for (const ShippedSkeleton& s : kShipped) {
        listed.insert(s.name);
    }
    for (const auto& file : std::filesystem::directory_iterator(Folder())) {
        if (file.path().extension() == ".json") {
            EXPECT_TRUE(listed.contains(file.path().stem().string()))
                << file.path() << " has no row in kShipped";
        }
    }
}

}  // namespace
