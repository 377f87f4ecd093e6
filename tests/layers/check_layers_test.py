"""The layering check on small made-up trees: each case is one include in
one file, and whether the check lets it stand."""

import importlib.util
import os
import pathlib
import tempfile
import unittest

spec = importlib.util.spec_from_file_location("check_layers", os.environ["TALLOWIN_CHECK_LAYERS"])
check_layers = importlib.util.module_from_spec(spec)
spec.loader.exec_module(check_layers)

ALL_FOLDERS = sorted(check_layers.LAYER)

# (file under src/, the line in it, whether the check accepts it)
CASES = [
    ("host/Range.cpp", '#include "engine/Grid.h"', True),
    ("files/xlsx/Reader.cpp", '#include "engine/CellStore.h"', True),
    ("files/Save.cpp", '#include "host/Workbook.h"', True),
    ("cli/Main.cpp", '#include "print/PrintModule.h"', True),
    ("app/Replay.cpp", '#include "cli/Cli.h"', True),
    ("scores/clsOneKey.cpp", '#include "analysis/clsWholeAnalyse.h"', True),
    ("print/SafeFile.cpp", '#include "files/FileErrorReason.h"', True),
    ("entry/clsQuickInput.cpp", '#include "frame/Layout.h"', True),
    ("entry/clsQuickInput.cpp", '#include "host/Host.h"', True),
    ("frame/Convert.h", '#include "engine/Value.h"', True),
    ("engine/Value.cpp", '#include <string>', True),
    ("engine/Value.cpp", '// #include "host/Error.h" was here', True),
    # a command under the host
    ("entry/clsQuickInput.cpp", '#include "engine/Grid.h"', False),
    ("testlist/clsAddTest.cpp", '  #  include "engine/ErrorCode.h"', False),
    # a command reaching up or sideways
    ("setup/clsClearData.cpp", '#include "workbook/Macros.h"', False),
    ("reports/clsPrintReport.cpp", '#include "print/Pagination.h"', False),
    ("analysis/clsChartK.cpp", '#include "scores/clsOrder.h"', False),
    # lower layers reaching up
    ("engine/Value.cpp", '#include "host/Error.h"', False),
    ("host/Workbook.cpp", '#include "files/xlsx/Xlsx.h"', False),
    ("files/Save.cpp", '#include "workbook/Macros.h"', False),
    ("workbook/Macros.cpp", '#include "cli/Cli.h"', False),
    # one layer sideways, without a reason in the table
    ("files/Save.cpp", '#include "print/SafeFile.h"', False),
    ("cli/Main.cpp", '#include "app/AppMain.h"', False),
    # not named from src/, or a folder that is not there
    ("host/Range.cpp", '#include "Grid.h"', False),
    ("host/Range.cpp", '#include "gui/Window.h"', False),
]


def tree_with(test, path, line, extra_folders=()):
    """A src/ folder with every layer's folder and one file holding `line`,
    removed when `test` ends."""
    made = tempfile.TemporaryDirectory()
    test.addCleanup(made.cleanup)
    root = pathlib.Path(made.name)
    for folder in list(ALL_FOLDERS) + list(extra_folders):
        (root / folder).mkdir()
    file = root / path
    file.parent.mkdir(parents=True, exist_ok=True)
    file.write_text(f"#pragma once\n{line}\n", encoding="utf-8")
    return root


class CheckLayersTest(unittest.TestCase):
    def test_each_include_is_judged_by_the_table(self):
        for path, line, accepted in CASES:
            with self.subTest(file=path, line=line):
                found = check_layers.violations(tree_with(self, path, line))
                if accepted:
                    self.assertEqual(found, [])
                else:
                    self.assertEqual(len(found), 1, found)
                    self.assertIn(f"src/{path}:2", found[0])

    def test_a_folder_without_a_layer_is_refused(self):
        found = check_layers.violations(tree_with(self, "host/Range.cpp", '#include "engine/Grid.h"', ["gui"]))
        self.assertEqual(len(found), 1, found)
        self.assertIn("src/gui/", found[0])

    def test_main_fails_on_a_wrong_way_include_and_passes_without(self):
        self.assertEqual(check_layers.main(["check", str(tree_with(self, "entry/a.cpp", '#include "engine/Grid.h"'))]), 1)
        self.assertEqual(check_layers.main(["check", str(tree_with(self, "entry/a.cpp", '#include "host/Host.h"'))]), 0)


if __name__ == "__main__":
    unittest.main()
