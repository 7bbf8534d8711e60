/*
 * Checks the special-effect pool and the effects it lends, from Take through playing and clean-up
 * to the return to the idle queue. A taken effect is placed under a path by way of a global event,
 * gets ready, plays its animation for a number of runs or a length of time, then counts down its
 * clean-up steps and goes back. EffectPoolTest builds all of this with small fixture skeletons and
 * an exact clock, and EffectOnUnitTest adds a unit whose bones can carry effects. The last test
 * reads the shipped skeleton instead and compares it with the pool's table of profiles.
 */
#include "game/effects/SpecialEffectPool.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/Bone.h"
#include "engine/anim/SkeletonAnimator.h"
#include "engine/anim/SkeletonLibrary.h"
#include "engine/anim/SkeletonLoader.h"
#include "engine/anim/SkeletonPose.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/render/MeshDrawable.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SkeletonMesh.h"
#include "engine/render/SkeletonSplit.h"
#include "engine/scene/World.h"
#include "game/actor/UnitBehaviour.h"
#include "game/audio/SoundManager.h"
#include "game/core/GlobalEventBehaviour.h"
#include "game/effects/SpecialEffectBehaviour.h"
#include "game/effects/TemplateCopier.h"

namespace {

using engine::Vec3;
using game::SpecialEffectBehaviour;
using game::SpecialEffectPool;
using PROFILE = SpecialEffectPool::PROFILE;

std::shared_ptr<const engine::SkeletonModel> LoadFixture(const char* name) {
    std::string error;
    auto model = engine::SkeletonLoader::LoadFile(
        std::filesystem::path(EIGHTLANES_SOURCE_TESTS) / "game/effects/fixtures" / name, error);
    // Prints the loader's message and goes on, as ASSERT cannot be used in a function that returns
    // a value. The caller receives null if the fixture is broken.
    EXPECT_NE(model, nullptr) << error;
    return model;
}

// Stands in for the battle controller: places what "ConstructOnPath" names under its path.
class PathPlacer : public game::BehaviourBase {
public:
    void Place(game::GlobalEventData& data) {
        // The event carries the object first and the path second. If either cannot be found, the
        // object stays where it is.
        engine::SceneObject* object = data.At(0).AsSceneObject();
        engine::SceneObject* node = OwnerWorld()->Find(data.At(1).AsString());
        if (object != nullptr && node != nullptr) {
            object->SetParent(node, false);
        }
    }
};

// Records the effects that announced their clean-up.
struct CleanupProbe {
    std::vector<SpecialEffectBehaviour*> cleaned;
    void OnCleanUp(SpecialEffectBehaviour* sfx) { cleaned.push_back(sfx); }
};

// A pool of two effects made from a template on an inactive shelf: the effect with its audio
// source, and a "Skeleton" child with the animator (fixtures/effect.json: "cao" 0.5 s, "death"
// 0.25 s, "mauvang_mc" 1 s, "crush_dground" 0.5 s with the ground slot "FXdown0", "empty"),
// its mesh, split and mesh feeder. Steps of 1/8 s land every time exactly on a frame.
class EffectPoolTest : public testing::Test {
protected:
    static constexpr float kStep = 0.125f;

    engine::World world;
    // A null backend lets sources play and stop without a sound device.
    engine::AudioSystem audio{world, std::make_unique<engine::NullAudioBackend>()};
    engine::RenderSystem render{world};
    effects_test::TemplateCopier copier;
    engine::SceneObject* dynamicObjects = world.CreateObject("DynamicObjects");
    SpecialEffectPool* pool = nullptr;
    CleanupProbe probe;

    EffectPoolTest() {
        world.Time().SetFixedStep(kStep);
        AddCopiers();
        world.SetComponentCopier(&copier);
        engine::SceneObject* shelf = world.CreateObject("Templates");
        shelf->SetActive(false);

        engine::SceneObject* events = world.CreateObject("Events");
        auto* global = events->AddComponent<game::GlobalEventBehaviour>();
        auto* placer = events->AddComponent<PathPlacer>();
        // Must be connected before the first Take: the pool only announces where an effect
        // belongs, and without this handler nothing would put it under DynamicObjects.
        global->AddEventHandler("ConstructOnPath", game::GlobalEventBehaviour::Handler::Bind(
                                                       placer, &PathPlacer::Place));
        world.CreateObject("Sounds")->AddComponent<game::SoundManager>();

        auto* holder = world.CreateObject("Pool");
        pool = holder->AddComponent<SpecialEffectPool>();
        pool->effectTemplate = MakeTemplate(shelf);
        pool->initialQuanity = 2;
        // The pool makes its two effects in this step. The copiers, the template and the count all
        // have to be in place by then.
        world.Step();
    }

    void AddCopiers() {
        copier.Add<SpecialEffectBehaviour>(
            [](const auto& from, auto& to) { to.material = from.material; });
        copier.Add<engine::AudioSource>(
            [](const auto& from, auto& to) { to.SetClip(from.Clip()); });
        copier.Add<engine::SkeletonAnimator>(
            [](const auto& from, auto& to) { to.SetModel(from.Pose()->SharedModel()); });
        copier.Add<engine::MeshDrawable>([](const auto& from, auto& to) {
            to.SetSortingLayer(from.SortingLayer());
            to.SetSortingOrder(from.SortingOrder());
        });
        copier.Add<engine::SkeletonSplit>();
        copier.Add<engine::SkeletonMesh>();
    }

    engine::SceneObject* MakeTemplate(engine::SceneObject* shelf) {
        engine::SceneObject* effect = world.CreateObject("Effect", shelf);
        auto* sfx = effect->AddComponent<SpecialEffectBehaviour>();
        sfx->material = std::make_shared<engine::Material>("effect");
        effect->AddComponent<engine::AudioSource>();
        engine::SceneObject* skeleton = world.CreateObject("Skeleton", effect);
        skeleton->AddComponent<engine::SkeletonAnimator>(LoadFixture("effect.json"));
        skeleton->AddComponent<engine::MeshDrawable>();
        // Off in the template, since only a profile that splits switches it on, and its clean-up
        // switches it off again.
        skeleton->AddComponent<engine::SkeletonSplit>()->SetEnabled(false);
        skeleton->AddComponent<engine::SkeletonMesh>();
        return effect;
    }

    SpecialEffectBehaviour* Take(PROFILE profile, int32_t loop, Vec3 at = {1.0f, 0.5f, 0.0f}) {
        SpecialEffectBehaviour* sfx = pool->Take(profile, at, loop);
        if (sfx != nullptr) {
            // Effects come back from the pool with their listeners: listen once.
            const auto handler =
                SpecialEffectBehaviour::Handler::Bind(&probe, &CleanupProbe::OnCleanUp);
            sfx->RemoveEventHandler(handler);
            sfx->AddEventHandler(handler);
        }
        return sfx;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            world.Step();
        }
    }
    // Steps until the effect plays its main animation (one step for an effect taken again,
    // two for a new one, which gets ready first); the number of steps.
    int FramesUntilPlaying(const SpecialEffectBehaviour* sfx) {
        int frames = 0;
        // Activity is asked first and the track checked for null before its name is read, because
        // a new effect has no track yet. The limit of ten steps ends the loop for an effect that
        // never plays.
        while (frames < 10 && !(sfx->Owner()->IsActiveSelf() && Track0(sfx) != nullptr &&
                                Track0(sfx)->AnimationName() == sfx->AnimIdle())) {
            world.Step();
            ++frames;
        }
        return frames;
    }
    // Steps until the effect begins its clean-up; the number of steps, at most `limit`.
    int FramesUntilCleanup(const SpecialEffectBehaviour* sfx, int limit = 400) {
        int frames = 0;
        // A result equal to the limit usually means that no clean-up has begun, and some tests use
        // it that way to show that an effect is still running.
        while (sfx->CleanupSteps() == 0 && frames < limit) {
            world.Step();
            ++frames;
        }
        return frames;
    }
    static bool InPool(const SpecialEffectBehaviour* sfx, const SpecialEffectPool* pool) {
        // Both conditions are needed: being inactive alone does not prove a return, as an effect
        // that was placed but never played is inactive too.
        return sfx->Owner()->Parent() == pool->Box() && !sfx->Owner()->IsActiveSelf();
    }
    static const engine::TrackPlayback* Track0(const SpecialEffectBehaviour* sfx) {
        return sfx->Animator()->Tracks()->Current(0);
    }
    static float SkeletonAlpha(const SpecialEffectBehaviour* sfx) {
        return sfx->Animator()->Pose()->Tint().a;
    }
};

TEST_F(EffectPoolTest, PoolKeepsItselfAndItsIdleEffects) {
    EXPECT_EQ(SpecialEffectPool::Instance(), pool);
    // The object was created as "Pool". The pool renames it and moves it to the persistent scene.
    EXPECT_EQ(pool->Owner()->Name(), "SpecialEffectPool");
    EXPECT_EQ(pool->Owner()->OwnerScene(), world.PersistentScene());
    EXPECT_EQ(pool->IdleCount(), 2u);
    EXPECT_EQ(pool->Box()->ChildCount(), 2u);
    EXPECT_FALSE(pool->Box()->Child(0)->IsActiveSelf());
}

TEST_F(EffectPoolTest, CountedEffectRunsLoopPlusOneTimesThenReturnsFiveLateStepsLater) {
    struct Case {
        int32_t loop;
        int runs;
    };
    for (const Case& c : {Case{0, 1}, Case{1, 2}, Case{2, 3}}) {
        SCOPED_TRACE(c.loop);
        probe.cleaned.clear();
        SpecialEffectBehaviour* sfx = Take(PROFILE::CLAW, c.loop);
        ASSERT_NE(sfx, nullptr);
        EXPECT_EQ(sfx->Owner()->Parent(), dynamicObjects);
        EXPECT_EQ(sfx->Owner()->LocalPosition(), Vec3(1.0f, 0.5f, 0.0f));
        EXPECT_EQ(sfx->Profile(), PROFILE::CLAW);
        // New effects take two steps to start and used ones take one. The queue is first in, first
        // out, so the first two cases get new effects and the third gets a used one.
        EXPECT_LE(FramesUntilPlaying(sfx), 2);
        ASSERT_NE(Track0(sfx), nullptr);
        EXPECT_EQ(Track0(sfx)->AnimationName(), "cao");
        EXPECT_EQ(Track0(sfx)->Loops(), c.loop > 0);
        EXPECT_TRUE(sfx->Owner()->IsActiveSelf());

        // One run is 0.5 s, four steps; the first step of play is the one that started it.
        EXPECT_EQ(FramesUntilCleanup(sfx), 4 * c.runs - 1);
        EXPECT_EQ(probe.cleaned, std::vector<SpecialEffectBehaviour*>{sfx});
        EXPECT_EQ(Track0(sfx)->AnimationName(), SpecialEffectBehaviour::EMPTY_ANIMATION);
        // The frame that began the clean-up already took one of the five late steps, so four
        // remain: still out after three, back after the fourth.
        Frames(3);
        EXPECT_FALSE(InPool(sfx, pool));
        Frames(1);
        EXPECT_TRUE(InPool(sfx, pool));
        EXPECT_EQ(sfx->Owner()->LocalPosition(), Vec3{});
    }
    EXPECT_EQ(pool->IdleCount(), 2u);
}

TEST_F(EffectPoolTest, EndlessEffectLoopsUntilItsOwnerCleansItUp) {
    SpecialEffectBehaviour* sfx = Take(PROFILE::CLAW, -1);
    // The result equals the limit, so ten seconds of play have not led to a clean-up.
    EXPECT_EQ(FramesUntilCleanup(sfx, 80), 80);  // ten seconds: twenty runs
    EXPECT_TRUE(Track0(sfx)->Loops());
    EXPECT_FALSE(sfx->IsFinish());
    sfx->CleanUp();  // between frames: five late steps to go
    EXPECT_EQ(probe.cleaned.size(), 1u);
    Frames(4);
    EXPECT_FALSE(InPool(sfx, pool));
    Frames(1);
    EXPECT_TRUE(InPool(sfx, pool));
}

TEST_F(EffectPoolTest, CleanUpDuringCleanUpStartsTheCountdownAgain) {
    SpecialEffectBehaviour* sfx = Take(PROFILE::CLAW, -1);
    Frames(3);
    sfx->CleanUp();
    Frames(3);
    // Three of the five steps are used up. The second CleanUp sets the count back to five instead
    // of letting the remaining two run out.
    EXPECT_EQ(sfx->CleanupSteps(), 2);
    sfx->CleanUp();
    EXPECT_EQ(sfx->CleanupSteps(), SpecialEffectBehaviour::CLEANUP_STEPS);
    Frames(4);
    EXPECT_FALSE(InPool(sfx, pool));
    Frames(1);
    EXPECT_TRUE(InPool(sfx, pool));
}

TEST_F(EffectPoolTest, TimedEffectStaysOpaqueForSevenSecondsThenFadesOutByTen) {
    SpecialEffectBehaviour* sfx = Take(PROFILE::RED_BLOOD_BLOB2, 0);
    Frames(2);
    EXPECT_EQ(sfx->Layer(), "Background");
    EXPECT_EQ(Track0(sfx)->AnimationName(), "mauvang_mc");
    // It loops although a loop count of 0 was asked for: this profile is ended by its time, not by
    // its runs.
    EXPECT_TRUE(Track0(sfx)->Loops());
    struct Sample {
        float seconds;  // of life
        float alpha;
    };
    float lived = kStep;  // the step that started it counted already
    // From 7 s to 10 s the alpha is 1 - (t - 7) / 3: 8.5 s gives 0.5, 9.25 s gives 0.25, and 9.875
    // s gives 0.125 / 3 = 1/24.
    for (const Sample& s : {Sample{6.875f, 1.0f}, Sample{7.0f, 1.0f}, Sample{8.5f, 0.5f},
                            Sample{9.25f, 0.25f}, Sample{9.875f, 1.0f / 24.0f}}) {
        // For the first sample this is (6.875 - 0.125) / 0.125 = 54 steps. The times are multiples
        // of 1/8 s, so the cast cuts nothing off.
        Frames(static_cast<int>((s.seconds - lived) / kStep));
        lived = s.seconds;
        EXPECT_NEAR(SkeletonAlpha(sfx), s.alpha, 1e-4f) << s.seconds;
        EXPECT_EQ(sfx->CleanupSteps(), 0) << s.seconds;
    }
    Frames(1);
    // This step reaches 10 s and also takes the first late step, which leaves four of five.
    EXPECT_EQ(sfx->CleanupSteps(), SpecialEffectBehaviour::CLEANUP_STEPS - 1);
    EXPECT_EQ(SkeletonAlpha(sfx), 0.0f);
    EXPECT_EQ(probe.cleaned.size(), 1u);
    Frames(4);
    EXPECT_TRUE(InPool(sfx, pool));
}

TEST_F(EffectPoolTest, DrawOrderFollowsTheHeightOnTheBattlefield) {
    struct Case {
        float y;
        int32_t order;
    };
    // The order is 1 - 1000 * y, so a y of 2.5 gives -2499 and -1.2 gives 1201. What stands lower
    // on the field gets the higher number and is drawn in front.
    for (const Case& c : {Case{2.5f, -2499}, Case{0.0f, 1}, Case{-1.2f, 1201}, Case{0.3f, -299}}) {
        SpecialEffectBehaviour* sfx = Take(PROFILE::CLAW, -1, {4.0f, c.y, 0.0f});
        // Clean-up takes five steps and a case runs only two, so no effect is back in time for a
        // later case. Each case therefore gets a new effect, which needs both steps to start.
        Frames(2);
        EXPECT_EQ(sfx->Mesh()->SortingOrder(), c.order) << c.y;
        sfx->CleanUp();
    }
}

TEST_F(EffectPoolTest, EmptyPoolGrowsByOneAndTakesItBack) {
    std::vector<SpecialEffectBehaviour*> taken;
    for (int i = 0; i < 3; ++i) {
        taken.push_back(Take(PROFILE::CLAW, 0));
    }
    EXPECT_EQ(pool->IdleCount(), 0u);
    EXPECT_NE(taken[2], taken[0]);
    EXPECT_NE(taken[2], taken[1]);
    // 20 steps are 2.5 s, enough for getting ready, one run of 0.5 s and the clean-up steps.
    Frames(20);
    EXPECT_EQ(pool->IdleCount(), 3u);
    for (SpecialEffectBehaviour* sfx : taken) {
        EXPECT_TRUE(InPool(sfx, pool));
    }

    // Taken again first in, first out, ready from the start this time.
    SpecialEffectBehaviour* again = Take(PROFILE::CLAW, 0);
    EXPECT_EQ(again, taken[0]);
    EXPECT_TRUE(again->Ready());
    Frames(1);
    EXPECT_EQ(Track0(again)->AnimationName(), "cao");
}

TEST_F(EffectPoolTest, PuttingAnIdleEffectAgainDoesNotQueueItTwice) {
    SpecialEffectBehaviour* sfx = Take(PROFILE::CLAW, 0);
    pool->Put(sfx);
    pool->Put(sfx);
    // Taking one left a single idle effect, so one return makes two. A count of 3 would mean that
    // the same effect could be lent to two users.
    EXPECT_EQ(pool->IdleCount(), 2u);
}

TEST_F(EffectPoolTest, DeathAnimationPlaysOnceAfterTheLastRun) {
    SpecialEffectBehaviour* sfx = Take(PROFILE::CLAW, 0);
    // Build replaces what the profile had set up: "cao" once, then "death", with no sound.
    sfx->Build("cao", "death", 0, nullptr);
    Frames(2);
    // The run of "cao" has three steps left, and the third of them starts "death". Reaching the
    // limit shows that the clean-up waits for the second animation.
    EXPECT_EQ(FramesUntilCleanup(sfx, 3), 3);  // the run of "cao" is over
    EXPECT_EQ(Track0(sfx)->AnimationName(), "death");
    EXPECT_FALSE(Track0(sfx)->Loops());
    // Finished already counts from the end of the main runs, while the death animation is still
    // playing.
    EXPECT_TRUE(sfx->IsFinish());
    // "death" lasts 0.25 s, which is two steps.
    EXPECT_EQ(FramesUntilCleanup(sfx), 2);
}

TEST_F(EffectPoolTest, ProfileOutsideTheTableIsPlacedButNeverPlayed) {
    // Neither value has an animation to play. The effect is still put under its parent, but stays
    // inactive and does not come back by itself in these frames.
    for (PROFILE profile : {PROFILE::NONE, static_cast<PROFILE>(40)}) {
        SpecialEffectBehaviour* sfx = Take(profile, 0);
        Frames(3);
        EXPECT_EQ(sfx->Owner()->Parent(), dynamicObjects);
        EXPECT_FALSE(sfx->Owner()->IsActiveSelf());
    }
}

TEST_F(EffectPoolTest, CrushGroundSplitsIntoAGroundPartAndAPartOverTheUnits) {
    SpecialEffectBehaviour* sfx = Take(PROFILE::CRUSH_GROUND, 0, {0.0f, 1.0f, 0.0f});
    // Both parts exist as soon as Take returns, before any frame has run. One separator cuts the
    // draw order into two parts, the lower in the background and the upper among the actors.
    ASSERT_EQ(sfx->SeparatedMesh().size(), 2u);
    EXPECT_EQ(sfx->SeparatedMesh()[0]->SortingLayer(), "Background");
    EXPECT_EQ(sfx->SeparatedMesh()[1]->SortingLayer(), "Actor");
    auto* split = sfx->Animator()->Owner()->FindComponent<engine::SkeletonSplit>();
    EXPECT_TRUE(split->IsEnabled());
    EXPECT_EQ(sfx->Animator()->Separators().size(), 1u);
    Frames(2);
    for (const auto& part : sfx->SeparatedMesh()) {
        // Both parts carry the order of the effect's height, 1 - 1000 * 1. Their layers, not their
        // orders, put one below the units and the other among them.
        EXPECT_EQ(part->SortingOrder(), -999);
    }
    EXPECT_TRUE(split->IsSplitting());

    FramesUntilCleanup(sfx);
    // The beginning of the clean-up undoes the whole split. Anything left over would split the
    // next animation this effect plays, even for a profile that wants one mesh.
    EXPECT_TRUE(sfx->SeparatedMesh().empty());
    EXPECT_FALSE(split->IsEnabled());
    EXPECT_TRUE(sfx->Animator()->Separators().empty());
    EXPECT_FALSE(split->IsSplitting());
    Frames(1);
    // The part objects stay, hidden, for the effect's next split.
    engine::SceneObject* node = sfx->Animator()->Owner();
    ASSERT_EQ(node->ChildCount(), 2u);
    EXPECT_FALSE(node->Child(0)->IsActiveSelf());
    EXPECT_FALSE(node->Child(1)->IsActiveSelf());
}

// A pooled effect is made with its split's part objects waiting hidden; a crush takes them up,
// and taken again after its clean-up it splits into the same ones, so splits make no objects.
TEST_F(EffectPoolTest, ASplitEffectTakenAgainReusesItsPartObjects) {
    const SpecialEffectBehaviour* claw = Take(PROFILE::CLAW, 0);
    ASSERT_EQ(claw->Animator()->Owner()->ChildCount(), 2u) << "an effect that does not split";
    EXPECT_FALSE(claw->Animator()->Owner()->Child(0)->IsActiveSelf());

    SpecialEffectBehaviour* sfx = Take(PROFILE::CRUSH_GROUND, 0, {0.0f, 1.0f, 0.0f});
    EXPECT_EQ(sfx->Animator()->Owner()->ChildCount(), 2u);
    // Noted now because the clean-up empties SeparatedMesh. Only the addresses show later that the
    // same parts were taken up again.
    const engine::MeshDrawable* ground = sfx->SeparatedMesh()[0].Get();
    const engine::MeshDrawable* over = sfx->SeparatedMesh()[1].Get();
    FramesUntilCleanup(sfx);
    for (int frames = 0; frames < 20 && !InPool(sfx, pool); ++frames) {
        world.Step();
    }
    ASSERT_TRUE(InPool(sfx, pool));

    // First in, first out: the effects idle before it are lent first.
    SpecialEffectBehaviour* again = nullptr;
    // The idle count is read once before the loop, since each Take lowers it. Taking no more than
    // were idle keeps the pool from making a new effect.
    for (size_t i = 0, idle = pool->IdleCount(); i < idle && again != sfx; ++i) {
        again = Take(PROFILE::CRUSH_GROUND, 0, {2.0f, 1.0f, 0.0f});
    }
    ASSERT_EQ(again, sfx) << "the pool lends the idle effect again";
    ASSERT_EQ(again->SeparatedMesh().size(), 2u);
    EXPECT_EQ(again->SeparatedMesh()[0].Get(), ground);
    EXPECT_EQ(again->SeparatedMesh()[1].Get(), over);
    EXPECT_EQ(again->SeparatedMesh()[1]->SortingLayer(), "Actor");
    EXPECT_TRUE(ground->Owner()->IsActiveSelf());
    EXPECT_EQ(again->Animator()->Owner()->ChildCount(), 2u);
    Frames(2);
    auto* split = again->Animator()->Owner()->FindComponent<engine::SkeletonSplit>();
    EXPECT_TRUE(split->IsSplitting());
}

// A crowd's pool is readied at load; readying never takes effects away.
TEST_F(EffectPoolTest, ReserveMakesIdleEffectsUpToATotal) {
    // The argument is a total, not an addition: two effects exist, so one is made.
    pool->Reserve(3);
    EXPECT_EQ(pool->Made(), 3u);
    EXPECT_EQ(pool->IdleCount(), 3u);
    SpecialEffectBehaviour* sfx = Take(PROFILE::CLAW, 0);
    EXPECT_EQ(pool->IdleCount(), 2u);
    EXPECT_FALSE(sfx->Ready());  // readied as any new effect, on the frame after its build
    EXPECT_EQ(FramesUntilPlaying(sfx), 2);

    // Less than the pool has already made, so nothing changes. Effects out on loan count towards
    // the total.
    pool->Reserve(2);
    EXPECT_EQ(pool->Made(), 3u);
}

TEST_F(EffectPoolTest, EachEffectTintsOnlyItself) {
    SpecialEffectBehaviour* first = Take(PROFILE::CLAW, -1);
    SpecialEffectBehaviour* second = Take(PROFILE::CLAW, -1);
    first->SetTint({1.0f, 0.0f, 0.0f, 1.0f});
    // Alpha is held between 0 and 1: 1.7 becomes 1, as the comparison with opaque red shows, and
    // -0.5 becomes 0.
    first->SetAlpha(1.7f);
    EXPECT_EQ(first->Tint(), engine::Color(1.0f, 0.0f, 0.0f, 1.0f));
    first->SetAlpha(-0.5f);
    EXPECT_EQ(first->Alpha(), 0.0f);
    EXPECT_EQ(second->Tint(), engine::Color::White());
    // The tint has to reach the mesh that is drawn, not just the value the effect reports.
    EXPECT_EQ(first->Mesh()->EffectiveTint().r, 1.0f);
    EXPECT_EQ(first->Mesh()->EffectiveTint().g, 0.0f);
}

TEST_F(EffectPoolTest, PlacementProperties) {
    SpecialEffectBehaviour* sfx = Take(PROFILE::CLAW, -1);
    sfx->Flip();
    EXPECT_EQ(sfx->Owner()->LocalScale(), Vec3(-1.0f, 1.0f, 1.0f));
    // The scale is set on all three axes, which also undoes the flip. To have both, flip after
    // scaling.
    sfx->SetScale(1.5f);
    EXPECT_EQ(sfx->Scale(), 1.5f);
    EXPECT_EQ(sfx->Owner()->LocalScale(), Vec3(1.5f, 1.5f, 1.5f));
    sfx->SetRotation(30.0f);
    EXPECT_FLOAT_EQ(sfx->Rotation(), 30.0f);
    // An x and z of its own show that the fly height replaces only the y of the skeleton's node.
    // The effect's object stays on the ground, where its draw order is taken from.
    sfx->Animator()->Owner()->SetLocalPosition({0.2f, 0.0f, 0.3f});
    sfx->SetFlyHeight(0.7f);
    EXPECT_EQ(sfx->Animator()->Owner()->LocalPosition(), Vec3(0.2f, 0.7f, 0.3f));
    EXPECT_EQ(sfx->FlyHeight(), 0.7f);

    // A new build puts everything back.
    sfx->Build("cao", "", 0, nullptr);
    EXPECT_EQ(sfx->Scale(), 1.0f);
    EXPECT_EQ(sfx->Rotation(), 0.0f);
    EXPECT_EQ(sfx->FlyHeight(), 0.0f);
    EXPECT_EQ(sfx->Layer(), "Actor");
}

TEST_F(EffectPoolTest, DelayedAnimationStandsStillForItsTime) {
    SpecialEffectBehaviour* sfx = Take(PROFILE::CLAW, -1);
    Frames(2);
    // 0.5 s is four steps: the track stands still through three of them and has moved on after
    // five.
    sfx->DelayAnimation(0.5f);
    const double before = Track0(sfx)->TrackTime();
    Frames(3);
    EXPECT_EQ(Track0(sfx)->TrackTime(), before);
    Frames(2);
    EXPECT_GT(Track0(sfx)->TrackTime(), before);
}

TEST_F(EffectPoolTest, SoundOfTheBuildPlaysWhenTheEffectStarts) {
    std::string error;
    auto clip = engine::AudioClip::Create("hit", 1000, 1, std::vector<int16_t>(500), error);
    SpecialEffectBehaviour* sfx = Take(PROFILE::CLAW, 0);
    sfx->Build("cao", "", 0, clip);
    auto* source = sfx->Owner()->FindComponent<engine::AudioSource>();
    Frames(2);
    EXPECT_TRUE(source->IsPlaying());

    // Stopped first, so that a playing source afterwards could only come from ReSound, which has
    // to stay silent while automatic sound is off.
    source->Stop();
    sfx->SetAutoPlaySound(false);
    sfx->ReSound();
    EXPECT_FALSE(source->IsPlaying());
}

// A unit whose skeleton (fixtures/unit.json, on its child "Skeleton") has "ref_chest" at
// (0.25, 1.5) turned 30 degrees and scaled (1.5, 2), and "ref_overhead" at (0, 2), both
// relative to the unit's feet.
class EffectOnUnitTest : public EffectPoolTest {
protected:
    engine::SceneObject* unit = world.CreateObject("Zombie");
    game::UnitBehaviour* zombie = unit->AddComponent<game::UnitBehaviour>();
    engine::SkeletonAnimator* skeleton =
        world.CreateObject("Skeleton", unit)
            ->AddComponent<engine::SkeletonAnimator>(LoadFixture("unit.json"));

    EffectOnUnitTest() {
        unit->SetLocalPosition({3.0f, 0.5f, 0.0f});
        // Lets the skeleton take up the unit's place before a test asks for its bones; MoveTo is
        // checked without another step.
        world.Step();
    }
};

TEST_F(EffectOnUnitTest, FollowedBoneCarriesTheEffectEveryFrame) {
    SpecialEffectBehaviour* sfx = Take(PROFILE::CLAW, -1);
    sfx->Follow(zombie, "ref_chest");
    EXPECT_TRUE(sfx->DynamicDepth());
    Frames(2);
    // A following effect stands at the unit's feet and the bone's height of 1.5 becomes its fly
    // height. The bone's x offset of 0.25 does not appear in this position, unlike with MoveTo.
    EXPECT_EQ(sfx->Owner()->WorldPosition(), Vec3(3.0f, 0.5f, 0.0f));
    EXPECT_FLOAT_EQ(sfx->FlyHeight(), 1.5f);
    EXPECT_FLOAT_EQ(sfx->Rotation(), 30.0f);
    EXPECT_FLOAT_EQ(sfx->Owner()->LocalScale().x, 1.5f);
    EXPECT_FLOAT_EQ(sfx->Owner()->LocalScale().y, 2.0f);
    // 1 - 1000 * 0.5, the height of the feet. Had the bone's height been counted in, the effect
    // would sort behind units it belongs in front of.
    EXPECT_EQ(sfx->Mesh()->SortingOrder(), -499);

    unit->SetLocalPosition({5.0f, -1.0f, 0.0f});
    Frames(2);
    EXPECT_EQ(sfx->Owner()->WorldPosition(), Vec3(5.0f, -1.0f, 0.0f));
    EXPECT_EQ(sfx->Mesh()->SortingOrder(), 1001);

    sfx->CleanUp();
    unit->SetLocalPosition({9.0f, 0.0f, 0.0f});
    Frames(1);
    // Cleaning up ends the following at once, so an effect on its way back to the pool no longer
    // moves with the unit.
    EXPECT_EQ(sfx->Owner()->WorldPosition().x, 5.0f);
}

TEST_F(EffectOnUnitTest, MoveToPlacesTheEffectOnceUnderTheBone) {
    SpecialEffectBehaviour* sfx = Take(PROFILE::CLAW, 0);
    sfx->MoveTo(skeleton, "ref_chest", false);
    // The unit's x of 3 plus the bone's offset of 0.25. The y remains at the feet, and the height
    // goes into the fly height.
    EXPECT_FLOAT_EQ(sfx->Owner()->WorldPosition().x, 3.25f);
    EXPECT_FLOAT_EQ(sfx->Owner()->WorldPosition().y, 0.5f);
    EXPECT_FLOAT_EQ(sfx->FlyHeight(), 1.5f);
    // The last argument decides whether the bone's turn is taken over: with false the effect stays
    // upright, with true it turns by 30 degrees.
    EXPECT_EQ(sfx->Rotation(), 0.0f);
    EXPECT_FALSE(sfx->DynamicDepth());

    sfx->MoveTo(skeleton, "ref_chest", true);
    EXPECT_FLOAT_EQ(sfx->Rotation(), 30.0f);

    const Vec3 before = sfx->Owner()->WorldPosition();
    sfx->MoveTo(skeleton, "no_such_bone", true);
    // A bone that does not exist leaves the effect where it was instead of sending it to the
    // origin.
    EXPECT_EQ(sfx->Owner()->WorldPosition(), before);

    unit->SetLocalPosition({8.0f, 0.5f, 0.0f});
    Frames(2);
    EXPECT_EQ(sfx->Owner()->WorldPosition(), before);
}

// An effect on a bone takes the bone's axes: on a mirrored skeleton it is mirrored with it,
// never turned upside down (the bone's world transform already holds the mirror).
TEST_F(EffectOnUnitTest, EffectOnABoneKeepsTheBonesAxesOnMirroredSkeletons) {
    struct Case {
        const char* name;
        engine::Vec3 skeletonScale;
    };
    const Case cases[] = {
        {"not mirrored", {1, 1, 1}},
        {"mirrored in x", {-1, 1, 1}},
        {"mirrored in y", {1, -1, 1}},
        {"mirrored in both", {-1, -1, 1}},
    };
    auto direction = [](engine::Vec2 axis) { return axis * (1.0f / axis.Length()); };
    // The bone is looked up at each check: the pose may rebuild its bones between frames.
    auto expectSameAxes = [&](const SpecialEffectBehaviour& sfx) {
        const engine::Bone& bone = *skeleton->Pose()->BoneByName("ref_chest");
        const engine::Affine2 effect = sfx.Owner()->PlaneMap();
        // Axes are compared instead of angle and scale, since different pairs can mean the same
        // picture: a mirror in both x and y equals a half turn.
        for (auto [got, want] : {std::pair{effect.axisX, bone.World().axisX},
                                 std::pair{effect.axisY, bone.World().axisY}}) {
            EXPECT_NEAR(direction(got).x, direction(want).x, 1e-5f);
            EXPECT_NEAR(direction(got).y, direction(want).y, 1e-5f);
            EXPECT_NEAR(got.Length(), want.Length(), 1e-5f);
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        skeleton->Owner()->SetLocalScale(c.skeletonScale);
        // The pose has to take up the new scale before the bone is read.
        Frames(1);

        SpecialEffectBehaviour* following = Take(PROFILE::CLAW, -1);
        following->Follow(zombie, "ref_chest");
        Frames(2);
        expectSameAxes(*following);

        SpecialEffectBehaviour* placed = Take(PROFILE::CLAW, -1);
        placed->MoveTo(zombie, "ref_chest", true);
        // Checked without a step, because MoveTo places the effect immediately, while the
        // following one needed frames to get ready and be carried.
        expectSameAxes(*placed);
        following->CleanUp();
        placed->CleanUp();
    }
}

TEST_F(EffectOnUnitTest, ActorsOtherThanUnitsCarryNothing) {
    SpecialEffectBehaviour* sfx = Take(PROFILE::CLAW, -1);
    auto* wall = world.CreateObject("Wall")->AddComponent<game::ActorBehaviour>();
    sfx->Follow(wall, "ref_chest");
    sfx->MoveTo(wall, "ref_chest", true);
    // The same effect on a real unit shows that the calls before it failed because of the actor.
    // With the bone at (0, 2) the effect stands at the feet with a fly height of 2.
    sfx->MoveTo(zombie, "ref_overhead", false);
    EXPECT_FALSE(sfx->DynamicDepth());
    EXPECT_FLOAT_EQ(sfx->FlyHeight(), 2.0f);
    EXPECT_EQ(sfx->Owner()->WorldPosition(), Vec3(3.0f, 0.5f, 0.0f));
}

}  // namespace

namespace {

TEST(ShippedEffectSkeleton, HasTheAnimationOfEveryProfileAndTheGroundSlot) {
    engine::SkeletonLibrary library;
    std::string error;
    auto model = library.Get("special_effect", error);
    ASSERT_NE(model, nullptr) << error;
    // Runs from 1 up to RED_BLOOD_BLOB2, so a profile numbered above that one is not covered until
    // this bound is raised.
    for (int32_t value = 1; value <= static_cast<int32_t>(PROFILE::RED_BLOOD_BLOB2); ++value) {
        const auto build = SpecialEffectPool::BuildOf(static_cast<PROFILE>(value));
        // A profile without an entry in the table would be placed but never played, so it is
        // reported here by its number.
        EXPECT_NE(build.kind, SpecialEffectPool::BuildKind::NOTHING) << value;
        EXPECT_NE(model->FindAnimation(build.animation), nullptr) << build.animation;
    }
    EXPECT_NE(model->FindAnimation(SpecialEffectBehaviour::EMPTY_ANIMATION), nullptr);
    // The crush effect is cut at this slot; an index of 0 or more means that the skeleton has it.
    EXPECT_GE(model->SlotIndex(SpecialEffectPool::SPLIT_SLOT), 0);
}

}  // namespace
