#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/math/Affine2.h"
#include "engine/math/Bounds2.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace engine {

class RenderSystem;
class SortingLayerTable;
template <class T>
class FieldList;

// The base of every component that puts something in the picture (sprites, meshes, texts).
// It carries what decides where the thing sorts (a sorting layer by name and an order inside
// it), a colour and an optional shared material that both multiply the drawable's own colours.
// While active it is listed by its world's render system, which asks it every frame to add
// itself to the draw list.
class Drawable : public Component {
public:
    ~Drawable() override;

    // Data fields: "sortingLayer" (a layer of the world's render system), "sortingOrder",
    // "tint". The shared material is set by code only.
    static void DescribeFields(FieldList<Drawable>& f);

    // --- Sorting
    const std::string& SortingLayer() const { return layerName_; }
    // An unknown name draws on the default layer, with one engine-log warning.
    void SetSortingLayer(std::string_view name);
    int32_t SortingOrder() const { return order_; }
    void SetSortingOrder(int32_t order) { order_ = order; }
    // Creation order of drawables: among equal layer and order, later ones draw on top.
    uint64_t Serial() const { return serial_; }

    // --- Colour
    const Color& Tint() const { return tint_; }
    void SetTint(const Color& color) { tint_ = color; }
    const std::shared_ptr<Material>& SharedMaterial() const { return material_; }
    void SetMaterial(std::shared_ptr<Material> material) { material_ = std::move(material); }
    // The tint times the material's colour.
    Color EffectiveTint() const;

    // --- Extent
    // The box around what is drawn, in world units; empty when nothing is drawn.
    Bounds2 WorldBounds() const;
    // The node placement as a plane map (position, rotation, scale of the whole chain).
    Affine2 NodeToWorld() const;

    // How much of a drawable, from its start, the frame's walk reads: the fields above the
    // layer name and the first fields of the kinds drawn in crowds (a mesh's pose, a sprite's
    // shape), which come right after them.
    static constexpr size_t kHotBytes = 176;

protected:
    Drawable();

    struct EmitContext {
        DrawSortKey key;
        Affine2 toWorld;
        Color tint;
    };
    // Adds this drawable's items to the list, already placed and tinted by the context.
    virtual void Emit(DrawList& list, const EmitContext& context) const = 0;
    // What is drawn, in the node's own units, before its placement.
    virtual Bounds2 LocalBounds() const = 0;
    // LocalBounds when they are known without walking the geometry, for culling; false when
    // finding them would cost as much as drawing (then the drawable is never culled).
    virtual bool KnownLocalBounds(Bounds2& /*out*/) const { return false; }

    void OnEnabled() override;
    void OnDisabled() override;

private:
    friend class RenderSystem;

    // Called by the render system while building the frame. With a `visible` box, a drawable
    // whose known bounds lie wholly outside it adds nothing.
    void AppendTo(DrawList& list, const SortingLayerTable& layers, const Bounds2* visible);
    bool OutsideOf(const Bounds2& visible, const Affine2& toWorld) const;
    int32_t ResolveLayerRank(const SortingLayerTable& layers);

    // Laid out by use: first what the frame's walk reads of every drawable, then the rest.
    int32_t layerRank_ = 0;
    uint32_t layerTableVersion_ = 0;  // the table version layerRank_ was resolved against
    int32_t order_ = 0;
    uint64_t serial_;
    Color tint_ = Color::White();
    std::shared_ptr<Material> material_;

    std::string layerName_;
    RenderSystem* system_ = nullptr;
    size_t slot_ = 0;
};

}  // namespace engine
