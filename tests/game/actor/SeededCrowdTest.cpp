#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "UnitFixtures.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/scene/World.h"
#include "game/abilities/ActorAbilityBehaviour.h"
#include "game/core/ActorDamageEventData.h"

using unit_test::FixtureUnit;

namespace {

// Folds a float's bits into an FNV-1a hash: the same bits, the same hash.
void Fold(uint64_t& hash, float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 4; ++i) {
        hash = (hash ^ ((bits >> (8 * i)) & 0xFFu)) * 1099511628211ull;
    }
}

// A crowd of units driven for ten seconds by the world's one random generator: each frame
// every living unit may turn, stop, attack or hit a neighbour. Returns a hash of where every
// unit stands, what it has left and what it is doing.
uint64_t PlayCrowd(uint64_t seed) {
    engine::World world(seed);
    engine::PhysicsWorld2D physics(world);
    std::vector<FixtureUnit*> units;
    for (int i = 0; i < 24; ++i) {
        FixtureUnit* unit = unit_test::MakeUnit(world, {"unit" + std::to_string(i)});
        unit->Owner()->SetLocalPosition({static_cast<float>(i % 6), 0.4f * (i / 6), 0.0f});
        units.push_back(unit);
    }
    engine::Random& rng = world.Rng();
    for (int frame = 0; frame < 600; ++frame) {
        for (FixtureUnit* unit : units) {
            if (!unit->IsAlive()) {
                continue;
            }
            switch (rng.Range(0, 8)) {
                case 0:
                    unit->MoveToward(rng.Range(0.0f, 6.2831855f));
                    break;
                case 1:
                    unit->MoveStop();
                    break;
                case 2:
                    unit->Attack();
                    break;
                case 3: {
                    FixtureUnit* victim = units[rng.Range(0, static_cast<int32_t>(units.size()))];
                    auto hit = game::ActorDamageEventData::CreateAttack(unit, victim,
                                                                        rng.Range(1.0f, 9.0f));
                    victim->DispatchEvent("TakeDamage", *hit);
                    break;
                }
                default:
                    break;
            }
        }
        world.Step();
    }
    uint64_t hash = 1469598103934665603ull;
    for (FixtureUnit* unit : units) {
        const engine::Vec3 p = unit->Owner()->WorldPosition();
        Fold(hash, p.x);
        Fold(hash, p.y);
        Fold(hash, unit->Attribute()->hitPoint);
        Fold(hash, static_cast<float>(unit->State()));
        Fold(hash, static_cast<float>(unit->launches));
    }
    return hash;
}

}  // namespace

TEST(SeededCrowd, TheSameSeedPlaysTheSameFight) {
    const uint64_t first = PlayCrowd(7);
    EXPECT_EQ(PlayCrowd(7), first);
    EXPECT_NE(PlayCrowd(8), first) << "the seed must reach the simulation";
}

TEST(SeededCrowd, TheFightEndsAsItAlwaysHas) {
    // The golden result of seed 7, the same in every build (release and sanitizers) on every
    // machine. A change of rules, flags, compiler or library that moves a single float moves
    // it; when a rule changes it on purpose, put the new value here and say so in the commit.
    EXPECT_EQ(PlayCrowd(7), 0x10255df87bb2e6f5ull);
}
