#pragma once

#include <cstdint>

#include "engine/math/Color.h"
#include "engine/math/Vec3.h"
#include "engine/render/TextDrawable.h"
#include "engine/scene/Behaviour.h"
#include "engine/object/Ref.h"

namespace engine {
template <class T>
class FieldList;
}  // namespace engine

namespace game {

// Draws an outline around a world-space text with eight copies of it, shifted by a few screen
// pixels round the text, clockwise from the top. The copies follow the main text's string,
// style and position every late step, are drawn just behind it, and fade faster than it: their
// alpha is the square of the text's.
class TextOutlineBehaviour : public engine::Behaviour {
public:
    static void DescribeFields(engine::FieldList<TextOutlineBehaviour>& f);

    static constexpr int OUTLINE_COUNT = 8;

    // Set by the scene.
    float pixelSize = 1.0f;
    engine::Color outlineColor = engine::Color::Black();
    bool resolutionDependant = false;
    int32_t doubleResolution = 1024;

    // The unit offset of copy i, by i mod 8; (0, 0, 0) for a negative i.
    static engine::Vec3 GetOffset(int i);
    // The outline thickness in pixels on a screen of that size.
    float Thickness(engine::Vec2 screenSize) const;

protected:
    void OnFirstFrame() override;
    void LateTick() override;

private:
    void CopyStyle(engine::TextDrawable& copy) const;

    engine::Ref<engine::TextDrawable> textMesh_;
    engine::Ref<engine::TextDrawable> meshRenderer_;  // the text draws itself: the same component
};

}  // namespace game
