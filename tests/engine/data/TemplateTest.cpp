/*
 * Checks how JSON templates become prototype objects: how a child template merges with its parent,
 * how object paths resolve, and how references between templates share one cached prototype. Tests
 * write JSON through the fixture, load it, and inspect the resulting tree or a scene built from
 * it. Prototypes live in the world's inert scene, so its root count shows how many were really
 * made. Kinds is the component used to hold values and references.
 */
#include <gtest/gtest.h>

#include "DataFixture.h"

namespace datatest {
namespace {

// Direct children only, in child order, so a comparison also checks where merged and added
// children land.
std::vector<std::string> ChildNames(const engine::SceneObject& object) {
    std::vector<std::string> names;
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        names.push_back(object.Child(i)->Name());
    }
    return names;
}

class ParentTemplates : public DataTest {
protected:
    // Builds a three-level chain: huge.json extends big.json, which extends base.json. Each level
    // overrides only some values, so a test can tell which level a value came from.
    ParentTemplates() {
        AddTemplate("base.json", R"({"name": "Zombie", "layer": "Actor", "position": [1, 2],
            "scale": [2, 2, 2],
            "components": [{"type": "Kinds", "number": 1, "text": "base", "object": "Shadow"},
                           {"type": "Marker"}],
            "children": [{"name": "Body", "components": [{"type": "Kinds", "number": 5}]},
                         {"name": "Shadow"}]})");
        AddTemplate("big.json", R"({"template": "base.json", "name": "BigZombie",
            "position": [3, 4],
            "components": [{"type": "Kinds", "number": 2, "object": "Hat"},
                           {"type": "Kinds", "text": "second"}],
            "children": [{"name": "Body", "scale": [2, 2]}, {"name": "Hat"}]})");
        AddTemplate("huge.json", R"({"template": "big.json", "name": "HugeZombie",
            "components": [{"type": "Kinds", "text": "huge"}],
            "children": [{"name": "Body", "components": [{"type": "Kinds", "number": 9}]}]})");
    }
};

TEST_F(ParentTemplates, ChildOverridesValuesAndAddsComponentsAndChildren) {
    engine::SceneObject* root = LoadOk("big.json");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->Name(), "BigZombie");
    EXPECT_EQ(root->Layer(), 8);  // inherited
    EXPECT_EQ(root->LocalPosition(), engine::Vec3(3, 4, 0));
    EXPECT_EQ(root->LocalScale(), engine::Vec3(2, 2, 2));
    ASSERT_EQ(root->ComponentCount(), 3u);
    // The first Kinds entry in big.json merges into the parent's first Kinds: number changes from
    // 1 to 2, while text keeps "base" because the child does not mention it. The second Kinds
    // entry has no partner in the parent and is appended after Marker, giving three components.
    const auto& first = static_cast<const Kinds&>(*root->ComponentAt(0));
    EXPECT_EQ(first.number, 2.0f);
    EXPECT_EQ(first.text, "base");
    // Hat exists only in the child template, so the path has to resolve against the merged tree,
    // not the parent's.
    EXPECT_EQ(first.object.Get(), root->FindChild("Hat"));
    EXPECT_NE(dynamic_cast<Marker*>(root->ComponentAt(1)), nullptr);
    EXPECT_EQ(static_cast<const Kinds&>(*root->ComponentAt(2)).text, "second");
    EXPECT_EQ(ChildNames(*root), (std::vector<std::string>{"Body", "Shadow", "Hat"}));
    // A scale given with two numbers replaces the whole vector and leaves z at 0; it does not keep
    // a z from elsewhere.
    EXPECT_EQ(root->FindChild("Body")->LocalScale(), engine::Vec3(2, 2, 0));
    EXPECT_EQ(On<Kinds>(*root, "Body").number, 5.0f);
}

TEST_F(ParentTemplates, ChainOfParentsAppliesInOrder) {
    engine::SceneObject* root = LoadOk("huge.json");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->Name(), "HugeZombie");
    EXPECT_EQ(root->LocalPosition(), engine::Vec3(3, 4, 0));
    ASSERT_EQ(root->ComponentCount(), 3u);
    // The nearest level that sets a value wins: text comes from huge.json, while number is 2 from
    // big.json rather than 1 from base.json.
    EXPECT_EQ(static_cast<const Kinds&>(*root->ComponentAt(0)).text, "huge");
    EXPECT_EQ(static_cast<const Kinds&>(*root->ComponentAt(0)).number, 2.0f);
    // Body's number goes from 5 to 9, yet the scale that big.json gave it survives, so children
    // merge by value across levels too.
    EXPECT_EQ(On<Kinds>(*root, "Body").number, 9.0f);
    EXPECT_EQ(root->FindChild("Body")->LocalScale(), engine::Vec3(2, 2, 0));
}

TEST_F(ParentTemplates, EachTemplateIsItsOwnPrototype) {
    engine::SceneObject* base = LoadOk("base.json");
    engine::SceneObject* big = LoadOk("big.json");
    ASSERT_NE(base, nullptr);
    ASSERT_NE(big, nullptr);
    EXPECT_NE(base, big);
    EXPECT_EQ(base->Name(), "Zombie");
    // Loading big.json, which points the same field at Hat, must not alter the parent's own
    // prototype.
    EXPECT_EQ(On<Kinds>(*base).object.Get(), base->FindChild("Shadow"));
    EXPECT_EQ(templates.Load("big.json"), big);  // cached
    // One root for each template asked for: the parent's data is merged into big.json without
    // leaving an extra copy of base.json.
    EXPECT_EQ(world.InertScene()->RootCount(), 2u);
    EXPECT_EQ(templates.FileOf(*big), "big.json");
}

TEST_F(DataTest, OverriddenReferencesDropThoseOfTheParent) {
    // The parent's pending references must neither land in the child's shorter list nor
    // undo the child's null.
    AddTemplate("base.json", R"({"name": "A", "components": [{"type": "Kinds",
        "object": "B", "objects": ["B", "B", "B"]}], "children": [{"name": "B"}, {"name": "C"}]})");
    AddTemplate("child.json", R"({"template": "base.json", "components": [{"type": "Kinds",
        "object": null, "objects": ["C"]}]})");
    engine::SceneObject* root = LoadOk("child.json");
    ASSERT_NE(root, nullptr);
    const Kinds& k = On<Kinds>(*root);
    EXPECT_EQ(k.object.Get(), nullptr);
    // A list in the child replaces the parent's list: one entry, not three, and not four.
    ASSERT_EQ(k.objects.size(), 1u);
    EXPECT_EQ(k.objects[0].Get(), root->FindChild("C"));
}

TEST_F(DataTest, ChildrenOfTheSameNameMatchInOrder) {
    AddTemplate("base.json", R"({"name": "Gun", "children": [
        {"name": "Attack", "position": [1, 0]}, {"name": "Attack", "position": [2, 0]}]})");
    AddTemplate("child.json", R"({"template": "base.json", "children": [
        {"name": "Attack"}, {"name": "Attack", "position": [5, 0]}, {"name": "Attack"}]})");
    engine::SceneObject* root = LoadOk("child.json");
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->ChildCount(), 3u);
    // Same-named children pair up by occurrence. The first Attack keeps the parent's x of 1, the
    // second overrides 2 with 5, and the third has no partner, so it is a new child at 0.
    EXPECT_EQ(root->Child(0)->LocalPosition().x, 1.0f);
    EXPECT_EQ(root->Child(1)->LocalPosition().x, 5.0f);
    EXPECT_EQ(root->Child(2)->LocalPosition().x, 0.0f);
}

TEST_F(DataTest, TemplatePlacedInsideATemplateKeepsItsOwnPaths) {
    // "/" in weapon.json is the weapon's root, wherever the weapon is placed.
    AddTemplate("weapon.json", R"({"name": "Weapon", "components": [{"type": "Kinds",
        "object": "/Muzzle"}], "children": [{"name": "Muzzle"}]})");
    AddTemplate("hero.json", R"({"name": "Hero", "components": [{"type": "Kinds",
        "object": "/Hands/Gun/Muzzle"}], "children": [{"name": "Hands", "children": [
        {"template": "weapon.json", "name": "Gun"}]}]})");
    engine::SceneObject* hero = LoadOk("hero.json");
    ASSERT_NE(hero, nullptr);
    engine::SceneObject* muzzle = hero->Find("Hands/Gun/Muzzle");
    ASSERT_NE(muzzle, nullptr);
    // Two different paths reach the same object: the hero's goes through the new name "Gun", while
    // the weapon's own "/Muzzle" starts at the weapon, not at Hero.
    EXPECT_EQ(On<Kinds>(*hero).object.Get(), muzzle);
    EXPECT_EQ(On<Kinds>(*hero, "Hands/Gun").object.Get(), muzzle);
}

// --- References in any order -----------------------------------------------------------------

struct PathCase {
    const char* holder;  // the object whose Kinds holds the path
    const char* path;
    const char* target;  // the full path of the expected target
};

// Names the case in GoogleTest's messages by its holder and path.
void PrintTo(const PathCase& c, std::ostream* os) {
    *os << c.holder << " -> " << c.path;
}

const PathCase kPaths[] = {
    {"/First", "/Last", "/Last"},  // a root defined later
    {"/First", "/Last/Deep/Deeper", "/Last/Deep/Deeper"},
    {"/Last/Deep", "/First", "/First"},  // a root defined earlier
    {"/Last/Deep", "..", "/Last"},
    {"/Last/Deep", "../Side", "/Last/Side"},  // a sibling defined later
    {"/Last/Side", "../Deep/Deeper", "/Last/Deep/Deeper"},
    {"/Last/Deep", "Deeper", "/Last/Deep/Deeper"},
    {"/Last/Deep", ".", "/Last/Deep"},
};

// The entry of the object at a full path in a scene document.
nlohmann::json& EntryAt(nlohmann::json& scene, std::string_view path) {
    // Takes one name off the path per round and descends into that entry's children. For
    // "/Last/Deep" the first round picks Last and leaves "/Deep"; the second picks Deep and leaves
    // nothing, so the loop ends. The path must start with a slash and each name on it must exist,
    // since nothing here reports a miss. The result refers into the document, so assigning to it
    // edits the scene.
    nlohmann::json* list = &scene["objects"];
    nlohmann::json* entry = nullptr;
    while (!path.empty()) {
        path.remove_prefix(1);
        const std::string_view name = path.substr(0, path.find('/'));
        path.remove_prefix(name.size());
        for (auto& candidate : *list) {
            entry = candidate["name"] == name ? &candidate : entry;
        }
        if (!path.empty()) {
            list = &(*entry)["children"];
        }
    }
    return *entry;
}

class PathsInAnyOrder : public DataTest, public ::testing::WithParamInterface<PathCase> {};

TEST_P(PathsInAnyOrder, Resolve) {
    const PathCase& c = GetParam();
    nlohmann::json doc = nlohmann::json::parse(R"({"objects": [{"name": "First"},
        {"name": "Last", "children": [{"name": "Deep", "children": [{"name": "Deeper"}]},
                                      {"name": "Side"}]}]})");
    // Only the holder gets a component, written as a one-element list, so each case tests a single
    // path on an otherwise bare tree.
    EntryAt(doc, c.holder)["components"] = {{{"type", "Kinds"}, {"object", c.path}}};
    AddScene("paths", doc.dump());
    engine::Scene scene(&world, "paths");
    std::string error;
    ASSERT_TRUE(scenes.BuildScene(world, "paths", scene, error)) << error;
    // The holder's path works both in the JSON document and in the built scene, because both use
    // the same names.
    engine::SceneObject* target = On<Kinds>(*scene.Find(c.holder)).object.Get();
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->Path(), c.target);
}

INSTANTIATE_TEST_SUITE_P(Table, PathsInAnyOrder, ::testing::ValuesIn(kPaths));

// --- Template references ---------------------------------------------------------------------

TEST_F(DataTest, TemplateReferencesPointAtOneCachedPrototype) {
    AddTemplate("zombie.json", R"({"name": "Zombie"})");
    AddScene("wave", R"({"objects": [
        {"name": "A", "components": [{"type": "Kinds", "prefab": {"template": "zombie.json"}}]},
        {"name": "B", "components": [{"type": "Kinds", "objects": [{"template": "zombie.json"}]}]}
    ]})");
    engine::Scene scene(&world, "wave");
    std::string error;
    ASSERT_TRUE(scenes.BuildScene(world, "wave", scene, error)) << error;
    engine::SceneObject* prototype = On<Kinds>(*scene.Find("A")).prefab.Get();
    ASSERT_NE(prototype, nullptr);
    // The prototype belongs to the inert scene and not to the scene that refers to it.
    EXPECT_EQ(prototype->OwnerScene(), world.InertScene());
    EXPECT_EQ(On<Kinds>(*scene.Find("B")).objects.at(0).Get(), prototype);
    EXPECT_EQ(templates.Load("zombie.json"), prototype);
    // Two references from the scene and one direct Load must together have created a single
    // prototype.
    EXPECT_EQ(world.InertScene()->RootCount(), 1u);
}

TEST_F(DataTest, TemplatesMayReferToEachOtherInACircle) {
    AddTemplate("a.json", R"({"name": "A", "components": [{"type": "Kinds",
        "prefab": {"template": "b.json"}}]})");
    AddTemplate("b.json", R"({"name": "B", "components": [{"type": "Kinds",
        "prefab": {"template": "a.json"}}]})");
    engine::SceneObject* a = LoadOk("a.json");
    ASSERT_NE(a, nullptr);
    engine::SceneObject* b = On<Kinds>(*a).prefab.Get();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Name(), "B");
    // While b.json loads, a.json is still unfinished, so b's reference must lead back to the very
    // object that the outer Load returns, not to a second copy.
    EXPECT_EQ(On<Kinds>(*b).prefab.Get(), a);
    EXPECT_EQ(templates.Load("b.json"), b);
    EXPECT_EQ(world.InertScene()->RootCount(), 2u);
}

TEST_F(DataTest, AFailureAnywhereInACircleDiscardsTheWholeCircle) {
    AddTemplate("a.json", R"({"name": "A", "components": [{"type": "Kinds",
        "prefab": {"template": "b.json"}}]})");
    AddTemplate("b.json", R"({"name": "B", "components": [{"type": "Kinds",
        "prefab": {"template": "a.json"}, "u8": 999}]})");
    // a.json has no mistake of its own, but it refers to b.json, whose 999 does not fit the 0 to
    // 255 range, so the outer load fails as well.
    EXPECT_EQ(templates.Load("a.json"), nullptr);
    EXPECT_EQ(templates.LastErrors().Summary(),
              "assets/templates/b.json: /components/0/u8: expected an integer from 0 to 255, "
              "got 999");
    // Neither half of the circle may stay behind, or a later load could find a prototype that
    // refers to a discarded one.
    EXPECT_EQ(world.InertScene()->RootCount(), 0u);
    EXPECT_EQ(templates.Load("b.json"), nullptr);
}

}  // namespace
}  // namespace datatest
