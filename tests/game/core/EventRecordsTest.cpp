/*
 * Checks the records that actor events carry: sets of damage flags, the factories for damage,
 * attack, ability and target records, the memory blocks behind them, and typed payload values.
 * Handlers receive a record by reference, so a change made by one is seen by the next and by the
 * code that raised the event. Scene objects inside records and values are not kept alive by them
 * and read as null once destroyed.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/World.h"
#include "game/actor/ProjectileAttribute.h"
#include "game/core/ActorAbilityEventData.h"
#include "game/core/ActorAttackEventData.h"
#include "game/core/ActorDamageEventData.h"
#include "game/core/ActorEventData.h"
#include "game/core/ActorTargetEventData.h"
#include "game/core/DamageType.h"
#include "game/core/EventValue.h"
#include "game/core/PriotirizedEventList.h"
#include "game/core/RecordMemory.h"

using game::ActorDamageEventData;
using game::DamageType;
using game::EventValue;
using F = game::DamageType::FLAGS;

TEST(DamageTypeFlags, IncludeNeedsAllAndExcludeNeedsNone) {
    const DamageType attackBasic{F::ATTACK, F::BASIC};
    struct Case {
        std::initializer_list<F> flags;
        bool include, exclude;
    };
    // Each row is tested against ATTACK and BASIC. {ATTACK, SKILL} fails both ways, since one flag
    // is present and the other is not. The empty list passes both ways, since it has no flag that
    // could be missing or present.
    const Case cases[] = {
        {{F::ATTACK, F::BASIC}, true, false},
        {{F::ATTACK, F::SKILL}, false, false},
        {{F::PERIODIC}, false, true},
        {{F::SKILL, F::BASIC}, false, false},
        {{}, true, true},
        {{F::MELEE, F::CRITICAL}, false, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(attackBasic.Include(c.flags), c.include);
        EXPECT_EQ(attackBasic.Exclude(c.flags), c.exclude);
    }
}

TEST(DamageTypeFlags, AppendChangesTheValueAndAnswersIt) {
    DamageType type{F::ATTACK, F::BASIC};
    const DamageType result = type.Append(F::MELEE);
    // ATTACK and BASIC together make 5, and MELEE adds 256.
    EXPECT_EQ(type.Flags(), 261);
    EXPECT_EQ(result, type);
    EXPECT_TRUE(type.Include({F::MELEE}));
    EXPECT_FALSE(type.IsCritical());
    type.Append(F::CRITICAL);
    EXPECT_TRUE(type.IsCritical());
    // The constructor from a number takes the bits as they are; 128 is the CRITICAL bit.
    EXPECT_EQ(DamageType(uint16_t{128}).IsCritical(), true);
    EXPECT_EQ(DamageType::UNKNOWN.Flags(), 0);
}

TEST(ActorDamageEventData, FactoriesSetOnlyTheirFlags) {
    using Factory = std::function<std::shared_ptr<ActorDamageEventData>()>;
    // Wrapping each factory in a function lets one loop run the same checks on all of them.
    struct Case {
        const char* name;
        Factory make;
        uint16_t flags;
    };
    const Case cases[] = {
        {"Create", [] { return ActorDamageEventData::Create(nullptr, nullptr, 3.0f); }, 0},
        {"CreateAttack", [] { return ActorDamageEventData::CreateAttack(nullptr, nullptr, 3.0f); },
         5},
        {"CreateSkill", [] { return ActorDamageEventData::CreateSkill(nullptr, nullptr, 3.0f); },
         6},
        {"CreateSkillArea",
         [] { return ActorDamageEventData::CreateSkillArea(nullptr, nullptr, 3.0f); }, 10},
        {"CreateSkillPeriodic",
         [] { return ActorDamageEventData::CreateSkillPeriodic(nullptr, nullptr, 3.0f); }, 18},
    };
    for (const auto& c : cases) {
        const auto record = c.make();
        // Compares the complete number, so a stray extra flag fails too.
        EXPECT_EQ(record->DamageType().Flags(), c.flags) << c.name;
        EXPECT_EQ(record->ArmorRatio(), 1.0f) << c.name;
        EXPECT_EQ(record->Damage(), 3.0f) << c.name;
        EXPECT_EQ(record->EventName(), "ActorDamage") << c.name;
        EXPECT_FALSE(record->Cancelled()) << c.name;
        EXPECT_TRUE(record->Bubble()) << c.name;
        EXPECT_TRUE(record->Data().IsEmpty()) << c.name;
    }
}

TEST(ActorDamageEventData, ChangeDamageTypeReplacesTheWholeSet) {
    auto record = ActorDamageEventData::CreateSkillArea(nullptr, nullptr, 1.0f);
    record->ChangeDamageType(DamageType{F::MELEE});
    // The 10 set by CreateSkillArea is gone; merging the flags would have given 10 + 256 = 266.
    EXPECT_EQ(record->DamageType().Flags(), 256);
}

// Handlers of a "TakeDamage" chain: an armour that changes the record it is handed, a shield
// that may swallow the hit, and the victim's own handler that reads what is left.
struct DamageChain {
    // Must stay the first member, because DamageChain{shieldUp} fills the members in order and
    // leaves the others at their defaults.
    bool shieldUp = false;
    // No damage in this chain is negative, so -1 means that the victim has not run.
    float damageSeen = -1.0f;
    float armorRatioSeen = -1.0f;
    int victimCalls = 0;

    void Armour(game::ActorEventData& e) {
        // The list hands over the base type and static_cast checks nothing, so this handler may
        // only be added to events raised with an ActorDamageEventData.
        auto& hit = static_cast<ActorDamageEventData&>(e);
        hit.SetDamage(hit.Damage() * 0.4f);
        hit.SetArmorRatio(0.5f);
    }
    void Shield(game::ActorEventData& e) {
        if (shieldUp) {
            // Cancelling keeps handlers of lower priority from running, here the victim at 0, but
            // does not undo what earlier handlers changed.
            e.Cancel();
        }
    }
    void Victim(game::ActorEventData& e) {
        const auto& hit = static_cast<const ActorDamageEventData&>(e);
        damageSeen = hit.Damage();
        armorRatioSeen = hit.ArmorRatio();
        ++victimCalls;
    }
};

TEST(ActorDamageEventData, HandlersChangeTheRecordTheRaiserReadsBack) {
    using List = game::PriotirizedEventList<game::ActorEventData>;
    using Handler = List::Handler;
    for (const bool shieldUp : {false, true}) {
        DamageChain chain{shieldUp};
        List events;
        // Added out of order: the list runs the armour (20), the shield (10), then the victim.
        events.AddListener("TakeDamage", Handler::Bind(&chain, &DamageChain::Victim), 0);
        events.AddListener("TakeDamage", Handler::Bind(&chain, &DamageChain::Armour), 20);
        events.AddListener("TakeDamage", Handler::Bind(&chain, &DamageChain::Shield), 10);
        // The damage of 10 becomes 10 * 0.4 = 4 in both rounds, because the armour runs before the
        // shield can cancel.
        auto record = ActorDamageEventData::CreateAttack(nullptr, nullptr, 10.0f);
        events.Invoke("TakeDamage", *record);
        // The raiser's own record carries what the handlers did to it.
        EXPECT_EQ(record->Damage(), 4.0f) << "shield up: " << shieldUp;
        EXPECT_EQ(record->ArmorRatio(), 0.5f);
        EXPECT_EQ(record->Cancelled(), shieldUp);
        EXPECT_EQ(chain.victimCalls, shieldUp ? 0 : 1);
        const game::ActorEventData& asBase = *record;
        // shared_from_this needs a record already owned by a shared_ptr, which the factory
        // provides; one built on the stack could not be kept this way.
        EXPECT_EQ(asBase.shared_from_this(), record) << "a handler may keep the record alive";
        if (!shieldUp) {
            EXPECT_EQ(chain.damageSeen, 4.0f) << "the victim reads the armour's change";
            EXPECT_EQ(chain.armorRatioSeen, 0.5f);
        }
    }
}

TEST(ActorAttackEventData, MeleeCarriesTheDamageAndProjectileCarriesAttributes) {
    auto damage = ActorDamageEventData::CreateAttack(nullptr, nullptr, 8.0f);
    const auto melee = game::ActorAttackEventData::CreateMelee(nullptr, nullptr, damage);
    EXPECT_TRUE(melee->IsMelee());
    // The attack record holds the very damage record it was given and not a copy, so the pointers
    // are equal.
    EXPECT_EQ(melee->DamageData(), damage);
    EXPECT_EQ(melee->ProjData(), nullptr);
    EXPECT_EQ(melee->EventName(), "AttackLaunch");

    engine::World world;
    engine::SceneObject* projectile = world.CreateObject("Arrow");
    auto* attributes = projectile->AddComponent<game::ProjectileAttribute>();
    const auto shot = game::ActorAttackEventData::CreateProjectile(nullptr, attributes);
    EXPECT_FALSE(shot->IsMelee());
    EXPECT_EQ(shot->DamageData(), nullptr);
    EXPECT_EQ(shot->ProjData(), attributes);
    EXPECT_EQ(shot->EventName(), "AttackLaunch");

    // The record does not own the projectile, so after this step its pointer has to read as null
    // and not dangle.
    world.Destroy(projectile);
    world.Step();
    EXPECT_EQ(shot->ProjData(), nullptr) << "a record kept past its projectile reads empty";
}

TEST(ActorAbilityEventData, FactoriesFillOnlyTheirFields) {
    const auto instant = game::ActorAbilityEventData::CreateInstant(nullptr, nullptr);
    EXPECT_EQ(instant->EventName(), "CastAbility");
    // An instant cast is given no point, so the field keeps the zero vector.
    EXPECT_EQ(instant->TargetPoint(), engine::Vec3());
    const auto point =
        game::ActorAbilityEventData::CreatePoint(nullptr, nullptr, engine::Vec3{1, 2, 3});
    EXPECT_EQ(point->TargetPoint(), (engine::Vec3{1, 2, 3}));
    EXPECT_EQ(game::ActorTargetEventData::Create(nullptr, nullptr)->EventName(), "ActorTarget");
}

TEST(RecordMemory, EveryRecordGivesBackItsBlock) {
    // Records made elsewhere may still hold blocks, so the test looks at the difference from this
    // count.
    const size_t before = game::RecordMemory::BlocksInUse();
    {
        std::vector<std::shared_ptr<game::ActorEventData>> records;
        for (int i = 0; i < 200; ++i) {
            auto damage = ActorDamageEventData::CreateAttack(nullptr, nullptr, 1.0f);
            // The attack record keeps its damage record alive after the local pointer goes out of
            // scope, so both blocks stay in use.
            records.push_back(game::ActorAttackEventData::CreateMelee(nullptr, nullptr, damage));
            records.push_back(game::ActorEventData::Create(nullptr, "Death"));
        }
        // Each pass leaves three records, one for damage, one for the attack and one for Death,
        // and 200 passes make 600 blocks.
        EXPECT_EQ(game::RecordMemory::BlocksInUse(), before + 600);
    }
    // The vector ended with the inner scope, and with it the last owners of the records.
    EXPECT_EQ(game::RecordMemory::BlocksInUse(), before);
}

// --- Payload values

namespace {
class Marker : public engine::Component {};
}  // namespace

TEST(EventValue, HoldsEachKindAndReadsOthersAsEmpty) {
    engine::World world;
    engine::SceneObject* obj = world.CreateObject("Obj");
    auto* marker = obj->AddComponent<Marker>();
    auto record = game::ActorEventData::Create(nullptr, "Death");

    // The type of the argument picks the kind, which is why int32_t and uint8_t are spelled out.
    // The literal "ST03" has to become a string, although a pointer also converts to bool.
    const EventValue values[] = {
        EventValue(),       EventValue(marker),       EventValue(obj),
        EventValue("ST03"), EventValue(2.5f),         EventValue(int32_t{-4}),
        EventValue(true),   EventValue(uint8_t{200}), EventValue(record)};
    using K = EventValue::Kind;
    // Runs parallel to values and is paired with it by index, so a new entry has to go into both
    // at the same place.
    const K kinds[] = {K::NONE, K::COMPONENT, K::SCENE_OBJECT, K::STRING, K::FLOAT,
                       K::INT,  K::BOOL,      K::BYTE,         K::RECORD};
    for (size_t i = 0; i < std::size(values); ++i) {
        EXPECT_EQ(values[i].GetKind(), kinds[i]) << i;
    }
    EXPECT_EQ(values[1].AsComponent<Marker>(), marker);
    EXPECT_EQ(values[2].AsSceneObject(), obj);
    EXPECT_EQ(values[3].AsString(), "ST03");
    EXPECT_EQ(values[4].AsFloat(), 2.5f);
    EXPECT_EQ(values[5].AsInt(), -4);
    EXPECT_TRUE(values[6].AsBool());
    EXPECT_EQ(values[7].AsByte(), 200);
    EXPECT_EQ(values[8].AsRecord(), record);

    // Index 5 holds the int -4 and index 4 the float 2.5; each read as the other kind gives zero,
    // not -4.0 or 2.
    EXPECT_EQ(values[5].AsFloat(), 0.0f) << "no conversion between kinds";
    EXPECT_EQ(values[4].AsInt(), 0);
    EXPECT_EQ(values[0].AsString(), "");
    // The stored record is a plain Death record. The typed read checks the actual type and gives
    // null, unlike the static_cast in the handlers above.
    EXPECT_EQ(values[8].AsRecord<ActorDamageEventData>(), nullptr) << "wrong record type";
    EXPECT_EQ(values[2].AsComponent(), nullptr);
}

TEST(EventValue, DestroyedObjectsReadNull) {
    engine::World world;
    engine::SceneObject* obj = world.CreateObject("Obj");
    const EventValue component(obj->AddComponent<Marker>());
    const EventValue object(obj);
    world.Destroy(obj);
    world.Step();
    EXPECT_EQ(component.AsComponent(), nullptr);
    EXPECT_EQ(object.AsSceneObject(), nullptr);
    // The kind tells what was stored, not whether it still exists, so a reader has to test the
    // pointer as well.
    EXPECT_EQ(object.GetKind(), EventValue::Kind::SCENE_OBJECT);
}
