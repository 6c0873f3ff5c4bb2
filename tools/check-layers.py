#!/usr/bin/env python3
"""Names every #include "..." under src/ that goes against the layer rule of cmake/Layers.txt.

Each arrow is printed as `file:line: from-layer -> to-layer (included path)`; the check fails on any
that tools/layer-allow.txt does not list, on an allow-list entry that no longer matches an include (the
list only shrinks), and on a folder of src/ that is no layer. Usage: check-layers.py [ROOT]
"""
import os
import re
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from layer_rule import read_allowed, read_rule  # noqa: E402

INCLUDE = re.compile(r'\s*#\s*include\s+"([^"]+)"')
SOURCE_SUFFIXES = ('.h', '.hpp', '.cpp', '.cc', '.inl')


def included_layer(src, including_dir, included, layers):
    """The layer an include lands in: beside the including file first, as the compiler looks, then
    under src/; an include that resolves to neither (a generated header) belongs to no layer."""
    for base in (including_dir, src):
        target = os.path.normpath(os.path.join(base, included))
        if os.path.exists(target):
            top = os.path.relpath(target, src).split(os.sep)[0]
            return top if top in layers else None
    top = included.split('/')[0]
    return top if top in layers else None


def stray_folders(src, reach):
    """Folders of src/ that are no layer: their code would belong to no library."""
    return [top for top in sorted(os.listdir(src)) if os.path.isdir(os.path.join(src, top)) and top not in reach]


def arrows(src, reach):
    """Every (file, line, from-layer, to-layer, included path) that the rule does not allow."""
    for layer in sorted(l for l in reach if os.path.isdir(os.path.join(src, l))):
        for folder, _, files in sorted(os.walk(os.path.join(src, layer))):
            for name in sorted(f for f in files if f.endswith(SOURCE_SUFFIXES)):
                path = os.path.join(folder, name)
                with open(path, encoding='utf-8', errors='replace') as f:
                    for number, line in enumerate(f, 1):
                        match = INCLUDE.match(line)
                        if not match:
                            continue
                        to = included_layer(src, folder, match.group(1), reach)
                        if to and to not in reach[layer]:
                            yield (os.path.relpath(path, src), number, layer, to, match.group(1))


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..')
    src = os.path.join(root, 'src')
    reach = read_rule(root)
    allowed = read_allowed(root)
    wrong = [f'src/{top}: a folder of src/ that cmake/Layers.txt does not name' for top in stray_folders(src, reach)]
    used = set()
    for path, number, layer, to, included in arrows(src, reach):
        if (path, included) in allowed:
            used.add((path, included))
            print(f'allowed: src/{path}:{number}: {layer} -> {to} ({included})')
        else:
            wrong.append(f'src/{path}:{number}: {layer} -> {to} ({included})')
    for path, included in sorted(allowed - used):
        wrong.append(f'tools/layer-allow.txt: "{path} {included}" matches no include any more: remove it')
    for line in wrong:
        print(line)
    if wrong:
        print(f'layers: {len(wrong)} against the rule of cmake/Layers.txt', file=sys.stderr)
        return 1
    print(f'layers: every include follows cmake/Layers.txt ({len(used)} allowed by tools/layer-allow.txt)')
    return 0


if __name__ == '__main__':
    sys.exit(main())
