#!/usr/bin/env python3
"""Draws skeleton poses into one PNG sheet, for checking the art without the game.

usage: preview.py FILE.json OUT.png [--skin NAME] [--size PX] [--box x0 y0 x1 y1]
                  ANIMATION[%SKIN][@t1,t2,...] ...
An animation without times is drawn at six moments spread over its length; "setup" is the
setup pose. Poses follow the game's rules: a bone's world map is its parent's times
translate-rotate-scale, keyed rotation and position add to the setup, keyed scale multiplies;
slots show the skin's attachment, else the default skin's.
"""
import json
import math
import struct
import sys
import zlib


def hex_color(text):
    text = text.lstrip('#')
    r, g, b = int(text[0:2], 16), int(text[2:4], 16), int(text[4:6], 16)
    a = int(text[6:8], 16) if len(text) == 8 else 255
    return [r / 255, g / 255, b / 255, a / 255]


def mat(px, py, rot, sx, sy):
    c, s = math.cos(math.radians(rot)), math.sin(math.radians(rot))
    return (c * sx, s * sx, -s * sy, c * sy, px, py)


def mul(a, b):
    return (a[0] * b[0] + a[2] * b[1], a[1] * b[0] + a[3] * b[1],
            a[0] * b[2] + a[2] * b[3], a[1] * b[2] + a[3] * b[3],
            a[0] * b[4] + a[2] * b[5] + a[4], a[1] * b[4] + a[3] * b[5] + a[5])


def apply(m, p):
    return (m[0] * p[0] + m[2] * p[1] + m[4], m[1] * p[0] + m[3] * p[1] + m[5])


def sample(keys, t, step=False):
    if t <= keys[0][0]:
        return keys[0][1:]
    for a, b in zip(keys, keys[1:]):
        if t < b[0]:
            if step or not isinstance(a[1], (int, float)):
                return a[1:]
            f = (t - a[0]) / (b[0] - a[0]) if b[0] > a[0] else 0
            return [x + (y - x) * f for x, y in zip(a[1:], b[1:])]
    return keys[-1][1:]


class Model:
    def __init__(self, data):
        self.data = data
        self.bones = {b['name']: b for b in data['bones']}
        self.skins = {s['name']: {(a['slot'], a['name']): a for a in s['attachments']}
                      for s in data.get('skins', [])}
        self.anims = {a['name']: a for a in data.get('animations', [])}

    def find(self, skin, slot, name):
        for s in (skin, 'default'):
            a = self.skins.get(s, {}).get((slot, name))
            if a:
                return a
        return None

    def pose(self, anim, t, skin):
        local = {n: [b.get('position', [0, 0])[0], b.get('position', [0, 0])[1],
                     b.get('rotation', 0), b.get('scale', [1, 1])[0], b.get('scale', [1, 1])[1]]
                 for n, b in self.bones.items()}
        slots = {s['name']: [s.get('attachment'), hex_color(s.get('color', '#ffffff'))]
                 for s in self.data.get('slots', [])}
        if anim is not None:
            for ch in anim.get('channels', []):
                step = ch.get('interpolation') == 'step'
                if 'bone' in ch:
                    v = sample(ch['keys'], t, step)
                    l = local[ch['bone']]
                    if ch['property'] == 'rotation':
                        l[2] += v[0]
                    elif ch['property'] == 'position':
                        l[0] += v[0]
                        l[1] += v[1]
                    else:
                        l[3] *= v[0]
                        l[4] *= v[1]
                elif ch['property'] == 'attachment':
                    if t >= ch['keys'][0][0]:
                        slots[ch['slot']][0] = sample(ch['keys'], t, True)[0]
                else:
                    keys = [[k[0]] + hex_color(k[1]) for k in ch['keys']]
                    slots[ch['slot']][1] = sample(keys, t, step)
        world = {}

        def resolve(name):
            if name in world:
                return world[name]
            b = self.bones[name]
            m = mat(*local[name])
            if 'parent' in b:
                m = mul(resolve(b['parent']), m)
            world[name] = m
            return m
        for n in self.bones:
            resolve(n)
        shapes = []
        for s in self.data.get('slots', []):
            name, color = slots[s['name']]
            if name is None:
                continue
            a = self.find(skin, s['name'], name)
            if a is None or a['shape'] == 'point':
                continue
            tint = [x * y for x, y in zip(color, hex_color(a.get('color', '#ffffff')))]
            m = mul(world[s['bone']], mat(a.get('offset', [0, 0])[0], a.get('offset', [0, 0])[1],
                                          a.get('rotation', 0), 1, 1))
            shapes.append(([apply(m, p) for p in outline(a)], tint))
        return shapes, world


def outline(a):
    k = a['shape']
    if k == 'rectangle':
        w, h = a['size'][0] / 2, a['size'][1] / 2
        return [(-w, -h), (w, -h), (w, h), (-w, h)]
    if k == 'circle':
        r, n = a['radius'], a.get('segments', 16)
        return [(r * math.cos(2 * math.pi * i / n), r * math.sin(2 * math.pi * i / n))
                for i in range(n)]
    if k == 'polygon':
        return [tuple(p) for p in a['points']]
    (x0, y0), (x1, y1), w = a['from'], a['to'], a['width'] / 2
    dx, dy = x1 - x0, y1 - y0
    n = math.hypot(dx, dy) or 1
    nx, ny = -dy / n * w, dx / n * w
    return [(x0 + nx, y0 + ny), (x1 + nx, y1 + ny), (x1 - nx, y1 - ny), (x0 - nx, y0 - ny)]


def fill(img, w, h, ox, oy, pts, color):
    ys = [p[1] for p in pts]
    y0, y1 = max(0, int(min(ys))), min(h - 1, int(max(ys)) + 1)
    r, g, b, a = color
    for y in range(y0, y1 + 1):
        cy = y + 0.5
        xs = []
        for (ax, ay), (bx, by) in zip(pts, pts[1:] + pts[:1]):
            if (ay <= cy < by) or (by <= cy < ay):
                xs.append(ax + (cy - ay) * (bx - ax) / (by - ay))
        xs.sort()
        for i in range(0, len(xs) - 1, 2):
            for x in range(max(0, int(xs[i] + 0.5)), min(w, int(xs[i + 1] + 0.5))):
                p = ((oy + y) * img[1] + ox + x) * 3
                buf = img[0]
                buf[p] = int(buf[p] * (1 - a) + r * 255 * a)
                buf[p + 1] = int(buf[p + 1] * (1 - a) + g * 255 * a)
                buf[p + 2] = int(buf[p + 2] * (1 - a) + b * 255 * a)


def write_png(path, buf, w, h):
    raw = b''.join(b'\x00' + bytes(buf[y * w * 3:(y + 1) * w * 3]) for y in range(h))

    def chunk(tag, data):
        c = struct.pack('>I', len(data)) + tag + data
        return c + struct.pack('>I', zlib.crc32(tag + data) & 0xffffffff)
    png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0))
    png += chunk(b'IDAT', zlib.compress(raw, 6)) + chunk(b'IEND', b'')
    open(path, 'wb').write(png)


def main(argv):
    path, out = argv[0], argv[1]
    args = argv[2:]
    skin, size, box = None, 150, [-0.9, -0.15, 0.9, 1.45]
    requests = []
    i = 0
    while i < len(args):
        if args[i] == '--skin':
            skin = args[i + 1]; i += 2
        elif args[i] == '--size':
            size = int(args[i + 1]); i += 2
        elif args[i] == '--box':
            box = [float(v) for v in args[i + 1:i + 5]]; i += 5
        else:
            requests.append(args[i]); i += 1
    model = Model(json.load(open(path)))
    cells = []
    for r in requests:
        name, _, times = r.partition('@')
        name, _, cell_skin = name.partition('%')
        cell_skin = cell_skin or skin
        anim = None if name == 'setup' else model.anims[name]
        if times:
            ts = [float(v) for v in times.split(',')]
        elif anim is None:
            ts = [0]
        else:
            ts = [anim['duration'] * k / 5 for k in range(6)]
        for t in ts:
            cells.append((anim, t, cell_skin))
    cols = min(6, len(cells))
    rows = (len(cells) + cols - 1) // cols
    aspect = (box[3] - box[1]) / (box[2] - box[0])
    cw, ch = size, int(size * aspect)
    W, H = cols * cw, rows * ch
    buf = bytearray([40, 46, 61] * (W * H))
    img = (buf, W)
    sx = cw / (box[2] - box[0])
    for n, (anim, t, cell_skin) in enumerate(cells):
        ox, oy = (n % cols) * cw, (n // cols) * ch
        # ground line and cell border
        gy = int((box[3] - 0) * sx)
        fill(img, cw, ch, ox, oy, [(0, gy), (cw, gy), (cw, ch), (0, ch)], [0.33, 0.28, 0.22, 1])
        fill(img, cw, ch, ox, oy, [(cw - 1, 0), (cw, 0), (cw, ch), (cw - 1, ch)], [0, 0, 0, 1])
        shapes, _ = model.pose(anim, t, cell_skin)
        for pts, color in shapes:
            fill(img, cw, ch, ox, oy,
                 [((x - box[0]) * sx, (box[3] - y) * sx) for x, y in pts], color)
    write_png(out, buf, W, H)


if __name__ == '__main__':
    main(sys.argv[1:])
