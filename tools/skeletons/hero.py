#!/usr/bin/env python3
"""Generates assets/skeletons/hero_brak.json: the hero, a burly fighter in a navy vest and a red
headband, facing right, with four weapon skins (pistol, smg, shotgun, melee)."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from skel import Rig, ik, out_path  # noqa: E402

OUT = out_path('hero_brak.json')

SKIN, SKIN_FAR, GLOVE = '#d09060', '#a8714a', '#3a2f28'
VEST, VEST_DARK, PANTS, PANTS_FAR = '#2b4a78', '#1f3557', '#7d6c48', '#5f5236'
BOOT, BELT, BAND, HAIR = '#2a221d', '#5a3a22', '#d23a2c', '#1d1a18'

HIP_Y = 0.465
THIGH, SHIN, ANKLE = 0.22, 0.215, 0.03
UPPER, FORE = 0.16, 0.15
SHOULDER_Y = 0.27
NEAR_SHOULDER, FAR_SHOULDER = (-0.02, 0.0), (0.03, 0.0)
LEG_FRONT_X, LEG_BACK_X = 0.03, -0.03
GRIP, FOREGRIP, AIM = (0.2, -0.08), (0.3, -0.08), 0.0

WEAPON_SLOTS = ['gun_back', 'gun_body', 'gun_detail', 'gun_mag', 'gun_pump', 'gun_edge']
SKINS = ['pistol', 'smg', 'shotgun', 'melee']
MUZZLES = {'pistol': (0.17, 0.047), 'smg': (0.3, 0.04), 'shotgun': (0.34, 0.055),
           'melee': (0.46, 0.01)}

sk = Rig()


def leg(root_x, foot, tilt=0.0, hip=(0.0, HIP_Y)):
    """Rotations of thigh, shin and foot putting the ankle on `foot` (world), knee forward."""
    shoulder = (hip[0] + root_x, hip[1])
    target = (foot[0], foot[1] + ANKLE)
    a, b = ik(shoulder, target, THIGH, SHIN, elbow_down=False)
    return a, b, tilt - (a + b)


def legs(front, back, hip=(0.0, HIP_Y), tilt_front=0.0, tilt_back=0.0):
    fa, fb, ff = leg(LEG_FRONT_X, front, tilt_front, hip)
    ba, bb, bf = leg(LEG_BACK_X, back, tilt_back, hip)
    return {'hip': hip, 'leg_front_upper': fa, 'leg_front_lower': fb, 'foot_front': ff,
            'leg_back_upper': ba, 'leg_back_lower': bb, 'foot_back': bf}


def arms(grip=GRIP, fore=FOREGRIP, aim=AIM, far_up=False):
    """Rotations of both arms (in the aim bone's frame) holding the weapon at `grip`, the far
    hand at `fore`, the weapon pointing `aim` degrees."""
    na, nb = ik(NEAR_SHOULDER, grip, UPPER, FORE)
    fa, fb = ik(FAR_SHOULDER, fore, UPPER, FORE, elbow_down=not far_up)
    return {'arm_front_upper': na, 'arm_front_lower': nb, 'weapon': aim - (na + nb),
            'arm_back_upper': fa, 'arm_back_lower': fb}


def far_arm(hand, up=False):
    fa, fb = ik(FAR_SHOULDER, hand, UPPER, FORE, elbow_down=not up)
    return {'arm_back_upper': fa, 'arm_back_lower': fb}


def near_arm(hand, aim, up=False):
    na, nb = ik(NEAR_SHOULDER, hand, UPPER, FORE, elbow_down=not up)
    return {'arm_front_upper': na, 'arm_front_lower': nb, 'weapon': aim - (na + nb)}


def stand(**extra):
    p = legs((0.06, 0.0), (-0.05, 0.0))
    p.update(arms())
    p.update({'torso': 0.0, 'head': 0.0})
    p.update(extra)
    return p


# ---------------------------------------------------------------- bones
S = stand()
sk.bone('root')
sk.bone('ref_origin', 'root')
sk.bone('hip', 'root', S['hip'])
sk.bone('leg_back_upper', 'hip', (LEG_BACK_X, 0), S['leg_back_upper'], THIGH)
sk.bone('leg_back_lower', 'leg_back_upper', (THIGH, 0), S['leg_back_lower'], SHIN)
sk.bone('foot_back', 'leg_back_lower', (SHIN, 0), S['foot_back'])
sk.bone('leg_front_upper', 'hip', (LEG_FRONT_X, 0), S['leg_front_upper'], THIGH)
sk.bone('leg_front_lower', 'leg_front_upper', (THIGH, 0), S['leg_front_lower'], SHIN)
sk.bone('foot_front', 'leg_front_lower', (SHIN, 0), S['foot_front'])
sk.bone('torso', 'hip', (0, 0), 0, 0.33)
sk.bone('ref_chest', 'torso', (0.03, 0.2))
sk.bone('ref_shoulder_left', 'torso', (-0.06, 0.27))
sk.bone('ref_shoulder_right', 'torso', (0.07, 0.27))
sk.bone('neck', 'torso', (0.01, 0.31))
sk.bone('head', 'neck', (0, 0.03), 0, 0.2)
sk.bone('ref_head', 'head', (0.02, 0.1))
sk.bone('ref_overhead', 'head', (0.0, 0.3))
sk.bone('bandana_tail', 'head', (-0.075, 0.12), 200, 0.1)
sk.bone('dieukhien', 'torso', (0, SHOULDER_Y))
sk.bone('eff_dieukhien', 'torso', (0, SHOULDER_Y))
sk.bone('arm_back_upper', 'dieukhien', FAR_SHOULDER, S['arm_back_upper'], UPPER)
sk.bone('arm_back_lower', 'arm_back_upper', (UPPER, 0), S['arm_back_lower'], FORE)
sk.bone('hand_back', 'arm_back_lower', (FORE, 0))
sk.bone('off_skill', 'hand_back', (0.02, 0))
sk.bone('arm_front_upper', 'dieukhien', NEAR_SHOULDER, S['arm_front_upper'], UPPER)
sk.bone('arm_front_lower', 'arm_front_upper', (UPPER, 0), S['arm_front_lower'], FORE)
sk.bone('hand_front', 'arm_front_lower', (FORE, 0))
sk.bone('weapon', 'hand_front', (0, 0), S['weapon'], 0.3)
sk.bone('pump', 'weapon')
for s in SKINS:
    sk.bone(s + '_off_fire', 'weapon', MUZZLES[s])

# ---------------------------------------------------------------- slots and the body
BOOT_PTS = [(-0.045, 0.035), (0.03, 0.035), (0.045, 0.0), (0.1, -0.005), (0.105, -0.03),
            (-0.05, -0.03)]


def limb_slots(side, far):
    skin = SKIN_FAR if far else SKIN
    pants = PANTS_FAR if far else PANTS
    p = 'back' if far else 'front'
    sk.slot(p + '_thigh', 'leg_%s_upper' % side, p + '_thigh')
    sk.rect(p + '_thigh', p + '_thigh', (0.25, 0.105), pants, (0.11, 0))
    sk.slot(p + '_shin', 'leg_%s_lower' % side, p + '_shin')
    sk.poly(p + '_shin', p + '_shin', [(-0.01, 0.05), (0.2, 0.045), (0.2, -0.045), (-0.01, -0.05)],
            pants)
    sk.slot(p + '_boot', 'foot_' + side, p + '_boot')
    sk.poly(p + '_boot', p + '_boot', BOOT_PTS, BOOT)
    del skin


def arm_slots(side, far):
    skin = SKIN_FAR if far else SKIN
    p = 'back' if far else 'front'
    sk.slot(p + '_upper_arm', 'arm_%s_upper' % side, p + '_upper_arm')
    sk.poly(p + '_upper_arm', p + '_upper_arm',
            [(-0.03, 0.045), (0.08, 0.05), (0.17, 0.035), (0.17, -0.035), (0.06, -0.045),
             (-0.03, -0.04)], skin)
    sk.slot(p + '_forearm', 'arm_%s_lower' % side, p + '_forearm')
    sk.poly(p + '_forearm', p + '_forearm',
            [(-0.01, 0.035), (0.1, 0.04), (0.15, 0.03), (0.15, -0.03), (-0.01, -0.035)], skin)
    sk.slot(p + '_wrist', 'arm_%s_lower' % side, p + '_wrist')
    sk.rect(p + '_wrist', p + '_wrist', (0.03, 0.07), BAND if not far else '#9a2a20', (0.115, 0))
    sk.slot(p + '_glove', 'hand_' + side, p + '_glove')
    sk.circle(p + '_glove', p + '_glove', 0.038, GLOVE, (0.015, 0), 12)


limb_slots('back', True)
arm_slots('back', True)
limb_slots('front', False)

# torso: navy vest, belt, bandolier
sk.slot('pants_top', 'torso', 'pants_top')
sk.poly('pants_top', 'pants_top', [(-0.105, 0.03), (0.11, 0.03), (0.115, -0.07), (-0.11, -0.07)],
        PANTS)
sk.slot('vest', 'torso', 'vest')
sk.poly('vest', 'vest', [(-0.1, 0.0), (0.105, 0.0), (0.125, 0.13), (0.14, 0.26), (0.1, 0.325),
                         (-0.08, 0.33), (-0.125, 0.27), (-0.115, 0.12)], VEST)
sk.slot('vest_shade', 'torso', 'vest_shade')
sk.poly('vest_shade', 'vest_shade', [(-0.1, 0.0), (-0.03, 0.0), (-0.05, 0.3), (-0.08, 0.33),
                                     (-0.125, 0.27), (-0.115, 0.12)], VEST_DARK)
sk.slot('chest_skin', 'torso', 'chest_skin')
sk.poly('chest_skin', 'chest_skin', [(0.06, 0.33), (0.12, 0.3), (0.1, 0.26)], SKIN)
sk.slot('bandolier', 'torso', 'bandolier')
sk.line('bandolier', 'bandolier', (-0.1, 0.3), (0.11, 0.04), 0.04, BELT)
sk.slot('shells', 'torso', 'shells')
sk.line('shells', 'shells', (-0.06, 0.25), (0.08, 0.08), 0.018, '#d9b23a')
sk.slot('belt', 'torso', 'belt')
sk.rect('belt', 'belt', (0.235, 0.05), BELT, (0.005, 0.0))
sk.slot('buckle', 'torso', 'buckle')
sk.rect('buckle', 'buckle', (0.04, 0.035), '#d9b23a', (0.08, 0.0))

# head: square jaw, stubble, black hair, red headband with flying tails
sk.slot('neck', 'neck', 'neck')
sk.rect('neck', 'neck', (0.09, 0.08), SKIN_FAR, (0.0, 0.02))
sk.slot('bandana_tail', 'bandana_tail', 'bandana_tail')
sk.poly('bandana_tail', 'bandana_tail', [(0, 0.02), (0.11, 0.03), (0.13, -0.01), (0.06, -0.01),
                                         (0, -0.02)], '#a82d22')
sk.slot('face', 'head', 'face')
sk.poly('face', 'face', [(-0.075, 0.02), (-0.08, 0.12), (-0.05, 0.18), (0.03, 0.195),
                         (0.085, 0.16), (0.1, 0.1), (0.115, 0.075), (0.095, 0.05), (0.09, 0.0),
                         (0.06, -0.025), (-0.03, -0.02)], SKIN)
sk.slot('stubble', 'head', 'stubble')
sk.poly('stubble', 'stubble', [(0.0, 0.0), (0.02, 0.04), (0.09, 0.035), (0.09, 0.0),
                               (0.06, -0.025), (0.0, -0.02)], '#8a6040')
sk.slot('mouth', 'head', 'mouth')
sk.line('mouth', 'mouth', (0.055, 0.025), (0.09, 0.022), 0.01, '#5a2a20')
sk.poly('mouth', 'mouth_open', [(0.05, 0.035), (0.095, 0.04), (0.09, 0.0), (0.06, 0.005)],
        '#4a1410')
sk.slot('ear', 'head', 'ear')
sk.circle('ear', 'ear', 0.022, SKIN_FAR, (-0.02, 0.09), 10)
sk.slot('hair', 'head', 'hair')
sk.poly('hair', 'hair', [(-0.085, 0.08), (-0.09, 0.15), (-0.06, 0.2), (0.0, 0.225), (0.05, 0.215),
                         (0.09, 0.19), (0.095, 0.165), (-0.03, 0.165), (-0.05, 0.1)], HAIR)
sk.slot('bandana', 'head', 'bandana')
sk.poly('bandana', 'bandana', [(-0.088, 0.11), (0.098, 0.14), (0.096, 0.175), (-0.085, 0.155)],
        BAND)
sk.slot('eye', 'head', 'eye')
sk.rect('eye', 'eye', (0.022, 0.022), '#f0ece0', (0.067, 0.1))
sk.slot('pupil', 'head', 'pupil')
sk.rect('pupil', 'pupil', (0.011, 0.016), '#1a1410', (0.073, 0.1))
sk.slot('brow', 'head', 'brow')
sk.line('brow', 'brow', (0.045, 0.125), (0.1, 0.118), 0.016, HAIR)

# weapon (per skin), then the near arm over it, then the items the game shows
for s in WEAPON_SLOTS:
    sk.slot(s, 'pump' if s == 'gun_pump' else 'weapon', s)
sk.slot('tool', 'hand_front')
sk.slot('item_throw', 'hand_back')
sk.slot('reload_item', 'hand_back')
sk.slot('icon_ongtiem2', 'hand_back')
arm_slots('front', False)
sk.slot('off_fire', 'weapon', 'off_fire')

# tool and items: the repair hammer, the grenade, the healing syringe
sk.rect('tool', 'hammer_handle', (0.03, 0.2), '#7a4a26', (0.0, 0.07))
sk.poly('tool', 'hammer', [(-0.015, -0.02), (0.015, -0.02), (0.015, 0.14), (0.05, 0.14),
                           (0.055, 0.2), (-0.06, 0.2), (-0.06, 0.15), (-0.015, 0.15)], '#8a8f98')
sk.circle('item_throw', 'icon_granet', 0.042, '#4e6b2f', (0.03, 0.0), 12)
sk.poly('icon_ongtiem2', 'icon_ongtiem', [(0.0, -0.02), (0.0, 0.02), (0.1, 0.025), (0.1, -0.025)],
        '#5fd0e0')

# weapons, in the weapon bone's frame: grip at the origin, barrel along +x
sk.rect('gun_body', 'gun_body', (0.21, 0.055), '#6a707a', (0.065, 0.047), skin='pistol')
sk.poly('gun_back', 'gun_back', [(-0.03, 0.03), (0.02, 0.03), (0.01, -0.06), (-0.035, -0.06)],
        '#26282c', skin='pistol')
sk.rect('gun_detail', 'gun_detail', (0.15, 0.012), '#aab0b8', (0.07, 0.066), skin='pistol')
sk.rect('gun_mag', 'gun_mag', (0.03, 0.03), '#1c1d20', (-0.012, -0.07), skin='pistol')

sk.poly('gun_back', 'gun_back', [(-0.02, 0.06), (-0.15, 0.04), (-0.15, 0.0), (-0.13, 0.0),
                                 (-0.12, 0.03), (-0.02, 0.035)], '#2a2d31', skin='smg')
sk.rect('gun_body', 'gun_body', (0.26, 0.065), '#50565f', (0.06, 0.04), skin='smg')
sk.rect('gun_detail', 'gun_detail', (0.08, 0.025), '#2a2d31', (0.25, 0.04), skin='smg')
sk.poly('gun_mag', 'gun_mag', [(0.04, 0.01), (0.08, 0.01), (0.1, -0.12), (0.06, -0.125)],
        '#1c1d20', skin='smg')
sk.poly('gun_edge', 'gun_edge', [(-0.015, 0.01), (0.02, 0.01), (0.01, -0.06), (-0.025, -0.06)],
        '#2a2d31', skin='smg')

sk.poly('gun_back', 'gun_back', [(-0.01, 0.07), (-0.22, 0.05), (-0.23, -0.02), (-0.19, -0.02),
                                 (-0.04, 0.01)], '#7a4a26', skin='shotgun')
sk.rect('gun_body', 'gun_body', (0.42, 0.035), '#34373c', (0.13, 0.06), skin='shotgun')
sk.rect('gun_detail', 'gun_detail', (0.3, 0.022), '#23252a', (0.15, 0.032), skin='shotgun')
sk.rect('gun_mag', 'gun_mag', (0.1, 0.045), '#4a4e55', (0.0, 0.045), skin='shotgun')
sk.rect('gun_pump', 'gun_pump', (0.1, 0.045), '#9a6232', (0.12, 0.028), skin='shotgun')

sk.rect('gun_back', 'gun_back', (0.18, 0.04), '#8c2a20', (0.035, 0.0), skin='melee')
sk.rect('gun_detail', 'gun_detail', (0.025, 0.09), '#3a3a40', (0.135, 0.0), skin='melee')
sk.poly('gun_body', 'gun_body', [(0.14, 0.03), (0.34, 0.05), (0.44, 0.055), (0.5, 0.03),
                                 (0.49, -0.01), (0.14, -0.025)], '#c9d0d8', skin='melee')
sk.poly('gun_edge', 'gun_edge', [(0.14, -0.012), (0.49, -0.004), (0.49, -0.012), (0.14, -0.025)],
        '#f4f7fa', skin='melee')
for s in SKINS:
    sk.point('off_fire', 'off_fire', MUZZLES[s], skin=s)
    # the magazine, shell or whetstone that shows in the far hand while reloading
sk.rect('reload_item', 'reload_pistol', (0.04, 0.075), '#8a8f98', (0.02, 0), skin='pistol')
sk.poly('reload_item', 'reload_smg', [(0.0, 0.02), (0.03, 0.02), (0.05, -0.1), (0.02, -0.105)],
        '#8a8f98', skin='smg')
sk.rect('reload_item', 'reload_shotgun', (0.05, 0.025), '#c0392b', (0.025, 0), skin='shotgun')
sk.rect('reload_item', 'reload_melee', (0.07, 0.025), '#6d6a62', (0.03, 0), skin='melee')


# ---------------------------------------------------------------- animations
def sample(anim, n, fn):
    return sk.keyed(anim, [(anim.duration * i / n, fn(i / n)) for i in range(n + 1)])


def walk_legs(p, back=False, stride=0.11, lift=0.07):
    """Legs of a walk cycle at phase p (0..1); backwards walking runs the feet the other way."""
    def foot(q):
        q %= 1.0
        if q < 0.5:
            x = stride - 2 * stride * (q / 0.5)
            y = 0.0
        else:
            f = (q - 0.5) / 0.5
            x = -stride + 2 * stride * f
            y = lift * math.sin(math.pi * f)
        return (-x if back else x), y
    bob = 0.012 * math.cos(4 * math.pi * p)
    hip = (0.0, HIP_Y - 0.022 + bob)
    fx, fy = foot(p)
    bx, by = foot(p + 0.5)
    tilt_f = 12 * math.sin(2 * math.pi * ((p % 1) - 0.5)) if (p % 1) >= 0.5 else 0
    tilt_b = 12 * math.sin(2 * math.pi * (((p + 0.5) % 1) - 0.5)) if ((p + 0.5) % 1) >= 0.5 else 0
    return legs((fx + 0.01, fy), (bx - 0.01, by), hip, tilt_f, tilt_b), bob


def walk(name, back, aim, duration=0.8):
    a = sk.anim(name, duration)

    def fn(p):
        pose, bob = walk_legs(p, back)
        pose['torso'] = -2 + 1.5 * math.sin(4 * math.pi * p) if not back else 2
        pose['head'] = -pose['torso']
        pose['bandana_tail'] = 200 + 15 * math.sin(2 * math.pi * p)
        if aim:
            pose.update(arms((GRIP[0], GRIP[1] + 0.006 * math.sin(4 * math.pi * p)),
                             (FOREGRIP[0], FOREGRIP[1] + 0.006 * math.sin(4 * math.pi * p))))
        else:
            pose.update(arms((0.16, -0.15), (0.25, -0.17), -28))
        return pose
    return sample(a, 8, fn)


def idle():
    a = sk.anim('idle_1', 2.0)

    def fn(p):
        s = math.sin(2 * math.pi * p)
        pose = legs((0.06, 0.0), (-0.05, 0.0), (0.0, HIP_Y - 0.004 - 0.004 * s))
        pose.update(arms((GRIP[0], GRIP[1] + 0.008 * s), (FOREGRIP[0], FOREGRIP[1] + 0.008 * s),
                         1.5 * s))
        pose.update({'torso': 1.2 * s, 'head': -1.5 * s, 'bandana_tail': 200 + 8 * s})
        return pose
    sample(a, 8, fn)


def stun():
    a = sk.anim('stun', 1.2)

    def fn(p):
        s, c = math.sin(2 * math.pi * p), math.cos(2 * math.pi * p)
        pose = legs((0.07, 0.0), (-0.07, 0.0), (0.01 * s, HIP_Y - 0.05))
        pose.update(arms((0.12, -0.2), (0.16, -0.24), -60 + 6 * s))
        pose.update({'torso': -6 + 5 * s, 'head': -20 + 10 * c, 'bandana_tail': 230})
        return pose
    sample(a, 8, fn)
    a.att('eye', [(0, None)])
    a.att('pupil', [(0, None)])
    a.att('mouth', [(0, 'mouth_open')])


def dead():
    """Shot down: a jolt, then a stiff fall backwards onto his back, the gun flung up."""
    a = sk.anim('dead', 1.3)
    base = stand()
    hit = dict(base, **arms((0.12, 0.04), (0.18, 0.07), 40), torso=14, head=22,
               bandana_tail=150)
    frames = [(0, base), (0.15, hit)]
    for i in range(1, 7):
        f = i / 6
        theta = 88 * f * f
        lift = 0.13 * min(1.0, theta / 60)
        c, s_ = math.cos(math.radians(theta)), math.sin(math.radians(theta))
        pose = dict(hit)
        pose['hip'] = (-HIP_Y * s_, HIP_Y * c + lift)
        pose['hip_rot'] = theta
        pose['torso'] = 14 * (1 - f)
        pose['head'] = 22 * (1 - f) - 6 * f
        pose.update(arms((0.12 + 0.03 * f, 0.04 + 0.08 * f), (0.18 + 0.04 * f, 0.07 + 0.07 * f),
                         40 - 60 * f))
        frames.append((0.15 + 0.7 * f, pose))
    rest = dict(frames[-1][1], head=-10)
    frames.append((1.3, rest))
    for _, pose in frames:
        if 'hip_rot' in pose:
            x, y = pose['hip']
            pose['hip'] = (x, y, pose.pop('hip_rot'))
    sk.keyed(a, frames)
    a.att('eye', [(0.9, None)])
    a.att('pupil', [(0.9, None)])


def victory():
    a = sk.anim('victory', 1.2)

    def fn(p):
        s = math.sin(2 * math.pi * p)
        hop = max(0.0, s) * 0.03
        pose = legs((0.12, 0.0), (-0.11, 0.0), (0.0, HIP_Y - 0.035 + hop))
        pose.update(near_arm((0.15, 0.26 + 0.02 * s), 75, up=True))
        pose.update(far_arm((0.22, 0.18 + 0.08 * s), up=True))
        pose.update({'torso': 4, 'head': 12, 'bandana_tail': 190 + 10 * s})
        return pose
    sample(a, 8, fn)
    a.att('mouth', [(0, 'mouth_open')])


def recoil(name, duration, cue, kick, lean, shove, frames=None):
    """A shot: the cue fires at once, the arms kick up, the body rocks back, all settle."""
    a = sk.anim(name, duration)
    base = arms()
    k1 = arms((GRIP[0] - shove, GRIP[1] + 0.02), (FOREGRIP[0] - shove, FOREGRIP[1] + 0.02), kick)
    sk.keyed(a, [(0, dict(base, torso=0)), (cue, dict(base, torso=0)),
                 (cue + duration * 0.2, dict(k1, torso=lean)),
                 (duration, dict(base, torso=0))])
    a.cue('attack_point', cue)
    return a


def reload(skin, duration):
    a = sk.anim(skin + '_reload', duration)
    low = arms((0.14, -0.12), (0.2, -0.14), -35)
    if skin == 'melee':
        # wipe the blade: far hand slides along it
        hold = near_arm((0.16, -0.05), 10)
        frames = [(0, arms()), (0.2, dict(hold, **far_arm((0.3, -0.03)))),
                  (0.5, dict(hold, **far_arm((0.55, 0.0)))),
                  (0.7, dict(hold, **far_arm((0.3, -0.03)))), (duration, arms())]
    else:
        pocket = dict(low, **far_arm((0.02, -0.26)))
        frames = [(0, arms()), (duration * 0.2, low), (duration * 0.4, pocket),
                  (duration * 0.7, dict(low, **far_arm((0.16, -0.2)))),
                  (duration * 0.85, low), (duration, arms())]
    sk.keyed(a, [(t, dict(p, torso=-3 if 0 < t < duration else 0, head=-8 if 0 < t < duration
                          else 0)) for t, p in frames])
    if skin != 'melee':
        a.att('gun_mag', [(duration * 0.25, None), (duration * 0.72, 'gun_mag')])
        a.att('reload_item', [(duration * 0.35, 'reload_' + skin), (duration * 0.72, None)])
    else:
        a.att('reload_item', [(0.15, 'reload_melee'), (0.75, None)])
    if skin == 'shotgun':
        a.pos('pump', [(0, 0, 0), (duration * 0.85, 0, 0), (duration * 0.9, -0.07, 0),
                       (duration, 0, 0)])
    return a


def chop(name, duration, cue, raise_to, strike_to, sweep):
    """A machete swing: wind up to `raise_to`, cut through `strike_to` at the cue."""
    a = sk.anim(name, duration)
    up_hand, up_aim = raise_to
    hit_hand, hit_aim = strike_to
    up = near_arm(up_hand, up_aim, up=True)
    up.update(far_arm((up_hand[0] + 0.06, up_hand[1] + 0.02), up=True))
    hit = near_arm(hit_hand, hit_aim)
    hit.update(far_arm((hit_hand[0] + 0.07, hit_hand[1])))
    follow = near_arm(sweep[0], sweep[1])
    follow.update(far_arm((sweep[0][0] + 0.07, sweep[0][1])))
    sk.keyed(a, [(0, dict(arms(), torso=0)), (cue * 0.6, dict(up, torso=-8)),
                 (cue, dict(hit, torso=6)), (cue + (duration - cue) * 0.4, dict(follow, torso=8)),
                 (duration, dict(arms(), torso=0))])
    a.cue('attack_point', cue)
    return a


idle()
walk('walk', False, False)
walk('walk_shoot', False, True)
walk('walk_back_shoot', True, True)
stun()
dead()
victory()

# guns: pistol snappy, smg quick and small, shotgun a big shove with a pump
recoil('pistol_attack_1', 0.35, 0.03, 16, -3, 0.03)
recoil('pistol_attack_2', 0.35, 0.03, 10, -5, 0.045)
recoil('pistol_attack_run', 0.3, 0.03, 9, 0, 0.025)
reload('pistol', 1.0)
recoil('smg_attack_1', 0.16, 0.02, 6, -1.5, 0.02)
recoil('smg_attack_2', 0.16, 0.02, 4, -2.5, 0.028)
recoil('smg_attack_run', 0.16, 0.02, 4, 0, 0.018)
reload('smg', 1.2)
for nm, kick, lean in (('shotgun_attack_1', 24, -7), ('shotgun_attack_2', 18, -9),
                       ('shotgun_attack_run', 14, -4)):
    a = recoil(nm, 0.7, 0.03, kick, lean, 0.06)
    a.pos('pump', [(0, 0, 0), (0.3, 0, 0), (0.4, -0.08, 0), (0.52, 0, 0)])
reload('shotgun', 1.4)
chop('melee_attack_1', 0.55, 0.3, ((0.0, 0.2), 100), ((0.2, -0.04), -20), ((0.14, -0.16), -60))
chop('melee_attack_2', 0.55, 0.28, ((-0.05, 0.05), 150), ((0.22, -0.06), 0), ((0.12, -0.1), 40))
chop('melee_attack_run', 0.5, 0.26, ((0.02, 0.15), 110), ((0.2, -0.05), -10), ((0.13, -0.14),
                                                                            -50))
reload('melee', 0.9)


def hide_weapon(a, t0=0.0, t1=None):
    for s in WEAPON_SLOTS:
        keys = [(t0, None)]
        if t1 is not None:
            keys.append((t1, s))
        a.att(s, keys)


def cast_generic():
    a = sk.anim('cast', 0.6)
    point = dict(near_arm((0.12, -0.16), -40), **far_arm((0.3, 0.05)))
    sk.keyed(a, [(0, dict(arms(), torso=0)), (0.25, dict(point, torso=4)),
                 (0.45, dict(point, torso=4)), (0.6, dict(arms(), torso=0))])
    a.cue('skill_point', 0.3)


def jump():
    a = sk.anim('jump', 0.833)
    crouch = legs((0.08, 0.0), (-0.06, 0.0), (0.0, HIP_Y - 0.12))
    crouch.update(arms((0.15, -0.14), (0.24, -0.16), -20))
    tuck = {'hip': (0.0, HIP_Y + 0.55), 'leg_front_upper': -20, 'leg_front_lower': -110,
            'foot_front': 130, 'leg_back_upper': -60, 'leg_back_lower': -90, 'foot_back': 150}
    tuck.update(arms((0.18, 0.0), (0.28, 0.02), 10))
    land = legs((0.09, 0.0), (-0.07, 0.0), (0.0, HIP_Y - 0.09))
    land.update(arms((0.17, -0.12), (0.26, -0.13), -15))
    sk.keyed(a, [(0, dict(stand(), torso=0)), (0.25, dict(crouch, torso=-10)),
                 (0.3, dict(crouch, torso=-10)), (0.55, dict(tuck, torso=-15)),
                 (0.75, dict(land, torso=-6)), (0.833, dict(stand(), torso=0))])
    a.rot('bandana_tail', [(0, 0), (0.55, -60), (0.833, 0)])


def cast_grenade():
    a = sk.anim('cast_grenade', 0.9)
    gun_low = near_arm((0.14, -0.14), -30)
    back = dict(gun_low, **far_arm((-0.2, 0.1), up=True))
    release = dict(gun_low, **far_arm((0.22, 0.2), up=True))
    follow = dict(gun_low, **far_arm((0.25, -0.1)))
    sk.keyed(a, [(0, dict(arms(), torso=0)), (0.4, dict(back, torso=-12)),
                 (0.55, dict(release, torso=10)), (0.7, dict(follow, torso=12)),
                 (0.9, dict(arms(), torso=0))])
    a.cue('skill_point', 0.55)


def cast_heal():
    a = sk.anim('cast_heal', 0.9)
    gun_low = near_arm((0.14, -0.15), -35)
    arm = dict(gun_low, **far_arm((0.12, 0.0), up=True))
    stab = dict(gun_low, **far_arm((0.02, -0.02), up=True))
    sk.keyed(a, [(0, dict(arms(), torso=0, head=0)), (0.3, dict(arm, torso=-4, head=-10)),
                 (0.5, dict(stab, torso=-4, head=-14)), (0.7, dict(stab, torso=-2, head=-6)),
                 (0.9, dict(arms(), torso=0, head=0))])
    a.cue('skill_point', 0.5)


def cast_repair():
    a = sk.anim('cast_repair', 1.7)
    kneel = legs((0.12, 0.0), (-0.12, 0.0), (0.0, HIP_Y - 0.1))
    hold = far_arm((0.3, -0.22))
    frames = [(0, dict(stand(), torso=0))]
    for i in range(4):
        t = 0.1 + i * 0.4
        frames.append((t + 0.15, dict(kneel, torso=8, **near_arm((0.02, 0.12), 130, up=True),
                                      **hold)))
        frames.append((t + 0.3, dict(kneel, torso=18, **near_arm((0.24, -0.1), 10), **hold)))
        a.cue('skill_point', t + 0.3)
    frames.append((1.7, dict(stand(), torso=0)))
    sk.keyed(a, frames)
    hide_weapon(a)
    a.att('tool', [(0, 'hammer')])


def cast_slam():
    a = sk.anim('cast_slam', 1.0)
    up = legs((0.05, 0.0), (-0.05, 0.0), (0.0, HIP_Y + 0.12))
    up.update(near_arm((0.15, 0.27), 90, up=True))
    up.update(far_arm((0.2, 0.27), up=True))
    hit = legs((0.16, 0.0), (-0.14, 0.0), (0.02, HIP_Y - 0.16))
    hit.update(near_arm((0.28, -0.15), -90))
    hit.update(far_arm((0.3, -0.15)))
    sk.keyed(a, [(0, dict(stand(), torso=0)), (0.35, dict(up, torso=-10, head=10)),
                 (0.5, dict(hit, torso=30, head=-10)), (0.75, dict(hit, torso=25, head=-5)),
                 (1.0, dict(stand(), torso=0, head=0))])
    hide_weapon(a)
    a.cue('skill_point', 0.5)
    a.att('mouth', [(0.3, 'mouth_open'), (0.85, 'mouth')])


def cast_taunt():
    a = sk.anim('cast_taunt', 1.0)
    wide = legs((0.1, 0.0), (-0.1, 0.0), (0.0, HIP_Y - 0.03))
    frames = [(0, dict(stand(), torso=0, head=0))]
    for i, t in enumerate((0.25, 0.45, 0.65)):
        beat = dict(wide, **near_arm((0.1, -0.1), -20), **far_arm((0.1, -0.05), up=True))
        open_ = dict(wide, **near_arm((0.1, -0.1), -20), **far_arm((0.26, 0.02)))
        frames.append((t - 0.1, dict(open_, torso=-6, head=15)))
        frames.append((t, dict(beat, torso=-2, head=15)))
    frames.append((1.0, dict(stand(), torso=0, head=0)))
    sk.keyed(a, frames)
    a.cue('skill_point', 0.45)
    a.att('mouth', [(0.1, 'mouth_open'), (0.9, 'mouth')])


def cast_rush():
    a = sk.anim('cast_rush', 1.0)
    flex = legs((0.11, 0.0), (-0.11, 0.0), (0.0, HIP_Y - 0.05))
    flex.update(near_arm((0.16, 0.12), 100, up=True))
    flex.update(far_arm((0.22, 0.14), up=True))
    sk.keyed(a, [(0, dict(stand(), torso=0, head=0)), (0.3, dict(flex, torso=-8, head=25)),
                 (0.7, dict(flex, torso=-10, head=28)), (1.0, dict(stand(), torso=0, head=0))])
    a.cue('skill_point', 0.35)
    a.att('mouth', [(0.2, 'mouth_open'), (0.85, 'mouth')])
    for s in ('front_upper_arm', 'front_forearm', 'face'):
        a.color(s, [(0, '#ffffffff'), (0.35, '#ff9a80ff'), (0.7, '#ff9a80ff'), (1.0, '#ffffffff')])


cast_generic()
jump()
cast_grenade()
cast_heal()
cast_repair()
cast_slam()
cast_taunt()
cast_rush()

sk.write(OUT)
