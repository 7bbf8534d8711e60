#!/usr/bin/env python3
"""Generates assets/skeletons/projectile.json: every projectile's flight and impact. The setup
pose draws nothing; each animation shows its own pieces, so "empty" (the shotgun blast, whose
look is the muzzle effect) stays invisible. Flights point along +x (the game pitches them)."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from skel import Skeleton, out_path  # noqa: E402

OUT = out_path('projectile.json')
sk = Skeleton()
sk.bone('root')
sk.bone('body', 'root')
for i in range(8):
    sk.bone('bit%d' % i, 'root')
sk.bone('flash', 'root')
sk.bone('smoke', 'root')

# Slots, back to front; none shows anything in the setup pose.
sk.slot('smoke', 'smoke')
sk.slot('trail', 'body')
sk.slot('flash', 'flash')
sk.slot('core', 'flash')
sk.slot('body', 'body')
sk.slot('detail', 'body')
for i in range(8):
    sk.slot('bit%d' % i, 'bit%d' % i)

# pistol bullet: a brass slug with a long orange tracer
sk.line('trail', 'tracer_pistol', (-0.34, 0), (-0.02, 0), 0.03, '#ff9a2e')
sk.poly('body', 'slug_pistol', [(-0.04, -0.018), (0.02, -0.018), (0.045, 0), (0.02, 0.018),
                                (-0.04, 0.018)], '#ffd76a')
# smg bullet: a thin pale streak, shorter and whiter
sk.line('trail', 'tracer_smg', (-0.22, 0), (-0.01, 0), 0.016, '#fff3b0')
sk.poly('body', 'slug_smg', [(-0.025, -0.011), (0.015, -0.011), (0.03, 0), (0.015, 0.011),
                             (-0.025, 0.011)], '#ffffff')
# grenade: olive egg with a lever and a sparking fuse
sk.circle('body', 'grenade', 0.075, '#55702f', (0, 0), 14)
sk.rect('detail', 'grenade_lever', (0.035, 0.06), '#b8b8a8', (0.0, 0.085))
sk.circle('core', 'fuse_spark', 0.025, '#ffdd55', (0.0, 0.125), 8)
# rock: a lumpy grey-brown stone
sk.poly('body', 'rock', [(-0.14, -0.06), (-0.08, -0.13), (0.04, -0.14), (0.14, -0.07), (0.15, 0.04),
                         (0.08, 0.13), (-0.04, 0.14), (-0.14, 0.07)], '#7d7468')
sk.poly('detail', 'rock_face', [(-0.03, 0.0), (0.07, -0.08), (0.12, -0.03), (0.1, 0.07)],
        '#9a9184')
# impact pieces
sk.circle('flash', 'spark_flash', 0.07, '#fff1a0', (0, 0), 12)
sk.circle('flash', 'fireball', 0.5, '#ff8a1e', (0, 0.35), 24)
sk.circle('core', 'fireball_core', 0.32, '#ffe66a', (0, 0.32), 20)
sk.circle('smoke', 'smoke_cloud', 0.55, '#4a4440', (0, 0.45), 20)
sk.circle('smoke', 'dust', 0.22, '#a89a86', (0, 0.08), 16)
for i in range(8):
    ang = 360 * i / 8 + 20
    sk.line('bit%d' % i, 'spark', (0.0, 0), (0.09, 0), 0.02, '#ffe27a')
    sk.poly('bit%d' % i, 'chip', [(0.0, -0.045), (0.075, -0.035), (0.07, 0.045), (-0.015, 0.03)],
            '#7d7468')
    sk.poly('bit%d' % i, 'shard', [(0.0, -0.04), (0.12, 0.0), (0.0, 0.04)], '#ffb03a')


def show(anim, slots):
    for slot, name in slots:
        anim.att(slot, [(0, name)])


def flight(name, slots, duration, spin=0.0, flicker=None):
    a = sk.anim(name, duration)
    show(a, slots)
    if spin:
        a.rot('body', [(0, 0), (duration, spin)])
    if flicker:
        slot, c0, c1 = flicker
        a.color(slot, [(0, c0), (duration / 2, c1), (duration, c0)])
    return a


def burst(a, name, bits, dist, angles, duration, fade_to, color='#ffffffff', up=0.0):
    """Pieces `name` flying out of the centre along `angles`, fading out."""
    for i, ang in enumerate(angles[:bits]):
        b = 'bit%d' % i
        a.att(b, [(0, name)])
        a.rot(b, [(0, ang)])
        dx, dy = dist * math.cos(math.radians(ang)), dist * math.sin(math.radians(ang)) + up
        a.pos(b, [(0, 0, 0), (duration * 0.7, dx, dy), (duration, dx * 1.1, dy * 1.1 - up * 0.5)])
        a.color(b, [(0, color), (duration * 0.5, color), (duration, fade_to)])


ANGLES = [20, 65, 110, 160, 200, 250, 300, 340]

flight('sungluc_idle', [('trail', 'tracer_pistol'), ('body', 'slug_pistol')], 0.12,
       flicker=('trail', '#ffffffff', '#ffffffaa'))
a = sk.anim('sungluc_hit_001', 0.22)
a.att('flash', [(0, 'spark_flash')])
a.scale('flash', [(0, 0.6, 0.6), (0.06, 1.6, 1.6), (0.22, 0.4, 0.4)])
a.color('flash', [(0, '#ffffffff'), (0.22, '#ffffff00')])
burst(a, 'spark', 6, 0.14, ANGLES[::1], 0.22, '#ffffff00')

flight('tieulien_idle', [('trail', 'tracer_smg'), ('body', 'slug_smg')], 0.08,
       flicker=('trail', '#ffffffff', '#ffffff88'))
a = sk.anim('tieulien_hit_001', 0.15)
a.att('flash', [(0, 'spark_flash')])
a.scale('flash', [(0, 0.4, 0.4), (0.04, 1.0, 1.0), (0.15, 0.3, 0.3)])
a.color('flash', [(0, '#ffffffff'), (0.15, '#ffffff00')])
burst(a, 'spark', 4, 0.09, [40, 140, 220, 320], 0.15, '#ffffff00')

sk.anim('empty', 0.1)

a = flight('luudan_001', [('body', 'grenade'), ('detail', 'grenade_lever'),
                          ('core', 'fuse_spark')], 0.5, spin=-360)
a.color('core', [(0, '#ffffffff'), (0.1, '#ffffff33'), (0.2, '#ffffffff'), (0.3, '#ffffff33'),
                 (0.4, '#ffffffff'), (0.5, '#ffffff33')], step=True)

a = sk.anim('ludan_002', 0.7)
a.att('flash', [(0, 'fireball')])
a.att('core', [(0, 'fireball_core')])
a.att('smoke', [(0.08, 'smoke_cloud')])
a.scale('flash', [(0, 0.2, 0.2), (0.12, 1.15, 1.0), (0.45, 1.3, 1.1), (0.7, 1.0, 0.8)])
a.color('flash', [(0, '#ffffffff'), (0.3, '#ffffffff'), (0.55, '#ff4a1a00')])
a.scale('smoke', [(0, 0.3, 0.3), (0.3, 1.1, 1.0), (0.7, 1.5, 1.3)])
a.pos('smoke', [(0, 0, 0), (0.7, 0, 0.25)])
a.color('smoke', [(0.08, '#ffffffcc'), (0.4, '#ffffffaa'), (0.7, '#ffffff00')])
a.color('core', [(0, '#ffffffff'), (0.2, '#ffffffff'), (0.4, '#ffffff00')])
burst(a, 'shard', 8, 0.75, [15, 40, 70, 95, 120, 150, 170, 10], 0.5, '#ffffff00', up=0.25)

a = flight('rock_idle', [('body', 'rock'), ('detail', 'rock_face')], 0.6, spin=-360)

a = sk.anim('rock_hit', 0.5)
a.att('smoke', [(0, 'dust')])
a.scale('smoke', [(0, 0.5, 0.4), (0.2, 1.6, 1.0), (0.5, 2.0, 1.2)])
a.color('smoke', [(0, '#ffffffdd'), (0.5, '#ffffff00')])
burst(a, 'chip', 7, 0.35, [10, 45, 80, 110, 140, 170, 95], 0.5, '#ffffff00', up=0.15)

sk.write(OUT)
