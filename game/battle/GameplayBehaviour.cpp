/*
 * Runs a battle from the scene's set-up through its waves to defeat or victory, and on to a
 * restart or the way back to the title. Construct gathers the scene's parts and listens for global
 * events; Tick then waits for a smooth frame, starts the battle, and from there drives the wave
 * timer, the victory check and the clock. The event handlers turn damage, healing and attribute
 * changes into floating numbers and HUD updates, and leave kills in a queue for the next Tick. The
 * flags waitingStart_, gameReady, victory_ and defeat_ decide which of these steps run, so
 * whatever ends or restarts a battle must leave them consistent.
 */
#include "game/battle/GameplayBehaviour.h"

#include <algorithm>
#include <cmath>

#include "engine/data/FieldList.h"
#include "engine/math/Color.h"
#include "engine/scene/World.h"
#include "engine/ui/UIButton.h"
#include "game/abilities/ActorAbilityBehaviour.h"
#include "game/actor/UnitAttribute.h"
#include "game/actor/ZombieAttribute.h"
#include "game/audio/SoundManager.h"
#include "game/battle/BattleObserver.h"
#include "game/battle/HUDManagerBehaviour.h"
#include "game/control/AbilityControlPaneBehaviour.h"
#include "game/control/PlayerManager.h"
#include "game/control/QuickControlBehaviour.h"
#include "game/core/ActorDamageEventData.h"
#include "game/core/ActorTargetEventData.h"
#include "game/core/GlobalEventBehaviour.h"
#include "game/core/Helpers.h"
#include "game/core/SceneObjectExtensions.h"
#include "game/defenders/BuildingBehaviour.h"
#include "game/defenders/HeroBehaviour.h"
#include "game/defenders/ProjectileBehaviour.h"
#include "game/defenders/ProjectilePool.h"
#include "game/effects/FloatingTextBehaviour.h"
#include "game/effects/SpecialEffectBehaviour.h"
#include "game/effects/SpecialEffectPool.h"
#include "game/frontend/GameLoadingHUDBehaviour.h"
#include "game/frontend/GameSessionInformation.h"
#include "game/frontend/SceneLoadBehaviour.h"
#include "game/zombies/ZombieAIBehaviour.h"
#include "game/zombies/ZombieBehaviour.h"

namespace game {

namespace {

using Handler = GlobalEventBehaviour::Handler;

constexpr const char* kHeroName = "Hero_Brak";
constexpr const char* kPlayerPath = "Gameplay/Player1";
constexpr const char* kEnemiesPath = "/World/Map/Actor/Enemies";
constexpr const char* kWallsPath = "/World/Map/Decoration";
constexpr const char* kDynamicName = "DynamicObjects";
constexpr const char* kLoadingPath = "UICanvas/DialogLoading";
constexpr const char* kTitleScene = "launcher";
constexpr float kTitleLoadingSeconds = 3.0f;
constexpr const char* kRestartButtonPath = "UICanvas/DialogGameover/ButtonRestart";
constexpr const char* kDefeatHomeButtonPath = "UICanvas/DialogGameover/ButtonHome";
constexpr const char* kVictoryHomeButtonPath = "UICanvas/DialogVictory/ButtonHome";
// Looked up below the hero's own node and handed to the control pane in this order, one slot per
// path.
constexpr const char* kAbilityPaths[] = {
    "Abilities/Skill01",  "Abilities/Skill02",    "Abilities/Skill03", "Abilities/ItemHeal",
    "Abilities/ItemGrenade", "Abilities/Reload", "Abilities/Repair"};

constexpr engine::Color kCriticalColor{1.0f, 0.3f, 0.17f, 1.0f};
constexpr engine::Color kZombieHitColor{1.0f, 0.89f, 0.54f, 1.0f};
constexpr engine::Color kHitColor{1.0f, 1.0f, 1.0f, 1.0f};
constexpr engine::Color kHealColor{0.58f, 1.0f, 0.258f, 1.0f};
constexpr int kNumberSize = 40;
constexpr float kDamageLife = 1.25f;
constexpr float kHealLife = 1.0f;
constexpr float kFadeStart = 0.5f;
constexpr float kFadeSpeed = 1.0f;

// Attribute-change codes forwarded to the HUD.
constexpr int32_t kHitPoints = 1;
constexpr int32_t kBullets = 3;
constexpr int32_t kWeapon = 4;
constexpr int32_t kJump = 5;
constexpr int32_t kBuff = 6;

// Starting capacities, not limits: a larger battle makes the lists grow.
constexpr size_t kKillReserve = 64;
constexpr size_t kSpawnReserve = 16;
constexpr size_t kSnapshotReserve = 128;

}  // namespace

GameplayBehaviour::GameplayBehaviour() {
    dueKills_.reserve(kKillReserve);
    raising_.reserve(kKillReserve);
    spawns_.reserve(kSpawnReserve);
    snapshot_.reserve(kSnapshotReserve);
    curveDamageText.reserve(CURVE_COUNT * 2);
}

GameplayBehaviour::~GameplayBehaviour() = default;

void GameplayBehaviour::DescribeFields(engine::FieldList<GameplayBehaviour>& f) {
    f.Add("templateEnemies", &GameplayBehaviour::templateEnemies);
}

HeroBehaviour* GameplayBehaviour::PlayerHero() const { return playerHero.Get(); }

// An index past the last segment gives null instead of reading outside the array.
BuildingBehaviour* GameplayBehaviour::Wall(size_t i) const {
    return i < theWalls.size() ? theWalls[i].Get() : nullptr;
}

// --- Set-up ---------------------------------------------------------------------------------

void GameplayBehaviour::Construct() {
    // The parts come first: the number pool is prepared under trfDynamic, and the hero check below
    // reads playerHero.
    FindSceneParts();
    BindDialogButtons();
    Subscribe(true);
    PrepareCurves();
    numbers_.Prepare(trfDynamic.Get(), NUMBER_RESERVE);
    LoadWaves();
    if (HeroBehaviour* hero = playerHero.Get()) {
        // A hero who is ready already gets the handler called directly; otherwise it waits for his
        // event. Either way the level, weapon and abilities are set by the same code.
        if (hero->Ready()) {
            ActorReadyHandler(*ActorEventData::Create(hero, "ActorReady"));
        } else {
            hero->AddPriorityEventHandler(
                "ActorReady", ActorBehaviour::Handler::Bind(this, &GameplayBehaviour::ActorReadyHandler), 0);
            listeningHero_ = true;
        }
    }
    // Drawn once per controller. RestartGame only puts waveIndex back to 0, so a restarted battle
    // meets its waves in the same order.
    waveSequences = WaveTable::DrawSequence(OwnerWorld()->Rng());
    // No loading screen of our own in this scene: the battle starts on the first smooth frame.
    LoadingComplete();
}

void GameplayBehaviour::FindSceneParts() {
    engine::World* world = OwnerWorld();
    if (engine::SceneObject* hero = world->FindByName(kHeroName)) {
        playerHero = hero->FindComponent<HeroBehaviour>();
    }
    if (engine::SceneObject* player = world->Find(kPlayerPath)) {
        playerMgr = player->FindComponent<PlayerManager>();
    }
    trfDynamic = world->Find(kDynamicName);
    if (engine::SceneObject* loading = world->Find(kLoadingPath)) {
        hudLoading = loading->FindComponent<GameLoadingHUDBehaviour>();
    }
    trfEnemies = world->Find(kEnemiesPath);
    if (engine::SceneObject* walls = world->Find(kWallsPath)) {
        // Segments are taken in child order, up to the smaller of the two counts. Places left over
        // stay empty, and the code that walks the walls skips them.
        for (size_t i = 0; i < theWalls.size() && i < walls->ChildCount(); ++i) {
            theWalls[i] = walls->Child(i)->FindComponent<BuildingBehaviour>();
        }
    }
}

// The game-over dialog offers a restart and the way back to the title; the victory dialog the
// way back only.
void GameplayBehaviour::BindDialogButtons() {
    Bind(kRestartButtonPath, &GameplayBehaviour::RestartGame);
    Bind(kDefeatHomeButtonPath, &GameplayBehaviour::GotoMain);
    Bind(kVictoryHomeButtonPath, &GameplayBehaviour::GotoMain);
}

// A button of the scene calls back only while this controller lives.
void GameplayBehaviour::Bind(const char* path, void (GameplayBehaviour::*action)()) {
    auto* button =
        SceneObjectExtensions::GetSafeComponent<engine::UIButton>(OwnerWorld()->Find(path));
    // A scene without this button just leaves the action unbound.
    if (button == nullptr) {
        return;
    }
    engine::Ref<GameplayBehaviour> self(this);
    button->AddClickListener([self, action] {
        if (GameplayBehaviour* battle = self.Get()) {
            if (HUDManagerBehaviour* hud = HUDManagerBehaviour::Instance()) {
                hud->ButtonClick();
            }
            (battle->*action)();
        }
    });
}

void GameplayBehaviour::Subscribe(bool add) {
    GlobalEventBehaviour* events = GlobalEventBehaviour::Instance();
    if (events == nullptr) {
        return;
    }
    // One table serves both adding and removing, so a handler entered here is also taken off again
    // in Destruct.
    const std::pair<const char*, Handler> handlers[] = {
        {"ConstructOnPath", Handler::Bind(this, &GameplayBehaviour::ActorConstructHandler)},
        {"Death", Handler::Bind(this, &GameplayBehaviour::ActorDeathHandler)},
        {"DealtDamage", Handler::Bind(this, &GameplayBehaviour::ActorDealtDamageHandler)},
        {"AttributeChange", Handler::Bind(this, &GameplayBehaviour::ActorAttributeChangeHandler)},
        {"RestoreDamage", Handler::Bind(this, &GameplayBehaviour::ActorRestoreDamageHandler)}};
    for (const auto& [name, handler] : handlers) {
        if (add) {
            events->AddEventHandler(name, handler);
        } else {
            events->RemoveEventHandler(name, handler);
        }
    }
}

// The dispatcher outlives a scene's controller only in tests; it must not call a dead one.
void GameplayBehaviour::Destruct() {
    Subscribe(false);
    // The hero holds this handler only while he is still awaited: ActorReadyHandler removes it and
    // lowers the flag on its first run.
    if (HeroBehaviour* hero = playerHero.Get(); hero != nullptr && listeningHero_) {
        hero->RemovePriorityEventHandler(
            "ActorReady", ActorBehaviour::Handler::Bind(this, &GameplayBehaviour::ActorReadyHandler));
    }
}

// Gives each base curve the same two points, a straight rise from 0 to 2, and makes the shuffled
// working copy. It must run before the first number is shown, because TakeCurve reads the list
// without checking that it has entries.
void GameplayBehaviour::PrepareCurves() {
    for (BezierCurve2D& curve : baseCurveDamageText) {
        curve = BezierCurve2D::Create({engine::Vec2{0.0f, 0.0f}, engine::Vec2{0.0f, 2.0f}});
    }
    curveDamageText.assign(baseCurveDamageText.begin(), baseCurveDamageText.end());
    SceneObjectExtensions::Shuffle(curveDamageText);
    nextCurve_ = 0;
}

void GameplayBehaviour::LoadWaves() { waves = WaveTable::LoadWaves(); }

void GameplayBehaviour::ActorReadyHandler(ActorEventData&) {
    HeroBehaviour* hero = playerHero.Get();
    if (hero == nullptr) {
        return;
    }
    // False when Construct called this directly, as nothing was subscribed then.
    if (listeningHero_) {
        hero->RemovePriorityEventHandler(
            "ActorReady", ActorBehaviour::Handler::Bind(this, &GameplayBehaviour::ActorReadyHandler));
        listeningHero_ = false;
    }
    hero->SetLevel(static_cast<uint8_t>(HERO_LEVEL));
    hero->WieldWeapon(0);
    // A missing node or component leaves a null in its own slot, so the abilities after it keep
    // their places.
    std::array<ActorAbilityBehaviour*, std::size(kAbilityPaths)> abilities{};
    for (size_t i = 0; i < abilities.size(); ++i) {
        engine::SceneObject* node = hero->Owner()->Find(kAbilityPaths[i]);
        abilities[i] = node != nullptr ? node->FindComponent<ActorAbilityBehaviour>() : nullptr;
    }
    if (AbilityControlPaneBehaviour* pane = AbilityControlPaneBehaviour::Instance()) {
        pane->Attach(abilities);
    }
}

// --- Start ----------------------------------------------------------------------------------

void GameplayBehaviour::LoadingComplete() { waitingStart_ = true; }

void GameplayBehaviour::StartGame() {
    // Left up, this flag would make Tick start the battle over on each smooth frame.
    waitingStart_ = false;
    // The way in from the launcher was being measured: it ends with the battle's start.
    if (GameSessionInformation* session = OwnerWorld()->FindFirst<GameSessionInformation>();
        session != nullptr && session->IsMeasuringLoading()) {
        session->StopLoadingTime();
    }
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->PlayMusic(SoundManager::TRACK_ID::MAIN, true);
    }
    waveTimer_.Start();
    ShowHeroHitPoints();
    if (HeroBehaviour* hero = playerHero.Get()) {
        hero->RefreshStatus();
    }
    RefreshWalls();
    // Any value above -1 lets the clock run; Tick adds the frame's time to it from the next frame
    // on.
    timePlayed = 0.0f;
    ShowTime();
    gameReady = true;
}

// --- Placement ------------------------------------------------------------------------------

void GameplayBehaviour::ActorConstructHandler(GlobalEventData& eventData) {
    // The event carries the new object first and the path of its container second.
    ArrangeInHierarchy(eventData.At(0).AsSceneObject(), eventData.At(1).AsString());
}

// Moves an object under the container at the given path, remembering containers already found. A
// remembered container that has since gone is looked up again. A path that leads nowhere is not
// remembered, so the next object asking for it searches anew, and the object stays where it was.
void GameplayBehaviour::ArrangeInHierarchy(engine::SceneObject* go, const std::string& path) {
    if (go == nullptr || path.empty()) {
        return;
    }
    engine::SceneObject* node = nullptr;
    if (auto cached = cachedContainers.find(path); cached != cachedContainers.end()) {
        node = cached->second.Get();
    }
    if (node == nullptr) {
        node = OwnerWorld()->Find(path);
        if (node == nullptr) {
            return;
        }
        cachedContainers[path] = node;
    }
    if (go->Parent() != node) {
        go->SetParent(node, false);
    }
}

// --- Numbers and kills ----------------------------------------------------------------------

void GameplayBehaviour::PrepareForCrowd(size_t zombies) {
    // Integer division: a crowd smaller than ZOMBIES_PER_NUMBER adds nothing to the basic reserve.
    // Only the shortfall is then prepared: with 24 wanted and 20 made, 4 more are asked for, and a
    // smaller crowd takes none away.
    const size_t numbers = NUMBER_RESERVE + zombies / ZOMBIES_PER_NUMBER;
    if (numbers > numbers_.Made()) {
        numbers_.Prepare(trfDynamic.Get(), numbers - numbers_.Made());
    }
    if (SpecialEffectPool* effects = SpecialEffectPool::Instance()) {
        // The authored quantity is signed; without the clamp a negative one would become an
        // enormous size_t.
        const size_t initial = static_cast<size_t>(std::max(effects->initialQuanity, 0));
        effects->Reserve(initial + zombies / ZOMBIES_PER_EFFECT);
    }
}

// The sign is dropped before the fraction is cut, so -12.9 gives "12" and not "13", and 0.4 gives
// "0".
std::string GameplayBehaviour::NumberText(float amount) {
    return std::to_string(static_cast<int64_t>(std::floor(std::fabs(amount))));
}

// The front curve is taken; an emptied list is refilled from the six base curves and shuffled.
// The list keeps its six places and the front moves along them, so that taking a curve copies
// points into storage that is already there.
const BezierCurve2D* GameplayBehaviour::TakeCurve() {
    // Copied out because taking the last curve refills the list at once, which would overwrite the
    // one just taken. The returned pointer refers to this single copy, so it holds a given curve
    // only until the next call.
    takenCurve_ = curveDamageText[nextCurve_++];
    if (nextCurve_ == curveDamageText.size()) {
        std::copy(baseCurveDamageText.begin(), baseCurveDamageText.end(), curveDamageText.begin());
        SceneObjectExtensions::Shuffle(curveDamageText);
        nextCurve_ = 0;
    }
    return &takenCurve_;
}

void GameplayBehaviour::ShowNumber(ActorBehaviour& target, const char* name, std::string_view text,
                                   float timeLife, const engine::Color& color) {
    // The curve is used up even when the pool then has no number to give.
    const BezierCurve2D* curve = TakeCurve();
    FloatingTextBehaviour* number =
        numbers_.Take(trfDynamic.Get(), name, text, timeLife, kFadeStart, kFadeSpeed, curve);
    if (number == nullptr) {
        return;
    }
    // The number is taken under the dynamic node, not under its target, so it is placed by the
    // target's world position, raised by NUMBER_RISE.
    number->Owner()->SetWorldPosition(target.Owner()->WorldPosition() +
                                      engine::Vec3{0.0f, NUMBER_RISE, 0.0f});
    number->SetTextColor(color);
    number->SetTextSize(kNumberSize);
    number->SetDropShadow(true);
}

void GameplayBehaviour::ActorDealtDamageHandler(GlobalEventData& eventData) {
    const auto record = eventData.At(0).AsRecord<ActorDamageEventData>();
    ActorBehaviour* target = record != nullptr ? record->Target() : nullptr;
    // A target without a UnitAttribute gets no number and can queue no kill.
    if (target == nullptr || target->GetAttribute<UnitAttribute>() == nullptr) {
        return;
    }
    // The critical test comes first, so a critical blow on a zombie has the critical colour, not
    // the zombie one.
    const engine::Color& color = record->DamageType().IsCritical()       ? kCriticalColor
                                 : dynamic_cast<ZombieBehaviour*>(target) ? kZombieHitColor
                                                                          : kHitColor;
    ShowNumber(*target, "ActorDamage", NumberText(record->Damage()), kDamageLife, color);
    // The kill is queued, not dispatched here, because this code runs inside the dispatch of the
    // damage event. RaiseDueKills sends it at the start of the next Tick.
    if (!target->IsAlive()) {
        // The record is the dispatch's: the kill keeps its own.
        dueKills_.push_back(
            ActorTargetEventData::Create(record->SourceRef(), record->TargetRef(), EventValue()));
    }
}

// The swap gives the loop a list that no one else appends to. A "Kill" handler that deals damage
// may queue further kills; they land in dueKills_ and go out on the next Tick. Clearing raising_
// at the end keeps its storage and leaves it empty, as the next swap needs. A kill whose source
// has gone is dropped.
void GameplayBehaviour::RaiseDueKills() {
    raising_.swap(dueKills_);
    for (const auto& kill : raising_) {
        if (ActorBehaviour* source = kill->Source()) {
            source->DispatchEvent("Kill", *kill);
        }
    }
    raising_.clear();
}

void GameplayBehaviour::ActorRestoreDamageHandler(GlobalEventData& eventData) {
    const auto record = eventData.At(0).AsRecord<ActorDamageEventData>();
    ActorBehaviour* target = record != nullptr ? record->Target() : nullptr;
    if (target == nullptr) {
        return;
    }
    // Healing of practically nothing shows no number, yet the hero's hit points are still redrawn
    // below.
    if (!SceneObjectExtensions::NearZero(record->Damage())) {
        ShowNumber(*target, "ActorHeal", NumberText(record->Damage()), kHealLife, kHealColor);
    }
    if (target == playerHero.Get()) {
        ShowHeroHitPoints();
    }
}

void GameplayBehaviour::ActorAttributeChangeHandler(GlobalEventData& eventData) {
    HUDManagerBehaviour* hud = HUDManagerBehaviour::Instance();
    // Entry 1 is the code, and it fixes how entries 2 and 3 are read: for hit points they are two
    // floats, the current value and the maximum, while a buff sends its id and an on/off flag.
    switch (eventData.At(1).AsInt()) {
        case kHitPoints:
            if (hud != nullptr) {
                hud->DisplayHitPoint(eventData.At(2).AsFloat(), eventData.At(3).AsFloat());
            }
            break;
        case kBullets:
            if (hud != nullptr) {
                hud->DisplayBullets(eventData.At(2).AsByte(), eventData.At(3).AsByte());
            }
            break;
        case kWeapon:
            if (hud != nullptr) {
                hud->DisplayWeapon(eventData.At(2).AsString(), eventData.At(3).AsBool());
            }
            break;
        // Goes to the quick controls, not the HUD, and so works in a scene without a HUD.
        case kJump:
            if (QuickControlBehaviour* stick = QuickControlBehaviour::Instance()) {
                stick->ToggleJump(eventData.At(2).AsBool());
            }
            break;
        case kBuff:
            if (hud != nullptr) {
                hud->ToggleDisplayBuff(eventData.At(2).AsString(), eventData.At(3).AsBool());
            }
            break;
        default:
            break;
    }
}

// --- Defeat and victory ---------------------------------------------------------------------

void GameplayBehaviour::ActorDeathHandler(GlobalEventData& eventData) {
    HeroBehaviour* hero = playerHero.Get();
    // Deaths of other actors come through here too. The null test must stay in front: with no
    // hero, an event whose object is not a hero could compare null with null and count as a
    // defeat.
    if (hero == nullptr || eventData.At(0).AsComponent<HeroBehaviour>() != hero) {
        return;
    }
    // A battle already won stays won: poison that ends the hero behind the victory dialog
    // opens no second dialog.
    if (victory_ || defeat_) {
        return;
    }
    // gameReady stays up, so the wave timer runs on behind the dialog; defeat_ is what keeps
    // CheckVictory from declaring a win afterwards.
    defeat_ = true;
    // The mark of a stopped clock: Tick adds time only while the value is above -1.
    timePlayed = -1.0f;
    if (HUDManagerBehaviour* hud = HUDManagerBehaviour::Instance()) {
        hud->ToggleGameover(true);
    }
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->PlayMusic(SoundManager::TRACK_ID::GAMEOVER, false);
    }
    if (observer_ != nullptr) {
        observer_->OnOutcome(BattleObserver::Outcome::DEFEAT);
    }
}

void GameplayBehaviour::Tick() {
    // Stands before the early returns, so that kills queued before the start or by the winning
    // blow still go out.
    RaiseDueKills();
    engine::World* world = OwnerWorld();
    // The hero must be set up (level and abilities) before the start fills his hit points.
    const HeroBehaviour* hero = playerHero.Get();
    // The unscaled delta measures the real length of the frame, whatever the game's time scale. A
    // scene without a hero does not hold up the start.
    if (waitingStart_ && world->Time().UnscaledDelta() < SMOOTH_FRAME &&
        (hero == nullptr || hero->Ready())) {
        StartGame();
        // The starting frame ends here: its delta counts neither for the wave timer nor for the
        // clock.
        return;
    }
    if (!gameReady) {
        return;
    }
    const float delta = world->Time().Delta();
    if (waveTimer_.Tick(delta)) {
        SpawnNextWave();
    }
    CheckVictory();
    // Skipped after a defeat. On the tick that wins the battle this still adds its delta once;
    // from the next tick on, the lowered gameReady stops the clock.
    if (timePlayed > -1.0f) {
        timePlayed += delta;
        ShowTime();
    }
}

// A zombie spawned this frame has not run its set-up yet; it counts as alive, so the last wave
// cannot be won in the frame it walks in.
bool GameplayBehaviour::AnyZombieAlive() const {
    const engine::SceneObject* enemies = trfEnemies.Get();
    // Without an enemies node the loop does not run and the answer is no.
    for (size_t i = 0; enemies != nullptr && i < enemies->ChildCount(); ++i) {
        const auto* zombie = enemies->Child(i)->FindComponent<ZombieBehaviour>();
        if (zombie != nullptr && (!zombie->Ready() || zombie->IsAlive())) {
            return true;
        }
    }
    return false;
}

void GameplayBehaviour::CheckVictory() {
    // waveIndex equals the length of the sequence only once the last wave has been spawned; an
    // empty sequence meets this from the start. The walk over the enemies comes last, so it is
    // spared while waves are still due.
    if (waveIndex != static_cast<int32_t>(waveSequences.size()) || defeat_ || AnyZombieAlive()) {
        return;
    }
    HeroBehaviour* hero = playerHero.Get();
    // Victory is the living hero's: a hero dead or dying in this frame has lost.
    if (hero == nullptr || !hero->IsAlive()) {
        return;
    }
    // Also keeps the victory from being declared twice, as Tick returns before the check from now
    // on.
    gameReady = false;
    victory_ = true;
    if (PlayerManager* manager = playerMgr.Get()) {
        // RestartGame switches the manager on again.
        manager->SetEnabled(false);
    }
    hero->IdleVictory();
    if (HUDManagerBehaviour* hud = HUDManagerBehaviour::Instance()) {
        hud->ToggleVictory(true);
    }
    if (observer_ != nullptr) {
        observer_->OnOutcome(BattleObserver::Outcome::VICTORY);
    }
}

void GameplayBehaviour::ShowTime() {
    if (HUDManagerBehaviour* hud = HUDManagerBehaviour::Instance()) {
        // Whole seconds, rounded down: 61.9 shows as 61. The stopped mark of -1 is shown as 0.
        const auto seconds = static_cast<int32_t>(std::floor(std::max(timePlayed, 0.0f)));
        hud->SetTime(Helpers::TimeToFormat(seconds, true, false));
    }
}

// Reads the hero's record directly, so the HUD can be brought up to date without waiting for an
// attribute event.
void GameplayBehaviour::ShowHeroHitPoints() {
    HUDManagerBehaviour* hud = HUDManagerBehaviour::Instance();
    HeroBehaviour* hero = playerHero.Get();
    const UnitAttribute* record = hero != nullptr ? hero->GetAttribute<UnitAttribute>() : nullptr;
    if (hud != nullptr && record != nullptr) {
        hud->DisplayHitPoint(record->hitPoint, record->dataHitpoint.maxValue);
    }
}

void GameplayBehaviour::RefreshWalls() {
    for (const auto& wall : theWalls) {
        if (BuildingBehaviour* segment = wall.Get()) {
            segment->RefreshStatus();
        }
    }
}

// --- Waves ----------------------------------------------------------------------------------

void GameplayBehaviour::SpawnNextWave() {
    if (waveIndex >= static_cast<int32_t>(waveSequences.size()) || waves.empty()) {
        return;
    }
    // waveIndex is the place in the drawn order, waveNumber the wave standing there: with the
    // order 2, 0, 1 the first call spawns waves[2]. Each number in the order must therefore be a
    // valid index into waves.
    const int32_t waveNumber = waveSequences[static_cast<size_t>(waveIndex)];
    WaveTable::DescribeSpawns(waves[static_cast<size_t>(waveNumber)], spawns_);
    for (const EnemySpawn& spawn : spawns_) {
        SpawnItem(spawn, waveNumber);
    }
    // Moved on only after the spawning, because SpawnItem reports waveIndex to the observer as the
    // spawn order, which is 0 for the first wave.
    ++waveIndex;
    if (waveIndex < static_cast<int32_t>(waveSequences.size())) {
        waveTimer_.ScheduleNext();
    } else {
        // No wave is left to time, and waveIndex now has the value that CheckVictory looks for.
        waveTimer_.Stop();
    }
}

void GameplayBehaviour::SpawnItem(const EnemySpawn& spawn, int32_t waveNumber) {
    const engine::SceneObject* tmpl = spawn.enemyIndex < templateEnemies.size()
                                          ? templateEnemies[spawn.enemyIndex].Get()
                                          : nullptr;
    // A zombie whose template is missing is left out of the wave, and the observer hears nothing
    // of it.
    if (tmpl == nullptr || trfEnemies.Get() == nullptr) {
        return;
    }
    engine::SceneObject* zombie = OwnerWorld()->Instantiate(*tmpl, trfEnemies.Get());
    zombie->SetLocalPosition({spawn.position.x, spawn.position.y, 0.0f});
    if (spawn.maximumMoveDistance > 0.0f) {
        if (auto* ai = zombie->FindComponent<ZombieAIBehaviour>()) {
            ai->maximumMoveDistance = spawn.maximumMoveDistance;
        }
    }
    // The new zombie has not run its set-up yet, so the level is already in its record when that
    // happens.
    if (auto* record = zombie->FindComponent<ZombieAttribute>()) {
        // The record holds a byte, so levels have to stay within 0 to 255; 300 would become 44.
        record->level = static_cast<uint8_t>(spawn.level);
    }
    if (observer_ != nullptr) {
        observer_->OnZombieSpawned(waveIndex, waveNumber, spawn,
                                   zombie->FindComponent<ZombieBehaviour>());
    }
}

// --- Restart and leaving --------------------------------------------------------------------

void GameplayBehaviour::CleanupBattleField() {
    if (engine::SceneObject* enemies = trfEnemies.Get()) {
        // Buffs are cleared in a pass of their own, while the actors are still there to be asked.
        for (size_t i = 0; i < enemies->ChildCount(); ++i) {
            if (auto* actor = enemies->Child(i)->FindComponent<ActorBehaviour>()) {
                actor->ClearBuffs();
            }
        }
        SceneObjectExtensions::ClearChildrens(enemies);
    }
    engine::SceneObject* dynamic = trfDynamic.Get();
    if (dynamic == nullptr) {
        return;
    }
    // Projectiles leave this node as they go back: walk the children it had at the start.
    snapshot_.clear();
    for (size_t i = 0; i < dynamic->ChildCount(); ++i) {
        snapshot_.push_back(dynamic->Child(i));
    }
    ProjectilePool* pool = ProjectilePool::Instance();
    for (engine::SceneObject* child : snapshot_) {
        // Projectiles return to their pool and effects clean up after themselves. A child that is
        // neither stays where it is, as does a projectile when there is no pool.
        if (auto* projectile = child->FindComponent<ProjectileBehaviour>()) {
            if (pool != nullptr) {
                pool->Put(projectile);
            }
        } else if (auto* effect = child->FindComponent<SpecialEffectBehaviour>()) {
            effect->CleanUp();
        }
    }
    // Emptied at once so that no raw pointers to these children are kept beyond this call.
    snapshot_.clear();
}

void GameplayBehaviour::RestartGame() {
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->PlayMusic(SoundManager::TRACK_ID::MAIN, true);
    }
    CleanupBattleField();
    // Kills of the abandoned battle are dropped here; the next Tick would otherwise raise them in
    // the new one.
    dueKills_.clear();
    if (HeroBehaviour* hero = playerHero.Get()) {
        // Has to come before ShowHeroHitPoints below, which reads the hit points from his record.
        hero->RefreshStatus();
        hero->Idle();
        hero->Owner()->SetLocalPosition({HERO_RESTART_X, HERO_RESTART_Y, 0.0f});
    }
    if (PlayerManager* manager = playerMgr.Get()) {
        manager->SetEnabled(true);
    }
    ShowHeroHitPoints();
    RefreshWalls();
    waveIndex = 0;
    waveTimer_.Start();
    // Every dialog closes and the battle runs again, whichever of them was open.
    if (HUDManagerBehaviour* hud = HUDManagerBehaviour::Instance()) {
        hud->ToggleGameover(false);
        hud->ToggleVictory(false);
        hud->TogglePause(false);
    }
    victory_ = false;
    defeat_ = false;
    // Set directly, without waitingStart_: a restart does not wait for a smooth frame or go
    // through StartGame.
    gameReady = true;
    // Also brings the clock back from the -1 a defeat leaves.
    timePlayed = 0.0f;
    ShowTime();
}

void GameplayBehaviour::GotoMain() {
    CleanupBattleField();
    if (HUDManagerBehaviour* hud = HUDManagerBehaviour::Instance()) {
        hud->ToggleGameover(false);
        hud->ToggleVictory(false);
        hud->TogglePause(false);
    }
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->StopMusic();
    }
    if (GameLoadingHUDBehaviour* loading = hudLoading.Get()) {
        // Listeners registered for an earlier load must not answer when the title's load
        // completes.
        loading->OnLoadComplete.Clear();
    }
    // With both flags down, Tick neither runs the battle nor starts it again while the title is on
    // its way.
    gameReady = false;
    waitingStart_ = false;
    // Scheduled with no delay rather than called, so that the scene change does not begin inside
    // the button's click callback.
    OwnerWorld()->Deferred().Schedule(this, "LoadMainScreen", 0.0f, [this] { LoadMainScreen(); });
}

GameLoadingHUDBehaviour* GameplayBehaviour::HudLoading() const { return hudLoading.Get(); }

SceneLoadBehaviour* GameplayBehaviour::SceneLoader() const { return sceneLoader.Get(); }

void GameplayBehaviour::LoadMainScreen() {
    engine::World* world = OwnerWorld();
    GameLoadingHUDBehaviour* loading = hudLoading.Get();
    // Without a loading screen there is nothing to show progress on, so the title is loaded
    // directly.
    if (loading == nullptr) {
        world->LoadScene(kTitleScene);
        return;
    }
    if (sceneLoader.IsAlive()) {
        return;  // already on the way
    }
    loading->Initialize();
    loading->BeginSceneChange(kTitleLoadingSeconds, false);
    // The controller passes itself along; SceneLoadFinished or SceneLoadFailed carries on from
    // here.
    sceneLoader = SceneLoadBehaviour::PreloadFor(kTitleScene, this);
}

void GameplayBehaviour::SceneLoadFinished() {
    if (SceneLoadBehaviour* loader = sceneLoader.Get()) {
        loader->activeLoadedScene();
    }
}

void GameplayBehaviour::SceneLoadFailed() {
    // Must be forgotten, or a later try could find the loader still alive in LoadMainScreen and
    // turn back.
    sceneLoader = nullptr;
    if (GameLoadingHUDBehaviour* loading = hudLoading.Get()) {
        loading->AbandonSceneChange();
    }
    // GotoMain has already cleared the field and stopped the battle, so the player is given a
    // fresh one instead of an empty scene.
    RestartGame();
}

void GameplayBehaviour::ToggleWeapon(int32_t index) {
    if (HeroBehaviour* hero = playerHero.Get()) {
        hero->WieldWeapon(index);
    }
}

void GameplayBehaviour::ToggleMusic(bool flag) {
    SoundManager* sound = SoundManager::Instance();
    if (sound == nullptr) {
        return;
    }
    if (flag) {
        sound->PlayMusic(SoundManager::TRACK_ID::MAIN, false);
    } else {
        // Pauses the track, whereas leaving for the title stops it.
        sound->PauseMusic();
    }
}

}  // namespace game
