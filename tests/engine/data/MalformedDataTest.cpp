/*
 * Feeds broken templates and scenes to the loaders and checks that they are refused with an exact
 * message and leave no objects behind. Two tables hold the cases: the first is loaded as a
 * template and read through LastErrors(), the second is built as a scene and read through an error
 * string. Separate tests cover inputs that are generated because of their depth, and a file that
 * does not exist. Files that a case refers to are added before the load, which follows those
 * references.
 */
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "DataFixture.h"

namespace datatest {
namespace {

// A file that must not load, the other files it needs, and the exact first problem reported.
struct Malformed {
    const char* what;
    // A std::string because many rows build their text at run time with KindsFile.
    std::string text;
    // Compared as a whole: the file, then the JSON pointer of the problem, then the message. The
    // pointer of the root is empty and shown as "". A slash inside a key is written as ~1 in the
    // pointer, so the key part a/b appears as a~1b there but unchanged in the message.
    const char* expected;
    // Maps a path below the asset folder, such as "templates/b.json", to the text of that file.
    // The default lets rows that need one file leave it out.
    std::map<std::string, std::string> others = {};
};

// Prints the short name only, as the text of a case can run over several lines.
void PrintTo(const Malformed& c, std::ostream* os) {
    *os << c.what;
}

// A unit with the given Kinds fields, a body with a Marker and an arm without one.
std::string KindsFile(const std::string& fields) {
    // The fields follow a comma, so they must hold at least one "key": value pair; an empty string
    // would make the JSON itself invalid. The component is the first on the root, which is why the
    // pointers of these rows start with /components/0: the field "u8": 256 is reported at
    // /components/0/u8. Arm has no Marker on purpose, since one row points a marker field at
    // Body/Arm and expects a refusal.
    return R"({"name": "Unit", "components": [{"type": "Kinds", )" + fields +
           R"(}], "children": [{"name": "Body", "components": [{"type": "Marker"}],
           "children": [{"name": "Arm"}]}]})";
}

// Every case is loaded as the template "bad.json".
const Malformed kTemplates[] = {
    {"not JSON", R"({"name": })",
     "assets/templates/bad.json: parse error at line 1, column 10: syntax error while parsing "
     "value - unexpected '}'; expected '[', '{', or a literal"},
    {"number beyond a double", R"({"name": "A", "position": [1e999, 0]})",
     "assets/templates/bad.json: number overflow parsing '1e999'"},
    {"root not an object", "[1]",
     "assets/templates/bad.json: \"\": expected an object, got an array of 1 value"},
    {"no name", R"({"layer": 1})", "assets/templates/bad.json: \"\": missing \"name\""},
    {"name with a slash", R"({"name": "A/B"})",
     "assets/templates/bad.json: /name: a name must not be empty or contain \"/\""},
    {"name not a string", R"({"name": 5})",
     "assets/templates/bad.json: /name: expected a string, got 5"},
    {"unknown object key", R"({"name": "A", "colour": 1})",
     "assets/templates/bad.json: /colour: unknown key \"colour\""},
    // Keys and names from the file are escaped as JSON strings are: the message stays one line
    // and a terminal escape sequence in the file is shown, not obeyed.
    {"key with a newline", R"({"name": "A", "x\ny": 1})",
     "assets/templates/bad.json: /x\\ny: unknown key \"x\\ny\""},
    {"key with a terminal escape", R"({"name": "A", "\u001b[31mred": 1})",
     "assets/templates/bad.json: /\\u001b[31mred: unknown key \"\\u001b[31mred\""},
    {"key with quotes and a slash", R"({"name": "A", "say \"a/b\"": 1})",
     "assets/templates/bad.json: /say \\\"a~1b\\\": unknown key \"say \\\"a/b\\\"\""},
    {"component type with a carriage return", R"({"name": "A", "components": [{"type": "T\r"}]})",
     "assets/templates/bad.json: /components/0/type: unknown component type \"T\\r\""},
    {"layer name with a tab", R"({"name": "A", "layer": "Sky\t"})",
     "assets/templates/bad.json: /layer: unknown layer \"Sky\\t\""},
    {"active not a boolean", R"({"name": "A", "active": "yes"})",
     "assets/templates/bad.json: /active: expected a boolean, got a string"},
    {"position too short", R"({"name": "A", "position": [1]})",
     "assets/templates/bad.json: /position: expected an array of 2 or 3 numbers, got an array "
     "of 1 value"},
    {"scale element not a number", R"({"name": "A", "scale": [1, "2"]})",
     "assets/templates/bad.json: /scale/1: expected a number, got a string"},
    {"layer number too big", R"({"name": "A", "layer": 32})",
     "assets/templates/bad.json: /layer: expected a layer name or a number from 0 to 31, got 32"},
    {"unknown layer name", R"({"name": "A", "layer": "Sky"})",
     "assets/templates/bad.json: /layer: unknown layer \"Sky\""},
    {"components not an array", R"({"name": "A", "components": {}})",
     "assets/templates/bad.json: /components: expected an array, got an object"},
    {"component without type", R"({"name": "A", "components": [{"number": 1}]})",
     "assets/templates/bad.json: /components/0: missing \"type\""},
    {"unknown component type", R"({"name": "A", "components": [{"type": "Turret"}]})",
     "assets/templates/bad.json: /components/0/type: unknown component type \"Turret\""},
    {"unknown field", KindsFile(R"("colour": 1)"),
     "assets/templates/bad.json: /components/0/colour: Kinds has no field \"colour\""},
    {"enabled not a boolean", KindsFile(R"("enabled": 0)"),
     "assets/templates/bad.json: /components/0/enabled: expected a boolean, got 0"},
    {"string for a number", KindsFile(R"("number": "fast")"),
     "assets/templates/bad.json: /components/0/number: expected a number, got a string"},
    {"number beyond a float", KindsFile(R"("number": 1e39)"),
     "assets/templates/bad.json: /components/0/number: expected a number in the float range, "
     "got 1e+39"},
    {"integer out of range", KindsFile(R"("u8": 256)"),
     "assets/templates/bad.json: /components/0/u8: expected an integer from 0 to 255, got 256"},
    {"negative unsigned", KindsFile(R"("u32": -1)"),
     "assets/templates/bad.json: /components/0/u32: expected an integer from 0 to 4294967295, "
     "got -1"},
    {"fraction for an integer", KindsFile(R"("i16": 1.5)"),
     "assets/templates/bad.json: /components/0/i16: expected an integer from -32768 to 32767, "
     "got 1.5"},
    {"unknown enum member", KindsFile(R"("size": "HUGE")"),
     "assets/templates/bad.json: /components/0/size: unknown member \"HUGE\", expected one of "
     "SMALL, MEDIUM, LARGE"},
    {"unknown flag in a combination", KindsFile(R"("targets": "GROUND|FLYING")"),
     "assets/templates/bad.json: /components/0/targets: unknown member \"FLYING\", expected one "
     "of NONE, GROUND, ENEMY, ALIVE"},
    {"enum neither name nor number", KindsFile(R"("size": [1])"),
     "assets/templates/bad.json: /components/0/size: expected a member name or an integer, got "
     "an array of 1 value"},
    {"name for an enum without names", KindsFile(R"("slot": "FIRST")"),
     "assets/templates/bad.json: /components/0/slot: expected an integer from -2147483648 to "
     "2147483647, got a string"},
    {"bad hex colour", KindsFile(R"("color": "#12345")"),
     "assets/templates/bad.json: /components/0/color: expected an array of 3 or 4 numbers or a "
     "\"#RRGGBB[AA]\" string, got a string"},
    {"bad list element", KindsFile(R"("floats": [1, true])"),
     "assets/templates/bad.json: /components/0/floats/1: expected a number, got a boolean"},
    {"list not an array", KindsFile(R"("sizes": "SMALL")"),
     "assets/templates/bad.json: /components/0/sizes: expected an array, got a string"},
    {"record not an object", KindsFile(R"("range": 3)"),
     "assets/templates/bad.json: /components/0/range: expected an object of low, high, got 3"},
    {"unknown record field", KindsFile(R"("range": {"mid": 1})"),
     "assets/templates/bad.json: /components/0/range/mid: unknown field, expected one of low, "
     "high"},
    {"bad field deep in a record", KindsFile(R"("band": {"parts": [{}, {"low": "x"}]})"),
     "assets/templates/bad.json: /components/0/band/parts/1/low: expected a number, got a "
     "string"},
    {"asset name not a string", KindsFile(R"("asset": 1)"),
     "assets/templates/bad.json: /components/0/asset: expected a name or null, got 1"},
    {"unresolvable path", KindsFile(R"("object": "Body/Leg")"),
     "assets/templates/bad.json: /components/0/object: no object at \"Body/Leg\""},
    {"path above the template root", KindsFile(R"("object": "..")"),
     "assets/templates/bad.json: /components/0/object: no object at \"..\""},
    {"unresolvable path in a list", KindsFile(R"("objects": ["Body", "Tail"])"),
     "assets/templates/bad.json: /components/0/objects/1: no object at \"Tail\""},
    {"target without the component", KindsFile(R"("marker": "Body/Arm")"),
     "assets/templates/bad.json: /components/0/marker: \"Body/Arm\" has no Marker"},
    {"empty path", KindsFile(R"("object": "")"),
     "assets/templates/bad.json: /components/0/object: expected an object path, got an empty "
     "string"},
    {"reference of the wrong type", KindsFile(R"("object": 5)"),
     "assets/templates/bad.json: /components/0/object: expected an object path, {\"template\": "
     "file} or null, got 5"},
    {"template reference with an unknown key", KindsFile(R"("prefab": {"file": "x.json"})"),
     "assets/templates/bad.json: /components/0/prefab/file: unknown key \"file\" (and 1 more)"},
    {"missing referenced template", KindsFile(R"("prefab": {"template": "ghost.json"})"),
     "assets/templates/bad.json: /components/0/prefab: missing template \"ghost.json\""},
    {"referenced template outside the assets", KindsFile(R"("prefab": {"template": "../x.json"})"),
     "assets/templates/bad.json: /components/0/prefab: template \"../x.json\": not a file name "
     "inside the asset folder"},
    {"missing parent template", R"({"template": "ghost.json"})",
     "assets/templates/bad.json: /template: missing template \"ghost.json\""},
    {"parent template name not a string", R"({"template": 3})",
     "assets/templates/bad.json: /template: expected a template file name, got 3"},
    {"parent templates in a circle",
     R"({"template": "b.json", "name": "A"})",
     "assets/templates/b.json: /template: template cycle: bad.json -> b.json -> bad.json",
     {{"templates/b.json", R"({"template": "bad.json"})"}}},
    {"template containing itself",
     R"({"name": "A", "children": [{"name": "B", "children": [{"template": "bad.json"}]}]})",
     "assets/templates/bad.json: /children/0/children/0/template: template cycle: bad.json -> "
     "bad.json"},
    {"problem inside the parent template",
     R"({"template": "base.json", "name": "A"})",
     "assets/templates/base.json: /components/0/number: expected a number, got a string",
     {{"templates/base.json",
       R"({"name": "B", "components": [{"type": "Kinds", "number": "x"}]})"}}},
    {"problem inside a referenced template",
     KindsFile(R"("prefab": {"template": "shot.json"})"),
     "assets/templates/shot.json: /layer: unknown layer \"Sky\"",
     {{"templates/shot.json", R"({"name": "Shot", "layer": "Sky"})"}}},
    {"failed component check", KindsFile(R"("number": -1)"),
     "assets/templates/bad.json: /components/0: number must not be negative"},
    {"several problems", R"({"name": "A", "active": 1, "layer": "Sky"})",
     "assets/templates/bad.json: /active: expected a boolean, got 1 (and 1 more)"},
};

// Each row gets its own fixture, so no file, prototype or error of an earlier row can influence
// it.
class MalformedTemplate : public DataTest, public ::testing::WithParamInterface<Malformed> {};

// The summary shows the first problem and counts the rest, so the loader has to go on after a
// problem. With "active": 1 and "layer": "Sky" it reports /active and adds "(and 1 more)".
TEST_P(MalformedTemplate, IsRejectedWithItsProblemAndLeavesNothingBehind) {
    const Malformed& c = GetParam();
    // The fixed name matters to the rows about cycles, whose texts refer back to "bad.json". With
    // b.json based on bad.json, the chain is bad.json -> b.json -> bad.json, and the problem is
    // reported in b.json, whose "template" key closes the circle.
    AddTemplate("bad.json", c.text);
    // Must come before Load(), which opens parent and referenced templates while it reads
    // bad.json.
    for (const auto& [name, text] : c.others) {
        AddFile(name, text);
    }
    EXPECT_EQ(templates.Load("bad.json"), nullptr);
    // An exact match, so a reworded message needs its rows changed too. This includes text from
    // the JSON library: for {"name": } it reports column 10, the place of the closing brace.
    EXPECT_EQ(templates.LastErrors().Summary(), c.expected);
    // Prototypes live in the inert scene, so a count of 0 means that neither the rejected template
    // nor one it refers to has stayed there.
    EXPECT_EQ(world.InertScene()->RootCount(), 0u);
}

// The scene cases use the same prefix "Table"; the fixture name keeps the two sets of tests apart.
INSTANTIATE_TEST_SUITE_P(Table, MalformedTemplate, ::testing::ValuesIn(kTemplates));

// Builds a chain of 100 nested objects with a leaf inside, well past the limit of 64 levels.
TEST_F(DataTest, ObjectsNestedTooDeeplyAreRejected) {
    std::string text;
    for (int i = 0; i < 100; ++i) {
        // Leaves the object and its "children" array open, so that the next round becomes the only
        // child.
        text += R"({"name": "N", "children": [)";
    }
    // The spaces are plain JSON whitespace and do not change the value.
    text += R"({"name": "Leaf"})" + std::string(200, ' ');
    // Closes as many levels as the first loop opened. With any other count the text would be a
    // syntax error and the depth check would not be reached.
    for (int i = 0; i < 100; ++i) {
        text += "]}";
    }
    AddTemplate("deep.json", text);
    EXPECT_EQ(templates.Load("deep.json"), nullptr);
    std::string pointer;
    // The root has an empty pointer and each level below it adds "/children/0". The object 64
    // steps down is still accepted, and the one 65 steps down is the first to be refused.
    for (int i = 0; i < 65; ++i) {
        pointer += "/children/0";
    }
    // The message has no "(and ... more)" at its end, so the loader stops at this object and does
    // not report the deeper ones too.
    EXPECT_EQ(
        templates.LastErrors().Summary(),
        "assets/templates/deep.json: " + pointer + ": objects are nested more than 64 levels deep");
}

// Reading, reporting and freeing the value must not use up the stack, although it is 100000 arrays
// deep.
TEST_F(DataTest, ValuesNestedFarTooDeeplyDoNotCrashTheLoader) {
    // The brackets balance, so the text is valid JSON and gets past the parser to the check of
    // "position".
    AddTemplate("deep.json", R"({"name": "A", "position": )" + std::string(100000, '[') +
                                 std::string(100000, ']') + "}");
    EXPECT_EQ(templates.Load("deep.json"), nullptr);
    // Only the outermost array is described. It holds one value, the next array, where 2 or 3
    // numbers are expected, so it is refused by its size.
    EXPECT_EQ(templates.LastErrors().Summary(),
              "assets/templates/deep.json: /position: expected an array of 2 or 3 numbers, got an "
              "array of 1 value");
}

// A missing file that is asked for directly is reported under its own path and without a JSON
// pointer. When another template refers to it, the problem is reported at the place of that
// reference instead.
TEST_F(DataTest, MissingTemplateFileIsNamed) {
    EXPECT_EQ(templates.Load("ghost.json"), nullptr);
    EXPECT_EQ(templates.LastErrors().Summary(), "assets/templates/ghost.json: file not found");
}

// Every case is loaded as the scene "bad".
const Malformed kScenes[] = {
    {"unknown top-level key", R"({"objects": [], "objs": []})",
     "assets/scenes/bad.json: /objs: unknown key \"objs\""},
    {"objects not an array", R"({"objects": {"name": "A"}})",
     "assets/scenes/bad.json: /objects: expected an array, got an object"},
    {"wrong type deep in an object", R"({"objects": [{"name": "A"}, {"name": "B"}, {"name": "C"},
        {"name": "Hero", "components": [{"type": "Kinds", "number": "fast"}]}]})",
     "assets/scenes/bad.json: /objects/3/components/0/number: expected a number, got a string"},
    {"unresolvable absolute path", R"({"objects": [{"name": "World", "children": [{"name": "Map"}]},
        {"name": "Hero", "components": [{"type": "Kinds", "object": "/World/Road"}]}]})",
     "assets/scenes/bad.json: /objects/1/components/0/object: no object at \"/World/Road\""},
    {"bad override of a placed template",
     R"({"objects": [
        {"template": "unit.json", "components": [{"type": "Kinds", "u8": -1}]}]})",
     "assets/scenes/bad.json: /objects/0/components/0/u8: expected an integer from 0 to 255, "
     "got -1",
     {{"templates/unit.json", R"({"name": "Unit", "components": [{"type": "Kinds"}]})"}}},
    {"problem inside a placed template",
     R"({"objects": [{"template": "unit.json"}]})",
     "assets/templates/unit.json: /components/0/type: unknown component type \"Turret\"",
     {{"templates/unit.json", R"({"name": "Unit", "components": [{"type": "Turret"}]})"}}},
};

// Shares the Malformed rows with the template tests but has its own table, because these files are
// placed under scenes and start with an "objects" array.
class MalformedScene : public DataTest, public ::testing::WithParamInterface<Malformed> {};

// A problem is reported against the file that contains it. A bad value that a scene gives to a
// placed template is found at /objects/0/components/0/u8 of the scene, while an unknown component
// type inside unit.json is reported in unit.json with a pointer that starts at that template's
// root.
TEST_P(MalformedScene, IsRejectedWithItsProblem) {
    const Malformed& c = GetParam();
    AddScene("bad", c.text);
    for (const auto& [name, contents] : c.others) {
        AddFile(name, contents);
    }
    // The caller owns the scene and BuildScene fills it, so it is still there to be inspected
    // after the failure.
    engine::Scene scene(&world, "bad");
    std::string error;
    EXPECT_FALSE(scenes.BuildScene(world, "bad", scene, error));
    // Pointers count from 0: Hero is the fourth object in its row, so its bad number is reported
    // at /objects/3/components/0/number.
    EXPECT_EQ(error, c.expected);
    // Nothing is kept even if earlier objects were fine, as A, B and C are in the row where only
    // Hero is wrong.
    EXPECT_EQ(scene.RootCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Table, MalformedScene, ::testing::ValuesIn(kScenes));

}  // namespace
}  // namespace datatest
