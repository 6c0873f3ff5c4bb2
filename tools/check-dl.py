#!/usr/bin/env python3
"""Fails on a way into SDL_image, SDL_mixer or libcurl other than their tables in src/engine/dl.

The game opens those three libraries at first use and never links them, so a direct IMG_, Mix_ or curl_
call compiles and then links nowhere. Only each table's own header and source may include the library's
header or name its functions; everything else goes through the table. Each offence is printed as
`file:line: what (the table to use)`. Usage: check-dl.py [ROOT]
"""
import os
import re
import sys

# library: (its headers, the prefix of its functions, the table's files without suffix)
LIBRARIES = {
    'SDL_image': (('SDL_image.h',), 'IMG_', 'src/engine/dl/ImageCodec'),
    'SDL_mixer': (('SDL_mixer.h',), 'Mix_', 'src/engine/dl/Mixer'),
    'libcurl': (('curl/',), 'curl_', 'src/engine/dl/Curl'),
}
# The build's own programs (the art generator, the reference server) link the libraries they use.
SCANNED = ('src', 'tests', 'bench', 'fuzz')
SOURCE_SUFFIXES = ('.h', '.hpp', '.cpp', '.cc', '.inl')
INCLUDE = re.compile(r'\s*#\s*include\s*[<"]([^>"]+)[>"]')


def code_of(line):
    """The line without its // comment and string literals, so a mention is not taken for a call."""
    line = re.sub(r'"(\\.|[^"\\])*"', '""', line)
    return line.split('//', 1)[0]


def offences(path, relative):
    stem = os.path.splitext(relative)[0]
    with open(path, encoding='utf-8', errors='replace') as f:
        for number, line in enumerate(f, 1):
            for library, (headers, prefix, table) in LIBRARIES.items():
                if stem == table:
                    continue
                include = INCLUDE.match(line)
                header = include.group(1) if include else ''
                if any(header.startswith(h) or header == 'SDL2/' + h for h in headers):
                    yield f'{relative}:{number}: includes <{header}> ({table}.h is the way into {library})'
                call = re.search(r'\b(' + prefix + r'\w+)\s*\(', code_of(line))
                if call and not include:
                    yield f'{relative}:{number}: calls {call.group(1)} ({table}.h is the way into {library})'


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..')
    found = []
    for top in SCANNED:
        for folder, _, files in sorted(os.walk(os.path.join(root, top))):
            for name in sorted(f for f in files if f.endswith(SOURCE_SUFFIXES)):
                path = os.path.join(folder, name)
                found.extend(offences(path, os.path.relpath(path, root)))
    for line in found:
        print(line)
    if found:
        print(f'dl: {len(found)} ways around the tables of src/engine/dl', file=sys.stderr)
        return 1
    print('dl: SDL_image, SDL_mixer and libcurl are reached only through src/engine/dl')
    return 0


if __name__ == '__main__':
    sys.exit(main())
