/*
 * Binds a material's data keys to its private members, as friend.
 */
#include "engine/render/Material.h"

#include "engine/data/RecordFields.h"

namespace engine {

void DescribeRecord(RecordFields<Material>& f) {
    f.Add("name", &Material::name_).Add("color", &Material::color_);
}

}  // namespace engine
