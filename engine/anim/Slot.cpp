#include "engine/anim/Slot.h"

namespace engine {

Slot::Slot(const SkeletonModel::SlotSetup& setup, int index, Bone& bone)
    : setup_(&setup), index_(index), bone_(&bone), color_(setup.color) {}

}  // namespace engine
