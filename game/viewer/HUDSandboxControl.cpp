/*
 * Runs a battle HUD with no battle behind it. Construct hooks two events on the global hub, whose
 * handlers pass the reported values to the HUD, and Destruct unhooks them. The rest hangs on Tick,
 * which waits for a ready hero and a HUD, runs StartBattle once, then handles keys, clock and demo
 * in that order. A key press clears demo_ and nothing sets it again, so the demo ends for good.
 */
#include "game/viewer/HUDSandboxControl.h"

#include <array>
#include <cmath>
#include <string_view>

#include "engine/data/FieldList.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/World.h"
#include "game/battle/HUDManagerBehaviour.h"
#include "game/control/AbilityControlPaneBehaviour.h"
#include "game/control/QuickControlBehaviour.h"
#include "game/core/GlobalEventBehaviour.h"
#include "game/core/Helpers.h"
#include "game/defenders/HeroBehaviour.h"

namespace game {

namespace {

constexpr std::array<std::string_view, 9> kDemoBuffs = {"ST13", "BF00", "ST12", "BF05", "BFHE",
                                                        "ST03", "BF06", "ST01", "ST02"};
// The order here is the order of the slots handed to the pane. StartBattle indexes this list by
// the size of its own seven-slot array, so the two lengths must change together.
constexpr const char* kPaneAbilities[] = {
    "Abilities/Skill01",     "Abilities/Skill02", "Abilities/Skill03", "Abilities/ItemHeal",
    "Abilities/ItemGrenade", "Abilities/Reload",  "Abilities/Repair"};

}  // namespace

void SandboxAbility::Spend() {
    // Zero maximumCharges leaves the count alone, and a count of zero is not lowered further. The
    // cooldown starts in either case.
    if (maximumCharges != 0 && currentCharges != 0) {
        --currentCharges;
    }
    StartCooldown();
}

void HUDSandboxControl::DescribeFields(engine::FieldList<HUDSandboxControl>&) {}

void HUDSandboxControl::Construct() {
    if (GlobalEventBehaviour* events = GlobalEventBehaviour::Instance()) {
        events->AddEventHandler(
            "AttributeChange",
            GlobalEventBehaviour::Handler::Bind(this, &HUDSandboxControl::OnAttributeChange));
        events->AddEventHandler(
            "Death", GlobalEventBehaviour::Handler::Bind(this, &HUDSandboxControl::OnDeath));
    }
}

void HUDSandboxControl::Destruct() {
    if (GlobalEventBehaviour* events = GlobalEventBehaviour::Instance()) {
        // The handler is bound afresh from the same object and method that Construct used, since
        // no copy of it is kept.
        events->RemoveEventHandler(
            "AttributeChange",
            GlobalEventBehaviour::Handler::Bind(this, &HUDSandboxControl::OnAttributeChange));
        events->RemoveEventHandler(
            "Death", GlobalEventBehaviour::Handler::Bind(this, &HUDSandboxControl::OnDeath));
    }
}

// The hero's reports as the battle forwards them: 1 hit points, 3 bullets, 4 weapon, 5 jump
// button, 6 buff icon.
void HUDSandboxControl::OnAttributeChange(GlobalEventData& data) {
    HUDManagerBehaviour* h = hud.Get();
    if (h == nullptr) {
        return;
    }
    // Entry 1 tells the kind of report, and entries 2 and 3 carry its values; the jump button uses
    // entry 2 alone. Other kinds are ignored.
    switch (data.At(1).AsInt()) {
        case 1:
            h->DisplayHitPoint(data.At(2).AsFloat(), data.At(3).AsFloat());
            break;
        case 3:
            h->DisplayBullets(data.At(2).AsByte(), data.At(3).AsByte());
            break;
        case 4:
            h->DisplayWeapon(data.At(2).AsString(), data.At(3).AsBool());
            break;
        case 5:
            if (QuickControlBehaviour* stick = QuickControlBehaviour::Instance()) {
                stick->ToggleJump(data.At(2).AsBool());
            }
            break;
        case 6:
            h->ToggleDisplayBuff(data.At(2).AsString(), data.At(3).AsBool());
            break;
        default:
            break;
    }
}

void HUDSandboxControl::OnDeath(GlobalEventData& data) {
    // Entry 0 is the one who died, compared with the hero so that other deaths do not open the
    // dialog.
    if (hud && data.At(0).AsComponent<HeroBehaviour>() == hero.Get()) {
        hud->ToggleGameover(true);
    }
}

void HUDSandboxControl::StartBattle() {
    HeroBehaviour* h = hero.Get();
    h->SetLevel(HERO_LEVEL);
    h->WieldWeapon(0);
    h->RefreshStatus();
    h->Idle();
    std::array<ActorAbilityBehaviour*, 7> abis{};
    // A node that is not found leaves null in its slot, so the other abilities keep their places.
    for (size_t i = 0; i < abis.size(); ++i) {
        if (const engine::SceneObject* node = h->Owner()->Find(kPaneAbilities[i])) {
            abis[i] = node->FindComponent<ActorAbilityBehaviour>();
        }
    }
    if (AbilityControlPaneBehaviour* pane = AbilityControlPaneBehaviour::Instance()) {
        pane->Attach(abis);
    }
    if (hud) {
        hud->SetPlayerName("Brak");
    }
    started_ = true;
}

void HUDSandboxControl::Tick() {
    HeroBehaviour* h = hero.Get();
    // ShowClock, ReadKeys, RunDemo and StartBattle use the hero or the HUD without a check of
    // their own, relying on this test.
    if (h == nullptr || !h->Ready() || !hud) {
        return;
    }
    if (!started_) {
        StartBattle();
    }
    if (const auto* input = OwnerWorld()->FindSystem<engine::InputSystem>()) {
        ReadKeys(input->State());
    }
    // Time stands still once the hero is dead, which freezes the clock at its last value.
    if (h->IsAlive()) {
        timePlayed_ += OwnerWorld()->Time().Delta();
    }
    ShowClock();
    if (demo_) {
        RunDemo();
    }
}

void HUDSandboxControl::ShowClock() {
    const int second = static_cast<int>(std::floor(timePlayed_));
    // The text is formatted only when the whole second changes: 12.4 and 12.9 both give 12.
    // shownSecond_ starts at -1, so 0 is shown on the first pass.
    if (second != shownSecond_) {
        shownSecond_ = second;
        hud->SetTime(Helpers::TimeToFormat(second, true, false));
    }
}

void HUDSandboxControl::ReadKeys(const engine::Input& input) {
    for (size_t k = 0; k < engine::kKeyCount; ++k) {
        if (input.KeyPressed(static_cast<engine::Key>(k))) {
            demo_ = false;
        }
    }
    if (input.KeyPressed(engine::Key::G)) {
        hud->ToggleGameover(!hud->dlgGameover->IsActiveSelf());
    }
    if (input.KeyPressed(engine::Key::F)) {
        hud->ToggleVictory(!hud->dlgVictory->IsActiveSelf());
    }
}

// As the player would press them, so the buttons show a running cooldown and a spent charge.
void HUDSandboxControl::PressDemoButtons() {
    if (AbilityControlPaneBehaviour* pane = AbilityControlPaneBehaviour::Instance()) {
        for (const char* id : {"SK03", "IT01"}) {
            pane->Disptach({id, GameConstants::ABILITY_CAST_TYPE::INSTANT, nullptr, {}});
        }
    }
}

// One buff icon after another lights up and goes out; the weapons change hands now and then.
void HUDSandboxControl::RunDemo() {
    demoTimer_ += OwnerWorld()->Time().Delta();
    if (demoTimer_ < DEMO_STEP) {
        return;
    }
    // Subtracting keeps the overshoot: after 2.1 seconds the next step counts from 0.1, so the
    // steps do not drift. A tick takes one step at most.
    demoTimer_ -= DEMO_STEP;
    if (demoStep_ == 0) {
        PressDemoButtons();
    }
    hud->ToggleDisplayBuff(kDemoBuffs[demoStep_ % kDemoBuffs.size()], true);
    // Two icons stay lit: step 2 lights the third and puts out the first. Steps 0 and 1 have
    // nothing to put out, and demoStep_ - 2 would wrap round there, being a size_t.
    if (demoStep_ >= 2) {
        hud->ToggleDisplayBuff(kDemoBuffs[(demoStep_ - 2) % kDemoBuffs.size()], false);
    }
    if (demoStep_ % 2 == 1) {
        hero->WieldWeapon(1);
    }
    ++demoStep_;
}

}  // namespace game
