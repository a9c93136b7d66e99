"""The layer check on a small tree: what it lets through and what it names."""

import tempfile
import unittest
from pathlib import Path

from check_layers import violations

FLOORS = {"low": 0, "mid": 1, "side": 1, "high": 2}


class LayerCheckTest(unittest.TestCase):
    def check(self, files):
        with tempfile.TemporaryDirectory() as root:
            src = Path(root) / "src"
            for name in ("low", "mid", "side", "high"):
                (src / name / "sub").mkdir(parents=True)
            for name, text in files.items():
                (src / name).parent.mkdir(parents=True, exist_ok=True)
                (src / name).write_text(text)
            return violations(src, FLOORS)

    def test_includes_against_the_order(self):
        cases = [
            ("own folder", "mid/a.cpp", '#include "mid/sub/b.h"', []),
            ("next to the file", "mid/sub/a.cpp", '#include "b.h"', []),
            ("a floor below", "high/a.h", '#include "low/b.h"', []),
            ("system header", "low/a.h", "#include <high/b.h>", []),
            ("commented out", "low/a.h", '// #include "high/b.h"', []),
            ("a floor above", "low/sub/a.cpp", 'int x;\n  #  include "mid/b.h"',
             ["src/low/sub/a.cpp:2: low includes mid/b.h, a floor above it"]),
            ("a sibling", "side/a.h", '#include "mid/b.h"',
             ["src/side/a.h:1: side includes mid/b.h, a sibling on its floor"]),
        ]
        for label, name, text, expected in cases:
            with self.subTest(label):
                self.assertEqual(self.check({name: text + "\n"}), expected)

    def test_two_folders_including_each_other(self):
        found = self.check({"low/a.h": '#include "high/b.h"\n', "high/b.h": '#include "low/a.h"\n'})
        self.assertEqual(found, ["src/low/a.h:1: low includes high/b.h, a floor above it"])

    def test_folder_outside_the_order(self):
        found = self.check({"stray/a.h": '#include "low/b.h"\n'})
        self.assertEqual(found, ["src/stray: folder has no floor in the layer order"])


if __name__ == "__main__":
    unittest.main()
