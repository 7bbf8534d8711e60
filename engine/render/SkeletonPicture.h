#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/SkeletonModel.h"
#include "engine/data/NamedAsset.h"
#include "engine/render/MeshDrawable.h"

namespace engine {

template <class T>
class FieldList;

// A still picture drawn from a skeleton file: the setup pose of the skeleton with one skin,
// built once and redrawn as a mesh until the skin changes. Things that change look without
// moving (a building's damage states) keep each look as a skin of one skeleton file and
// switch between them here. Slots may be picked: `onlySlots` draws just those (a shadow on its
// own node), `hiddenSlots` leaves those out (the body without its shadow).
class SkeletonPicture : public MeshDrawable {
public:
    // Data fields: the drawable's, "skeleton" (a skeleton file name), "skin", "onlySlots",
    // "hiddenSlots". The skeleton and the skin are checked when the data is loaded.
    static void DescribeFields(FieldList<SkeletonPicture>& f);

    SkeletonPicture() = default;
    explicit SkeletonPicture(std::shared_ptr<const SkeletonModel> model);

    const std::string& Skin() const { return skin_; }
    // Shows the skin (an empty name: the default skin only). False, changing nothing, for a
    // skin the skeleton lacks.
    bool SetSkin(std::string_view skin);
    void SetModel(std::shared_ptr<const SkeletonModel> model);
    const SkeletonModel* Model() const { return skeleton_.asset.get(); }
    void SetOnlySlots(std::vector<std::string> slots);
    void SetHiddenSlots(std::vector<std::string> slots);

protected:
    void OnCreated() override;

private:
    static std::string SkeletonProblem(const SkeletonPicture& p);
    static std::string SkinProblem(const SkeletonPicture& p);
    bool Draws(std::string_view slot) const;
    void Rebuild();

    NamedAsset<SkeletonModel> skeleton_;
    std::string skin_;
    std::vector<std::string> onlySlots_;
    std::vector<std::string> hiddenSlots_;
};

}  // namespace engine
