/*
 * Plays the hero's side of the fight and keeps the score. Construct subscribes to the global
 * damage and death events and to the status and cast events of the single actors; the handlers add
 * what they hear to tally_. Tick waits until the hero is ready, starts the battle once, and from
 * then on counts the frame, watches for the first stun and rock, and steers the hero while he
 * lives. Damage events also put a floating number over the victim.
 */
#include "game/viewer/FightSandboxControl.h"

#include <cmath>
#include <string>

#include "engine/scene/World.h"
#include "game/abilities/ActorAbilityBehaviour.h"
#include "game/abilities/ActorBuffBehaviour.h"
#include "game/abilities/BleedStatusBehaviour.h"
#include "game/abilities/ImmobilizeStatusBehaviour.h"
#include "game/abilities/KnockStatusBehaviour.h"
#include "game/abilities/PoisonStatusBehaviour.h"
#include "game/abilities/StunStatusBehaviour.h"
#include "game/core/ActorAbilityEventData.h"
#include "game/core/ActorDamageEventData.h"
#include "game/core/BezierCurve2D.h"
#include "game/core/GlobalEventBehaviour.h"
#include "game/core/GlobalEventData.h"
#include "game/defenders/BuildingBehaviour.h"
#include "game/defenders/HeroBehaviour.h"
#include "game/defenders/ProjectilePool.h"
#include "game/effects/FloatingTextBehaviour.h"
#include "game/zombies/ZombieBehaviour.h"

namespace game {

namespace {

constexpr float kNumberLife = 0.9f;

// The kind of a zombie of the stage: its object's name up to the serial number.
std::string KindOf(const ZombieBehaviour& zombie) {
    const std::string& name = zombie.Owner()->Name();
    // A name without an underscore is kept whole, because find then returns npos and substr runs
    // to the end.
    return name.substr(0, name.find('_'));
}

// A status's id; at its announcement the id is not set yet, so the kind tells it.
std::string IdOf(const ActorBuffBehaviour& buff) {
    // The ids below must equal those the statuses carry later. Otherwise one stun could be counted
    // as applied under "ST03" and as removed under another key. A kind not listed here falls back
    // to its object's name.
    if (!buff.id.empty()) {
        return buff.id;
    }
    if (dynamic_cast<const KnockStatusBehaviour*>(&buff) != nullptr) {
        return "ST01";
    }
    if (dynamic_cast<const ImmobilizeStatusBehaviour*>(&buff) != nullptr) {
        return "ST02";
    }
    if (dynamic_cast<const StunStatusBehaviour*>(&buff) != nullptr) {
        return "ST03";
    }
    if (dynamic_cast<const BleedStatusBehaviour*>(&buff) != nullptr) {
        return "ST12";
    }
    if (dynamic_cast<const PoisonStatusBehaviour*>(&buff) != nullptr) {
        return "ST13";
    }
    return buff.Owner()->Name();
}

ActorBehaviour::Handler Bound(FightSandboxControl* self,
                              void (FightSandboxControl::*method)(ActorEventData&)) {
    return ActorBehaviour::Handler::Bind(self, method);
}

}  // namespace

// Relies on hero and zombies being filled already, since an actor added later would not be
// watched. Without a GlobalEventBehaviour the damage and deaths go uncounted, but the actors' own
// events are still heard.
void FightSandboxControl::Construct() {
    if (GlobalEventBehaviour* events = GlobalEventBehaviour::Instance()) {
        events->AddEventHandler("DealtDamage", GlobalEventBehaviour::Handler::Bind(
                                                   this, &FightSandboxControl::OnDealtDamage));
        events->AddEventHandler(
            "Death", GlobalEventBehaviour::Handler::Bind(this, &FightSandboxControl::OnDeath));
    }
    std::vector<ActorBehaviour*> watched;
    if (hero) {
        watched.push_back(hero.Get());
    }
    for (const auto& zombie : zombies) {
        if (zombie) {
            watched.push_back(zombie.Get());
            // Only zombies are hooked for casts, so the hero's abilities never enter tally_.casts.
            zombie->AddEventHandler("CastAbility",
                                    Bound(this, &FightSandboxControl::OnCastAbility));
        }
    }
    for (ActorBehaviour* actor : watched) {
        actor->AddEventHandler("StatusApply", Bound(this, &FightSandboxControl::OnStatusApply));
        actor->AddEventHandler("StatusDeapply", Bound(this, &FightSandboxControl::OnStatusDeapply));
    }
}

// The handlers are bound anew from the same object and method to name the ones to remove, so the
// event names and methods here have to mirror those in Construct.
void FightSandboxControl::Destruct() {
    if (GlobalEventBehaviour* events = GlobalEventBehaviour::Instance()) {
        events->RemoveEventHandler("DealtDamage", GlobalEventBehaviour::Handler::Bind(
                                                      this, &FightSandboxControl::OnDealtDamage));
        events->RemoveEventHandler(
            "Death", GlobalEventBehaviour::Handler::Bind(this, &FightSandboxControl::OnDeath));
    }
    BehaviourBase::Destruct();
}

int FightSandboxControl::ZombiesLeft() const {
    int left = 0;
    for (const auto& zombie : zombies) {
        // The condition covers both tests, so an empty reference counts as 0 just like a dead
        // zombie.
        left += zombie && zombie->IsAlive() ? 1 : 0;
    }
    return left;
}

// Called once, from Tick, which has already checked that the hero exists and is ready. The status
// is refreshed after the level and weapon are set, so that it works with both in place.
void FightSandboxControl::StartBattle() {
    HeroBehaviour* h = hero.Get();
    h->SetLevel(HERO_LEVEL);
    h->WieldWeapon(0);
    h->RefreshStatus();
    h->Idle();
    for (const auto& wall : walls) {
        if (BuildingBehaviour* segment = wall.Get()) {
            segment->RefreshStatus();
        }
    }
    started_ = true;
}

void FightSandboxControl::Tick() {
    HeroBehaviour* h = hero.Get();
    // Frames are counted only from the first tick with a ready hero, so STUN_TIME and the frame
    // numbers in the tally start there and not at the world's start.
    if (h == nullptr || !h->Ready()) {
        return;
    }
    if (!started_) {
        StartBattle();
    }
    ++tally_.frames;
    // Watch runs before Drive, so a stun that Drive applies is noted on the next frame at the
    // earliest. It also runs after the hero's death, when Drive no longer does.
    Watch();
    if (h->IsAlive()) {
        Drive(*h);
    }
}

// Nearest means the smallest x, whatever the lane, because the zombies start to the right of the
// wall. On equal x the earlier one in the list stays. Null when no zombie is alive.
ZombieBehaviour* FightSandboxControl::NearestZombie() const {
    ZombieBehaviour* nearest = nullptr;
    for (const auto& zombie : zombies) {
        ZombieBehaviour* z = zombie.Get();
        if (z != nullptr && z->IsAlive() &&
            (nearest == nullptr ||
             z->Owner()->WorldPosition().x < nearest->Owner()->WorldPosition().x)) {
            nearest = z;
        }
    }
    return nearest;
}

// The player's stand-in: the lane of the zombie nearest the wall is the one to shoot along.
void FightSandboxControl::Drive(HeroBehaviour& h) {
    ZombieBehaviour* nearest = NearestZombie();
    // Time is the frame count times the current step, so it presumes an even step: at 1/60 s the
    // stun falls due at about frame 360. With no living zombie at that moment the flag stays false
    // and the stun waits for one.
    if (!stunShown_ && nearest != nullptr &&
        static_cast<float>(tally_.frames) * OwnerWorld()->Time().Delta() >= STUN_TIME) {
        stunShown_ = true;
        StunStatusBehaviour::ApplyOn(nearest, STUN_LEVEL);
    }
    // With no zombie left dy is 0, so the hero stops where he is and goes on firing.
    const float dy =
        nearest != nullptr ? nearest->Owner()->WorldPosition().y - h.Owner()->WorldPosition().y
                           : 0.0f;
    // Only the sign of dy sets the direction: at y 0 with the target lane at 0.9 he walks up until
    // less than 0.06 remains. The tolerance keeps him from stepping to and fro across the lane. If
    // he may not move, the other branch ends a walk already begun.
    if (std::fabs(dy) > LANE_TOLERANCE && h.CanMove()) {
        h.MoveToward(engine::Vec3{0.0f, dy > 0.0f ? 1.0f : -1.0f, 0.0f});
    } else if (h.IsMoving()) {
        h.MoveStop();
    }
    // Asked for on every frame, also while he changes lanes, which keeps the fire going without a
    // key held down.
    h.Attack();
}

// Notes the first stunned zombie and the first rock in the air, for screenshots and checks.
void FightSandboxControl::Watch() {
    // A negative value means not seen yet. Once a frame is stored the search is skipped, so the
    // first sighting stays.
    if (tally_.firstStunFrame < 0) {
        for (const auto& zombie : zombies) {
            if (zombie && ActorBuffBehaviour::ActiveOn<StunStatusBehaviour>(zombie.Get()) != nullptr) {
                tally_.firstStunFrame = tally_.frames;
                break;
            }
        }
    }
    if (tally_.firstRockFrame < 0) {
        const ProjectilePool* pool = ProjectilePool::Instance();
        const engine::SceneObject* curved = pool != nullptr ? pool->Container(1) : nullptr;
        for (size_t i = 0; curved != nullptr && i < curved->ChildCount(); ++i) {
            // The container also holds projectiles at rest, so being a child is not enough; only
            // an active one is in the air.
            if (curved->Child(i)->IsActiveSelf()) {
                tally_.firstRockFrame = tally_.frames;
                break;
            }
        }
    }
}

// Sorts the damage by the victim's type. A victim of another type adds to no sum but still gets
// its number; an event without a damage record or a target is dropped.
void FightSandboxControl::OnDealtDamage(GlobalEventData& data) {
    const auto record = data.At(0).AsRecord<ActorDamageEventData>();
    const ActorBehaviour* victim = record != nullptr ? record->Target() : nullptr;
    if (victim == nullptr) {
        return;
    }
    if (dynamic_cast<const BuildingBehaviour*>(victim) != nullptr) {
        tally_.wallDamage += record->Damage();
    } else if (dynamic_cast<const HeroBehaviour*>(victim) != nullptr) {
        tally_.heroDamage += record->Damage();
    } else if (dynamic_cast<const ZombieBehaviour*>(victim) != nullptr) {
        tally_.zombieDamage += record->Damage();
    }
    ShowNumber(*record);
}

void FightSandboxControl::ShowNumber(const ActorEventData& data) {
    // The cast is unchecked, so callers must pass an ActorDamageEventData. OnDealtDamage, the one
    // caller, does.
    const auto& record = static_cast<const ActorDamageEventData&>(data);
    const ActorBehaviour* victim = record.Target();
    if (floatingText.Get() == nullptr || victim == nullptr) {
        return;
    }
    // Built once and shared by all numbers. They are handed its address, so it has to outlive
    // them, which a local curve would not.
    static const BezierCurve2D rise =
        BezierCurve2D::Create({{0.0f, 0.0f}, {0.08f, 0.35f}, {0.15f, 0.45f}});
    // The fraction is cut off, not rounded: 12.9 shows as "12" and a hit below 1 as "0". The tally
    // keeps the full value.
    const std::string text = std::to_string(static_cast<int>(record.Damage()));
    FloatingTextBehaviour* number = FloatingTextBehaviour::Create(
        floatingText.Get(), nullptr, "Damage", text, kNumberLife, kNumberLife * 0.5f,
        kNumberLife * 0.5f, &rise);
    if (number != nullptr) {
        const engine::Vec3 at = victim->Owner()->WorldPosition();
        // Set 1.3 above the victim's position at the time of the hit: a victim at y 0.9 has its
        // number start from 2.2.
        number->Owner()->SetLocalPosition({at.x, at.y + 1.3f, 0.0f});
        const bool onHero = dynamic_cast<const HeroBehaviour*>(victim) != nullptr;
        number->SetTextColor(onHero ? engine::Color{1.0f, 0.3f, 0.25f}
                                  : engine::Color{1.0f, 0.9f, 0.35f});
    }
}

void FightSandboxControl::OnDeath(GlobalEventData& data) {
    // The global event may concern other actors too; for those the result is null and nothing is
    // counted.
    const auto* zombie = data.At(0).AsComponent<ZombieBehaviour>();
    if (zombie != nullptr) {
        ++tally_.kills[KindOf(*zombie)];
    }
}

void FightSandboxControl::OnStatusApply(ActorEventData& data) {
    if (const auto* buff = data.Data().AsComponent<ActorBuffBehaviour>()) {
        ++tally_.applied[IdOf(*buff)];
        // One handler serves all watched actors, so the source tells whose status it is. The null
        // test matters when the hero reference is empty, as two nulls would compare equal.
        if (data.Source() != nullptr && data.Source() == hero.Get()) {
            ++tally_.appliedOnHero[IdOf(*buff)];
        }
    }
}

void FightSandboxControl::OnStatusDeapply(ActorEventData& data) {
    if (const auto* buff = data.Data().AsComponent<ActorBuffBehaviour>()) {
        ++tally_.removed[IdOf(*buff)];
    }
}

void FightSandboxControl::OnCastAbility(ActorEventData& data) {
    // The unchecked cast holds because this handler is hooked to "CastAbility" alone, whose data
    // must be an ActorAbilityEventData.
    const auto& cast = static_cast<const ActorAbilityEventData&>(data);
    if (const ActorAbilityBehaviour* ability = cast.Ability()) {
        ++tally_.casts[ability->abilityId];
    }
}

}  // namespace game
