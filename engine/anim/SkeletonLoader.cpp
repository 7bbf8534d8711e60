#include "engine/anim/SkeletonLoader.h"

#include <cmath>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <sstream>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace engine {

namespace {

using Json = nlohmann::json;

struct LoadError {
    std::string where;
    std::string reason;
};

[[noreturn]] void Fail(std::string where, std::string reason) {
    throw LoadError{std::move(where), std::move(reason)};
}

// A JSON pointer segment: "~" and "/" inside a key are escaped.
std::string Segment(std::string_view key) {
    std::string out;
    for (char ch : key) {
        if (ch == '~') {
            out += "~0";
        } else if (ch == '/') {
            out += "~1";
        } else {
            out += ch;
        }
    }
    return out;
}

std::string Child(const std::string& where, std::string_view key) {
    return where + "/" + Segment(key);
}

std::string Child(const std::string& where, size_t index) {
    return fmt::format("{0}/{1}", where, index);
}

const char* TypeName(const Json& j) {
    return j.type_name();
}

void RequireObject(const Json& j, const std::string& where) {
    if (!j.is_object()) {
        Fail(where, fmt::format("expected an object, found {0}", TypeName(j)));
    }
}

const Json& RequireArray(const Json& j, const std::string& where) {
    if (!j.is_array()) {
        Fail(where, fmt::format("expected an array, found {0}", TypeName(j)));
    }
    return j;
}

void AllowKeys(const Json& j, const std::string& where,
               std::initializer_list<std::string_view> keys) {
    for (const auto& [key, value] : j.items()) {
        bool known = false;
        for (std::string_view allowed : keys) {
            known = known || key == allowed;
        }
        if (!known) {
            Fail(Child(where, key), "unknown key");
        }
    }
}

const Json* Find(const Json& j, std::string_view key) {
    const auto found = j.find(key);
    return found == j.end() ? nullptr : &*found;
}

const Json& Require(const Json& j, std::string_view key, const std::string& where) {
    const Json* value = Find(j, key);
    if (value == nullptr) {
        Fail(where, fmt::format("missing key \"{0}\"", key));
    }
    return *value;
}

float NumberValue(const Json& j, const std::string& where) {
    if (!j.is_number()) {
        Fail(where, fmt::format("expected a number, found {0}", TypeName(j)));
    }
    const double value = j.get<double>();
    if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max()) {
        Fail(where, "the number is too large");
    }
    return static_cast<float>(value);
}

std::string StringValue(const Json& j, const std::string& where) {
    if (!j.is_string()) {
        Fail(where, fmt::format("expected a string, found {0}", TypeName(j)));
    }
    return j.get<std::string>();
}

Vec2 PairValue(const Json& j, const std::string& where) {
    if (!j.is_array() || j.size() != 2) {
        Fail(where, "expected an array of two numbers");
    }
    return {NumberValue(j[0], Child(where, 0)), NumberValue(j[1], Child(where, 1))};
}

int HexDigit(char ch) {
    if (ch >= '0' && ch <= '9') {
        return ch - '0';
    }
    if (ch >= 'a' && ch <= 'f') {
        return ch - 'a' + 10;
    }
    if (ch >= 'A' && ch <= 'F') {
        return ch - 'A' + 10;
    }
    return -1;
}

// "#rrggbb" or "#rrggbbaa".
Color ColorValue(const Json& j, const std::string& where) {
    const std::string text = StringValue(j, where);
    float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    const bool shapeOk = (text.size() == 7 || text.size() == 9) && text[0] == '#';
    for (size_t i = 1; shapeOk && i < text.size(); i += 2) {
        const int high = HexDigit(text[i]);
        const int low = HexDigit(text[i + 1]);
        if (high < 0 || low < 0) {
            Fail(where,
                 fmt::format("\"{0}\" is not a colour like \"#ff8800\" or \"#ff880080\"", text));
        }
        channels[i / 2] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    if (!shapeOk) {
        Fail(where, fmt::format("\"{0}\" is not a colour like \"#ff8800\" or \"#ff880080\"", text));
    }
    return {channels[0], channels[1], channels[2], channels[3]};
}

std::string OptString(const Json& j, std::string_view key, const std::string& where) {
    const Json* value = Find(j, key);
    return value != nullptr ? StringValue(*value, Child(where, key)) : std::string{};
}

float OptNumber(const Json& j, std::string_view key, const std::string& where, float fallback) {
    const Json* value = Find(j, key);
    return value != nullptr ? NumberValue(*value, Child(where, key)) : fallback;
}

Vec2 OptPair(const Json& j, std::string_view key, const std::string& where, Vec2 fallback) {
    const Json* value = Find(j, key);
    return value != nullptr ? PairValue(*value, Child(where, key)) : fallback;
}

Color OptColor(const Json& j, std::string_view key, const std::string& where) {
    const Json* value = Find(j, key);
    return value != nullptr ? ColorValue(*value, Child(where, key)) : Color{};
}

int IntValue(const Json& j, const std::string& where) {
    if (!j.is_number_integer()) {
        Fail(where, fmt::format("expected a whole number, found {0}", TypeName(j)));
    }
    const auto value = j.get<int64_t>();
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        Fail(where, "the number is too large");
    }
    return static_cast<int>(value);
}

// --- Sections ------------------------------------------------------------------------------

SkeletonDef::BoneDef ReadBone(const Json& j, const std::string& where) {
    RequireObject(j, where);
    AllowKeys(j, where, {"name", "parent", "position", "rotation", "scale", "length"});
    SkeletonDef::BoneDef bone;
    bone.name = StringValue(Require(j, "name", where), Child(where, "name"));
    bone.parent = OptString(j, "parent", where);
    bone.position = OptPair(j, "position", where, {});
    bone.rotation = OptNumber(j, "rotation", where, 0.0f);
    bone.scale = OptPair(j, "scale", where, {1.0f, 1.0f});
    bone.length = OptNumber(j, "length", where, 0.0f);
    return bone;
}

SkeletonDef::SlotDef ReadSlot(const Json& j, const std::string& where) {
    RequireObject(j, where);
    AllowKeys(j, where, {"name", "bone", "attachment", "color"});
    SkeletonDef::SlotDef slot;
    slot.name = StringValue(Require(j, "name", where), Child(where, "name"));
    slot.bone = StringValue(Require(j, "bone", where), Child(where, "bone"));
    slot.attachment = OptString(j, "attachment", where);
    slot.color = OptColor(j, "color", where);
    return slot;
}

// Picks the value named by a string from a table of names.
template <class T, size_t N>
T NamedValue(const Json& j, const std::string& where,
             const std::pair<std::string_view, T> (&table)[N], std::string_view what,
             std::string_view choices) {
    const std::string name = StringValue(j, where);
    for (const auto& [candidate, value] : table) {
        if (candidate == name) {
            return value;
        }
    }
    Fail(where, fmt::format("unknown {0} \"{1}\"{2}", what, name, choices));
}

SkeletonDef::Shape ShapeValue(const Json& j, const std::string& where) {
    using Shape = SkeletonDef::Shape;
    static constexpr std::pair<std::string_view, Shape> kShapes[] = {
        {"rectangle", Shape::RECTANGLE}, {"circle", Shape::CIRCLE}, {"polygon", Shape::POLYGON},
        {"line", Shape::LINE},           {"point", Shape::POINT},
    };
    return NamedValue(j, where, kShapes, "shape", " (rectangle, circle, polygon, line or point)");
}

void ReadShapeKeys(const Json& j, const std::string& where, SkeletonDef::AttachmentDef& a) {
    using Shape = SkeletonDef::Shape;
    switch (a.shape) {
        case Shape::RECTANGLE:
            AllowKeys(j, where, {"slot", "name", "shape", "color", "offset", "rotation", "size"});
            a.size = PairValue(Require(j, "size", where), Child(where, "size"));
            break;
        case Shape::CIRCLE:
            AllowKeys(
                j, where,
                {"slot", "name", "shape", "color", "offset", "rotation", "radius", "segments"});
            a.radius = NumberValue(Require(j, "radius", where), Child(where, "radius"));
            if (const Json* segments = Find(j, "segments")) {
                a.segments = IntValue(*segments, Child(where, "segments"));
            }
            break;
        case Shape::POLYGON: {
            AllowKeys(j, where, {"slot", "name", "shape", "color", "offset", "rotation", "points"});
            const std::string at = Child(where, "points");
            for (size_t i = 0; const Json& p : RequireArray(Require(j, "points", where), at)) {
                a.points.push_back(PairValue(p, Child(at, i++)));
            }
            break;
        }
        case Shape::LINE:
            AllowKeys(
                j, where,
                {"slot", "name", "shape", "color", "offset", "rotation", "from", "to", "width"});
            a.from = PairValue(Require(j, "from", where), Child(where, "from"));
            a.to = PairValue(Require(j, "to", where), Child(where, "to"));
            a.width = NumberValue(Require(j, "width", where), Child(where, "width"));
            break;
        case Shape::POINT:
            AllowKeys(j, where, {"slot", "name", "shape", "offset", "rotation"});
            break;
    }
}

SkeletonDef::AttachmentDef ReadAttachment(const Json& j, const std::string& where) {
    RequireObject(j, where);
    SkeletonDef::AttachmentDef a;
    a.shape = ShapeValue(Require(j, "shape", where), Child(where, "shape"));
    ReadShapeKeys(j, where, a);
    a.slot = StringValue(Require(j, "slot", where), Child(where, "slot"));
    a.name = StringValue(Require(j, "name", where), Child(where, "name"));
    a.color = OptColor(j, "color", where);
    a.offset = OptPair(j, "offset", where, {});
    a.rotation = OptNumber(j, "rotation", where, 0.0f);
    return a;
}

SkeletonDef::SkinDef ReadSkin(const Json& j, const std::string& where) {
    RequireObject(j, where);
    AllowKeys(j, where, {"name", "attachments"});
    SkeletonDef::SkinDef skin;
    skin.name = StringValue(Require(j, "name", where), Child(where, "name"));
    if (const Json* list = Find(j, "attachments")) {
        const std::string at = Child(where, "attachments");
        for (size_t i = 0; const Json& a : RequireArray(*list, at)) {
            skin.attachments.push_back(ReadAttachment(a, Child(at, i++)));
        }
    }
    return skin;
}

SkeletonDef::Property PropertyValue(const Json& j, const std::string& where) {
    using Property = SkeletonDef::Property;
    static constexpr std::pair<std::string_view, Property> kProperties[] = {
        {"rotation", Property::ROTATION}, {"position", Property::POSITION},
        {"scale", Property::SCALE},       {"attachment", Property::ATTACHMENT},
        {"color", Property::COLOR},
    };
    return NamedValue(j, where, kProperties, "property", "");
}

// A key is an array: [time, value...] with the values the property needs.
SkeletonDef::KeyDef ReadKey(const Json& j, SkeletonDef::Property property,
                            const std::string& where) {
    using Property = SkeletonDef::Property;
    const size_t size = property == Property::POSITION || property == Property::SCALE ? 3 : 2;
    if (!j.is_array() || j.size() != size) {
        static constexpr const char* kShapes[] = {"[time, degrees]", "[time, x, y]", "[time, x, y]",
                                                  "[time, \"name\" or null]",
                                                  "[time, \"#rrggbb\"]"};
        Fail(where, fmt::format("expected a key {0}", kShapes[static_cast<int>(property)]));
    }
    SkeletonDef::KeyDef key;
    key.time = NumberValue(j[0], Child(where, 0));
    switch (property) {
        case Property::ROTATION:
            key.value.x = NumberValue(j[1], Child(where, 1));
            break;
        case Property::POSITION:
        case Property::SCALE:
            key.value = {NumberValue(j[1], Child(where, 1)), NumberValue(j[2], Child(where, 2))};
            break;
        case Property::ATTACHMENT:
            if (!j[1].is_null()) {
                key.attachment = StringValue(j[1], Child(where, 1));
                if (key.attachment.empty()) {
                    Fail(Child(where, 1), "use null, not \"\", to hide the attachment");
                }
            }
            break;
        case Property::COLOR:
            key.color = ColorValue(j[1], Child(where, 1));
            break;
    }
    return key;
}

SkeletonDef::ChannelDef ReadChannel(const Json& j, const std::string& where) {
    RequireObject(j, where);
    AllowKeys(j, where, {"bone", "slot", "property", "interpolation", "keys"});
    SkeletonDef::ChannelDef channel;
    channel.bone = OptString(j, "bone", where);
    channel.slot = OptString(j, "slot", where);
    channel.property = PropertyValue(Require(j, "property", where), Child(where, "property"));
    const std::string interpolation = OptString(j, "interpolation", where);
    if (!interpolation.empty() && interpolation != "linear" && interpolation != "step") {
        Fail(Child(where, "interpolation"),
             fmt::format("unknown interpolation \"{0}\" (linear or step)", interpolation));
    }
    channel.stepped = interpolation == "step";
    const std::string at = Child(where, "keys");
    for (size_t i = 0; const Json& key : RequireArray(Require(j, "keys", where), at)) {
        channel.keys.push_back(ReadKey(key, channel.property, Child(at, i++)));
    }
    return channel;
}

SkeletonDef::CueDef ReadCue(const Json& j, const std::string& where) {
    RequireObject(j, where);
    AllowKeys(j, where, {"name", "time", "int", "float", "string"});
    SkeletonDef::CueDef cue;
    cue.name = StringValue(Require(j, "name", where), Child(where, "name"));
    cue.time = NumberValue(Require(j, "time", where), Child(where, "time"));
    if (const Json* value = Find(j, "int")) {
        cue.intValue = IntValue(*value, Child(where, "int"));
    }
    cue.floatValue = OptNumber(j, "float", where, 0.0f);
    cue.stringValue = OptString(j, "string", where);
    return cue;
}

SkeletonDef::AnimationDef ReadAnimation(const Json& j, const std::string& where) {
    RequireObject(j, where);
    AllowKeys(j, where, {"name", "duration", "channels", "cues"});
    SkeletonDef::AnimationDef animation;
    animation.name = StringValue(Require(j, "name", where), Child(where, "name"));
    animation.duration = NumberValue(Require(j, "duration", where), Child(where, "duration"));
    if (const Json* list = Find(j, "channels")) {
        const std::string at = Child(where, "channels");
        for (size_t i = 0; const Json& c : RequireArray(*list, at)) {
            animation.channels.push_back(ReadChannel(c, Child(at, i++)));
        }
    }
    if (const Json* list = Find(j, "cues")) {
        const std::string at = Child(where, "cues");
        for (size_t i = 0; const Json& c : RequireArray(*list, at)) {
            animation.cues.push_back(ReadCue(c, Child(at, i++)));
        }
    }
    return animation;
}

template <class T, class Reader>
void ReadList(const Json& root, std::string_view key, bool required, std::vector<T>& out,
              Reader read) {
    const std::string where = Child("", key);
    const Json* list = required ? &Require(root, key, "") : Find(root, key);
    if (list == nullptr) {
        return;
    }
    for (size_t i = 0; const Json& item : RequireArray(*list, where)) {
        out.push_back(read(item, Child(where, i++)));
    }
}

std::string RootName(const std::string& where) {
    return where.empty() ? "(root)" : where;
}

}  // namespace

bool SkeletonLoader::Parse(std::string_view text, SkeletonDef& def, std::string& error) {
    Json root;
    try {
        root = Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        error = fmt::format("(root): not valid JSON at byte {0}", e.byte);
        return false;
    } catch (const Json::exception&) {
        error = "(root): a number is too large";
        return false;
    }
    try {
        RequireObject(root, "");
        AllowKeys(root, "", {"bones", "slots", "skins", "animations"});
        ReadList(root, "bones", true, def.bones, ReadBone);
        ReadList(root, "slots", false, def.slots, ReadSlot);
        ReadList(root, "skins", false, def.skins, ReadSkin);
        ReadList(root, "animations", false, def.animations, ReadAnimation);
    } catch (const LoadError& e) {
        error = fmt::format("{0}: {1}", RootName(e.where), e.reason);
        return false;
    }
    return true;
}

std::shared_ptr<const SkeletonModel> SkeletonLoader::LoadText(std::string_view text,
                                                              std::string_view source,
                                                              std::string& error) {
    return Build(text, source, source, error);
}

std::shared_ptr<const SkeletonModel> SkeletonLoader::LoadFile(const std::filesystem::path& path,
                                                              std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = fmt::format("{0}: cannot be read", path.string());
        return nullptr;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Build(text.str(), path.string(), path.stem().string(), error);
}

std::shared_ptr<const SkeletonModel> SkeletonLoader::Build(std::string_view text,
                                                           std::string_view source,
                                                           std::string_view name,
                                                           std::string& error) {
    SkeletonDef def;
    std::string reason;
    std::shared_ptr<const SkeletonModel> model;
    if (Parse(text, def, reason)) {
        def.name = std::string(name);
        model = SkeletonModel::Create(def, reason);
    }
    if (model == nullptr) {
        error = fmt::format("{0}: {1}", source, reason);
    }
    return model;
}

}  // namespace engine
