/*
 * Lays out a still page of interface pictures and sample texts for looking over by eye. Build
 * makes a camera and a canvas, then passes one Stage to the group builders, which put pictures and
 * labels at fixed places through it. Picture and Label both start from Box, each adding its own
 * component to the object Box returns. Nothing here moves the page afterwards.
 */
#include "game/viewer/UIShowcase.h"

#include <cctype>
#include <memory>
#include <string>

#include "engine/render/OrthoCamera.h"
#include "engine/render/ShapeSprite.h"
#include "engine/scene/World.h"
#include "engine/ui/UICanvas.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIText.h"

namespace game {

namespace {

using engine::SceneObject;
using engine::Vec2;

// Places children by their bottom-left corner in the canvas's reference units.
class Stage {
public:
    Stage(engine::World& world, SceneObject* canvas) : world_(world), canvas_(canvas) {}

    SceneObject* Box(const std::string& name, Vec2 at, Vec2 size, SceneObject* parent = nullptr) {
        SceneObject* o = world_.CreateObject(name, parent != nullptr ? parent : canvas_);
        auto* r = o->AddComponent<engine::UIRect>();
        // With both anchors and the pivot at zero, `at` is measured from the parent's bottom-left
        // corner to the box's own, and the size delta is the full size.
        r->SetAnchors({0, 0}, {0, 0});
        r->SetPivot({0, 0});
        r->SetSizeDelta(size);
        r->SetAnchoredPosition(at);
        return o;
    }

    engine::UIImage* Picture(std::string_view picture, Vec2 at, Vec2 size,
                             SceneObject* parent = nullptr) {
        auto sprite = std::make_shared<engine::ShapeSprite>();
        // Only the name is set on the sprite; the size on the page comes from the box.
        sprite->name = picture;
        auto* image = Box(std::string(picture), at, size, parent)->AddComponent<engine::UIImage>();
        image->SetSprite(sprite);
        return image;
    }

    engine::UIText* Label(std::string_view text, Vec2 at, Vec2 size, float fontSize,
                          engine::TextAnchor anchor = engine::TextAnchor::MIDDLE_CENTER) {
        auto* label = Box("Label", at, size)->AddComponent<engine::UIText>();
        label->SetText(text);
        label->SetFontSize(fontSize);
        label->SetAnchor(anchor);
        label->SetOutline(engine::Color::Black(), 1.5f);
        return label;
    }

private:
    engine::World& world_;
    SceneObject* canvas_;
};

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        // std::tolower takes values in the range of unsigned char; passing it a negative char
        // would be undefined behaviour.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

void BuildAbilities(Stage& stage) {
    float x = 330;
    int index = 0;
    for (std::string_view icon : UIShowcase::kAbilityIcons) {
        stage.Picture(icon, {x, 40}, {96, 96});
        // Three buttons under their cooldown masks: far from ready, half-way, nearly ready.
        const float fills[] = {0.8f, 0.5f, 0.15f};
        // index - 2 picks the fill: the third icon gets 0.8, the fourth 0.5, the fifth 0.15. The
        // mask has the place and size of its icon and is added after it, to lie on top.
        if (index >= 2 && index <= 4) {
            engine::UIImage* mask = stage.Picture("cooldown_mask", {x, 40}, {96, 96});
            mask->SetFillMethod(engine::UIImage::FillMethod::RADIAL);
            mask->SetFillAmount(fills[index - 2]);
        }
        x += 110;
        ++index;
    }
    // Three steps of 110 lead to the fourth button at x 660; half its width of 96 more puts the
    // count in its lower right corner, from 708 to 756.
    stage.Label("2<color=#FFFFFF>/3</color>", {330 + 3 * 110 + 48, 40}, {48, 28}, 22);
}

void BuildBuffs(Stage& stage) {
    float x = 40;
    for (std::string_view id : UIShowcase::kBuffIds) {
        // Picture names carry the id in lower case, while the label below shows it as written.
        stage.Picture("buff_" + Lower(id), {x, 600}, {56, 56});
        stage.Label(id, {x, 572}, {56, 24}, 16);
        x += 66;
    }
}

void BuildAmmoAndWeapons(Stage& stage) {
    for (int i = 0; i < 10; ++i) {
        const Vec2 at{660.0f + 26.0f * static_cast<float>(i), 610};
        // Seven bright bullets and three plain ones, to agree with the 7/30 label.
        stage.Picture(i < 7 ? "bullet_highlight" : "bullet", at, {24, 32});
    }
    stage.Picture("bullet_shell", {930, 610}, {24, 32});
    stage.Label("7/30", {960, 606}, {90, 40}, 26, engine::TextAnchor::MIDDLE_LEFT);
    float x = 660;
    for (std::string_view weapon : UIShowcase::kWeapons) {
        stage.Picture(weapon, {x, 500}, {144, 58});
        x += 152;
    }
}

void BuildPanels(Stage& stage) {
    stage.Picture("bar_frame", {40, 500}, {560, 40});
    engine::UIImage* hp = stage.Picture("bar_fill_hp", {44, 504}, {552, 32});
    hp->SetFillMethod(engine::UIImage::FillMethod::HORIZONTAL);
    // 75 of 120 is 0.625, so the bar agrees with the label over it.
    hp->SetFillAmount(0.63f);
    stage.Label("75/120", {40, 500}, {560, 40}, 24);
    stage.Picture("bar_frame", {40, 450}, {560, 28});
    engine::UIImage* progress = stage.Picture("bar_fill_progress", {43, 453}, {554, 22});
    progress->SetFillMethod(engine::UIImage::FillMethod::HORIZONTAL);
    progress->SetFillAmount(0.4f);

    stage.Picture("dialog_panel", {660, 180}, {400, 250});
    // Cyrillic and Greek stand beside Latin here, so the page shows how the font draws all three.
    stage.Label("Победа! Νίκη! Victory!", {660, 380}, {400, 44}, 30);
    stage.Label("Время 12:34 · Χρόνος · Time\nAVATAR Tower — Жук, Ωμέγα", {680, 250}, {360, 110},
                22);
    stage.Picture("button_panel", {780, 196}, {160, 48});
    stage.Label("OK", {780, 196}, {160, 48}, 26);
    stage.Picture("tooltip_panel", {1080, 300}, {180, 120});
    stage.Label("Taunt\nDraws the horde", {1084, 304}, {172, 112}, 18);
}

}  // namespace

SceneObject* UIShowcase::Build(engine::World& world) {
    auto* camera = world.CreateObject("Camera")->AddComponent<engine::OrthoCamera>();
    camera->SetBackground({0.22f, 0.3f, 0.26f, 1.0f});
    SceneObject* canvas = world.CreateObject("Canvas");
    canvas->AddComponent<engine::UICanvas>();
    Stage stage(world, canvas);
    stage.Picture("title", {400, 654}, {480, 62});
    stage.Picture("joystick_base", {40, 180}, {240, 240});
    // The knob's centre is at (175, 315) and the base's at (160, 300), so the stick looks pushed
    // slightly up and to the right.
    stage.Picture("joystick_knob", {130, 270}, {90, 90});
    BuildAbilities(stage);
    BuildBuffs(stage);
    BuildAmmoAndWeapons(stage);
    BuildPanels(stage);
    return canvas;
}

}  // namespace game
