#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/anim/SkeletonLoader.h"
#include "engine/anim/SkeletonModel.h"

namespace anim_test {

inline std::filesystem::path FixturePath(const std::string& name) {
    return std::filesystem::path(EIGHTLANES_SOURCE_TESTS) / "engine/anim/fixtures" / name;
}

// The probe skeleton of fixtures/probe.json: root > hip (0, 1) > arm (1, 0; 90 degrees) > hand
// (0.5, 0); slots back, arm, fx, front; skins "default" and "Skin2"; animations walk (loop of
// 1 s, "step" cues at 0.25 and 0.75), attack (0.5 s, "attack_point" at 0.2, flash shown from
// 0.1 to 0.3), edges (cues at 0 and 1), lean, reach and blink (0 s).
inline std::shared_ptr<const engine::SkeletonModel> LoadProbe() {
    std::string error;
    auto model = engine::SkeletonLoader::LoadFile(FixturePath("probe.json"), error);
    EXPECT_NE(model, nullptr) << error;
    return model;
}

}  // namespace anim_test
