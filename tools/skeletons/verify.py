#!/usr/bin/env python3
"""Runs every skeleton generator into a scratch folder and compares what it writes with the
files under assets/skeletons: a hand edit of a generated file, or a generator change whose
output was not committed, fails here with the names of the files that differ."""
import filecmp
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.normpath(os.path.join(HERE, '../../assets/skeletons'))
GENERATORS = ['hero.py', 'projectile.py', 'wall.py', 'effects.py', 'zombies.py', 'flyer.py']


def main():
    failed = []
    with tempfile.TemporaryDirectory() as scratch:
        env = dict(os.environ, SKELETONS_OUT=scratch)
        for generator in GENERATORS:
            run = subprocess.run([sys.executable, os.path.join(HERE, generator)], env=env,
                                 capture_output=True, text=True)
            if run.returncode != 0:
                failed.append('%s: failed: %s' % (generator, run.stderr.strip().splitlines()[-1:]))
        for name in sorted(os.listdir(scratch)):
            shipped = os.path.join(ASSETS, name)
            if not os.path.exists(shipped):
                failed.append('%s: generated but not shipped' % name)
            elif not filecmp.cmp(os.path.join(scratch, name), shipped, shallow=False):
                failed.append('%s: differs from its generator\'s output' % name)
    for line in failed:
        print(line)
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
