/*
 * Enters the game's component types in the registry it is given, one call per type. A call ties a
 * C++ class, passed as the template argument, to a string, which here is the class name without
 * its scope. The single function runs straight through without a branch and keeps no state, so its
 * whole result lies in the registry. A new component takes two edits: its header among the
 * includes and its call in the function.
 */
#include "game/frontend/GameComponentTypes.h"

#include "engine/data/ComponentRegistry.h"
#include "game/abilities/AndrenalineRushAbilityBehaviour.h"
#include "game/abilities/AndrenalineRushBuffBehaviour.h"
#include "game/abilities/AndrenalineRushDeBuffBehaviour.h"
#include "game/abilities/BleedStatusBehaviour.h"
#include "game/abilities/EarthSlamAbilityBehaviour.h"
#include "game/abilities/HealBuffBehaviour.h"
#include "game/abilities/IronHideAbilityBehaviour.h"
#include "game/abilities/LifeDrainAbilityBehaviour.h"
#include "game/abilities/PoisonousClawAbilityBehaviour.h"
#include "game/abilities/PowerThrowAbilityBehaviour.h"
#include "game/abilities/RottenFleshAbilityBehaviour.h"
#include "game/abilities/StraggleAbilityBehaviour.h"
#include "game/abilities/ViciousBiteAbilityBehaviour.h"
#include "game/abilities/ZombieRegenerationAbilityBehaviour.h"
#include "game/abilities/ImmobilizeStatusBehaviour.h"
#include "game/abilities/ItemGrenadeAbilityBehaviour.h"
#include "game/abilities/ItemHealAbilityBehaviour.h"
#include "game/abilities/JumpWallAbilityBehaviour.h"
#include "game/abilities/KnockStatusBehaviour.h"
#include "game/abilities/MeleeMasteryAbilityBehaviour.h"
#include "game/abilities/PoisonStatusBehaviour.h"
#include "game/abilities/RepairWallAbilityBehaviour.h"
#include "game/abilities/StunStatusBehaviour.h"
#include "game/abilities/TauntAbilityBehaviour.h"
#include "game/abilities/TauntBuffBehaviour.h"
#include "game/abilities/VeteranFighterAbilityBehaviour.h"
#include "game/abilities/WeaponReloadAbilityBehaviour.h"
#include "game/actor/ActorAIBehaviour.h"
#include "game/actor/ActorAttribute.h"
#include "game/actor/ActorBehaviour.h"
#include "game/actor/BuildingAttribute.h"
#include "game/actor/HeroAttribute.h"
#include "game/actor/ProjectileAttribute.h"
#include "game/actor/UnitAttribute.h"
#include "game/actor/UnitBehaviour.h"
#include "game/actor/ZombieAttribute.h"
#include "game/audio/MusicBehaviour.h"
#include "game/audio/SoundManager.h"
#include "game/battle/BuffBarBehaviour.h"
#include "game/battle/BuffItemBehaviour.h"
#include "game/battle/GameplayBehaviour.h"
#include "game/battle/HUDManagerBehaviour.h"
#include "game/battle/PauseMenuBehaviour.h"
#include "game/battle/TooltipBoxBehaviour.h"
#include "game/control/AbilityControlPaneBehaviour.h"
#include "game/control/AbilityItemBehaviour.h"
#include "game/control/DeviceControlBehaviour.h"
#include "game/control/PlayerManager.h"
#include "game/control/QuickControlBehaviour.h"
#include "game/core/BezierCurveMovement.h"
#include "game/core/CommonTemplates.h"
#include "game/core/ExposableBehaviour.h"
#include "game/core/CommonTemplates.h"
#include "game/core/GlobalEventBehaviour.h"
#include "game/defenders/BuildingBehaviour.h"
#include "game/defenders/CurveProjectileBehaviour.h"
#include "game/defenders/HeroBehaviour.h"
#include "game/defenders/ProjectileBehaviour.h"
#include "game/defenders/ProjectilePool.h"
#include "game/defenders/ShotgunWeaponAttribute.h"
#include "game/defenders/WeaponAttribute.h"
#include "game/effects/AnimatorDefaultState.h"
#include "game/effects/CameraShake.h"
#include "game/effects/Collider2DTriggerRedirectBehaviour.h"
#include "game/effects/ColliderTriggerRedirectBehaviour.h"
#include "game/effects/ContactSource3D.h"
#include "game/effects/DepthBehaviour.h"
#include "game/effects/FloatingTextBehaviour.h"
#include "game/effects/LetterSpacing.h"
#include "game/effects/MouseEventRedirectBehaviour.h"
#include "game/effects/SpecialEffectBehaviour.h"
#include "game/effects/SpecialEffectPool.h"
#include "game/effects/SpriterDepthBehaviour.h"
#include "game/effects/TextOutlineBehaviour.h"
#include "game/effects/TextUIBlinkBehaviour.h"
#include "game/frontend/AboutUsHUDBehaviour.h"
#include "game/frontend/GameLoadingHUDBehaviour.h"
#include "game/frontend/GameMainMenuBehaviour.h"
#include "game/frontend/GameSessionInformation.h"
#include "game/frontend/LanguageBehaviour.h"
#include "game/frontend/ResourceRequest.h"
#include "game/frontend/SceneLoadBehaviour.h"
#include "game/frontend/SelectionScreenBehaviour.h"
#include "game/zombies/Zombie01AIBehaviour.h"
#include "game/zombies/Zombie01Behaviour.h"
#include "game/zombies/Zombie02AIBehaviour.h"
#include "game/zombies/Zombie02Behaviour.h"
#include "game/zombies/Zombie03Behaviour.h"
#include "game/zombies/ZombieAIBehaviour.h"
#include "game/zombies/ZombieBehaviour.h"

namespace game {

// The names have to be in the registry before anything looks them up there, so this call comes
// first. A type left out still compiles; the gap shows only at run time, when its name is asked
// for. A second call with the same registry would repeat every name, and nothing here guards
// against that.
void RegisterGameComponentTypes(engine::ComponentRegistry& registry) {
    // The string is a literal that the compiler does not compare with the class. Renaming the
    // class leaves it as it was, and scenes refer to components by such names, so a changed string
    // has to go together with the data that uses it.
    registry.Register<GlobalEventBehaviour>("GlobalEventBehaviour");
    registry.Register<CommonTemplates>("CommonTemplates");
    registry.Register<BezierCurveMovement>("BezierCurveMovement");
    registry.Register<ExposableBehaviour>("ExposableBehaviour");

    // Attribute and behaviour types are separate entries: ActorAttribute and ActorBehaviour are
    // two classes under two names, and neither call brings in the other.
    registry.Register<ActorAttribute>("ActorAttribute");
    registry.Register<UnitAttribute>("UnitAttribute");
    registry.Register<HeroAttribute>("HeroAttribute");
    registry.Register<ZombieAttribute>("ZombieAttribute");
    registry.Register<BuildingAttribute>("BuildingAttribute");
    registry.Register<ProjectileAttribute>("ProjectileAttribute");
    registry.Register<ActorBehaviour>("ActorBehaviour");
    registry.Register<UnitBehaviour>("UnitBehaviour");
    registry.Register<ActorAIBehaviour>("ActorAIBehaviour");

    registry.Register<HeroBehaviour>("HeroBehaviour");
    registry.Register<BuildingBehaviour>("BuildingBehaviour");
    registry.Register<WeaponReloadAbilityBehaviour>("WeaponReloadAbilityBehaviour");
    registry.Register<JumpWallAbilityBehaviour>("JumpWallAbilityBehaviour");
    registry.Register<RepairWallAbilityBehaviour>("RepairWallAbilityBehaviour");
    registry.Register<ItemHealAbilityBehaviour>("ItemHealAbilityBehaviour");
    registry.Register<ItemGrenadeAbilityBehaviour>("ItemGrenadeAbilityBehaviour");
    // The scope Hero is part of the C++ name only; the registered name is plain
    // "TauntAbilityBehaviour". All names here share one flat space, so a class of the same name in
    // another scope would need a different string to be told apart.
    registry.Register<Hero::TauntAbilityBehaviour>("TauntAbilityBehaviour");
    // The spelling is the same in header, class and string. Changed in the string alone, it would
    // still compile but register another name.
    registry.Register<HeroBrak::AndrenalineRushAbilityBehaviour>("AndrenalineRushAbilityBehaviour");
    registry.Register<HeroBrak::EarthSlamAbilityBehaviour>("EarthSlamAbilityBehaviour");
    registry.Register<HeroBrak::MeleeMasteryAbilityBehaviour>("MeleeMasteryAbilityBehaviour");
    registry.Register<HeroBrak::VeteranFighterAbilityBehaviour>("VeteranFighterAbilityBehaviour");

    registry.Register<KnockStatusBehaviour>("KnockStatusBehaviour");
    registry.Register<ImmobilizeStatusBehaviour>("ImmobilizeStatusBehaviour");
    registry.Register<StunStatusBehaviour>("StunStatusBehaviour");
    registry.Register<BleedStatusBehaviour>("BleedStatusBehaviour");
    registry.Register<PoisonStatusBehaviour>("PoisonStatusBehaviour");
    // This name differs from "TauntAbilityBehaviour" above only in its middle word. Pairing either
    // string with the other class would compile, and the name would then stand for the wrong type.
    registry.Register<TauntBuffBehaviour>("TauntBuffBehaviour");
    registry.Register<AndrenalineRushBuffBehaviour>("AndrenalineRushBuffBehaviour");
    registry.Register<AndrenalineRushDeBuffBehaviour>("AndrenalineRushDeBuffBehaviour");
    registry.Register<HealBuffBehaviour>("HealBuffBehaviour");

    // Numbered types are entered by their exact class beside the unnumbered ones. In this group 01
    // and 02 have an AI type of the same number, while 03 has only its behaviour.
    registry.Register<ZombieBehaviour>("ZombieBehaviour");
    registry.Register<Zombie01Behaviour>("Zombie01Behaviour");
    registry.Register<Zombie02Behaviour>("Zombie02Behaviour");
    registry.Register<Zombie03Behaviour>("Zombie03Behaviour");
    registry.Register<ZombieAIBehaviour>("ZombieAIBehaviour");
    registry.Register<Zombie01AIBehaviour>("Zombie01AIBehaviour");
    registry.Register<Zombie02AIBehaviour>("Zombie02AIBehaviour");
    // Enemy01 and Enemy02 are dropped from the strings as well, so a name alone does not tell its
    // scope. Moving a class from one scope to the other changes the template argument and can
    // leave the registered name alone.
    registry.Register<Enemy01::PoisonousClawAbilityBehaviour>("PoisonousClawAbilityBehaviour");
    registry.Register<Enemy01::RottenFleshAbilityBehaviour>("RottenFleshAbilityBehaviour");
    registry.Register<Enemy01::ZombieRegenerationAbilityBehaviour>(
        "ZombieRegenerationAbilityBehaviour");
    registry.Register<Enemy01::ViciousBiteAbilityBehaviour>("ViciousBiteAbilityBehaviour");
    registry.Register<Enemy01::StraggleAbilityBehaviour>("StraggleAbilityBehaviour");
    registry.Register<Enemy02::IronHideAbilityBehaviour>("IronHideAbilityBehaviour");
    registry.Register<Enemy02::LifeDrainAbilityBehaviour>("LifeDrainAbilityBehaviour");
    registry.Register<Enemy02::PowerThrowAbilityBehaviour>("PowerThrowAbilityBehaviour");

    registry.Register<GameSessionInformation>("GameSessionInformation");
    // AboutUsHUDBehaviour looks for this type on its content label and takes the credits from it
    // when its value is not empty; otherwise it shows the authored text.
    registry.Register<LanguageBehaviour>("LanguageBehaviour");
    registry.Register<ResourceRequest>("ResourceRequest");
    registry.Register<GameMainMenuBehaviour>("GameMainMenuBehaviour");
    registry.Register<GameLoadingHUDBehaviour>("GameLoadingHUDBehaviour");
    registry.Register<SceneLoadBehaviour>("SceneLoadBehaviour");
    registry.Register<SelectionScreenBehaviour>("SelectionScreenBehaviour");
    registry.Register<AboutUsHUDBehaviour>("AboutUsHUDBehaviour");

    registry.Register<WeaponAttribute>("WeaponAttribute");
    registry.Register<ShotgunWeaponAttribute>("ShotgunWeaponAttribute");
    registry.Register<ProjectilePool>("ProjectilePool");
    registry.Register<ProjectileBehaviour>("ProjectileBehaviour");
    registry.Register<CurveProjectileBehaviour>("CurveProjectileBehaviour");

    // The pool and the effects it lends are different components, each with its own entry.
    // SpecialEffectPool is a singleton, yet it goes through the same call as the rest, and nothing
    // here marks it as single.
    registry.Register<SpecialEffectPool>("SpecialEffectPool");
    registry.Register<SpecialEffectBehaviour>("SpecialEffectBehaviour");
    registry.Register<FloatingTextBehaviour>("FloatingTextBehaviour");
    // Only the outline behaviour is entered. Its eight copies are made in code from
    // engine::TextDrawable, an engine type that has no entry in this function.
    registry.Register<TextOutlineBehaviour>("TextOutlineBehaviour");
    registry.Register<DepthBehaviour>("DepthBehaviour");
    // Needs its own entry although it adds no fields to DepthBehaviour: the template argument is
    // the exact class, so the base's entry does not cover this name.
    registry.Register<SpriterDepthBehaviour>("SpriterDepthBehaviour");
    registry.Register<CameraShake>("CameraShake");
    registry.Register<AnimatorDefaultState>("AnimatorDefaultState");
    registry.Register<ContactSource3D>("ContactSource3D");
    // This class and the Collider2D one below come from two headers and differ by two characters
    // in name. Each string must stay with its own class, since swapping them would still compile.
    registry.Register<ColliderTriggerRedirectBehaviour>("ColliderTriggerRedirectBehaviour");
    registry.Register<Collider2DTriggerRedirectBehaviour>("Collider2DTriggerRedirectBehaviour");
    registry.Register<MouseEventRedirectBehaviour>("MouseEventRedirectBehaviour");
    registry.Register<TextUIBlinkBehaviour>("TextUIBlinkBehaviour");
    registry.Register<LetterSpacing>("LetterSpacing");

    registry.Register<QuickControlBehaviour>("QuickControlBehaviour");
    registry.Register<AbilityControlPaneBehaviour>("AbilityControlPaneBehaviour");
    registry.Register<AbilityItemBehaviour>("AbilityItemBehaviour");
    registry.Register<PlayerManager>("PlayerManager");
    registry.Register<DeviceControlBehaviour>("DeviceControlBehaviour");

    // The groups do not follow the include order: the battle headers stand before the defender
    // ones above, yet their types are entered near the end. To check that a type has its entry,
    // search for its name instead of comparing the two lists line by line.
    registry.Register<GameplayBehaviour>("GameplayBehaviour");
    registry.Register<HUDManagerBehaviour>("HUDManagerBehaviour");
    registry.Register<PauseMenuBehaviour>("PauseMenuBehaviour");
    registry.Register<BuffBarBehaviour>("BuffBarBehaviour");
    registry.Register<BuffItemBehaviour>("BuffItemBehaviour");
    registry.Register<TooltipBoxBehaviour>("TooltipBoxBehaviour");

    // Code such as AboutUsHUDBehaviour reaches this type through SoundManager::Instance() and
    // tests the result for null, so without an instance the about box still closes, only without
    // its click.
    registry.Register<SoundManager>("SoundManager");
    registry.Register<MusicBehaviour>("MusicBehaviour");
}

}  // namespace game
