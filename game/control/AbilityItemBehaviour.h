#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/object/Ref.h"
#include "game/core/BehaviourBase.h"

namespace engine {
class Input;
class UIImage;
class UIRect;
class UIText;
struct PointerEvent;
struct Touch;
template <class T>
class FieldList;
}  // namespace engine

namespace game {

class ActorAbilityBehaviour;

// One ability button: the ability's icon, a cooldown mask that empties as the cooldown runs
// (while the ability cools down or has no charge left) and the charges left. An instant
// ability is cast when the press ends. A ground-targeted one is aimed: while the press is held
// and dragged, the marker of the targeting overlay shows the aimed point, held within the
// ability's cast range around the hero; released away from the button it is cast there,
// released over the button nothing is cast. A unit-targeted one shows its marker and casts
// nothing (the wall's own button repairs). Each button follows its own finger.
//
// A cancelled touch, or a finger that is gone without its end having been seen, ends the press
// without casting.
class AbilityItemBehaviour : public BehaviourBase {
public:
    // Nothing authored: the pieces are children with fixed names.
    static void DescribeFields(engine::FieldList<AbilityItemBehaviour>& f);

    // panes: the overlay, its point marker and its area marker (any may be null).
    void Initialize(const std::array<engine::SceneObject*, 3>& panes);
    void Attach(ActorAbilityBehaviour* abi);

    void DownHandler(const engine::PointerEvent& eventData);
    void DragHandler(const engine::PointerEvent& eventData);
    void UpHandler(const engine::PointerEvent& eventData);

    // The keyboard's or a controller's press of this button. An instant ability is cast at
    // once. An aimed one starts aiming at `screenPoint` (the overlay and its marker shown); a
    // second press casts where it aims. False when the press did nothing.
    bool KeyPress(engine::Vec2 screenPoint);
    // While aimed from a key: follow a new point, cast (as the second press does), or cancel.
    void KeyAim(engine::Vec2 screenPoint);
    void KeyCast();
    void KeyCancel();
    bool IsKeyAiming() const { return keyAiming_; }

    // Not cooling down, and a charge left (or no charges at all).
    bool IsReady() const;
    // "current<color=#FFFFFF>/maximum</color>".
    static std::string ChargeText(uint8_t current, uint8_t maximum);

    engine::Ref<ActorAbilityBehaviour> ability;
    engine::Ref<engine::UIImage> iconAbility;
    engine::Ref<engine::UIImage> imgCooldown;
    engine::Ref<engine::UIText> labelCharge;
    bool isDown = false;
    bool isDragging = false;
    engine::Vec2 press;
    float timeTapExpire = 0.0f;
    float timeDelayInput = 0.0f;
    int32_t operatingFingerId = -1;
    engine::Ref<engine::SceneObject> paneTargetOverlay;
    engine::Ref<engine::UIRect> rtrfTargetOverlay;
    engine::Ref<engine::SceneObject> pointTarget;
    engine::Ref<engine::SceneObject> areaTarget;
    engine::Ref<engine::UIRect> rtrfPointTarget;
    engine::Ref<engine::UIRect> rtrfAreaTarget;
    engine::Ref<engine::UIRect> rtrfAreaTargetInner;
    engine::Ref<engine::UIRect> rtrfIcon;
    engine::Vec3 targetLocation;

protected:
    void Construct() override;
    void Tick() override;

private:
    void FindParts();
    void BindPointer();
    const engine::Input* InputState() const;
    bool IsAimed() const;
    bool IsGroundTargeted() const;
    engine::SceneObject* Marker() const;
    engine::UIRect* MarkerRect() const;
    void MoveMarkerTo(engine::Vec2 screenPoint);
    void ShowOverlay(bool shown);
    void BeginDrag();
    void Aim(engine::Vec2 screenPoint);
    void EndAimedPress(engine::Vec2 screenPoint);
    void DispatchInstant();
    void UpdateCooldownMask();
    void UpdateChargeLabel();
    bool TimersAllowInput();
    // False when the walk over the touches stops for this frame.
    bool HandleTouch(const engine::Touch& touch);
    void CancelPress();

    bool keyAiming_ = false;
    std::string chargeText_;
    uint16_t shownCharges_ = 0xFFFF;  // current << 8 | maximum of chargeText_
};

}  // namespace game
