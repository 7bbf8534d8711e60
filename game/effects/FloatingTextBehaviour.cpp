/*
 * Runs a floating text through its delay, movement, fade and end. Create copies a template and
 * Bind finds its parts, any of which may be absent, so later calls check them for null. SetTimes
 * turns relative seconds into absolute game times, which the tick steps compare with the clock. An
 * end time of 0 means no end and a negative fade start means no fade.
 */
#include "game/effects/FloatingTextBehaviour.h"

#include <algorithm>
#include <utility>

#include "engine/data/FieldList.h"
#include "engine/scene/World.h"
#include "game/core/CommonTemplates.h"
#include "game/core/SceneObjectExtensions.h"

namespace game {

void FloatingTextBehaviour::DescribeFields(engine::FieldList<FloatingTextBehaviour>&) {}

FloatingTextBehaviour* FloatingTextBehaviour::Create(engine::SceneObject* tmpl,
                                                     engine::SceneObject* parent, std::string name,
                                                     std::string_view text) {
    if (tmpl == nullptr) {
        CommonTemplates* templates = CommonTemplates::Instance();
        tmpl = templates != nullptr ? templates->FloatingText() : nullptr;
    }
    // Without a parent the copy goes into the current world.
    engine::World* world = parent != nullptr ? parent->OwnerWorld() : engine::World::Current();
    if (tmpl == nullptr || world == nullptr) {
        return nullptr;
    }
    engine::SceneObject* copy = world->Instantiate(*tmpl, parent, false);
    if (copy == nullptr) {
        return nullptr;
    }
    auto* floating = SceneObjectExtensions::GetSafeComponent<FloatingTextBehaviour>(copy);
    if (floating == nullptr) {
        // The copy is already in the world, so it has to be destroyed here or it would stay there
        // with nobody holding it.
        world->Destroy(copy);
        return nullptr;
    }
    copy->SetName(std::move(name));
    // Has to come before any setter or timing call is useful, since those work through the
    // references Bind fills.
    floating->Bind(text);
    return floating;
}

FloatingTextBehaviour* FloatingTextBehaviour::Create(engine::SceneObject* parent, std::string name,
                                                     std::string_view text) {
    return Create(nullptr, parent, std::move(name), text);
}

FloatingTextBehaviour* FloatingTextBehaviour::Create(engine::SceneObject* tmpl,
                                                     engine::SceneObject* parent, std::string name,
                                                     std::string_view text, float timeLife,
                                                     float fadeStart, float fadeSpeed,
                                                     const BezierCurve2D* floatCurve) {
    FloatingTextBehaviour* floating = Create(tmpl, parent, std::move(name), text);
    if (floating == nullptr) {
        return nullptr;
    }
    floating->SetTimes(timeLife, fadeStart, fadeSpeed, floatCurve);
    return floating;
}

// Starts a new life at the present moment. At time 10, a life of 2, a fade start of 1.5 and a fade
// speed of 0.5 give an end at 12 and a fade from 11.5 to 12. Because fadeStart is relative,
// passing -1 here means a fade that began a second ago, not the absence of one.
void FloatingTextBehaviour::SetTimes(float timeLife, float fadeStart, float fadeSpeed,
                                     const BezierCurve2D* floatCurve) {
    const float now = Now();
    timeLife_ = timeLife;
    initialTime_ = now;
    endTime_ = now + timeLife;
    fadeStart_ = now + fadeStart;
    fadeSpeed_ = fadeSpeed;
    // The new curve is measured from where the object stands now; a leftover value would make the
    // first step jump back by the old curve's last offset.
    prevValue_ = {};
    hasCurve_ = floatCurve != nullptr;
    if (hasCurve_) {
        floatCurve_ = *floatCurve;  // into the storage the text already has, when it is enough
    }
}

void FloatingTextBehaviour::Restart(std::string_view text, float timeLife, float fadeStart,
                                    float fadeSpeed, const BezierCurve2D* floatCurve) {
    SetText(text);
    delayTime_ = 0.0f;
    const std::pair<engine::Drawable*, float> drawables[] = {{textMesh_.Get(), textAlpha_},
                                                             {textShadow_.Get(), shadowAlpha_},
                                                             {iconRdr_.Get(), iconAlpha_}};
    for (const auto& [drawable, alpha] : drawables) {
        SetAlpha(drawable, alpha);
    }
    // Delay may have left both texts hidden. The shadow comes back only if SetDropShadow asked for
    // it.
    if (engine::TextDrawable* main = textMesh_.Get()) {
        main->Owner()->SetActive(true);
    }
    if (engine::TextDrawable* shadow = textShadow_.Get()) {
        shadow->Owner()->SetActive(hasShadow_);
    }
    SetTimes(timeLife, fadeStart, fadeSpeed, floatCurve);
}

FloatingTextBehaviour* FloatingTextBehaviour::Create(engine::SceneObject* parent, std::string name,
                                                     std::string_view text, float timeLife,
                                                     float fadeStart, float fadeSpeed,
                                                     const BezierCurve2D* floatCurve) {
    return Create(nullptr, parent, std::move(name), text, timeLife, fadeStart, fadeSpeed,
                  floatCurve);
}

// Finds the template's parts by child name and records their opacities before any fade can change
// them. The shadow starts hidden to agree with hasShadow_, which is false until SetDropShadow sets
// it.
void FloatingTextBehaviour::Bind(std::string_view text) {
    const engine::SceneObject* textNode = Owner()->FindChild("Text");
    const engine::SceneObject* shadowNode = Owner()->FindChild("TextShadow");
    const engine::SceneObject* iconNode = Owner()->FindChild("Icon");
    textMesh_ = textNode != nullptr ? textNode->FindComponent<engine::TextDrawable>() : nullptr;
    rdrMesh_ = textMesh_;
    textShadow_ =
        shadowNode != nullptr ? shadowNode->FindComponent<engine::TextDrawable>() : nullptr;
    iconRdr_ = iconNode != nullptr ? iconNode->FindComponent<engine::SpriteDrawable>() : nullptr;
    if (engine::TextDrawable* main = textMesh_.Get()) {
        main->SetText(text);
        textAlpha_ = main->Tint().a;
    }
    if (engine::TextDrawable* shadow = textShadow_.Get()) {
        shadow->SetText(text);
        shadow->Owner()->SetActive(false);
        shadowAlpha_ = shadow->Tint().a;
    }
    if (engine::SpriteDrawable* icon = iconRdr_.Get()) {
        iconAlpha_ = icon->Tint().a;
    }
}

float FloatingTextBehaviour::Now() const {
    return OwnerWorld()->Time().Time();
}

engine::Vec2 FloatingTextBehaviour::Size() const {
    const engine::TextDrawable* renderer = rdrMesh_.Get();
    return renderer != nullptr ? renderer->WorldBounds().Size() : engine::Vec2{};
}

// Replaces the main text's whole tint, alpha included, and leaves the shadow's colour alone.
void FloatingTextBehaviour::SetTextColor(const engine::Color& color) {
    if (engine::TextDrawable* main = textMesh_.Get()) {
        main->SetTint(color);
    }
}

void FloatingTextBehaviour::SetTextSize(int size) {
    for (engine::TextDrawable* text : {textMesh_.Get(), textShadow_.Get()}) {
        if (text != nullptr) {
            text->SetFontSize(size);
        }
    }
}

void FloatingTextBehaviour::SetText(std::string_view text) {
    for (engine::TextDrawable* drawable : {textMesh_.Get(), textShadow_.Get()}) {
        if (drawable != nullptr) {
            drawable->SetText(text);
        }
    }
}

void FloatingTextBehaviour::SetIcon(std::shared_ptr<const engine::ShapeSprite> sprite) {
    if (engine::SpriteDrawable* icon = iconRdr_.Get()) {
        icon->SetSprite(std::move(sprite));
    }
    // The layout uses the text's bounds at this moment, so a later change of text or font size
    // needs another validate.
    validate();
}

void FloatingTextBehaviour::SetIconColor(const engine::Color& color) {
    if (engine::SpriteDrawable* icon = iconRdr_.Get()) {
        icon->SetTint(color);
    }
}

// Tells whether the shadow is switched on right now, so it is false during a delay even if
// hasShadow_ is set.
bool FloatingTextBehaviour::DropShadow() const {
    const engine::TextDrawable* shadow = textShadow_.Get();
    return shadow != nullptr && shadow->Owner()->IsActiveSelf();
}

void FloatingTextBehaviour::SetDropShadow(bool shadow) {
    if (engine::TextDrawable* drawable = textShadow_.Get()) {
        drawable->Owner()->SetActive(shadow);
    }
    // Remembered apart from the active state, so that TickDelay and Restart can bring the shadow
    // back as it was wanted.
    hasShadow_ = shadow;
}

void FloatingTextBehaviour::SetTimeLife(float seconds) {
    timeLife_ = seconds;
    endTime_ = Now() + seconds;
}

// A text without an end or without a fade keeps it that way: only set times move.
void FloatingTextBehaviour::Delay(float time) {
    if (time <= 0.0f) {
        return;
    }
    for (engine::TextDrawable* drawable : {textMesh_.Get(), textShadow_.Get()}) {
        if (drawable != nullptr) {
            drawable->Owner()->SetActive(false);
        }
    }
    delayTime_ = time;
    // With an end at 12 and a fade start at 11.5, a delay of 0.5 moves them to 12.5 and 12.
    if (endTime_ > 0.0f) {
        endTime_ += time;
    }
    if (fadeStart_ >= 0.0f) {
        fadeStart_ += time;
    }
}

void FloatingTextBehaviour::validate() {
    engine::SpriteDrawable* icon = iconRdr_.Get();
    if (icon == nullptr) {
        return;
    }
    engine::SceneObject* node = icon->Owner();
    if (!icon->Sprite()) {
        node->SetActive(false);
        return;
    }
    node->SetActive(true);
    const engine::TextDrawable* text = textMesh_.Get();
    const engine::Bounds2 bounds = text != nullptr ? text->WorldBounds() : engine::Bounds2{};
    const float h = bounds.Size().y;
    const engine::Vec2 size = icon->Sprite()->size;
    // Avoids dividing by zero; such a sprite keeps its old scale. For a text 2 high, a sprite of 4
    // by 1 gets the scale 0.5 by 2 and becomes a 2 by 2 square.
    if (size.x > 0.0f && size.y > 0.0f) {
        node->SetLocalScale({h / size.x, h / size.y, 1.0f});
    }
    const engine::Vec2 e = bounds.Extents();
    const bool hasText = text != nullptr && !text->Text().empty();
    // Extents of 3 and 1 put the icon at x = -4: half the text's width plus half the icon's side.
    // Without text it sits at the origin.
    node->SetLocalPosition(hasText ? engine::Vec3{-(e.x + e.y), 0.0f, 0.0f} : engine::Vec3{});
}

void FloatingTextBehaviour::Tick() {
    if (TickDelay(OwnerWorld()->Time().Delta())) {
        return;
    }
    const float now = Now();
    TickMotion(now);
    TickFade(now);
    // Comes last because it may destroy the owner, after which nothing here should touch the
    // object.
    TickEnd(now);
}

bool FloatingTextBehaviour::TickDelay(float delta) {
    if (delayTime_ <= 0.0f) {
        return false;
    }
    delayTime_ -= delta;
    if (delayTime_ > 0.0f) {
        return true;
    }
    if (engine::TextDrawable* main = textMesh_.Get()) {
        main->Owner()->SetActive(true);
    }
    if (engine::TextDrawable* shadow = textShadow_.Get()) {
        shadow->Owner()->SetActive(hasShadow_);
    }
    // The frame that shows the text again still counts as waiting, so movement, fade and end
    // resume with the next Tick.
    return true;
}

// The curve gives an offset from the start; only its change since the last frame is applied,
// so others may move the text meanwhile.
void FloatingTextBehaviour::TickMotion(float now) {
    // The life is the divisor below, so a text without one does not move.
    if (!hasCurve_ || timeLife_ <= 0.0f) {
        return;
    }
    // Half a second into a life of 2 gives 0.25. The value can pass 1 in the last frame, since the
    // end is checked only after the move.
    const engine::Vec2 p = floatCurve_.calculatePoint((now - initialTime_) / timeLife_);
    engine::Vec3 position = Owner()->LocalPosition();
    position.x += p.x - prevValue_.x;
    position.y += p.y - prevValue_.y;
    Owner()->SetLocalPosition(position);
    prevValue_ = p;
}

void FloatingTextBehaviour::TickFade(float now) {
    if (fadeStart_ < 0.0f || now <= fadeStart_) {
        return;
    }
    // Falls linearly from 1: with a start at 11.5 and a fade speed of 0.5, time 11.75 gives 0.5.
    // The clamp keeps later frames from going negative.
    const float alpha = std::max(1.0f - (now - fadeStart_) / fadeSpeed_, 0.0f);
    SetAlpha(textMesh_.Get(), alpha);
    if (engine::TextDrawable* shadow = textShadow_.Get();
        shadow != nullptr && shadow->Owner()->IsActiveSelf()) {
        SetAlpha(shadow, alpha);
    }
    SetAlpha(iconRdr_.Get(), alpha);
    if (alpha == 0.0f) {
        fadeStart_ = 0.0f;
    }
}

void FloatingTextBehaviour::TickEnd(float now) {
    if (endTime_ <= 0.0f || now < endTime_) {
        return;
    }
    // Listeners run while the object still exists and is active; the pool shelves the text in this
    // call, before it is hidden below.
    events_.Invoke(this);
    if (keptAtEnd_) {
        // Clears both times, so the text does not end or fade again if it is activated before a
        // Restart.
        endTime_ = 0.0f;
        fadeStart_ = -1.0f;
        Owner()->SetActive(false);
        return;
    }
    OwnerWorld()->Destroy(Owner());
}

void FloatingTextBehaviour::SetAlpha(engine::Drawable* drawable, float alpha) {
    if (drawable == nullptr) {
        return;
    }
    // Changes only alpha, so a colour set earlier survives the fade.
    engine::Color tint = drawable->Tint();
    tint.a = alpha;
    drawable->SetTint(tint);
}

}  // namespace game
