#pragma once

#include <string>
#include <utility>

#include "engine/math/Color.h"

namespace engine {

template <class S>
class RecordFields;

// A shared surface setting of drawables. Several drawables may hold one material, so changing
// its colour (an effect's tint or fade) changes all of them at once. The colour multiplies the
// drawable's own colours.
class Material {
public:
    Material() = default;
    explicit Material(std::string name, Color color = Color::White())
        : name_(std::move(name)), color_(color) {}

    const std::string& Name() const { return name_; }
    const engine::Color& Tint() const { return color_; }
    void SetTint(const engine::Color& color) { color_ = color; }

private:
    friend void DescribeRecord(RecordFields<Material>& f);

    std::string name_;
    engine::Color color_;
};

// In data a material is {"name", "color"}.
void DescribeRecord(RecordFields<Material>& f);

}  // namespace engine
