#pragma once

#include <string>
#include <string_view>

namespace engine {

class Scene;
class SceneObject;
class World;

// Where named scenes come from (the data loader implements it). Build fills the empty scene
// with its objects, or leaves it empty and returns false with a one-line reason in `error`.
class SceneSource {
public:
    virtual ~SceneSource() = default;
    virtual bool BuildScene(World& world, std::string_view name, Scene& into,
                            std::string& error) = 0;
};

// Copies components when a scene object is instantiated (the component registry implements
// it). Returns false with a reason when a component cannot be copied.
class ComponentCopier {
public:
    virtual ~ComponentCopier() = default;
    // Copies the components and children of `source` into the fresh tree `copy`, whose shape
    // matches; object references pointing inside `source` are remapped into `copy`.
    virtual bool CopyComponents(const SceneObject& source, SceneObject& copy,
                                std::string& error) = 0;
};

}  // namespace engine
