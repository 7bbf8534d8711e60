/*
 * Builds a test picture out of plain shapes and two lines of text, with walking figures to show
 * that frames advance. Build sets up the camera, then adds ground, actors and captions to the
 * world it is given; no pointer to them is kept here. Sprites go through AddSprite, which derives
 * the draw order from the height, and callers that need another order set it on the drawable it
 * returns.
 */
#include "engine/app/TestCard.h"

#include <memory>
#include <string>

#include "engine/app/AppInfo.h"
#include "engine/render/OrthoCamera.h"
#include "engine/render/SpriteDrawable.h"
#include "engine/render/TextDrawable.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

// Lanes run downwards: lane 0 lies at y -0.5 and lane 7 at -4.
constexpr int kLanes = 8;
constexpr float kLaneTop = -0.5f;
constexpr float kLaneStep = 0.5f;

// Walks its node left and starts over at the right edge, so a glance shows frames running.
class WalkLeft : public Behaviour {
protected:
    void Tick() override {
        Vec3 p = Owner()->LocalPosition();
        // Scaling by the time delta keeps the walking speed the same whatever the step length.
        p.x -= 0.6f * OwnerWorld()->Time().Delta();
        // The walk turns back just short of the wall, whose right edge is at x -3.95: a body 0.7
        // wide reaches about -3.85 by then.
        if (p.x < -3.5f) {
            p.x = 8.5f;
        }
        Owner()->SetLocalPosition(p);
    }
};

std::shared_ptr<const ShapeSprite> Shape(Vec2 size, Color color, Vec2 pivot = {0.5f, 0.5f},
                                         ShapeSprite::Shape shape = ShapeSprite::Shape::RECTANGLE) {
    auto sprite = std::make_shared<ShapeSprite>();
    sprite->size = size;
    sprite->color = color;
    sprite->pivot = pivot;
    sprite->shape = shape;
    return sprite;
}

SpriteDrawable* AddSprite(World& world, const char* name, Vec3 at,
                          std::shared_ptr<const ShapeSprite> sprite, const char* layer,
                          SceneObject* parent = nullptr) {
    SceneObject* object = world.CreateObject(name, parent);
    // The position must be set before the draw order is worked out from it: y -1 gives 1000 and y
    // -4 gives 4000, so the lower one is in front. The order is computed once, which is enough for
    // the walkers because they move only in x.
    object->SetLocalPosition(at);
    auto* drawable = object->AddComponent<SpriteDrawable>();
    drawable->SetSprite(std::move(sprite));
    drawable->SetSortingLayer(layer);
    // Lower on the screen is nearer: it draws in front.
    drawable->SetSortingOrder(static_cast<int32_t>(object->WorldPosition().y * -1000.0f));
    return drawable;
}

void AddText(World& world, const std::string& text, Vec2 at, int size, Color color) {
    SceneObject* object = world.CreateObject("Text");
    object->SetLocalPosition({at.x, at.y, 0});
    auto* drawable = object->AddComponent<TextDrawable>();
    drawable->SetText(text);
    drawable->SetFontSize(size);
    drawable->SetTint(color);
    drawable->SetSortingLayer("Overlay");
}

void AddGround(World& world) {
    // By its own height the ground would get an order of about 2600 and cover the five upper
    // lanes, which have 500 to 2500.
    AddSprite(world, "Ground", {0, -2.6f, 0}, Shape({18, 5}, {0.36f, 0.42f, 0.26f}),
              "Background")
        ->SetSortingOrder(-1000000);  // under the lanes, whatever its height
    for (int lane = 0; lane < kLanes; ++lane) {
        const float y = kLaneTop - kLaneStep * static_cast<float>(lane);
        const float shade = lane % 2 == 0 ? 0.40f : 0.33f;
        AddSprite(world, "Lane", {1.5f, y, 0}, Shape({14, 0.46f}, {shade, shade + 0.08f, 0.25f}),
                  "Background");
    }
}

void AddActors(World& world) {
    for (int segment = 0; segment < 3; ++segment) {
        AddSprite(world, "Wall", {-4.2f, -1.0f - 1.2f * static_cast<float>(segment), 0},
                  Shape({0.5f, 1.0f}, {0.55f, 0.55f, 0.6f}, {0.5f, 0.0f}), "Actor");
    }
    // The shadow shares the Background layer with the lanes, and the high order keeps it on top of
    // them while the Actor layer stays separate.
    AddSprite(world, "HeroShadow", {-6.25f, -1.0f, 0},
              Shape({0.9f, 0.3f}, {0, 0, 0, 0.35f}, {0.5f, 0.5f}, ShapeSprite::Shape::ELLIPSE),
              "Background")
        ->SetSortingOrder(1000000);
    AddSprite(world, "Hero", {-6.25f, -1.0f, 0},
              Shape({0.6f, 1.2f}, {0.2f, 0.45f, 0.85f}, {0.5f, 0}), "Actor");
    for (int i = 0; i < 6; ++i) {
        // Steps of 3 around 8 lanes give 0, 3, 6, 1, 4 and 7, so no two zombies share a lane.
        const int lane = (i * 3) % kLanes;
        SceneObject* zombie = world.CreateObject("Zombie");
        // The zombie is placed before its body is added, because AddSprite reads the body's world
        // position, which comes from this parent.
        zombie->SetLocalPosition({2.0f + 1.1f * static_cast<float>(i),
                                  kLaneTop - kLaneStep * static_cast<float>(lane), 0});
        zombie->AddComponent<WalkLeft>();
        AddSprite(world, "Body", {},
                  Shape({0.7f, 1.1f}, {0.35f, 0.6f + 0.05f * i, 0.3f}, {0.5f, 0}), "Actor", zombie);
    }
}

}  // namespace

void TestCard::Build(World& world) {
    auto* camera = world.CreateObject("Camera")->AddComponent<OrthoCamera>();
    camera->SetHalfHeight(5.0f);
    camera->SetBackground({0.16f, 0.2f, 0.3f});
    AddGround(world);
    AddActors(world);
    AddText(world, "Eight Lanes", {0, 3.6f}, 80, Color::White());
    AddText(world, std::string("test picture - version ") + AppInfo::Version(), {0, 2.7f}, 32,
            {0.8f, 0.85f, 0.9f});
}

}  // namespace engine
