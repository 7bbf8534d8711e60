/*
 * Sets up a flying zombie whose idle and walk names are drawn from the same two flights, with a
 * new idle drawn at every Idle call.
 */
#include "game/zombies/Zombie03Behaviour.h"

#include "engine/data/FieldList.h"

namespace game {

Zombie03Behaviour::Zombie03Behaviour()
    : animsIdle{"fly1", "fly2"}, animsAttack{"peck"}, animsWalk{"fly1", "fly2"}, animsDeath{"dead1A"} {}

void Zombie03Behaviour::DescribeFields(engine::FieldList<Zombie03Behaviour>& f) {
    f.Inherit<ZombieBehaviour>()
        .Add("animsIdle", &Zombie03Behaviour::animsIdle)
        .Add("animsAttack", &Zombie03Behaviour::animsAttack)
        .Add("animsWalk", &Zombie03Behaviour::animsWalk)
        .Add("animsDeath", &Zombie03Behaviour::animsDeath);
}

// Idle and walk are drawn separately, so one flyer may hover with "fly1" and travel with "fly2".
// animStunned is left alone here to keep the template's value.
void Zombie03Behaviour::Construct() {
    ZombieBehaviour::Construct();
    animIdle = PickFrom(animsIdle, animIdle);
    animMove = PickFrom(animsWalk, animMove);
    animDeath = PickFrom(animsDeath, animDeath);
}

void Zombie03Behaviour::Idle() {
    animIdle = PickFrom(animsIdle, animIdle);
    SetState(STATE::IDLE);
    SetAltState(STATE::IDLE);
}

}  // namespace game
