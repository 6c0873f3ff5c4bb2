#!/usr/bin/env python3
"""The build's rule checks (tools/check-layers.py, tools/check-dl.py) on small trees: each catches what
it is for, lets the rest pass, and names the file and line."""
import os
import subprocess
import sys
import tempfile
import unittest

TOOLS = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tools')
RULE = '''engine:
data: engine
util: engine
client: data util
ui: client
game: ui
platform: ui
app: game platform
'''


def run(check, files):
    """Runs a check over a tree of `files` (path: text); gives (exit code, output)."""
    with tempfile.TemporaryDirectory() as root:
        for path, text in {'cmake/Layers.txt': RULE, **files}.items():
            os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
            with open(os.path.join(root, path), 'w') as f:
                f.write(text)
        done = subprocess.run([sys.executable, os.path.join(TOOLS, check), root], capture_output=True, text=True)
        return done.returncode, done.stdout + done.stderr


class LayerRule(unittest.TestCase):
    def test_arrows(self):
        cases = [  # (including file, its include, the arrow named or None when it follows the rule)
            ('src/ui/Menu.cpp', 'game/Board.h', 'src/ui/Menu.cpp:2: ui -> game (game/Board.h)'),
            ('src/game/Board.cpp', 'platform/Ads.h', 'src/game/Board.cpp:2: game -> platform (platform/Ads.h)'),
            ('src/data/Save.cpp', 'util/Day.h', 'src/data/Save.cpp:2: data -> util (util/Day.h)'),
            ('src/ui/Menu.cpp', '../game/Board.h', 'src/ui/Menu.cpp:2: ui -> game (../game/Board.h)'),
            ('src/platform/Ads.cpp', 'ui/Menu.h', None),
            ('src/app/Main.cpp', 'engine/Log.h', None),  # everything below, not only the layers named
            ('src/ui/Menu.cpp', 'Menu.h', None),  # beside the including file
            ('src/engine/Log.cpp', 'BuildInfo.h', None),  # generated, no layer's
        ]
        tree = {'src/game/Board.h': '', 'src/platform/Ads.h': '', 'src/ui/Menu.h': '', 'src/util/Day.h': '',
                'src/engine/Log.h': ''}
        for path, included, arrow in cases:
            with self.subTest(path=path, included=included):
                code, out = run('check-layers.py', {**tree, path: f'// one\n#include "{included}"\n'})
                self.assertEqual(code, 1 if arrow else 0, out)
                if arrow:
                    self.assertIn(arrow, out)

    def test_allow_list_lets_its_arrows_pass_and_only_shrinks(self):
        wrong = {'src/game/Board.cpp': '#include "platform/Ads.h"\n', 'src/platform/Ads.h': ''}
        allowed = {'tools/layer-allow.txt': '# why\ngame/Board.cpp platform/Ads.h\n'}
        code, out = run('check-layers.py', {**wrong, **allowed})
        self.assertEqual(code, 0, out)
        self.assertIn('allowed: src/game/Board.cpp:1: game -> platform', out)
        code, out = run('check-layers.py', {'src/game/Board.cpp': '', **allowed})
        self.assertEqual(code, 1, out)
        self.assertIn('"game/Board.cpp platform/Ads.h" matches no include any more', out)

    def test_a_folder_of_src_outside_the_rule_fails(self):
        code, out = run('check-layers.py', {'src/extra/Thing.cpp': '#include "engine/Log.h"\n'})
        self.assertEqual(code, 1, out)
        self.assertIn('src/extra: a folder of src/ that cmake/Layers.txt does not name', out)


class LayerLinks(unittest.TestCase):
    """Two layers' libraries built from one-line sources: a call from engine to ui is named, with both
    objects; the calls down, and an inline function both use, pass."""

    SOURCES = {
        'engine': {'Log.cpp': 'int Log() { return 1; }\n',
                   'Clock.cpp': 'int Tick();\nint Clock() { return Tick(); }\n',
                   'Pool.cpp': 'inline int Shared() { return 2; }\nint Pool() { return Shared(); }\n'},
        'ui': {'Tick.cpp': 'int Log();\nint Tick() { return Log(); }\n',
               'Menu.cpp': 'inline int Shared() { return 2; }\nint Menu() { return Shared(); }\n'},
    }

    def test_a_call_up_is_named(self):
        with tempfile.TemporaryDirectory() as root:
            os.makedirs(os.path.join(root, 'cmake'))
            with open(os.path.join(root, 'cmake', 'Layers.txt'), 'w') as f:
                f.write(RULE)
            for layer, files in self.SOURCES.items():
                objects = []
                for name, text in files.items():
                    source = os.path.join(root, name)
                    with open(source, 'w') as f:
                        f.write(text)
                    objects.append(source + '.o')
                    subprocess.run(['c++', '-c', source, '-o', objects[-1]], check=True)
                subprocess.run(['ar', 'rcs', os.path.join(root, f'libgaprush_{layer}.a'), *objects], check=True)
            done = subprocess.run([sys.executable, os.path.join(TOOLS, 'check-layer-links.py'), root, root],
                                  capture_output=True, text=True)
            self.assertEqual(done.returncode, 1, done.stdout + done.stderr)
            self.assertEqual(done.stdout.splitlines(), ['engine/Clock.cpp.o -> ui/Tick.cpp.o: Tick()'])


class RunTimeLoadedLibraries(unittest.TestCase):
    def test_ways_in(self):
        cases = [  # (file, line, the offence named or None)
            ('src/engine/audio/Audio.cpp', 'Mix_PlayChannel(-1, chunk, 0);', 'calls Mix_PlayChannel'),
            ('src/engine/net/Net.cpp', '#include <curl/curl.h>', 'includes <curl/curl.h>'),
            ('tests/engine/ImageTest.cpp', '#include <SDL2/SDL_image.h>', 'includes <SDL2/SDL_image.h>'),
            ('bench/NetBench.cpp', 'auto* h = curl_easy_init ();', 'calls curl_easy_init'),
            ('src/engine/dl/Mixer.cpp', 'Mix_Init(0);', None),  # the table itself
            ('src/engine/dl/Curl.h', '#include <curl/curl.h>', None),
            ('src/engine/audio/Audio.cpp', 'Mix_Chunk* chunk = Mix().LoadWAV(file);', None),  # a type, not a call
            ('src/engine/audio/Audio.cpp', 'Mix().Init(0);  // Mix_Init(0) through the table', None),
            ('src/engine/audio/Audio.cpp', 'Log::Warning("Mix_OpenAudio(): " + why);', None),  # a text
        ]
        for path, line, offence in cases:
            with self.subTest(path=path, line=line):
                code, out = run('check-dl.py', {path: f'\n{line}\n'})
                self.assertEqual(code, 1 if offence else 0, out)
                if offence:
                    self.assertIn(f'{path}:2: {offence}', out)


if __name__ == '__main__':
    unittest.main()
