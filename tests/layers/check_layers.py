#!/usr/bin/env python3
"""Fails, naming file and line, on every #include "..." under src/ that reaches a folder on
the same floor or above its own in the layer order (layers.txt)."""

import re
import sys
from pathlib import Path

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def read_floors(order_file):
    """Folder name -> floor number, counted from the bottom."""
    floors = {}
    lines = Path(order_file).read_text(encoding="utf-8").splitlines()
    names = [line.split() for line in lines if line.strip() and not line.lstrip().startswith("#")]
    for floor, folders in enumerate(names):
        for folder in folders:
            floors[folder] = floor
    return floors


def included_folder(src, includer, target):
    """The top folder of src/ an include names; a path relative to the includer stays home."""
    first = target.split("/")[0]
    if "/" in target and (src / first).is_dir():
        return first
    return includer.relative_to(src).parts[0]


def file_violations(src, path, floors):
    folder = path.relative_to(src).parts[0]
    shown = Path(src.name) / path.relative_to(src)
    text = path.read_text(encoding="utf-8", errors="replace")
    for number, line in enumerate(text.splitlines(), start=1):
        match = INCLUDE.match(line)
        if not match:
            continue
        target = match.group(1)
        other = included_folder(src, path, target)
        if other == folder or other not in floors:
            continue
        if floors[other] > floors[folder]:
            yield f"{shown}:{number}: {folder} includes {target}, a floor above it"
        elif floors[other] == floors[folder]:
            yield f"{shown}:{number}: {folder} includes {target}, a sibling on its floor"


def violations(src, floors):
    src = Path(src)
    found = []
    for folder in sorted(p for p in src.iterdir() if p.is_dir()):
        if folder.name not in floors:
            found.append(f"{Path(src.name) / folder.name}: folder has no floor in the layer order")
            continue
        for path in sorted(p for p in folder.rglob("*") if p.is_file()):
            found.extend(file_violations(src, path, floors))
    return found


def main(argv):
    if len(argv) != 3:
        print(f"usage: {argv[0]} <src folder> <layer order file>", file=sys.stderr)
        return 2
    found = violations(argv[1], read_floors(argv[2]))
    for line in found:
        print(line)
    print(f"{len(found)} includes against the layer order")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
