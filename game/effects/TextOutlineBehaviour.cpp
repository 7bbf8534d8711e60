/*
 * Builds and steers the text copies that form the outline. The first frame finds the main text and
 * makes the copies as child objects; each late step then restyles them from the main text and
 * places them around it. Offsets are applied in screen pixels and turned back into world
 * positions, so the outline's width is set in pixels and not in world units. Both steps depend on
 * textMesh_ and do nothing further while it is null.
 */
#include "game/effects/TextOutlineBehaviour.h"

#include <memory>

#include "engine/data/FieldList.h"
#include "engine/render/Material.h"
#include "engine/render/OrthoCamera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace game {

void TextOutlineBehaviour::DescribeFields(engine::FieldList<TextOutlineBehaviour>& f) {
    f.Add("pixelSize", &TextOutlineBehaviour::pixelSize)
        .Add("outlineColor", &TextOutlineBehaviour::outlineColor)
        .Add("resolutionDependant", &TextOutlineBehaviour::resolutionDependant)
        .Add("doubleResolution", &TextOutlineBehaviour::doubleResolution)
        .Check([](const TextOutlineBehaviour& t) {
            if (t.pixelSize < 0.0f) {
                return "pixelSize must not be negative";
            }
            return t.doubleResolution > 0 ? "" : "doubleResolution must be more than 0";
        });
}

engine::Vec3 TextOutlineBehaviour::GetOffset(int i) {
    static constexpr engine::Vec3 kOffsets[OUTLINE_COUNT] = {
        {0, 1, 0},  {1, 1, 0},   {1, 0, 0},  {1, -1, 0},
        {0, -1, 0}, {-1, -1, 0}, {-1, 0, 0}, {-1, 1, 0},
    };
    const int remainder = i % OUTLINE_COUNT;
    // The remainder keeps the sign of i: -3 leaves -3, which must not index the table, while a
    // multiple of 8 leaves 0 and picks the top.
    return remainder < 0 ? engine::Vec3{} : kOffsets[remainder];
}

float TextOutlineBehaviour::Thickness(engine::Vec2 screenSize) const {
    // One side above the limit is enough, and the comparison is strict: with a limit of 1024,
    // 1280x720 counts as large and 1024x768 does not.
    const bool large = screenSize.x > static_cast<float>(doubleResolution) ||
                       screenSize.y > static_cast<float>(doubleResolution);
    return resolutionDependant && large ? pixelSize * 2.0f : pixelSize;
}

void TextOutlineBehaviour::OnFirstFrame() {
    textMesh_ = Owner()->FindComponent<engine::TextDrawable>();
    meshRenderer_ = textMesh_;
    const engine::TextDrawable* main = meshRenderer_.Get();
    if (main == nullptr) {
        return;
    }
    engine::World* world = OwnerWorld();
    for (int i = 0; i < OUTLINE_COUNT; ++i) {
        engine::SceneObject* child = world->CreateObject("outline", Owner());
        child->SetLocalScale({1.0f, 1.0f, 1.0f});
        auto* copy = child->AddComponent<engine::TextDrawable>();
        // Each copy gets a Material object of its own instead of sharing the main text's.
        if (main->SharedMaterial()) {
            copy->SetMaterial(std::make_shared<engine::Material>(*main->SharedMaterial()));
        }
        copy->SetSortingLayer(main->SortingLayer());
    }
}

// Same layer as the text and one order below it: at an equal order the copies, made later,
// would be drawn over the text they outline.
void TextOutlineBehaviour::CopyStyle(engine::TextDrawable& copy) const {
    const engine::TextDrawable& main = *textMesh_.Get();
    copy.SetTint(outlineColor);
    copy.SetText(main.Text());
    copy.SetAlignment(main.Alignment());
    copy.SetAnchor(main.Anchor());
    copy.SetCharacterSize(main.CharacterSize());
    copy.SetFontSize(main.FontSize());
    copy.SetLineSpacing(main.LineSpacing());
    copy.SetSortingLayer(main.SortingLayer());
    copy.SetSortingOrder(main.SortingOrder() - 1);
}

void TextOutlineBehaviour::LateTick() {
    const engine::TextDrawable* main = textMesh_.Get();
    const engine::OrthoCamera* camera = engine::OrthoCamera::Main(*OwnerWorld());
    if (main == nullptr || camera == nullptr) {
        return;
    }
    const engine::Vec3 own = Owner()->WorldPosition();
    const engine::Vec2 screen = camera->WorldToScreen(own);
    // Must come before the loop, since CopyStyle hands outlineColor to each copy. It replaces any
    // alpha set by the scene: a text at 0.5 gives an outline at 0.25.
    outlineColor.a = main->Tint().a * main->Tint().a;
    const float d = Thickness(camera->ViewportSize());
    for (size_t i = 0; i < Owner()->ChildCount(); ++i) {
        engine::SceneObject* child = Owner()->Child(i);
        engine::TextDrawable* copy = child->FindComponent<engine::TextDrawable>();
        if (copy == nullptr) {
            continue;
        }
        CopyStyle(*copy);
        // The offset goes by child index; through the modulo, eight children in a row cover all
        // eight directions wherever they begin.
        const engine::Vec3 offset = GetOffset(static_cast<int>(i));
        const engine::Vec2 at = camera->ScreenToWorld(screen + offset.XY() * d);
        child->SetWorldPosition({at.x, at.y, own.z});
    }
}

}  // namespace game
