#!/usr/bin/env python3
"""Reports poses that dip under the ground or leave a box: check.py FILE.json [x0 y0 x1 y1]."""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from preview import Model  # noqa: E402

model = Model(json.load(open(sys.argv[1])))
box = [float(v) for v in sys.argv[2:6]] if len(sys.argv) > 5 else [-1.5, -0.04, 1.5, 2.2]
for anim in model.anims.values():
    seen = set()
    for ch in anim['channels']:
        key = (ch.get('bone'), ch.get('slot'), ch['property'])
        if key in seen:
            print('%s keys %s twice' % (anim['name'], key))
        seen.add(key)
for skin in model.skins:
    for name, anim in [('setup', None)] + list(model.anims.items()):
        worst = None
        t, end = 0.0, (anim['duration'] if anim else 0.0)
        while t <= end + 1e-6:
            shapes, _ = model.pose(anim, t, skin)
            for pts, _c in shapes:
                for x, y in pts:
                    out = max(box[0] - x, x - box[2], box[1] - y, y - box[3])
                    if out > 0 and (worst is None or out > worst[0]):
                        worst = (out, t, x, y)
            t += 1 / 30
        if worst:
            print('%s %s at %.2f: (%.3f, %.3f)' % (skin, name, *worst[1:]))
