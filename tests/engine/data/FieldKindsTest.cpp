/*
 * Loads JSON templates and scenes into Kinds and Marker components, then checks the members they
 * fill and the JSON written back. One table-driven test covers a single field per row; the others
 * look at members directly, at fields layered over a base template, at the enabled flag and at the
 * form of reference paths. Each test adds its JSON texts to the fixture before it loads them, and
 * stops on a failed load before it touches the objects.
 */
#include <gtest/gtest.h>

#include "DataFixture.h"

namespace datatest {
namespace {

using nlohmann::json;

// Input and expected are JSON texts, not C++ values, so a string value carries its own escaped
// quotes.
struct RoundTrip {
    const char* field;
    const char* input;     // the value in the template
    // Parsed before it is compared, so spacing and key order do not matter and numbers compare by
    // value.
    const char* expected;  // the value written back
};

// GoogleTest finds this by argument-dependent lookup and uses it to name the row in its output
// instead of dumping the bytes of the struct.
void PrintTo(const RoundTrip& c, std::ostream* os) {
    *os << c.field << " = " << c.input;
}

// Each value is read into a Kinds component of a template and written back from it.
const RoundTrip kRoundTrips[] = {
    {"flag", "true", "true"},
    {"i8", "-128", "-128"},
    {"u8", "255", "255"},
    {"i16", "-32768", "-32768"},
    {"u16", "65535", "65535"},
    {"i32", "-2147483648", "-2147483648"},
    {"u32", "4294967295", "4294967295"},
    {"number", "0.25", "0.25"},
    {"number", "3", "3.0"},
    {"text", "\"a \\\"quoted\\\" text\"", "\"a \\\"quoted\\\" text\""},
    {"v2", "[1.5, -2]", "[1.5, -2.0]"},
    {"v3", "[1, 2]", "[1.0, 2.0, 0.0]"},
    {"v3", "[1, 2, 3]", "[1.0, 2.0, 3.0]"},
    {"color", "[1, 0.5, 0]", "[1.0, 0.5, 0.0, 1.0]"},
    {"color", "[0, 0, 0, 0.5]", "[0.0, 0.0, 0.0, 0.5]"},
    {"color", "\"#FF0000\"", "[1.0, 0.0, 0.0, 1.0]"},
    {"color", "\"#00ff0000\"", "[0.0, 1.0, 0.0, 0.0]"},
    {"size", "\"LARGE\"", "\"LARGE\""},
    {"size", "1", "\"MEDIUM\""},
    {"size", "7", "7"},
    {"targets", "\"GROUND|ALIVE\"", "\"GROUND|ALIVE\""},
    {"targets", "\"ENEMY | GROUND\"", "\"GROUND|ENEMY\""},
    {"targets", "6", "\"ENEMY|ALIVE\""},
    {"targets", "0", "\"NONE\""},
    {"targets", "8", "8"},
    {"slot", "1", "1"},
    {"floats", "[0.5, 1]", "[0.5, 1.0]"},
    {"floats", "[]", "[]"},
    {"texts", "[\"a\", \"b\"]", "[\"a\", \"b\"]"},
    {"bools", "[true, false, true]", "[true, false, true]"},
    {"sizes", "[\"SMALL\", 2]", "[\"SMALL\", \"LARGE\"]"},
    {"points", "[[1, 2], [3, 4]]", "[[1.0, 2.0], [3.0, 4.0]]"},
    {"object", "\"Body\"", "\"Body\""},
    {"object", "\"Body/Arm\"", "\"Body/Arm\""},
    {"object", "\".\"", "\".\""},
    {"object", "\"/Body/Arm\"", "\"Body/Arm\""},
    {"object", "\"Body/../Body/./Arm\"", "\"Body/Arm\""},
    {"object", "null", "null"},
    {"marker", "\"Body/Arm\"", "\"Body/Arm\""},
    {"marker", "null", "null"},
    {"objects", "[\"Body\", \".\", null]", "[\"Body\", \".\", null]"},
    {"prefab", "{\"template\": \"other.json\"}", "{\"template\": \"other.json\"}"},
    // A template that names itself gets its own root, which is written as a path.
    {"prefab", "{\"template\": \"unit.json\"}", "\".\""},
    {"range", R"({"low": 2})", R"({"low": 2.0, "high": 1.0})"},
    {"range", "{}", R"({"low": 0.0, "high": 1.0})"},
    {"band", R"({"label": "x", "range": {"high": 3}, "parts": [{"low": 1}, {}]})",
     R"({"label": "x", "range": {"low": 0.0, "high": 3.0},
         "parts": [{"low": 1.0, "high": 1.0}, {"low": 0.0, "high": 1.0}]})"},
    {"ranges", R"([{"high": 2}])", R"([{"low": 0.0, "high": 2.0}])"},
    {"shared", R"({"low": 0.5})", R"({"low": 0.5, "high": 1.0})"},
    {"shared", "null", "null"},
    {"asset", "\"stone\"", "\"stone\""},
    {"asset", "null", "null"},
};

// WithParamInterface only adds GetParam(). TestWithParam would bring in a second ::testing::Test
// base beside the one DataTest has.
class FieldKinds : public DataTest, public ::testing::WithParamInterface<RoundTrip> {};

TEST_P(FieldKinds, RoundTrip) {
    const RoundTrip& c = GetParam();
    // The prefab row refers to this file, so it has to exist before unit.json is loaded.
    AddTemplate("other.json", R"({"name": "Other"})");
    // The field name lands between the quote that ends the first raw string and the quote that
    // starts the next piece: "i8" and "-128" give {"type": "Kinds", "i8": -128}. Body and Body/Arm
    // are the targets of the reference rows, and Arm has the Marker that the marker row needs.
    AddTemplate("unit.json", std::string(R"({"name": "Unit", "components": [{"type": "Kinds", ")") +
                                 c.field + "\": " + c.input + R"(}],
        "children": [{"name": "Body", "children": [
            {"name": "Arm", "components": [{"type": "Marker"}]}]}]})");
    engine::SceneObject* root = LoadOk("unit.json");
    ASSERT_NE(root, nullptr);
    // Paths are written as seen from root, the object that holds the component, so root itself
    // becomes ".".
    const engine::FieldWriter writer(root, &templates);
    const json written = registry.Find<Kinds>()->Write(On<Kinds>(*root), writer);
    // at() throws when the field was not written, which fails the row rather than letting a
    // missing value pass.
    EXPECT_EQ(written.at(c.field), json::parse(c.expected)) << c.field << " = " << c.input;
}

// Rows are numbered by their position in the table, so a row inserted in the middle renumbers the
// tests after it.
INSTANTIATE_TEST_SUITE_P(EveryKind, FieldKinds, ::testing::ValuesIn(kRoundTrips));

// Compares the members themselves, because a mistake made alike in reading and writing would
// cancel out in a round trip.
TEST_F(DataTest, ReadValuesLandInTheirMembers) {
    AddTemplate("unit.json", R"({"name": "Unit", "components": [{"type": "Kinds",
        "flag": true, "i8": -5, "u32": 7, "number": 1.5, "text": "hi", "v2": [1, 2],
        "color": "#00FF0080", "size": "MEDIUM", "targets": "GROUND|ENEMY", "slot": 1,
        "bools": [false, true], "object": "Body", "marker": "Body"}],
        "children": [{"name": "Body", "components": [{"type": "Marker"}]}]})");
    engine::SceneObject* root = LoadOk("unit.json");
    ASSERT_NE(root, nullptr);
    const Kinds& k = On<Kinds>(*root);
    EXPECT_TRUE(k.flag);
    EXPECT_EQ(k.i8, -5);
    EXPECT_EQ(k.u32, 7u);
    EXPECT_EQ(k.number, 1.5f);
    EXPECT_EQ(k.text, "hi");
    EXPECT_EQ(k.v2, engine::Vec2(1, 2));
    // The last hex pair is the alpha: 80 is 128, so the member holds 128/255, about 0.502.
    EXPECT_EQ(k.color, engine::Color(0, 1, 0, 128.0f / 255.0f));
    EXPECT_EQ(k.size, Size::MEDIUM);
    // The flags combine as bits: GROUND is 1 and ENEMY is 2, which gives 3.
    EXPECT_EQ(static_cast<int>(k.targets), 3);
    EXPECT_EQ(k.slot, Slot::SECOND);
    EXPECT_EQ(k.bools, (std::vector<bool>{false, true}));
    EXPECT_EQ(k.object.Get(), root->FindChild("Body"));
    // The JSON names an object, but the member refers to the Marker found on that object.
    EXPECT_EQ(k.marker.Get(), root->FindChild("Body")->FindComponent<Marker>());
}

// A record changes like a component entry: a template based on another gives only the fields
// it changes. A shared record is replaced, never changed, so the base keeps its own.
TEST_F(DataTest, RecordsChangeOnlyTheFieldsGiven) {
    AddTemplate("base.json", R"({"name": "Unit", "components": [{"type": "Kinds",
        "range": {"low": 1, "high": 5}, "shared": {"low": 2, "high": 6}}]})");
    // Only "high" is given in both records, so "low" has to come from the base: range goes from
    // 1..5 to 1..9 and shared from 2..6 to 2..10.
    AddTemplate("wide.json", R"({"template": "base.json", "components": [{"type": "Kinds",
        "range": {"high": 9}, "shared": {"high": 10}}]})");
    engine::SceneObject* base = LoadOk("base.json");
    engine::SceneObject* wide = LoadOk("wide.json");
    ASSERT_NE(base, nullptr);
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(On<Kinds>(*wide).range.low, 1.0f);
    EXPECT_EQ(On<Kinds>(*wide).range.high, 9.0f);
    EXPECT_EQ(On<Kinds>(*wide).shared->low, 2.0f);
    EXPECT_EQ(On<Kinds>(*wide).shared->high, 10.0f);
    // The base is checked after wide.json has been loaded, since a write through a record common
    // to both would show up here as 10 instead of 6.
    EXPECT_EQ(On<Kinds>(*base).range.high, 5.0f);
    EXPECT_EQ(On<Kinds>(*base).shared->high, 6.0f);
    engine::SceneObject* copy = world.Instantiate(*wide);
    ASSERT_NE(copy, nullptr);
    // Compares the pointers, so two separate records with equal contents would fail.
    EXPECT_EQ(On<Kinds>(*copy).shared, On<Kinds>(*wide).shared) << "copies share the record";
    EXPECT_EQ(On<Kinds>(*copy).range.high, 9.0f);
}

// "enabled" is written only when it is false; an enabled component leaves the key out.
TEST_F(DataTest, ComponentEnabledFlagIsReadAndWritten) {
    AddTemplate("unit.json", R"({"name": "Unit", "components": [
        {"type": "Marker", "enabled": false}, {"type": "Marker"}]})");
    engine::SceneObject* root = LoadOk("unit.json");
    ASSERT_NE(root, nullptr);
    const engine::FieldWriter writer(root);
    const engine::ComponentType& marker = *registry.Find<Marker>();
    // Components keep the order of the JSON array. The index is needed because both have the same
    // type, so a search by type could not tell them apart.
    EXPECT_EQ(marker.Write(*root->ComponentAt(0), writer), json::parse(R"({"type": "Marker",
        "enabled": false})"));
    EXPECT_EQ(marker.Write(*root->ComponentAt(1), writer), json::parse(R"({"type": "Marker"})"));
}

TEST_F(DataTest, ReferencesAreWrittenRelativeToTheirObjectElseByFullPath) {
    AddScene("refs", R"({"objects": [{"name": "A", "children": [
        {"name": "B", "components": [{"type": "Kinds", "objects": ["..", "../C/D", "/Z"]}]},
        {"name": "C", "children": [{"name": "D"}]}]},
        {"name": "Z"}]})");
    engine::Scene scene(&world, "refs");
    std::string error;
    ASSERT_TRUE(scenes.BuildScene(world, "refs", scene, error)) << error;
    // The writer starts at A/B, the owner of the component. From there ".." is A and "../C/D" goes
    // through A to D, while Z is a separate root that no relative path reaches, so it is written
    // as "/Z".
    const engine::FieldWriter writer(scene.Find("A/B"));
    const json written = registry.Find<Kinds>()->Write(On<Kinds>(*scene.Find("A/B")), writer);
    EXPECT_EQ(written.at("objects"), json::parse(R"(["..", "../C/D", "/Z"])"));
}

}  // namespace
}  // namespace datatest
