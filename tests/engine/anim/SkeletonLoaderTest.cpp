/*
 * Loads skeletons from files, text, code and the SkeletonLibrary, and checks both the finished
 * model and the messages for bad input. Loading yields either a model or null together with
 * errors, each giving the source's label and, where there is one, a JSON pointer to the place. The
 * errors come as one string or as a LoadErrors list, depending on the overload. The expected
 * messages are compared in full, so a change of wording or of the order of checks has to be made
 * here as well.
 */
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ProbeSkeleton.h"
#include "engine/anim/SkeletonLibrary.h"
#include "engine/anim/SkeletonLoader.h"
#include "engine/data/JsonSite.h"
#include "engine/data/LoadErrors.h"

namespace {

using engine::SkeletonLoader;
using testing::ElementsAre;

TEST(SkeletonLoader, LoadsTheProbeWithBonesParentsFirst) {
    auto model = anim_test::LoadProbe();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->Name(), "probe");
    ASSERT_EQ(model->Bones().size(), 4u);
    // Each parent index must be below the bone's own, so one forward pass can compute world
    // transforms with the parent already done. For the bone at index 0 this means a negative
    // parent, which marks a root.
    for (size_t i = 0; i < model->Bones().size(); ++i) {
        EXPECT_LT(model->Bones()[i].parent, static_cast<int>(i)) << model->Bones()[i].name;
    }
    EXPECT_EQ(model->Bones()[model->BoneIndex("hand")].parent, model->BoneIndex("arm"));
    EXPECT_EQ(model->Slots()[model->SlotIndex("back")].color, engine::Color(1, 1, 1, 128 / 255.0f));
    EXPECT_FLOAT_EQ(model->FindAnimation("attack")->Duration(), 0.5f);
    const auto& cues = model->FindAnimation("walk")->Cues();
    ASSERT_EQ(cues.size(), 2u);
    EXPECT_FLOAT_EQ(cues[0].time, 0.25f);  // sorted by time
    // A cue carries an integer, a float and a string side by side, and all three have to survive
    // loading.
    const auto& point = model->FindAnimation("attack")->Cues()[0];
    EXPECT_EQ(point.intValue, 3);
    EXPECT_FLOAT_EQ(point.floatValue, 1.5f);
    EXPECT_EQ(point.stringValue, "left");
}

TEST(SkeletonLoader, TriangulatesEveryShape) {
    auto model = anim_test::LoadProbe();
    ASSERT_NE(model, nullptr);
    const int skin = model->DefaultSkin();
    // The count is in triangles; the index list holds three entries for each.
    struct Case {
        const char* slot;
        const char* attachment;
        size_t triangles;
    };
    const Case cases[] = {
        {"back", "body", 2},   {"arm", "sleeve", 2},  {"fx", "flash", 8},
        {"front", "badge", 3}, {"fx", "off_fire", 0},
    };
    for (const Case& c : cases) {
        const auto* shape = model->FindAttachment(skin, model->SlotIndex(c.slot),
                                                  model->AttachmentNameId(c.attachment));
        ASSERT_NE(shape, nullptr) << c.attachment;
        EXPECT_EQ(shape->Indices().size(), c.triangles * 3) << c.attachment;
        // An index past the vertices would read outside the vertex array when the shape is drawn.
        for (uint16_t index : shape->Indices()) {
            EXPECT_LT(index, shape->Vertices().size()) << c.attachment;
        }
    }
}

// The concave badge (a notch at its top) must not be filled across the notch: its triangles
// together cover exactly the outline's area.
TEST(SkeletonLoader, ConcavePolygonKeepsItsArea) {
    auto model = anim_test::LoadProbe();
    ASSERT_NE(model, nullptr);
    const auto* badge = model->FindAttachment(model->DefaultSkin(), model->SlotIndex("front"),
                                              model->AttachmentNameId("badge"));
    ASSERT_NE(badge, nullptr);
    // Each triangle's area is added as a positive number, so overlaps cannot cancel out: filling
    // the notch or covering a spot twice makes the sum too large. The outline encloses 0.04 less
    // the notch's 0.015, which is 0.025.
    float area = 0.0f;
    const auto& v = badge->Vertices();
    const auto& idx = badge->Indices();
    for (size_t i = 0; i < idx.size(); i += 3) {
        const engine::Vec2 a = v[idx[i]], b = v[idx[i + 1]], c = v[idx[i + 2]];
        area += 0.5f * std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
    }
    EXPECT_NEAR(area, 0.04f - 0.015f, 1e-6f);
}

// One rejected input and the complete message it must produce.
struct BadFile {
    const char* json;
    const char* message;
};

class MalformedSkeleton : public testing::TestWithParam<BadFile> {};

TEST_P(MalformedSkeleton, IsRejectedWithOneLine) {
    std::string error;
    // This overload folds all problems into a single line: the first message, followed by the
    // number of others. Two bones that are each other's parent give two problems, hence "(and 1
    // more)" in that row.
    auto model = SkeletonLoader::LoadText(GetParam().json, "bad.json", error);
    EXPECT_EQ(model, nullptr);
    EXPECT_EQ(error, GetParam().message);
    EXPECT_EQ(error.find('\n'), std::string::npos);
}

// Valid fragments that the rows below paste together, so that each row spells out only the part
// that is wrong. They rely on adjacent string literals being joined, so the arguments must be
// literals too.
#define BONES R"("bones": [{"name": "a"}])"
#define SLOT R"("slots": [{"name": "s", "bone": "a"}])"
// Opens an attachment for slot "s" and leaves its shape to the argument. It needs SLOT in the same
// row, or the unknown slot would be reported as well.
#define ATTACH(body) \
    R"("skins": [{"name": "default", "attachments": [{"slot": "s", "name": "x", )" body "}]}]"
// The animation lasts 1 s, so a key at 2 or a cue at 1.5 lies outside it.
#define ANIM(body) R"("animations": [{"name": "m", "duration": 1, )" body "}]"

// The rows go from text that does not parse, through the root object, to bones, slots, skins and
// animations. Some pairs sit close together on purpose: 1e999 is too large even for the parser's
// double, while 1e300 parses and is then refused for not fitting a float. The polygon (0, 0), (1,
// 1), (1, 0), (0, 1) crosses itself at (0.5, 0.5), while (0, 0), (1, 1), (2, 2) lies on one line
// and has no area. A missing key is reported at the object that lacks it, so for the root there is
// no pointer at all.
const BadFile kBadFiles[] = {
    {"not json",
     "bad.json: parse error at line 1, column 2: syntax error while parsing value - invalid "
     "literal; last read: 'no'"},
    {"[]", "bad.json: expected an object, got an empty array"},
    {R"({"bones": [{"name": "a", "rotation": 1e999}]})",
     "bad.json: number overflow parsing '1e999'"},
    {R"({"bones": [{"name": "a", "rotation": 1e300}]})",
     "bad.json: /bones/0/rotation: expected a number in the float range, got 1e+300"},
    {"{}", "bad.json: missing key \"bones\""},
    {"{" BONES R"(, "extra": 1})",
     "bad.json: /extra: unknown key, expected one of bones, slots, skins, animations"},
    {R"({"bones": [{"name": 3}]})", "bad.json: /bones/0/name: expected a string, got 3"},
    {R"({"bones": [{"name": "a", "position": [1]}]})",
     "bad.json: /bones/0/position: expected an array of 2 numbers, got an array of 1 value"},
    {R"({"bones": [{"name": "a"}, {"name": "b", "parent": "nope"}]})",
     "bad.json: /bones/1/parent: unknown bone \"nope\""},
    {R"({"bones": [{"name": "a"}, {"name": "a"}]})",
     "bad.json: /bones/1/name: bone \"a\" is defined twice"},
    {R"({"bones": [{"name": "a", "parent": "b"}, {"name": "b", "parent": "a"}]})",
     "bad.json: /bones/0/parent: bone \"a\" is its own ancestor (and 1 more)"},
    {"{" BONES R"(, "slots": [{"name": "s", "bone": "x"}]})",
     "bad.json: /slots/0/bone: unknown bone \"x\""},
    {"{" BONES R"(, "slots": [{"name": "s", "bone": "a", "attachment": "x"}]})",
     "bad.json: /slots/0/attachment: no skin has an attachment \"x\" for slot \"s\""},
    {"{" BONES R"(, "slots": [{"name": "s", "bone": "a", "color": "red"}]})",
     "bad.json: /slots/0/color: expected an array of 3 or 4 numbers or a \"#RRGGBB[AA]\" string, "
     "got a string"},
    {"{" BONES
     R"(, "skins": [{"name": "default", "attachments": [{"slot": "q", "name": "x", "shape": "point"}]}]})",
     "bad.json: /skins/0/attachments/0/slot: unknown slot \"q\""},
    {"{" BONES "," SLOT "," ATTACH(R"("shape": "blob")") "}",
     "bad.json: /skins/0/attachments/0/shape: unknown shape \"blob\", expected one of rectangle, "
     "circle, polygon, line, point"},
    {"{" BONES "," SLOT "," ATTACH(R"("shape": "rectangle", "size": [0, 1])") "}",
     "bad.json: /skins/0/attachments/0/size: width and height must be greater than 0"},
    {"{" BONES "," SLOT "," ATTACH(R"("shape": "circle", "radius": 1, "size": [1, 1])") "}",
     "bad.json: /skins/0/attachments/0/size: unknown key, expected one of slot, name, shape, "
     "color, offset, rotation, radius, segments"},
    {"{" BONES "," SLOT "," ATTACH(R"("shape": "circle", "radius": 1, "segments": 2)") "}",
     "bad.json: /skins/0/attachments/0/segments: must be from 3 to 128"},
    {"{" BONES "," SLOT
     "," ATTACH(R"("shape": "polygon", "points": [[0, 0], [1, 1], [1, 0], [0, 1]])") "}",
     "bad.json: /skins/0/attachments/0/points: the polygon's outline crosses itself"},
    {"{" BONES "," SLOT "," ATTACH(R"("shape": "polygon", "points": [[0, 0], [1, 1], [2, 2]])") "}",
     "bad.json: /skins/0/attachments/0/points: the polygon has no area"},
    {"{" BONES "," SLOT
     "," ATTACH(R"("shape": "line", "from": [1, 1], "to": [1, 1], "width": 1)") "}",
     "bad.json: /skins/0/attachments/0/to: a line needs two different end points"},
    {"{" BONES R"(, "animations": [{"name": "m", "duration": -1}]})",
     "bad.json: /animations/0/duration: must be 0 or more"},
    {"{" BONES R"(, "animations": [{"name": "m"}]})",
     "bad.json: /animations/0: missing key \"duration\""},
    {"{" BONES "," ANIM(
         R"("channels": [{"bone": "a", "property": "rotation", "keys": [[0.5, 1], [0.2, 2]]}])") "}",
     "bad.json: /animations/0/channels/0/keys/1: keys must be in time order"},
    {"{" BONES
     "," ANIM(R"("channels": [{"bone": "a", "property": "rotation", "keys": [[2, 1]]}])") "}",
     "bad.json: /animations/0/channels/0/keys/0: time 2 is outside the animation (0 to 1)"},
    {"{" BONES
     "," ANIM(R"("channels": [{"bone": "a", "property": "position", "keys": [[0, 1]]}])") "}",
     "bad.json: /animations/0/channels/0/keys/0: expected a key [time, x, y], got an array of 2 "
     "values"},
    {"{" BONES "," ANIM(R"("channels": [{"bone": "a", "property": "rotation", "keys": []}])") "}",
     "bad.json: /animations/0/channels/0/keys: a channel needs at least one key"},
    {"{" BONES "," SLOT "," ANIM(
         R"("channels": [{"bone": "a", "slot": "s", "property": "color", "keys": [[0, "#000000"]]}])") "}",
     "bad.json: /animations/0/channels/0: a channel names exactly one bone or one slot"},
    {"{" BONES
     "," ANIM(R"("channels": [{"bone": "a", "property": "color", "keys": [[0, "#000000"]]}])") "}",
     "bad.json: /animations/0/channels/0/property: a bone channel keys rotation, position or "
     "scale"},
    {"{" BONES "," ANIM(R"("channels": [{"bone": "a", "property": "spin", "keys": [[0, 1]]}])") "}",
     "bad.json: /animations/0/channels/0/property: unknown property \"spin\", expected one of "
     "rotation, position, scale, attachment, color"},
    {"{" BONES "," ANIM(
         R"("channels": [{"bone": "a", "property": "rotation", "interpolation": "cubic", "keys": [[0, 1]]}])") "}",
     "bad.json: /animations/0/channels/0/interpolation: unknown interpolation \"cubic\", expected "
     "one of linear, step"},
    {"{" BONES "," ANIM(
         R"("channels": [{"bone": "a", "property": "rotation", "keys": [[0, 1]]}, {"bone": "a", "property": "rotation", "keys": [[0, 2]]}])") "}",
     "bad.json: /animations/0/channels/1: the same property is keyed by two channels"},
    {"{" BONES "," SLOT
     "," ANIM(R"("channels": [{"slot": "s", "property": "attachment", "keys": [[0, "zap"]]}])") "}",
     "bad.json: /animations/0/channels/0/keys/0: no skin has an attachment \"zap\" for slot \"s\""},
    {"{" BONES "," ANIM(R"("cues": [{"name": "hit", "time": 1.5}])") "}",
     "bad.json: /animations/0/cues/0/time: time 1.5 is outside the animation (0 to 1)"},
    {"{" BONES "," ANIM(R"("cues": [{"name": "hit", "time": 0, "int": 0.5}])") "}",
     "bad.json: /animations/0/cues/0/int: expected an integer from -2147483648 to 2147483647, got "
     "0.5"},
    {"{" BONES R"(, "animations": [{"name": "m", "duration": 1}, {"name": "m", "duration": 2}]})",
     "bad.json: /animations/1/name: animation \"m\" is defined twice"},
};

// No name function is given, so GoogleTest numbers the cases from 0 in table order. A row added in
// the middle shifts the numbers of those after it.
INSTANTIATE_TEST_SUITE_P(Cases, MalformedSkeleton, testing::ValuesIn(kBadFiles));

// A file is read to its end and checked whole: each problem is its own line, in file order,
// and a file that does not read is not checked for references as well.
TEST(SkeletonLoader, ReportsEveryProblemOfAFile) {
    struct Case {
        const char* json;
        std::vector<std::string> lines;
    };
    // The first file fails while it is being read. An object's unknown keys come before the
    // problems of its known ones, so "colour" leads although it is written last, and "size" comes
    // before "name". The second file reads well and fails on its contents. Bone names are checked
    // over the whole array before any parent is looked up, so the duplicate in bone 1 comes before
    // the unknown parent of bone 0.
    const Case cases[] = {
        {R"({"bones": [{"name": 1, "size": 2}, {"name": "b", "rotation": "x"}],
             "slots": [{"name": "s"}], "skins": {}, "colour": 1})",
         {"bad.json: /colour: unknown key, expected one of bones, slots, skins, animations",
          "bad.json: /bones/0/size: unknown key, expected one of name, parent, position, "
          "rotation, scale, length",
          "bad.json: /bones/0/name: expected a string, got 1",
          "bad.json: /bones/1/rotation: expected a number, got a string",
          "bad.json: /slots/0: missing key \"bone\"",
          "bad.json: /skins: expected an array, got an object"}},
        {R"({"bones": [{"name": "a", "parent": "x"}, {"name": "a"}],
             "slots": [{"name": "s", "bone": "y", "attachment": "z"}],
             "animations": [{"name": "m", "duration": 1,
                             "cues": [{"name": "", "time": 2}]}]})",
         {"bad.json: /bones/1/name: bone \"a\" is defined twice",
          "bad.json: /bones/0/parent: unknown bone \"x\"",
          "bad.json: /slots/0/bone: unknown bone \"y\"",
          "bad.json: /slots/0/attachment: no skin has an attachment \"z\" for slot \"s\"",
          "bad.json: /animations/0/cues/0/name: a cue needs a name",
          "bad.json: /animations/0/cues/0/time: time 2 is outside the animation (0 to 1)"}},
    };
    for (const Case& c : cases) {
        // A new list for each file, because messages add up in it.
        engine::LoadErrors errors;
        EXPECT_EQ(SkeletonLoader::LoadText(c.json, "bad.json", errors), nullptr);
        EXPECT_EQ(errors.Messages(), c.lines);
    }
}

// Skeletons built in code go through the same checks, with pointers into the same layout.
TEST(SkeletonModel, CreatedInCodeIsCheckedLikeAFile) {
    engine::SkeletonDef def;
    // The second bone has no name but is otherwise complete, with "root" as its parent, so the
    // name is the only thing to report. The text given to JsonSite takes the place of a file name
    // in front of the message.
    def.bones = {{"root", "", {}, 0, {1, 1}, 0}, {"", "root", {}, 0, {1, 1}, 0}};
    engine::LoadErrors errors;
    EXPECT_EQ(engine::SkeletonModel::Create(def, engine::JsonSite("code"), errors), nullptr);
    EXPECT_THAT(errors.Messages(), ElementsAre("code: /bones/1/name: a bone needs a name"));

    def.bones[1].name = "arm";
    def.slots = {{"hand", "arm", "", {}}};
    // Starts again with an empty list, so a failure below would show only the problems of the
    // second attempt.
    errors = engine::LoadErrors();
    auto model = engine::SkeletonModel::Create(def, engine::JsonSite("code"), errors);
    ASSERT_NE(model, nullptr) << errors.Summary();
    // A skeleton without skins is valid: its default skin is -1, and looking up an attachment with
    // that index gives null instead of reading outside the skins.
    EXPECT_EQ(model->DefaultSkin(), -1);
    EXPECT_EQ(model->FindAttachment(-1, 0, 0), nullptr);
}

TEST(SkeletonLoader, NamesAMissingFile) {
    std::string error;
    // LoadFile labels its messages with the path just as it was given, whereas the library below
    // uses a label of its own.
    const auto path = anim_test::FixturePath("no_such_skeleton.json");
    EXPECT_EQ(SkeletonLoader::LoadFile(path, error), nullptr);
    EXPECT_EQ(error, path.string() + ": cannot be read");
}

// Messages name a file of the shipped folder as data files are named, whatever the machine.
TEST(SkeletonLibrary, NamesFilesRelativeToTheAssetFolder) {
    engine::SkeletonLibrary shipped;
    EXPECT_EQ(shipped.FileLabel("zombie1"), "assets/skeletons/zombie1.json");
    // The second argument replaces the folder in messages, so the fixtures' real path does not
    // show up in them.
    engine::SkeletonLibrary labelled(anim_test::FixturePath(""), "fixtures");
    engine::LoadErrors errors;
    EXPECT_EQ(labelled.Get("ghost", errors), nullptr);
    EXPECT_THAT(errors.Messages(), ElementsAre("fixtures/ghost.json: file not found"));
    // 300 characters are more than the 255 that common file systems allow for a name. A query for
    // such a file can fail with an error instead of a plain "not there", and HasFile must still
    // answer false.
    EXPECT_FALSE(labelled.HasFile(std::string(300, 'g'))) << "a name too long for a file";
}

TEST(SkeletonLibrary, SharesOneModelPerNameAndRejectsPaths) {
    engine::SkeletonLibrary library(anim_test::FixturePath(""));
    std::string error;
    auto first = library.Get("probe", error);
    ASSERT_NE(first, nullptr) << error;
    // Compares the pointers and not the contents: a second request must hand out the very same
    // model.
    EXPECT_EQ(library.Get("probe", error), first);
    // The path leads back to the same folder, where probe.json does exist, so the refusal can only
    // come from the characters in the name.
    EXPECT_EQ(library.Get("../fixtures/probe", error), nullptr);
    EXPECT_EQ(error,
              "skeleton name \"../fixtures/probe\": only letters, digits, '_' and '-' are allowed");
}

// Guards the game's own data: every skeleton shipped under assets/skeletons must load.
TEST(SkeletonLibrary, EveryShippedSkeletonLoads) {
    const auto folder = engine::SkeletonLibrary::DefaultFolder();
    // Iterating over a folder that does not exist throws, so its absence is handled first, as a
    // skip and not as a failure.
    if (!std::filesystem::is_directory(folder)) {
        GTEST_SKIP() << "no skeletons shipped yet";
    }
    for (const auto& file : std::filesystem::directory_iterator(folder)) {
        if (file.path().extension() == ".json") {
            // Each file gets its own error string, and EXPECT lets the loop go on, so one run
            // names every skeleton that fails to load.
            std::string error;
            EXPECT_NE(SkeletonLoader::LoadFile(file.path(), error), nullptr) << error;
        }
    }
}

}  // namespace
