#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/anim/KeyframeAnimation.h"
#include "engine/anim/ShapeAttachment.h"
#include "engine/anim/SkeletonDef.h"
#include "engine/math/Color.h"
#include "engine/math/Vec2.h"

namespace engine {

class JsonSite;
class LoadErrors;

// The shared, read-only description of one kind of skeleton: its bones in setup pose, its
// slots in draw order, its skins of attachments and its animations. Many SkeletonPose
// instances share one model. Created only whole and valid, through Create.
class SkeletonModel {
public:
    struct BoneSetup {
        std::string name;
        int parent = -1;  // always a lower index: parents come before their children
        Vec2 position;
        float rotation = 0.0f;
        Vec2 scale{1.0f, 1.0f};
        float length = 0.0f;
    };

    struct SlotSetup {
        std::string name;
        int bone = 0;
        int attachment = -1;  // attachment name id shown in the setup pose, -1: none
        Color color;
    };

    // A skin holds, for each slot, the attachments it offers under their name ids.
    struct Skin {
        std::string name;
        std::vector<std::vector<std::pair<int, ShapeAttachment>>> bySlot;
    };

    // Checks `def` completely and builds the model, or returns null after adding each problem
    // to `errors` at its place in the file `file` (the lists of `def` mirror the file's), e.g.
    // `zombie.json: /bones/2/parent: unknown bone "hip"`. Bones may be listed in any order.
    static std::shared_ptr<const SkeletonModel> Create(const SkeletonDef& def, const JsonSite& file,
                                                       LoadErrors& errors);

    const std::string& Name() const { return name_; }

    const std::vector<BoneSetup>& Bones() const { return bones_; }
    const std::vector<SlotSetup>& Slots() const { return slots_; }
    const std::vector<Skin>& Skins() const { return skins_; }
    const std::vector<KeyframeAnimation>& Animations() const { return animations_; }

    // Index lookups by name; -1 when there is none.
    int BoneIndex(std::string_view name) const;
    int SlotIndex(std::string_view name) const;
    int SkinIndex(std::string_view name) const;
    int DefaultSkin() const { return defaultSkin_; }
    int AttachmentNameId(std::string_view name) const;
    const std::string& AttachmentName(int id) const;

    // The attachment `nameId` of `slot` in `skin`, else in the "default" skin; null if neither
    // has it.
    const ShapeAttachment* FindAttachment(int skin, int slot, int nameId) const;
    const KeyframeAnimation* FindAnimation(std::string_view name) const;

private:
    SkeletonModel() = default;

    // The build steps of Create, in order. Each reports every problem it finds and goes on
    // without the faulty item, so that later steps still check what they can.
    void AddBones(const std::vector<SkeletonDef::BoneDef>& defs, const JsonSite& list,
                  LoadErrors& errors);
    void AddSlots(const std::vector<SkeletonDef::SlotDef>& defs, const JsonSite& list,
                  LoadErrors& errors);
    void AddSkins(const std::vector<SkeletonDef::SkinDef>& defs, const JsonSite& list,
                  LoadErrors& errors);
    void AddAttachment(const SkeletonDef::AttachmentDef& def, const JsonSite& at,
                       LoadErrors& errors, Skin& skin);
    void CheckSetupAttachments(const std::vector<SkeletonDef::SlotDef>& defs, const JsonSite& list,
                               LoadErrors& errors) const;
    void AddAnimations(const std::vector<SkeletonDef::AnimationDef>& defs, const JsonSite& list,
                       LoadErrors& errors);
    std::vector<KeyframeAnimation::Channel> MakeChannels(const SkeletonDef::AnimationDef& def,
                                                         const JsonSite& list,
                                                         LoadErrors& errors) const;
    // False, with the problems reported, when the channel cannot be used.
    bool MakeChannel(const SkeletonDef::ChannelDef& def, float duration, const JsonSite& at,
                     LoadErrors& errors, KeyframeAnimation::Channel& channel) const;
    bool FillKeys(const SkeletonDef::ChannelDef& def, float duration, const JsonSite& at,
                  LoadErrors& errors, KeyframeAnimation::Channel& channel) const;
    int InternAttachmentName(const std::string& name);
    bool AnySkinHas(int slot, int nameId) const;

    std::string name_;
    std::vector<BoneSetup> bones_;
    std::vector<SlotSetup> slots_;
    std::vector<Skin> skins_;
    std::vector<KeyframeAnimation> animations_;
    std::vector<std::string> attachmentNames_;
    int defaultSkin_ = -1;
};

}  // namespace engine
