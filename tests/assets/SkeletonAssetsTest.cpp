#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/AnimationTracks.h"
#include "engine/anim/SkeletonGeometry.h"
#include "engine/anim/SkeletonLibrary.h"
#include "engine/anim/SkeletonPose.h"
#include "engine/math/Bounds2.h"

namespace {

struct SlotAttachment {
    std::string slot;
    std::string attachment;
};

// How a unit stands: its lowest point between `lowMin` and `lowMax` (0 for feet on the
// origin, higher for a flyer), its top between `heightMin` and `heightMax`, its strike point
// ("off_fire" in `skin`) in front of it, and lying on the ground after `lyingAfter`.
struct UnitShape {
    const char* skin;
    bool facesRight;
    float lowMin;
    float lowMax;
    float heightMin;
    float heightMax;
    const char* lyingAfter;
};

// What the game relies on in each shipped skeleton. A new file under assets/skeletons needs
// its row here, so nothing ships unchecked.
struct ShippedSkeleton {
    const char* name;
    std::vector<std::string> animations;
    std::vector<std::pair<std::string, std::string>> cues;  // animation, cue
    std::vector<std::string> bones;
    std::vector<std::string> skins;
    std::vector<std::string> slots;
    std::vector<SlotAttachment> attachments;  // in some skin
    // Everything drawn, in every skin and every animation, stays inside this box.
    engine::Bounds2 sane;
    // Null for an effect or a prop, which is drawn around the point it is placed at.
    const UnitShape* unit;
};

void PrintTo(const ShippedSkeleton& s, std::ostream* os) {
    *os << s.name;
}

const std::vector<std::string> kHeroWeapons = {"pistol", "smg", "shotgun", "melee"};

std::vector<std::string> HeroAnimations() {
    std::vector<std::string> names = {
        "idle_1",   "stun",         "dead",      "victory",     "walk",
        "walk_shoot", "walk_back_shoot", "cast", "jump",        "cast_grenade",
        "cast_heal", "cast_repair", "cast_slam", "cast_taunt",  "cast_rush"};
    for (const std::string& weapon : kHeroWeapons) {
        for (const char* suffix : {"_attack_1", "_attack_2", "_attack_run", "_reload"}) {
            names.push_back(weapon + suffix);
        }
    }
    return names;
}

std::vector<std::pair<std::string, std::string>> HeroCues() {
    std::vector<std::pair<std::string, std::string>> cues;
    for (const std::string& weapon : kHeroWeapons) {
        for (const char* suffix : {"_attack_1", "_attack_2", "_attack_run"}) {
            cues.emplace_back(weapon + suffix, "attack_point");
        }
    }
    for (const char* cast : {"cast", "cast_grenade", "cast_heal", "cast_repair", "cast_slam",
                             "cast_taunt", "cast_rush"}) {
        cues.emplace_back(cast, "skill_point");
    }
    return cues;
}

std::vector<std::string> HeroBones() {
    std::vector<std::string> bones = {"dieukhien",  "eff_dieukhien",     "off_skill",
                                      "ref_chest",  "ref_overhead",      "ref_head",
                                      "ref_origin", "ref_shoulder_left", "ref_shoulder_right"};
    for (const std::string& weapon : kHeroWeapons) {
        bones.push_back(weapon + "_off_fire");
    }
    return bones;
}

const UnitShape kHeroShape{"pistol", true, -0.05f, 0.05f, 0.9f, 1.1f, "dead"};
const UnitShape kZombie1Shape{"default", false, -0.05f, 0.05f, 0.85f, 1.15f, "death1"};
// The second kind towers over the first; the flyer hangs in the air.
const UnitShape kZombie2Shape{"default", false, -0.05f, 0.05f, 1.3f, 1.6f, "dead2"};
const UnitShape kZombie3Shape{"default", false, 0.4f, 0.75f, 0.95f, 1.45f, "dead1A"};

// What every zombie kind shows when it takes a hit or a critical hit.
const std::vector<std::string> kZombieHits = {"hit", "critical"};

std::vector<std::string> With(std::vector<std::string> names,
                              const std::vector<std::string>& more) {
    names.insert(names.end(), more.begin(), more.end());
    return names;
}

constexpr engine::Bounds2 kUnitBox = engine::Bounds2::FromMinMax({-2.0f, -0.05f}, {2.0f, 2.2f});
constexpr engine::Bounds2 kEffectBox = engine::Bounds2::FromMinMax({-2.0f, -1.0f}, {2.0f, 3.0f});

const std::vector<ShippedSkeleton> kShipped = {
    {"hero_brak",
     HeroAnimations(),
     HeroCues(),
     HeroBones(),
     {"default", "pistol", "smg", "shotgun", "melee"},
     {"item_throw", "icon_ongtiem2"},
     {{"item_throw", "icon_granet"}, {"icon_ongtiem2", "icon_ongtiem"}},
     kUnitBox,
     &kHeroShape},
    {"zombie1",
     With({"idle1", "idle2", "walk1", "walk2", "walk3", "walk4", "walk5", "run", "attack1",
           "attack3", "cast_bite", "cast_straggle", "death1", "death2", "death4"},
          kZombieHits),
     {{"attack1", "attack_point"},
      {"attack3", "attack_point"},
      {"cast_bite", "attack_point"},
      {"cast_straggle", "skill_point"}},
     {"off_fire", "ref_overhead", "ref_chest", "ref_origin", "ref_head", "ref_shoulder_left",
      "ref_shoulder_right"},
     {"default", "Skin2"},
     {},
     {},
     kUnitBox,
     &kZombie1Shape},
    {"zombie2",
     With({"idle1", "idle2", "walk1", "walk2", "run", "attack1", "attack4", "attack5",
           "cast_throw", "dead2"},
          kZombieHits),
     {{"attack1", "attack_point"},
      {"attack4", "attack_point"},
      {"attack5", "attack_point"},
      {"cast_throw", "skill_point"}},
     {"off_fire", "ref_overhead", "ref_chest", "ref_origin", "ref_head", "ref_shoulder_left",
      "ref_shoulder_right"},
     {"default"},
     {"rock"},
     {{"rock", "rock"}},
     kUnitBox,
     &kZombie2Shape},
    {"zombie3",
     With({"fly1", "fly2", "peck", "dead1A", "stun"}, kZombieHits),
     {{"peck", "attack_point"}},
     {"off_fire", "ref_overhead", "ref_chest", "ref_origin", "ref_head", "ref_shoulder_left",
      "ref_shoulder_right"},
     {"default"},
     {},
     {},
     kUnitBox,
     &kZombie3Shape},
    // Flights loop and impacts play once; the pool's profile table names them all.
    {"projectile",
     {"sungluc_idle", "sungluc_hit_001", "tieulien_idle", "tieulien_hit_001", "empty",
      "luudan_001", "ludan_002", "rock_idle", "rock_hit"},
     {},
     {"root"},
     {"default"},
     {},
     {},
     kEffectBox,
     nullptr},
    // The wall is a still picture: the setup pose in the skin of its health.
    {"wall",
     {},
     {},
     {"root"},
     {"whole", "damaged", "broken"},
     {"shadow"},
     {{"shadow", "shadow"}},
     kUnitBox,
     nullptr},
    // Every profile's animation is checked against the effect pool's table in the effect tests.
    {"special_effect",
     {"empty", "crush_dground"},
     {},
     {"ground"},
     {"default"},
     {"FXdown0"},
     {},
     kEffectBox,
     nullptr},
};

std::filesystem::path Folder() {
    return engine::SkeletonLibrary::DefaultFolder();
}

// The box around everything drawn in `skin` after `animation` played for `seconds` (none:
// setup pose).
engine::Bounds2 DrawnBox(const std::shared_ptr<const engine::SkeletonModel>& model,
                         const char* skin, const char* animation = nullptr,
                         float seconds = 0.0f) {
    engine::SkeletonPose pose(model);
    pose.UseSkin(skin);
    engine::AnimationTracks tracks(pose);
    if (animation != nullptr) {
        tracks.Play(0, animation, false);
        tracks.Advance(seconds);
    }
    tracks.Apply();
    pose.ComputeWorld();
    engine::SkeletonGeometry geometry;
    geometry.Build(pose);
    engine::Bounds2 box;
    for (const auto& v : geometry.Vertices()) {
        box.Enclose(v.position);
    }
    return box;
}

class ShippedSkeletonTable : public testing::TestWithParam<ShippedSkeleton> {
protected:
    void SetUp() override {
        std::string error;
        model = library.Get(GetParam().name, error);
        ASSERT_NE(model, nullptr) << error;
    }

    engine::SkeletonLibrary library{Folder()};
    std::shared_ptr<const engine::SkeletonModel> model;
};

const engine::KeyframeAnimation::Cue* FindCue(const engine::KeyframeAnimation& animation,
                                              const std::string& name) {
    const auto& cues = animation.Cues();
    const auto found =
        std::find_if(cues.begin(), cues.end(), [&](const auto& c) { return c.name == name; });
    return found == cues.end() ? nullptr : &*found;
}

TEST_P(ShippedSkeletonTable, HasWhatTheGameAsksFor) {
    for (const std::string& name : GetParam().animations) {
        EXPECT_NE(model->FindAnimation(name), nullptr) << "animation " << name;
    }
    for (const auto& [animation, cue] : GetParam().cues) {
        const engine::KeyframeAnimation* a = model->FindAnimation(animation);
        ASSERT_NE(a, nullptr) << animation;
        const engine::KeyframeAnimation::Cue* found = FindCue(*a, cue);
        ASSERT_NE(found, nullptr) << animation << " has no " << cue;
        // At 0 a cue fires before anything moved; the strike comes inside the swing.
        EXPECT_GT(found->time, 0.0f) << animation << " " << cue;
        EXPECT_LT(found->time, a->Duration()) << animation << " " << cue;
    }
    for (const std::string& bone : GetParam().bones) {
        EXPECT_GE(model->BoneIndex(bone), 0) << "bone " << bone;
    }
    for (const std::string& skin : GetParam().skins) {
        EXPECT_GE(model->SkinIndex(skin), 0) << "skin " << skin;
    }
    for (const std::string& slot : GetParam().slots) {
        EXPECT_GE(model->SlotIndex(slot), 0) << "slot " << slot;
    }
    for (const SlotAttachment& shown : GetParam().attachments) {
        const int slot = model->SlotIndex(shown.slot);
        const int name = model->AttachmentNameId(shown.attachment);
        ASSERT_GE(slot, 0) << shown.slot;
        ASSERT_GE(name, 0) << shown.attachment;
        bool found = false;
        for (int skin = 0; skin < static_cast<int>(model->Skins().size()); ++skin) {
            found = found || model->FindAttachment(skin, slot, name) != nullptr;
        }
        EXPECT_TRUE(found) << shown.slot << " cannot show " << shown.attachment;
    }
}

// Whatever the game plays as a strike or a swing carries the moment it lands, so no attack
// added later goes without its hit.
TEST_P(ShippedSkeletonTable, EveryAttackStrikesBeforeItEnds) {
    for (const engine::KeyframeAnimation& animation : model->Animations()) {
        const std::string& name = animation.Name();
        if (name.find("attack") == std::string::npos && name != "peck") {
            continue;
        }
        const engine::KeyframeAnimation::Cue* strike = FindCue(animation, "attack_point");
        ASSERT_NE(strike, nullptr) << name << " has no attack_point";
        EXPECT_GT(strike->time, 0.0f) << name;
        EXPECT_LT(strike->time, animation.Duration()) << name;
    }
}

// Two channels on one property of one bone or slot: the later silently wins, so a key the
// artist set does nothing.
TEST_P(ShippedSkeletonTable, NoAnimationKeysAPropertyTwice) {
    for (const engine::KeyframeAnimation& animation : model->Animations()) {
        std::set<std::pair<int, int>> keyed;
        for (const engine::KeyframeAnimation::Channel& channel : animation.Channels()) {
            const bool added =
                keyed.emplace(static_cast<int>(channel.target), channel.index).second;
            EXPECT_TRUE(added) << animation.Name() << " keys channel kind "
                               << static_cast<int>(channel.target) << " of " << channel.index
                               << " twice";
        }
    }
}

TEST_P(ShippedSkeletonTable, DrawsInsideASaneBoxInEverySkin) {
    const engine::Bounds2& sane = GetParam().sane;
    for (const auto& skin : model->Skins()) {
        const char* s = skin.name.c_str();
        const engine::Bounds2 setup = DrawnBox(model, s);
        EXPECT_TRUE(sane.Contains(setup.min) && sane.Contains(setup.max)) << s << " setup";
        for (const engine::KeyframeAnimation& animation : model->Animations()) {
            for (float t = 0.0f; t <= animation.Duration(); t += 0.1f) {
                const engine::Bounds2 box = DrawnBox(model, s, animation.Name().c_str(), t);
                if (box.IsEmpty()) {
                    continue;
                }
                EXPECT_TRUE(sane.Contains(box.min) && sane.Contains(box.max))
                    << s << " " << animation.Name() << " at " << t << " s: (" << box.min.x
                    << ", " << box.min.y << ")-(" << box.max.x << ", " << box.max.y << ")";
            }
        }
    }
}

// The rows that are units: they stand on the ground, so their shapes are checked too.
class ShippedUnitSkeletonTable : public ShippedSkeletonTable {};

std::vector<ShippedSkeleton> UnitRows() {
    std::vector<ShippedSkeleton> units;
    for (const ShippedSkeleton& s : kShipped) {
        if (s.unit != nullptr) {
            units.push_back(s);
        }
    }
    return units;
}

TEST_P(ShippedUnitSkeletonTable, StandsFacesItsWayAndFallsDown) {
    const UnitShape& shape = *GetParam().unit;
    const engine::Bounds2 standing = DrawnBox(model, shape.skin);
    EXPECT_GE(standing.min.y, shape.lowMin) << "feet on the ground, or flying";
    EXPECT_LE(standing.min.y, shape.lowMax) << "feet on the ground, or flying";
    EXPECT_GT(standing.max.y, shape.heightMin);
    EXPECT_LT(standing.max.y, shape.heightMax);

    engine::SkeletonPose pose(model);
    pose.UseSkin(shape.skin);
    pose.ComputeWorld();
    engine::Vec2 front;
    float rotation = 0.0f;
    ASSERT_TRUE(pose.PointInWorld("off_fire", front, rotation));
    const float width = standing.max.x - standing.min.x;
    if (shape.facesRight) {
        EXPECT_GT(front.x, standing.max.x - 0.25f * width) << "the strike point leads, right";
    } else {
        EXPECT_LT(front.x, standing.min.x + 0.25f * width) << "the strike point leads, left";
    }

    const char* fall = shape.lyingAfter;
    const engine::Bounds2 lying =
        DrawnBox(model, shape.skin, fall, model->FindAnimation(fall)->Duration());
    EXPECT_LT(lying.max.y, 0.5f * standing.max.y) << fall << " ends on the ground";
    EXPECT_LT(lying.min.y, 0.05f) << fall << " ends on the ground, not in the air";
    EXPECT_GT(lying.min.y, -0.05f) << fall << " does not sink into it";
    EXPECT_GT(lying.max.x - lying.min.x, 0.8f * standing.max.y) << "lying at full length";
}

TEST_P(ShippedUnitSkeletonTable, NoAnimationSinksIntoTheGround) {
    const char* skin = GetParam().unit->skin;
    for (const engine::KeyframeAnimation& animation : model->Animations()) {
        for (float t = 0.0f; t <= animation.Duration(); t += 1.0f / 30.0f) {
            EXPECT_GT(DrawnBox(model, skin, animation.Name().c_str(), t).min.y, -0.05f)
                << animation.Name() << " at " << t << " s";
        }
    }
}

std::string RowName(const testing::TestParamInfo<ShippedSkeleton>& param) {
    return param.param.name;
}

INSTANTIATE_TEST_SUITE_P(Assets, ShippedSkeletonTable, testing::ValuesIn(kShipped), RowName);
INSTANTIATE_TEST_SUITE_P(Assets, ShippedUnitSkeletonTable, testing::ValuesIn(UnitRows()), RowName);

// The blast of the shotgun is the muzzle effect alone: its projectile must not show.
TEST(ShippedSkeletons, TheShotgunBlastDrawsNothing) {
    engine::SkeletonLibrary library{Folder()};
    std::string error;
    auto model = library.Get("projectile", error);
    ASSERT_NE(model, nullptr) << error;
    EXPECT_TRUE(DrawnBox(model, "default").IsEmpty()) << "setup pose";
    EXPECT_TRUE(DrawnBox(model, "default", "empty", 0.05f).IsEmpty()) << "empty";
    EXPECT_FALSE(DrawnBox(model, "default", "sungluc_idle", 0.05f).IsEmpty()) << "a bullet shows";
}

// Each picture of the wall looks lower as it breaks: a heap is not as tall as a whole wall.
TEST(ShippedSkeletons, TheWallCrumblesPictureByPicture) {
    engine::SkeletonLibrary library{Folder()};
    std::string error;
    auto model = library.Get("wall", error);
    ASSERT_NE(model, nullptr) << error;
    const float whole = DrawnBox(model, "whole").max.y;
    const float damaged = DrawnBox(model, "damaged").max.y;
    const float broken = DrawnBox(model, "broken").max.y;
    EXPECT_GT(whole, 1.2f);
    EXPECT_LE(damaged, whole);
    EXPECT_LT(broken, 0.6f * whole);
    EXPECT_NEAR(DrawnBox(model, "broken").min.y, DrawnBox(model, "whole").min.y, 0.01f)
        << "all pictures stand on the same ground";
}

// The kinds are told apart by size first: the big one is clearly bigger than the first.
TEST(ShippedSkeletons, TheSecondKindTowersOverTheFirst) {
    engine::SkeletonLibrary library{Folder()};
    std::string error;
    auto first = library.Get("zombie1", error);
    auto second = library.Get("zombie2", error);
    ASSERT_NE(first, nullptr) << error;
    ASSERT_NE(second, nullptr) << error;
    const engine::Vec2 small = DrawnBox(first, "default").Size();
    const engine::Vec2 big = DrawnBox(second, "default").Size();
    EXPECT_GT(big.y, 1.25f * small.y);
    EXPECT_GT(big.x, 1.25f * small.x);
}

// The grenade and the syringe show only while the game puts them in hand.
TEST(ShippedSkeletons, TheHerosItemsStartOutOfHand) {
    engine::SkeletonLibrary library{Folder()};
    std::string error;
    auto model = library.Get("hero_brak", error);
    ASSERT_NE(model, nullptr) << error;
    for (const auto& skin : model->Skins()) {
        engine::SkeletonPose pose(model);
        ASSERT_TRUE(pose.UseSkin(skin.name));
        for (const char* slot : {"item_throw", "icon_ongtiem2"}) {
            ASSERT_NE(pose.SlotByName(slot), nullptr) << slot;
            EXPECT_EQ(pose.SlotByName(slot)->Attachment(), nullptr) << skin.name << " " << slot;
        }
        EXPECT_TRUE(pose.ShowAttachment("item_throw", "icon_granet")) << skin.name;
        EXPECT_TRUE(pose.ShowAttachment("icon_ongtiem2", "icon_ongtiem")) << skin.name;
    }
}

TEST(ShippedSkeletons, EveryFileHasItsRow) {
    std::set<std::string> listed;
    for (const ShippedSkeleton& s : kShipped) {
        listed.insert(s.name);
    }
    for (const auto& file : std::filesystem::directory_iterator(Folder())) {
        if (file.path().extension() == ".json") {
            EXPECT_TRUE(listed.contains(file.path().stem().string()))
                << file.path() << " has no row in kShipped";
        }
    }
}

}  // namespace
