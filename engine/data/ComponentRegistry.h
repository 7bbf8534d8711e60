#pragma once

#include <concepts>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/data/ComponentType.h"
#include "engine/data/FieldList.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SceneSource.h"

namespace engine {

// The component types the data layer can build, by their names in data files. The game makes
// one, registers its types and hands it to the template library and the world (as the copier
// that Instantiate uses):
//
//   registry.Register<ColliderBox>("ColliderBox");
//   world.SetComponentCopier(&registry);
//
// Each registered type declares `static void DescribeFields(FieldList<T>&)`, even if empty.
class ComponentRegistry final : public ComponentCopier {
public:
    // Throws std::logic_error when the name or the type is registered already, or the type's
    // field declarations are invalid: those are programming errors found at start-up.
    template <class T>
    ComponentType& Register(std::string name);

    const ComponentType* Find(std::string_view name) const;
    const ComponentType* Find(const std::type_info& type) const;
    template <class T>
    const ComponentType* Find() const {
        return Find(typeid(T));
    }
    // The registered name of a type, or its C++ name when it has none.
    std::string NameOf(const std::type_info& type) const;

    // Copies every component through its registered fields; references into the source tree
    // are pointed at the copy, references elsewhere stay.
    bool CopyComponents(const SceneObject& source, SceneObject& copy, std::string& error) override;

private:
    struct CopiedComponent {
        const ComponentType* type;
        Component* component;
    };

    ComponentType& Add(std::unique_ptr<ComponentType> type);
    bool CopyTree(const SceneObject& source, SceneObject& copy, ObjectRemap& remap,
                  std::vector<CopiedComponent>& copied, std::string& error) const;

    std::vector<std::unique_ptr<ComponentType>> types_;
    std::map<std::string, const ComponentType*, std::less<>> byName_;
    std::unordered_map<std::type_index, const ComponentType*> byType_;
};

template <class T>
ComponentType& ComponentRegistry::Register(std::string name) {
    static_assert(std::derived_from<T, Component>, "only components can be registered");
    static_assert(std::default_initializable<T>,
                  "a registered component needs a default constructor");
    auto type = std::make_unique<ComponentType>(
        std::move(name), typeid(T),
        [](SceneObject& owner) -> Component* { return owner.AddComponent<T>(); });
    FieldList<T> fields(*type);
    T::DescribeFields(fields);
    return Add(std::move(type));
}

}  // namespace engine
