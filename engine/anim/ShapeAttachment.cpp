/*
 * Turns an attachment definition into indexed triangles in the bone's frame, or into a bare point.
 * Build checks the shape's values, lets one of the Add methods fill vertices_ and indices_ around
 * the shape's own origin, and finally has PlaceVertices bake in the offset and rotation. Polygons
 * take the longest path: the outline is checked, put in counter-clockwise order, and cut into
 * triangles one ear at a time. The helpers for this rely on that order, because they read
 * convexity and containment from the sign of Cross.
 */
#include "engine/anim/ShapeAttachment.h"

#include <cmath>
#include <numbers>

#include "engine/math/Affine2.h"

namespace engine {

namespace {

constexpr int kMinSegments = 3;
constexpr int kMaxSegments = 128;
constexpr size_t kMaxPolygonPoints = 1024;

// Twice the signed area of the triangle o, a, b: positive when the three turn counter-clockwise, 0
// when they lie on one line. For (0,0), (1,0), (0,1) it is 1.
float Cross(Vec2 o, Vec2 a, Vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Positive for a counter-clockwise outline and negative for a clockwise one; AddPolygon picks the
// ring's direction by this sign.
float SignedArea(const std::vector<Vec2>& points) {
    float twice = 0.0f;
    for (size_t i = 0; i < points.size(); ++i) {
        const Vec2& p = points[i];
        const Vec2& q = points[(i + 1) % points.size()];
        twice += p.x * q.y - q.x * p.y;
    }
    return twice * 0.5f;
}

// Holds only for a, b, c in counter-clockwise order. Points on an edge count as inside.
bool InsideTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return Cross(a, b, p) >= 0.0f && Cross(b, c, p) >= 0.0f && Cross(c, a, p) >= 0.0f;
}

// Whether corner `at` of the counter-clockwise outline `ring` can be cut off as a triangle:
// it is convex and no other remaining corner lies in (or on) that triangle.
bool IsEar(const std::vector<Vec2>& points, const std::vector<uint16_t>& ring, size_t at) {
    const size_t n = ring.size();
    const Vec2 a = points[ring[(at + n - 1) % n]];
    const Vec2 b = points[ring[at]];
    const Vec2 c = points[ring[(at + 1) % n]];
    if (Cross(a, b, c) <= 0.0f) {
        return false;
    }
    for (size_t i = 0; i < n; ++i) {
        if (i == at || i == (at + 1) % n || i == (at + n - 1) % n) {
            continue;
        }
        const Vec2 p = points[ring[i]];
        // Corners are compared by position, not index, so an outline that touches itself at a
        // corner does not block an ear there with its second copy of that corner.
        if (p != a && p != b && p != c && InsideTriangle(p, a, b, c)) {
            return false;
        }
    }
    return true;
}

bool SegmentsCross(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    const float d1 = Cross(c, d, a);
    const float d2 = Cross(c, d, b);
    const float d3 = Cross(a, b, c);
    const float d4 = Cross(a, b, d);
    // The comparisons are strict, so segments that merely touch or lie along one another do not
    // count as crossing.
    return ((d1 > 0.0f && d2 < 0.0f) || (d1 < 0.0f && d2 > 0.0f)) &&
           ((d3 > 0.0f && d4 < 0.0f) || (d3 < 0.0f && d4 > 0.0f));
}

// True when two edges that do not share a corner cross each other.
bool OutlineCrossesItself(const std::vector<Vec2>& points) {
    const size_t n = points.size();
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = i + 2; j < n; ++j) {
            // The first and the last edge share corner 0, so they are neighbours although their
            // indices are far apart.
            if (i == 0 && j == n - 1) {
                continue;
            }
            if (SegmentsCross(points[i], points[(i + 1) % n], points[j], points[(j + 1) % n])) {
                return true;
            }
        }
    }
    return false;
}

// Drops corners that lie on the line through their neighbours: they add no area and would
// never be cut off as ears.
void DropStraightCorners(const std::vector<Vec2>& points, std::vector<uint16_t>& ring) {
    for (size_t i = 0; ring.size() > 3 && i < ring.size();) {
        const size_t n = ring.size();
        if (Cross(points[ring[(i + n - 1) % n]], points[ring[i]], points[ring[(i + 1) % n]]) ==
            0.0f) {
            // `i` stays put, because the next corner has just moved into this position.
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

}  // namespace

bool ShapeAttachment::Build(const SkeletonDef::AttachmentDef& def, ShapeAttachment& out,
                            std::string& key, std::string& error) {
    using Shape = SkeletonDef::Shape;
    // Starting afresh drops triangles from an earlier use of `out`. After a failure `out` may be
    // partly filled and must not be used.
    out = ShapeAttachment{};
    out.color_ = def.color;
    out.position_ = def.offset;
    out.rotation_ = def.rotation;
    switch (def.shape) {
        case Shape::POINT:
            out.isPoint_ = true;
            return true;
        case Shape::RECTANGLE:
            // Written as a negated comparison so that NaN is refused as well; the radius and width
            // checks do the same.
            if (!(def.size.x > 0.0f && def.size.y > 0.0f)) {
                key = "size";
                error = "width and height must be greater than 0";
                return false;
            }
            out.AddRectangle(def.size);
            break;
        case Shape::CIRCLE:
            if (!(def.radius > 0.0f)) {
                key = "radius";
                error = "must be greater than 0";
                return false;
            }
            if (def.segments < kMinSegments || def.segments > kMaxSegments) {
                key = "segments";
                error = "must be from 3 to 128";
                return false;
            }
            out.AddCircle(def.radius, def.segments);
            break;
        case Shape::LINE:
            if (!(def.width > 0.0f)) {
                key = "width";
                error = "must be greater than 0";
                return false;
            }
            if (def.from == def.to) {
                key = "to";
                error = "a line needs two different end points";
                return false;
            }
            out.AddLine(def.from, def.to, def.width);
            break;
        case Shape::POLYGON:
            if (!out.AddPolygon(def.points, error)) {
                key = "points";
                return false;
            }
            break;
    }
    // Points have returned already, so their offset and rotation stay separate values instead of
    // being baked into vertices.
    out.PlaceVertices();
    return true;
}

void ShapeAttachment::AddRectangle(Vec2 size) {
    const Vec2 h = size * 0.5f;
    // A size of (4, 2) gives the corners (-2,-1), (2,-1), (2,1), (-2,1), and the two triangles
    // share the diagonal from corner 0 to corner 2.
    vertices_ = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
    indices_ = {0, 1, 2, 0, 2, 3};
}

void ShapeAttachment::AddCircle(float radius, int segments) {
    vertices_.push_back({0.0f, 0.0f});
    const float step = 2.0f * std::numbers::pi_v<float> / static_cast<float>(segments);
    for (int i = 0; i < segments; ++i) {
        const float angle = step * static_cast<float>(i);
        vertices_.push_back({radius * std::cos(angle), radius * std::sin(angle)});
    }
    // Vertex 0 is the centre and the rim starts at 1. The modulo closes the fan: with 4 segments
    // the triangles are 0 1 2, 0 2 3, 0 3 4 and 0 4 1.
    for (int i = 0; i < segments; ++i) {
        indices_.push_back(0);
        indices_.push_back(static_cast<uint16_t>(1 + i));
        indices_.push_back(static_cast<uint16_t>(1 + (i + 1) % segments));
    }
}

void ShapeAttachment::AddLine(Vec2 from, Vec2 to, float width) {
    const Vec2 along = (to - from).Normalized();
    // Normalized needs a direction, which is why Build refuses equal end points. From (0,0) to
    // (10,0) with width 2, `side` is (0,1) and the corners are (0,-1), (10,-1), (10,1), (0,1).
    const Vec2 side = Vec2{-along.y, along.x} * (width * 0.5f);
    vertices_ = {from - side, to - side, to + side, from + side};
    indices_ = {0, 1, 2, 0, 2, 3};
}

// Ear clipping: fine for the few dozen corners an authored outline has.
bool ShapeAttachment::AddPolygon(const std::vector<Vec2>& points, std::string& error) {
    if (points.size() < 3) {
        error = "a polygon needs at least 3 points";
        return false;
    }
    if (points.size() > kMaxPolygonPoints) {
        error = "a polygon may have at most 1024 points";
        return false;
    }
    if (OutlineCrossesItself(points)) {
        error = "the polygon's outline crosses itself";
        return false;
    }
    const float area = SignedArea(points);
    if (std::fabs(area) < 1e-9f) {
        error = "the polygon has no area";
        return false;
    }
    vertices_ = points;
    std::vector<uint16_t> ring;
    // A clockwise outline is walked backwards, leaving the vertices where they are. For the
    // clockwise square (0,0), (0,1), (1,1), (1,0) the ring is 3 2 1 0; its first ear gives the
    // triangle 0 3 2, and 2 1 0 remains.
    for (size_t i = 0; i < points.size(); ++i) {
        ring.push_back(static_cast<uint16_t>(area > 0.0f ? i : points.size() - 1 - i));
    }
    DropStraightCorners(vertices_, ring);
    while (ring.size() > 3) {
        size_t ear = 0;
        while (ear < ring.size() && !IsEar(vertices_, ring, ear)) {
            ++ear;
        }
        // Each pass must remove a corner or the loop would never end, so finding no ear is
        // reported as an error.
        if (ear == ring.size()) {
            error = "the polygon cannot be cut into triangles";
            return false;
        }
        const size_t n = ring.size();
        indices_.insert(indices_.end(), {ring[(ear + n - 1) % n], ring[ear], ring[(ear + 1) % n]});
        ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(ear));
        DropStraightCorners(vertices_, ring);
    }
    indices_.insert(indices_.end(), ring.begin(), ring.end());
    return true;
}

void ShapeAttachment::PlaceVertices() {
    const Affine2 local = Affine2::FromPlacement(position_, rotation_, {1.0f, 1.0f});
    for (Vec2& v : vertices_) {
        v = local.Apply(v);
    }
}

}  // namespace engine
