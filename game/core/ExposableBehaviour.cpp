/*
 * Registers no data fields and defines the defaulted destructor out of line.
 */
#include "game/core/ExposableBehaviour.h"

#include "engine/data/FieldList.h"

namespace game {

void ExposableBehaviour::DescribeFields(engine::FieldList<ExposableBehaviour>&) {}

ExposableBehaviour::~ExposableBehaviour() = default;

}  // namespace game
