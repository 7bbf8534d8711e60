/*
 * Checks, mostly from tables, that the engine's component types take their fields from JSON. One
 * table pairs a type and its fields with a function that inspects the loaded component, the other
 * pairs refused fields with the problem that must be reported. Both run as parameterized tests on
 * one fixture, which wraps the fields in an inline template, loads it and leaves any errors in the
 * template library. Two more tests follow assets into copies: a clip and a model set by code, and
 * a sprite that copies share.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/ComponentTypeCase.h"

#include "engine/anim/ProbeSkeleton.h"
#include "engine/anim/SkeletonAnimator.h"
#include "engine/render/SkeletonPicture.h"
#include "engine/anim/SkeletonSystem.h"
#include "engine/app/EngineComponentTypes.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/data/AssetFiles.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/TemplateLibrary.h"
#include "engine/input/PointerTrigger.h"
#include "engine/physics/ColliderBox.h"
#include "engine/physics/ColliderCapsule.h"
#include "engine/physics/ColliderCircle.h"
#include "engine/physics/ColliderPolygon.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/render/MeshDrawable.h"
#include "engine/render/OrthoCamera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteDrawable.h"
#include "engine/render/TextDrawable.h"
#include "engine/scene/World.h"
#include "engine/states/StateAnimator.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UICanvas.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIScrollbar.h"
#include "engine/ui/UISkeletonGraphic.h"
#include "engine/ui/UIText.h"

namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vec2;

// Only the name and the identity of the clip matter here: 2205 zero samples at 22050 Hz are a
// tenth of a second of silence. The error text is dropped.
std::shared_ptr<const engine::AudioClip> Clip(const std::string& name) {
    std::string error;
    return engine::AudioClip::Create(name, 22050, 1, std::vector<int16_t>(2205), error);
}

// A world with every engine system the engine's components talk to, the engine's types
// registered, the probe skeleton under skeletons/ and the clip "blip" in the audio system.
class EngineTypes : public ::testing::Test {
protected:
    // All wiring happens here, before a test loads its first template: the type names have to be
    // registered, the layer names resolvable and the clip known by then.
    EngineTypes() {
        engine::RegisterEngineComponentTypes(registry);
        world.SetComponentCopier(&registry);
        templates.SetLayerLookup([this](std::string_view name) -> std::optional<int> {
            // A negative number means that the physics layers do not know the name; it becomes
            // nullopt, the library's form of "no such layer".
            const int number = physics.Layers().NumberOf(name);
            return number >= 0 ? std::optional<int>(number) : std::nullopt;
        });
        // A "clip" field holds just a name that is looked up in the audio system, so without this
        // the AudioSource row would be refused, as "boom" is in the table of refusals.
        audio.AddClip(Clip("blip"));
    }

    // The template "probe.json": one object on layer "Actor" with one component.
    SceneObject* LoadComponent(const std::string& type, const std::string& fields) {
        // The result is null if the load fails, and the reasons are then in
        // templates.LastErrors().
        files.AddInline("templates/probe.json",
                        test_support::ProbeTemplate(type, fields, R"("layer": "Actor", )"));
        return templates.Load("probe.json");
    }

    // Declared first because the systems and the template library are built on it. Members are
    // destroyed in reverse order, so the world also outlives them.
    engine::World world;
    engine::RenderSystem render{world};
    engine::PhysicsWorld2D physics{world};
    engine::AudioSystem audio{world, std::make_unique<engine::NullAudioBackend>()};
    // Skeletons come from the fixture directory on disk, unlike the templates, which the tests
    // supply as inline texts.
    engine::SkeletonSystem skeletons{world, anim_test::FixturePath("")};
    engine::ComponentRegistry registry;
    // This root is not meant to exist, so a template is found only if a test has added its text.
    engine::AssetFiles files{"/nonexistent-asset-root"};
    engine::TemplateLibrary templates{world, registry, files};
};

using test_support::TypeCase;

// Returns a reference, so it needs something to refer to even when the component is missing. It
// then records a failure and hands out a static default object, which lets the remaining
// expectations run instead of crashing. T must therefore be default-constructible.
template <class T>
const T& Only(const SceneObject& object) {
    const T* found = object.FindComponent<T>();
    if (found == nullptr) {
        ADD_FAILURE() << "no component";
        static const T none;
        return none;
    }
    return *found;
}

// A row holds the type's registered name, its fields as JSON text without the enclosing braces,
// and the expectations. Plain fields are compared exactly, since data and code name the same
// float; only the computed bounds need a tolerance. A field left out of the text should keep its
// default, which some rows check too.
const TypeCase kTypes[] = {
    {"ColliderBox", R"("size": [2, 0.5], "offset": [0, 1], "edgeRadius": 0.1, "trigger": true)",
     [](const SceneObject& o) {
         const auto& box = Only<engine::ColliderBox>(o);
         EXPECT_EQ(box.Size(), Vec2(2, 0.5f));
         EXPECT_EQ(box.Offset(), Vec2(0, 1));
         EXPECT_EQ(box.EdgeRadius(), 0.1f);
         EXPECT_TRUE(box.IsTrigger());
         // The layer is not among this row's fields: it comes from the object, which LoadComponent
         // puts on "Actor".
         EXPECT_EQ(box.Layer(), engine::PhysicsLayers::ACTOR);
         // The top edge is offset 1 + half the height 0.25 + edge radius 0.1 = 1.35.
         EXPECT_NEAR(box.WorldBounds().max.y, 1.35f, 1e-5f) << "the shape follows the data";
     }},
    {"ColliderCircle", R"("radius": 0.75, "offset": [1, 0], "enabled": false)",
     [](const SceneObject& o) {
         const auto& circle = Only<engine::ColliderCircle>(o);
         EXPECT_EQ(circle.Radius(), 0.75f);
         EXPECT_EQ(circle.Offset(), Vec2(1, 0));
         EXPECT_FALSE(circle.IsEnabled());
     }},
    {"ColliderCapsule", R"("size": [0.4, 2], "direction": "HORIZONTAL")",
     [](const SceneObject& o) {
         const auto& capsule = Only<engine::ColliderCapsule>(o);
         EXPECT_EQ(capsule.Size(), Vec2(0.4f, 2));
         EXPECT_EQ(capsule.Direction(), engine::CapsuleDirection::HORIZONTAL);
     }},
    {"ColliderPolygon", R"("points": [[0, 0], [2, 0], [0, 1]], "edgeRadius": 0.05)",
     [](const SceneObject& o) {
         const auto& polygon = Only<engine::ColliderPolygon>(o);
         const std::vector<Vec2> expected{{0, 0}, {2, 0}, {0, 1}};
         EXPECT_EQ(std::vector<Vec2>(polygon.Points().begin(), polygon.Points().end()), expected);
         EXPECT_EQ(polygon.EdgeRadius(), 0.05f);
         // The rightmost point at 2 plus the edge radius 0.05.
         EXPECT_NEAR(polygon.WorldBounds().max.x, 2.05f, 1e-5f);
     }},
    {"SpriteDrawable",
     R"("sortingLayer": "Actor", "sortingOrder": -3, "tint": "#ff000080", "flipX": true,
        "sprite": {"name": "shadow", "shape": "ELLIPSE", "size": [0.9, 0.3], "pivot": [0.5, 0]})",
     [](const SceneObject& o) {
         const auto& sprite = Only<engine::SpriteDrawable>(o);
         EXPECT_EQ(sprite.SortingLayer(), "Actor");
         EXPECT_EQ(sprite.SortingOrder(), -3);
         // The last two of the eight hex digits are alpha: 80 is 128, so 128 / 255.
         EXPECT_EQ(sprite.Tint(), Color(1, 0, 0, 128 / 255.0f));
         EXPECT_TRUE(sprite.FlipX());
         // Not in the data, so this is the default; it also shows that flipX did not set both.
         EXPECT_FALSE(sprite.FlipY());
         // The fatal form returns from the lambda, so the lines below do not dereference a null
         // sprite. It works here because the lambda returns nothing.
         ASSERT_NE(sprite.Sprite(), nullptr);
         EXPECT_EQ(sprite.Sprite()->name, "shadow");
         EXPECT_EQ(sprite.Sprite()->shape, engine::ShapeSprite::Shape::ELLIPSE);
         EXPECT_EQ(sprite.Sprite()->size, Vec2(0.9f, 0.3f));
         EXPECT_EQ(sprite.Sprite()->pivot, Vec2(0.5f, 0));
         // The sprite's data names no color, and the tint above is a separate value that must not
         // leak into it.
         EXPECT_EQ(sprite.Sprite()->color, Color::White());
     }},
    {"MeshDrawable", R"("sortingLayer": "Foreground", "sortingOrder": 7)",
     [](const SceneObject& o) {
         const auto& mesh = Only<engine::MeshDrawable>(o);
         EXPECT_EQ(mesh.SortingLayer(), "Foreground");
         EXPECT_EQ(mesh.SortingOrder(), 7);
     }},
    {"TextDrawable",
     R"("text": "Wave 3", "fontSize": 24, "characterSize": 0.02, "alignment": "LEFT",
        "anchor": "LOWER_RIGHT", "lineSpacing": 1.5, "tint": [0, 1, 0])",
     [](const SceneObject& o) {
         const auto& text = Only<engine::TextDrawable>(o);
         EXPECT_EQ(text.Text(), "Wave 3");
         EXPECT_EQ(text.FontSize(), 24);
         EXPECT_EQ(text.CharacterSize(), 0.02f);
         EXPECT_EQ(text.Alignment(), engine::TextAlignment::LEFT);
         EXPECT_EQ(text.Anchor(), engine::TextAnchor::LOWER_RIGHT);
         EXPECT_EQ(text.LineSpacing(), 1.5f);
         // Three numbers are enough for a color; alpha then takes the same default as in the
         // three-argument constructor.
         EXPECT_EQ(text.Tint(), Color(0, 1, 0));
     }},
    {"OrthoCamera", R"("halfHeight": 9.6, "background": "#102030")",
     [](const SceneObject& o) {
         const auto& camera = Only<engine::OrthoCamera>(o);
         EXPECT_EQ(camera.HalfHeight(), 9.6f);
         // The hex pairs 10, 20 and 30 are 16, 32 and 48 of 255.
         EXPECT_EQ(camera.Background(), Color(16 / 255.0f, 32 / 255.0f, 48 / 255.0f));
     }},
    {"AudioSource", R"("clip": "blip", "volume": 0.5, "mute": true, "loop": true)",
     [](const SceneObject& o) {
         const auto& source = Only<engine::AudioSource>(o);
         ASSERT_NE(source.Clip(), nullptr) << "the name is found in the audio system";
         EXPECT_EQ(source.Clip()->Name(), "blip");
         EXPECT_EQ(source.Volume(), 0.5f);
         EXPECT_TRUE(source.IsMuted());
         EXPECT_TRUE(source.IsLooping());
     }},
    {"SkeletonAnimator",
     R"("skeleton": "probe", "skin": "Skin2", "animation": "attack", "loop": false,
        "timeScale": 0.5)",
     [](const SceneObject& o) {
         const auto& animator = Only<engine::SkeletonAnimator>(o);
         EXPECT_EQ(animator.SkeletonName(), "probe");
         ASSERT_NE(animator.Pose(), nullptr) << "loaded as it came to life";
         EXPECT_EQ(animator.Pose()->SkinName(), "Skin2");
         EXPECT_EQ(animator.Tracks()->TimeScale(), 0.5f);
         // The animation named in the data plays on track 0, and "loop" ends up on that track's
         // entry, not on the animator.
         const engine::TrackPlayback* entry = animator.Tracks()->Current(0);
         ASSERT_NE(entry, nullptr);
         EXPECT_EQ(entry->Animation()->Name(), "attack");
         EXPECT_FALSE(entry->Loops());
     }},
    {"SkeletonPicture",
     R"("skeleton": "probe", "skin": "Skin2", "hiddenSlots": ["fx"], "sortingOrder": 3)",
     [](const SceneObject& o) {
         const auto& picture = Only<engine::SkeletonPicture>(o);
         ASSERT_NE(picture.Model(), nullptr) << "loaded as it came to life";
         EXPECT_EQ(picture.Skin(), "Skin2");
         EXPECT_EQ(picture.SortingOrder(), 3);
         EXPECT_FALSE(picture.Indices().empty()) << "the setup pose is drawn";
     }},
    {"StateAnimator",
     R"("speed": 2, "timeMode": "UNSCALED", "states": [
        {"name": "idle", "clip": {"duration": 1, "loop": true}},
        {"name": "pop", "speed": 0.5, "clip": {"duration": 0.5, "events": [
            {"time": 0.4, "name": "late"}, {"time": 9, "name": "end"}, {"time": 0.1, "name": "early"}]}}])",
     [](const SceneObject& o) {
         const auto& animator = Only<engine::StateAnimator>(o);
         EXPECT_EQ(animator.Speed(), 2.0f);
         EXPECT_EQ(animator.TimeMode(), engine::AnimatorTime::UNSCALED);
         EXPECT_TRUE(animator.HasState("idle"));
         EXPECT_TRUE(animator.HasState("pop"));
         // The events play in time order, the one past the end at the end.
         auto& playing = const_cast<engine::StateAnimator&>(animator);
         // Playing changes the animator, hence the cast above; that is allowed because the
         // component itself was not created const. The data lists the events as late, end, early,
         // so the order heard cannot simply be the order of the list.
         std::vector<std::string> heard;
         const uint64_t id =
             playing.AddListener([&](std::string_view e) { heard.emplace_back(e); });
         playing.Play("pop");
         // That makes 1 s of clip time for a clip of 0.5 s, so the end is passed and the event
         // given at 9 is heard there.
         playing.Advance(1.0f);  // 1 s x 2 x 0.5: the whole clip
         // The listener refers to `heard`, a local of this lambda, and must be gone before the
         // lambda returns.
         playing.RemoveListener(id);
         EXPECT_EQ(heard, (std::vector<std::string>{"early", "late", "end"}));
     }},
    {"PointerTrigger", R"("order": 5)",
     [](const SceneObject& o) { EXPECT_EQ(Only<engine::PointerTrigger>(o).Order(), 5); }},
    {"UICanvas", R"("referenceResolution": [720, 1280], "sortOrder": 3)",
     [](const SceneObject& o) {
         const auto& canvas = Only<engine::UICanvas>(o);
         EXPECT_EQ(canvas.ReferenceResolution(), Vec2(720, 1280));
         EXPECT_EQ(canvas.SortOrder(), 3);
     }},
    {"UIRect",
     R"("anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0, 1], "size": [-20, 80],
        "anchoredPosition": [10, -5])",
     [](const SceneObject& o) {
         const auto& rect = Only<engine::UIRect>(o);
         EXPECT_EQ(rect.AnchorMin(), Vec2(0, 1));
         EXPECT_EQ(rect.AnchorMax(), Vec2(1, 1));
         EXPECT_EQ(rect.Pivot(), Vec2(0, 1));
         // The field called "size" in the data is read back as SizeDelta().
         EXPECT_EQ(rect.SizeDelta(), Vec2(-20, 80));
         EXPECT_EQ(rect.AnchoredPosition(), Vec2(10, -5));
     }},
    {"UIImage",
     R"("color": [1, 0, 0, 0.5], "sprite": {"name": "icon_heal", "shape": "ELLIPSE"},
        "fillMethod": "RADIAL", "fillAmount": 0.25)",
     [](const SceneObject& o) {
         const auto& image = Only<engine::UIImage>(o);
         EXPECT_EQ(image.GetColor(), engine::Color(1, 0, 0, 0.5f));
         ASSERT_NE(image.Sprite(), nullptr);
         EXPECT_EQ(image.Sprite()->name, "icon_heal");
         EXPECT_EQ(image.Fill(), engine::UIImage::FillMethod::RADIAL);
         EXPECT_EQ(image.FillAmount(), 0.25f);
     }},
    {"UIText",
     R"("text": "7/30", "fontSize": 32, "alignment": "RIGHT", "anchor": "LOWER_RIGHT",
        "richText": false, "outlineWidth": 2)",
     [](const SceneObject& o) {
         const auto& text = Only<engine::UIText>(o);
         EXPECT_EQ(text.Text(), "7/30");
         EXPECT_EQ(text.FontSize(), 32.0f);
         EXPECT_EQ(text.Alignment(), engine::TextAlignment::RIGHT);
         EXPECT_EQ(text.Anchor(), engine::TextAnchor::LOWER_RIGHT);
         EXPECT_FALSE(text.RichText());
     }},
    {"UIButton", R"("interactable": false, "disabledColor": [0.2, 0.2, 0.2, 1], "order": 2)",
     [](const SceneObject& o) {
         const auto& button = Only<engine::UIButton>(o);
         EXPECT_FALSE(button.Interactable());
         // The button is not interactable, so the color it shows is the disabled one from the
         // data.
         EXPECT_EQ(button.LookColor(), engine::Color(0.2f, 0.2f, 0.2f, 1));
     }},
    {"UIScrollbar", R"("value": 0.5, "handleSize": 0.1, "direction": "BOTTOM_TO_TOP")",
     [](const SceneObject& o) {
         const auto& bar = Only<engine::UIScrollbar>(o);
         EXPECT_EQ(bar.Value(), 0.5f);
         EXPECT_EQ(bar.HandleSize(), 0.1f);
         EXPECT_EQ(bar.GetDirection(), engine::UIScrollbar::Direction::BOTTOM_TO_TOP);
     }},
    {"UISkeletonGraphic", R"("unitScale": 240)",
     [](const SceneObject& o) {
         EXPECT_EQ(Only<engine::UISkeletonGraphic>(o).UnitScale(), 240.0f);
     }},
};

// Joins the fixture with the table row, so that each row is a test with a world and registry of
// its own.
class EngineTypeFields : public EngineTypes, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(EngineTypeFields, ArriveInTheCopiesOfATemplate) {
    const TypeCase& c = GetParam();
    SceneObject* prototype = LoadComponent(c.type, c.fields);
    // Fatal, because the prototype is dereferenced next; the summary tells which field stopped the
    // load.
    ASSERT_NE(prototype, nullptr) << templates.LastErrors().Summary();
    test_support::ExpectFieldsInCopies(world, *prototype, c);
}

// Each row becomes one test, so a new component type needs no more than another entry in kTypes.
INSTANTIATE_TEST_SUITE_P(Table, EngineTypeFields, ::testing::ValuesIn(kTypes));

// A component entry whose fields the type refuses, and the problem reported.
struct Refused {
    const char* type;
    // JSON members without the enclosing braces, as in the table above.
    const char* fields;
    // Takes one of three forms. Text that starts with '/' already contains the path of the field,
    // other text is the bare reason given for the component as a whole, and null marks a skeleton
    // whose file is missing, where only the file name is looked for.
    const char* expected;
};

// GoogleTest finds this by argument lookup and uses it to show the row when a test fails;
// otherwise it would print the raw bytes of the struct. It has to stay in the namespace of
// Refused.
void PrintTo(const Refused& c, std::ostream* os) {
    *os << c.type << " " << c.fields;
}

const Refused kRefused[] = {
    {"ColliderBox", R"("size": [1, -1])", "a side of the size must not be negative"},
    {"ColliderBox", R"("edgeRadius": -0.1)", "edgeRadius must not be negative"},
    {"ColliderCircle", R"("radius": -1)", "radius must not be negative"},
    {"ColliderCapsule", R"("size": [-1, 1])", "a side of the size must not be negative"},
    {"ColliderCapsule", R"("direction": "DIAGONAL")",
     "/components/0/direction: unknown member \"DIAGONAL\", expected one of VERTICAL, HORIZONTAL"},
    {"ColliderPolygon", R"("points": [[0, 0], [1, 0]])", "a polygon needs 3 to 8 points"},
    {"ColliderPolygon", R"("points": [[0, 0], [2, 0], [1, 0.2], [1, 2]])",
     "the polygon is not convex"},
    {"SpriteDrawable", R"("sortingLayer": "Sky")", "unknown sorting layer \"Sky\""},
    {"SpriteDrawable", R"("sprite": {"size": [1, -1]})", "the sprite's size must not be negative"},
    {"SpriteDrawable", R"("sprite": {"colour": "#ffffff"})",
     "/components/0/sprite/colour: unknown field, expected one of name, shape, size, pivot, "
     "color"},
    {"SpriteDrawable", R"("sprite": "shadow")",
     "/components/0/sprite: expected an object of name, shape, size, pivot, color, got a string"},
    {"TextDrawable", R"("fontSize": 0)", "fontSize must be at least 1"},
    {"OrthoCamera", R"("halfHeight": 0)", "halfHeight must be at least 0.001"},
    {"AudioSource", R"("volume": 1.5)", "volume 1.5 is outside 0..1"},
    {"AudioSource", R"("clip": "boom")", "unknown audio clip \"boom\""},
    {"AudioSource", R"("clip": 3)", "/components/0/clip: expected a name or null, got 3"},
    {"SkeletonAnimator", R"("skeleton": "ghost")", nullptr},
    {"SkeletonAnimator", R"("skeleton": "../probe")",
     "/components/0/skeleton: skeleton name \"../probe\": only letters, digits, '_' and '-' are "
     "allowed"},
    {"SkeletonAnimator", R"("skeleton": "probe", "skin": "Skin3")",
     "/components/0/skin: skeleton \"probe\" has no skin \"Skin3\""},
    {"SkeletonAnimator", R"("skeleton": "probe", "animation": "fly")",
     "/components/0/animation: skeleton \"probe\" has no animation \"fly\""},
    {"SkeletonAnimator", R"("animation": "walk")",
     "/components/0/skeleton: a skin or animation needs a skeleton"},
    {"SkeletonAnimator", R"("skeleton": "probe", "timeScale": -1)",
     "/components/0/timeScale: must not be negative"},
    {"SkeletonPicture", R"("skeleton": "probe", "skin": "Skin3")",
     "/components/0/skin: skeleton \"probe\" has no skin \"Skin3\""},
    {"SkeletonPicture", R"("skin": "whole")", "/components/0/skeleton: a skin needs a skeleton"},
    {"SkeletonPicture", R"("skeleton": "ghost")", nullptr},
    {"StateAnimator", R"("speed": -1)", "speed must not be negative"},
    {"UICanvas", R"("referenceResolution": [0, 720])",
     "referenceResolution must be positive on both axes"},
    {"UIImage", R"("fillAmount": 1.5)", "fillAmount must lie between 0 and 1"},
    {"UIImage", R"("fillMethod": "SPIRAL")",
     "/components/0/fillMethod: unknown member \"SPIRAL\", expected one of NONE, HORIZONTAL, "
     "VERTICAL, RADIAL"},
    {"UIText", R"("fontSize": 0)", "fontSize must be positive"},
    {"UIScrollbar", R"("handleSize": 2)", "value and handleSize must lie between 0 and 1"},
    {"StateAnimator", R"("states": [{"name": "a"}, {"name": "a"}])", "state \"a\" is listed twice"},
    {"StateAnimator", R"("states": [{"name": "a", "clip": {"duration": 0, "loop": true}}])",
     "state \"a\" has a clip of length 0 and loops"},
    {"StateAnimator", R"("states": [{"name": "a", "speed": -2}])",
     "state \"a\" has a negative speed"},
};

class RefusedEngineFields : public EngineTypes, public ::testing::WithParamInterface<Refused> {};

// A check's reason is reported at the component; a reader's at the field.
TEST_P(RefusedEngineFields, FailTheLoadWithTheReason) {
    const Refused& c = GetParam();
    // One refused field fails the whole template; no object with the remaining fields comes back.
    EXPECT_EQ(LoadComponent(c.type, c.fields), nullptr);
    const std::string summary = templates.LastErrors().Summary();
    // This must come before the code below, which reads the first character of `expected`.
    if (c.expected == nullptr) {
        EXPECT_NE(summary.find("ghost.json"), std::string::npos) << summary;
        return;
    }
    // For example, "radius must not be negative" is expected as "assets/templates/probe.json:
    // /components/0: radius must not be negative". The index is 0 because the template has a
    // single component.
    const std::string where = c.expected[0] == '/' ? "" : "/components/0: ";
    // Compared as a whole and not searched, so a second problem in the summary would fail the test
    // as well.
    EXPECT_EQ(summary, "assets/templates/probe.json: " + where + c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, RefusedEngineFields, ::testing::ValuesIn(kRefused));

// Assets handed over by code, never registered under their names, stay with the copies.
TEST_F(EngineTypes, AssetsGivenByCodeSurviveInstantiation) {
    SceneObject* source = world.CreateObject("Source");
    auto* sound = source->AddComponent<engine::AudioSource>();
    // The audio system knows only "blip". Had the copy been made by looking up the clip's name, it
    // would not find this one.
    sound->SetClip(Clip("unregistered"));
    auto* animator = source->AddComponent<engine::SkeletonAnimator>();
    animator->SetModel(anim_test::LoadProbe());
    SceneObject* copy = world.Instantiate(*source);
    ASSERT_NE(copy, nullptr);
    // Compares the clips themselves and not their names: source and copy must hold the same
    // object.
    EXPECT_EQ(Only<engine::AudioSource>(*copy).Clip(), sound->Clip());
    const auto& copied = Only<engine::SkeletonAnimator>(*copy);
    ASSERT_NE(copied.Pose(), nullptr);
    // Equal addresses mean that both poses stand on one model; a second model loaded from the same
    // data would not pass.
    EXPECT_EQ(&copied.Pose()->Model(), &animator->Pose()->Model());
}

// Every copy of a template shares one immutable sprite; a template based on it that changes
// one of the sprite's fields gets a sprite of its own with the rest kept.
TEST_F(EngineTypes, SpritesAreSharedAndChangedByCopying) {
    files.AddInline("templates/base.json", R"({"name": "Base", "components": [
        {"type": "SpriteDrawable", "sprite": {"size": [2, 1], "color": "#0000ff"}}]})");
    // Names the base file as its template and repeats the component type with just the field to
    // change, so the entry is merged into the base's component.
    files.AddInline("templates/red.json", R"({"template": "base.json", "components": [
        {"type": "SpriteDrawable", "sprite": {"color": "#ff0000"}}]})");
    SceneObject* base = templates.Load("base.json");
    SceneObject* red = templates.Load("red.json");
    ASSERT_NE(base, nullptr) << templates.LastErrors().Summary();
    ASSERT_NE(red, nullptr) << templates.LastErrors().Summary();
    // The sprites are compared by pointer further down, so what is kept here is the handle itself,
    // not the sprite's fields.
    const auto& baseSprite = Only<engine::SpriteDrawable>(*base).Sprite();
    const auto& redSprite = Only<engine::SpriteDrawable>(*red).Sprite();
    // Checked after the second load: had the change been written into the shared sprite, the base
    // would be red by now.
    EXPECT_EQ(baseSprite->color, Color(0, 0, 1));
    EXPECT_EQ(redSprite->color, Color(1, 0, 0));
    // The second template gives no size, so 2 by 1 can only come from the base.
    EXPECT_EQ(redSprite->size, Vec2(2, 1));
    SceneObject* copy = world.Instantiate(*base);
    ASSERT_NE(copy, nullptr);
    // The same pointer, not just equal fields: instantiating the object did not duplicate the
    // sprite.
    EXPECT_EQ(Only<engine::SpriteDrawable>(*copy).Sprite(), baseSprite);
}

}  // namespace
