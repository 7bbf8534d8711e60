#pragma once

#include <cstdint>
#include <optional>

#include "engine/object/Ref.h"
#include "engine/time/Stopwatch.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIText.h"
#include "game/core/BehaviourBase.h"
#include "game/core/CallbackList.h"

namespace engine {
template <class T>
class FieldList;
}  // namespace engine

namespace game {

class GameSessionInformation;
class Logger;
class PlayerSettings;

// The loading dialog: a "LOADING" label whose dots count up every 0.1 s and a bar filled by a
// timed run (sized from the last measured start-up or loading time) rather than by the real
// progress, never beyond 90 %. The first run after launch also measures the start-up.
class GameLoadingHUDBehaviour : public BehaviourBase {
public:
    using LoadingCompleteHandler = CallbackList;
    // The bar's width at 100 %, in reference units.
    static constexpr float BAR_WIDTH = 600.0f;
    static constexpr float MAX_SHOWN_PROGRESS = 0.9f;
    static constexpr float DOT_INTERVAL = 0.1f;

    // No data fields: everything is found or set at run time.
    static void DescribeFields(engine::FieldList<GameLoadingHUDBehaviour>& /*f*/) {}

    // Called once when a run ends.
    LoadingCompleteHandler OnLoadComplete;

    // Finds the label and the bar; on the first launch starts the start-up run and its
    // stopwatch, otherwise continues a run that a scene change interrupted.
    void Initialize();
    void Fill(float f);
    // Starts a run of `duration` seconds; `store` hands its length to the next scene.
    void SimulateLoading(float duration, bool store);
    // Shows or hides the dialog; hiding ends the start-up measurement.
    void Toggle(bool flag);
    // A scene change begins: the dialog shows a run of `duration` seconds and the session's
    // loading stopwatch starts.
    void BeginSceneChange(float duration, bool store);
    // The scene change failed: the dialog goes away and the session forgets the loading.
    void AbandonSceneChange();

    float FillAmount() const { return fillAmount; }
    float TotalTime() const { return totalTime; }
    float CurrentTime() const { return currentTime; }
    bool IsMeasuringStartUp() const { return watch.has_value(); }
    engine::UIText* LabelLoading() const { return lblLoading.Get(); }
    engine::UIRect* BarRect() const { return rtrfLoading.Get(); }

    // The services written to; the application-wide instances unless replaced (tests).
    void UseServices(PlayerSettings* settings, Logger* logger);

protected:
    void Tick() override;

private:
    PlayerSettings& Settings() const;
    Logger& GameLog() const;
    void StepDots();

    engine::Ref<engine::UIText> lblLoading;
    engine::Ref<engine::UIImage> imgLoading;
    float totalTime = 0.0f;
    float currentTime = 0.0f;
    float timeDotChange = 0.0f;
    uint8_t countDot = 0;
    engine::Ref<engine::UIRect> rtrfLoading;
    float fillAmount = 0.0f;
    std::optional<engine::Stopwatch> watch;
    PlayerSettings* settings_ = nullptr;
    Logger* logger_ = nullptr;
};

}  // namespace game
