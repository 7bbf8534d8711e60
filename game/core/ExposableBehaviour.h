#pragma once

#include "game/core/BehaviourBase.h"

namespace engine {
template <class T>
class FieldList;
}  // namespace engine

namespace game {

// A behaviour base that adds nothing to BehaviourBase; a named root for behaviours that
// want one.
class ExposableBehaviour : public BehaviourBase {
public:
    // No data fields.
    static void DescribeFields(engine::FieldList<ExposableBehaviour>& f);

    ~ExposableBehaviour() override;
};

}  // namespace game
