/*
 * Reads skeleton JSON into a SkeletonDef and lets SkeletonModel::Create make the model from it.
 * Each way in ends in Build, which has Parse walk the root's lists with one reader function per
 * kind of element, and goes on to the model only if that added no problem. A FieldReader carries
 * the current place in the file and is extended with At on the way down, so a problem is reported
 * at the key or index where it sits. The overloads taking a string collect the same problems and
 * return their summary.
 */
#include "engine/anim/SkeletonLoader.h"

#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <sstream>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/data/AssetFiles.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/FieldReader.h"
#include "engine/data/JsonSite.h"
#include "engine/data/LoadErrors.h"

namespace engine {

namespace {

// Every reader records its problems where it finds them and goes on with the next value, so
// one pass names them all; a value that cannot be read keeps its default.
using Json = nlohmann::json;
using Keys = std::initializer_list<std::string_view>;

// Expected runs only for a value that is not an object; it reports the problem, and its result
// tells the caller to stop.
bool IsObject(const Json& j, const FieldReader& r) {
    return j.is_object() || r.Expected("an object", j);
}

// Catches misspelt keys: a bone's "rotaton" would otherwise count as an absent "rotation" and
// silently leave the default. Callers check for an object first, as items() on an array would
// offer its indices as keys.
void AllowKeys(const Json& j, const FieldReader& r, Keys keys) {
    for (const auto& [key, value] : j.items()) {
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
            std::string known;
            for (std::string_view allowed : keys) {
                known += (known.empty() ? "" : ", ") + std::string(allowed);
            }
            r.At(key).Fail("unknown key, expected one of " + known);
        }
    }
}

// The pointer leads into `j` and is good only while `j` lives unchanged. A key holding null is
// found, so null and absent stay different.
const Json* Find(const Json& j, std::string_view key) {
    const auto found = j.find(key);
    return found == j.end() ? nullptr : &*found;
}

const Json* Require(const Json& j, std::string_view key, const FieldReader& r) {
    const Json* value = Find(j, key);
    if (value == nullptr) {
        // An absent key has no place of its own, so the problem is reported on the object that
        // lacks it.
        r.Fail(fmt::format("missing key \"{0}\"", key));
    }
    return value;
}

// True only when the key is there and its value reads. The section readers ignore the result and
// go on, as Parse judges success by the problems recorded.
template <class V>
bool ReadRequired(const Json& j, std::string_view key, const FieldReader& r, V& out) {
    const Json* value = Require(j, key, r);
    return value != nullptr && ReadFieldValue(*value, out, r.At(key));
}

// An absent key counts as success and leaves `out` at the default from SkeletonDef, such as 16
// segments for a circle.
template <class V>
bool ReadOptional(const Json& j, std::string_view key, const FieldReader& r, V& out) {
    const Json* value = Find(j, key);
    return value == nullptr || ReadFieldValue(*value, out, r.At(key));
}

// Reads each element of the array `key` (absent is fine unless required) with `read`.
template <class T, class Reader>
void ReadList(const Json& j, std::string_view key, bool required, const FieldReader& r,
              std::vector<T>& out, Reader read) {
    const Json* list = required ? Require(j, key, r) : Find(j, key);
    if (list == nullptr) {
        return;
    }
    // From here on problems are reported under the list's key, and each element's under its index
    // as well.
    const FieldReader at = r.At(key);
    if (!list->is_array()) {
        at.Expected("an array", *list);
        return;
    }
    for (size_t i = 0; i < list->size(); ++i) {
        // The element is added before it is read, so one that fails still takes its place and a
        // fresh `out` keeps the indices of the file's array. The reference stays valid during the
        // read because the readers do not add to this same list.
        read((*list)[i], at.At(i), out.emplace_back());
    }
}

// Picks the value named by a string from a table of names.
template <class T, size_t N>
bool ReadNamed(const Json& j, const FieldReader& r,
               const std::pair<std::string_view, T> (&table)[N], std::string_view what, T& out) {
    std::string name;
    if (!ReadFieldValue(j, name, r)) {
        return false;
    }
    // Names match exactly, so "Circle" does not pass for "circle". `out` changes only on a match.
    for (const auto& [candidate, value] : table) {
        if (candidate == name) {
            out = value;
            return true;
        }
    }
    // The choices are listed from the table itself, so a name added there also appears in the
    // message.
    std::string choices;
    for (const auto& [candidate, value] : table) {
        choices += (choices.empty() ? "" : ", ") + std::string(candidate);
    }
    return r.Fail(fmt::format("unknown {0} \"{1}\", expected one of {2}", what, name, choices));
}

// --- Sections ------------------------------------------------------------------------------

void ReadBone(const Json& j, const FieldReader& r, SkeletonDef::BoneDef& bone) {
    // Going on with something that is not an object would only add a "missing key" for the name on
    // top of the real problem. The other section readers stop here for the same reason.
    if (!IsObject(j, r)) {
        return;
    }
    // This list must be kept in step with the reads below: a key read there but not listed here
    // would be reported as unknown, and the file refused.
    AllowKeys(j, r, {"name", "parent", "position", "rotation", "scale", "length"});
    ReadRequired(j, "name", r, bone.name);
    ReadOptional(j, "parent", r, bone.parent);
    ReadOptional(j, "position", r, bone.position);
    ReadOptional(j, "rotation", r, bone.rotation);
    ReadOptional(j, "scale", r, bone.scale);
    ReadOptional(j, "length", r, bone.length);
}

// The bone and the attachment are taken as plain names; nothing here looks them up in the other
// lists.
void ReadSlot(const Json& j, const FieldReader& r, SkeletonDef::SlotDef& slot) {
    if (!IsObject(j, r)) {
        return;
    }
    AllowKeys(j, r, {"name", "bone", "attachment", "color"});
    ReadRequired(j, "name", r, slot.name);
    ReadRequired(j, "bone", r, slot.bone);
    ReadOptional(j, "attachment", r, slot.attachment);
    ReadOptional(j, "color", r, slot.color);
}

// False when the shape is missing or unknown, with one problem recorded either way; `out` then
// keeps its default, which must not be taken for the file's choice.
bool ReadShape(const Json& j, const FieldReader& r, SkeletonDef::Shape& out) {
    using Shape = SkeletonDef::Shape;
    static constexpr std::pair<std::string_view, Shape> kShapes[] = {
        {"rectangle", Shape::RECTANGLE}, {"circle", Shape::CIRCLE}, {"polygon", Shape::POLYGON},
        {"line", Shape::LINE},           {"point", Shape::POINT},
    };
    const Json* shape = Require(j, "shape", r);
    return shape != nullptr && ReadNamed(*shape, r.At("shape"), kShapes, "shape", out);
}

// Needs a.shape to have been read, as it decides both the allowed keys and the required ones. For
// a circle with "radius" 5 and a "size", a.radius becomes 5 and "size" is reported as unknown. A
// new shape needs its own case, or its keys go unread and unchecked.
void ReadShapeKeys(const Json& j, const FieldReader& r, SkeletonDef::AttachmentDef& a) {
    using Shape = SkeletonDef::Shape;
    switch (a.shape) {
        case Shape::RECTANGLE:
            AllowKeys(j, r, {"slot", "name", "shape", "color", "offset", "rotation", "size"});
            ReadRequired(j, "size", r, a.size);
            break;
        case Shape::CIRCLE:
            AllowKeys(
                j, r,
                {"slot", "name", "shape", "color", "offset", "rotation", "radius", "segments"});
            ReadRequired(j, "radius", r, a.radius);
            // The segment count has a usable default, while a circle without a radius would have
            // no extent, so only the radius is required.
            ReadOptional(j, "segments", r, a.segments);
            break;
        case Shape::POLYGON: {
            AllowKeys(j, r, {"slot", "name", "shape", "color", "offset", "rotation", "points"});
            if (const Json* points = Require(j, "points", r)) {
                ReadFieldValue(*points, a.points, r.At("points"));
            }
            break;
        }
        case Shape::LINE:
            AllowKeys(
                j, r,
                {"slot", "name", "shape", "color", "offset", "rotation", "from", "to", "width"});
            ReadRequired(j, "from", r, a.from);
            ReadRequired(j, "to", r, a.to);
            ReadRequired(j, "width", r, a.width);
            break;
        case Shape::POINT:
            // A point is not drawn, so "color" is not among its keys. ReadAttachment still reads
            // one that is present, but the unknown key recorded here already fails the file.
            AllowKeys(j, r, {"slot", "name", "shape", "offset", "rotation"});
            break;
    }
}

void ReadAttachment(const Json& j, const FieldReader& r, SkeletonDef::AttachmentDef& a) {
    if (!IsObject(j, r)) {
        return;
    }
    // Which keys belong depends on the shape: without one they cannot be judged.
    if (ReadShape(j, r, a.shape)) {
        ReadShapeKeys(j, r, a);
    }
    // These keys are common to the shapes, so they are read even when the shape is not known and
    // their problems show up in the same pass.
    ReadRequired(j, "slot", r, a.slot);
    ReadRequired(j, "name", r, a.name);
    ReadOptional(j, "color", r, a.color);
    ReadOptional(j, "offset", r, a.offset);
    ReadOptional(j, "rotation", r, a.rotation);
}

void ReadSkin(const Json& j, const FieldReader& r, SkeletonDef::SkinDef& skin) {
    if (!IsObject(j, r)) {
        return;
    }
    AllowKeys(j, r, {"name", "attachments"});
    ReadRequired(j, "name", r, skin.name);
    // The list may be absent, which gives a skin without attachments.
    ReadList(j, "attachments", false, r, skin.attachments, ReadAttachment);
}

// The property must be given: ChannelDef starts out as ROTATION, so a missing one taken as the
// default would have its keys judged as rotations.
bool ReadProperty(const Json& j, const FieldReader& r, SkeletonDef::Property& out) {
    using Property = SkeletonDef::Property;
    static constexpr std::pair<std::string_view, Property> kProperties[] = {
        {"rotation", Property::ROTATION}, {"position", Property::POSITION},
        {"scale", Property::SCALE},       {"attachment", Property::ATTACHMENT},
        {"color", Property::COLOR},
    };
    const Json* property = Require(j, "property", r);
    return property != nullptr &&
           ReadNamed(*property, r.At("property"), kProperties, "property", out);
}

void ReadAttachmentKey(const Json& value, const FieldReader& r, SkeletonDef::KeyDef& key) {
    // Null leaves the name empty, which is how a KeyDef says that the slot shows nothing from this
    // key on.
    if (value.is_null() || !ReadFieldValue(value, key.attachment, r)) {
        return;
    }
    // An empty string would end up as the same empty name as null and hide the attachment
    // unnoticed, so it is refused.
    if (key.attachment.empty()) {
        r.Fail("use null, not \"\", to hide the attachment");
    }
}

// A key is an array: [time, value...] with the values the property needs.
void ReadKey(const Json& j, SkeletonDef::Property property, const FieldReader& r,
             SkeletonDef::KeyDef& key) {
    using Property = SkeletonDef::Property;
    // The size includes the time: a position key such as [0.5, 10, 20] has 3 elements, a rotation
    // key such as [0.5, 90] has 2.
    const size_t size = property == Property::POSITION || property == Property::SCALE ? 3 : 2;
    if (!j.is_array() || j.size() != size) {
        // Indexed by the value of the property, so the entries must stay in the order in which
        // Property declares its names.
        static constexpr const char* kShapes[] = {"[time, degrees]", "[time, x, y]", "[time, x, y]",
                                                  "[time, \"name\" or null]", "[time, colour]"};
        r.Expected(fmt::format("a key {0}", kShapes[static_cast<int>(property)]), j);
        return;
    }
    // The size check above guarantees the elements indexed from here on; reading past the end of a
    // const JSON array is undefined.
    ReadFieldValue(j[0], key.time, r.At(0));
    // The numbers land in different fields by property: [0.5, 90] for a rotation sets value.x to
    // 90, while [0.5, 10, 20] for a position sets value to (10, 20).
    switch (property) {
        case Property::ROTATION:
            ReadFieldValue(j[1], key.value.x, r.At(1));
            break;
        case Property::POSITION:
        case Property::SCALE:
            ReadFieldValue(j[1], key.value.x, r.At(1));
            ReadFieldValue(j[2], key.value.y, r.At(2));
            break;
        case Property::ATTACHMENT:
            ReadAttachmentKey(j[1], r.At(1), key);
            break;
        case Property::COLOR:
            ReadFieldValue(j[1], key.color, r.At(1));
            break;
    }
}

// Without the key `stepped` keeps its default of false, so a channel is linear unless the file
// says "step".
void ReadInterpolation(const Json& j, const FieldReader& r, bool& stepped) {
    static constexpr std::pair<std::string_view, bool> kInterpolations[] = {{"linear", false},
                                                                            {"step", true}};
    if (const Json* value = Find(j, "interpolation")) {
        ReadNamed(*value, r.At("interpolation"), kInterpolations, "interpolation", stepped);
    }
}

void ReadChannel(const Json& j, const FieldReader& r, SkeletonDef::ChannelDef& channel) {
    if (!IsObject(j, r)) {
        return;
    }
    AllowKeys(j, r, {"bone", "slot", "property", "interpolation", "keys"});
    // A channel names either a bone or a slot, so neither key can be required by itself. That
    // exactly one of them is given is not checked in this reader.
    ReadOptional(j, "bone", r, channel.bone);
    ReadOptional(j, "slot", r, channel.slot);
    // Read ahead of the property, so a bad interpolation is still reported when the property makes
    // the reader return early.
    ReadInterpolation(j, r, channel.stepped);
    // The shape of a key depends on the property: without one the keys cannot be judged.
    if (!ReadProperty(j, r, channel.property)) {
        return;
    }
    // ReadList hands its reader only the element, its place and the target, so the lambda adds the
    // property. It must therefore come after ReadProperty has filled it in.
    ReadList(j, "keys", true, r, channel.keys,
             [&](const Json& key, const FieldReader& at, SkeletonDef::KeyDef& out) {
                 ReadKey(key, channel.property, at, out);
             });
}

// The payload keys may be left out, and the cue then carries 0, 0 and an empty string, the same as
// if the file had spelled those out.
void ReadCue(const Json& j, const FieldReader& r, SkeletonDef::CueDef& cue) {
    if (!IsObject(j, r)) {
        return;
    }
    AllowKeys(j, r, {"name", "time", "int", "float", "string"});
    ReadRequired(j, "name", r, cue.name);
    ReadRequired(j, "time", r, cue.time);
    ReadOptional(j, "int", r, cue.intValue);
    ReadOptional(j, "float", r, cue.floatValue);
    ReadOptional(j, "string", r, cue.stringValue);
}

// The name and the duration are required, while an animation may have cues without channels, or
// neither. Key and cue times are not compared with the duration here.
void ReadAnimation(const Json& j, const FieldReader& r, SkeletonDef::AnimationDef& animation) {
    if (!IsObject(j, r)) {
        return;
    }
    AllowKeys(j, r, {"name", "duration", "channels", "cues"});
    ReadRequired(j, "name", r, animation.name);
    ReadRequired(j, "duration", r, animation.duration);
    ReadList(j, "channels", false, r, animation.channels, ReadChannel);
    ReadList(j, "cues", false, r, animation.cues, ReadCue);
}

}  // namespace

// Reads the text into `def`, which should start out empty because the lists are appended to. On
// failure `def` may be partly filled and is not meant for use.
bool SkeletonLoader::Parse(std::string_view text, const JsonSite& file, SkeletonDef& def,
                           LoadErrors& errors) {
    // `errors` may already hold problems of other files, so only growth counts as failure: 3
    // before and 3 after is success, 3 before and 4 after is not.
    const size_t before = errors.Count();
    const std::optional<Json> root = AssetFiles::ParseJson(text, file, errors);
    const FieldReader r(file, errors);
    // Text that is not JSON gives no root, and the lists are skipped; the count below then depends
    // on ParseJson having recorded why.
    if (root && IsObject(*root, r)) {
        AllowKeys(*root, r, {"bones", "slots", "skins", "animations"});
        // Only the bones are required; a skeleton may come without slots, skins or animations.
        ReadList(*root, "bones", true, r, def.bones, ReadBone);
        ReadList(*root, "slots", false, r, def.slots, ReadSlot);
        ReadList(*root, "skins", false, r, def.skins, ReadSkin);
        ReadList(*root, "animations", false, r, def.animations, ReadAnimation);
    }
    return errors.Count() == before;
}

// `source` serves twice: it names the text in messages and becomes the name of the model.
std::shared_ptr<const SkeletonModel> SkeletonLoader::LoadText(std::string_view text,
                                                              std::string_view source,
                                                              LoadErrors& errors) {
    return Build(text, JsonSite(std::string(source)), source, errors);
}

std::shared_ptr<const SkeletonModel> SkeletonLoader::LoadFile(const std::filesystem::path& path,
                                                              std::string_view label,
                                                              LoadErrors& errors) {
    // Messages use the label while the file is opened by its path, so the two may differ.
    const JsonSite file{std::string(label)};
    // Binary mode passes the bytes on without newline translation.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        errors.Add(file, "cannot be read");
        return nullptr;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // The model is named after the file's stem, so a path ending in "zombie01.json" gives
    // "zombie01".
    return Build(text.str(), file, path.stem().string(), errors);
}

std::shared_ptr<const SkeletonModel> SkeletonLoader::LoadText(std::string_view text,
                                                              std::string_view source,
                                                              std::string& error) {
    LoadErrors errors;
    auto model = LoadText(text, source, errors);
    error = errors.Summary();
    return model;
}

// There is no label here, so messages name the file by the path as it was passed in.
std::shared_ptr<const SkeletonModel> SkeletonLoader::LoadFile(const std::filesystem::path& path,
                                                              std::string& error) {
    LoadErrors errors;
    auto model = LoadFile(path, path.string(), errors);
    error = errors.Summary();
    return model;
}

// The model's own checks need a complete definition: on a file that does not read, they
// would only repeat its problems in other words.
std::shared_ptr<const SkeletonModel> SkeletonLoader::Build(std::string_view text,
                                                           const JsonSite& file,
                                                           std::string_view name,
                                                           LoadErrors& errors) {
    SkeletonDef def;
    if (!Parse(text, file, def, errors)) {
        return nullptr;
    }
    // The name comes from the caller, since Parse accepts no "name" key at the root. It is set
    // before Create, which receives the finished definition.
    def.name = std::string(name);
    // The file goes along so that problems found while creating the model can also be reported by
    // their place in it.
    return SkeletonModel::Create(def, file, errors);
}

}  // namespace engine
