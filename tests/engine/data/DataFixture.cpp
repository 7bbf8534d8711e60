/*
 * Ties the test types to the names used in data and wires up the fixture's world, registry and
 * loaders. Probe hooks append to one log shared by the whole process, which the fixture clears at
 * both ends so that a test starts with an empty one.
 */
#include "DataFixture.h"

namespace datatest {

void DescribeRecord(engine::RecordFields<Range>& f) {
    f.Add("low", &Range::low).Add("high", &Range::high);
}

void DescribeRecord(engine::RecordFields<Band>& f) {
    f.Add("label", &Band::label).Add("range", &Band::range).Add("parts", &Band::parts);
}

// The closing check returns the reason for a refusal, or an empty text to accept: a number of -1
// is refused, 0 passes.
void Kinds::DescribeFields(engine::FieldList<Kinds>& f) {
    f.Add("flag", &Kinds::flag)
        .Add("i8", &Kinds::i8)
        .Add("u8", &Kinds::u8)
        .Add("i16", &Kinds::i16)
        .Add("u16", &Kinds::u16)
        .Add("i32", &Kinds::i32)
        .Add("u32", &Kinds::u32)
        .Add("number", &Kinds::number)
        .Add("text", &Kinds::text)
        .Add("v2", &Kinds::v2)
        .Add("v3", &Kinds::v3)
        .Add("color", &Kinds::color)
        .Add("size", &Kinds::size)
        .Add("targets", &Kinds::targets)
        .Add("slot", &Kinds::slot)
        .Add("floats", &Kinds::floats)
        .Add("texts", &Kinds::texts)
        .Add("bools", &Kinds::bools)
        .Add("sizes", &Kinds::sizes)
        .Add("points", &Kinds::points)
        .Add("object", &Kinds::object)
        .Add("marker", &Kinds::marker)
        .Add("objects", &Kinds::objects)
        .Add("prefab", &Kinds::prefab)
        .Add("range", &Kinds::range)
        .Add("band", &Kinds::band)
        .Add("ranges", &Kinds::ranges)
        .Add("shared", &Kinds::shared)
        .Add("asset", &Kinds::asset)
        .Check([](const Kinds& k) { return k.number < 0 ? "number must not be negative" : ""; });
}

std::vector<std::string>& ProbeLog() {
    // Created on the first call and kept until the process ends, so entries outlive the objects
    // that wrote them.
    static std::vector<std::string> log;
    return log;
}

void Probe::Record(const char* hook) const {
    ProbeLog().push_back(tag + ":" + hook);
}

DataTest::DataTest() {
    ProbeLog().clear();
    registry.Register<Marker>("Marker");
    registry.Register<Kinds>("Kinds");
    registry.Register<Probe>("Probe");
    world.SetComponentCopier(&registry);
    world.SetSceneSource(&scenes);
    templates.SetLayerLookup([](std::string_view name) -> std::optional<int> {
        if (name == "Actor") {
            return 8;
        }
        // The explicit optional gives both branches a common type; a bare 9 and nullopt have none.
        return name == "Obstacle" ? std::optional<int>(9) : std::nullopt;
    });
}

DataTest::~DataTest() {
    // This runs before the members are destroyed, so hooks fired while the world goes down would
    // write after it; the constructor clears those.
    ProbeLog().clear();
}

engine::SceneObject* DataTest::LoadOk(const std::string& file) {
    engine::SceneObject* root = templates.Load(file);
    if (root == nullptr) {
        // The failure does not stop the test, and null is still returned, so a caller has to check
        // before using the result.
        ADD_FAILURE() << templates.LastErrors().Summary();
    }
    return root;
}

}  // namespace datatest
