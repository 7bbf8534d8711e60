#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/SkeletonDef.h"
#include "engine/math/Color.h"
#include "engine/math/Vec2.h"

namespace engine {

// An attachment as the runtime keeps it: a shape already turned into triangles in its bone's
// frame (offset and rotation applied), or a named point with its own rotation.
class ShapeAttachment {
public:
    // Builds the attachment of `def`. On a bad shape, returns false with the reason in `error`
    // and the JSON key it concerns in `key` (for example "radius").
    static bool Build(const SkeletonDef::AttachmentDef& def, ShapeAttachment& out, std::string& key,
                      std::string& error);

    bool IsPoint() const { return isPoint_; }
    const Color& Tint() const { return color_; }
    // Triangles in the bone's frame; empty for a point.
    const std::vector<Vec2>& Vertices() const { return vertices_; }
    const std::vector<uint16_t>& Indices() const { return indices_; }
    // A point's placement in the bone's frame (a shape's offset and rotation otherwise).
    Vec2 Position() const { return position_; }
    float Rotation() const { return rotation_; }

private:
    void AddRectangle(Vec2 size);
    void AddCircle(float radius, int segments);
    void AddLine(Vec2 from, Vec2 to, float width);
    bool AddPolygon(const std::vector<Vec2>& points, std::string& error);
    void PlaceVertices();

    std::vector<Vec2> vertices_;
    std::vector<uint16_t> indices_;
    Color color_;
    Vec2 position_;
    float rotation_ = 0.0f;
    bool isPoint_ = false;
};

}  // namespace engine
