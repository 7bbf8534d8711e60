/*
 * Checks the table of layer names and the rules for which layers meet, with no world or collider
 * involved. Names map to numbers 0 to 31 and back, and masks are built from names. Calls that are
 * refused must return false, log one error and leave the table as it was, so the tests read the
 * state back after the refusal. Each test starts from its own PhysicsLayers.
 */
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/physics/PhysicsLayers.h"

namespace physics_test {
namespace {

using engine::LayerBit;
using engine::PhysicsLayers;

TEST(PhysicsLayers, KnowsTheSceneLayersFromTheStart) {
    const PhysicsLayers layers;
    EXPECT_EQ(layers.NumberOf("Actor"), 8);
    EXPECT_EQ(layers.NumberOf("Obstacle"), 9);
    EXPECT_EQ(layers.NumberOf("Pathing"), 10);
    EXPECT_EQ(layers.NumberOf("Platform"), 11);
    EXPECT_EQ(layers.NumberOf("actor"), -1) << "names compare exactly";
    EXPECT_EQ(layers.NameOf(9), "Obstacle");
    EXPECT_EQ(layers.NameOf(40), "");
    EXPECT_EQ(layers.MaskOf({"Actor", "Platform"}), LayerBit(8) | LayerBit(11));
}

TEST(PhysicsLayers, RefusesBadNamesAndChangesNothing) {
    struct Case {
        const char* name;
        int number;
        const char* layerName;
    };
    const Case cases[] = {
        {"number below 0", -1, "Water"},
        {"number above 31", 32, "Water"},
        {"empty name", 3, ""},
        {"name of another layer", 3, "Actor"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new table and a new log for each case, so one error is counted per refusal and no case
        // can hide behind an earlier one.
        PhysicsLayers layers;
        LogCapture log;
        EXPECT_FALSE(layers.SetName(c.number, c.layerName));
        EXPECT_EQ(log.Errors().size(), 1u);
        EXPECT_EQ(layers.NameOf(3), "");
        EXPECT_EQ(layers.NumberOf("Actor"), 8);
    }
}

TEST(PhysicsLayers, RenamesAndLooksUpNewNames) {
    PhysicsLayers layers;
    EXPECT_TRUE(layers.SetName(12, "Effects"));
    // The clash check must leave out the layer being named: giving "Actor" to layer 3 is refused
    // above, giving it to its holder 8 is not.
    EXPECT_TRUE(layers.SetName(8, "Actor")) << "a layer may be given its own name again";
    EXPECT_EQ(layers.NumberOf("Effects"), 12);
    EXPECT_TRUE(layers.SetName(12, "Flying"));
    // Renaming layer 12 replaces its name, so the old one no longer finds a number.
    EXPECT_EQ(layers.NumberOf("Effects"), -1);
}

TEST(PhysicsLayers, UnknownNameInAMaskAddsNoBit) {
    PhysicsLayers layers;
    LogCapture log;
    // The known name still counts: the mask is bit 8 alone, and the error must quote the name that
    // was not found.
    EXPECT_EQ(layers.MaskOf({"Actor", "Nowhere"}), LayerBit(8));
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("Nowhere"), std::string::npos);
}

TEST(PhysicsLayers, LayersMeetBothWaysUntilToldOtherwise) {
    PhysicsLayers layers;
    EXPECT_TRUE(layers.LayersMeet(8, 8));
    EXPECT_TRUE(layers.LayersMeet(0, 31));
    EXPECT_TRUE(layers.SetLayersMeet(8, 10, false));
    EXPECT_FALSE(layers.LayersMeet(8, 10));
    EXPECT_FALSE(layers.LayersMeet(10, 8)) << "symmetric";
    EXPECT_TRUE(layers.LayersMeet(8, 8)) << "other pairs keep meeting";
    EXPECT_TRUE(layers.LayersMeet(10, 11));
    EXPECT_TRUE(layers.LayersMeet(8, 40)) << "a layer outside 0..31 meets every layer";
    // Restored with the numbers swapped, so writing is shown to be symmetric as well as reading.
    EXPECT_TRUE(layers.SetLayersMeet(10, 8, true));
    EXPECT_TRUE(layers.LayersMeet(8, 10));

    // Captured from here on, so the two errors belong to the two refused calls below. Asking about
    // a layer outside the range is allowed, as with 40 above, but setting one is not.
    LogCapture log;
    EXPECT_FALSE(layers.SetLayersMeet(8, 32, false));
    EXPECT_FALSE(layers.SetLayersMeet(-1, 8, false));
    EXPECT_EQ(log.Errors().size(), 2u);
    EXPECT_TRUE(layers.LayersMeet(8, 31)) << "a refused change changes nothing";
}

}  // namespace
}  // namespace physics_test
