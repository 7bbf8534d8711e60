/*
 * Records a battle as it runs and writes the record out as JSON, with a hash of the state at the
 * end. Attach hooks the report to the battle, the global events and the hero; the handlers then
 * add entries stamped with gameTime_, which Frame sets, so Frame has to be called for the times to
 * advance. Detach drops the battle and the hero, so ToJson and StateHash give their full result
 * only before it.
 */
#include "game/battle/BattleReport.h"

#include <bit>
#include <cinttypes>
#include <cstdio>

#include "engine/scene/World.h"
#include "game/abilities/ActorAbilityBehaviour.h"
#include "game/actor/BuildingAttribute.h"
#include "game/actor/UnitAttribute.h"
#include "game/battle/GameplayBehaviour.h"
#include "game/core/ActorAbilityEventData.h"
#include "game/core/ActorDamageEventData.h"
#include "game/core/GlobalEventBehaviour.h"
#include "game/defenders/BuildingBehaviour.h"
#include "game/defenders/HeroBehaviour.h"
#include "game/zombies/ZombieBehaviour.h"

namespace game {

namespace {

using GlobalHandler = GlobalEventBehaviour::Handler;

// Starting capacities, not limits: the lists grow past them, at the price of an allocation during
// the battle.
constexpr size_t kZombieReserve = 256;
constexpr size_t kSampleReserve = 128;
constexpr size_t kCastReserve = 512;

// FNV-1a over the exact bits of what is hashed.
class StateHasher {
public:
    // Feeds the value in byte by byte, lowest first, so the result does not depend on the
    // machine's byte order. The order of the Add calls does matter.
    void Add(uint64_t value) {
        for (int i = 0; i < 8; ++i) {
            hash_ = (hash_ ^ ((value >> (i * 8)) & 0xffu)) * 0x100000001b3ull;
        }
    }
    // Hashes the bit pattern, not the rounded value, so a difference in the last bit counts, and
    // 0.0 and -0.0 hash differently.
    void Add(float value) { Add(static_cast<uint64_t>(std::bit_cast<uint32_t>(value))); }
    void Add(double value) { Add(std::bit_cast<uint64_t>(value)); }
    uint64_t Value() const { return hash_; }

private:
    uint64_t hash_ = 0xcbf29ce484222325ull;
};

// A missing wall or record reads as 0, the same as a wall with no hit points left.
float HitPointsOf(const BuildingBehaviour* wall) {
    const auto* record = wall != nullptr ? wall->GetAttribute<BuildingAttribute>() : nullptr;
    return record != nullptr ? record->hitPoint : 0.0f;
}

void AppendF(std::string& out, const char* format, double value) {
    char text[48];
    // Cuts the text at 47 characters. The longest fixed text passed by ToJson takes 27 of them,
    // which leaves 20 for the number.
    std::snprintf(text, sizeof text, format, value);
    out += text;
}

void AppendI(std::string& out, int64_t value) { out += std::to_string(value); }

}  // namespace

BattleReport::BattleReport() {
    zombies_.reserve(kZombieReserve);
    walls_.reserve(kSampleReserve);
    casts_.reserve(kCastReserve);
}

// The handlers are bound to this object, so they have to be removed before it goes away.
BattleReport::~BattleReport() { Detach(); }

void BattleReport::Attach(GameplayBehaviour& battle) {
    battle_ = &battle;
    battle.SetObserver(this);
    // The hero is taken once, here. If the battle has none yet, no casts are recorded and
    // DealtDamageHandler ignores all damage, to walls as well.
    hero_ = battle.PlayerHero();
    if (GlobalEventBehaviour* events = GlobalEventBehaviour::Instance()) {
        events->AddEventHandler("Death", GlobalHandler::Bind(this, &BattleReport::DeathHandler));
        events->AddEventHandler("DealtDamage",
                                GlobalHandler::Bind(this, &BattleReport::DealtDamageHandler));
    }
    if (HeroBehaviour* hero = hero_.Get()) {
        hero->AddEventHandler("CastAbility",
                              ActorBehaviour::Handler::Bind(this, &BattleReport::CastHandler));
    }
}

void BattleReport::Detach() {
    if (GameplayBehaviour* battle = battle_.Get()) {
        battle->SetObserver(nullptr);
    }
    // The report can outlive the world, so the global events are asked for only while there is
    // one.
    if (engine::World::Current() != nullptr) {
        if (GlobalEventBehaviour* events = GlobalEventBehaviour::Instance()) {
            // Binding the same object and method again names the handler that Attach added; the
            // two lists must stay in step.
            events->RemoveEventHandler("Death",
                                       GlobalHandler::Bind(this, &BattleReport::DeathHandler));
            events->RemoveEventHandler(
                "DealtDamage", GlobalHandler::Bind(this, &BattleReport::DealtDamageHandler));
        }
    }
    if (HeroBehaviour* hero = hero_.Get()) {
        hero->RemoveEventHandler("CastAbility",
                                 ActorBehaviour::Handler::Bind(this, &BattleReport::CastHandler));
    }
    battle_ = nullptr;
    hero_ = nullptr;
}

void BattleReport::Frame(double gameTime) {
    // Stored before anything else, and even while the battle is not ready, because the handlers
    // stamp their entries with it.
    gameTime_ = gameTime;
    const GameplayBehaviour* battle = battle_.Get();
    if (battle != nullptr && battle->GameReady() && gameTime_ >= nextSample_) {
        SampleWalls();
        // Counts from the actual sample, not from the planned time. With an interval of 1, a
        // sample taken at 1.3 puts the next at 2.3 or later, so a long frame is not followed by a
        // burst of samples.
        nextSample_ = gameTime_ + WALL_SAMPLE_INTERVAL;
    }
}

void BattleReport::SampleWalls() {
    WallSample sample;
    sample.time = gameTime_;
    for (size_t i = 0; i < 3; ++i) {
        sample.hitPoints[i] = HitPointsOf(battle_.Get() != nullptr ? battle_->Wall(i) : nullptr);
    }
    walls_.push_back(sample);
}

void BattleReport::OnZombieSpawned(int32_t spawnOrder, int32_t waveNumber,
                                   const EnemySpawn& spawn, ZombieBehaviour* zombie) {
    Zombie entry;
    entry.zombie = zombie;
    entry.spawnOrder = spawnOrder;
    entry.waveNumber = waveNumber;
    entry.spawn = spawn;
    entry.spawnTime = gameTime_;
    // Entries stay in the order the zombies were made; ToJson relies on it to group them into
    // waves.
    zombies_.push_back(entry);
}

void BattleReport::OnOutcome(Outcome outcome) {
    // The first outcome stands; later ones change neither the result nor its time.
    if (finished_) {
        return;
    }
    finished_ = true;
    outcome_ = outcome;
    outcomeTime_ = gameTime_;
    // The last zombie's death decides the battle before its "Death" notice goes out.
    for (Zombie& entry : zombies_) {
        const ZombieBehaviour* zombie = entry.zombie.Get();
        // A negative killTime means no death noted yet. Filling it here also makes DeathHandler
        // pass over the entry when the notice arrives.
        if (entry.killTime < 0.0 && zombie != nullptr && !zombie->IsAlive()) {
            entry.killTime = gameTime_;
        }
    }
    // An extra sample outside the interval, so the list holds the walls as they stood at the
    // outcome.
    SampleWalls();
}

void BattleReport::DeathHandler(GlobalEventData& data) {
    const auto* dead = data.At(0).AsComponent<ZombieBehaviour>();
    // The notice also goes out for things other than zombies; those end here.
    if (dead == nullptr) {
        return;
    }
    for (Zombie& entry : zombies_) {
        if (entry.zombie.Get() == dead && entry.killTime < 0.0) {
            entry.killTime = gameTime_;
            return;
        }
    }
}

void BattleReport::DealtDamageHandler(GlobalEventData& data) {
    const auto record = data.At(0).AsRecord<ActorDamageEventData>();
    const HeroBehaviour* hero = hero_.Get();
    if (record == nullptr || hero == nullptr) {
        return;
    }
    // The order of these tests decides where a hit counts, and each hit counts once. A wall as
    // target comes first, whoever struck it; damage the hero does to himself is taken, not dealt.
    if (dynamic_cast<const BuildingBehaviour*>(record->Target()) != nullptr) {
        wallDamageTaken_ += record->Damage();
    } else if (record->Target() == hero) {
        damageTaken_ += record->Damage();
    } else if (record->Source() == hero) {
        damageDealt_ += record->Damage();
    }
}

void BattleReport::CastHandler(ActorEventData& data) {
    // The cast is unchecked, so this handler may be bound only to events that carry
    // ActorAbilityEventData, as "CastAbility" does.
    const auto& cast = static_cast<const ActorAbilityEventData&>(data);
    if (const ActorAbilityBehaviour* ability = cast.Ability()) {
        casts_.push_back({gameTime_, ability->abilityId});
    }
}

uint64_t BattleReport::StateHash() const {
    StateHasher h;
    h.Add(gameTime_);
    // Gives 0 while undecided, 1 for a victory and 2 for a defeat. The cast picks the integer
    // overload; a plain int would be ambiguous between the three.
    h.Add(static_cast<uint64_t>(finished_ ? 1 + static_cast<int>(outcome_) : 0));
    h.Add(damageDealt_);
    h.Add(damageTaken_);
    if (const HeroBehaviour* hero = hero_.Get()) {
        const engine::Vec3 p = hero->Owner()->WorldPosition();
        h.Add(p.x);
        h.Add(p.y);
        if (const auto* record = hero->GetAttribute<UnitAttribute>()) {
            h.Add(record->hitPoint);
        }
    }
    if (const GameplayBehaviour* battle = battle_.Get()) {
        for (size_t i = 0; i < 3; ++i) {
            h.Add(HitPointsOf(battle->Wall(i)));
        }
    }
    for (const Zombie& entry : zombies_) {
        // The kill time goes in even when the zombie object is gone; the position only while it
        // still exists.
        h.Add(entry.killTime);
        if (const ZombieBehaviour* zombie = entry.zombie.Get()) {
            const engine::Vec3 p = zombie->Owner()->WorldPosition();
            h.Add(p.x);
            h.Add(p.y);
        }
    }
    h.Add(static_cast<uint64_t>(casts_.size()));
    return h.Value();
}

std::string BattleReport::ToJson(uint64_t seed, uint64_t frames, double wallClockSeconds) const {
    std::string out = "{\n  \"seed\": ";
    AppendI(out, static_cast<int64_t>(seed));
    out += ",\n  \"waveOrder\": [";
    if (const GameplayBehaviour* battle = battle_.Get()) {
        const auto& order = battle->WaveSequences();
        for (size_t i = 0; i < order.size(); ++i) {
            out += i == 0 ? "" : ", ";
            AppendI(out, order[i]);
        }
    }
    out += "],\n  \"waves\": [";
    // No wave is open yet. Spawn orders start at 0, so the first zombie always opens one.
    int32_t wave = -1;
    for (const Zombie& z : zombies_) {
        // A change of spawnOrder closes the open wave and starts the next. For orders 0, 0, 1 the
        // first zombie opens wave 0, the second follows a comma, and the third closes wave 0 and
        // opens wave 1. The wave's time is that of its first zombie.
        if (z.spawnOrder != wave) {
            out += wave < 0 ? "\n" : "\n    ]},\n";
            wave = z.spawnOrder;
            out += "    {\"order\": ";
            AppendI(out, z.spawnOrder);
            out += ", \"wave\": ";
            AppendI(out, z.waveNumber);
            AppendF(out, ", \"time\": %.4f, \"zombies\": [\n", z.spawnTime);
        } else {
            out += ",\n";
        }
        out += "      {\"kind\": ";
        AppendI(out, z.spawn.enemyIndex);
        out += ", \"column\": ";
        AppendI(out, z.spawn.column);
        out += ", \"lane\": ";
        AppendI(out, z.spawn.lane);
        out += ", \"level\": ";
        AppendI(out, z.spawn.level);
        AppendF(out, ", \"spawned\": %.4f", z.spawnTime);
        if (z.killTime >= 0.0) {
            AppendF(out, ", \"killed\": %.4f}", z.killTime);
        } else {
            out += ", \"killed\": null}";
        }
    }
    // With no zombies only the outer list is closed; otherwise the last wave is still open and is
    // closed first.
    out += wave < 0 ? "],\n" : "\n    ]}\n  ],\n";
    AppendF(out, "  \"heroDamageDealt\": %.3f,\n", damageDealt_);
    AppendF(out, "  \"heroDamageTaken\": %.3f,\n", damageTaken_);
    const auto* heroRecord =
        hero_.Get() != nullptr ? hero_->GetAttribute<UnitAttribute>() : nullptr;
    AppendF(out, "  \"heroHitPoints\": %.3f,\n",
            heroRecord != nullptr ? heroRecord->hitPoint : 0.0f);
    AppendF(out, "  \"wallDamageTaken\": %.3f,\n", wallDamageTaken_);
    out += "  \"wallHitPoints\": [";
    for (size_t i = 0; i < walls_.size(); ++i) {
        out += i == 0 ? "\n" : ",\n";
        AppendF(out, "    {\"time\": %.4f", walls_[i].time);
        AppendF(out, ", \"segments\": [%.3f", walls_[i].hitPoints[0]);
        AppendF(out, ", %.3f", walls_[i].hitPoints[1]);
        AppendF(out, ", %.3f]}", walls_[i].hitPoints[2]);
    }
    out += walls_.empty() ? "],\n" : "\n  ],\n";
    out += "  \"abilitiesCast\": [";
    for (size_t i = 0; i < casts_.size(); ++i) {
        out += i == 0 ? "\n" : ",\n";
        AppendF(out, "    {\"time\": %.4f, \"ability\": \"", casts_[i].time);
        out += casts_[i].abilityId + "\"}";
    }
    out += casts_.empty() ? "],\n" : "\n  ],\n";
    out += "  \"outcome\": ";
    out += !finished_ ? "\"none\"" : outcome_ == Outcome::VICTORY ? "\"victory\"" : "\"defeat\"";
    AppendF(out, ",\n  \"outcomeTime\": %.4f,\n", outcomeTime_);
    out += "  \"frames\": ";
    AppendI(out, static_cast<int64_t>(frames));
    AppendF(out, ",\n  \"wallClockSeconds\": %.3f,\n", wallClockSeconds);
    char hash[32];
    // Written as a string of 16 hex digits with leading zeros, since many JSON readers hold
    // numbers as doubles and would lose digits above 2^53.
    std::snprintf(hash, sizeof hash, "%016" PRIx64, StateHash());
    out += "  \"finalStateHash\": \"";
    out += hash;
    out += "\"\n}\n";
    return out;
}

}  // namespace game
