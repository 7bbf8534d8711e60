"""Small builder for skeleton files: bones, slots, skins and animations written as the JSON the
game loads, one entry per line so that diffs stay readable."""
import json
import math
import os

ASSETS = os.path.normpath(os.path.join(os.path.dirname(__file__), '../../assets/skeletons'))


def out_path(name):
    """Where a generated file goes: the game's skeleton folder, or SKELETONS_OUT when set (the
    check that the committed files match their generators writes there)."""
    return os.path.join(os.environ.get('SKELETONS_OUT') or ASSETS, name)


def r(v):
    """Rounds a number for the file: 4 decimals, integers without a point."""
    v = round(float(v), 4)
    return int(v) if v == int(v) else v


def rp(points):
    return [[r(x), r(y)] for x, y in points]


class Animation:
    def __init__(self, name, duration):
        self.name = name
        self.duration = duration
        self.channels = []
        self.cues = []

    def _keys(self, keys):
        out = []
        for k in keys:
            t = min(max(k[0], 0), self.duration)
            out.append([r(t)] + [r(v) if isinstance(v, (int, float)) else v for v in k[1:]])
        return out

    def rot(self, bone, keys):
        self.channels.append({'bone': bone, 'property': 'rotation', 'keys': self._keys(keys)})
        return self

    def pos(self, bone, keys):
        self.channels.append({'bone': bone, 'property': 'position', 'keys': self._keys(keys)})
        return self

    def scale(self, bone, keys):
        self.channels.append({'bone': bone, 'property': 'scale', 'keys': self._keys(keys)})
        return self

    def att(self, slot, keys):
        self.channels.append({'slot': slot, 'property': 'attachment', 'keys': self._keys(keys)})
        return self

    def color(self, slot, keys, step=False):
        ch = {'slot': slot, 'property': 'color', 'keys': self._keys(keys)}
        if step:
            ch['interpolation'] = 'step'
        self.channels.append(ch)
        return self

    def cue(self, name, t, **payload):
        c = {'name': name, 'time': r(t)}
        c.update(payload)
        self.cues.append(c)
        return self

    def poses(self, frames, prop='rot'):
        """frames: [(t, {bone: degrees}), ...]; one rotation channel per bone named."""
        bones = []
        for _, p in frames:
            for b in p:
                if b not in bones:
                    bones.append(b)
        for b in bones:
            keys = [(t, p[b]) for t, p in frames if b in p]
            self.rot(b, keys)
        return self

    def to_json(self):
        d = {'name': self.name, 'duration': r(self.duration), 'channels': self.channels}
        if self.cues:
            d['cues'] = self.cues
        return d


class Skeleton:
    def __init__(self):
        self.bones = []
        self.slots = []
        self.skins = {'default': []}
        self.animations = []

    def bone(self, name, parent=None, pos=(0, 0), rot=0, length=0, scale=None):
        b = {'name': name}
        if parent:
            b['parent'] = parent
        if pos != (0, 0) and list(pos) != [0, 0]:
            b['position'] = [r(pos[0]), r(pos[1])]
        if rot:
            b['rotation'] = r(rot)
        if scale:
            b['scale'] = [r(scale[0]), r(scale[1])]
        if length:
            b['length'] = r(length)
        self.bones.append(b)
        return name

    def slot(self, name, bone, attachment=None, color=None):
        s = {'name': name, 'bone': bone}
        if attachment:
            s['attachment'] = attachment
        if color:
            s['color'] = color
        self.slots.append(s)
        return name

    def _add(self, skin, slot, name, shape, offset, rotation, color, **extra):
        a = {'slot': slot, 'name': name, 'shape': shape}
        if color and shape != 'point':
            a['color'] = color
        a.update(extra)
        if offset != (0, 0) and list(offset) != [0, 0]:
            a['offset'] = [r(offset[0]), r(offset[1])]
        if rotation:
            a['rotation'] = r(rotation)
        self.skins.setdefault(skin, []).append(a)

    def rect(self, slot, name, size, color, offset=(0, 0), rotation=0, skin='default'):
        self._add(skin, slot, name, 'rectangle', offset, rotation, color,
                  size=[r(size[0]), r(size[1])])

    def circle(self, slot, name, radius, color, offset=(0, 0), segments=16, skin='default'):
        self._add(skin, slot, name, 'circle', offset, 0, color, radius=r(radius),
                  segments=segments)

    def poly(self, slot, name, points, color, offset=(0, 0), rotation=0, skin='default'):
        self._add(skin, slot, name, 'polygon', offset, rotation, color, points=rp(points))

    def line(self, slot, name, a, b, width, color, skin='default'):
        self._add(skin, slot, name, 'line', (0, 0), 0, color, **{
            'from': [r(a[0]), r(a[1])], 'to': [r(b[0]), r(b[1])], 'width': r(width)})

    def point(self, slot, name, offset=(0, 0), rotation=0, skin='default'):
        self._add(skin, slot, name, 'point', offset, rotation, None)

    def anim(self, name, duration):
        a = Animation(name, duration)
        self.animations.append(a)
        return a

    def write(self, path):
        write(path, {
            'bones': self.bones, 'slots': self.slots,
            'skins': [{'name': n, 'attachments': a} for n, a in self.skins.items()],
            'animations': [a.to_json() for a in self.animations]})


def write(path, data):
    """Writes a skeleton file: every bone, slot, attachment, channel and cue on its own line."""
    d = lambda v: json.dumps(v, separators=(', ', ': '))
    out = ['{', '  "bones": [']
    out.append(',\n'.join('    ' + d(b) for b in data['bones']))
    out.append('  ],\n  "slots": [')
    out.append(',\n'.join('    ' + d(s) for s in data['slots']))
    out.append('  ],\n  "skins": [')
    skins = []
    for s in data['skins']:
        body = ',\n'.join('      ' + d(a) for a in s['attachments'])
        skins.append('    {"name": %s, "attachments": [\n%s\n    ]}' % (d(s['name']), body))
    out.append(',\n'.join(skins))
    out.append('  ],\n  "animations": [')
    anims = []
    for a in data['animations']:
        lines = ['    {', '      "name": %s,' % d(a['name']),
                 '      "duration": %s,' % d(a['duration'])]
        chans = ',\n'.join('        ' + d(c) for c in a['channels'])
        tail = '' if 'cues' not in a else ','
        lines.append('      "channels": [\n%s\n      ]%s' % (chans, tail) if a['channels']
                     else '      "channels": []%s' % tail)
        if 'cues' in a:
            lines.append('      "cues": [%s]' % ', '.join(d(c) for c in a['cues']))
        lines.append('    }')
        anims.append('\n'.join(lines))
    out.append(',\n'.join(anims))
    out.append('  ]\n}\n')
    with open(path, 'w') as f:
        f.write('\n'.join(out))


def ik(shoulder, target, upper, lower, elbow_down=True):
    """Angles (upper arm, forearm relative to it) in degrees that put the end of a two-bone limb
    starting at `shoulder` on `target`; the bend points down (elbow under the line) by default."""
    dx, dy = target[0] - shoulder[0], target[1] - shoulder[1]
    dist = min(math.hypot(dx, dy), upper + lower - 1e-4)
    base = math.degrees(math.atan2(dy, dx))
    cos_a = (upper * upper + dist * dist - lower * lower) / (2 * upper * dist)
    a = math.degrees(math.acos(max(-1, min(1, cos_a))))
    cos_b = (upper * upper + lower * lower - dist * dist) / (2 * upper * lower)
    b = 180 - math.degrees(math.acos(max(-1, min(1, cos_b))))
    if elbow_down:
        return base - a, b
    return base + a, -b


class Rig(Skeleton):
    """A skeleton whose animations are written as absolute local rotations and positions of
    bones; the file keeps them as offsets from the setup pose, as the format wants."""

    def __init__(self):
        super().__init__()
        self.setup = {}

    def bone(self, name, parent=None, pos=(0, 0), rot=0, length=0, scale=None):
        self.setup[name] = (tuple(pos), rot)
        return super().bone(name, parent, pos, rot, length, scale)

    def keyed(self, anim, frames):
        """frames: [(t, {bone: rotation or (x, y) or (x, y, rotation)}), ...] in absolute local
        values; writes one channel per bone and property, offset from the setup pose."""
        rots, poss = {}, {}
        for t, p in frames:
            for b, v in p.items():
                if isinstance(v, (int, float)):
                    rots.setdefault(b, []).append((t, v - self.setup[b][1]))
                else:
                    sp = self.setup[b][0]
                    poss.setdefault(b, []).append((t, v[0] - sp[0], v[1] - sp[1]))
                    if len(v) == 3:
                        rots.setdefault(b, []).append((t, v[2] - self.setup[b][1]))
        for b, keys in rots.items():
            anim.rot(b, keys)
        for b, keys in poss.items():
            anim.pos(b, keys)
        return anim
