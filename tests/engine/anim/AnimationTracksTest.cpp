/*
 * Checks how AnimationTracks plays, queues, mixes and fades animations over one SkeletonPose, and
 * which notices it reports. The Tracks fixture turns notices into short strings; a test requests
 * work with calls such as Play, Enqueue or FadeOut, moves time with Step and compares the strings.
 * Advance moves time and delivers notices, including those raised by earlier Play or ClearTrack
 * calls; Apply writes the mix to the pose. Many expected values follow from the probe's timings:
 * walk lasts 1 s with cues at 0.25 and 0.75, attack 0.5 s with a cue at 0.2, edges 1 s, and blink
 * has no length.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ProbeSkeleton.h"
#include "engine/anim/AnimationTracks.h"
#include "engine/anim/SkeletonPose.h"
#include "engine/log/Log.h"

namespace {

using engine::AnimationTracks;
using engine::TrackNotice;
using engine::TrackPlayback;
using testing::ElementsAre;
using testing::IsEmpty;

// Builds a string of its own while the notice is being delivered, so the log does not depend on
// how long the entry lives. A fade-out has "(fade)" in place of an animation name, as in "1 START
// (fade)".
std::string Describe(const TrackNotice& notice) {
    // Indexed by the numeric value of notice.kind, so the order must match that of
    // TrackNotice::Kind. A kind added or moved there needs the same change here, or the lookup
    // gives the wrong word or reads past the array.
    static constexpr const char* kKinds[] = {"START", "INTERRUPT", "COMPLETE", "CUE", "END"};
    const TrackPlayback& entry = *notice.entry;
    std::string text =
        fmt::format("{0} {1} {2}", entry.Track(), kKinds[static_cast<int>(notice.kind)],
                    entry.IsFadeOut() ? "(fade)" : entry.AnimationName());
    if (notice.cue != nullptr) {
        text += " " + notice.cue->name;
    }
    return text;
}

// The probe skeleton with tracks, and a handler that writes every notice as
// "<track> <KIND> <animation> [<cue>]".
class Tracks : public testing::Test {
protected:
    void SetUp() override {
        // Subscribed before the test body runs, so notices from the first Advance onwards are
        // logged, ahead of any handler a test adds.
        logging = tracks.Subscribe(
            [this](const TrackNotice& notice) { log.push_back(Describe(notice)); });
    }

    // Returns what this one Advance delivered, as a copy that later steps leave alone.
    std::vector<std::string> Step(float delta) {
        // Also discards notices logged by direct Advance calls in a test, so those do not show up
        // in the next Step's result.
        log.clear();
        tracks.Advance(delta);
        return log;
    }

    float Rotation(const char* bone) { return pose.BoneByName(bone)->Rotation(); }

    // Declaration order matters: the pose is built from the model and the tracks from the pose.
    // The subscription comes last and is therefore destroyed first, while the log its handler
    // writes to and the tracks still exist.
    std::shared_ptr<const engine::SkeletonModel> model = anim_test::LoadProbe();
    engine::SkeletonPose pose{model};
    AnimationTracks tracks{pose};
    std::vector<std::string> log;
    engine::TrackSubscription logging;
};

// --- Cues and completions ------------------------------------------------------------------

TEST_F(Tracks, LoopCuesAndCompletionsLandInTheirFramesAtSixtyFps) {
    // At 60 steps a second the cue at 0.25 s falls in frame 15 and the one at 0.75 s in frame 45;
    // the loop ends in frame 60. The second loop repeats this 60 frames later. Rounding in the
    // summed steps must not move a notice to a neighbouring frame.
    tracks.Play(0, "walk", true);
    std::vector<std::string> frames;
    for (int frame = 1; frame <= 120; ++frame) {
        for (const std::string& notice : Step(1.0f / 60.0f)) {
            frames.push_back(fmt::format("{0}: {1}", frame, notice));
        }
    }
    EXPECT_THAT(frames, ElementsAre("1: 0 START walk", "15: 0 CUE walk step", "45: 0 CUE walk step",
                                    "60: 0 COMPLETE walk", "75: 0 CUE walk step",
                                    "105: 0 CUE walk step", "120: 0 COMPLETE walk"));
    EXPECT_EQ(tracks.Current(0)->CompletedRuns(), 2);
}

// A loop's end counts as the start of the next one: at exactly 2 s the step reports "finish",
// COMPLETE and then "begin" of the third loop. The following 0.5 s step must not report that
// "begin" again.
TEST_F(Tracks, LargeStepReportsEveryLoopInTimeOrder) {
    tracks.Play(0, "edges", true);  // cues "begin" at 0 and "finish" at 1, 1 s long
    EXPECT_THAT(Step(2.0f),
                ElementsAre("0 START edges", "0 CUE edges begin", "0 CUE edges finish",
                            "0 COMPLETE edges", "0 CUE edges begin", "0 CUE edges finish",
                            "0 COMPLETE edges", "0 CUE edges begin"));
    EXPECT_THAT(Step(0.5f), IsEmpty());
    EXPECT_THAT(Step(0.5f),
                ElementsAre("0 CUE edges finish", "0 COMPLETE edges", "0 CUE edges begin"));
    EXPECT_EQ(tracks.Current(0)->CompletedRuns(), 3);

    // Edges goes from 3 s to 5.6 s and passes the loop ends at 4 and 5; walk goes from 0 to 2.6 s
    // and passes those at 1 and 2. Time order holds within a track, while the tracks report one
    // after the other.
    tracks.Play(1, "walk", true);
    EXPECT_THAT(Step(2.6f), ElementsAre("1 START walk",
                                        // track 0 first, then track 1
                                        "0 CUE edges finish", "0 COMPLETE edges",
                                        "0 CUE edges begin", "0 CUE edges finish",
                                        "0 COMPLETE edges", "0 CUE edges begin", "1 CUE walk step",
                                        "1 CUE walk step", "1 COMPLETE walk", "1 CUE walk step",
                                        "1 CUE walk step", "1 COMPLETE walk", "1 CUE walk step"));
}

TEST_F(Tracks, OneShotCompletesOnceAndHoldsItsLastFrame) {
    // Keeps the cue's address past the notice and reads it after Step has returned, so the test
    // also relies on cue data outliving its delivery.
    const engine::KeyframeAnimation::Cue* cue = nullptr;
    const auto subscription = tracks.Subscribe([&](const TrackNotice& notice) {
        if (notice.kind == TrackNotice::Kind::CUE) {
            cue = notice.cue;
        }
    });
    tracks.Play(1, "attack", false);
    EXPECT_THAT(Step(0.1f), ElementsAre("1 START attack"));
    EXPECT_THAT(Step(0.15f), ElementsAre("1 CUE attack attack_point"));
    ASSERT_NE(cue, nullptr);
    EXPECT_EQ(cue->intValue, 3);
    EXPECT_FLOAT_EQ(cue->floatValue, 1.5f);
    EXPECT_EQ(cue->stringValue, "left");
    EXPECT_THAT(Step(0.25f), ElementsAre("1 COMPLETE attack"));
    // Track time runs on to 1.5 s, but a one-shot's animation time stays at its duration of 0.5 s
    // and no second COMPLETE follows.
    EXPECT_THAT(Step(1.0f), IsEmpty());
    ASSERT_NE(tracks.Current(1), nullptr);
    EXPECT_FLOAT_EQ(tracks.Current(1)->AnimationTime(), 0.5f);
    EXPECT_EQ(tracks.Current(1)->CompletedRuns(), 1);
}

// A step that passes nothing reports nothing; switching the loop flag changes what lies ahead.
TEST_F(Tracks, SwitchingTheLoopFlagChangesWhatIsStillToCome) {
    TrackPlayback* attack = tracks.Play(1, "attack", false);
    EXPECT_THAT(Step(0.1f), ElementsAre("1 START attack"));
    EXPECT_THAT(Step(0.5f), ElementsAre("1 CUE attack attack_point", "1 COMPLETE attack"));
    EXPECT_THAT(Step(0.2f), IsEmpty());
    // The second run's cue would lie at 0.7 s, already behind the entry when looping is switched
    // on, so it is not reported afterwards. The next step goes from 0.8 to 1.1 s and passes just
    // the loop end.
    attack->SetLoops(true);  // at 0.8 s: the second loop ends at 1 s
    EXPECT_THAT(Step(0.3f), ElementsAre("1 COMPLETE attack"));
    EXPECT_EQ(attack->CompletedRuns(), 2);

    // ClearTrack raises the END, but it is delivered by the next Advance, ahead of the START of
    // the walk played after it.
    tracks.ClearTrack(1);
    TrackPlayback* walk = tracks.Play(0, "walk", true);
    EXPECT_THAT(Step(0.3f), ElementsAre("1 END attack", "0 START walk", "0 CUE walk step"));
    // Without looping, the step from 0.3 to 1.3 s stops reporting at the end of the run: the cue
    // at 0.75 and COMPLETE arrive, the one a loop would reach at 1.25 does not.
    walk->SetLoops(false);
    EXPECT_THAT(Step(1.0f), ElementsAre("0 CUE walk step", "0 COMPLETE walk"));
    EXPECT_THAT(Step(1.0f), IsEmpty());
}

TEST_F(Tracks, ZeroLengthAnimationsReportOnceTheyMove) {
    tracks.Play(0, "blink", false);
    // START needs no movement, whereas cues and completion wait for a step that moves the entry,
    // even when they lie at time 0.
    EXPECT_THAT(Step(0.0f), ElementsAre("0 START blink"));  // a step that moves nothing
    EXPECT_THAT(Step(0.01f), ElementsAre("0 CUE blink now", "0 COMPLETE blink"));
    EXPECT_THAT(Step(0.01f), IsEmpty());

    tracks.Play(0, "blink", true);  // a zero-length loop: one run per step, never a flood
    // Takes up the notices of the change from the old blink to the new one, so the 5 s step below
    // shows a loop already under way.
    Step(0.01f);
    EXPECT_THAT(Step(5.0f), ElementsAre("0 CUE blink now", "0 COMPLETE blink"));
}

// --- Queued entries ------------------------------------------------------------------------

struct QueueCase {
    const char* name;
    // Zero or less counts from the end of the entry in front, more than zero from its start.
    // Behind the 0.5 s attack, -0.1 starts the walk at 0.4 s and 0.15 starts it at 0.15 s.
    float delay;
    float step;
    std::vector<std::string> notices;
    double walkTime;  // how far the queued walk got within the step
};

class QueuedEntry : public Tracks, public testing::WithParamInterface<QueueCase> {};

// attack (0.5 s one-shot) with walk queued behind it, advanced in one step.
TEST_P(QueuedEntry, StartsAtTheRightMomentWithinOneStep) {
    // The part of the step left after the switch goes to the walk. With a delay of 0 and a step of
    // 0.75 s, attack uses 0.5 s and walk gets 0.25 s, just enough to reach its first cue.
    const QueueCase& c = GetParam();
    tracks.Play(0, "attack", false);
    TrackPlayback* walk = tracks.Enqueue(0, "walk", true, c.delay);
    ASSERT_NE(walk, nullptr);
    EXPECT_EQ(tracks.Current(0)->Next(), walk);
    EXPECT_EQ(Step(c.step), c.notices);
    ASSERT_EQ(tracks.Current(0), walk);
    EXPECT_NEAR(walk->TrackTime(), c.walkTime, 1e-6);
}

// The cases differ in what attack reaches before the switch. Stopped at 0.4 s it has fired its cue
// but not completed; stopped at 0.15 s it has done neither; stopped at exactly 0.2 s its cue still
// counts. The case name becomes part of the test name, so it must be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Delays, QueuedEntry,
    testing::Values(QueueCase{"at_the_end",
                              0.0f,
                              0.75f,
                              {"0 START attack", "0 CUE attack attack_point", "0 COMPLETE attack",
                               "0 INTERRUPT attack", "0 END attack", "0 START walk",
                               "0 CUE walk step"},
                              0.25},
                    QueueCase{"before_the_end",
                              -0.1f,
                              0.5f,
                              {"0 START attack", "0 CUE attack attack_point", "0 INTERRUPT attack",
                               "0 END attack", "0 START walk"},
                              0.1},
                    QueueCase{"after_its_start",
                              0.15f,
                              0.5f,
                              {"0 START attack", "0 INTERRUPT attack", "0 END attack",
                               "0 START walk", "0 CUE walk step"},
                              0.35},
                    QueueCase{"cue_at_the_switch",
                              0.2f,
                              0.5f,
                              {"0 START attack", "0 CUE attack attack_point", "0 INTERRUPT attack",
                               "0 END attack", "0 START walk", "0 CUE walk step"},
                              0.3}),
    [](const testing::TestParamInfo<QueueCase>& param) { return std::string(param.param.name); });

TEST_F(Tracks, QueuedBehindALoopWaitsForTheLoopInProgressToEnd) {
    tracks.Play(0, "walk", true);
    Step(1.3f);
    // With no delay the switch falls at the next loop end, 2 s. The first step reaches 1.9 s and
    // passes the cue at 1.75; the second reaches 2.1 s, which leaves 0.1 s for attack.
    tracks.Enqueue(0, "attack", false, 0.0f);  // walk is 0.3 into its second loop
    EXPECT_THAT(Step(0.6f), ElementsAre("0 CUE walk step"));
    EXPECT_THAT(Step(0.2f),
                ElementsAre("0 COMPLETE walk", "0 INTERRUPT walk", "0 END walk", "0 START attack"));
    EXPECT_NEAR(tracks.Current(0)->TrackTime(), 0.1, 1e-6);
}

TEST_F(Tracks, OneStepRunsThroughSeveralQueuedEntries) {
    tracks.Play(0, "attack", false);
    tracks.Enqueue(0, "blink", false, 0.0f);
    tracks.Enqueue(0, "edges", false, 0.0f);
    // Blink has no length, so edges takes over at the same moment, 0.5 s. Blink starts and ends
    // without moving and therefore reports neither its cue nor COMPLETE.
    EXPECT_THAT(Step(1.0f), ElementsAre("0 START attack", "0 CUE attack attack_point",
                                        "0 COMPLETE attack", "0 INTERRUPT attack", "0 END attack",
                                        "0 START blink", "0 INTERRUPT blink", "0 END blink",
                                        "0 START edges", "0 CUE edges begin"));
    EXPECT_NEAR(tracks.Current(0)->TrackTime(), 0.5, 1e-6);
}

TEST_F(Tracks, DelayOnAnEmptyTrackHoldsTheStart) {
    // An empty fade entry holds the track until 0.5 s, and its notices are reported too. Enqueue
    // still returns the attack entry rather than that placeholder. After 0.4 and 0.2 s, attack is
    // 0.1 s in.
    TrackPlayback* attack = tracks.Enqueue(1, "attack", false, 0.5f);
    EXPECT_THAT(Step(0.4f), ElementsAre("1 START (fade)"));
    EXPECT_THAT(Step(0.2f), ElementsAre("1 INTERRUPT (fade)", "1 END (fade)", "1 START attack"));
    EXPECT_EQ(tracks.Current(1), attack);
    EXPECT_NEAR(attack->TrackTime(), 0.1, 1e-6);
}

// A queued entry that is dropped gets an END without START or INTERRUPT, so a handler must not
// count on having seen a START first.
TEST_F(Tracks, PlayDropsTheQueue) {
    tracks.Play(0, "walk", true);
    tracks.Enqueue(0, "attack", false, 0.0f);
    tracks.Play(0, "edges", true);
    // walk was never shown, so it ends at once instead of fading.
    EXPECT_THAT(Step(0.1f), ElementsAre("0 START walk", "0 END attack", "0 INTERRUPT walk",
                                        "0 END walk", "0 START edges", "0 CUE edges begin"));
    EXPECT_EQ(tracks.Current(0)->Next(), nullptr);
}

// --- Mixing and fading ---------------------------------------------------------------------

TEST_F(Tracks, HigherTracksApplyOverLowerOnes) {
    tracks.Play(0, "walk", true);
    tracks.Play(1, "lean", true);
    tracks.Advance(0.25f);
    tracks.Apply();
    EXPECT_FLOAT_EQ(Rotation("hip"), 20.0f);  // walk would give 5
    // Clearing the upper track uncovers the one below at the next Apply; no Advance is needed in
    // between.
    tracks.ClearTrack(1);
    tracks.Apply();
    EXPECT_FLOAT_EQ(Rotation("hip"), 5.0f);
}

TEST_F(Tracks, FadeOutEasesTheTrackAwayThenEmptiesIt) {
    tracks.Play(0, "walk", true);
    tracks.Play(1, "attack", false);
    tracks.Advance(0.5f);
    tracks.Apply();
    EXPECT_FLOAT_EQ(Rotation("arm"), 0.0f);  // setup 90, keyed -90 at the end
    // The fade eases from attack's last pose to setup. After 0.1 of 0.2 s the arm is halfway
    // between 0 and 90, at 45. Attack has been interrupted but stays alive as the source of the
    // fade, so its END comes with the fade's own.
    ASSERT_NE(tracks.FadeOut(1, 0.2f), nullptr);
    EXPECT_THAT(Step(0.1f), ElementsAre("1 INTERRUPT attack", "1 START (fade)"));
    tracks.Apply();
    EXPECT_NEAR(Rotation("arm"), 45.0f, 1e-4f);
    EXPECT_NEAR(Rotation("hip"), 8.0f, 1e-4f);  // track 0 untouched: walk at 0.6
    EXPECT_THAT(Step(0.1f), ElementsAre("1 END attack", "1 END (fade)"));
    EXPECT_EQ(tracks.Current(1), nullptr);
    tracks.Apply();
    EXPECT_FLOAT_EQ(Rotation("arm"), 90.0f);
}

TEST_F(Tracks, QueuedFadeOutFollowsTheOneShot) {
    tracks.Play(1, "attack", false);
    // The fade starts at attack's end, 0.5 s, and is halfway through at 0.6 s. No Apply ran before
    // it began, yet attack is kept as the pose to ease from and ends when the fade does.
    ASSERT_NE(tracks.EnqueueFadeOut(1, 0.2f, 0.0f), nullptr);
    EXPECT_THAT(Step(0.6f),
                ElementsAre("1 START attack", "1 CUE attack attack_point", "1 COMPLETE attack",
                            "1 INTERRUPT attack", "1 START (fade)"));
    tracks.Apply();
    EXPECT_NEAR(Rotation("arm"), 45.0f, 1e-4f);
    EXPECT_THAT(Step(0.1f), ElementsAre("1 END attack", "1 END (fade)"));
    EXPECT_EQ(tracks.Current(1), nullptr);
}

TEST_F(Tracks, NothingToFadeOnAnEmptyTrack) {
    // With nothing to ease away, both calls return null and raise no notice, unlike an animation
    // queued on an empty track, which gets a placeholder.
    EXPECT_EQ(tracks.FadeOut(1, 0.2f), nullptr);
    EXPECT_EQ(tracks.EnqueueFadeOut(1, 0.2f, 0.0f), nullptr);
    EXPECT_THAT(Step(0.1f), IsEmpty());
}

// lean keys hip rotation (20) and hand position (0, 0.2); reach keys hip rotation (-20), hip
// scale and the back slot's colour. Mixing from lean to reach over 0.4 s: the shared hip
// rotation crossfades, the hand (only lean moves it) eases back to setup instead of snapping.
TEST_F(Tracks, ReplacingBlendsSharedPropertiesAndEasesTheRestBack) {
    tracks.Play(0, "lean", true);
    tracks.Advance(0.1f);
    tracks.Apply();
    // The mix length is set after Play has returned and still takes effect, because no Advance has
    // come between.
    tracks.Play(0, "reach", true)->SetMixDuration(0.4f);
    tracks.Advance(0.1f);
    tracks.Apply();
    // The mix is at 0.1 / 0.4 = 0.25. Hip goes from 20 towards -20 and reaches 20 - 40 * 0.25 =
    // 10; the hand's y keeps three quarters of 0.2, which is 0.15.
    EXPECT_NEAR(Rotation("hip"), 10.0f, 1e-4f);
    EXPECT_NEAR(pose.BoneByName("hand")->Position().y, 0.15f, 1e-6f);
    const engine::Color back = pose.SlotByName("back")->Tint();
    // Lean does not key the colour, so it blends from the setup colour: red goes from 1 towards
    // 0.1 and alpha from 128/255 towards 1, a quarter of the way each.
    EXPECT_NEAR(back.r, 1.0f + (0.1f - 1.0f) * 0.25f, 1e-5f);
    EXPECT_NEAR(back.a, 128 / 255.0f + (1.0f - 128 / 255.0f) * 0.25f, 1e-5f);

    EXPECT_THAT(Step(0.3f), ElementsAre("0 END lean"));
    tracks.Apply();
    EXPECT_NEAR(Rotation("hip"), -20.0f, 1e-4f);
    EXPECT_EQ(pose.BoneByName("hand")->Position(), engine::Vec2(0.5f, 0.0f));

    // No Apply follows: ClearTrack itself must put the slot's colour back.
    tracks.ClearTrack(0);  // reach ends: the slot it coloured returns to its setup colour
    EXPECT_EQ(pose.SlotByName("back")->Tint(), pose.SlotByName("back")->Setup().color);
}

// Each mix cut short by the next keeps its entry fading: more entries alive at once than the
// tracks are made with.
TEST_F(Tracks, MixesCutShortManyTimesOverAllEndAndLeaveTheLastPose) {
    const char* const names[] = {"lean", "reach"};
    constexpr int kPlays = 12;
    for (int i = 0; i < kPlays; ++i) {
        // Apply in each round makes the entry count as shown, so the next Play mixes from it
        // instead of ending it at once. The oldest mix has run for well under its 1 s when the
        // loop ends, so no END comes early.
        tracks.Play(0, names[i % 2], true)->SetMixDuration(1.0f);
        tracks.Advance(0.01f);
        tracks.Apply();
    }
    const std::vector<std::string> notices = Step(1.0f);
    // The last entry keeps playing, which leaves 11 ENDs for 12 plays. The twelfth play has index
    // 11 and is therefore reach, whose pose must remain.
    EXPECT_EQ(std::count(notices.begin(), notices.end(), "0 END lean") +
                  std::count(notices.begin(), notices.end(), "0 END reach"),
              kPlays - 1);
    tracks.Apply();
    EXPECT_NEAR(Rotation("hip"), -20.0f, 1e-4f);
    EXPECT_EQ(pose.BoneByName("hand")->Position(), engine::Vec2(0.5f, 0.0f));
}

TEST_F(Tracks, AnEntryNeverShownIsReplacedWithoutAMix) {
    tracks.Play(0, "lean", true);
    tracks.Play(0, "reach", true)->SetMixDuration(0.4f);
    // Lean was neither advanced nor applied before it was replaced, so it ends at once in spite of
    // the 0.4 s mix and adds nothing to the pose: a quarter of reach's -20 over a setup of 0 gives
    // -5.
    EXPECT_THAT(Step(0.1f),
                ElementsAre("0 START lean", "0 INTERRUPT lean", "0 END lean", "0 START reach"));
    tracks.Apply();
    EXPECT_NEAR(Rotation("hip"), -5.0f, 1e-4f);  // reach blending in over the setup pose
}

TEST_F(Tracks, SlotsKeyedByAnEndedAnimationReturnToSetup) {
    engine::Slot& fx = *pose.SlotByName("fx");
    tracks.Play(1, "attack", false);
    tracks.Advance(0.15f);
    tracks.Apply();
    EXPECT_EQ(model->AttachmentName(fx.AttachmentId()), "flash");
    ASSERT_TRUE(pose.ShowAttachment("front", ""));  // set by the game, keyed by nobody

    tracks.Play(1, "lean", true);  // the flash would otherwise stay on
    tracks.Advance(0.01f);
    tracks.Apply();
    // The flash came from attack and goes when attack ends, while the front slot, which no
    // animation keys, must stay as the game left it.
    EXPECT_EQ(fx.Attachment(), nullptr);
    EXPECT_EQ(pose.SlotByName("front")->Attachment(), nullptr);
}

// --- Time scales ---------------------------------------------------------------------------

struct ScaleCase {
    const char* name;
    float overall;
    float entry;
    float step;
    // Step times both scales, with a negative scale counted as 0. In the case "both", 0.125 * 0.5
    // * 4 gives 0.25 s.
    double trackTime;
    bool cueFired;  // attack_point at 0.2
};

class TimeScale : public Tracks, public testing::WithParamInterface<ScaleCase> {};

TEST_P(TimeScale, StretchesTheEntrysTime) {
    const ScaleCase& c = GetParam();
    tracks.SetTimeScale(c.overall);
    TrackPlayback* attack = tracks.Play(0, "attack", false);
    attack->SetTimeScale(c.entry);
    const std::vector<std::string> notices = Step(c.step);
    EXPECT_NEAR(attack->TrackTime(), c.trackTime, 1e-6);
    // START is the first notice in each case, so a second one can only be the cue: no case gets as
    // far as attack's end at 0.5 s.
    EXPECT_EQ(notices.size() > 1, c.cueFired);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TimeScale,
    testing::Values(ScaleCase{"normal", 1.0f, 1.0f, 0.25f, 0.25, true},
                    ScaleCase{"entry_doubled", 1.0f, 2.0f, 0.125f, 0.25, true},
                    ScaleCase{"overall_halved", 0.5f, 1.0f, 0.25f, 0.125, false},
                    ScaleCase{"both", 0.5f, 4.0f, 0.125f, 0.25, true},
                    ScaleCase{"overall_frozen", 0.0f, 1.0f, 10.0f, 0.0, false},
                    ScaleCase{"entry_frozen", 1.0f, 0.0f, 10.0f, 0.0, false},
                    ScaleCase{"negative_is_frozen", -1.0f, 1.0f, 10.0f, 0.0, false}),
    [](const testing::TestParamInfo<ScaleCase>& param) { return std::string(param.param.name); });

TEST_F(Tracks, FrozenTracksReportNothingUntilReleased) {
    tracks.Play(0, "edges", true);
    // Playing the same animation again makes a new entry rather than carrying on with the old one.
    // Starts and ends are reported even at scale 0, but the cue at time 0 waits until the entry
    // moves.
    tracks.Play(0, "edges", true);
    tracks.SetTimeScale(0.0f);
    EXPECT_THAT(Step(1.0f),
                ElementsAre("0 START edges", "0 INTERRUPT edges", "0 END edges", "0 START edges"));
    EXPECT_THAT(Step(1.0f), IsEmpty());
    tracks.SetTimeScale(1.0f);
    EXPECT_THAT(Step(0.5f), ElementsAre("0 CUE edges begin"));
}

// --- Handlers ------------------------------------------------------------------------------

TEST_F(Tracks, HandlerRestartingOnCompletionGetsAFreshEntry) {
    // Play inside a handler takes effect at once, so Current is the new entry as soon as the step
    // returns. Its notices wait for the next Advance, and it gets nothing of the step in progress,
    // which leaves its track time at 0.
    const auto subscription = tracks.Subscribe([this](const TrackNotice& notice) {
        if (notice.kind == TrackNotice::Kind::COMPLETE &&
            notice.entry->AnimationName() == "attack") {
            tracks.Play(1, "attack", false);
        }
    });
    tracks.SetDefaultMix(0.1f);
    tracks.Play(1, "attack", false);
    // Marks attack as shown. Without this, the replacement would have nothing to mix from, and the
    // old attack would end before the new one starts.
    tracks.Apply();
    EXPECT_THAT(Step(0.5f),
                ElementsAre("1 START attack", "1 CUE attack attack_point", "1 COMPLETE attack"));
    ASSERT_NE(tracks.Current(1), nullptr);
    EXPECT_EQ(tracks.Current(1)->TrackTime(), 0.0);
    // The finished attack was shown, so it fades out under the new one and ends afterwards.
    EXPECT_THAT(Step(0.25f), ElementsAre("1 INTERRUPT attack", "1 START attack",
                                         "1 CUE attack attack_point", "1 END attack"));
}

// A handler replacing the walk at its first cue of a long step: the walk's later cues and
// loops in that step never happened, so they are not delivered.
TEST_F(Tracks, HandlerReplacingAnEntryDropsItsUndeliveredReports) {
    const auto subscription = tracks.Subscribe([this](const TrackNotice& notice) {
        if (notice.kind == TrackNotice::Kind::CUE && notice.entry->AnimationName() == "walk") {
            tracks.Play(0, "attack", false);
        }
    });
    tracks.Play(0, "walk", true);
    tracks.Play(1, "edges", true);
    // Both STARTs lead because the Play calls raised them before the step. The walk's INTERRUPT
    // and END, raised by the handler, arrive with the next one.
    EXPECT_THAT(Step(2.6f),
                ElementsAre("0 START walk", "1 START edges", "0 CUE walk step",
                            // the other track keeps its reports
                            "1 CUE edges begin", "1 CUE edges finish", "1 COMPLETE edges",
                            "1 CUE edges begin", "1 CUE edges finish", "1 COMPLETE edges",
                            "1 CUE edges begin"));
    EXPECT_THAT(Step(0.1f), ElementsAre("0 INTERRUPT walk", "0 END walk", "0 START attack"));
}

TEST_F(Tracks, HandlerMayClearEverythingAndChangeSubscriptions) {
    int lateCalls = 0;
    // Declared ahead of the handler, which captures both by reference in order to drop itself and
    // store its successor.
    engine::TrackSubscription self;
    engine::TrackSubscription late;
    self = tracks.Subscribe([&](const TrackNotice& notice) {
        if (notice.kind == TrackNotice::Kind::CUE) {
            tracks.ClearAll();
            // The handler goes on using its captures after removing itself, so a handler must stay
            // alive until its running call returns.
            self.Reset();
            late = tracks.Subscribe([&](const TrackNotice&) { ++lateCalls; });
        }
    });
    tracks.Play(0, "walk", true);
    tracks.Play(1, "attack", false);
    // Track 0 reports first, so the walk's cue clears everything before attack's cue is delivered,
    // and that one is dropped. The new handler therefore sees just the two ENDs of the next step.
    Step(0.3f);
    EXPECT_EQ(tracks.Current(0), nullptr);
    EXPECT_EQ(tracks.Current(1), nullptr);
    EXPECT_THAT(Step(0.1f), ElementsAre("0 END walk", "1 END attack"));
    EXPECT_EQ(lateCalls, 2);  // the new handler sees the ENDs; the removed one is gone
}

TEST_F(Tracks, AdvanceFromAHandlerIsRefused) {
    std::vector<std::string> warnings;
    // The sink refers to the local vector, so the previous one must be restored before the test
    // returns. Use EXPECT rather than ASSERT in between, since a failed ASSERT would leave early
    // and skip the restore.
    auto previous = engine::Log::SetSink(
        [&](const engine::Log::Entry& entry) { warnings.push_back(entry.message); });
    const auto subscription =
        tracks.Subscribe([this](const TrackNotice&) { tracks.Advance(1.0f); });
    tracks.Play(0, "walk", true);
    EXPECT_THAT(Step(0.1f), ElementsAre("0 START walk"));
    engine::Log::SetSink(previous);
    EXPECT_THAT(warnings,
                ElementsAre("AnimationTracks::Advance called from a notice handler; ignored"));
    // The refused call adds no time: the walk has moved by the outer 0.1 s, not by a further
    // second.
    EXPECT_NEAR(tracks.Current(0)->TrackTime(), 0.1, 1e-6);
}

// --- Lookups and bad requests --------------------------------------------------------------

TEST_F(Tracks, BadRequestsChangeNothingAndSayWhy) {
    std::vector<std::string> warnings;
    auto previous = engine::Log::SetSink(
        [&](const engine::Log::Entry& entry) { warnings.push_back(entry.message); });
    tracks.Play(0, "walk", true);
    EXPECT_EQ(tracks.Play(0, "nope", true), nullptr);
    EXPECT_EQ(tracks.Enqueue(0, "nope", true, 0.0f), nullptr);
    EXPECT_EQ(tracks.Play(AnimationTracks::kMaxTracks, "walk", true), nullptr);
    EXPECT_EQ(tracks.Play(-1, "walk", true), nullptr);
    // Animations are matched by the model they belong to, not by name or content, so the same
    // "walk" from a second load is refused.
    auto other = anim_test::LoadProbe();  // an equal skeleton, but another model
    EXPECT_EQ(tracks.Play(1, *other->FindAnimation("walk"), true), nullptr);
    engine::Log::SetSink(previous);
    EXPECT_THAT(warnings, ElementsAre("skeleton \"probe\" has no animation \"nope\"",
                                      "skeleton \"probe\" has no animation \"nope\"",
                                      "Play: track 16 is outside 0 to 15",
                                      "Play: track -1 is outside 0 to 15",
                                      "animation \"walk\" is not one of skeleton \"probe\""));
    // A refused Play leaves the running entry in place, and a refused Enqueue leaves nothing
    // behind it.
    EXPECT_EQ(tracks.Current(0)->AnimationName(), "walk");
    EXPECT_EQ(tracks.Current(0)->Next(), nullptr);
    EXPECT_EQ(tracks.Current(1), nullptr);
    EXPECT_FLOAT_EQ(tracks.Duration("attack"), 0.5f);
    // An unknown name gives a duration of 0, the same answer as for an animation without length,
    // so 0 alone does not tell the two apart.
    EXPECT_FLOAT_EQ(tracks.Duration("nope"), 0.0f);
}

}  // namespace
