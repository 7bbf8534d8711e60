#pragma once

#include <functional>
#include <string>
#include <typeinfo>

#include "engine/data/JsonSite.h"

namespace engine {

class Component;
class FieldBinding;
class SceneObject;

// Stores a resolved target into the reference field it was read for. Returns null when stored,
// or the component type that the target object lacks.
using ReferenceBinder = std::function<const std::type_info*(SceneObject& target)>;

// A reference read from data but not yet resolved: objects may be named before they are
// defined, so references wait until every object of the load exists.
struct PendingReference {
    JsonSite site;
    std::string target;  // an object path, or a template file
    bool isTemplate = false;
    SceneObject* from = nullptr;      // the object whose component holds the field
    SceneObject* fileRoot = nullptr;  // what a leading "/" means: a template's root, or null
    Component* owner = nullptr;
    const FieldBinding* field = nullptr;
    ReferenceBinder bind;
};

}  // namespace engine
