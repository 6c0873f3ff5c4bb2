#!/usr/bin/env python3
"""Names every call between the layers' libraries that goes against cmake/Layers.txt.

The include check sees what a file includes; this one sees what the built code calls: a function
declared in a lower layer and defined in a higher one (or a sibling) passes the include check and links
only where the higher library happens to be on the line. For each libgaprush_<layer>.a in BUILD_DIR it
takes the symbols its objects need (nm) and looks up which layer's library defines them; each one
outside the layer's reach is printed as `layer/Object.cpp.o -> other/Object.cpp.o: symbol`. An arrow of
tools/layer-allow.txt (the including file's object calling the included header's object) passes.
Inline functions and template instances, defined weakly wherever they are used, are not calls between
layers. Usage: check-layer-links.py ROOT BUILD_DIR
"""
import os
import subprocess
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from layer_rule import read_allowed, read_rule  # noqa: E402

STRONG_DEFINITIONS = set('TDBR')


def symbols(library, *nm_options):
    """(object, type, symbol) for every symbol nm lists in the archive."""
    out = subprocess.run(['nm', '-A', *nm_options, library], capture_output=True, text=True, check=True).stdout
    for line in out.splitlines():
        # "<library>:<object>:<address> <type> <symbol>", the address blank when undefined
        fields = line.split()
        if len(fields) == 3 and fields[0].startswith(library + ':'):
            yield fields[0][len(library) + 1:].split(':')[0], fields[1], fields[2]


def demangle(symbol):
    done = subprocess.run(['c++filt', symbol], capture_output=True, text=True)
    return done.stdout.strip() or symbol


def allowed_objects(allowed):
    """The allow-list's arrows as (calling object, called object) names."""
    return {(os.path.basename(path) + '.o', os.path.splitext(os.path.basename(included))[0] + '.cpp.o')
            for path, included in allowed}


def main():
    if len(sys.argv) != 3:
        sys.exit('usage: check-layer-links.py ROOT BUILD_DIR')
    root, build = sys.argv[1], sys.argv[2]
    reach = read_rule(root)
    libraries = {layer: os.path.join(build, f'libgaprush_{layer}.a') for layer in reach
                 if os.path.exists(os.path.join(build, f'libgaprush_{layer}.a'))}
    if not libraries:
        sys.exit(f'layer links: no libgaprush_<layer>.a in {build}')
    defined = {}
    for layer, library in libraries.items():
        for member, kind, symbol in symbols(library, '-g', '--defined-only'):
            if kind in STRONG_DEFINITIONS:
                defined.setdefault(symbol, (layer, member))
    passes = allowed_objects(read_allowed(root))
    wrong = []
    for layer, library in sorted(libraries.items()):
        for member, kind, symbol in sorted(set(symbols(library, '-u'))):
            if kind != 'U' or symbol not in defined:
                continue
            other, definer = defined[symbol]
            if other in reach[layer]:
                continue
            arrow = f'{layer}/{member} -> {other}/{definer}: {demangle(symbol)}'
            if (member, definer) in passes:
                print('allowed: ' + arrow)
            else:
                wrong.append(arrow)
    for line in wrong:
        print(line)
    if wrong:
        print(f'layer links: {len(wrong)} calls against the rule of cmake/Layers.txt', file=sys.stderr)
        return 1
    print(f'layer links: the {len(libraries)} layer libraries call only the layers under them')
    return 0


if __name__ == '__main__':
    sys.exit(main())
