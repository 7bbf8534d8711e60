#include <gtest/gtest.h>

#include <vector>

#include "engine/render/DrawList.h"

namespace {

using engine::DrawList;
using engine::DrawVertex;
using engine::PackedColor;

// Appends one triangle item whose three vertices all sit at x = `x`.
void AddTriangleAt(DrawList& list, float x) {
    list.BeginTriangles(nullptr, {});
    DrawVertex* v = list.AppendVertices(3);
    for (int i = 0; i < 3; ++i) {
        v[i] = {{x, static_cast<float>(i)}, PackedColor(engine::Color::White())};
    }
    uint32_t* indices = list.AppendIndices(3);
    indices[0] = 0;
    indices[1] = 1;
    indices[2] = 2;
    list.EndTriangles();
}

std::vector<float> Xs(const DrawList& list) {
    std::vector<float> xs;
    for (const DrawVertex& v : list.Vertices()) {
        xs.push_back(v.position.x);
    }
    return xs;
}

// A copy shares the copied list's buffers; each case writes to one side afterwards and checks
// the other never sees it.
TEST(DrawListCopyTest, ACopyKeepsItsFrameWhateverEitherSideWritesAfterwards) {
    struct Case {
        const char* what;
        bool clearSource;   // rebuild the source from scratch, as the next frame does
        bool writeToCopy;   // append to the copy instead of the source
    };
    const Case cases[] = {
        {"source rebuilt", true, false},
        {"source appended to", false, false},
        {"copy appended to", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DrawList source;
        AddTriangleAt(source, 1.0f);
        DrawList copy = source;
        DrawList& written = c.writeToCopy ? copy : source;
        const DrawList& kept = c.writeToCopy ? source : copy;
        if (c.clearSource) {
            written.Clear();
        }
        AddTriangleAt(written, 2.0f);

        EXPECT_EQ(Xs(kept), (std::vector<float>{1, 1, 1}));
        EXPECT_EQ(kept.Indices().size(), 3u);
        const std::vector<float> expected =
            c.clearSource ? std::vector<float>{2, 2, 2} : std::vector<float>{1, 1, 1, 2, 2, 2};
        EXPECT_EQ(Xs(written), expected);
        EXPECT_EQ(written.Indices().size(), expected.size());
    }
}

// A backend keeps a copy of each frame's list: after the first frames the list and the copy
// take turns with two pairs of buffers, so no frame makes new ones.
TEST(DrawListCopyTest, ACopyTakenEveryFrameSettlesOnTwoBufferPairs) {
    DrawList frame;
    DrawList kept;
    std::vector<const DrawVertex*> storage;
    for (int i = 0; i < 6; ++i) {
        frame.Clear();
        AddTriangleAt(frame, static_cast<float>(i));
        kept = frame;
        storage.push_back(frame.Vertices().data());
        EXPECT_EQ(Xs(kept), (std::vector<float>(3, static_cast<float>(i))));
    }
    for (size_t i = 3; i < storage.size(); ++i) {
        EXPECT_EQ(storage[i], storage[i - 2]) << "frame " << i;
        EXPECT_NE(storage[i], storage[i - 1]) << "frame " << i;
    }
}

}  // namespace
