/*
 * Turns a parsed skeleton definition into an indexed, immutable model and answers lookups on it.
 * Names of bones, slots and skins become positions in vectors, and attachment names become ids in
 * one table shared by the whole model, so stored data refers to integers. Create runs the build
 * steps in dependency order: slots look up bones, skins are sized by the slots, and setup poses
 * and animations are checked against the finished skins. Each step adds to one error list while
 * filling the model, which is handed out if that list has not grown.
 */
#include "engine/anim/SkeletonModel.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/data/JsonSite.h"
#include "engine/data/LoadErrors.h"

namespace engine {

namespace {

// Skin that FindAttachment falls back to; a file without a skin of this name leaves defaultSkin_
// at -1 and there is no fallback.
constexpr std::string_view kDefaultSkinName = "default";

// Linear search that returns the first match, which CheckNames relies on to spot duplicates.
template <class T>
int IndexByName(const std::vector<T>& items, std::string_view name) {
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// A duplicate is an item whose name is first found at another index, so the later ones are
// reported and the first is not: for names a, b, a the search for item 2 gives 0, and the error
// lands on item 2.
template <class T>
void CheckNames(const std::vector<T>& defs, const JsonSite& list, std::string_view what,
                LoadErrors& errors) {
    for (size_t i = 0; i < defs.size(); ++i) {
        const JsonSite at = list.At(i).At("name");
        if (defs[i].name.empty()) {
            errors.Add(at, fmt::format("a {0} needs a name", what));
        } else if (IndexByName(defs, defs[i].name) != static_cast<int>(i)) {
            errors.Add(at, fmt::format("{0} \"{1}\" is defined twice", what, defs[i].name));
        }
    }
}

// Both ends are allowed, so a key may sit exactly at the duration. A NaN or negative duration
// makes the comparisons fail for every time, so each one is reported as well.
bool CheckTime(float time, float duration, const JsonSite& at, LoadErrors& errors) {
    if (std::isfinite(time) && time >= 0.0f && time <= duration) {
        return true;
    }
    errors.Add(at, fmt::format("time {0} is outside the animation (0 to {1})", time, duration));
    return false;
}

// True when following the parents from bone `i` comes back to it.
bool InCycle(const std::vector<int>& parents, size_t i) {
    // The step limit ends the walk for a bone that merely hangs below a cycle: it circles without
    // meeting `i` and yields false. A cycle has at most parents.size() members, so the limit is
    // enough to get back to a bone that is on one; a bone that is its own parent matches at once.
    int bone = parents[i];
    for (size_t steps = 0; bone >= 0 && steps < parents.size(); ++steps) {
        if (bone == static_cast<int>(i)) {
            return true;
        }
        bone = parents[bone];
    }
    return false;
}

}  // namespace

std::shared_ptr<const SkeletonModel> SkeletonModel::Create(const SkeletonDef& def,
                                                           const JsonSite& file,
                                                           LoadErrors& errors) {
    // The list may already hold problems from earlier work, so success is judged by growth and not
    // by emptiness.
    const size_t before = errors.Count();
    // The constructor is private, so std::make_shared could not call it.
    std::shared_ptr<SkeletonModel> model(new SkeletonModel());
    model->name_ = def.name;
    model->AddBones(def.bones, file.At("bones"), errors);
    model->AddSlots(def.slots, file.At("slots"), errors);
    model->AddSkins(def.skins, file.At("skins"), errors);
    // Has to wait for all skins, since any of them may supply the attachment a slot shows in its
    // setup pose.
    model->CheckSetupAttachments(def.slots, file.At("slots"), errors);
    model->AddAnimations(def.animations, file.At("animations"), errors);
    if (errors.Count() != before) {
        return nullptr;
    }
    return model;
}

// Bones are stored parents first, whatever their order in the definition, so that world
// transforms compose in one pass. A bone with an unknown parent, or caught in a cycle, is
// kept as a root so that the checks after it still find it by name.
void SkeletonModel::AddBones(const std::vector<SkeletonDef::BoneDef>& defs, const JsonSite& list,
                             LoadErrors& errors) {
    CheckNames(defs, list, "bone", errors);
    // Parents as indices into `defs`, not into bones_; -1 stands for a root and also for an
    // unknown parent.
    std::vector<int> parents(defs.size(), -1);
    for (size_t i = 0; i < defs.size(); ++i) {
        if (!defs[i].parent.empty()) {
            parents[i] = IndexByName(defs, defs[i].parent);
            if (parents[i] < 0) {
                errors.Add(list.At(i).At("parent"),
                           fmt::format("unknown bone \"{0}\"", defs[i].parent));
            }
        }
    }
    // Must run before the placing loop below, which cuts parent links and would hide the cycles.
    for (size_t i = 0; i < defs.size(); ++i) {
        if (InCycle(parents, i)) {
            errors.Add(list.At(i).At("parent"),
                       fmt::format("bone \"{0}\" is its own ancestor", defs[i].name));
        }
    }
    // Maps an index in `defs` to the bone's index in bones_, -1 while it is not placed. With hand
    // (parent arm) listed before arm, the first pass skips hand and places arm at 0; the second
    // places hand at 1 with parent 0.
    std::vector<int> placedAs(defs.size(), -1);
    while (bones_.size() < defs.size()) {
        const size_t before = bones_.size();
        for (size_t i = 0; i < defs.size(); ++i) {
            const int parent = parents[i];
            // Skips bones already placed and those whose parent is still waiting; this is what
            // keeps each parent at a lower index than its children.
            if (placedAs[i] >= 0 || (parent >= 0 && placedAs[parent] < 0)) {
                continue;
            }
            const SkeletonDef::BoneDef& d = defs[i];
            placedAs[i] = static_cast<int>(bones_.size());
            bones_.push_back({d.name, parent >= 0 ? placedAs[parent] : -1, d.position, d.rotation,
                              d.scale, d.length});
        }
        // A pass without progress would repeat forever. Making the first waiting bone a root lets
        // the next pass place at least that one, and the cycle has been reported by then, so
        // Create returns null anyway.
        if (bones_.size() == before) {  // only cycles and their descendants are left
            const auto stuck = std::find(placedAs.begin(), placedAs.end(), -1) - placedAs.begin();
            parents[stuck] = -1;
        }
    }
}

void SkeletonModel::AddSlots(const std::vector<SkeletonDef::SlotDef>& defs, const JsonSite& list,
                             LoadErrors& errors) {
    CheckNames(defs, list, "slot", errors);
    for (size_t i = 0; i < defs.size(); ++i) {
        const SkeletonDef::SlotDef& d = defs[i];
        const int bone = BoneIndex(d.bone);
        if (bone < 0) {
            errors.Add(list.At(i).At("bone"), fmt::format("unknown bone \"{0}\"", d.bone));
        }
        // The name gets its id before any skin is read, so an id alone does not prove that the
        // attachment exists; CheckSetupAttachments settles that later.
        const int attachment = d.attachment.empty() ? -1 : InternAttachmentName(d.attachment);
        // A slot with an unknown bone is still stored, on bone 0, so that slots_ keeps the order
        // and length of `defs`. CheckSetupAttachments indexes both with the same `i`.
        slots_.push_back({d.name, std::max(bone, 0), attachment, d.color});
    }
}

void SkeletonModel::AddSkins(const std::vector<SkeletonDef::SkinDef>& defs, const JsonSite& list,
                             LoadErrors& errors) {
    CheckNames(defs, list, "skin", errors);
    for (size_t s = 0; s < defs.size(); ++s) {
        // One list per slot, empty ones included, so that any valid slot index can be used on
        // bySlot without a further check.
        Skin skin{defs[s].name,
                  std::vector<std::vector<std::pair<int, ShapeAttachment>>>(slots_.size())};
        const JsonSite attachments = list.At(s).At("attachments");
        for (size_t a = 0; a < defs[s].attachments.size(); ++a) {
            AddAttachment(defs[s].attachments[a], attachments.At(a), errors, skin);
        }
        skins_.push_back(std::move(skin));
    }
    // Set before the setup and animation checks, whose lookups go through FindAttachment and read
    // it.
    defaultSkin_ = SkinIndex(kDefaultSkinName);
}

void SkeletonModel::AddAttachment(const SkeletonDef::AttachmentDef& d, const JsonSite& at,
                                  LoadErrors& errors, Skin& skin) {
    const int slot = SlotIndex(d.slot);
    if (slot < 0) {
        errors.Add(at.At("slot"), fmt::format("unknown slot \"{0}\"", d.slot));
    }
    if (d.name.empty()) {
        errors.Add(at.At("name"), "an attachment needs a name");
    }
    // The shape is built even when the slot or name is bad, so that its own problems are reported
    // in the same run. On failure `key` names the member at fault and `reason` says why.
    ShapeAttachment shape;
    std::string key;
    std::string reason;
    if (!ShapeAttachment::Build(d, shape, key, reason)) {
        errors.Add(at.At(key), reason);
    }
    // Without a slot or a name there is no place to file the shape. A shape that failed to build
    // is still filed, so that references to its name do not cause further errors.
    if (slot < 0 || d.name.empty()) {
        return;
    }
    // Ids are shared by all skins: the same name in two skins gets the same id, which lets one
    // skin replace another's attachment. A repeat is an error just within one slot of one skin.
    const int nameId = InternAttachmentName(d.name);
    auto& entries = skin.bySlot[slot];
    if (std::any_of(entries.begin(), entries.end(),
                    [&](const auto& e) { return e.first == nameId; })) {
        errors.Add(at.At("name"),
                   fmt::format("slot \"{0}\" already has an attachment \"{1}\"", d.slot, d.name));
        return;
    }
    entries.emplace_back(nameId, std::move(shape));
}

void SkeletonModel::CheckSetupAttachments(const std::vector<SkeletonDef::SlotDef>& defs,
                                          const JsonSite& list, LoadErrors& errors) const {
    for (size_t i = 0; i < slots_.size(); ++i) {
        // An id of -1 means the slot starts out showing nothing, which needs no check.
        if (slots_[i].attachment >= 0 && !AnySkinHas(static_cast<int>(i), slots_[i].attachment)) {
            errors.Add(list.At(i).At("attachment"),
                       fmt::format("no skin has an attachment \"{0}\" for slot \"{1}\"",
                                   defs[i].attachment, defs[i].name));
        }
    }
}

void SkeletonModel::AddAnimations(const std::vector<SkeletonDef::AnimationDef>& defs,
                                  const JsonSite& list, LoadErrors& errors) {
    CheckNames(defs, list, "animation", errors);
    for (size_t a = 0; a < defs.size(); ++a) {
        const SkeletonDef::AnimationDef& d = defs[a];
        const JsonSite at = list.At(a);
        if (!std::isfinite(d.duration) || d.duration < 0.0f) {
            errors.Add(at.At("duration"), "must be 0 or more");
        }
        std::vector<KeyframeAnimation::Channel> channels =
            MakeChannels(d, at.At("channels"), errors);
        std::vector<KeyframeAnimation::Cue> cues;
        const JsonSite cueList = at.At("cues");
        for (size_t c = 0; c < d.cues.size(); ++c) {
            const SkeletonDef::CueDef& cue = d.cues[c];
            if (cue.name.empty()) {
                errors.Add(cueList.At(c).At("name"), "a cue needs a name");
            }
            // The result is not needed: a bad time has been added to the errors, which is enough
            // to reject the model.
            CheckTime(cue.time, d.duration, cueList.At(c).At("time"), errors);
            cues.push_back({cue.name, cue.time, cue.intValue, cue.floatValue, cue.stringValue});
        }
        animations_.emplace_back(d.name, d.duration, std::move(channels), std::move(cues));
    }
}

std::vector<KeyframeAnimation::Channel> SkeletonModel::MakeChannels(
    const SkeletonDef::AnimationDef& def, const JsonSite& list, LoadErrors& errors) const {
    std::vector<KeyframeAnimation::Channel> channels;
    for (size_t c = 0; c < def.channels.size(); ++c) {
        KeyframeAnimation::Channel channel;
        if (!MakeChannel(def.channels[c], def.duration, list.At(c), errors, channel)) {
            continue;
        }
        // An index alone is ambiguous, as it counts bones for some targets and slots for others,
        // so the target is compared too. Bone 2 may have both a rotation and a scale channel, but
        // not two rotation channels.
        const bool twice = std::any_of(channels.begin(), channels.end(), [&](const auto& other) {
            return other.target == channel.target && other.index == channel.index;
        });
        if (twice) {
            errors.Add(list.At(c), "the same property is keyed by two channels");
            continue;
        }
        channels.push_back(std::move(channel));
    }
    return channels;
}

bool SkeletonModel::MakeChannel(const SkeletonDef::ChannelDef& def, float duration,
                                const JsonSite& at, LoadErrors& errors,
                                KeyframeAnimation::Channel& channel) const {
    using Property = SkeletonDef::Property;
    using Target = KeyframeAnimation::Target;
    channel.stepped = def.stepped;
    const bool slotProperty =
        def.property == Property::ATTACHMENT || def.property == Property::COLOR;
    // Equal emptiness covers both mistakes: neither name given, or both.
    if (def.bone.empty() == def.slot.empty()) {
        errors.Add(at, "a channel names exactly one bone or one slot");
        return false;
    }
    const bool onBone = !def.bone.empty();
    channel.index = onBone ? BoneIndex(def.bone) : SlotIndex(def.slot);
    // No return yet, so that a wrong property on an unknown bone or slot is reported too.
    if (channel.index < 0) {
        errors.Add(at.At(onBone ? "bone" : "slot"),
                   fmt::format("unknown {0} \"{1}\"", onBone ? "bone" : "slot",
                               onBone ? def.bone : def.slot));
    }
    // True for a bone with a slot property and for a slot with a bone property, the two
    // mismatches.
    if (onBone == slotProperty) {
        errors.Add(at.At("property"), onBone ? "a bone channel keys rotation, position or scale"
                                             : "a slot channel keys attachment or color");
        return false;
    }
    if (channel.index < 0) {
        return false;
    }
    if (onBone) {
        channel.target = def.property == Property::ROTATION   ? Target::BONE_ROTATION
                         : def.property == Property::POSITION ? Target::BONE_POSITION
                                                              : Target::BONE_SCALE;
    } else {
        channel.target =
            def.property == Property::ATTACHMENT ? Target::SLOT_ATTACHMENT : Target::SLOT_COLOR;
    }
    return FillKeys(def, duration, at, errors, channel);
}

// Flattens the keys into parallel arrays: one time per key, plus 1, 2 or 4 floats in `values` or
// one id in `names`, depending on the target. In a color channel with 3 keys, `values` has 12
// floats and key k starts at 4 * k. The target and index must be set beforehand.
bool SkeletonModel::FillKeys(const SkeletonDef::ChannelDef& def, float duration, const JsonSite& at,
                             LoadErrors& errors, KeyframeAnimation::Channel& channel) const {
    using Target = KeyframeAnimation::Target;
    const size_t before = errors.Count();
    const JsonSite list = at.At("keys");
    if (def.keys.empty()) {
        errors.Add(list, "a channel needs at least one key");
    }
    for (size_t k = 0; k < def.keys.size(); ++k) {
        const SkeletonDef::KeyDef& key = def.keys[k];
        // Order is checked for keys whose own time is valid. Equal times pass, so two keys may
        // share a moment.
        if (CheckTime(key.time, duration, list.At(k), errors) && k > 0 &&
            key.time < def.keys[k - 1].time) {
            errors.Add(list.At(k), "keys must be in time order");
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
                // Looks the name up without adding it: a name that has no id by now is in no skin.
                // An empty name is a valid key and is stored as -1, for no attachment.
                const int id = key.attachment.empty() ? -1 : AttachmentNameId(key.attachment);
                // Having an id is not enough, since the name may belong to another slot; the
                // channel's own slot must have it in some skin.
                if (!key.attachment.empty() && (id < 0 || !AnySkinHas(channel.index, id))) {
                    errors.Add(list.At(k),
                               fmt::format("no skin has an attachment \"{0}\" for slot \"{1}\"",
                                           key.attachment, def.slot));
                }
                channel.names.push_back(id);
                break;
            }
        }
    }
    return errors.Count() == before;
}

// An id is the position in attachmentNames_. Names are appended and not removed or reordered, so
// ids given out earlier stay valid.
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

// Gives the position in bones_, which is parents first and may differ from the bone's place in the
// file.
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
    // Static, so that the reference returned for an unknown id, such as -1, stays valid after the
    // call.
    static const std::string kNone;
    return id >= 0 && id < static_cast<int>(attachmentNames_.size()) ? attachmentNames_[id] : kNone;
}

// The result points into the model and is valid as long as the model lives. A `skin` out of range,
// such as -1, is skipped, leaving the default skin alone to be searched.
const ShapeAttachment* SkeletonModel::FindAttachment(int skin, int slot, int nameId) const {
    if (slot < 0 || slot >= static_cast<int>(slots_.size()) || nameId < 0) {
        return nullptr;
    }
    // The order makes the requested skin win: if skin 2 lacks the name and the default skin 0 has
    // it, the one from skin 0 is returned.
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

// Null when no animation has the name; otherwise the pointer is into animations_ and lasts as long
// as the model.
const KeyframeAnimation* SkeletonModel::FindAnimation(std::string_view name) const {
    for (const KeyframeAnimation& animation : animations_) {
        if (animation.Name() == name) {
            return &animation;
        }
    }
    return nullptr;
}

}  // namespace engine
