#!/usr/bin/env python3
"""The include rule catches what it is there to catch.

    python3 tests/rules/include_rules_test.py SOURCE_DIR

Each case copies the code of SOURCE_DIR (platform/, the game folders, the
programs and the READMEs with the floors tables) to a scratch folder, breaks
one rule there and runs the rule: it must fail and name the broken line. The
untouched copy must pass, so a case fails only for what it broke.
"""
import contextlib
import io
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
from unittest import mock

HERE = os.path.dirname(os.path.abspath(__file__))
RULE = os.path.join(HERE, "include_rules.py")
sys.path.insert(0, HERE)
import include_rules  # noqa: E402

SOURCE = os.path.abspath(sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(HERE, "..", ".."))
COPIED = ["platform", *include_rules.GAME_FLOORS, *include_rules.PROGRAMS]


def only_code_and_readmes(folder, names):
    keep = include_rules.SOURCE_SUFFIXES + ("README.md",)
    return [n for n in names if not n.endswith(keep) and not os.path.isdir(os.path.join(folder, n))]


def copy_of_the_code(into):
    for folder in COPIED:
        shutil.copytree(os.path.join(SOURCE, folder), os.path.join(into, folder), ignore=only_code_and_readmes)
    shutil.copy(os.path.join(SOURCE, "README.md"), into)


def run_rule(root):
    done = subprocess.run([sys.executable, RULE, root], capture_output=True, text=True)
    return done.returncode, done.stdout


def append(root, path, text):
    full = os.path.join(root, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "a", encoding="utf-8") as f:
        f.write("\n" + text + "\n")


def replace_in(root, path, old, new):
    full = os.path.join(root, path)
    with open(full, encoding="utf-8") as f:
        text = f.read()
    assert old in text, f"{path} no longer holds {old!r}: pick another line for this case"
    with open(full, "w", encoding="utf-8") as f:
        f.write(text.replace(old, new, 1))


class IncludeRuleTest(unittest.TestCase):
    def setUp(self):
        self.fresh_copy()

    def fresh_copy(self):
        self.root = tempfile.mkdtemp(prefix="include-rules-")
        self.addCleanup(shutil.rmtree, self.root)
        copy_of_the_code(self.root)

    def assertFailsNaming(self, *expected):
        code, out = run_rule(self.root)
        self.assertEqual(code, 1, out)
        for text in expected:
            self.assertIn(text, out)

    def test_the_untouched_code_passes(self):
        code, out = run_rule(self.root)
        self.assertEqual(code, 0, out)

    def test_a_broken_line_anywhere_fails(self):
        cases = [
            # a third-party header in a game folder
            ("menu/PauseMenu.cpp", "#include <SDL2/SDL.h>", "menu/PauseMenu.cpp", "SDL"),
            ("shop/Shop.cpp", "#include <CLI/CLI.hpp>", "shop/Shop.cpp", "third-party"),
            ("feedback/Notice.cpp", "#include <unistd.h>", "feedback/Notice.cpp", "system header"),
            # a room of platform/ that game code may not use
            ("feedback/Notice.cpp", '#include "platform/sdl/SdlBackend.h"', "feedback/Notice.cpp", "platform/sdl"),
            # platform/ including the game
            ("platform/core/Input.cpp", '#include "progress/StoredKeys.h"', "platform/core/Input.cpp",
             "no game folder"),
            # a game folder reaching a floor above, or one beside it
            ("level/Checkpoint.cpp", '#include "shop/Shop.h"', "level/Checkpoint.cpp", "level stands on tower and"),
            ("camera/Cloud.cpp", '#include "shop/Shop.h"', "camera/Cloud.cpp", "camera stands on level, stacking, tower and"),
            ("tower/StackSurvey.cpp", '#include "stacking/CrateStack.h"', "tower/StackSurvey.cpp",
             "tower stands on no game folder"),
            ("shop/Shop.cpp", '#include "app/Game.h"', "shop/Shop.cpp", "shop stands on level and"),
            # a room below including one above
            ("platform/store/SettingsStore.cpp", '#include "platform/core/Runtime.h"',
             "platform/store/SettingsStore.cpp", "store may include only base"),
            # a library outside its room
            ("platform/core/Input.cpp", "#include <box2d/box2d.h>", "platform/core/Input.cpp", "Box2D"),
        ]
        for path, line, named, why in cases:
            with self.subTest(path=path, line=line):
                self.fresh_copy()
                append(self.root, path, line)
                self.assertFailsNaming(f"{named}:", line.split()[-1], why)

    def test_a_forward_declaration_of_a_class_above_fails(self):
        cases = [
            ("platform/core/Input.h", "namespace cs { class AdNetwork; }", "class AdNetwork of platform/adnet/"),
            ("platform/base/Log.h", "namespace cs { class GameManager; }", "class GameManager of level/"),
            ("level/Checkpoint.h", "namespace cs {\nclass CameraFollow;\n}", "class CameraFollow of camera/"),
            ("stacking/BoxDie.h", "namespace cs { struct Shop; }", "class Shop of shop/"),
            ("tower/StackSurvey.h", "namespace cs { class BoxScript; }", "class BoxScript of stacking/"),
        ]
        for path, text, expected in cases:
            with self.subTest(path=path):
                self.fresh_copy()
                append(self.root, path, text)
                self.assertFailsNaming(path, expected)

    def test_declarations_that_break_nothing_pass(self):
        # A class of a floor below, one of the same folder, and words that
        # only look like declarations.
        append(self.root, "shop/Shop.h", "namespace cs { class GameManager; class ListPage; }")
        append(self.root, "level/Checkpoint.h", "// class CameraFollow;\nnamespace cs { enum class CameraFollow; }")
        code, out = run_rule(self.root)
        self.assertEqual(code, 0, out)

    def test_a_new_folder_of_code_fails_until_the_tables_list_it(self):
        append(self.root, "scores/Best.cpp", '#include "platform/core/Behaviour.h"')
        self.assertFailsNaming("scores/: holds code but is no folder of the floors")

    def test_the_readme_table_must_say_what_the_rule_says(self):
        cases = [
            ("README.md", "| 2 | `shop/` | the shop screen: the crates, buying and equipping | level |",
             "| 2 | `shop/` | the shop screen: the crates, buying and equipping | level, camera |",
             "shop/ stands on camera, level"),
            ("README.md", "| 2 | `shop/`", "| 3 | `shopping/`", "no row for shop/"),
            ("README.md", "| 1 | `level/`", "| 0 | `level/`", "level/ (floor 0) stands on tower/"),
            ("platform/README.md", "| core, adnet, base | nlohmann/json", "| core, sdl, base | nlohmann/json",
             "data/ stands on base, core, sdl"),
        ]
        for path, old, new, expected in cases:
            with self.subTest(path=path, new=new):
                self.fresh_copy()
                replace_in(self.root, path, old, new)
                self.assertFailsNaming(expected)

    def rule_with_allowed_arrow(self, arrow):
        """The rule run here, on the scratch copy, with one wrong-way arrow allowed."""
        out = io.StringIO()
        with mock.patch.dict(include_rules.WRONG_WAY_ALLOWED, {arrow: "allowed for this test"}), \
                mock.patch.object(sys, "argv", ["include_rules.py", self.root]), \
                contextlib.redirect_stdout(out):
            code = include_rules.main()
        return code, out.getvalue()

    def test_an_allowed_wrong_way_arrow_lets_its_lines_through_and_is_reported_once_unused(self):
        append(self.root, "level/Checkpoint.cpp", '#include "shop/Shop.h"')
        append(self.root, "level/Checkpoint.h", "namespace cs { class Shop; }")
        code, out = self.rule_with_allowed_arrow(("level", "shop"))
        self.assertEqual(code, 0, out)
        code, out = self.rule_with_allowed_arrow(("level", "menu"))
        self.assertEqual(code, 1, out)
        self.assertIn("level/: no longer reaches menu/", out)
        self.assertIn("level/Checkpoint.cpp:", out)  # the shop arrow is not allowed then

if __name__ == "__main__":
    unittest.main()
