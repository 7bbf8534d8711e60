#pragma once

#include <string_view>

namespace game {

// The names of the skeleton cues the game reacts to, as the skeleton files spell them. Code
// that compares a cue's name compares it with one of these.
class AnimationCues {
public:
    // In attack animations: the moment the blow lands or the shot leaves.
    static constexpr std::string_view ATTACK_POINT = "attack_point";
    // In cast animations: the moment an ability takes effect.
    static constexpr std::string_view SKILL_POINT = "skill_point";
};

}  // namespace game
