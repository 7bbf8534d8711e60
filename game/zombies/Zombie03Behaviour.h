#pragma once

#include <string>
#include <vector>

#include "game/zombies/ZombieBehaviour.h"

namespace engine {
template <class T>
class FieldList;
}  // namespace engine

namespace game {

// The flyer: its idles and walks are the two flights "fly1" and "fly2", it pecks, and falls
// when it dies. Its stunned animation comes from the template ("animStunned"); without one a
// stunned flyer keeps flapping in place.
class Zombie03Behaviour : public ZombieBehaviour {
public:
    Zombie03Behaviour();

    // Data fields: the zombie's and the four animation lists, as the first kind's.
    static void DescribeFields(engine::FieldList<Zombie03Behaviour>& f);

    void Idle() override;

    std::vector<std::string> animsIdle;
    std::vector<std::string> animsAttack;
    std::vector<std::string> animsWalk;
    std::vector<std::string> animsDeath;

protected:
    void Construct() override;
};

}  // namespace game
