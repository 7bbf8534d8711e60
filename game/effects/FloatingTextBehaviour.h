#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/render/ShapeSprite.h"
#include "engine/render/SpriteDrawable.h"
#include "engine/render/TextDrawable.h"
#include "engine/object/Ref.h"
#include "engine/scene/SceneObject.h"
#include "game/core/BehaviourBase.h"
#include "game/core/BezierCurve2D.h"
#include "game/core/OneArgEvent.h"

namespace engine {
template <class T>
class FieldList;
}  // namespace engine

namespace game {

// A short-lived world-space text: damage and heal numbers. Made from a template with the
// children "Text", "TextShadow" and "Icon", it follows a Bezier curve relative to where it was
// placed, fades out from a given moment and destroys itself at the end of its life, telling
// its listeners just before. A text kept at its end (FloatingTextPool's) hides instead and can
// be shown again with Restart. Times are game time.
class FloatingTextBehaviour : public BehaviourBase {
public:
    static void DescribeFields(engine::FieldList<FloatingTextBehaviour>& f);

    static constexpr engine::Color DEFAULT_TEXT_COLOR = engine::Color::White();
    using Handler = OneArgEvent<FloatingTextBehaviour*>::Handler;

    // --- Creation
    // A copy of `tmpl` (the shared floating-text template when null) named `name` under
    // `parent`, showing `text`, with no curve, no fade and no end. Null when there is no
    // template or the copy is not a floating text.
    static FloatingTextBehaviour* Create(engine::SceneObject* tmpl, engine::SceneObject* parent,
                                         std::string name, std::string_view text);
    static FloatingTextBehaviour* Create(engine::SceneObject* parent, std::string name,
                                         std::string_view text);
    // The same, living `timeLife` seconds along `floatCurve` (none: standing still) and fading
    // to nothing over `fadeSpeed` seconds from `fadeStart` seconds after now.
    static FloatingTextBehaviour* Create(engine::SceneObject* tmpl, engine::SceneObject* parent,
                                         std::string name, std::string_view text, float timeLife,
                                         float fadeStart, float fadeSpeed,
                                         const BezierCurve2D* floatCurve);
    static FloatingTextBehaviour* Create(engine::SceneObject* parent, std::string name,
                                         std::string_view text, float timeLife, float fadeStart,
                                         float fadeSpeed, const BezierCurve2D* floatCurve);

    // Shows the text again from now with `text`, as the timed Create would make it: full
    // opacity, no delay, the new curve (none: standing still) and times.
    void Restart(std::string_view text, float timeLife, float fadeStart, float fadeSpeed,
                 const BezierCurve2D* floatCurve);
    // Makes room for a curve of `points` points, so that showing the text later on such a
    // curve takes no new storage.
    void ReserveCurve(size_t points) { floatCurve_.Reserve(points); }
    // A kept text hides at the end of its life, after telling its listeners, instead of being
    // destroyed.
    void SetKeptAtEnd(bool keep) { keptAtEnd_ = keep; }

    // --- Appearance
    // Width and height of the main text as drawn, in world units.
    engine::Vec2 Size() const;
    void SetTextColor(const engine::Color& color);
    // Font size of the text and its shadow.
    void SetTextSize(int size);
    void SetText(std::string_view text);
    // Sets the icon and lays it out again (validate).
    void SetIcon(std::shared_ptr<const engine::ShapeSprite> sprite);
    void SetIconColor(const engine::Color& color);
    bool DropShadow() const;
    void SetDropShadow(bool shadow);

    // --- Timing
    // Lives `seconds` from now.
    void SetTimeLife(float seconds);
    float EndTime() const { return endTime_; }
    float FadeStart() const { return fadeStart_; }
    // Hides text and shadow for `time` seconds and moves the end and the fade start as far.
    void Delay(float time);

    // Stretches the icon to a square as high as the text and puts it just left of the text;
    // hides it when it has no sprite.
    void validate();

    void AddEventHandler(Handler handler) { events_.AddListener(handler); }
    void RemoveEventHandler(Handler handler) { events_.RemoveListener(handler); }

    engine::TextDrawable* TextMesh() const { return textMesh_.Get(); }
    engine::TextDrawable* TextShadow() const { return textShadow_.Get(); }
    engine::SpriteDrawable* IconRenderer() const { return iconRdr_.Get(); }

protected:
    void Tick() override;

private:
    void Bind(std::string_view text);
    void SetTimes(float timeLife, float fadeStart, float fadeSpeed,
                  const BezierCurve2D* floatCurve);
    // True while the text waits out its delay, and in the frame it shows again.
    bool TickDelay(float delta);
    void TickMotion(float now);
    void TickFade(float now);
    void TickEnd(float now);
    float Now() const;
    static void SetAlpha(engine::Drawable* drawable, float alpha);

    OneArgEvent<FloatingTextBehaviour*> events_;
    engine::Ref<engine::TextDrawable> textMesh_;
    engine::Ref<engine::TextDrawable> rdrMesh_;  // the text draws itself: the same component
    engine::Ref<engine::SpriteDrawable> iconRdr_;
    engine::Ref<engine::TextDrawable> textShadow_;
    float timeLife_ = 0.0f;
    float endTime_ = 0.0f;
    float fadeStart_ = -1.0f;
    float fadeSpeed_ = 0.0f;
    // The curve keeps its points' storage while the text has none, for the next Restart.
    BezierCurve2D floatCurve_;
    bool hasCurve_ = false;
    float initialTime_ = 0.0f;
    float delayTime_ = 0.0f;
    engine::Vec2 prevValue_;
    bool hasShadow_ = false;
    bool keptAtEnd_ = false;
    // The template's opacities, given back on Restart after a fade took them.
    float textAlpha_ = 1.0f;
    float shadowAlpha_ = 1.0f;
    float iconAlpha_ = 1.0f;
};

}  // namespace game
