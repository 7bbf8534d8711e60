/*
 * Keeps a drawable listed with its world's render system while it is enabled, and turns it into
 * draw items when the system builds a frame. AppendTo works out the tint and the placement, gives
 * up early when nothing would show, then resolves the layer name to a rank and passes the finished
 * context to the subclass's Emit. The rank is cached against the layer table's version, so the
 * name is looked up again only after one of the two changes.
 */
#include "engine/render/Drawable.h"

#include "engine/data/FieldList.h"
#include "engine/data/JsonText.h"
#include "engine/log/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SortingLayerTable.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

// Creation serials are only compared with each other, so one counter for the process does.
uint64_t NextSerial() {
    static uint64_t next = 1;
    return next++;
}

}  // namespace

void Drawable::DescribeFields(FieldList<Drawable>& f) {
    f.Add("sortingLayer", &Drawable::layerName_)
        .Add("sortingOrder", &Drawable::order_)
        .Add("tint", &Drawable::tint_)
        .Check([](const Drawable& d) {
            const World* world = d.OwnerWorld();
            const RenderSystem* render = world != nullptr ? RenderSystem::Of(*world) : nullptr;
            // Without a world or a render system there is no layer table to check against, so the
            // name passes here and is left to ResolveLayerRank at draw time.
            if (render == nullptr || render->Layers().RankOf(d.layerName_) >= 0) {
                return std::string();
            }
            return "unknown sorting layer " + JsonText::Quote(d.layerName_);
        });
}

Drawable::Drawable() : serial_(NextSerial()), layerName_(SortingLayerTable::kDefaultLayer) {}

Drawable::~Drawable() {
    if (system_ != nullptr) {
        system_->Unregister(*this);
    }
}

void Drawable::SetSortingLayer(std::string_view name) {
    if (name == layerName_) {
        return;
    }
    layerName_ = name;
    // Version 0 marks the cached rank as stale, which relies on no table reporting version 0.
    layerTableVersion_ = 0;
}

Color Drawable::EffectiveTint() const {
    return material_ ? tint_ * material_->Tint() : tint_;
}

Affine2 Drawable::NodeToWorld() const {
    return Owner()->PlaneMap();
}

Bounds2 Drawable::WorldBounds() const {
    const Bounds2 local = LocalBounds();
    if (local.IsEmpty()) {
        return local;
    }
    // All four corners are needed once the map rotates: a unit square at the origin turned by 45
    // degrees sends min to (0, 0) and max to (0, 1.41), a box of no width, while the other two
    // corners reach x = -0.71 and 0.71.
    const Affine2 map = NodeToWorld();
    Bounds2 world;
    world.Enclose(map.Apply(local.min));
    world.Enclose(map.Apply(local.max));
    world.Enclose(map.Apply({local.min.x, local.max.y}));
    world.Enclose(map.Apply({local.max.x, local.min.y}));
    return world;
}

void Drawable::OnEnabled() {
    World* world = OwnerWorld();
    RenderSystem* system = world != nullptr ? world->FindSystem<RenderSystem>() : nullptr;
    if (system != nullptr) {
        system->Register(*this);
    }
}

void Drawable::OnDisabled() {
    if (system_ != nullptr) {
        system_->Unregister(*this);
    }
}

int32_t Drawable::ResolveLayerRank(const SortingLayerTable& layers) {
    if (layerTableVersion_ == layers.Version()) {
        return layerRank_;
    }
    layerRank_ = layers.RankOf(layerName_);
    if (layerRank_ == SortingLayerTable::kNotFound) {
        Log::Warning("Unknown sorting layer \"" + layerName_ + "\"; drawing on \"" +
                         std::string(SortingLayerTable::kDefaultLayer) + "\"",
                     OwnerPath());
        layerRank_ = layers.DefaultRank();
    }
    // Stored for the fallback rank too, so an unknown name warns once per table version and not
    // once per frame.
    layerTableVersion_ = layers.Version();
    return layerRank_;
}

void Drawable::AppendTo(DrawList& list, const SortingLayerTable& layers, const Bounds2* visible) {
    EmitContext context;
    context.tint = EffectiveTint();
    if (context.tint.a <= 0.0f) {
        return;  // fully transparent: nothing to see
    }
    context.toWorld = NodeToWorld();
    if (visible != nullptr && OutsideOf(*visible, context.toWorld)) {
        return;
    }
    context.key = {ResolveLayerRank(layers), order_, serial_, Owner()->WorldPosition().z};
    Emit(list, context);
}

bool Drawable::OutsideOf(const Bounds2& visible, const Affine2& toWorld) const {
    Bounds2 local;
    if (!KnownLocalBounds(local) || local.IsEmpty()) {
        return false;  // unknown, or nothing drawn: Emit adds nothing anyway
    }
    Bounds2 world;
    world.Enclose(toWorld.Apply(local.min));
    world.Enclose(toWorld.Apply(local.max));
    world.Enclose(toWorld.Apply({local.min.x, local.max.y}));
    world.Enclose(toWorld.Apply({local.max.x, local.min.y}));
    // Strict comparisons keep boxes that merely touch: with visible x from 0 to 10, a box from 10
    // to 12 is still drawn.
    return world.max.x < visible.min.x || world.min.x > visible.max.x ||
           world.max.y < visible.min.y || world.min.y > visible.max.y;
}

}  // namespace engine
