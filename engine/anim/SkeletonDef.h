#pragma once

#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vec2.h"

namespace engine {

// Everything needed to create a SkeletonModel, as plain values with defaults. The loader fills
// one from a skeleton file; tools and tests may fill one in code. Its lists mirror the file's
// arrays, so a problem found while creating the model is reported with the file's JSON pointer.
struct SkeletonDef {
    struct BoneDef {
        std::string name;
        std::string parent;  // empty: a root bone, placed at the skeleton's origin
        Vec2 position;
        float rotation = 0.0f;  // degrees, counter-clockwise
        Vec2 scale{1.0f, 1.0f};
        float length = 0.0f;
    };

    struct SlotDef {
        std::string name;
        std::string bone;
        std::string attachment;  // shown in the setup pose; empty: nothing
        Color color;
    };

    enum class Shape { RECTANGLE, CIRCLE, POLYGON, LINE, POINT };

    // One attachment of a skin. Shapes are drawn in the bone's frame after the local offset
    // and rotation; a point only marks a placement (muzzles, hit spots).
    struct AttachmentDef {
        std::string slot;
        std::string name;
        Shape shape = Shape::RECTANGLE;
        Color color;
        Vec2 offset;
        float rotation = 0.0f;
        Vec2 size;                 // rectangle: width and height, centred on the offset
        float radius = 0.0f;       // circle
        int segments = 16;         // circle
        std::vector<Vec2> points;  // polygon, a simple outline in either winding
        Vec2 from;                 // line
        Vec2 to;                   // line
        float width = 0.0f;        // line
    };

    struct SkinDef {
        std::string name;
        std::vector<AttachmentDef> attachments;
    };

    enum class Property { ROTATION, POSITION, SCALE, ATTACHMENT, COLOR };

    // One key of a channel. Rotation uses value.x; position and scale use value; colour uses
    // color; attachment uses attachment (empty: hide).
    struct KeyDef {
        float time = 0.0f;
        Vec2 value;
        Color color;
        std::string attachment;
    };

    // The keys of one property of one bone or one slot (exactly one of the two is named).
    struct ChannelDef {
        std::string bone;
        std::string slot;
        Property property = Property::ROTATION;
        bool stepped = false;
        std::vector<KeyDef> keys;
    };

    // A named cue at a time of an animation, with an optional payload.
    struct CueDef {
        std::string name;
        float time = 0.0f;
        int intValue = 0;
        float floatValue = 0.0f;
        std::string stringValue;
    };

    struct AnimationDef {
        std::string name;
        float duration = 0.0f;
        std::vector<ChannelDef> channels;
        std::vector<CueDef> cues;
    };

    std::string name;  // for messages; the loader uses the file's stem
    std::vector<BoneDef> bones;
    std::vector<SlotDef> slots;  // in draw order, back to front
    std::vector<SkinDef> skins;
    std::vector<AnimationDef> animations;
};

}  // namespace engine
