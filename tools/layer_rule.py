"""The layer rule of cmake/Layers.txt and the known exceptions of tools/layer-allow.txt, read once for
tools/check-layers.py (includes) and tools/check-layer-links.py (symbols)."""
import os
import sys


def read_rule(root):
    """The layers each layer may use: itself and everything it builds on, directly or not."""
    path = os.path.join(root, 'cmake', 'Layers.txt')
    direct = {}
    with open(path, encoding='utf-8') as f:
        for number, line in enumerate(f, 1):
            line = line.split('#', 1)[0].strip()
            if not line:
                continue
            name, sep, below = line.partition(':')
            name = name.strip()
            if not sep or not name:
                sys.exit(f'{path}:{number}: expected "layer: layers below"')
            unknown = [b for b in below.split() if b not in direct]
            if unknown:
                sys.exit(f'{path}:{number}: {name} builds on {" ".join(unknown)}, which no line above names')
            direct[name] = below.split()
    reach = {}
    for name, below in direct.items():  # the file lists each layer after those it builds on
        reach[name] = {name}.union(*(reach[b] for b in below))
    return reach


def read_allowed(root):
    """The known arrows: (including file under src/, included path as written)."""
    path = os.path.join(root, 'tools', 'layer-allow.txt')
    allowed = set()
    if os.path.exists(path):
        with open(path, encoding='utf-8') as f:
            for line in f:
                line = line.split('#', 1)[0].split()
                if len(line) == 2:
                    allowed.add(tuple(line))
    return allowed
