#pragma once

namespace engine {

class ComponentRegistry;

// Registers every engine component that scenes and templates author, under its class name:
// the colliders, the drawables (with the skeleton mesh feeder and split) and the camera, the audio
// source, the skeleton and state animators and the pointer trigger. Their data fields are listed
// with each class.
void RegisterEngineComponentTypes(ComponentRegistry& registry);

}  // namespace engine
