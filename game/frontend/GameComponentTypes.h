#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

// Registers the game's components that scenes and templates author, under their class names:
// the attribute records, the actor, unit and AI behaviours, the core behaviours, the session
// information, the effects and the sound manager with its music tracks. The ability and buff
// bases are not registered (only their concrete kinds are made); those inherit the bases'
// fields.
void RegisterGameComponentTypes(engine::ComponentRegistry& registry);

}  // namespace game
