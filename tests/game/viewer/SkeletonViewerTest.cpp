/*
 * Builds the viewer's scene in a world without a window and checks what it shows frame by frame. A
 * probe skeleton in a temporary folder has known durations, so at 60 frames to the second a step
 * count tells which animation is showing and how far it has got. Stepping the world drives the
 * showcase, which changes the label and reports strikes; a strike takes a blood effect from the
 * pool and raises a damage number. Other tests cover how a skeleton may be named and the error a
 * refused one leaves.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/AnimationTracks.h"
#include "engine/anim/SkeletonAnimator.h"
#include "engine/app/WorldData.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextDrawable.h"
#include "engine/scene/World.h"
#include "game/effects/FloatingTextBehaviour.h"
#include "game/effects/SpecialEffectBehaviour.h"
#include "game/effects/SpecialEffectPool.h"
#include "game/frontend/GameComponentTypes.h"
#include "game/viewer/AnimationShowcase.h"
#include "game/viewer/SkeletonViewer.h"
#include "support/TempDir.h"

namespace {

using game::AnimationShowcase;
using game::SkeletonViewer;

// Four animations in file order: a 1 s loop, a one-shot death, a 0.8 s swipe that strikes at
// 0.4 s with its hand, and an empty pose of no length.
constexpr const char* kProbe = R"({
  "bones": [ { "name": "root" }, { "name": "arm", "parent": "root", "position": [0, 0.5] } ],
  "slots": [ { "name": "body", "bone": "root", "attachment": "body" },
             { "name": "hand", "bone": "arm", "attachment": "off_fire" } ],
  "skins": [ { "name": "default", "attachments": [
    { "slot": "body", "name": "body", "shape": "rectangle", "size": [0.4, 1], "offset": [0, 0.5],
      "color": "#60a040" },
    { "slot": "hand", "name": "off_fire", "shape": "point", "offset": [-0.3, 0] } ]}],
  "animations": [
    { "name": "sway", "duration": 1 },
    { "name": "death", "duration": 0.5 },
    { "name": "swipe", "duration": 0.8,
      "channels": [ { "bone": "arm", "property": "rotation", "keys": [[0, 0], [0.8, 90]] } ],
      "cues": [ { "name": "attack_point", "time": 0.4 }, { "name": "step", "time": 0.2 } ] },
    { "name": "still", "duration": 0 }
  ]
})";

class SkeletonViewerFixture : public testing::Test {
protected:
    SkeletonViewerFixture() { Write("probe", kProbe); }

    void Write(const std::string& name, const std::string& text) {
        // The stream is a temporary, so the file is flushed and closed when this statement ends,
        // before a Build can read it.
        std::ofstream(folder / (name + ".json")) << text;
    }

    bool Build(const std::string& name) {
        return SkeletonViewer::Build(world, data.Templates(), folder.Path(), name, error);
    }

    // Call it after a Build that succeeded, since it goes straight through the skeleton found in
    // the world.
    AnimationShowcase* Showcase() {
        return SkeletonViewer::FindSkeleton(world)->FindComponent<AnimationShowcase>();
    }

    testing_support::TempDir folder;
    // Member order matters: the renderer, the physics and the data are built from the world, so it
    // comes before them and is destroyed after them. Physics precedes data, which takes its
    // layers.
    engine::World world;
    engine::NullRenderBackend backend;
    engine::RenderSystem render{world, &backend};
    engine::PhysicsWorld2D physics{world};
    engine::WorldData data{world, physics.Layers(), engine::AssetFiles(EIGHTLANES_SOURCE_ASSETS),
                           game::RegisterGameComponentTypes};
    std::string error;
};

// The expected frames follow from the probe: sway fills 180 frames with three loops, death takes
// 30 and a hold of 60, so swipe starts at 270. Its four loops of 48 frames end at 462, and the
// still pose holds 60 more, to 522.
TEST_F(SkeletonViewerFixture, PlaysEachAnimationInTurnAndStartsOver) {
    ASSERT_TRUE(Build("probe")) << error;
    // (frame, animation shown) at each change of the label.
    std::vector<std::pair<int, std::string>> changes;
    const engine::TextDrawable* label =
        world.FindByName("AnimationName")->FindComponent<engine::TextDrawable>();
    const engine::AnimationTracks* tracks =
        SkeletonViewer::FindSkeleton(world)->FindComponent<engine::SkeletonAnimator>()->Tracks();
    // One round takes 8.7 s, 522 frames, so 600 frames see the first animation come back once.
    for (int frame = 1; frame <= 60 * 10; ++frame) {
        world.Step();
        EXPECT_EQ(label->Text(), Showcase()->CurrentAnimation());
        EXPECT_EQ(tracks->Current(0)->Loops(), label->Text() != "death") << "frame " << frame;
        if (changes.empty() || changes.back().second != label->Text()) {
            changes.emplace_back(frame, label->Text());
        }
    }
    // Whole loops filling 3 s; a one-shot and a pose of no length hold 1 s after their end.
    EXPECT_EQ(changes,
              (std::vector<std::pair<int, std::string>>{
                  {1, "sway"}, {180, "death"}, {270, "swipe"}, {462, "still"}, {522, "sway"}}));
}

TEST_F(SkeletonViewerFixture, PlaysDeathsOnceAndLoopsTheRest) {
    struct Case {
        const char* animation;
        float duration;
        bool oneShot;
        float shown;
    };
    // Loops repeat until 3 s are filled: 1.2 s needs three, giving 3.6, 2.0 s needs two, giving
    // 4.0, and for 3.5 s one is enough. One-shots add 1 s, so 1.4 becomes 2.4. A zero length can
    // never fill 3 s, so it gets the 1 s hold without being a one-shot.
    for (const Case& c : {Case{"walk1", 1.2f, false, 3.6f}, Case{"idle1", 2.0f, false, 4.0f},
                          Case{"attack1", 3.5f, false, 3.5f}, Case{"death1", 1.4f, true, 2.4f},
                          Case{"dead2", 0.5f, true, 1.5f}, Case{"still", 0.0f, false, 1.0f}}) {
        EXPECT_EQ(AnimationShowcase::IsOneShot(c.animation), c.oneShot) << c.animation;
        EXPECT_FLOAT_EQ(AnimationShowcase::ShowSeconds(c.animation, c.duration), c.shown)
            << c.animation;
    }
}

TEST_F(SkeletonViewerFixture, ReportsEachStrikeWhereTheHandIsThatFrame) {
    ASSERT_TRUE(Build("probe")) << error;
    AnimationShowcase* showcase = Showcase();
    engine::SkeletonAnimator* animator =
        SkeletonViewer::FindSkeleton(world)->FindComponent<engine::SkeletonAnimator>();
    std::vector<engine::Vec2> strikes;
    // The handler captures a local by reference while the showcase belongs to the fixture's world,
    // so the world must not be stepped once this test body has ended.
    showcase->SetStrikeHandler([&](engine::Vec2 where) { strikes.push_back(where); });
    std::vector<engine::Vec2> expected;
    // Swipe strikes 24 frames into each 48-frame loop, near frames 294, 342, 390 and 438, so 480
    // frames cover the four.
    for (int frame = 0; frame < 60 * 8; ++frame) {
        const size_t before = strikes.size();
        world.Step();
        // A grown list means the strike came in this very step, so the pose must be read now;
        // another step would turn the arm further.
        if (strikes.size() > before) {
            engine::Vec2 hand;
            float rotation = 0.0f;
            ASSERT_TRUE(animator->Pose()->PointInWorld("off_fire", hand, rotation));
            expected.push_back(hand);
        }
    }
    // Four loops of the swipe; the "step" cue is no strike.
    ASSERT_EQ(strikes.size(), 4u);
    EXPECT_EQ(showcase->StrikeCount(), 4);
    for (size_t i = 0; i < strikes.size(); ++i) {
        EXPECT_FLOAT_EQ(strikes[i].x, expected[i].x) << i;
        EXPECT_FLOAT_EQ(strikes[i].y, expected[i].y) << i;
        EXPECT_LT(strikes[i].x, -0.1f) << "the arm has turned the hand out front";
    }
}

// Every live floating number of the scene.
std::vector<game::FloatingTextBehaviour*> Numbers(engine::World& world) {
    std::vector<game::FloatingTextBehaviour*> found;
    world.ForEachObject([&](engine::SceneObject& o) {
        // The walk can still meet an object whose destruction was requested, so a number at its
        // end is not counted as live.
        if (auto* number = o.FindComponent<game::FloatingTextBehaviour>();
            number != nullptr && !o.IsDestroyRequested()) {
            found.push_back(number);
        }
    });
    return found;
}

// Looks in the last draw list for a drawable owned by exactly this object. Children do not count,
// so callers pass the owner of the mesh or text itself.
bool Drawn(const engine::NullRenderBackend& backend, const engine::SceneObject* object) {
    for (size_t i = 0; i < backend.LastList().Size(); ++i) {
        if (backend.LastList().At(i).source->Owner() == object) {
            return true;
        }
    }
    return false;
}

TEST_F(SkeletonViewerFixture, EachStrikeShowsABloodEffectFromThePoolAndADamageNumber) {
    ASSERT_TRUE(Build("probe")) << error;
    world.Step();
    const game::SpecialEffectPool* pool = game::SpecialEffectPool::Instance();
    ASSERT_NE(pool, nullptr);
    const size_t idle = pool->IdleCount();
    ASSERT_GT(idle, 0u);
    // Sway's 180 frames and death's 90 put the swipe at 270, and its cue comes 24 frames later.
    // With the step above, the loop brings the total to 295, past the first strike and well short
    // of the second near 342.
    const int swipeStart = 60 * 3 + 90;
    for (int frame = 1; frame < swipeStart + 24 + 1; ++frame) {
        world.Step();
    }
    ASSERT_EQ(Showcase()->StrikeCount(), 1);
    EXPECT_EQ(pool->IdleCount(), idle - 1) << "one effect is out of the pool";

    // The effect shows itself once it starts playing, a frame or two after it was taken.
    world.Step();
    world.Step();
    game::SpecialEffectBehaviour* lent = nullptr;
    // The last argument makes the walk include inactive objects, which is how effects wait in the
    // pool; the active test then picks out the lent one.
    world.ForEachObject(
        [&](engine::SceneObject& o) {
            auto* sfx = o.FindComponent<game::SpecialEffectBehaviour>();
            if (sfx != nullptr && o.IsActiveSelf()) {
                EXPECT_EQ(lent, nullptr) << "only one effect is out";
                lent = sfx;
            }
        },
        true);
    ASSERT_NE(lent, nullptr);
    EXPECT_EQ(lent->Profile(), game::SpecialEffectPool::PROFILE::RED_BLOOD);
    ASSERT_NE(lent->Animator()->Tracks()->Current(0), nullptr);
    EXPECT_EQ(lent->Animator()->Tracks()->Current(0)->AnimationName(), "toe_mau_mc");
    EXPECT_TRUE(Drawn(backend, lent->Mesh()->Owner())) << "the effect is in the frame";

    const std::vector<game::FloatingTextBehaviour*> numbers = Numbers(world);
    ASSERT_EQ(numbers.size(), 1u);
    const int damage = std::stoi(numbers[0]->TextMesh()->Text());
    EXPECT_GE(damage, SkeletonViewer::kDamageMin);
    EXPECT_LE(damage, SkeletonViewer::kDamageMax);
    EXPECT_TRUE(Drawn(backend, numbers[0]->TextMesh()->Owner())) << "the number is in the frame";

    // The next strike comes 0.8 s later; by then the effect is back, and after the number's
    // second of life the number is gone.
    const engine::Ref<game::FloatingTextBehaviour> number(numbers[0]);
    for (int frame = 0; frame < static_cast<int>(60 * SkeletonViewer::kNumberLife) + 2; ++frame) {
        world.Step();
    }
    // The Ref reads null once its object is destroyed. The effect is deactivated and returned to
    // the pool instead, so the plain pointer to it stays usable below.
    EXPECT_EQ(number.Get(), nullptr) << "the number is gone after its life";
    EXPECT_FALSE(lent->Owner()->IsActiveSelf());
    EXPECT_EQ(lent->Owner()->Parent(), pool->Box()) << "the effect is back in the pool";
}

TEST_F(SkeletonViewerFixture, ABadSkeletonBuildsNothingAndSaysWhy) {
    Write("broken", R"({ "bones": [ { "name": "root", "parent": "hip" } ] })");
    struct Case {
        const char* name;
        std::string error;
    };
    // A bare name is looked up in the folder, which the message names. A slash or a .json ending
    // makes it a path taken as it stands, so probe.json is not found although the folder holds it.
    // The folder itself exists but is no file, and the broken skeleton is reported with the place
    // in its JSON.
    for (const Case& c :
         {Case{"zombie9", "--viewer: no skeleton \"zombie9\" in " + folder.Path()},
          Case{"../probe", "--viewer: no skeleton file \"../probe\""},
          Case{"probe.json", "--viewer: no skeleton file \"probe.json\""},
          Case{folder.Path().c_str(), "--viewer: no skeleton file \"" + folder.Path() + "\""},
          Case{"broken", "--viewer: " + (folder / "broken.json") +
                             ": /bones/0/parent: unknown bone \"hip\""}}) {
        error.clear();
        EXPECT_FALSE(Build(c.name));
        EXPECT_EQ(error, c.error);
        int objects = 0;
        // Counts inactive objects too, and the cases share one world, so a leftover from a failed
        // Build would show here.
        world.ForEachObject([&](engine::SceneObject&) { ++objects; }, true);
        EXPECT_EQ(objects, 0) << c.name;
    }
}

// A skeleton is named as under the folder or by the path of its file, absolute or relative.
TEST_F(SkeletonViewerFixture, TakesANameOrThePathOfASkeletonFile) {
    const std::string file = folder / "probe.json";
    const std::string relative = std::filesystem::relative(file).string();
    for (const std::string& skeleton : {std::string("probe"), file, relative}) {
        engine::World scene;
        EXPECT_TRUE(SkeletonViewer::Build(scene, data.Templates(), folder.Path(), skeleton, error))
            << skeleton << ": " << error;
        const engine::SceneObject* shown = SkeletonViewer::FindSkeleton(scene);
        ASSERT_NE(shown, nullptr) << skeleton;
        EXPECT_EQ(shown->FindComponent<engine::SkeletonAnimator>()->SkeletonName(), "probe");
    }
}

// Names no file system can hold are answered like any other missing skeleton, not with an
// uncaught file system error.
TEST(SkeletonViewer, ANameTooLongForAFileIsNotFound) {
    // With .json added, 251 characters make 256, one over the usual limit of 255 for a file name.
    // 5000 also passes the usual 4096 for a whole path.
    for (const size_t length : {251u, 300u, 5000u}) {
        const std::string name(length, 'z');
        std::string error;
        EXPECT_FALSE(SkeletonViewer::Check(name, error));
        EXPECT_EQ(error, "--viewer: no skeleton \"" + name + "\" in assets/skeletons");
        EXPECT_FALSE(SkeletonViewer::Check("assets/skeletons/" + name + ".json", error));
        EXPECT_EQ(error, "--viewer: no skeleton file \"assets/skeletons/" + name + ".json\"");
    }
}

}  // namespace
