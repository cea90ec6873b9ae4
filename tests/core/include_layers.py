#!/usr/bin/python3
"""The layers of the product code, checked on its includes.

    include_layers.py SOURCE_DIR ALLOWED_FILE CROSSINGS_FILE
    include_layers.py --self-test

Reads every `#include "…"` of the product's folders, and every `#include <Q…>` (Qt's headers
are the layer qt), and fails (exit status 1) on an include that reaches a layer its file's
layer may not include, on an include that names no file of the product (includes are spelt
"folder/name.h" from the source root), and on a product file that belongs to no layer.  The
build gives each library only the headers of what it links; this check adds the steps inside
one library (formats/ under model/ under the readers) and the rules of headers that are never
compiled alone.

ALLOWED_FILE lists includes that still cross a layer, one "file -> included" a line; an
entry that no longer matches an include is an error too, so the list only shrinks.
CROSSINGS_FILE (cmake/layer_crossings.cmake) gives the libraries the headers of those
includes; a header it names that no entry includes is an error, so it shrinks with the list.
"""
import fnmatch
import os
import re
import sys

# The layers, from the bottom.  A file may include its own layer and the layers listed.
CORE = ["formats", "model", "response", "import"]
LAYERS = {
    # layer         may include
    "qt":           [],
    "formats":      [],
    "model":        ["formats"],
    "response":     ["formats", "model"],
    "import":       ["formats", "model", "response"],
    "db":           CORE,
    "store":        CORE + ["db"],
    "browse":       CORE + ["db"],
    "boxes":        CORE + ["db"],
    "resources":    ["formats"],
    "settings":     ["formats"],
    "platform":     CORE + ["db", "boxes", "resources", "settings", "qt"],
    "translations": CORE + ["qt"],
    "fetch":        CORE + ["qt"],
    "painter":      CORE + ["qt"],
    "windows":      CORE + ["db", "store", "browse", "boxes", "resources", "settings", "platform",
                            "painter", "fetch", "qt"],
    "app":          CORE + ["db", "store", "browse", "boxes", "resources", "settings", "platform",
                            "painter", "windows", "translations", "fetch", "qt"],
    "cli":          CORE + ["db", "store", "browse", "boxes", "settings", "translations", "fetch",
                            "painter"],
}

# Which layer a file is in: the first pattern that matches its path.
PLACES = [
    ("response/ui/*_screenshots.cpp", "app"),  # a program built on the main window
    ("*/ui/*", "windows"),
    ("print/*", "windows"),
    ("response/curve_painter.*", "painter"),   # drawing with Qt, for windows and printing
    ("response/response_plot*", "painter"),    # the comparison figure and its picture files
    ("import/store*", "store"),                # storing: the interval write over db/
    ("import/sitechan*", "store"),
    ("formats/*", "formats"),
    ("model/*", "model"),
    ("response/*", "response"),
    ("import/*", "import"),                    # the readers: core, no database
    ("db/*", "db"),
    ("browse/*", "browse"),
    ("boxes/*", "boxes"),
    ("resources/*", "resources"),
    ("settings/*", "settings"),
    ("platform/*", "platform"),
    ("translations/*", "translations"),
    ("fetch/*", "fetch"),
    ("app/*", "app"),
    ("cli/*", "cli"),
]

# The folders of the source root that are not the product (build trees and hidden folders
# neither); a new folder of sources is in no layer until it gets a place.
NOT_PRODUCT = {"tests", "bench", "fuzz", "docs", "scripts", "cmake", "packaging", "samples"}
SOURCE_SUFFIXES = (".h", ".cpp")
INCLUDE = re.compile(r'^\s*#\s*include\s*("[^"]+"|<Q[^>]*>)')


def table_problems():
    """Names in the tables that are no layer."""
    named = [name for below in LAYERS.values() for name in below] + [l for _, l in PLACES]
    return [f"{name}: no layer of LAYERS" for name in sorted(set(named) - set(LAYERS))]


def layer_of(path):
    for pattern, layer in PLACES:
        if fnmatch.fnmatchcase(path, pattern):
            return layer
    return None


def includes(text):
    """The quoted includes and the Qt headers of a file's text, with their line numbers."""
    for number, line in enumerate(text.splitlines(), 1):
        match = INCLUDE.match(line)
        if match:
            yield number, match.group(1)


def check(files, allowed):
    """Problems of `files` ({path: text}, paths from the source root) under the layers;
    `allowed` is the set of (file, included) edges tolerated for now."""
    problems = table_problems()
    seen = set()
    for path in sorted(files):
        layer = layer_of(path)
        if layer is None:
            problems.append(f"{path}: in no layer; give its folder a place in {__file__}")
            continue
        for number, spelt in includes(files[path]):
            where = f"{path}:{number}"
            target = spelt[1:-1]
            if spelt.startswith("<"):
                target_layer = "qt"
            elif target in files:
                target_layer = layer_of(target)
            else:
                problems.append(f'{where}: "{target}" is no file of the product '
                                '(includes are spelt "folder/name.h" from the source root)')
                continue
            if target_layer == layer or target_layer in LAYERS[layer]:
                continue
            if (path, target) in allowed:
                seen.add((path, target))
                continue
            problems.append(f"{where}: {spelt} is in layer {target_layer}, "
                            f"which layer {layer} may not include")
    for path, target in sorted(allowed - seen):
        problems.append(f"allowed {path} -> {target} is no crossing any more: remove the line")
    return problems


CROSSING = re.compile(r"^\s*veskarin_crossing_headers\(\s*(\S+)\s+(?:PUBLIC|PRIVATE)\s+([^)]*)\)",
                      re.M)


# The folder of each library's sources, for the crossings file.
LIBRARY_FOLDERS = {
    "veskarin_db": "db/", "veskarin_browse": "browse/", "veskarin_cli_commands": "cli/",
    "veskarin_import": "import/", "veskarin_core": "", "veskarin_print": "print/",
    "veskarin_response_ui": "response/ui/", "veskarin_browse_ui": "browse/ui/",
    "veskarin_import_ui": "import/ui/", "veskarin_app": "app/",
}


def crossing_problems(crossings, allowed):
    """Grants of `crossings` (the text of the crossings file) that no allowed include of the
    library's files needs: a header, or a whole library (TARGET <library>), which an include
    of one of its headers needs."""
    problems = []
    for match in CROSSING.finditer(crossings):
        library, items = match.group(1), match.group(2).split()
        if library not in LIBRARY_FOLDERS:
            problems.append(f"crossing of {library}: give the library its folder in {__file__}")
            continue
        included = {target for source, target in allowed
                    if source.startswith(LIBRARY_FOLDERS[library])}
        if items[:1] == ["TARGET"]:
            grants = [(items[1], lambda target: target.startswith(LIBRARY_FOLDERS[items[1]]))]
        else:
            grants = [(header, lambda target, header=header: target == header) for header in items]
        for grant, needs in grants:
            if not any(needs(target) for target in included):
                problems.append(f"crossing of {library} to {grant}: no allowed include of "
                                "its files needs it any more: remove it")
    return problems


def read_tree(root):
    files = {}
    folders = [name for name in sorted(os.listdir(root))
               if os.path.isdir(os.path.join(root, name)) and name not in NOT_PRODUCT
               and not name.startswith((".", "build"))]
    for folder in folders:
        for directory, _, names in os.walk(os.path.join(root, folder)):
            for name in names:
                if name.endswith(SOURCE_SUFFIXES):
                    full = os.path.join(directory, name)
                    with open(full, encoding="utf-8") as source:
                        files[os.path.relpath(full, root)] = source.read()
    return files


def read_allowed(path):
    allowed = set()
    with open(path, encoding="utf-8") as listing:
        for line in listing:
            line = line.split("#", 1)[0].strip()
            if line:
                source, arrow, target = line.partition("->")
                if not arrow:
                    raise SystemExit(f"{path}: not \"file -> included\": {line}")
                allowed.add((source.strip(), target.strip()))
    return allowed


def self_test():
    """The check against small trees: each case is a file's include and whether it passes."""
    tree = {path: "" for path in [
        "formats/timestamp.h", "model/response.h", "response/curve.h",
        "response/curve_painter.h", "import/file_loader.h", "import/store.h",
        "import/sitechan_lookup.h",
        "db/connection.h", "browse/export.h", "boxes/message_box.h", "platform/qt_message_boxes.h",
        "resources/templates.h", "translations/translations.h", "print/print_page.h",
        "import/ui/load_store.h", "app/calibration_dlg.h", "cli/options.h",
        "fetch/station_fetch.h"]}
    cases = [
        # file                       includes                    passes
        ("model/channel_id.cpp",     "formats/timestamp.h",      True),
        ("formats/sac_text.cpp",     "model/response.h",         False),
        ("response/pole_zero.cpp",   "model/response.h",         True),
        ("response/curve.cpp",       "response/curve_painter.h", False),
        ("import/stationxml.cpp",    "response/curve.h",         True),
        ("import/stationxml.cpp",    "import/store.h",           False),
        ("import/stationxml.cpp",    "db/connection.h",          False),
        ("import/store.cpp",         "db/connection.h",          True),
        ("db/connection.h",          "boxes/message_box.h",      False),
        ("browse/delete_row.cpp",    "boxes/message_box.h",      False),
        ("browse/date_editor.h",     "resources/templates.h",    False),
        ("browse/record_browser.cpp", "translations/translations.h", False),
        ("platform/dialog.h",        "resources/templates.h",    True),
        ("boxes/box_dialogue.h",     "db/connection.h",          True),
        ("boxes/message_box.h",      "platform/qt_message_boxes.h", False),
        ("platform/dialog.h",        "import/ui/load_store.h",   False),
        ("import/store_files.h",     "import/sitechan_lookup.h", True),
        ("import/format_registry.cpp", "import/store.h",         False),
        ("import/ui/load_store.cpp", "browse/export.h",          True),
        ("print/print_page.cpp",     "response/curve_painter.h", True),
        ("print/view_print_preview.cpp", "app/calibration_dlg.h", False),
        ("response/ui/amp_freq_dlg.cpp", "app/calibration_dlg.h", False),
        ("response/ui/amp_freq_screenshots.cpp", "app/calibration_dlg.h", True),
        ("app/first_start.cpp",      "cli/options.h",            False),
        ("cli/db_commands.h",        "boxes/message_box.h",      True),
        ("cli/db_commands.h",        "platform/qt_message_boxes.h", False),
        ("cli/db_commands.cpp",      "import/ui/load_store.h",   False),
        ("cli/db_commands.cpp",      "browse/export.h",          True),
        ("app/calibration_dlg.cpp",  "formats/missing.h",        False),
        ("app/calibration_dlg.cpp",  "calibration_dlg.h",        False),
        ("bin/tool.cpp",             "formats/timestamp.h",      False),
        ("model/response.h",         "<QString>",                False),
        ("browse/export.cpp",        "<QFile>",                  False),
        ("cli/main.cpp",             "<QCoreApplication>",       False),
        ("response/curve_painter.h", "<QRect>",                  True),
        ("platform/text.cpp",        "<QString>",                True),
        ("fetch/station_fetch.cpp",  "<QNetworkReply>",          True),
        ("fetch/station_fetch.cpp",  "db/connection.h",          False),
        ("cli/db_commands.cpp",      "fetch/station_fetch.h",    True),
        ("import/stationxml.cpp",    "fetch/station_fetch.h",    False),
    ]
    failures = []
    for path, target, passes in cases:
        spelt = target if target.startswith("<") else f'"{target}"'
        files = dict(tree, **{path: f'#include <string>\n  #  include {spelt}  // why\n'})
        problems = check(files, set())
        if passes == bool(problems):
            failures.append(f"{path} -> {target}: expected {'no ' if passes else ''}problem, "
                            f"got {problems or 'none'}")
    # A tolerated crossing passes while it is there and is an error once it has gone.
    crossing = ("db/connection.h", "boxes/message_box.h")
    files = dict(tree, **{crossing[0]: f'#include "{crossing[1]}"\n'})
    if check(files, {crossing}):
        failures.append("an allowed crossing is reported")
    if not check(tree, {crossing}):
        failures.append("an allowed crossing that has gone is not reported")
    # The crossings file shrinks with the list.
    crossings = ("veskarin_crossing_headers(veskarin_db PUBLIC boxes/message_box.h)\n"
                 "veskarin_crossing_headers(veskarin_print PRIVATE TARGET veskarin_app)\n")
    preview = ("print/view_print_preview.cpp", "app/calibration_dlg.h")
    needed = {crossing, preview}
    if crossing_problems(crossings, needed):
        failures.append("a crossing an allowed include needs is reported")
    for left in needed:
        if len(crossing_problems(crossings, needed - {left})) != 1:
            failures.append(f"a crossing left without {left} is not reported")
    # ... library by library: another library's include of the same header needs no grant here.
    if not crossing_problems(crossings, {("cli/db_commands.h", crossing[1]), preview}):
        failures.append("a crossing needed by another library only is not reported")
    # An include in a comment line is no include.
    if check(dict(tree, **{"formats/a.h": '// #include "app/calibration_dlg.h"\n'}), set()):
        failures.append("a commented include is read")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


def main(args):
    if args == ["--self-test"]:
        return self_test()
    if len(args) != 3:
        raise SystemExit(__doc__)
    root, allowed_file, crossings_file = args
    allowed = read_allowed(allowed_file)
    with open(crossings_file, encoding="utf-8") as crossings:
        problems = check(read_tree(root), allowed) + crossing_problems(crossings.read(), allowed)
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
