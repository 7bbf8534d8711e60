#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "StatusFixtures.h"
#include "game/abilities/AndrenalineRushBuffBehaviour.h"
#include "game/abilities/AndrenalineRushDeBuffBehaviour.h"
#include "game/abilities/TauntBuffBehaviour.h"

namespace {

using namespace status_test;
using game::AndrenalineRushBuffBehaviour;
using game::AndrenalineRushDeBuffBehaviour;
using game::TauntBuffBehaviour;

// A hero-like unit: attack 100, armour 20, speed 2, 400 health of which 250 are left.
class HeroBuffTest : public StatusTest {
protected:
    void SetUp() override {
        hero = MakeStatusUnit("hero");
        game::UnitAttribute* record = hero->Attribute();
        record->dataAttack.baseValue = 100.0f;
        record->dataArmor.baseValue = 20.0f;
        record->Calculate(true);
        record->hitPoint = 250.0f;
    }
    // The hit that reaches the armour step after the modifiers.
    float BeforeArmour(float damage) {
        auto record = game::ActorDamageEventData::Create(nullptr, hero, damage);
        hero->DispatchEvent("DamageBeforeReduction", *record);
        return record->Damage();
    }
    game::UnitAttribute& Record() const { return *hero->Attribute(); }

    FixtureUnit* hero = nullptr;
};

// --- Taunt ----------------------------------------------------------------------------------

TEST_F(HeroBuffTest, TauntTakesItsShareOffEveryHitBeforeArmour) {
    TauntBuffBehaviour* taunt = TauntBuffBehaviour::ApplyOn(hero, 0.4f, 5.0f);
    ASSERT_NE(taunt, nullptr);
    EXPECT_FLOAT_EQ(BeforeArmour(50.0f), 30.0f);

    EXPECT_EQ(TauntBuffBehaviour::ApplyOn(hero, 0.5f, 1.0f), taunt);
    EXPECT_FLOAT_EQ(taunt->RemainingDuration(), 5.0f);
    EXPECT_FLOAT_EQ(BeforeArmour(50.0f), 25.0f) << "the refresh's share replaces the old one";

    TauntBuffBehaviour::ApplyOn(hero, 1.5f, 1.0f);
    EXPECT_FLOAT_EQ(BeforeArmour(50.0f), 0.0f) << "never turned into healing";

    taunt->Expire();
    EXPECT_FLOAT_EQ(BeforeArmour(50.0f), 50.0f);
}

TEST_F(HeroBuffTest, TauntHoldsOnAWallToo) {
    FixtureUnit* wall = MakeStatusUnit("wall");
    wall->Attribute()->targetFlag = game::TargetCategory::FLAGS::BUILDING;
    EXPECT_NE(TauntBuffBehaviour::ApplyOn(wall, 0.4f, 5.0f), nullptr);
}

// --- Adrenaline rush and its after-effect ---------------------------------------------------

// One application of the rush (bonuses attack and armour) or of its after-effect (attack and
// speed), then the record's attack, armour and speed it must show.
struct Rush {
    bool after;
    float first;
    float second;
    float attack, armor, speed;
};

struct RushCase {
    const char* name;
    std::vector<Rush> applications;
};

void PrintTo(const RushCase& c, std::ostream* os) {
    *os << c.name;
}

const RushCase kRushCases[] = {
    {"Once", {{false, 0.5f, 0.25f, 150.0f, 25.0f, 2.0f}}},
    {"TwiceAlike",
     {{false, 0.5f, 0.25f, 150.0f, 25.0f, 2.0f}, {false, 0.5f, 0.25f, 150.0f, 25.0f, 2.0f}}},
    // A refresh with other bonuses puts the new ones on in place of the old.
    {"RefreshedWithOthers",
     {{false, 0.5f, 0.25f, 150.0f, 25.0f, 2.0f}, {false, 0.2f, 0.1f, 120.0f, 22.0f, 2.0f}}},
    {"AfterEffect", {{true, -0.3f, -0.5f, 70.0f, 20.0f, 1.0f}}},
    {"AfterEffectRefreshed",
     {{true, -0.3f, -0.5f, 70.0f, 20.0f, 1.0f}, {true, -0.1f, -0.25f, 90.0f, 20.0f, 1.5f}}},
    {"BothAtOnce",
     {{false, 0.5f, 0.25f, 150.0f, 25.0f, 2.0f}, {true, -0.3f, -0.5f, 120.0f, 25.0f, 1.0f}}},
};

class RushBonuses : public HeroBuffTest, public testing::WithParamInterface<RushCase> {};

TEST_P(RushBonuses, AreOnTheRecordWhileTheyLastAndComeOffExactly) {
    std::vector<game::ActorBuffBehaviour*> buffs;
    for (size_t i = 0; i < GetParam().applications.size(); ++i) {
        const Rush& r = GetParam().applications[i];
        buffs.push_back(
            r.after ? static_cast<game::ActorBuffBehaviour*>(
                          AndrenalineRushDeBuffBehaviour::ApplyOn(hero, 5.0f, r.first, r.second))
                    : AndrenalineRushBuffBehaviour::ApplyOn(hero, 5.0f, r.first, r.second));
        ASSERT_NE(buffs.back(), nullptr);
        EXPECT_FLOAT_EQ(Record().attackPower, r.attack) << "application " << i;
        EXPECT_FLOAT_EQ(Record().armor, r.armor) << "application " << i;
        EXPECT_FLOAT_EQ(Record().movementSpeed, r.speed) << "application " << i;
    }
    EXPECT_FLOAT_EQ(Record().hitPoint, 250.0f) << "the health is kept";

    Frames(static_cast<int>(5.0f / STEP));
    for (game::ActorBuffBehaviour* buff : buffs) {
        EXPECT_TRUE(buff->Ended());
        buff->DeApply();  // refused: nothing comes off twice
    }
    EXPECT_EQ(Record().dataAttack.bonusPercent, 0.0f);
    EXPECT_EQ(Record().dataArmor.bonusPercent, 0.0f);
    EXPECT_EQ(Record().dataMovementSpeed.bonusPercent, 0.0f);
    EXPECT_FLOAT_EQ(Record().attackPower, 100.0f);
    EXPECT_FLOAT_EQ(Record().armor, 20.0f);
    EXPECT_FLOAT_EQ(Record().movementSpeed, 2.0f);
}

INSTANTIATE_TEST_SUITE_P(Table, RushBonuses, testing::ValuesIn(kRushCases),
                         [](const auto& p) { return std::string(p.param.name); });

// Applied again in the frames after its end, while the ended one still hangs on the unit, the
// rush is a new buff that adds its bonus once and takes it off once.
TEST_F(HeroBuffTest, RushAppliedInTheRemovalWindowAddsAndRemovesOnce) {
    AndrenalineRushBuffBehaviour* ended =
        AndrenalineRushBuffBehaviour::ApplyOn(hero, 0.125f, 0.5f, 0.0f);
    Frames(1);
    ASSERT_TRUE(ended->Ended());
    AndrenalineRushBuffBehaviour* fresh =
        AndrenalineRushBuffBehaviour::ApplyOn(hero, 1.0f, 0.5f, 0.0f);
    EXPECT_NE(fresh, ended);
    EXPECT_FLOAT_EQ(Record().attackPower, 150.0f);
    Frames(8);
    EXPECT_TRUE(fresh->Ended());
    EXPECT_FLOAT_EQ(Record().attackPower, 100.0f);
    EXPECT_EQ(Record().dataAttack.bonusPercent, 0.0f);
}

}  // namespace
