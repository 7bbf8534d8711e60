/*
 * Loads a block skeleton with several skins and checks the still picture made from it by reading
 * its vertices directly, without a render system or a world step. A test makes a picture through
 * the fixture, changes its skin or its choice of slots, and compares the colours and the highest
 * point with the numbers in the skeleton text. The shadow belongs to the default skin and shows
 * together with the chosen one, so black comes first unless a test leaves it out.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/SkeletonLoader.h"
#include "engine/render/SkeletonPicture.h"
#include "engine/scene/World.h"

namespace {

using engine::Color;

// A block in three skins of different colours and sizes, and a shadow slot under it.
constexpr const char* kBlock = R"({
  "bones": [ { "name": "root" }, { "name": "block", "parent": "root", "position": [0, 0.5] } ],
  "slots": [
    { "name": "shadow", "bone": "root", "attachment": "shadow" },
    { "name": "block", "bone": "block", "attachment": "block" }
  ],
  "skins": [
    { "name": "default", "attachments": [
      { "slot": "shadow", "name": "shadow", "shape": "circle", "radius": 0.3, "color": "#000000" } ] },
    { "name": "whole", "attachments": [
      { "slot": "block", "name": "block", "shape": "rectangle", "size": [0.6, 1], "color": "#ff0000" } ] },
    { "name": "broken", "attachments": [
      { "slot": "block", "name": "block", "shape": "rectangle", "size": [0.6, 0.4], "color": "#0000ff" } ] }
  ]
})";

std::shared_ptr<const engine::SkeletonModel> Block() {
    std::string error;
    auto model = engine::SkeletonLoader::LoadText(kBlock, "block", error);
    EXPECT_NE(model, nullptr) << error;
    return model;
}

class SkeletonPictureTest : public testing::Test {
protected:
    engine::SkeletonPicture* MakePicture(const std::string& skin) {
        auto* picture = world.CreateObject("Picture")->AddComponent<engine::SkeletonPicture>(Block());
        // An unknown skin fails the test here but still hands the picture back.
        EXPECT_TRUE(picture->SetSkin(skin));
        return picture;
    }
    // The colours of the drawn vertices, one per distinct colour in order of appearance.
    static std::vector<Color> Colours(const engine::SkeletonPicture& picture) {
        std::vector<Color> seen;
        for (const engine::MeshVertex& v : picture.Vertices()) {
            // A colour is compared with the last one noted, so a run of equal vertices becomes one
            // entry: the shadow's vertices followed by the block's give {black, red}.
            if (seen.empty() || !(seen.back() == v.color)) {
                seen.push_back(v.color);
            }
        }
        return seen;
    }
    static float Top(const engine::SkeletonPicture& picture) {
        // Starts far below the skeleton; a picture without vertices would return this value
        // unchanged.
        float top = -1e9f;
        for (const engine::MeshVertex& v : picture.Vertices()) {
            top = std::max(top, v.position.y);
        }
        return top;
    }

    engine::World world;
};

// The hex colours in the skeleton text carry no alpha, and the vertices are expected to come out
// fully opaque.
const Color kBlack{0, 0, 0, 1};
const Color kRed{1, 0, 0, 1};
const Color kBlue{0, 0, 1, 1};

TEST_F(SkeletonPictureTest, ShowsTheSetupPoseOfTheChosenSkin) {
    engine::SkeletonPicture* picture = MakePicture("whole");
    EXPECT_EQ(Colours(*picture), (std::vector<Color>{kBlack, kRed}));
    EXPECT_FLOAT_EQ(Top(*picture), 1.0f) << "the block stands on its bone at 0.5";

    EXPECT_TRUE(picture->SetSkin("broken"));
    EXPECT_EQ(picture->Skin(), "broken");
    EXPECT_EQ(Colours(*picture), (std::vector<Color>{kBlack, kBlue}));
    // The bone is at height 0.5 and the rectangle is centred on it: 0.5 + 1 / 2 = 1.0 for "whole",
    // 0.5 + 0.4 / 2 = 0.7 for "broken". The shadow reaches only 0.3 and never decides the top.
    EXPECT_FLOAT_EQ(Top(*picture), 0.7f);
}

TEST_F(SkeletonPictureTest, AnUnknownSkinChangesNothing) {
    engine::SkeletonPicture* picture = MakePicture("whole");
    EXPECT_FALSE(picture->SetSkin("melted"));
    EXPECT_EQ(picture->Skin(), "whole");
    EXPECT_EQ(Colours(*picture), (std::vector<Color>{kBlack, kRed}));
}

TEST_F(SkeletonPictureTest, SlotsCanBePickedOrLeftOut) {
    engine::SkeletonPicture* shadow = MakePicture("whole");
    // The choice must show in the vertices at once, as no frame runs in between.
    shadow->SetOnlySlots({"shadow"});
    EXPECT_EQ(Colours(*shadow), (std::vector<Color>{kBlack}));

    engine::SkeletonPicture* body = MakePicture("whole");
    body->SetHiddenSlots({"shadow"});
    EXPECT_EQ(Colours(*body), (std::vector<Color>{kRed}));
    body->SetSkin("broken");
    EXPECT_EQ(Colours(*body), (std::vector<Color>{kBlue})) << "the choice holds across skins";
}

TEST_F(SkeletonPictureTest, WithoutASkeletonItDrawsNothing) {
    auto* picture = world.CreateObject("Empty")->AddComponent<engine::SkeletonPicture>();
    // Without a model there is no skin to find, so even a name that exists in the block skeleton
    // is refused.
    EXPECT_FALSE(picture->SetSkin("whole"));
    EXPECT_TRUE(picture->Indices().empty());
}

}  // namespace
