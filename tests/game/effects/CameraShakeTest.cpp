/*
 * Checks a component that displaces a node at random for a while, puts it back exactly and then
 * switches itself off. Shake starts or renews the effect, and world steps carry it on. The tests
 * compare the node with its home position and count frames until the component is disabled, which
 * is the sign that the shaking is over.
 */
#include "game/effects/CameraShake.h"

#include <gtest/gtest.h>

#include "engine/scene/World.h"

namespace {

using engine::Vec3;

class CameraShakeTest : public testing::Test {
protected:
    engine::World world;
    engine::SceneObject* camera = world.CreateObject("Camera");
    game::CameraShake* shake = camera->AddComponent<game::CameraShake>();
    const Vec3 home{1.0f, 2.0f, -10.0f};

    CameraShakeTest() {
        // An eighth of a second is exact in binary floating point, so the countdown gathers no
        // rounding error and frame counts can be compared exactly.
        world.Time().SetFixedStep(0.125f);
        camera->SetLocalPosition(home);
    }
    // Frames until the shake switched itself off, at most 100.
    int FramesShaking() {
        int frames = 0;
        // The limit of 100 ends the loop even if the shake fails to switch itself off.
        while (shake->IsEnabled() && frames < 100) {
            world.Step();
            // Looked at again after the step, because on the final frame the node is already home
            // and its offset is zero.
            if (shake->IsEnabled()) {
                const float off = (camera->LocalPosition() - home).Length();
                EXPECT_GT(off, 0.0f);
                EXPECT_LE(off, shake->shakeAmount + 1e-5f);
            }
            ++frames;
        }
        return frames;
    }
};

TEST_F(CameraShakeTest, ShakesForTheDurationOverTheFactorThenReturnsExactly) {
    world.Step();
    EXPECT_FALSE(shake->IsEnabled());  // idle: switched off without moving the node
    EXPECT_EQ(camera->LocalPosition(), home);

    shake->decreaseFactor = 2.0f;
    // Switches the component back on. The factor of 2 takes 0.25 off the remaining time per frame,
    // so 1.0 lasts four frames.
    shake->Shake(1.0f);
    // 0.5 s of game time is four frames of shaking; the fifth puts the node back.
    EXPECT_EQ(FramesShaking(), 5);
    EXPECT_EQ(camera->LocalPosition(), home);
}

TEST_F(CameraShakeTest, ShakeDuringAShakeStillEndsWhereTheNodeStoodBefore) {
    shake->Shake(0.25f);
    world.Step();
    // The node is displaced at this moment. The second call must keep the original home and not
    // take the shaken position for it.
    shake->Shake(0.5f);
    FramesShaking();
    EXPECT_EQ(camera->LocalPosition(), home);
}

TEST_F(CameraShakeTest, ShakesAnotherNodeWhenOneIsSet) {
    engine::World other;
    engine::SceneObject* rig = other.CreateObject("Rig");
    engine::SceneObject* lens = other.CreateObject("Lens", rig);
    auto* remote = rig->AddComponent<game::CameraShake>();
    // The component's own object is the default target, already set once it is added. It has to be
    // replaced before Shake for the other node to move.
    EXPECT_EQ(remote->camTransform.Get(), rig);
    remote->camTransform = lens;
    remote->Shake(0.5f);
    other.Step();
    EXPECT_NE(lens->LocalPosition(), Vec3{});
    EXPECT_EQ(rig->LocalPosition(), Vec3{});
}

}  // namespace
