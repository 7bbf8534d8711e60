#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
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

// Adds the keys to a list in turn, sorts it, and checks the items come out as a stable sort on
// a plain comparison of the fields puts them (each item told by its colour).
void ExpectSortedAsAStableComparisonSort(const std::vector<engine::DrawSortKey>& keys) {
    DrawList list;
    for (size_t i = 0; i < keys.size(); ++i) {
        list.AddText(nullptr, keys[i], {}, engine::Color(static_cast<float>(i), 0, 0, 1));
    }
    list.Sort();

    std::vector<size_t> expected(keys.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        expected[i] = i;
    }
    std::stable_sort(expected.begin(), expected.end(), [&](size_t ia, size_t ib) {
        const engine::DrawSortKey& a = keys[ia];
        const engine::DrawSortKey& b = keys[ib];
        if (a.layerRank != b.layerRank) {
            return a.layerRank < b.layerRank;
        }
        if (a.order != b.order) {
            return a.order < b.order;
        }
        if (a.depth != b.depth) {
            return a.depth > b.depth;
        }
        return a.serial < b.serial;
    });
    ASSERT_EQ(list.Size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        ASSERT_EQ(list.At(i).color.r, static_cast<float>(expected[i])) << "item " << i;
    }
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

// The list orders items by layer and order, then depth (farther first), then serial; items
// whose keys are equal in every field come out in the order they were added. Keys with
// negative depths, minus zero (equal to zero, so the serial decides), serials beyond 32 bits
// and the extreme orders, in a scrambled order, must come out as a stable sort on a plain
// comparison of the fields puts them: in lists short enough for a comparison sort and long
// enough for the radix sort, with and without repeated keys.
TEST(DrawListSortTest, ItemsComeOutInKeyOrderAndEqualKeysInTheOrderAdded) {
    struct Case {
        const char* what;
        uint64_t serialBase;
        size_t copies;   // each key is added this many times over
        size_t repeats;  // the key pattern is repeated with other serials this many times
    };
    const Case cases[] = {
        {"short list, small serials", 1, 1, 1},
        {"short list, serials beyond 32 bits", (uint64_t{1} << 32) - 3, 1, 1},
        {"short list, repeated keys", 1, 2, 1},
        {"long list, small serials", 1, 1, 40},
        {"long list, serials beyond 32 bits", (uint64_t{1} << 32) - 300, 1, 40},
        {"long list, repeated keys", 5, 3, 20},
    };
    const float depths[] = {3.5f, -0.0f, 0.0f, -2.0f, 1e-30f, -1e-30f, 3.5f, -7.25f, 0.0f};
    const int32_t orders[] = {2, -3, INT32_MIN, INT32_MAX};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<engine::DrawSortKey> keys;
        for (size_t r = 0; r < c.repeats; ++r) {
            for (int layer = 2; layer >= 0; --layer) {
                for (int32_t order : orders) {
                    for (float depth : depths) {
                        // Serials run against the depths, so ties in depth are decided by them.
                        const uint64_t serial = c.serialBase + (keys.size() * 7919) % 10007;
                        for (size_t k = 0; k < c.copies; ++k) {
                            keys.push_back({layer, order, serial, depth});
                        }
                    }
                }
            }
        }
        ExpectSortedAsAStableComparisonSort(keys);
    }
}

// Random lists of every length around the switch between the two sorts, keys drawn from small
// pools so that layers, orders and depths tie often: each must come out as a stable comparison
// sort on the fields puts it. With unique serials (all the render system ever gives) that is
// the one order a correct sort can give; with serials drawn from a few, whole keys repeat and
// the items keep the order they were added in.
TEST(DrawListSortTest, RandomListsComeOutAsAStableComparisonSortPutsThem) {
    struct Case {
        const char* what;
        uint64_t serialBase;
        uint64_t serialPool;  // 0: every item gets a serial of its own
    };
    const Case cases[] = {
        {"unique small serials", 1, 0},
        {"unique serials beyond 32 bits", uint64_t{1} << 40, 0},
        {"unique serials across the 32-bit edge", (uint64_t{1} << 32) - 100, 0},
        {"repeated keys", 1, 4},
    };
    const size_t lengths[] = {2, 17, 255, 256, 257, 1000, 14050};
    const float depths[] = {0.0f,
                            -0.0f,
                            1.5f,
                            -1.5f,
                            1e-40f,
                            -1e-40f,
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::max()};
    const int32_t orders[] = {0, 1, -1, INT32_MIN, INT32_MAX};
    std::mt19937_64 random(20261226);
    for (const Case& c : cases) {
        for (size_t length : lengths) {
            SCOPED_TRACE(std::string(c.what) + ", " + std::to_string(length) + " items");
            std::vector<uint64_t> serials(length);
            for (size_t i = 0; i < length; ++i) {
                serials[i] = c.serialBase + (c.serialPool == 0 ? i : random() % c.serialPool);
            }
            std::shuffle(serials.begin(), serials.end(), random);
            std::vector<engine::DrawSortKey> keys;
            for (size_t i = 0; i < length; ++i) {
                // Every other depth is a fresh one, so depths also differ in their low bytes.
                const float depth = random() % 2 == 0
                                        ? depths[random() % std::size(depths)]
                                        : std::uniform_real_distribution<float>(-50, 50)(random);
                keys.push_back({static_cast<int32_t>(random() % 3),
                                orders[random() % std::size(orders)], serials[i], depth});
            }
            ExpectSortedAsAStableComparisonSort(keys);
        }
    }
}

}  // namespace
