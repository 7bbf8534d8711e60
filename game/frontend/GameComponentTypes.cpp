#include "game/frontend/GameComponentTypes.h"

#include "engine/data/ComponentRegistry.h"
#include "game/actor/ActorAIBehaviour.h"
#include "game/actor/ActorAttribute.h"
#include "game/actor/ActorBehaviour.h"
#include "game/actor/BuildingAttribute.h"
#include "game/actor/HeroAttribute.h"
#include "game/actor/ProjectileAttribute.h"
#include "game/actor/UnitAttribute.h"
#include "game/actor/UnitBehaviour.h"
#include "game/actor/ZombieAttribute.h"
#include "game/core/BezierCurveMovement.h"
#include "game/core/ExposableBehaviour.h"
#include "game/core/GlobalEventBehaviour.h"
#include "game/frontend/GameSessionInformation.h"

namespace game {

void RegisterGameComponentTypes(engine::ComponentRegistry& registry) {
    registry.Register<GlobalEventBehaviour>("GlobalEventBehaviour");
    registry.Register<BezierCurveMovement>("BezierCurveMovement");
    registry.Register<ExposableBehaviour>("ExposableBehaviour");

    registry.Register<ActorAttribute>("ActorAttribute");
    registry.Register<UnitAttribute>("UnitAttribute");
    registry.Register<HeroAttribute>("HeroAttribute");
    registry.Register<ZombieAttribute>("ZombieAttribute");
    registry.Register<BuildingAttribute>("BuildingAttribute");
    registry.Register<ProjectileAttribute>("ProjectileAttribute");
    registry.Register<ActorBehaviour>("ActorBehaviour");
    registry.Register<UnitBehaviour>("UnitBehaviour");
    registry.Register<ActorAIBehaviour>("ActorAIBehaviour");

    registry.Register<GameSessionInformation>("GameSessionInformation");
}

}  // namespace game
