/*
 * Tests how a wall takes blows and repairs, changes its picture, collapses and fades, and offers
 * the hero a repair. The fixture builds one wall of 100 hit points in a fixed-step world, and its
 * helpers send TakeDamage and RestoreDamage events to it, then read back hit points, picture and
 * tint. Hit points, state and picture are checked straight after an event, while the fade and the
 * repair button are checked after the world has stepped. A new wall stays in state NONE until
 * RefreshStatus, so that call comes before the first blow.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HeroWallFixtures.h"
#include "game/actor/UnitFixtures.h"
#include "engine/anim/SkeletonLoader.h"
#include "engine/render/SkeletonPicture.h"
#include "game/abilities/ActorBuffBehaviour.h"

namespace {

using namespace hero_wall_test;
using WALL = game::BuildingBehaviour::STATE;

// Cancels whatever event it is handed, which lets a test stop a blow from outside the wall.
class Canceller {
public:
    void OnEvent(game::ActorEventData& data) { data.Cancel(); }
};

class BuildingBehaviourTest : public testing::Test {
protected:
    void SetUp() override {
        game::ActorHelpers::Init();
        // Fixed steps turn frame counts into exact times. A frame is 0.125 s: the fade runs at two
        // units of alpha a second and takes four frames to use up an alpha of 1.
        world.Time().SetFixedStep(FRAME);
        log.Listen("DealtDamage");
        log.Listen("RestoreDamage");
        wall = MakeWall(world, 100.0f, {2.0f, -0.25f, 0.0f});
        world.Step();
        wall->RefreshStatus();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            world.Step();
        }
    }
    // A blow that keeps its amount: armour ratio 0 leaves nothing for the wall to absorb.
    void Strike(float damage) {
        auto hit = Hit(nullptr, wall, damage);
        hit->SetArmorRatio(0.0f);
        // The handlers run inside the dispatch, so a caller can read the new hit points on its
        // next line without stepping the world.
        wall->DispatchEvent("TakeDamage", *hit);
    }
    void Mend(float amount) {
        auto heal = game::ActorDamageEventData::Create(nullptr, wall, amount);
        wall->DispatchEvent("RestoreDamage", *heal);
    }
    float HitPoints() const { return wall->Attribute()->hitPoint; }
    std::string Picture() const {
        const auto& sprite =
            wall->Owner()->Find("Sprite")->FindComponent<engine::SpriteDrawable>()->Sprite();
        // The dash keeps a missing sprite a plain failed comparison instead of a null access.
        return sprite != nullptr ? sprite->name : "-";
    }
    float Alpha(const char* child) const {
        return wall->Owner()->Find(child)->FindComponent<engine::Drawable>()->Tint().a;
    }
    engine::SceneObject* Button() const { return wall->RepairButton(); }
    game::HeroBehaviour* ReadyHero(float x) {
        game::HeroBehaviour* hero = MakeHero(world, {.position = {x, 0.0f, 0.0f}});
        // A hero becomes ready on his second frame, not inside his construction, so Idle has to
        // wait for two steps.
        Frames(2);
        hero->Idle();
        return hero;
    }

    // The world comes first because the physics and the log are built on it. Members are destroyed
    // in reverse order, so both are gone before the world is.
    engine::World world;
    engine::PhysicsWorld2D physics{world};
    GlobalLog log{world};
    game::BuildingBehaviour* wall = nullptr;
};

// --- Set-up and refresh ---------------------------------------------------------------------

TEST_F(BuildingBehaviourTest, StartsInNoStateUntilTheBattleRefreshesIt) {
    game::BuildingBehaviour* fresh = MakeWall(world, 80.0f, {0.0f, -0.5f, 0.0f});
    Frames(1);
    EXPECT_EQ(fresh->State(), WALL::NONE);
    EXPECT_FALSE(fresh->RepairButton()->IsActiveSelf()) << "hidden at construction";
    EXPECT_EQ(fresh->Attribute()->hitPoint, 80.0f) << "built with full hit points";
    EXPECT_EQ(fresh->Depth(), 500) << "depth fixed from the position once";
    EXPECT_EQ(fresh->Owner()->Find("Sprite")->FindComponent<engine::SpriteDrawable>()->SortingOrder(),
              500);
    EXPECT_EQ(fresh->Owner()->Find("Shadow")->FindComponent<engine::SpriteDrawable>()->SortingOrder(),
              500);
    // Moves the wall far from the y of -0.5 that gave 500, so a depth worked out again from the
    // position would show up as another number.
    fresh->Owner()->SetLocalPosition({0.0f, -2.0f, 0.0f});
    Frames(1);
    EXPECT_EQ(fresh->Depth(), 500) << "the wall never re-sorts";

    fresh->RefreshStatus();
    EXPECT_EQ(fresh->State(), WALL::IDLE);
    EXPECT_EQ(fresh->SpriteState(), 0);
}

// The limit includes 0.2 itself: a height of 0.2 still touches the wall and 0.21 no longer does.
TEST_F(BuildingBehaviourTest, OnlyThingsNearTheGroundTouchIt) {
    EXPECT_TRUE(wall->OverlapHeight(0.0f));
    EXPECT_TRUE(wall->OverlapHeight(0.2f));
    EXPECT_FALSE(wall->OverlapHeight(0.21f));
}

// --- Damage ---------------------------------------------------------------------------------

struct AbsorbCase {
    float damage;
    // Scales the wall's 60 % reduction: 1 applies all of it, 0.5 takes 30 % off and 0 takes
    // nothing off.
    float armorRatio;
    float removed;
};

class WallAbsorb : public BuildingBehaviourTest, public testing::WithParamInterface<AbsorbCase> {};

// 1 - 0.6 in single precision is just below 0.4, so whole hundreds lose one point to the floor.
TEST_P(WallAbsorb, TakesSixtyPercentOfTheArmourShareOff) {
    const AbsorbCase& c = GetParam();
    // The base value reaches the hit points only through the refresh, so the order matters. With
    // 1000 instead of 100 the wall also survives the row that removes a full 100, and the loss can
    // be read as a plain difference.
    wall->Attribute()->dataHitpoint.baseValue = 1000.0f;
    wall->RefreshStatus();
    auto hit = Hit(nullptr, wall, c.damage);
    hit->SetArmorRatio(c.armorRatio);
    wall->DispatchEvent("TakeDamage", *hit);
    EXPECT_EQ(1000.0f - HitPoints(), c.removed);
    EXPECT_EQ(hit->Damage(), c.removed) << "the reduced amount is written back";
}

// At ratio 1 a blow of 99 leaves 39.6, which drops to 39, the same loss as a blow of 100. At ratio
// 0.5 a blow of 100 loses 30 and removes 70.
INSTANTIATE_TEST_SUITE_P(Table, WallAbsorb,
                         testing::Values(AbsorbCase{100, 1, 39}, AbsorbCase{50, 1, 19},
                                         AbsorbCase{99, 1, 39}, AbsorbCase{100, 0.5f, 70},
                                         AbsorbCase{100, 0, 100}));

struct PictureCase {
    const char* name;
    std::vector<float> changes;  // negative: a blow of that size; positive: a repair
    // Index of the expected picture: 0 whole, 1 damaged, 2 broken.
    uint8_t spriteState;
    float hitPoints;
};

// GoogleTest finds this overload by argument type, so a failing row is reported by its name rather
// than as raw bytes.
void PrintTo(const PictureCase& c, std::ostream* os) {
    *os << c.name;
}

class WallPictures : public BuildingBehaviourTest,
                     public testing::WithParamInterface<PictureCase> {};

// Each event moves the picture by at most one step, whatever the hit points say. The limits belong
// to the worse picture: exactly 50 of 100 is already damaged and exactly 25 is already broken.
TEST_P(WallPictures, StepOnePictureAtATime) {
    const PictureCase& c = GetParam();
    for (float change : c.changes) {
        if (change < 0.0f) {
            Strike(-change);
        } else {
            Mend(change);
        }
    }
    EXPECT_EQ(wall->SpriteState(), c.spriteState);
    const char* names[] = {"whole", "damaged", "broken"};
    EXPECT_EQ(Picture(), names[c.spriteState]);
    EXPECT_EQ(HitPoints(), c.hitPoints);
}

// In the row {-50, -30, 80} the wall goes 100, 50, 20, 100 and the picture 0, 1, 2, 1: full health
// again, yet still the damaged picture, because one repair undoes one step only.
INSTANTIATE_TEST_SUITE_P(
    Table, WallPictures,
    testing::Values(PictureCase{"a scratch keeps it whole", {-49}, 0, 51},
                    PictureCase{"half health shows the damage", {-40, -10}, 1, 50},
                    PictureCase{"a quarter breaks it", {-40, -10, -25}, 2, 25},
                    PictureCase{"one heavy blow steps once", {-90}, 1, 10},
                    PictureCase{"the next blow steps again", {-90, -1}, 2, 9},
                    PictureCase{"mended to a quarter stays broken", {-50, -30, 5}, 2, 25},
                    PictureCase{"mended past a quarter", {-50, -30, 6}, 1, 26},
                    PictureCase{"mended past half", {-50, 1}, 0, 51},
                    PictureCase{"one big repair steps once", {-50, -30, 80}, 1, 100},
                    PictureCase{"repairs stop at the maximum", {-10, 500}, 0, 100}),
    [](const testing::TestParamInfo<PictureCase>& row) {
        // GoogleTest accepts only letters, digits and underscores in these names, so "mended past
        // half" becomes "mended_past_half". Two rows must not end up with the same name.
        std::string name = row.param.name;
        for (char& ch : name) {
            // The cast matters because std::isalnum is undefined for negative char values.
            if (!std::isalnum(static_cast<unsigned char>(ch))) {
                ch = '_';
            }
        }
        return name;
    });

TEST_F(BuildingBehaviourTest, ACancelledBlowChangesNothing) {
    Canceller canceller;
    // The handler sits on the event sent before the reduction, so cancelling there leaves hit
    // points, picture and the battle's log untouched. It holds the canceller's address, so the
    // canceller must live through the blow.
    wall->AddPriorityEventHandler(
        "DamageBeforeReduction",
        game::ActorBehaviour::Handler::Bind(&canceller, &Canceller::OnEvent), 100);
    Strike(60.0f);
    EXPECT_EQ(HitPoints(), 100.0f);
    EXPECT_EQ(wall->SpriteState(), 0);
    EXPECT_EQ(log.Count("DealtDamage"), 0);
}

TEST_F(BuildingBehaviourTest, EveryBlowIsToldToTheBattle) {
    Strike(10.0f);
    Mend(5.0f);
    EXPECT_EQ(log.seen, (std::vector<std::string>{"DealtDamage", "RestoreDamage"}));
    auto record = log.payloads[0][0].AsRecord<game::ActorDamageEventData>();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->Damage(), 10.0f);
}

// --- Collapse -------------------------------------------------------------------------------

TEST_F(BuildingBehaviourTest, CollapsesOnceFadesOutAndStaysUntilRefreshed) {
    engine::SceneObject* button = Button();
    // Shown by hand first; otherwise the later check that the collapse hides it would pass on a
    // button that was hidden all along.
    button->SetActive(true);
    Strike(100.0f);
    EXPECT_EQ(wall->State(), WALL::DEATH);
    EXPECT_FALSE(wall->IsAlive());
    EXPECT_FALSE(wall->BlockPathing()) << "the lane is open";
    EXPECT_FALSE(button->IsActiveSelf());
    EXPECT_EQ(log.Count("DealtDamage"), 1);

    // Blows on the rubble and a repair landing in the same frame change nothing.
    Strike(10.0f);
    Mend(50.0f);
    EXPECT_EQ(HitPoints(), 0.0f) << "a repair must not leave an invisible living wall";
    EXPECT_FALSE(wall->IsAlive());
    EXPECT_EQ(log.Count("DealtDamage"), 1);
    EXPECT_EQ(log.Count("RestoreDamage"), 0);

    // Two frames of 0.125 s at two units a second take 0.5 off the alpha. The next two bring it to
    // 0, and only then does DEATH turn into REMOVE.
    Frames(2);
    EXPECT_EQ(wall->State(), WALL::DEATH);
    EXPECT_FLOAT_EQ(Alpha("Sprite"), 0.5f) << "two units of alpha a second";
    EXPECT_FLOAT_EQ(Alpha("Shadow"), 0.5f);
    Frames(2);
    EXPECT_EQ(wall->State(), WALL::REMOVE);
    EXPECT_EQ(Alpha("Sprite"), 0.0f);

    // The refresh has to undo everything the collapse did: state, hit points, both tints and the
    // picture.
    wall->RefreshStatus();
    EXPECT_EQ(wall->State(), WALL::IDLE);
    EXPECT_TRUE(wall->IsAlive());
    EXPECT_EQ(HitPoints(), 100.0f);
    EXPECT_EQ(Alpha("Sprite"), 1.0f);
    EXPECT_EQ(Alpha("Shadow"), 1.0f);
    EXPECT_EQ(Picture(), "whole");
}

// --- Repair button and click ----------------------------------------------------------------

TEST_F(BuildingBehaviourTest, TheRepairButtonShowsForADamagedWallWithTheHeroOnItsNearSide) {
    game::HeroBehaviour* hero = ReadyHero(1.0f);
    engine::SceneObject* button = Button();
    wall->ToggleRepair(true, hero);
    Frames(1);
    EXPECT_FALSE(button->IsActiveSelf()) << "never on an undamaged wall";

    Strike(10.0f);
    Frames(1);
    EXPECT_TRUE(button->IsActiveSelf());

    // The wall stands at x = 2. Being level with it changes nothing either way, so the button does
    // not flicker when the hero stops right there; only beyond it is a shown button hidden.
    hero->Owner()->SetLocalPosition({2.0f, 0.0f, 0.0f});
    Frames(1);
    EXPECT_TRUE(button->IsActiveSelf()) << "level with the wall keeps a shown button";
    hero->Owner()->SetLocalPosition({2.5f, 0.0f, 0.0f});
    Frames(1);
    EXPECT_FALSE(button->IsActiveSelf()) << "beyond the wall";
    hero->Owner()->SetLocalPosition({2.0f, 0.0f, 0.0f});
    Frames(1);
    EXPECT_FALSE(button->IsActiveSelf()) << "level with the wall does not show a hidden one";

    hero->Owner()->SetLocalPosition({1.0f, 0.0f, 0.0f});
    Frames(1);
    EXPECT_TRUE(button->IsActiveSelf());
    Mend(10.0f);
    Frames(1);
    EXPECT_FALSE(button->IsActiveSelf()) << "gone the frame the wall is whole";

    // The repair before this has already hidden the button. The wall is damaged again and the hero
    // stands on the near side, so only the withdrawn hero keeps it hidden.
    Strike(10.0f);
    wall->ToggleRepair(false, nullptr);
    Frames(1);
    EXPECT_FALSE(button->IsActiveSelf()) << "the hero walked away";
}

struct ClickCase {
    const char* name;
    float heroX;
    bool cooling;
    bool stunned;
    bool casting;
    // 1 when the click must start the repair, 0 when it must not.
    int casts;
};

void PrintTo(const ClickCase& c, std::ostream* os) {
    *os << c.name;
}

class RepairClick : public BuildingBehaviourTest, public testing::WithParamInterface<ClickCase> {};

TEST_P(RepairClick, CastsTheHerosRepairOnlyWhenHeCanAct) {
    const ClickCase& c = GetParam();
    game::HeroBehaviour* hero = ReadyHero(c.heroX);
    CountingAbility* repair = AddAbility(world, hero, "Repair", 0.5f);
    repair->Construct(hero);
    if (c.cooling) {
        repair->StartCooldown();
    }
    if (c.stunned) {
        unit_test::IdBuff::ApplyOn(hero, "ST03");
    }
    if (c.casting) {
        // Any other running cast will do; the hero targets himself so that it needs no second
        // actor.
        CountingAbility* other = AddAbility(world, hero, "Skill01", 0.5f);
        hero->CastAbility(other, static_cast<game::ActorBehaviour*>(hero));
    }
    Strike(30.0f);
    wall->ToggleRepair(true, hero);
    // No frame passes between the toggle and the click, so the click must judge position, cooldown
    // and the hero's freedom to act by itself. It also accepts a hero level with the wall, where a
    // hidden button would not appear.
    wall->OnMouseClick();
    // Compares with the repair itself, because in the casting row the hero is busy with Skill01
    // and a mere check for a running cast would count that.
    const bool started = hero->CastingAbility() == repair;
    EXPECT_EQ(started ? 1 : 0, c.casts);
    if (started) {
        // Four frames are 0.5 s, the wind-up given to the ability, so the cast has just landed.
        Frames(4);
        EXPECT_EQ(repair->casts, 1);
        EXPECT_EQ(repair->lastTarget, wall);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, RepairClick,
    testing::Values(ClickCase{"left_of_the_wall", 1.0f, false, false, false, 1},
                    ClickCase{"level_with_the_wall", 2.0f, false, false, false, 1},
                    ClickCase{"right_of_the_wall", 2.5f, false, false, false, 0},
                    ClickCase{"repair_cooling_down", 1.0f, true, false, false, 0},
                    ClickCase{"hero_stunned", 1.0f, false, true, false, 0},
                    ClickCase{"hero_casting_another_skill", 1.0f, false, false, true, 0}),
    [](const testing::TestParamInfo<ClickCase>& row) { return std::string(row.param.name); });

// ToggleRepair was not called, so the damaged wall knows no hero and the click must cope with
// that.
TEST_F(BuildingBehaviourTest, AClickWithoutAHeroDoesNothing) {
    Strike(30.0f);
    wall->OnMouseClick();
    EXPECT_EQ(wall->State(), WALL::IDLE);
}

// --- Pictures from a skeleton file ----------------------------------------------------------

constexpr const char* kWallSkeleton = R"({
  "bones": [ { "name": "root" } ],
  "slots": [ { "name": "shadow", "bone": "root", "attachment": "shadow" },
             { "name": "stones", "bone": "root", "attachment": "stones" } ],
  "skins": [
    { "name": "default", "attachments": [
      { "slot": "shadow", "name": "shadow", "shape": "circle", "radius": 0.3 } ] },
    { "name": "whole", "attachments": [
      { "slot": "stones", "name": "stones", "shape": "rectangle", "size": [0.6, 1.6] } ] },
    { "name": "damaged", "attachments": [
      { "slot": "stones", "name": "stones", "shape": "rectangle", "size": [0.6, 1.2] } ] },
    { "name": "broken", "attachments": [
      { "slot": "stones", "name": "stones", "shape": "rectangle", "size": [0.6, 0.6] } ] }
  ]
})";

// The skins carry the same names as the sprites. Blows of 60 and 20 leave 40 and then 20 hit
// points, which crosses one limit each; a single blow of 80 would stop at "damaged".
TEST_F(BuildingBehaviourTest, APictureModelShowsTheSkinOfEachDamageState) {
    std::string error;
    auto model = engine::SkeletonLoader::LoadText(kWallSkeleton, "wall", error);
    ASSERT_NE(model, nullptr) << error;
    game::BuildingBehaviour* skinned = MakeWall(world, 100.0f, {}, model);
    auto* picture = skinned->Owner()->Find("Sprite")->FindComponent<engine::SkeletonPicture>();
    Frames(1);
    skinned->RefreshStatus();
    EXPECT_EQ(picture->Skin(), "whole");
    // Built by hand because Strike hits the fixture's own wall, not this one.
    auto hit = Hit(nullptr, skinned, 60.0f);
    hit->SetArmorRatio(0.0f);
    skinned->DispatchEvent("TakeDamage", *hit);
    EXPECT_EQ(picture->Skin(), "damaged");
    auto second = Hit(nullptr, skinned, 20.0f);
    second->SetArmorRatio(0.0f);
    skinned->DispatchEvent("TakeDamage", *second);
    EXPECT_EQ(picture->Skin(), "broken");
}

}  // namespace
