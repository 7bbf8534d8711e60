#pragma once

namespace engine {

class World;

// A small picture for the window until the game's scenes exist: ground and lanes, a wall, a
// hero and a few walking zombies that overlap in lane order, and a title. It shows at a
// glance that the window, the sorting and the text drawing work.
class TestCard {
public:
    static void Build(World& world);
};

}  // namespace engine
