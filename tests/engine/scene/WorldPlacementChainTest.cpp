#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/math/Affine3.h"
#include "engine/scene/World.h"

using engine::Affine3;
using engine::SceneObject;
using engine::Vec3;
using engine::World;

namespace {

// The world map composed afresh from the root down out of nothing but the local values, with
// the same operations in the same order as the cache: every reader must give exactly this.
Affine3 PlainWorldMap(const SceneObject* node) {
    if (node->Parent() == nullptr) {
        return Affine3::FromPlacement(node->LocalPosition(), node->LocalRotation(), node->LocalScale());
    }
    return PlainWorldMap(node->Parent())
        .Then(node->LocalPosition(), node->LocalRotation(), node->LocalScale());
}

void ExpectSameBits(const Vec3& actual, const Vec3& expected, const char* what) {
    SCOPED_TRACE(what);
    EXPECT_EQ(std::bit_cast<uint32_t>(actual.x), std::bit_cast<uint32_t>(expected.x));
    EXPECT_EQ(std::bit_cast<uint32_t>(actual.y), std::bit_cast<uint32_t>(expected.y));
    EXPECT_EQ(std::bit_cast<uint32_t>(actual.z), std::bit_cast<uint32_t>(expected.z));
}

void ExpectPlainPlacement(const SceneObject* node) {
    SCOPED_TRACE(node->Name());
    const Affine3 plain = PlainWorldMap(node);
    const Vec3 probe{0.6f, -1.3f, 0.2f};
    ExpectSameBits(node->WorldPosition(), plain.origin, "world position");
    ExpectSameBits(node->LocalToWorld(probe), plain.Apply(probe), "local to world");
    const engine::Affine2 map = node->PlaneMap();
    const engine::Vec2 o = plain.origin.XY();
    const engine::Vec2 axisX = (o + plain.axisX.XY()) - o;
    const engine::Vec2 axisY = (o + plain.axisY.XY()) - o;
    ExpectSameBits({map.origin.x, map.origin.y, 0}, {o.x, o.y, 0}, "plane origin");
    ExpectSameBits({map.axisX.x, map.axisX.y, 0}, {axisX.x, axisX.y, 0}, "plane x axis");
    ExpectSameBits({map.axisY.x, map.axisY.y, 0}, {axisY.x, axisY.y, 0}, "plane y axis");
}

// Records, in order, which watched node heard of a change; can run one change of its own the
// first time it hears, as a collider's or an animator's hook may.
struct Listener : engine::Component {
    std::vector<std::string>* heard = nullptr;
    std::function<void()> onceHeard;
    void OnPlacementChanged() override {
        heard->push_back(Owner()->Name());
        if (onceHeard) {
            auto run = std::move(onceHeard);
            onceHeard = nullptr;
            run();
        }
    }
};

// A chain n0 > n1 > ... of the given depth, each node placed, turned and scaled differently, a
// side branch under n0 with a child of its own, and a second root to move nodes under.
struct Chain {
    World world;
    std::vector<SceneObject*> nodes;
    SceneObject* side = nullptr;
    SceneObject* sideChild = nullptr;
    SceneObject* other = nullptr;
    std::vector<Listener*> listeners;
    std::vector<std::string> heard;

    Chain(int depth, unsigned watchedMask) {
        SceneObject* parent = nullptr;
        for (int i = 0; i < depth; ++i) {
            SceneObject* node = world.CreateObject("n" + std::to_string(i), parent);
            node->SetLocalPosition({0.5f + i, -0.25f * i, 0.1f});
            node->SetLocalEulerAngles({0, 0, 17.0f * (i + 1)});
            node->SetLocalScale({1.0f + 0.1f * i, i == 1 ? -1.0f : 0.9f, 1});
            nodes.push_back(node);
            parent = node;
        }
        side = world.CreateObject("side", nodes[0]);
        side->SetLocalPosition({0, 2, 0});
        sideChild = world.CreateObject("sideChild", side);
        sideChild->SetLocalEulerAngles({0, 0, -33});
        other = world.CreateObject("other");
        other->SetLocalPosition({-4, 1, 0});
        other->SetLocalScale({2, 0.5f, 1});
        for (int i = 0; i < depth; ++i) {
            if ((watchedMask & (1u << i)) != 0) {
                auto* listener = nodes[i]->AddComponent<Listener>();
                listener->heard = &heard;
                nodes[i]->WatchPlacement(*listener);
                listeners.push_back(listener);
            }
        }
    }

    std::vector<SceneObject*> All() const {
        std::vector<SceneObject*> all = nodes;
        all.insert(all.end(), {side, sideChild, other});
        return all;
    }
    SceneObject* Leaf() const { return nodes.back(); }
};

enum class ReadBefore { Nothing, Everything, LeafOnly };

struct Case {
    const char* name;
    int depth;
    unsigned watchedMask;
    std::function<void(Chain&)> change;
};

void CheckEveryReader(const Case& c, ReadBefore readBefore, int rounds) {
    Chain chain(c.depth, c.watchedMask);
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        if (readBefore == ReadBefore::Everything) {
            for (const SceneObject* node : chain.All()) {
                node->WorldPosition();
            }
        } else if (readBefore == ReadBefore::LeafOnly) {
            chain.Leaf()->WorldPosition();
        }
        c.change(chain);
        for (const SceneObject* node : chain.All()) {
            ExpectPlainPlacement(node);
        }
    }
}

}  // namespace

// Chains one to four deep, watched and unwatched at different levels, changed at different
// levels, reparented, and changed from inside a watcher's hook; read before the change in
// three ways and then changed again (a second round), every reader must match a plain
// composition from the local values bit for bit.
TEST(WorldPlacementChain, EveryReaderMatchesAPlainCompositionAfterEveryChange) {
    // clang-format off
    const Case cases[] = {
        {"lone root moves", 1, 0b0, [](Chain& c) { c.nodes[0]->SetLocalPosition({2, 3, 0}); }},
        {"watched lone root turns", 1, 0b1, [](Chain& c) { c.nodes[0]->SetLocalEulerAngles({0, 0, 80}); }},
        {"root of an unwatched pair moves", 2, 0b00, [](Chain& c) { c.nodes[0]->SetLocalPosition({1, -1, 0}); }},
        {"root of a pair with a watched child moves", 2, 0b10, [](Chain& c) { c.nodes[0]->SetLocalPosition({1, -1, 0}); }},
        {"child of a watched pair scales", 2, 0b11, [](Chain& c) { c.nodes[1]->SetLocalScale({3, 1, 1}); }},
        {"root of an unwatched chain of three turns", 3, 0b000, [](Chain& c) { c.nodes[0]->SetLocalEulerAngles({0, 0, -20}); }},
        {"middle of three, leaf watched, moves", 3, 0b100, [](Chain& c) { c.nodes[1]->SetLocalPosition({0, 4, 0}); }},
        {"root of four, only the middle watched, moves", 4, 0b0010, [](Chain& c) { c.nodes[0]->SetLocalPosition({5, 5, 0}); }},
        {"root of four, leaf watched, mirrors", 4, 0b1000, [](Chain& c) { c.nodes[0]->SetLocalScale({-1, 1, 1}); }},
        {"third of four, unwatched, moves twice", 4, 0b0000, [](Chain& c) {
            c.nodes[2]->SetLocalPosition({1, 0, 0});
            c.nodes[2]->SetLocalPosition({1, 2, 0});
        }},
        {"every level of four moves, root last", 4, 0b1010, [](Chain& c) {
            for (int i = 3; i >= 0; --i) {
                c.nodes[i]->SetLocalPosition({0.3f * i, 1, 0});
            }
        }},
        {"world position of a leaf under a moved root", 3, 0b000, [](Chain& c) {
            c.nodes[0]->SetLocalPosition({-2, 0, 0});
            c.Leaf()->SetWorldPosition({1, 1, 0});
        }},
        {"leaf moves under the other root, keeping world", 3, 0b100, [](Chain& c) {
            c.nodes[0]->SetLocalPosition({2, 0, 0});
            c.Leaf()->SetParent(c.Leaf()->Parent() == c.other ? c.nodes[1] : c.other, true);
        }},
        {"middle moves under the side child, keeping local", 3, 0b000, [](Chain& c) {
            c.side->SetLocalPosition({0, -3, 0});
            c.nodes[1]->SetParent(c.nodes[1]->Parent() == c.sideChild ? c.nodes[0] : c.sideChild, false);
        }},
        {"unwatched chain put under a moved root, then the root moves", 3, 0b000, [](Chain& c) {
            c.other->SetLocalPosition({1, 7, 0});
            c.nodes[1]->SetParent(c.nodes[1]->Parent() == c.other ? c.nodes[0] : c.other, false);
            c.other->SetLocalEulerAngles({0, 0, 45});
        }},
        {"watched chain made a root", 4, 0b0100, [](Chain& c) {
            c.nodes[2]->SetParent(c.nodes[2]->Parent() == nullptr ? c.nodes[1] : nullptr, true);
        }},
        {"a watcher starts watching a stale node", 3, 0b000, [](Chain& c) {
            c.nodes[0]->SetLocalPosition({3, 3, 0});
            c.Leaf()->WatchPlacement();
            c.nodes[0]->SetLocalPosition({4, 3, 0});
        }},
        {"the leaf's hook moves the root again", 3, 0b100, [](Chain& c) {
            c.listeners[0]->onceHeard = [&c] { c.nodes[0]->SetLocalPosition({-1, -1, 0}); };
            c.nodes[0]->SetLocalPosition({1, 1, 0});
        }},
        {"the middle's hook moves an unwatched side branch", 3, 0b010, [](Chain& c) {
            c.listeners[0]->onceHeard = [&c] { c.side->SetLocalScale({0.5f, 2, 1}); };
            c.nodes[0]->SetLocalEulerAngles({0, 0, 5});
        }},
        {"the middle's hook reparents the leaf", 3, 0b110, [](Chain& c) {
            c.listeners[0]->onceHeard = [&c] {
                c.Leaf()->SetParent(c.Leaf()->Parent() == c.side ? c.nodes[1] : c.side, false);
            };
            c.nodes[0]->SetLocalPosition({0, 0, 2});
        }},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const ReadBefore read : {ReadBefore::Nothing, ReadBefore::Everything, ReadBefore::LeafOnly}) {
            SCOPED_TRACE(static_cast<int>(read));
            CheckEveryReader(c, read, 2);
        }
    }
}

// A move reaches exactly the watchers at and below the moved node, once each, parents before
// children and siblings in child order, however deep the chain and whichever nodes were read.
TEST(WorldPlacementChain, AMoveIsHeardOnceByEachWatcherBelowInTreeOrder) {
    Chain chain(4, 0b1101);
    SceneObject* sideWatched = chain.world.CreateObject("sideWatched", chain.nodes[0]);
    auto* sideListener = sideWatched->AddComponent<Listener>();
    sideListener->heard = &chain.heard;
    sideWatched->WatchPlacement();
    struct Move {
        int level;
        std::vector<std::string> heard;
    };
    const Move moves[] = {
        {0, {"n0", "n2", "n3", "sideWatched"}},
        {1, {"n2", "n3"}},
        {2, {"n2", "n3"}},
        {3, {"n3"}},
    };
    for (const bool readFirst : {false, true}) {
        for (const Move& move : moves) {
            SCOPED_TRACE(move.level);
            if (readFirst) {
                chain.Leaf()->WorldPosition();
            }
            chain.heard.clear();
            const Vec3 was = chain.nodes[move.level]->LocalPosition();
            chain.nodes[move.level]->SetLocalPosition(was + Vec3{0.5f, 0, 0});
            EXPECT_EQ(chain.heard, move.heard);
            ExpectPlainPlacement(chain.Leaf());
        }
    }
}

// A parent recomputed so often that its small stamp comes round to the value an unread child
// last saw: the child must still find its map stale.
TEST(WorldPlacementChain, AStampComingRoundAgainDoesNotPassForCurrent) {
    for (const bool watched : {false, true}) {
        SCOPED_TRACE(watched ? "watched root" : "unwatched root");
        Chain chain(3, watched ? 0b001 : 0b000);
        SceneObject* root = chain.nodes[0];
        chain.Leaf()->WorldPosition();
        for (int i = 1; i < 65536; ++i) {
            root->SetLocalPosition({static_cast<float>(i % 7), 0, 0});
            root->WorldPosition();
        }
        root->SetLocalPosition({0.25f, 0, 0});
        root->WorldPosition();
        for (const SceneObject* node : chain.All()) {
            ExpectPlainPlacement(node);
        }
    }
}

namespace {

// Counts what its node heard; the random walk below checks no change goes unheard.
struct Counter : engine::Component {
    int heard = 0;
    void OnPlacementChanged() override { ++heard; }
};

bool SameMap(const Affine3& a, const Affine3& b) {
    const Vec3 parts[][2] = {{a.origin, b.origin}, {a.axisX, b.axisX}, {a.axisY, b.axisY}, {a.axisZ, b.axisZ}};
    for (const auto& pair : parts) {
        if (std::bit_cast<uint32_t>(pair[0].x) != std::bit_cast<uint32_t>(pair[1].x) ||
            std::bit_cast<uint32_t>(pair[0].y) != std::bit_cast<uint32_t>(pair[1].y) ||
            std::bit_cast<uint32_t>(pair[0].z) != std::bit_cast<uint32_t>(pair[1].z)) {
            return false;
        }
    }
    return true;
}

// A small forest changed at random, the way a battle mixes its changes: moves, turns and
// mirrorings at any depth, world-space placements, reparenting with and without keeping the
// world placement, new watchers, new nodes, destroyed subtrees and reads of random nodes in
// between. Deep unwatched chains under watched nodes and several ancestors moving before a
// read are the usual state here rather than a chosen case.
struct RandomForest {
    World world;
    std::vector<SceneObject*> nodes;
    std::vector<Counter*> counters;
    std::mt19937 rng{20261226u};

    explicit RandomForest(int count) {
        for (int i = 0; i < count; ++i) {
            SceneObject* parent = i < 2 ? nullptr : nodes[Pick(i)];
            nodes.push_back(world.CreateObject("node" + std::to_string(i), parent));
        }
    }
    size_t Pick(size_t below) { return rng() % below; }
    SceneObject* AnyNode() { return nodes[Pick(nodes.size())]; }
    float Small() { return static_cast<float>(static_cast<int>(Pick(41)) - 20) * 0.125f; }
    Vec3 Offset() { return {Small(), Small(), 0}; }

    void Step() {
        SceneObject* node = AnyNode();
        switch (Pick(12)) {
            case 0: case 1: case 2: node->SetLocalPosition(Offset()); break;
            case 3: node->SetLocalEulerAngles({0, 0, Small() * 40.0f}); break;
            case 4: node->SetLocalScale({Pick(4) == 0 ? -1.5f : 1.25f, Pick(3) == 0 ? -1.0f : 0.75f, 1}); break;
            case 5: node->SetWorldPosition(Offset()); break;
            case 6: node->SetWorldEulerAngles({0, 0, Small() * 30.0f}); break;
            case 7: {
                SceneObject* parent = Pick(5) == 0 ? nullptr : AnyNode();
                if (parent != nullptr && (parent == node || parent->IsDescendantOf(node))) {
                    parent = nullptr;
                }
                node->SetParent(parent, Pick(2) == 0);
                break;
            }
            case 8:
                if (node->FindComponent<Counter>() == nullptr) {
                    auto* counter = node->AddComponent<Counter>();
                    Pick(2) == 0 ? node->WatchPlacement(*counter) : node->WatchPlacement();
                    counters.push_back(counter);
                }
                break;
            case 9: nodes.push_back(world.CreateObject("new" + std::to_string(nodes.size()), node)); break;
            case 10: DestroySubtree(node); break;
            default:
                for (int reads = 0; reads < 3; ++reads) {
                    AnyNode()->WorldPosition();
                }
        }
    }

    void DestroySubtree(SceneObject* node) {
        const auto goes = [node](const SceneObject* n) { return n == node || n->IsDescendantOf(node); };
        if (nodes.size() - std::count_if(nodes.begin(), nodes.end(), goes) < 6) {
            return;
        }
        std::erase_if(counters, [&goes](const Counter* c) { return goes(c->Owner()); });
        std::erase_if(nodes, goes);
        world.Destroy(node);
        world.Step();
    }
};

}  // namespace

// Thousands of random changes and reads: after each, every node gives exactly the plain
// composition of its chain, and every watched node whose world map changed has heard.
TEST(WorldPlacementChain, RandomChangesAndReadsKeepEveryNodeExactAndEveryWatcherTold) {
    RandomForest forest(24);
    struct Seen {
        const Counter* counter;
        Affine3 map;
        int heard;
    };
    std::vector<Seen> before;
    for (int step = 0; step < 4000; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        before.clear();
        for (const Counter* counter : forest.counters) {
            before.push_back({counter, PlainWorldMap(counter->Owner()), counter->heard});
        }
        forest.Step();
        for (const Seen& seen : before) {
            // A counter destroyed with its node is no longer listed and not looked at.
            if (std::find(forest.counters.begin(), forest.counters.end(), seen.counter) ==
                    forest.counters.end() ||
                SameMap(PlainWorldMap(seen.counter->Owner()), seen.map)) {
                continue;
            }
            EXPECT_GT(seen.counter->heard, seen.heard) << seen.counter->Owner()->Name();
        }
        // Checking every node every step would read everything and hide the stale ones.
        if (step % 7 == 0) {
            for (const SceneObject* node : forest.nodes) {
                ExpectPlainPlacement(node);
            }
        } else {
            ExpectPlainPlacement(forest.AnyNode());
        }
        if (HasFailure()) {
            return;
        }
    }
}
