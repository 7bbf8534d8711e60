#pragma once

#include <cstdint>
#include <optional>

#include "engine/time/Stopwatch.h"
#include "game/core/Singleton.h"

namespace engine {
template <class T>
class FieldList;
}  // namespace engine

namespace game {

class Logger;
class PlayerSettings;

// What one scene hands to the next for the whole run: whether start-up has finished, the
// progress and length of the simulated loading bar, and the stopwatch that measures loading a
// battle. Survives scene changes.
class GameSessionInformation : public Singleton<GameSessionInformation> {
public:
    // Data fields: "simulatedLoadingTime" (seconds, 0 or more).
    static void DescribeFields(engine::FieldList<GameSessionInformation>& f);

    uint8_t transition = 0;
    // Progress last shown by a loading dialog, 0 to 0.9.
    float loadingProgress = 0.0f;
    // Seconds of the simulated loading run for a scene change.
    float simulatedLoadingTime = 0.0f;

    // Starts measuring a scene change; a second start is logged and keeps the first running.
    void StartLoadingTime();
    // Ends the measurement, logs it and stores it in whole milliseconds as the loading time.
    void StopLoadingTime();
    // Drops a running measurement without storing it: a scene change that did not happen.
    void CancelLoadingTime() { watch_.reset(); }
    bool IsMeasuringLoading() const { return watch_.has_value(); }

    float LastLoadingTime() const { return lastLoadingTime_; }
    void SetLastLoadingTime(float milliseconds) { lastLoadingTime_ = milliseconds; }
    bool SingleMode() const { return singleMode_; }
    void SetSingleMode(bool single) { singleMode_ = single; }
    bool HasStartedUp() const { return hasStartedUp_; }
    void SetHasStartedUp(bool started) { hasStartedUp_ = started; }

    // The services written to; the application-wide instances unless replaced (tests).
    void UseServices(PlayerSettings* settings, Logger* logger);

protected:
    void Construct() override;

private:
    PlayerSettings& Settings() const;
    Logger& GameLog() const;

    std::optional<engine::Stopwatch> watch_;
    float lastLoadingTime_ = 0.0f;
    bool singleMode_ = false;
    bool hasStartedUp_ = false;
    PlayerSettings* settings_ = nullptr;
    Logger* logger_ = nullptr;
};

}  // namespace game
