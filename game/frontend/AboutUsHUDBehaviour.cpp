/*
 * Shows a window of the credits lines and moves it with the scrollbar. Tick waits out
 * timeDelayAuto, then lowers the bar's value towards 0, and ShowLines turns that value into the
 * first line shown. The class writes to the bar through SetScroll, whose flag lets the value
 * listener tell these writes from the player's, which restart the wait.
 */
#include "game/frontend/AboutUsHUDBehaviour.h"

#include <algorithm>
#include <cmath>

#include "engine/data/FieldList.h"
#include "engine/ui/UIButton.h"
#include "game/audio/SoundManager.h"
#include "game/core/SceneObjectExtensions.h"
#include "game/frontend/LanguageBehaviour.h"

namespace game {

void AboutUsHUDBehaviour::DescribeFields(engine::FieldList<AboutUsHUDBehaviour>& f) {
    f.Add("speedAutoScroll", &AboutUsHUDBehaviour::speedAutoScroll)
        .Add("delayTime", &AboutUsHUDBehaviour::delayTime)
        .Add("visibleLines", &AboutUsHUDBehaviour::visibleLines)
        .Check([](const AboutUsHUDBehaviour& a) -> std::string {
            // Tick divides by this value. The negated form also rejects NaN, which a plain "<= 0"
            // test would let through.
            if (!(a.speedAutoScroll > 0.0f)) {
                return "speedAutoScroll must be above 0";
            }
            if (a.delayTime < 0.0f) {
                return "delayTime must not be negative";
            }
            return a.visibleLines >= 1 ? "" : "visibleLines must be 1 or more";
        });
}

void AboutUsHUDBehaviour::Construct() {
    BehaviourBase::Construct();
    FindParts();
    engine::Ref<AboutUsHUDBehaviour> self(this);
    if (engine::UIScrollbar* bar = scrollbar.Get()) {
        bar->AddValueListener([self](float) {
            AboutUsHUDBehaviour* about = self.Get();
            if (about != nullptr && !about->settingValue_) {
                about->UserTouched();
            }
        });
    }
    engine::SceneObject* close = Owner()->Find("ButtonClose");
    if (auto* button = close != nullptr ? close->FindComponent<engine::UIButton>() : nullptr) {
        button->AddClickListener([self] {
            if (AboutUsHUDBehaviour* about = self.Get()) {
                if (SoundManager* sound = SoundManager::Instance()) {
                    sound->Play(SoundManager::ID::CLICK);
                }
                about->ToggleDialog(false);
            }
        });
    }
    ShowLines();
}

// The box starts hidden, so it is opened (and sent to the top) before its first frame: the
// parts are found on first need.
void AboutUsHUDBehaviour::FindParts() {
    if (found_) {
        return;
    }
    // Set before the lookups, so they run once even if a part is missing. A later second pass
    // would take the visible window for the authored text, because ShowLines overwrites the label.
    found_ = true;
    scrollbar = SceneObjectExtensions::GetSafeComponent<engine::UIScrollbar>(
        Owner()->Find("ContentViewer/Scrollbar"));
    content_ = SceneObjectExtensions::GetSafeComponent<engine::UIText>(
        Owner()->Find("ContentViewer/Content"));
    if (engine::UIText* text = content_.Get()) {
        authored_ = text->Text();
    }
}

void AboutUsHUDBehaviour::GoToTop() {
    FindParts();
    SetScroll(1.0f);
    // SetScroll keeps the listener from starting the wait, so it is started here.
    timeDelayAuto = delayTime;
    ShowLines();
}

void AboutUsHUDBehaviour::UserTouched() {
    timeDelayAuto = delayTime;
}

void AboutUsHUDBehaviour::ToggleDialog(bool flag) {
    Owner()->SetActive(flag);
}

void AboutUsHUDBehaviour::Tick() {
    const float delta = OwnerWorld()->Time().Delta();
    if (timeDelayAuto > 0.0f) {
        timeDelayAuto -= delta;
    } else if (engine::UIScrollbar* bar = scrollbar.Get(); bar != nullptr && bar->Value() > 0.0f) {
        // A step of 0.02 s at speedAutoScroll 20 lowers the value by 0.001, so the way from 1 to 0
        // takes 20 s. The clamp ends it exactly at 0.
        SetScroll(std::max(0.0f, bar->Value() - delta / speedAutoScroll));
    }
    ShowLines();
}

// Writes made here are not the player's touch.
void AboutUsHUDBehaviour::SetScroll(float value) {
    if (engine::UIScrollbar* bar = scrollbar.Get()) {
        // The flag covers only listener calls made while SetValue is running.
        settingValue_ = true;
        bar->SetValue(value);
        settingValue_ = false;
    }
}

// The credits come from the label's language entry when it has one, else as authored.
const std::string& AboutUsHUDBehaviour::CreditsText() const {
    const engine::UIText* text = content_.Get();
    const auto* language =
        text != nullptr ? text->Owner()->FindComponent<LanguageBehaviour>() : nullptr;
    return language != nullptr && !language->Value().empty() ? language->Value() : authored_;
}

void AboutUsHUDBehaviour::ShowLines() {
    engine::UIText* text = content_.Get();
    if (text == nullptr) {
        return;
    }
    // Lines are split again only when the credits differ from the last ones split, such as after a
    // change of language entry.
    if (const std::string& credits = CreditsText(); credits != shownFrom_) {
        shownFrom_ = credits;
        lines_.clear();
        size_t start = 0;
        while (start <= credits.size()) {
            // The last line has no newline, so npos is cut to the text's length. "a\nb" gives "a"
            // and "b", and start then passes the end and stops the loop.
            const size_t end = std::min(credits.find('\n', start), credits.size());
            lines_.push_back(credits.substr(start, end - start));
            start = end + 1;
        }
    }
    const size_t shown = static_cast<size_t>(visibleLines);
    const size_t hidden = lines_.size() > shown ? lines_.size() - shown : 0;
    const engine::UIScrollbar* bar = scrollbar.Get();
    const float value = bar != nullptr ? bar->Value() : 1.0f;
    firstLine_ = static_cast<size_t>(std::lround((1.0f - value) * static_cast<float>(hidden)));
    std::string window;
    for (size_t i = firstLine_; i < lines_.size() && i < firstLine_ + shown; ++i) {
        // The index test keeps the line break when the window begins with empty lines and is
        // itself still empty.
        if (!window.empty() || i > firstLine_) {
            window += '\n';
        }
        window += lines_[i];
    }
    text->SetText(window);
}

}  // namespace game
