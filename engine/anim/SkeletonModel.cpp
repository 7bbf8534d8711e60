#include "engine/anim/SkeletonModel.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

namespace engine {

namespace {

constexpr std::string_view kDefaultSkinName = "default";

// The first problem found while building a model: where (a JSON pointer) and why.
struct ModelError {
    std::string where;
    std::string reason;
};

[[noreturn]] void Fail(std::string where, std::string reason) {
    throw ModelError{std::move(where), std::move(reason)};
}

std::string At(std::string_view base, size_t index) {
    return fmt::format("{0}/{1}", base, index);
}

template <class T>
int IndexByName(const std::vector<T>& items, std::string_view name) {
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

template <class T>
void CheckNames(const std::vector<T>& defs, std::string_view list, std::string_view what) {
    for (size_t i = 0; i < defs.size(); ++i) {
        const std::string where = At(list, i) + "/name";
        if (defs[i].name.empty()) {
            Fail(where, fmt::format("a {0} needs a name", what));
        }
        for (size_t j = 0; j < i; ++j) {
            if (defs[j].name == defs[i].name) {
                Fail(where, fmt::format("{0} \"{1}\" is defined twice", what, defs[i].name));
            }
        }
    }
}

void CheckTime(float time, float duration, const std::string& where) {
    if (!std::isfinite(time) || time < 0.0f || time > duration) {
        Fail(where, fmt::format("time {0} is outside the animation (0 to {1})", time, duration));
    }
}

}  // namespace

std::shared_ptr<const SkeletonModel> SkeletonModel::Create(const SkeletonDef& def,
                                                           std::string& error) {
    std::shared_ptr<SkeletonModel> model(new SkeletonModel());
    model->name_ = def.name;
    try {
        model->AddBones(def.bones);
        model->AddSlots(def.slots);
        model->AddSkins(def.skins);
        model->CheckSetupAttachments(def.slots);
        model->AddAnimations(def.animations);
    } catch (const ModelError& e) {
        error = fmt::format("{0}: {1}", e.where.empty() ? "(root)" : e.where, e.reason);
        return nullptr;
    }
    return model;
}

// Bones are stored parents first, whatever their order in the definition, so that world
// transforms compose in one pass.
void SkeletonModel::AddBones(const std::vector<SkeletonDef::BoneDef>& defs) {
    CheckNames(defs, "/bones", "bone");
    std::vector<int> parents(defs.size(), -1);
    for (size_t i = 0; i < defs.size(); ++i) {
        if (defs[i].parent.empty()) {
            continue;
        }
        parents[i] = IndexByName(defs, defs[i].parent);
        if (parents[i] < 0) {
            Fail(At("/bones", i) + "/parent", fmt::format("unknown bone \"{0}\"", defs[i].parent));
        }
    }
    std::vector<int> placedAs(defs.size(), -1);
    while (bones_.size() < defs.size()) {
        const size_t before = bones_.size();
        for (size_t i = 0; i < defs.size(); ++i) {
            const int parent = parents[i];
            if (placedAs[i] >= 0 || (parent >= 0 && placedAs[parent] < 0)) {
                continue;
            }
            const SkeletonDef::BoneDef& d = defs[i];
            placedAs[i] = static_cast<int>(bones_.size());
            bones_.push_back({d.name, parent >= 0 ? placedAs[parent] : -1, d.position, d.rotation,
                              d.scale, d.length});
        }
        if (bones_.size() == before) {
            const auto stuck = std::find(placedAs.begin(), placedAs.end(), -1) - placedAs.begin();
            Fail(At("/bones", static_cast<size_t>(stuck)) + "/parent",
                 fmt::format("bone \"{0}\" is its own ancestor", defs[stuck].name));
        }
    }
}

void SkeletonModel::AddSlots(const std::vector<SkeletonDef::SlotDef>& defs) {
    CheckNames(defs, "/slots", "slot");
    for (size_t i = 0; i < defs.size(); ++i) {
        const SkeletonDef::SlotDef& d = defs[i];
        const int bone = BoneIndex(d.bone);
        if (bone < 0) {
            Fail(At("/slots", i) + "/bone", fmt::format("unknown bone \"{0}\"", d.bone));
        }
        const int attachment = d.attachment.empty() ? -1 : InternAttachmentName(d.attachment);
        slots_.push_back({d.name, bone, attachment, d.color});
    }
}

void SkeletonModel::AddSkins(const std::vector<SkeletonDef::SkinDef>& defs) {
    CheckNames(defs, "/skins", "skin");
    for (size_t s = 0; s < defs.size(); ++s) {
        Skin skin{defs[s].name,
                  std::vector<std::vector<std::pair<int, ShapeAttachment>>>(slots_.size())};
        const std::string list = At("/skins", s) + "/attachments";
        for (size_t a = 0; a < defs[s].attachments.size(); ++a) {
            const SkeletonDef::AttachmentDef& d = defs[s].attachments[a];
            const std::string where = At(list, a);
            const int slot = SlotIndex(d.slot);
            if (slot < 0) {
                Fail(where + "/slot", fmt::format("unknown slot \"{0}\"", d.slot));
            }
            if (d.name.empty()) {
                Fail(where + "/name", "an attachment needs a name");
            }
            const int nameId = InternAttachmentName(d.name);
            auto& entries = skin.bySlot[slot];
            if (std::any_of(entries.begin(), entries.end(),
                            [&](const auto& e) { return e.first == nameId; })) {
                Fail(where + "/name",
                     fmt::format("slot \"{0}\" already has an attachment \"{1}\"", d.slot, d.name));
            }
            ShapeAttachment shape;
            std::string key;
            std::string reason;
            if (!ShapeAttachment::Build(d, shape, key, reason)) {
                Fail(where + "/" + key, reason);
            }
            entries.emplace_back(nameId, std::move(shape));
        }
        skins_.push_back(std::move(skin));
    }
    defaultSkin_ = SkinIndex(kDefaultSkinName);
}

void SkeletonModel::CheckSetupAttachments(const std::vector<SkeletonDef::SlotDef>& defs) const {
    for (size_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i].attachment >= 0 && !AnySkinHas(static_cast<int>(i), slots_[i].attachment)) {
            Fail(At("/slots", i) + "/attachment",
                 fmt::format("no skin has an attachment \"{0}\" for slot \"{1}\"",
                             defs[i].attachment, defs[i].name));
        }
    }
}

void SkeletonModel::AddAnimations(const std::vector<SkeletonDef::AnimationDef>& defs) {
    CheckNames(defs, "/animations", "animation");
    for (size_t a = 0; a < defs.size(); ++a) {
        const SkeletonDef::AnimationDef& d = defs[a];
        const std::string where = At("/animations", a);
        if (!std::isfinite(d.duration) || d.duration < 0.0f) {
            Fail(where + "/duration", "must be 0 or more");
        }
        std::vector<KeyframeAnimation::Channel> channels;
        for (size_t c = 0; c < d.channels.size(); ++c) {
            const std::string at = At(where + "/channels", c);
            KeyframeAnimation::Channel channel = MakeChannel(d.channels[c], d.duration, at);
            for (const auto& other : channels) {
                if (other.target == channel.target && other.index == channel.index) {
                    Fail(at, "the same property is keyed by two channels");
                }
            }
            channels.push_back(std::move(channel));
        }
        std::vector<KeyframeAnimation::Cue> cues;
        for (size_t c = 0; c < d.cues.size(); ++c) {
            const SkeletonDef::CueDef& cue = d.cues[c];
            const std::string at = At(where + "/cues", c);
            if (cue.name.empty()) {
                Fail(at + "/name", "a cue needs a name");
            }
            CheckTime(cue.time, d.duration, at + "/time");
            cues.push_back({cue.name, cue.time, cue.intValue, cue.floatValue, cue.stringValue});
        }
        animations_.emplace_back(d.name, d.duration, std::move(channels), std::move(cues));
    }
}

KeyframeAnimation::Channel SkeletonModel::MakeChannel(const SkeletonDef::ChannelDef& def,
                                                      float duration,
                                                      const std::string& where) const {
    using Property = SkeletonDef::Property;
    using Target = KeyframeAnimation::Target;
    KeyframeAnimation::Channel channel;
    channel.stepped = def.stepped;
    const bool slotProperty =
        def.property == Property::ATTACHMENT || def.property == Property::COLOR;
    if (def.bone.empty() == def.slot.empty()) {
        Fail(where, "a channel names exactly one bone or one slot");
    }
    if (!def.bone.empty()) {
        channel.index = BoneIndex(def.bone);
        if (channel.index < 0) {
            Fail(where + "/bone", fmt::format("unknown bone \"{0}\"", def.bone));
        }
        if (slotProperty) {
            Fail(where + "/property", "a bone channel keys rotation, position or scale");
        }
        channel.target = def.property == Property::ROTATION   ? Target::BONE_ROTATION
                         : def.property == Property::POSITION ? Target::BONE_POSITION
                                                              : Target::BONE_SCALE;
    } else {
        channel.index = SlotIndex(def.slot);
        if (channel.index < 0) {
            Fail(where + "/slot", fmt::format("unknown slot \"{0}\"", def.slot));
        }
        if (!slotProperty) {
            Fail(where + "/property", "a slot channel keys attachment or color");
        }
        channel.target =
            def.property == Property::ATTACHMENT ? Target::SLOT_ATTACHMENT : Target::SLOT_COLOR;
    }
    FillKeys(def, duration, where, channel);
    return channel;
}

void SkeletonModel::FillKeys(const SkeletonDef::ChannelDef& def, float duration,
                             const std::string& where, KeyframeAnimation::Channel& channel) const {
    using Target = KeyframeAnimation::Target;
    if (def.keys.empty()) {
        Fail(where + "/keys", "a channel needs at least one key");
    }
    for (size_t k = 0; k < def.keys.size(); ++k) {
        const SkeletonDef::KeyDef& key = def.keys[k];
        const std::string at = At(where + "/keys", k);
        CheckTime(key.time, duration, at);
        if (k > 0 && key.time < def.keys[k - 1].time) {
            Fail(at, "keys must be in time order");
        }
        channel.times.push_back(key.time);
        switch (channel.target) {
            case Target::BONE_ROTATION:
                channel.values.push_back(key.value.x);
                break;
            case Target::BONE_POSITION:
            case Target::BONE_SCALE:
                channel.values.insert(channel.values.end(), {key.value.x, key.value.y});
                break;
            case Target::SLOT_COLOR:
                channel.values.insert(channel.values.end(),
                                      {key.color.r, key.color.g, key.color.b, key.color.a});
                break;
            case Target::SLOT_ATTACHMENT: {
                const int id = key.attachment.empty() ? -1 : AttachmentNameId(key.attachment);
                if (!key.attachment.empty() && (id < 0 || !AnySkinHas(channel.index, id))) {
                    Fail(at, fmt::format("no skin has an attachment \"{0}\" for slot \"{1}\"",
                                         key.attachment, def.slot));
                }
                channel.names.push_back(id);
                break;
            }
        }
    }
}

int SkeletonModel::InternAttachmentName(const std::string& name) {
    const int id = AttachmentNameId(name);
    if (id >= 0) {
        return id;
    }
    attachmentNames_.push_back(name);
    return static_cast<int>(attachmentNames_.size()) - 1;
}

bool SkeletonModel::AnySkinHas(int slot, int nameId) const {
    for (size_t s = 0; s < skins_.size(); ++s) {
        if (FindAttachment(static_cast<int>(s), slot, nameId) != nullptr) {
            return true;
        }
    }
    return false;
}

int SkeletonModel::BoneIndex(std::string_view name) const {
    return IndexByName(bones_, name);
}

int SkeletonModel::SlotIndex(std::string_view name) const {
    return IndexByName(slots_, name);
}

int SkeletonModel::SkinIndex(std::string_view name) const {
    return IndexByName(skins_, name);
}

int SkeletonModel::AttachmentNameId(std::string_view name) const {
    const auto found = std::find(attachmentNames_.begin(), attachmentNames_.end(), name);
    return found == attachmentNames_.end() ? -1
                                           : static_cast<int>(found - attachmentNames_.begin());
}

const std::string& SkeletonModel::AttachmentName(int id) const {
    static const std::string kNone;
    return id >= 0 && id < static_cast<int>(attachmentNames_.size()) ? attachmentNames_[id] : kNone;
}

const ShapeAttachment* SkeletonModel::FindAttachment(int skin, int slot, int nameId) const {
    if (slot < 0 || slot >= static_cast<int>(slots_.size()) || nameId < 0) {
        return nullptr;
    }
    for (int s : {skin, defaultSkin_}) {
        if (s < 0 || s >= static_cast<int>(skins_.size())) {
            continue;
        }
        for (const auto& [id, attachment] : skins_[s].bySlot[slot]) {
            if (id == nameId) {
                return &attachment;
            }
        }
    }
    return nullptr;
}

const KeyframeAnimation* SkeletonModel::FindAnimation(std::string_view name) const {
    for (const KeyframeAnimation& animation : animations_) {
        if (animation.Name() == name) {
            return &animation;
        }
    }
    return nullptr;
}

}  // namespace engine
