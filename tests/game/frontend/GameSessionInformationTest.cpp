/*
 * Runs the session component inside a stepped world and checks it from outside, through the
 * logger's content, the stored settings and its own getters. The fixture wires one session per
 * test. One test loads another scene to see what survives; the others call the loading stopwatch
 * in wrong orders and check that each misuse is logged and leaves the measurement intact.
 */
#include "game/frontend/GameSessionInformation.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "engine/scene/World.h"
#include "engine/storage/AppDataDir.h"
#include "engine/storage/SettingsStore.h"
#include "game/core/CoreTestSupport.h"
#include "game/core/Logger.h"
#include "game/frontend/PlayerSettings.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

using game::GameSessionInformation;
using testing::HasSubstr;

// A session object in a world, wired to a logger and settings of its own temporary folder.
class GameSessionInformationTest : public testing::Test {
protected:
    GameSessionInformationTest() {
        // Set before the logger is initialized, so a folder looked up from there on is the
        // temporary one.
        engine::AppDataDir::SetOverride(temp_.Path());
        logger_.Initialize();
        session_ = world_.CreateObject("Session")->AddComponent<GameSessionInformation>();
        session_->UseServices(&settings_, &logger_);
        world_.Step();
    }
    ~GameSessionInformationTest() override { engine::AppDataDir::SetOverride({}); }

    // Declared first and so destroyed last, after the logger and settings.
    testing_support::TempDir temp_;
    testing_support::LogCapture log_;
    engine::World world_;
    game::Logger logger_;
    game::PlayerSettings settings_{std::make_unique<engine::SettingsStore>()};
    GameSessionInformation* session_ = nullptr;
};

TEST_F(GameSessionInformationTest, BecomesTheNamedInstanceThatOutlivesSceneChanges) {
    core_test::EmptySceneSource source;
    world_.SetSceneSource(&source);
    // The control object: its disappearance shows that the load really cleared the old scene.
    world_.CreateObject("Loose object");

    core_test::LoadSceneNow(world_, "action");

    EXPECT_EQ(GameSessionInformation::Instance(), session_);
    // The fixture created this object as "Session", so the new name comes from the component.
    EXPECT_EQ(session_->Owner()->Name(), "GameSessionInformation");
    EXPECT_EQ(session_->Owner()->OwnerScene(), world_.PersistentScene());
    EXPECT_EQ(world_.FindByName("Loose object"), nullptr);
}

TEST_F(GameSessionInformationTest, StopWithoutStartIsLoggedAndStoresNothing) {
    session_->StopLoadingTime();
    EXPECT_THAT(logger_.Content(), HasSubstr("] There is no loading stopwatch to stop\n"));
    EXPECT_FALSE(settings_.Store().Has("last_game_loading"));
}

TEST_F(GameSessionInformationTest, SecondStartKeepsTheFirstMeasurement) {
    session_->StartLoadingTime();
    // Had the second start reset the stopwatch, the result would fall well short of these 30 ms.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    session_->StartLoadingTime();
    session_->StopLoadingTime();

    EXPECT_THAT(logger_.Content(), HasSubstr("] Tried to start new loading stopwatch\n"));
    EXPECT_GE(session_->LastLoadingTime(), 30.0f);
    EXPECT_FALSE(session_->IsMeasuringLoading());
    EXPECT_THAT(logger_.Content(),
                HasSubstr(fmt::format("] Last loading time: {0}\n", session_->LastLoadingTime())));
    // The setting keeps whole units: the cast drops the fraction, so 30.7 is stored as 30.
    EXPECT_EQ(settings_.LoadingTime(), static_cast<int32_t>(session_->LastLoadingTime()));

    session_->StopLoadingTime();
    EXPECT_THAT(logger_.Content(), HasSubstr("] There is no loading stopwatch to stop\n"));
}

}  // namespace
