/*
 * Runs a loading bar on elapsed time instead of real progress. SimulateLoading sets the length in
 * totalTime, Tick adds each frame's delta to currentTime and hands the ratio to Fill, and a
 * totalTime of zero means that no run is active. Tick also copies the shown progress into the
 * session object, from which Initialize in a later scene resumes the bar. Initialize must come
 * first, since until then the label and bar references are empty and Fill only records its number.
 */
#include "game/frontend/GameLoadingHUDBehaviour.h"

#include <algorithm>
#include <string>

#include "game/core/Logger.h"
#include "game/core/SceneObjectExtensions.h"
#include "game/frontend/GameSessionInformation.h"
#include "game/frontend/LanguageBehaviour.h"
#include "game/frontend/PlayerSettings.h"

namespace game {

namespace {
constexpr const char* LOADING_WORD = "LOADING";
}  // namespace

void GameLoadingHUDBehaviour::Initialize() {
    lblLoading =
        SceneObjectExtensions::GetSafeComponent<engine::UIText>(Owner()->Find("LabelLoading"));
    engine::SceneObject* fill = Owner()->Find("LoadingBar/FillMask");
    imgLoading = SceneObjectExtensions::GetSafeComponent<engine::UIImage>(fill);
    rtrfLoading = SceneObjectExtensions::GetSafeComponent<engine::UIRect>(fill);
    GameSessionInformation* session = GameSessionInformation::Instance();
    // A missing session counts as a start-up still in progress. The run's length is not stored in
    // the session, because only a scene change passes a length on.
    if (session == nullptr || !session->HasStartedUp()) {
        SimulateLoading(Settings().StartUpSeconds(), false);
        watch.emplace();
        watch->Start();
        return;
    }
    if (session->loadingProgress > 0.0f) {
        Fill(session->loadingProgress);
        totalTime = session->simulatedLoadingTime;
        // Works back from progress to time: a stored progress of 0.45 in a 4 s run gives a
        // currentTime of 1.8 s, so the bar goes on from where the last scene left it.
        currentTime = totalTime * fillAmount;
    }
}

void GameLoadingHUDBehaviour::Fill(float f) {
    fillAmount = std::clamp(f, 0.0f, 1.0f);
    if (engine::UIRect* rect = rtrfLoading.Get()) {
        rect->SetSizeDelta({fillAmount * BAR_WIDTH, rect->SizeDelta().y});
    }
}

void GameLoadingHUDBehaviour::SimulateLoading(float duration, bool store) {
    if (store) {
        if (GameSessionInformation* session = GameSessionInformation::Instance()) {
            session->simulatedLoadingTime = duration;
        }
    }
    Fill(0.0f);
    totalTime = duration;
    currentTime = 0.0f;
}

void GameLoadingHUDBehaviour::BeginSceneChange(float duration, bool store) {
    Toggle(true);
    SimulateLoading(duration, store);
    if (GameSessionInformation* session = OwnerWorld()->FindFirst<GameSessionInformation>()) {
        session->StartLoadingTime();
    }
}

void GameLoadingHUDBehaviour::AbandonSceneChange() {
    // A zero length ends the run, so Tick neither moves the bar nor reports completion for a load
    // that did not happen.
    SimulateLoading(0.0f, false);
    Toggle(false);
    if (GameSessionInformation* session = OwnerWorld()->FindFirst<GameSessionInformation>()) {
        // Initialize resumes a run for a progress above zero, so the leftover value has to be
        // cleared.
        session->loadingProgress = 0.0f;
        session->CancelLoadingTime();
    }
}

void GameLoadingHUDBehaviour::Toggle(bool flag) {
    Owner()->SetActive(flag);
    // Past this point only the first hide after start-up goes on. The stopwatch is destroyed
    // below, so later hides do not overwrite the stored time.
    if (flag || !watch) {
        return;
    }
    watch->Stop();
    const double milliseconds = watch->ElapsedMilliseconds();
    watch.reset();
    Settings().SetStartUpTime(static_cast<int32_t>(milliseconds));
    GameLog().Buffer("Game startup time: {0}", milliseconds / 1000.0);
}

void GameLoadingHUDBehaviour::Tick() {
    const float delta = OwnerWorld()->Time().Delta();
    timeDotChange -= delta;
    if (timeDotChange <= 0.0f) {
        StepDots();
    }
    // The exact comparison works because zero is assigned to mark an idle bar, not reached by
    // subtraction. The dots above keep moving either way.
    if (totalTime == 0.0f) {
        return;
    }
    currentTime += delta;
    // At 1.9 s of a 2 s run the ratio is 0.95 and 0.9 is shown. The end of the run is therefore
    // tested on the time below, as p never reaches 1.
    const float p = std::min(currentTime / totalTime, MAX_SHOWN_PROGRESS);
    Fill(p);
    if (GameSessionInformation* session = GameSessionInformation::Instance()) {
        session->loadingProgress = p;
    }
    if (currentTime >= totalTime) {
        // The run is cleared before the subscribers are called, so a handler may start a new run
        // without having it wiped here.
        totalTime = 0.0f;
        currentTime = 0.0f;
        if (OnLoadComplete.HasSubscribers()) {
            OnLoadComplete.Invoke();
        }
    }
}

// The word comes from the label's own language entry when it has one, so the dots follow
// the translated word.
void GameLoadingHUDBehaviour::StepDots() {
    timeDotChange = DOT_INTERVAL;
    // Counts 0, 1, 2, 3 and back to 0; at 0 the word stands without dots.
    countDot = countDot == 3 ? 0 : static_cast<uint8_t>(countDot + 1);
    engine::UIText* label = lblLoading.Get();
    if (label == nullptr) {
        return;
    }
    const auto* language = label->Owner()->FindComponent<LanguageBehaviour>();
    std::string text =
        language != nullptr && !language->Value().empty() ? language->Value() : LOADING_WORD;
    text.append(countDot, '.');
    label->SetText(text);
}

void GameLoadingHUDBehaviour::UseServices(PlayerSettings* settings, Logger* logger) {
    settings_ = settings;
    logger_ = logger;
}

PlayerSettings& GameLoadingHUDBehaviour::Settings() const {
    return settings_ != nullptr ? *settings_ : PlayerSettings::Instance();
}

Logger& GameLoadingHUDBehaviour::GameLog() const {
    return logger_ != nullptr ? *logger_ : Logger::Instance();
}

}  // namespace game
