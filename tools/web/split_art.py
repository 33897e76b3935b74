#!/usr/bin/env python3
"""Splits the game's art folder for the web build into what the first screens need and the rest.

  split_art.py ASSETS SOURCE_ROOT FIRST_DIR LATE_DIR

FIRST_DIR gets what the page loads before the game starts (packed into lumidoll.data): the
manifest, the settings, the click, the window icon, the atlas's start pages (the manifest's
"startPages": what the title menu and the loading scene draw) and, under the full fonts' own
names, subsets of the fonts that hold every character of the game's own texts and printable
ASCII. It also gets late.json, the list of the files still to come, in the order they are
fetched (the pages first, then the fonts), with their sizes and SHA-256 hashes: the site names
each file by its hash (tools/web/site.js), and the page asks for it under that name.

LATE_DIR gets those files (the other atlas pages and the full fonts), which the site serves and
the page fetches once the menu plays (engine/backend/web/late_art.js) and writes over the
subsets. The figure's dense layers ("<name>@2x") each lie alone on a page of their own: those
pages go into LATE_DIR/on-request/ and close late.json marked "onRequest", fetched only when a
frame first draws the layer enlarged (hundreds of them, most never drawn; the lighter sprite
stands in meanwhile).

The game's texts are every character beyond ASCII in the sources of game/, engine/ and app/
(their string literals: the interface's captions, boards and messages) and in the
translations of po/. Needs pyftsubset
(Debian's fonttools).
"""
import hashlib
import json
import os
import shutil
import subprocess
import sys
from pathlib import Path

FONTS = ["font.ttf", "font_bold.ttf"]
# Drawn into the atlas pages by the generator; the game never reads it.
NOT_SHIPPED = {"font_round.ttf"}
# The desktop's form of the atlas pages (raw RGBA in LZ4): the browser reads the PNG pages,
# which are smaller to download.
DESKTOP_ONLY_SUFFIXES = {".lz4page"}
# The folder of LATE_DIR for the files fetched on request (tools/web/site.js knows it).
ON_REQUEST = "on-request"
TEXT_FOLDERS = ["game", "engine", "app", "po"]
TEXT_SUFFIXES = {".cpp", ".h", ".po"}


def game_text(source_root: Path) -> str:
    chars = {chr(c) for c in range(0x20, 0x7F)}
    for folder in TEXT_FOLDERS:
        for path in sorted((source_root / folder).rglob("*")):
            if path.suffix in TEXT_SUFFIXES and path.is_file():
                chars.update(c for c in path.read_text(encoding="utf-8") if ord(c) > 0x7E)
    # Line breaks and other controls are not drawn.
    return "".join(sorted(c for c in chars if c.isprintable()))


def subset(font: Path, text_file: Path, out: Path) -> None:
    cmd = ["pyftsubset", str(font), f"--text-file={text_file}", f"--output-file={out}",
           "--layout-features=*", "--notdef-outline"]
    try:
        subprocess.run(cmd, check=True, capture_output=True, text=True)
    except FileNotFoundError:
        sys.exit("split_art: pyftsubset is missing (Debian's package fonttools)")
    except subprocess.CalledProcessError as e:
        sys.exit(f"split_art: pyftsubset failed on {font}: {e.stderr.strip()}")


def main() -> None:
    if len(sys.argv) != 5:
        sys.exit(__doc__.strip().splitlines()[2].strip())
    assets, source_root, first, late = (Path(a) for a in sys.argv[1:])
    manifest = json.loads((assets / "manifest.json").read_text(encoding="utf-8"))
    pages = manifest["pages"]
    start = int(manifest.get("startPages", len(pages)))
    # The figure's dense twins ("<name>@2x", each alone on an on-demand page) come on request:
    # fetched after the menu with the rest, hundreds of files would wake the page at every
    # arrival, for layers mostly never drawn.
    dense = sorted({manifest["sprites"][n]["page"] for n in manifest["sprites"] if n.endswith("@2x")})
    on_request = [pages[i] for i in dense if i >= start]
    later_pages = [p for i, p in enumerate(pages) if i >= start and p not in on_request]
    for d in (first, late):
        shutil.rmtree(d, ignore_errors=True)
        d.mkdir(parents=True)
    (late / ON_REQUEST).mkdir()

    coming = later_pages + FONTS
    for entry in sorted(assets.iterdir()):
        if (entry.name in NOT_SHIPPED or entry.name in coming or entry.name in on_request
                or entry.suffix in DESKTOP_ONLY_SUFFIXES):
            continue
        if entry.is_dir():
            shutil.copytree(entry, first / entry.name)
        else:
            shutil.copy2(entry, first / entry.name)
    for name in coming:
        shutil.copy2(assets / name, late / name)
    for name in on_request:
        shutil.copy2(assets / name, late / ON_REQUEST / name)

    text_file = first.parent / (first.name + "-text.txt")
    text_file.write_text(game_text(source_root), encoding="utf-8")
    for name in FONTS:
        subset(assets / name, text_file, first / name)

    def listed(path: Path, **extra) -> dict:
        return {"name": path.name, "bytes": path.stat().st_size,
                "sha256": hashlib.sha256(path.read_bytes()).hexdigest(), **extra}
    files = ([listed(late / n) for n in coming] +
             [listed(late / ON_REQUEST / n, onRequest=True) for n in on_request])
    (first / "late.json").write_text(json.dumps({"files": files}, indent=1) + "\n", encoding="utf-8")
    size = lambda d: sum(p.stat().st_size for p in d.rglob("*") if p.is_file())
    print(f"split_art: first {size(first) / 1e6:.2f} MB ({start} of {len(pages)} pages, font subsets "
          f"of {len(text_file.read_text(encoding='utf-8'))} characters), later "
          f"{(size(late) - size(late / ON_REQUEST)) / 1e6:.2f} MB, on request "
          f"{size(late / ON_REQUEST) / 1e6:.2f} MB ({len(on_request)} pages)")


if __name__ == "__main__":
    main()
