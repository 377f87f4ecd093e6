#!/usr/bin/python3
"""Fails when a source file of src/ includes a folder its layer may not see.

Every library shares src/ as its include root, so a wrong-way include
compiles; this check reads the `#include "folder/..."` lines instead. The
layers, lowest first (docs/layers.md says why each exception stands):

    engine <- host <- files, print, frame <- commands <- workbook <- cli, app

A folder may include its own files and those of any layer below its own,
with two narrower rules: the add-in's commands see only host/ and frame/
(never the engine under the host), and folders of one layer do not include
each other except where ALSO_SEES says so.

Usage: scripts/check-layers.py [SRC_FOLDER]   (default: the repo's src/)
"""

import pathlib
import re
import sys

COMMANDS = ("setup", "testlist", "scores", "analysis", "entry", "reports")

# Each folder of src/ and its layer; a folder missing here is an error, so a
# new folder is placed on purpose.
LAYER = {
    "engine": 0,
    "host": 1,
    "files": 2,
    "print": 2,
    "frame": 2,
    **{command: 3 for command in COMMANDS},
    "workbook": 4,
    "cli": 5,
    "app": 5,
}

# The commands drive the host and the add-in's layout helpers, nothing else.
SEES_ONLY = {command: {"host", "frame"} for command in COMMANDS}

# Includes across one layer that stand, each for a reason.
ALSO_SEES = {
    # A PDF or other output that cannot be written is refused with the same
    # reasons as a workbook that cannot be saved.
    "print": {"files"},
    # The one-key run runs two analysis commands after the score steps.
    "scores": {"analysis"},
    # The window is a front end over the command line's pieces: its session,
    # transcript record, prompts and menu entries.
    "app": {"cli"},
}

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc"}


def may_include(folder, target):
    """Whether a file of src/<folder> may include a header of src/<target>."""
    if target == folder:
        return True
    if target in ALSO_SEES.get(folder, set()):
        return True
    if folder in SEES_ONLY:
        return target in SEES_ONLY[folder]
    return LAYER[target] < LAYER[folder]


def violations(src):
    """Every include under `src` that breaks the table, as messages."""
    found = []
    folders = sorted(p.name for p in src.iterdir() if p.is_dir())
    for folder in folders:
        if folder not in LAYER:
            found.append(f"src/{folder}/: a folder with no layer; place it in scripts/check-layers.py")
    for path in sorted(src.rglob("*")):
        if path.suffix not in SOURCE_SUFFIXES or not path.is_file():
            continue
        relative = path.relative_to(src)
        folder = relative.parts[0]
        if folder not in LAYER:
            continue
        text = path.read_text(encoding="utf-8", errors="replace")
        for number, line in enumerate(text.splitlines(), start=1):
            match = INCLUDE.match(line)
            if not match:
                continue
            included = match.group(1)
            target = included.split("/")[0]
            where = f"src/{relative}:{number}"
            if "/" not in included or target not in LAYER:
                found.append(f'{where}: "{included}" is not named from src/ (folder/file)')
            elif not may_include(folder, target):
                found.append(f'{where}: {folder}/ may not include "{included}"')
    return found


def main(argv):
    src = pathlib.Path(argv[1]) if len(argv) > 1 else pathlib.Path(__file__).resolve().parent.parent / "src"
    if not src.is_dir():
        print(f"check-layers: no folder {src}", file=sys.stderr)
        return 2
    found = violations(src)
    for message in found:
        print(message, file=sys.stderr)
    if found:
        print(f"check-layers: {len(found)} include(s) against the layers", file=sys.stderr)
        return 1
    print("check-layers: every include of src/ keeps to the layers")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
