#!/usr/bin/env python3
"""Extends assets/skeletons/zombie1.json (its own bones, shapes and first animations stay as they
are) and generates zombie2.json from the same frame, grown big and heavy with grey-violet
skin and a rock to throw. Both face left; animations here are offsets from the setup pose."""
import copy
import json
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from skel import ASSETS, Animation, out_path, r, write  # noqa: E402
from preview import Model, sample  # noqa: E402

# The first kind's own bones, shapes and first animations are read from the shipped file.
Z1_SOURCE = os.path.join(ASSETS, 'zombie1.json')
Z1 = out_path('zombie1.json')
Z2 = out_path('zombie2.json')
FIRST = ['idle1', 'walk1', 'attack1', 'death1']


def A(name, duration, channels, cues=()):
    a = Animation(name, duration)
    for kind, target, keys in channels:
        getattr(a, kind)(target, keys)
    for c in cues:
        a.cue(*c)
    return a


def loop_walk(name, duration, legs, torso, arms_front, arms_back, hip_drop, neck=(0, 6)):
    """A walk cycle: legs swing +-legs[0] (front) and legs[1] (back) degrees, knees fold on the
    way forward, the hip dips `hip_drop` at each step."""
    d = duration
    lf, lb = legs
    return A(name, d, [
        ('rot', 'leg_front_upper', [(0, -lf), (d / 2, lf), (d, -lf)]),
        ('rot', 'leg_front_lower', [(0, 4), (d / 4, 8), (d / 2, 6), (3 * d / 4, 40), (d, 4)]),
        ('rot', 'leg_back_upper', [(0, lb), (d / 2, -lb), (d, lb)]),
        ('rot', 'leg_back_lower', [(0, 6), (d / 4, 38), (d / 2, 4), (3 * d / 4, 8), (d, 6)]),
        ('pos', 'hip', [(0, 0, -hip_drop), (d / 4, 0, 0), (d / 2, 0, -hip_drop), (3 * d / 4, 0, 0),
                        (d, 0, -hip_drop)]),
        ('rot', 'torso', [(0, torso[0]), (d / 4, torso[1]), (d / 2, torso[0]),
                          (3 * d / 4, torso[1]), (d, torso[0])]),
        ('rot', 'neck', [(0, neck[0]), (d / 2, neck[1]), (d, neck[0])]),
        ('rot', 'arm_front_upper', [(0, arms_front[0]), (d / 2, arms_front[1]),
                                    (d, arms_front[0])]),
        ('rot', 'arm_back_upper', [(0, arms_back[0]), (d / 2, arms_back[1]), (d, arms_back[0])]),
        ('rot', 'arm_front_lower', [(0, 0), (d / 2, 10), (d, 0)]),
        ('rot', 'arm_back_lower', [(0, 6), (d / 2, -4), (d, 6)]),
    ])


def fall(name, duration, forward, kneel=False):
    """A death: the body tips over its feet, backwards (right) or forwards (left), and lies."""
    d = duration
    sign = 1 if forward else -1
    ch = [
        ('rot', 'torso', [(0, 0), (0.2 * d, -18 * sign), (0.6 * d, 8 * sign), (d, 4 * sign)]),
        ('rot', 'neck', [(0, 0), (0.2 * d, -20 * sign), (0.75 * d, 10), (d, 6)]),
        ('rot', 'arm_front_upper', [(0, 0), (0.2 * d, -50), (0.75 * d, -70), (d, -80)]),
        ('rot', 'arm_back_upper', [(0, 0), (0.25 * d, -40), (0.75 * d, -60), (d, -70)]),
        ('rot', 'arm_front_lower', [(0, 0), (d, 10)]),
    ]
    if kneel:
        ch += [('rot', 'leg_front_upper', [(0, 0), (0.35 * d, -50), (0.75 * d, 0), (d, 4)]),
               ('rot', 'leg_front_lower', [(0, 0), (0.35 * d, 95), (0.75 * d, 10), (d, 6)]),
               ('rot', 'leg_back_upper', [(0, 0), (0.35 * d, -45), (0.75 * d, -4), (d, -2)]),
               ('rot', 'leg_back_lower', [(0, 0), (0.35 * d, 90), (0.75 * d, 12), (d, 10)]),
               ('pos', 'hip', [(0, 0, 0), (0.35 * d, 0.0, -0.17), (0.75 * d, 0, -0.05),
                               (d, 0, -0.05)])]
        tip0 = 0.45 * d
    else:
        ch += [('rot', 'leg_front_upper', [(0, 0), (0.4 * d, -12), (0.75 * d, 8), (d, 6)]),
               ('rot', 'leg_front_lower', [(0, 0), (0.4 * d, 30), (0.75 * d, 6), (d, 4)]),
               ('rot', 'leg_back_upper', [(0, 0), (0.4 * d, -10), (d, -2)]),
               ('rot', 'leg_back_lower', [(0, 0), (0.4 * d, 25), (d, 10)]),
               ('pos', 'hip', [(0, 0, 0), (0.4 * d, 0, -0.04), (d, 0, -0.04)])]
        tip0 = 0.3 * d
    ch += [('rot', 'root', [(0, 0), (tip0, 4 * sign), (0.75 * d, 88 * sign), (0.85 * d, 83 * sign),
                            (d, 87 * sign)]),
           ('pos', 'root', [(0, 0, 0), (tip0, 0, 0), (0.6 * d, -0.02 * sign, 0.12),
                            (0.75 * d, -0.05 * sign, 0.17), (d, -0.05 * sign, 0.16)])]
    return A(name, d, ch)


def flinch(name, duration, depth):
    d = duration
    return A(name, d, [
        ('rot', 'torso', [(0, 0), (0.25 * d, -14 * depth), (d, 0)]),
        ('rot', 'neck', [(0, 0), (0.2 * d, -22 * depth), (d, 0)]),
        ('pos', 'hip', [(0, 0, 0), (0.25 * d, 0.04 * depth, -0.02 * depth), (d, 0, 0)]),
        ('rot', 'arm_front_upper', [(0, 0), (0.25 * d, -30 * depth), (d, 0)]),
        ('rot', 'arm_back_upper', [(0, 0), (0.3 * d, -25 * depth), (d, 0)]),
        ('rot', 'leg_front_upper', [(0, 0), (0.25 * d, -6 * depth), (d, 0)]),
        ('rot', 'leg_front_lower', [(0, 0), (0.25 * d, 12 * depth), (d, 0)]),
        ('rot', 'leg_back_upper', [(0, 0), (0.25 * d, -6 * depth), (d, 0)]),
        ('rot', 'leg_back_lower', [(0, 0), (0.25 * d, 12 * depth), (d, 0)]),
    ])


def swing(name, duration, cue, raise_front, raise_back, strike, lean, squat=0.0):
    """Arms wind up (negative: raised) and come down through `strike` at the cue."""
    d, c = duration, cue
    ch = [
        ('rot', 'arm_front_upper', [(0, 0), (0.8 * c, raise_front), (c, strike), (c + 0.15, strike),
                                    (d, 0)]),
        ('rot', 'arm_front_lower', [(0, 0), (0.8 * c, -25), (c, 10), (d, 0)]),
        ('rot', 'arm_back_upper', [(0, 0), (0.85 * c, raise_back), (c + 0.05, strike),
                                   (c + 0.2, strike), (d, 0)]),
        ('rot', 'arm_back_lower', [(0, 0), (0.85 * c, -20), (c + 0.05, 10), (d, 0)]),
        ('rot', 'torso', [(0, 0), (0.8 * c, -12), (c, lean), (c + 0.2, lean), (d, 0)]),
        ('rot', 'neck', [(0, 0), (0.8 * c, -10), (c, 10), (d, 0)]),
        ('pos', 'hip', [(0, 0, 0), (0.8 * c, 0.03, 0), (c, -0.05, -squat), (c + 0.25, -0.04, -squat),
                        (d, 0, 0)]),
        ('rot', 'leg_front_upper', [(0, 0), (0.8 * c, 6), (c, -16), (c + 0.25, -14), (d, 0)]),
        ('rot', 'leg_front_lower', [(0, 0), (c, 16 + 60 * squat), (c + 0.25, 14 + 60 * squat),
                                    (d, 0)]),
        ('rot', 'leg_back_upper', [(0, 0), (c, 10 - 80 * squat), (d, 0)]),
        ('rot', 'leg_back_lower', [(0, 0), (c, 80 * squat), (d, 0)]),
    ]
    return A(name, d, ch, [('attack_point', c)])


def idle_sway(name, duration, torso, arms):
    d = duration
    return A(name, d, [
        ('rot', 'torso', [(0, 0), (d / 2, torso), (d, 0)]),
        ('rot', 'neck', [(0, 0), (d / 3, 12), (2 * d / 3, -8), (d, 0)]),
        ('pos', 'hip', [(0, 0, 0), (d / 2, 0, -0.015), (d, 0, 0)]),
        ('rot', 'leg_front_upper', [(0, 0), (d / 2, -4), (d, 0)]),
        ('rot', 'leg_front_lower', [(0, 0), (d / 2, 8), (d, 0)]),
        ('rot', 'leg_back_upper', [(0, 0), (d / 2, -4), (d, 0)]),
        ('rot', 'leg_back_lower', [(0, 0), (d / 2, 8), (d, 0)]),
        ('rot', 'arm_front_upper', [(0, arms), (d / 2, arms + 10), (d, arms)]),
        ('rot', 'arm_back_upper', [(0, arms + 5), (d / 2, arms - 5), (d, arms + 5)]),
        ('rot', 'arm_front_lower', [(0, 10), (d / 2, 20), (d, 10)]),
    ])


def zombie1_extra():
    out = [
        idle_sway('idle2', 2.4, 10, 60),
        loop_walk('walk2', 1.5, (16, 12), (6, 12), (4, -4), (-8, 8), 0.035),
        loop_walk('walk3', 1.3, (20, 18), (8, 12), (62, 70), (66, 58), 0.025),
        loop_walk('walk4', 1.0, (22, 20), (14, 18), (-6, 6), (6, -6), 0.03, (8, 16)),
        loop_walk('walk5', 1.4, (18, 20), (2, 10), (-20, -8), (60, 70), 0.03, (-10, 14)),
        loop_walk('run', 0.62, (30, 28), (18, 24), (-10, 10), (10, -10), 0.045, (6, 14)),
        swing('attack3', 1.1, 0.55, -105, -95, 30, 18),
        A('cast_bite', 0.9, [
            ('rot', 'torso', [(0, 0), (0.3, -8), (0.45, 26), (0.65, 24), (0.9, 0)]),
            ('rot', 'neck', [(0, 0), (0.3, -15), (0.45, 22), (0.65, 18), (0.9, 0)]),
            ('pos', 'hip', [(0, 0, 0), (0.3, 0.03, 0), (0.45, -0.08, -0.03), (0.65, -0.07, -0.03),
                            (0.9, 0, 0)]),
            ('rot', 'arm_front_upper', [(0, 0), (0.3, -30), (0.45, 18), (0.9, 0)]),
            ('rot', 'arm_back_upper', [(0, 0), (0.3, -25), (0.45, 22), (0.9, 0)]),
            ('rot', 'leg_front_upper', [(0, 0), (0.45, -20), (0.65, -18), (0.9, 0)]),
            ('rot', 'leg_front_lower', [(0, 0), (0.45, 24), (0.65, 22), (0.9, 0)]),
            ('rot', 'leg_back_upper', [(0, 0), (0.45, 12), (0.9, 0)]),
        ], [('attack_point', 0.45)]),
        A('cast_straggle', 1.0, [
            ('rot', 'torso', [(0, 14), (0.5, 20), (1.0, 14)]),
            ('rot', 'neck', [(0, 10), (0.25, 20), (0.5, 8), (0.75, 20), (1.0, 10)]),
            ('pos', 'hip', [(0, -0.05, -0.03), (0.5, -0.06, -0.035), (1.0, -0.05, -0.03)]),
            ('rot', 'arm_front_upper', [(0, 20), (0.2, -10), (0.5, 28), (0.7, -10), (1.0, 20)]),
            ('rot', 'arm_front_lower', [(0, 20), (0.2, -20), (0.5, 25), (0.7, -20), (1.0, 20)]),
            ('rot', 'arm_back_upper', [(0, -10), (0.3, 25), (0.6, -12), (0.85, 25), (1.0, -10)]),
            ('rot', 'arm_back_lower', [(0, -20), (0.3, 20), (0.6, -20), (0.85, 20), (1.0, -20)]),
            ('rot', 'leg_front_upper', [(0, -16), (1.0, -16)]),
            ('rot', 'leg_front_lower', [(0, 22), (1.0, 22)]),
            ('rot', 'leg_back_upper', [(0, 10), (1.0, 10)]),
        ], [('skill_point', 0.5)]),
        fall('death2', 1.3, True),
        fall('death4', 1.6, True, kneel=True),
        flinch('hit', 0.35, 1.0),
        flinch('critical', 0.6, 1.8),
    ]
    return out


def lowest(model, anim, t):
    shapes, _ = model.pose(anim, t, 'default')
    return min(y for pts, _c in shapes for _x, y in pts)


def plant(data, names, floor=-0.015):
    """Lifts the whole body (the root bone) wherever an animation would push a foot, a knee
    or a lying body under the ground, so nothing sinks; the rest of the pose is untouched."""
    for anim in data['animations']:
        if anim['name'] not in names:
            continue
        for _ in range(3):
            model = Model(data)
            steps = max(2, int(anim['duration'] * 30))
            times = [anim['duration'] * i / steps for i in range(steps + 1)]
            lifts = [max(0.0, floor - lowest(model, anim, t)) for t in times]
            if max(lifts) <= 0.0:
                break
            old = next((c for c in anim['channels'] if c.get('bone') == 'root' and
                        c['property'] == 'position'), None)
            keys = []
            for t, lift in zip(times, lifts):
                x, y = sample(old['keys'], t) if old else (0.0, 0.0)
                keys.append([r(t), r(x), r(y + lift + (0.004 if lift > 0 else 0))])
            if old:
                old['keys'] = keys
            else:
                anim['channels'].append({'bone': 'root', 'property': 'position', 'keys': keys})


def add_refs(data):
    names = {b['name'] for b in data['bones']}
    for b in ({'name': 'ref_head', 'parent': 'head', 'position': [-0.01, 0.08]},
              {'name': 'ref_shoulder_left', 'parent': 'torso', 'position': [-0.09, 0.27]},
              {'name': 'ref_shoulder_right', 'parent': 'torso', 'position': [0.07, 0.27]}):
        if b['name'] not in names:
            data['bones'].append(b)


def build_zombie1():
    data = json.load(open(Z1_SOURCE))
    data['animations'] = [a for a in data['animations'] if a['name'] in FIRST]
    add_refs(data)
    extra = [a.to_json() for a in zombie1_extra()]
    data['animations'] += extra
    plant(data, {a['name'] for a in extra})
    write(Z1, data)
    return data


# ---------------------------------------------------------------- zombie 2
Z2_COLORS = {
    '#8fb86c': '#9a8fae', '#6c9152': '#7a6f8e', '#4c6a3a': '#5a4f6e',  # skin: grey-violet
    '#7d5a44': '#c8662a', '#5c4232': '#9a4a1e',  # shirt: torn orange overalls
    '#3d4556': '#3a3430', '#2c323f': '#2a2522',  # trousers
    '#d9d2a0': '#ff5a3a',  # burning eyes
}
SX, SY = 1.55, 1.38


THICK = {'back_upper_arm', 'back_sleeve', 'back_forearm', 'back_hand', 'front_upper_arm',
         'front_sleeve', 'front_forearm', 'front_hand', 'back_thigh', 'back_shin', 'front_thigh',
         'front_shin', 'back_pants_leg', 'front_pants_leg'}


def scaled(a):
    """An attachment of the first kind grown to the second's size; limbs also get thicker
    across the bone, so arms and legs read as heavy."""
    a = copy.deepcopy(a)
    sx, sy = SX, SY * (1.3 if a['slot'] in THICK else 1.0)
    if 'offset' in a:
        a['offset'] = [round(a['offset'][0] * sx, 4), round(a['offset'][1] * sy, 4)]
    if 'size' in a:
        a['size'] = [round(a['size'][0] * sx, 4), round(a['size'][1] * sy, 4)]
    if 'points' in a:
        a['points'] = [[round(x * sx, 4), round(y * sy, 4)] for x, y in a['points']]
    if 'radius' in a:
        a['radius'] = round(a['radius'] * (sx + sy) / 2, 4)
    for k in ('from', 'to'):
        if k in a:
            a[k] = [round(a[k][0] * sx, 4), round(a[k][1] * sy, 4)]
    if 'width' in a:
        a['width'] = round(a['width'] * sy, 4)
    if 'color' in a:
        a['color'] = Z2_COLORS.get(a['color'], a['color'])
    return a


def crush():
    """The ground crush: both fists raised high overhead, then driven down in front while the
    body folds and the knees give; the blow lands at the cue."""
    up = {'arm_front_upper': -78, 'arm_back_upper': -72, 'arm_front_lower': -15,
          'arm_back_lower': -10, 'torso': -10, 'neck': -10}
    down = {'arm_front_upper': 40, 'arm_back_upper': 45, 'arm_front_lower': 10,
            'arm_back_lower': 10, 'torso': 48, 'neck': 18, 'leg_front_upper': -28,
            'leg_front_lower': 52, 'leg_back_upper': 16, 'leg_back_lower': 42}
    frames = [(0, {}), (0.45, up), (0.68, dict(up, arm_front_upper=-88, arm_back_upper=-82,
                                              torso=-14)),
              (0.8, down), (1.05, down), (1.4, {})]
    bones = sorted({b for _, f in frames for b in f})
    a = Animation('attack1', 1.4)
    for b in bones:
        a.rot(b, [(t, f.get(b, 0)) for t, f in frames])
    a.pos('hip', [(0, 0, 0), (0.45, 0, 0.02), (0.8, -0.05, -0.11), (1.05, -0.05, -0.11),
                  (1.4, 0, 0)])
    a.cue('attack_point', 0.8)
    return a


def build_zombie2(z1):
    data = {'bones': [], 'slots': [], 'skins': [], 'animations': []}
    for b in z1['bones']:
        b = copy.deepcopy(b)
        if 'position' in b:
            b['position'] = [round(b['position'][0] * SX, 4), round(b['position'][1] * SY, 4)]
        if 'length' in b:
            b['length'] = round(b['length'] * SY, 4)
        data['bones'].append(b)
    # the thrown rock rides the back hand
    data['bones'].append({'name': 'rock_hand', 'parent': 'arm_back_lower', 'position': [0.33, 0]})
    slots = copy.deepcopy(z1['slots'])
    # a hunched hump and spikes of bone on the back, a rock, shown by the throw
    i = [s['name'] for s in slots].index('shirt')
    slots.insert(i + 1, {'name': 'hump', 'bone': 'torso', 'attachment': 'hump'})
    slots.insert(0, {'name': 'rock', 'bone': 'rock_hand'})
    data['slots'] = slots
    default = [scaled(a) for a in z1['skins'][0]['attachments']]
    default.append({'slot': 'hump', 'name': 'hump', 'shape': 'polygon', 'color': '#7a6f8e',
                    'points': [[0.04, 0.5], [0.2, 0.44], [0.24, 0.3], [0.19, 0.15], [0.12, 0.28],
                               [0.06, 0.38]]})
    default.append({'slot': 'rock', 'name': 'rock', 'shape': 'polygon', 'color': '#7d7468',
                    'points': [[-0.12, -0.05], [-0.07, -0.11], [0.04, -0.12], [0.12, -0.06],
                               [0.13, 0.04], [0.07, 0.11], [-0.03, 0.12], [-0.12, 0.06]]})
    data['skins'] = [{'name': 'default', 'attachments': default}]
    k = SY
    anims = [
        idle_sway('idle1', 2.6, 6, 55),
        idle_sway('idle2', 2.2, 10, 45),
        loop_walk('walk1', 1.6, (16, 14), (8, 12), (50, 58), (56, 48), 0.03 * k),
        loop_walk('walk2', 1.8, (14, 12), (4, 10), (60, 50), (48, 58), 0.04 * k, (-4, 8)),
        loop_walk('run', 0.9, (24, 22), (16, 22), (30, 42), (42, 30), 0.05 * k, (4, 12)),
        # ground crush: both fists raised high and driven into the ground
        crush(),
        swing('attack4', 1.1, 0.55, -90, -20, 25, 14),
        swing('attack5', 1.2, 0.6, -20, -100, 30, 16),
        A('cast_throw', 1.3, [
            ('rot', 'arm_back_upper', [(0, 40), (0.25, 40), (0.6, -135), (0.8, -20), (1.3, 0)]),
            ('rot', 'arm_back_lower', [(0, 20), (0.6, -40), (0.8, 0), (1.3, 0)]),
            ('rot', 'arm_front_upper', [(0, 0), (0.6, 30), (0.8, -20), (1.3, 0)]),
            ('rot', 'torso', [(0, 0), (0.6, -16), (0.8, 18), (1.0, 14), (1.3, 0)]),
            ('rot', 'neck', [(0, 0), (0.6, -12), (0.8, 10), (1.3, 0)]),
            ('pos', 'hip', [(0, 0, 0), (0.6, 0.05, -0.02), (0.8, -0.05, -0.04), (1.3, 0, 0)]),
            ('rot', 'leg_front_upper', [(0, 0), (0.6, 8), (0.8, -16), (1.3, 0)]),
            ('rot', 'leg_front_lower', [(0, 0), (0.8, 18), (1.3, 0)]),
            ('att', 'rock', [(0, 'rock'), (0.75, None)]),
        ], [('skill_point', 0.75)]),
        fall('dead2', 1.6, False),
        flinch('hit', 0.4, 0.7),
        flinch('critical', 0.7, 1.3),
    ]
    for a in anims:
        for ch in a.channels:
            if ch['property'] == 'position':
                ch['keys'] = [[t, round(x * SX, 4), round(y * SY, 4)] for t, x, y in ch['keys']]
    data['animations'] = [a.to_json() for a in anims]
    # the longer legs start lower than the first kind's: stand the hip on them
    lift = -lowest(Model(data), None, 0)
    hip = next(b for b in data['bones'] if b['name'] == 'hip')
    hip['position'][1] = r(hip['position'][1] + lift)
    plant(data, {a.name for a in anims})
    write(Z2, data)


z1 = build_zombie1()
build_zombie2(z1)
