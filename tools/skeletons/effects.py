#!/usr/bin/env python3
"""Generates assets/skeletons/special_effect.json: the effect pool's skeleton, one animation per
profile. Effects are drawn around their origin: the bone or point they are placed on (a chest,
a muzzle, the ground under a unit). Muzzle flashes point along +x, the hero's way. The slot
"FXdown0" comes first: when the ground crush is split, it and everything before it is drawn
on the ground layer, the rest over the units. The setup pose draws nothing."""
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(__file__))
from skel import Skeleton, out_path  # noqa: E402

OUT = out_path('special_effect.json')
N = 12  # particles

RED, RED_DARK = '#c0141c', '#7a0a10'
GREEN, GREEN_DARK = '#7cc22e', '#44761a'
TOXIC, TOXIC_DARK = '#9be03c', '#4f8a1c'
HEAL, HEAL_LIGHT = '#3fe07a', '#c8ffd8'
STAR, SPARK, FIRE, FIRE_CORE = '#ffd54a', '#fff2a8', '#ff8a1e', '#ffe66a'
UP, DOWN, AURA, AURA_CORE = '#ffb020', '#9a5ae0', '#ff4020', '#ffa040'

sk = Skeleton()
sk.bone('root')
sk.bone('ground', 'root')
sk.bone('pool', 'root')
sk.bone('ring', 'root')
sk.bone('glow', 'root')
sk.bone('flash', 'root')
sk.bone('slash', 'root')
sk.bone('orbit', 'root')
for i in range(4):
    sk.bone('o%d' % i, 'orbit', (0.22 * math.cos(math.pi * i / 2), 0.22 * math.sin(math.pi * i / 2)))
for i in range(N):
    sk.bone('p%d' % i, 'root')

sk.slot('FXdown0', 'ground')
sk.slot('pool', 'pool')
sk.slot('ring', 'ring')
sk.slot('glow', 'glow')
sk.slot('flash', 'flash')
sk.slot('slash', 'slash')
for i in range(N):
    sk.slot('p%d' % i, 'p%d' % i)
for i in range(4):
    sk.slot('o%d' % i, 'o%d' % i)


def circle_pts(r, n=20, sx=1.0, sy=1.0, phase=0.0):
    return [(r * sx * math.cos(2 * math.pi * k / n + phase), r * sy * math.sin(2 * math.pi * k / n + phase))
            for k in range(n)]


def annulus(r0, r1, n=28, sy=1.0):
    """A ring as one simple outline: the outer circle, a hair-thin slit, the inner one back."""
    outer = [(r1 * math.cos(a), r1 * sy * math.sin(a))
             for a in [2 * math.pi * k / n + 0.02 for k in range(n)]]
    inner = [(r0 * math.cos(a), r0 * sy * math.sin(a))
             for a in [2 * math.pi * k / n + 0.02 for k in range(n)]][::-1]
    return outer + [(r1 * math.cos(0.01), r1 * sy * math.sin(0.01)),
                    (r0 * math.cos(0.01), r0 * sy * math.sin(0.01))] + inner


def star_pts(r, inner, n=5):
    pts = []
    for k in range(2 * n):
        rr = r if k % 2 == 0 else inner
        a = math.pi / 2 + math.pi * k / n
        pts.append((rr * math.cos(a), rr * math.sin(a)))
    return pts


rng = random.Random(11)


def splat(r, n=14, rough=0.35):
    return [(r * (1 + rng.uniform(-rough, rough)) * math.cos(2 * math.pi * k / n),
             r * 0.45 * (1 + rng.uniform(-rough, rough)) * math.sin(2 * math.pi * k / n))
            for k in range(n)]


# ground pieces
sk.poly('FXdown0', 'crack', [(-0.7, 0.0), (-0.45, 0.05), (-0.3, 0.0), (-0.12, 0.08), (0.05, 0.01),
                             (0.25, 0.09), (0.42, 0.02), (0.72, 0.05), (0.5, -0.05), (0.3, -0.02),
                             (0.12, -0.1), (-0.05, -0.04), (-0.25, -0.11), (-0.42, -0.05)],
        '#2a2119')
sk.poly('pool', 'pool_round', splat(0.22, 16, 0.12), '#ffffff')
sk.poly('pool', 'pool_splat', splat(0.36, 18, 0.45), '#ffffff')
# shapes that fill one slot each
sk.poly('ring', 'ring', annulus(0.36, 0.45, 30, 0.35), '#ffffff')
sk.poly('ring', 'ring_round', annulus(0.3, 0.38, 30, 1.0), '#ffffff')
sk.circle('glow', 'glow', 0.3, '#ffffff', segments=24)
sk.poly('glow', 'flame_aura', [(0.0, -0.7), (0.3, -0.62), (0.42, -0.3), (0.38, 0.05), (0.44, 0.25),
                                (0.3, 0.3), (0.26, 0.5), (0.12, 0.38), (0.0, 0.6), (-0.12, 0.4),
                                (-0.26, 0.52), (-0.3, 0.3), (-0.44, 0.28), (-0.38, 0.05),
                                (-0.42, -0.3), (-0.3, -0.62)], '#ffffff')
sk.poly('flash', 'flash', star_pts(0.2, 0.07, 6), '#ffffff')
sk.poly('flash', 'muzzle_big', [(0.0, 0.05), (0.18, 0.16), (0.3, 0.1), (0.62, 0.14), (0.45, 0.04),
                                (0.72, 0.0), (0.45, -0.04), (0.62, -0.14), (0.3, -0.1),
                                (0.18, -0.16), (0.0, -0.05)], '#ffffff')
sk.poly('flash', 'muzzle_small', [(0.0, 0.03), (0.1, 0.08), (0.14, 0.03), (0.3, 0.0), (0.14, -0.03),
                                  (0.1, -0.08), (0.0, -0.03)], '#ffffff')
sk.poly('slash', 'slash', [(-0.35, -0.25), (-0.1, -0.02), (0.15, 0.12), (0.4, 0.2), (0.18, 0.06),
                           (-0.05, -0.08)], '#ffffff')
sk.poly('slash', 'claw_big', [(-0.3, 0.3), (0.2, -0.26), (0.24, -0.3), (-0.22, 0.3)], '#ffffff')

PARTICLES = {
    'drop': lambda: ('circle', 0.05),
    'blob': lambda: ('circle', 0.08),
    'streak': lambda: ('line', 0.0),
    'plus': lambda: ('poly', [(-0.02, 0.06), (0.02, 0.06), (0.02, 0.02), (0.06, 0.02), (0.06, -0.02),
                              (0.02, -0.02), (0.02, -0.06), (-0.02, -0.06), (-0.02, -0.02),
                              (-0.06, -0.02), (-0.06, 0.02), (-0.02, 0.02)]),
    'star': lambda: ('poly', star_pts(0.07, 0.028)),
    'bubble': lambda: ('circle', 0.06),
    'arrow_up': lambda: ('poly', [(0.0, 0.09), (0.07, 0.02), (0.025, 0.02), (0.025, -0.08),
                                  (-0.025, -0.08), (-0.025, 0.02), (-0.07, 0.02)]),
    'arrow_down': lambda: ('poly', [(0.0, -0.09), (0.07, -0.02), (0.025, -0.02), (0.025, 0.08),
                                    (-0.025, 0.08), (-0.025, -0.02), (-0.07, -0.02)]),
    'chip': lambda: ('poly', [(0.0, -0.04), (0.06, -0.03), (0.055, 0.035), (-0.015, 0.025)]),
    'flame': lambda: ('poly', [(0.0, 0.14), (0.05, 0.03), (0.04, -0.04), (0.0, -0.06),
                               (-0.04, -0.04), (-0.05, 0.03)]),
    'puff': lambda: ('circle', 0.12),
    'scratch': lambda: ('line', 0.0),
}
for i in range(N):
    slot = 'p%d' % i
    for name, make in PARTICLES.items():
        kind, v = make()
        if name == 'streak':
            sk.line(slot, name, (0.0, 0), (0.16, 0), 0.025, '#ffffff')
        elif name == 'scratch':
            sk.line(slot, name, (-0.22, 0), (0.22, 0), 0.035, '#ffffff')
        elif kind == 'circle':
            sk.circle(slot, name, v, '#ffffff', segments=12)
        else:
            sk.poly(slot, name, v, '#ffffff')
for i in range(4):
    sk.poly('o%d' % i, 'star', star_pts(0.075, 0.03), STAR)


def rgba(c, a):
    return c + '%02x' % int(round(a * 255))


def burst(a, first, count, shape, dist, dur, color, spread=(0, 360), up=0.0, size=(1.0, 0.4),
          gravity=0.0, start=0.0, aim=True):
    """`count` particles from the origin outwards, each along its own angle, shrinking and
    fading; `gravity` pulls them down at the end."""
    lo, hi = spread
    for k in range(count):
        i = first + k
        ang = lo + (hi - lo) * (k + 0.5) / count + rng.uniform(-8, 8)
        d = dist * rng.uniform(0.75, 1.15)
        dx, dy = d * math.cos(math.radians(ang)), d * math.sin(math.radians(ang)) + up
        b, s = 'p%d' % i, 'p%d' % i
        a.att(s, [(start, shape)])
        if aim:
            a.rot(b, [(0, ang)])
        a.pos(b, [(0, 0, 0), (start, 0, 0), (start + dur * 0.6, dx, dy),
                  (start + dur, dx * 1.15, dy * 1.15 - gravity)])
        v = rng.uniform(0.65, 1.35)
        a.scale(b, [(start, size[0] * v, size[0] * v), (start + dur, size[1] * v, size[1] * v)])
        a.color(s, [(start, rgba(color, 1)), (start + dur * 0.6, rgba(color, 1)),
                    (start + dur, rgba(color, 0))])


def rise(a, first, count, shape, width, height, dur, color, base=-0.2, sway=0.05, alpha=0.9):
    """Looping particles rising from a band of `width`, each starting at its own moment."""
    for k in range(count):
        i = first + k
        x = width * ((k + 0.5) / count - 0.5) + rng.uniform(-0.03, 0.03)
        t0 = dur * k / count
        b, s = 'p%d' % i, 'p%d' % i
        a.att(s, [(0, shape)])
        # the particle's own cycle, starting at t0 and wrapping round the loop
        keys_p, keys_c = [], []
        for step in range(5):
            f = step / 4
            t = (t0 + f * dur) % dur
            keys_p.append((t, x + sway * math.sin(2 * math.pi * f), base + height * f))
            keys_c.append((t, rgba(color, alpha * math.sin(math.pi * f))))
        keys_p.sort(key=lambda k_: k_[0])
        keys_c.sort(key=lambda k_: k_[0])
        if keys_p[0][0] > 0:
            # wrap: the value at 0 continues from the end of the cycle
            keys_p.insert(0, (0, x, base + height * ((dur - t0) % dur) / dur))
            keys_c.insert(0, (0, rgba(color, alpha * math.sin(math.pi * ((dur - t0) % dur) / dur))))
        keys_p.append((dur,) + keys_p[0][1:])
        keys_c.append((dur, keys_c[0][1]))
        a.pos(b, dedupe(keys_p))
        a.color(s, dedupe(keys_c))


def dedupe(keys):
    out = []
    for k in keys:
        if out and abs(out[-1][0] - k[0]) < 1e-6:
            out[-1] = k
        else:
            out.append(k)
    return out


def show(a, slot, name, color, t0=0.0):
    a.att(slot, [(t0, name)])
    if color:
        a.color(slot, [(t0, color)])


# ---------------------------------------------------------------- profiles
sk.anim('empty', 0)

# claws: three torn gashes swept across, blood flicking off
for name, color, big in (('cao', '#ffe8e0', False), ('cao_tuong', '#ffd0c0', True)):
    d = 0.35 if not big else 0.45
    a = sk.anim(name, d)
    n = 3 if not big else 4
    for k in range(n):
        b = 'p%d' % k
        off = (k - (n - 1) / 2) * 0.1
        a.att(b, [(0.02 * k, 'scratch')])
        a.rot(b, [(0, -55)])
        a.pos(b, [(0, off - 0.18, 0.2), (0.02 * k + 0.08, off, 0.0), (d, off + 0.04, -0.05)])
        a.scale(b, [(0, 0.1, 1), (0.02 * k + 0.08, 1.0 if not big else 1.5, 1.2), (d, 1.0, 0.6)])
        a.color(b, [(0, rgba(color, 1)), (d * 0.6, rgba('#e04040', 1)), (d, rgba(RED_DARK, 0))])
    burst(a, 6, 4, 'drop', 0.22, d * 0.8, RED, (-80, 40), gravity=0.08, start=0.08)
    if big:
        show(a, 'slash', 'claw_big', None)
        a.color('slash', [(0, rgba('#ffffff', 0)), (0.08, rgba('#ffffff', 0.8)),
                          (0.2, rgba('#ffffff', 0))])

# hero's blood: a red spurt of drops and a splash
a = sk.anim('toe_mau_mc', 0.45)
show(a, 'flash', 'flash', None)
a.scale('flash', [(0, 0.3, 0.3), (0.08, 1.0, 0.8), (0.45, 0.6, 0.5)])
a.color('flash', [(0, rgba(RED, 1)), (0.2, rgba(RED, 0.9)), (0.45, rgba(RED_DARK, 0))])
burst(a, 0, 8, 'drop', 0.32, 0.45, RED, (60, 300), gravity=0.15, size=(1.2, 0.6))
burst(a, 8, 3, 'streak', 0.25, 0.3, RED_DARK, (120, 240))

# zombie hits: green spurts (two sizes) and a white impact star
for name, d, n, dist in (('hit_003', 0.45, 7, 0.28), ('hit_004', 0.55, 10, 0.4)):
    a = sk.anim(name, d)
    show(a, 'flash', 'flash', None)
    a.scale('flash', [(0, 0.3, 0.3), (0.06, 0.9 * dist / 0.3, 0.7 * dist / 0.3), (d, 0.4, 0.3)])
    a.color('flash', [(0, rgba(GREEN, 1)), (d * 0.4, rgba(GREEN, 0.9)), (d, rgba(GREEN_DARK, 0))])
    burst(a, 0, n, 'drop', dist, d, GREEN, (0, 360), gravity=0.12, size=(1.3, 0.5))
a = sk.anim('hit_005', 0.3)
show(a, 'flash', 'flash', None)
a.scale('flash', [(0, 0.4, 0.4), (0.05, 1.3, 1.3), (0.3, 0.2, 0.2)])
a.color('flash', [(0, rgba(SPARK, 1)), (0.3, rgba('#ffffff', 0))])
a.rot('flash', [(0, 0), (0.3, 40)])
burst(a, 0, 6, 'streak', 0.25, 0.25, SPARK)

# melee cut: a white crescent swept through, a spray of green
a = sk.anim('hit_chem', 0.35)
show(a, 'slash', 'slash', None)
a.scale('slash', [(0, 0.4, 0.6), (0.08, 1.2, 1.0), (0.35, 1.4, 0.4)])
a.color('slash', [(0, rgba('#ffffff', 1)), (0.15, rgba('#ffffff', 0.9)), (0.35, rgba('#c0ffe0', 0))])
burst(a, 0, 6, 'drop', 0.3, 0.35, GREEN, (-60, 60), gravity=0.1)

# poison: a sickly green cloud of bubbles rising and popping around the chest
a = sk.anim('infected_001', 1.2)
show(a, 'glow', 'glow', None)
a.scale('glow', [(0, 1.3, 1.1), (0.6, 1.45, 1.2), (1.2, 1.3, 1.1)])
a.color('glow', [(0, rgba(TOXIC_DARK, 0.35)), (0.6, rgba(TOXIC_DARK, 0.5)),
                 (1.2, rgba(TOXIC_DARK, 0.35))])
rise(a, 0, 8, 'bubble', 0.5, 0.55, 1.2, TOXIC, base=-0.3, sway=0.05, alpha=0.9)

# muzzle: the shotgun's big fan of fire; the small, sharp flash of pistol and smg
a = sk.anim('shotgun_fire_1', 0.14)
show(a, 'flash', 'muzzle_big', None)
a.scale('flash', [(0, 0.6, 0.8), (0.04, 1.15, 1.2), (0.14, 0.8, 0.4)])
a.color('flash', [(0, rgba(FIRE_CORE, 1)), (0.06, rgba(FIRE, 1)), (0.14, rgba(FIRE, 0))])
show(a, 'glow', 'glow', None)
a.pos('glow', [(0, 0.2, 0)])
a.scale('glow', [(0, 0.4, 0.4), (0.05, 0.9, 0.7), (0.14, 1.1, 0.8)])
a.color('glow', [(0, rgba(FIRE_CORE, 0.8)), (0.14, rgba('#a09080', 0))])
burst(a, 0, 7, 'streak', 0.7, 0.14, SPARK, (-22, 22))
a = sk.anim('shotgun_fire_2', 0.1)
show(a, 'flash', 'muzzle_small', None)
a.scale('flash', [(0, 0.7, 0.7), (0.03, 1.2, 1.2), (0.1, 0.6, 0.5)])
a.color('flash', [(0, rgba('#ffffff', 1)), (0.04, rgba(FIRE_CORE, 1)), (0.1, rgba(FIRE, 0))])
show(a, 'glow', 'glow', None)
a.pos('glow', [(0, 0.05, 0)])
a.scale('glow', [(0, 0.25, 0.25), (0.1, 0.4, 0.4)])
a.color('glow', [(0, rgba(FIRE_CORE, 0.7)), (0.1, rgba(FIRE_CORE, 0))])

# pellets striking: a scatter of small sparks over a patch
for name, d, n in (('shotgun_hit_001', 0.22, 6), ('shotgun_hit_002', 0.28, 9)):
    a = sk.anim(name, d)
    for k in range(n):
        b = 'p%d' % k
        x, y = rng.uniform(-0.2, 0.2), rng.uniform(-0.22, 0.22)
        t0 = rng.uniform(0, d * 0.3)
        a.att(b, [(t0, 'star')])
        a.pos(b, [(0, x, y)])
        a.scale(b, [(t0, 0.4, 0.4), (t0 + 0.04, 1.2, 1.2), (d, 0.3, 0.3)])
        a.color(b, [(t0, rgba(SPARK, 1)), (d, rgba(FIRE, 0))])
    burst(a, n, 3, 'drop', 0.2, d, GREEN, gravity=0.06)

# healing: plus signs rising in a soft green light; the potion's burst is brighter and bigger
a = sk.anim('heal_001', 0.9)
show(a, 'glow', 'glow', None)
a.scale('glow', [(0, 0.8, 1.2), (0.3, 1.3, 1.8), (0.9, 1.4, 1.9)])
a.color('glow', [(0, rgba(HEAL, 0.0)), (0.25, rgba(HEAL, 0.45)), (0.9, rgba(HEAL, 0))])
for k in range(5):
    b = 'p%d' % k
    t0 = 0.08 * (k % 3)
    a.att(b, [(t0, 'plus')])
    a.pos(b, [(0, -0.24 + 0.12 * k, -0.2), (t0, -0.24 + 0.12 * k, -0.2),
              (0.9, -0.24 + 0.12 * k, 0.3 + 0.08 * (k % 2))])
    a.scale(b, [(t0, 0.8, 0.8), (0.9, 1.3, 1.3)])
    a.color(b, [(t0, rgba(HEAL_LIGHT, 1)), (0.6, rgba(HEAL_LIGHT, 0.9)), (0.9, rgba(HEAL, 0))])
a = sk.anim('heal_002', 1.0)
show(a, 'glow', 'glow', None)
a.scale('glow', [(0, 0.4, 0.6), (0.2, 1.6, 2.4), (1.0, 1.9, 2.8)])
a.color('glow', [(0, rgba(HEAL_LIGHT, 0.9)), (0.3, rgba(HEAL, 0.55)), (1.0, rgba(HEAL, 0))])
show(a, 'ring', 'ring_round', None)
a.scale('ring', [(0, 0.3, 0.3), (0.5, 1.6, 1.6), (1.0, 1.9, 1.9)])
a.color('ring', [(0, rgba(HEAL_LIGHT, 1)), (1.0, rgba(HEAL, 0))])
for k in range(8):
    b = 'p%d' % k
    x = -0.35 + 0.1 * k
    t0 = 0.05 * (k % 4)
    a.att(b, [(t0, 'plus')])
    a.pos(b, [(0, x, -0.3), (t0, x, -0.3), (1.0, x, 0.45 + 0.08 * (k % 3))])
    a.scale(b, [(t0, 0.8, 0.8), (1.0, 1.4, 1.4)])
    a.color(b, [(t0, rgba(HEAL_LIGHT, 1)), (0.7, rgba(HEAL, 0.9)), (1.0, rgba(HEAL, 0))])

# stun: stars wheeling round above the head, a dizzy swirl under them
a = sk.anim('stun_zombie', 1.0)
for i in range(4):
    b = 'o%d' % i
    a.att(b, [(0, 'star')])
    a.rot(b, [(0, 0), (1.0, 360)])
    sx, sy = sk.bones[[x['name'] for x in sk.bones].index(b)].get('position', [0, 0])
    keys = []
    for step in range(9):
        ang = math.pi * i / 2 + 2 * math.pi * step / 8
        keys.append((step / 8, 0.28 * math.cos(ang) - sx, 0.1 * math.sin(ang) - sy))
    a.pos(b, keys)
    a.scale(b, [(0, 1.3, 1.3)])
show(a, 'ring', 'ring', None)
a.scale('ring', [(0, 0.55, 0.5), (0.5, 0.65, 0.55), (1.0, 0.55, 0.5)])
a.color('ring', [(0, rgba('#fff2a8', 0.5)), (0.5, rgba('#fff2a8', 0.25)), (1.0, rgba('#fff2a8', 0.5))])

# taunt: golden chevrons rising over a pulsing ring: "come at me"
a = sk.anim('eff_buff_mc', 1.0)
show(a, 'ring', 'ring', None)
a.scale('ring', [(0, 0.9, 0.9), (0.5, 1.1, 1.05), (1.0, 0.9, 0.9)])
a.color('ring', [(0, rgba(UP, 0.8)), (0.5, rgba(UP, 0.4)), (1.0, rgba(UP, 0.8))])
a.pos('ring', [(0, 0, -0.55)])
rise(a, 0, 4, 'arrow_up', 0.6, 0.6, 1.0, UP, base=-0.35, sway=0.0, alpha=1.0)

# weakened: violet arrows sinking round the unit
a = sk.anim('eff_down_mc', 1.0)
show(a, 'ring', 'ring', None)
a.color('ring', [(0, rgba(DOWN, 0.6)), (0.5, rgba(DOWN, 0.3)), (1.0, rgba(DOWN, 0.6))])
rise(a, 0, 4, 'arrow_down', 0.6, -0.45, 1.0, DOWN, base=0.35, sway=0.0, alpha=1.0)

# adrenaline rush: red flames licking round the whole body
a = sk.anim('mc01_skill_3_aura', 0.8)
show(a, 'glow', 'flame_aura', None)
a.pos('glow', [(0, 0, -0.1)])
a.scale('glow', [(0, 1.0, 1.0), (0.2, 1.06, 1.05), (0.4, 0.98, 1.08), (0.6, 1.05, 1.0),
                 (0.8, 1.0, 1.0)])
a.color('glow', [(0, rgba(AURA, 0.38)), (0.4, rgba(AURA_CORE, 0.46)), (0.8, rgba(AURA, 0.38))])
rise(a, 0, 7, 'flame', 0.75, 0.7, 0.8, AURA_CORE, base=-0.6, sway=0.03, alpha=0.85)

# blood left on the ground: round drops and a splatter; green for zombies, red for the hero
for name, shape, color, size in (('mauvang_tron_en', 'pool_round', GREEN_DARK, 1.0),
                                 ('mauvang_en', 'pool_splat', GREEN_DARK, 1.0),
                                 ('mauvang_tron_mc', 'pool_round', RED_DARK, 0.9),
                                 ('mauvang_mc', 'pool_splat', RED_DARK, 0.9)):
    a = sk.anim(name, 10.0)
    show(a, 'pool', shape, rgba(color, 0.85))
    a.scale('pool', [(0, 0.2 * size, 0.2 * size), (0.3, size, size)])
    for k in range(3):
        b = 'p%d' % k
        a.att(b, [(0, 'drop')])
        ang = 40 + 120 * k
        a.pos(b, [(0, 0, 0), (0.3, 0.32 * math.cos(math.radians(ang)),
                              0.1 * math.sin(math.radians(ang)))])
        a.scale(b, [(0, 0.5, 0.3), (0.3, 1.0, 0.5)])
        a.color(b, [(0, rgba(color, 0.85))])

# the big zombie's ground crush: cracks split the ground, a shock ring, stones and dust fly
a = sk.anim('crush_dground', 1.0)
show(a, 'FXdown0', 'crack', None)
a.scale('ground', [(0, 0.3, 0.3), (0.12, 1.0, 1.0)])
a.color('FXdown0', [(0, rgba('#2a2119', 1)), (0.7, rgba('#2a2119', 1)), (1.0, rgba('#2a2119', 0))])
show(a, 'ring', 'ring', None)
a.scale('ring', [(0, 0.2, 0.2), (0.35, 1.8, 1.8), (0.6, 2.1, 2.1)])
a.color('ring', [(0, rgba('#d8c8a8', 0.9)), (0.6, rgba('#d8c8a8', 0))])
burst(a, 0, 7, 'chip', 0.55, 0.6, '#6f6457', (20, 160), up=0.25, gravity=0.3, size=(1.6, 1.2))
for k in range(3):
    b = 'p%d' % (8 + k)
    x = (k - 1) * 0.3
    a.att(b, [(0.05, 'puff')])
    a.pos(b, [(0, x, 0.05), (1.0, x * 1.6, 0.35)])
    a.scale(b, [(0.05, 0.5, 0.4), (1.0, 1.8, 1.5)])
    a.color(b, [(0.05, rgba('#9a8e7c', 0.9)), (1.0, rgba('#9a8e7c', 0))])

sk.write(OUT)
