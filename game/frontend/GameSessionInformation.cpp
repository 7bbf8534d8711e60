/*
 * Carries loading state from scene to scene and times scene changes. The optional stopwatch is
 * itself the measuring flag: StartLoadingTime fills it, and StopLoadingTime or CancelLoadingTime
 * empties it, with only StopLoadingTime passing a result to the settings.
 */
#include "game/frontend/GameSessionInformation.h"

#include "engine/data/FieldList.h"
#include "game/core/Logger.h"
#include "game/frontend/PlayerSettings.h"

namespace game {

void GameSessionInformation::DescribeFields(engine::FieldList<GameSessionInformation>& f) {
    f.Add("simulatedLoadingTime", &GameSessionInformation::simulatedLoadingTime)
        .Check([](const GameSessionInformation& g) {
            // Written as "at least zero", the test also rejects a value that is not a number.
            return g.simulatedLoadingTime >= 0.0f ? ""
                                                  : "simulatedLoadingTime must not be negative";
        });
}

void GameSessionInformation::Construct() {
    Singleton::Construct();
    SetInstance(this);
    engine::SceneObject* owner = Owner();
    owner->SetName("GameSessionInformation");
    owner->OwnerWorld()->KeepAcrossLoads(owner);
}

void GameSessionInformation::StartLoadingTime() {
    // Restarting here would lose the time already measured.
    if (watch_) {
        GameLog().Buffer("Tried to start new loading stopwatch");
        return;
    }
    watch_.emplace();
    watch_->Start();
}

void GameSessionInformation::StopLoadingTime() {
    if (!watch_) {
        GameLog().Buffer("There is no loading stopwatch to stop");
        return;
    }
    watch_->Stop();
    // Must be read before the reset below destroys the stopwatch. The fraction stays in this field
    // but is cut off for the settings: 1234.7 ms is stored there as 1234.
    lastLoadingTime_ = static_cast<float>(watch_->ElapsedMilliseconds());
    watch_.reset();
    GameLog().Buffer("Last loading time: {0}", lastLoadingTime_);
    Settings().SetLoadingTime(static_cast<int32_t>(lastLoadingTime_));
}

void GameSessionInformation::UseServices(PlayerSettings* settings, Logger* logger) {
    settings_ = settings;
    logger_ = logger;
}

PlayerSettings& GameSessionInformation::Settings() const {
    return settings_ != nullptr ? *settings_ : PlayerSettings::Instance();
}

Logger& GameSessionInformation::GameLog() const {
    return logger_ != nullptr ? *logger_ : Logger::Instance();
}

}  // namespace game
