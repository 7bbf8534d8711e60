/*
 * Turns one skeleton's setup pose into a fixed triangle mesh and hands it to the mesh drawable it
 * derives from. The data checks vet the skeleton name and then the skin, OnCreated loads a model
 * that is still only a name, and Rebuild makes the mesh. A setter that changes the model, skin or
 * slot lists stores its value first and then calls Rebuild, which reads those members. With no
 * model, Rebuild leaves the drawable empty.
 */
#include "engine/render/SkeletonPicture.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/anim/SkeletonGeometry.h"
#include "engine/anim/SkeletonLibrary.h"
#include "engine/anim/SkeletonPose.h"
#include "engine/anim/SkeletonSystem.h"
#include "engine/data/FieldList.h"
#include "engine/log/Log.h"
#include "engine/scene/World.h"

namespace engine {

// These strings are the keys used in data, so renaming one breaks the templates that use it.
void SkeletonPicture::DescribeFields(FieldList<SkeletonPicture>& f) {
    f.Inherit<MeshDrawable>()
        .Add("skeleton", &SkeletonPicture::skeleton_)
        .Add("skin", &SkeletonPicture::skin_)
        .Add("onlySlots", &SkeletonPicture::onlySlots_)
        .Add("hiddenSlots", &SkeletonPicture::hiddenSlots_)
        .CheckField("skeleton", &SkeletonPicture::SkeletonProblem)
        .CheckField("skin", &SkeletonPicture::SkinProblem);
}

// Read at load time, so a template naming a missing file or skin fails to load instead of
// drawing nothing later.
std::string SkeletonPicture::SkeletonProblem(const SkeletonPicture& p) {
    // No skeleton at all is valid and draws nothing, but a skin alone is an error, since there is
    // no model to look it up in.
    if (p.skeleton_.name.empty()) {
        return p.skin_.empty() ? "" : "a skin needs a skeleton";
    }
    const World* world = p.OwnerWorld();
    SkeletonSystem* skeletons = world != nullptr ? SkeletonSystem::Of(*world) : nullptr;
    if (skeletons == nullptr) {
        return "the world has no skeleton system to load \"" + p.skeleton_.name + "\" from";
    }
    const SkeletonLibrary& library = skeletons->Library();
    if (std::string problem = SkeletonLibrary::NameProblem(p.skeleton_.name); !problem.empty()) {
        return problem;
    }
    if (!library.HasFile(p.skeleton_.name)) {
        return fmt::format("missing skeleton file \"{0}\"", library.FileLabel(p.skeleton_.name));
    }
    std::string error;
    return skeletons->Get(p.skeleton_.name, error) != nullptr ? "" : error;
}

// Runs after the skeleton's check: without a readable skeleton there is nothing to ask.
std::string SkeletonPicture::SkinProblem(const SkeletonPicture& p) {
    const World* world = p.OwnerWorld();
    SkeletonSystem* skeletons = world != nullptr ? SkeletonSystem::Of(*world) : nullptr;
    // An empty result means no problem; a missing system or file is already reported by
    // SkeletonProblem, so it is not reported twice.
    if (skeletons == nullptr || p.skeleton_.name.empty() || p.skin_.empty() ||
        !skeletons->Library().HasFile(p.skeleton_.name)) {
        return "";
    }
    std::string error;
    const auto model = skeletons->Get(p.skeleton_.name, error);
    if (model == nullptr || model->SkinIndex(p.skin_) >= 0) {
        return "";
    }
    return fmt::format("skeleton \"{0}\" has no skin \"{1}\"", p.skeleton_.name, p.skin_);
}

// Only stores the model; the mesh is built in OnCreated. The name is read from the stored asset
// because the argument has been moved from.
SkeletonPicture::SkeletonPicture(std::shared_ptr<const SkeletonModel> model) {
    skeleton_.asset = std::move(model);
    skeleton_.name = skeleton_.asset != nullptr ? skeleton_.asset->Name() : std::string();
}

void SkeletonPicture::OnCreated() {
    if (skeleton_.Unresolved()) {
        World* world = OwnerWorld();
        SkeletonSystem* skeletons = world != nullptr ? SkeletonSystem::Of(*world) : nullptr;
        // This text reaches the log only when there is no system, as Get is then never called.
        std::string error = "the world has no skeleton system";
        skeleton_.asset = skeletons != nullptr ? skeletons->Get(skeleton_.name, error) : nullptr;
        if (skeleton_.asset == nullptr) {
            Log::Error(fmt::format("SkeletonPicture: cannot load skeleton \"{0}\": {1}",
                                   skeleton_.name, error), OwnerPath());
        }
    }
    Rebuild();
}

// The skin and slot choices are kept and applied to the new model. A null model empties the name
// and clears the mesh.
void SkeletonPicture::SetModel(std::shared_ptr<const SkeletonModel> model) {
    skeleton_.asset = std::move(model);
    skeleton_.name = skeleton_.asset != nullptr ? skeleton_.asset->Name() : std::string();
    Rebuild();
}

// Needs a model, so it returns false before one is set. Choosing the current skin again returns
// true without rebuilding.
bool SkeletonPicture::SetSkin(std::string_view skin) {
    const SkeletonModel* model = skeleton_.asset.get();
    if (model == nullptr || (!skin.empty() && model->SkinIndex(skin) < 0)) {
        return false;
    }
    if (skin != skin_) {
        skin_ = std::string(skin);
        Rebuild();
    }
    return true;
}

void SkeletonPicture::SetOnlySlots(std::vector<std::string> slots) {
    onlySlots_ = std::move(slots);
    Rebuild();
}

void SkeletonPicture::SetHiddenSlots(std::vector<std::string> slots) {
    hiddenSlots_ = std::move(slots);
    Rebuild();
}

// An empty onlySlots means no restriction, and hiddenSlots wins over it: with "shadow" in both
// lists, the shadow is not drawn.
bool SkeletonPicture::Draws(std::string_view slot) const {
    const auto named = [slot](const std::string& name) { return name == slot; };
    if (!onlySlots_.empty() && std::none_of(onlySlots_.begin(), onlySlots_.end(), named)) {
        return false;
    }
    return std::none_of(hiddenSlots_.begin(), hiddenSlots_.end(), named);
}

// The picture changes only with its skin or slot choice, so the pose is built here and
// dropped again; nothing of it runs per frame.
void SkeletonPicture::Rebuild() {
    if (skeleton_.asset == nullptr) {
        ClearGeometry();
        return;
    }
    SkeletonPose pose(skeleton_.asset);
    if (!skin_.empty()) {
        pose.UseSkin(skin_);
    }
    // Must stay ahead of the loop, so that the zero alphas written there are the last change to
    // the slots' tints.
    pose.ResetSlots();
    for (int i = 0; i < pose.SlotCount(); ++i) {
        Slot& slot = pose.SlotAt(i);
        if (!Draws(slot.Name())) {
            // A slot without alpha adds no triangles.
            Color hidden = slot.Tint();
            hidden.a = 0.0f;
            slot.SetTint(hidden);
        }
    }
    pose.ComputeWorld();
    SkeletonGeometry geometry;
    geometry.Build(pose);
    std::vector<MeshVertex> vertices;
    vertices.reserve(geometry.Vertices().size());
    // Vertices are copied one for one in order, so the indices stay valid as they are: index 7
    // still means vertex 7.
    for (const SkeletonGeometry::Vertex& v : geometry.Vertices()) {
        vertices.push_back({v.position, v.color});
    }
    SetGeometry(vertices, geometry.Indices());
}

}  // namespace engine
