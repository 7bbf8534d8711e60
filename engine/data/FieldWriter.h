#pragma once

#include <nlohmann/json.hpp>

namespace engine {

class SceneObject;
class TemplateLibrary;

// What a field value is written with: the object that holds the field (references are written
// relative to it) and the template library that knows the files of prototype roots.
class FieldWriter {
public:
    explicit FieldWriter(const SceneObject* owner, const TemplateLibrary* templates = nullptr)
        : owner_(owner), templates_(templates) {}

    // null, a relative path ("../Shadow") within the owner's tree, {"template": file} for the
    // root of another template, else the target's full path.
    nlohmann::json ReferenceTo(const SceneObject* target) const;

private:
    const SceneObject* owner_;
    const TemplateLibrary* templates_;
};

}  // namespace engine
