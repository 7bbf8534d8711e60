/*
 * Registers small component types under JSON names, then loads templates through them, or expects
 * registration to fail. Each type describes its fields in a static function that registration
 * reads, so a mistake in that description surfaces as a std::logic_error before any template is
 * loaded. The registry and template loader come from the shared fixture, which has already
 * registered "Marker".
 */
#include <stdexcept>

#include <gtest/gtest.h>

#include "DataFixture.h"

namespace datatest {
namespace {

class UnitBase : public engine::Component {
public:
    int level = 1;
    static void DescribeFields(engine::FieldList<UnitBase>& f) {
        // The text returned for a bad value ends up as the tail of the load error, after the file
        // and component path. Level 0 fails, because the comparison is strict.
        f.Add("level", &UnitBase::level).Check([](const UnitBase& u) {
            return u.level > 0 ? "" : "level must be positive";
        });
    }
};

class Walker : public UnitBase {
public:
    float speed = 0.0f;
    static void DescribeFields(engine::FieldList<Walker>& f) {
        // Inherit brings in both the "level" field and its check; a Walker entry in JSON relies on
        // it to set "level".
        f.Inherit<UnitBase>().Add("speed", &Walker::speed);
    }
};

class FieldNamedType : public engine::Component {
public:
    int type = 0;
    static void DescribeFields(engine::FieldList<FieldNamedType>& f) {
        f.Add("type", &FieldNamedType::type);
    }
};

class FieldTwice : public engine::Component {
public:
    int a = 0;
    static void DescribeFields(engine::FieldList<FieldTwice>& f) {
        f.Add("a", &FieldTwice::a).Add("a", &FieldTwice::a);
    }
};

struct Twice {
    float a = 0.0f;
};
// Twice is a plain struct without a DescribeFields member, so its fields are described by this
// free function.
void DescribeRecord(engine::RecordFields<Twice>& f) {
    f.Add("a", &Twice::a).Add("a", &Twice::a);
}

// The mistake is in a record behind a list; it shows when the component type registers.
class TwiceInAList : public engine::Component {
public:
    std::vector<Twice> list;
    static void DescribeFields(engine::FieldList<TwiceInAList>& f) {
        f.Add("list", &TwiceInAList::list);
    }
};

TEST_F(DataTest, InheritedFieldsAndChecksComeWithTheDerivedType) {
    registry.Register<Walker>("Walker");
    AddTemplate("walker.json", R"({"name": "W", "components": [{"type": "Walker",
        "level": 3, "speed": 1.5}]})");
    AddTemplate("lazy.json", R"({"name": "W", "components": [{"type": "Walker", "level": 0}]})");
    engine::SceneObject* walker = LoadOk("walker.json");
    ASSERT_NE(walker, nullptr);
    EXPECT_EQ(On<Walker>(*walker).level, 3);
    EXPECT_EQ(On<Walker>(*walker).speed, 1.5f);
    EXPECT_EQ(templates.Load("lazy.json"), nullptr);
    EXPECT_EQ(templates.LastErrors().Summary(),
              "assets/templates/lazy.json: /components/0: level must be positive");
}

TEST_F(DataTest, RegistrationMistakesAreRefused) {
    EXPECT_THROW(registry.Register<Walker>("Marker"), std::logic_error);     // name taken
    EXPECT_THROW(registry.Register<Marker>("Marker2"), std::logic_error);    // type taken
    EXPECT_THROW(registry.Register<FieldNamedType>("F"), std::logic_error);  // reserved key
    EXPECT_THROW(registry.Register<FieldTwice>("T"), std::logic_error);
    EXPECT_THROW(registry.Register<TwiceInAList>("L"), std::logic_error);
    // A refused registration leaves nothing behind under the new name or type, and the earlier
    // "Marker" entry still maps to its own type.
    EXPECT_EQ(registry.Find("Marker2"), nullptr);
    EXPECT_EQ(registry.Find<FieldTwice>(), nullptr);
    EXPECT_EQ(registry.Find("Marker")->Type(), typeid(Marker));
}

}  // namespace
}  // namespace datatest
