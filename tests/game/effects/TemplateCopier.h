#pragma once

#include <functional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <utility>

#include "engine/scene/SceneObject.h"
#include "engine/scene/SceneSource.h"

namespace effects_test {

// Copies the components of a template for World::Instantiate, by copy functions the test
// enters per type (the data layer's registry does this in the game). Types without an entry
// cannot be copied, which fails the instantiation as it would in the game.
class TemplateCopier : public engine::ComponentCopier {
public:
    template <class T>
    using CopyFields = std::function<void(const T& from, T& to)>;

    template <class T>
    void Add(CopyFields<T> copyFields = {}) {
        copiers_[typeid(T)] = [copyFields](const engine::Component& from, engine::SceneObject& to) {
            T* copy = to.AddComponent<T>();
            copy->SetEnabled(from.IsEnabled());
            if (copyFields) {
                copyFields(static_cast<const T&>(from), *copy);
            }
        };
    }

    bool CopyComponents(const engine::SceneObject& source, engine::SceneObject& copy,
                        std::string& error) override {
        for (size_t i = 0; i < source.ComponentCount(); ++i) {
            const engine::Component& component = *source.ComponentAt(i);
            auto found = copiers_.find(typeid(component));
            if (found == copiers_.end()) {
                error = std::string("no copier for ") + typeid(component).name();
                return false;
            }
            found->second(component, copy);
        }
        for (size_t i = 0; i < source.ChildCount(); ++i) {
            if (!CopyComponents(*source.Child(i), *copy.Child(i), error)) {
                return false;
            }
        }
        return true;
    }

private:
    using Copier = std::function<void(const engine::Component&, engine::SceneObject&)>;
    std::unordered_map<std::type_index, Copier> copiers_;
};

}  // namespace effects_test
