#pragma once

#include <string_view>

#include "game/abilities/ActorBuffBehaviour.h"

namespace engine {
template <class T>
class FieldList;
}  // namespace engine

namespace game {

// The immobilise: the unit is rooted where it stands (it cannot move) but still attacks and
// casts. Applied again, a running one only gets the longer of its time and the new one.
class ImmobilizeStatusBehaviour : public ActorBuffBehaviour {
public:
    static constexpr std::string_view BUFF_ID = "ST02";
    static constexpr const char* OBJECT_NAME = "StatusKnock";

    ImmobilizeStatusBehaviour() = default;

    // Data fields: the buff base's.
    static void DescribeFields(engine::FieldList<ImmobilizeStatusBehaviour>& f);

    // Null for a wall, or when the application was cancelled.
    static ImmobilizeStatusBehaviour* ApplyOn(ActorBehaviour* target, float duration);

    // Ending is the buff base's: it lowers what the first apply raised.
    void Apply(bool reapply) override;
};

}  // namespace game
