/*
 * Reports problems at the place of one JSON value and turns references into queued
 * PendingReference entries. A reference goes from ReadReference, for the object form through
 * ReadTemplateReference, to Defer, which adds it to the list named by the origin. Its binder runs
 * later, when ObjectBuilder resolves the list, so the field it fills must stay at the same address
 * until then.
 */
#include "engine/data/FieldReader.h"

#include <fmt/format.h>

#include "engine/data/JsonText.h"

namespace engine {

bool FieldReader::Fail(std::string_view reason) const {
    errors_->Add(site_, reason);
    return false;
}

bool FieldReader::Expected(std::string_view what, const nlohmann::json& got) const {
    return Fail(fmt::format("expected {0}, got {1}", what, JsonSite::Describe(got)));
}

bool FieldReader::ReadReference(const nlohmann::json& value, ReferenceBinder bind) const {
    // No binder is queued for null, so the field stays the empty Ref that ReadFieldValue made of
    // it beforehand.
    if (value.is_null()) {
        return true;
    }
    if (value.is_string()) {
        const auto& path = value.get_ref<const std::string&>();
        if (path.empty()) {
            return Fail("expected an object path, got an empty string");
        }
        return Defer(path, false, std::move(bind));
    }
    if (value.is_object()) {
        return ReadTemplateReference(value, std::move(bind));
    }
    return Expected("an object path, {\"template\": file} or null", value);
}

bool FieldReader::ReadTemplateReference(const nlohmann::json& value, ReferenceBinder bind) const {
    bool ok = true;
    for (const auto& [key, member] : value.items()) {
        if (key != "template") {
            ok = At(key).Fail("unknown key " + JsonText::Quote(key));
        }
    }
    const auto file = value.find("template");
    if (file == value.end()) {
        return Fail("missing \"template\"");
    }
    if (!file->is_string()) {
        return At("template").Expected("a template file name", *file);
    }
    // Defer stands before ok so that a reference with an unknown key beside it is still queued,
    // and a problem found while resolving it can be reported in the same load.
    return Defer(file->get<std::string>(), true, std::move(bind)) && ok;
}

bool FieldReader::Defer(std::string target, bool isTemplate, ReferenceBinder bind) const {
    if (origin_ == nullptr || origin_->pending == nullptr) {
        return Fail("references are not allowed here");
    }
    PendingReference ref;
    ref.site = site_;
    ref.target = std::move(target);
    ref.isTemplate = isTemplate;
    ref.from = origin_->from;
    ref.fileRoot = origin_->fileRoot;
    ref.owner = origin_->owner;
    ref.field = origin_->field;
    ref.bind = std::move(bind);
    origin_->pending->push_back(std::move(ref));
    return true;
}

}  // namespace engine
