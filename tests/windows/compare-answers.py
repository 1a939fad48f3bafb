#!/usr/bin/env python3
"""The Windows headless tool under wine against the Linux build's, on fixture trees.

  compare-answers.py LINUX_TOOL WINDOWS_TOOL SOURCE_DIR

Each case builds a tree (a Quendo folder, further sources, a filter document,
names with umlauts, hidden files, excluded and archived files), runs both tools
with --json, the Windows one through wine on the tree reached as Z:\\..., and
compares the answers field by field; Linux paths are read in their Z:\\ form.
Prints one line per case and 'N passed, N failed'; exits 1 when a case differs.
"""
import json
import os
import subprocess
import sys
import tempfile

linux_tool, windows_tool, source_dir = sys.argv[1:4]
wine = os.environ.get("KUVO_WINE", "/usr/lib/wine/wine64")


def write(path, size):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.truncate(size)


def make_quendo(root):
    q = os.path.join(root, "Quendo")
    write(os.path.join(q, "Stand.ini"), 2)
    write(os.path.join(q, "Mavrek", "Prog", "ident.mk"), 2)
    write(os.path.join(q, "Daten", "Brief.docx"), 100_000)
    write(os.path.join(q, "Daten", "Bücher", "Größe.pdf"), 5_000)
    write(os.path.join(q, "Daten", "Übersicht ÄÖÜ ß.xlsx"), 12_345)
    write(os.path.join(q, "Daten", ".versteckt.txt"), 300)
    write(os.path.join(q, "Daten", "arbeit.tmp"), 9_000)
    write(os.path.join(q, "Daten", "ohne_endung"), 4_444)
    write(os.path.join(q, "Archiv", "2023", "Beleg.txt"), 3_000)
    write(os.path.join(q, "tools", "Interne Tools", "hilfe.exe"), 70_000)
    write(os.path.join(q, "Basis", "Config", "einstellung.cfg"), 800)
    return q


def make_sources(root):
    w = os.path.join(root, "Weitere")
    write(os.path.join(w, "Fotos", "Urlaub.jpg"), 200_000)
    write(os.path.join(w, "Fotos", "Straße.png"), 50_000)
    write(os.path.join(w, "Notiz.txt"), 7_000)
    write(os.path.join(w, ".config", "geheim.dat"), 1_000)
    single = os.path.join(root, "Einzeln", "Tabelle.csv")
    write(single, 33_333)
    return [w, single]


def filter_document(root):
    with open(os.path.join(source_dir, "resources", "kolfilter.json"), encoding="utf-8") as f:
        document = json.load(f)
    items = document["FilterSettings"]["FilterList"]
    template = next(i for i in items if i.get("$type") == "FilterItem")
    extra = dict(template)
    extra.update({"Id": 900, "Name": "Fotos ausgenommen", "Include": False, "Type": "END_WITH",
                  "ApplyToDir": False, "ApplyToFile": True, "ReadOnly": False,
                  "PatternList": [{"Pattern": ".png"}]})
    items.append(extra)
    path = os.path.join(root, "filter.json")
    with open(path, "w", encoding="utf-8") as f:
        json.dump(document, f, ensure_ascii=False, indent=2)
    return path


def windows_form(path):
    return "Z:" + path.replace("/", "\\")


def run(command):
    done = subprocess.run(command, stdin=subprocess.DEVNULL, capture_output=True, timeout=300)
    return done.returncode, done.stdout.decode("utf-8")


def normalise(value, root):
    """The Linux answer as Windows gives it: paths below root in their Z:\\ form."""
    if isinstance(value, dict):
        return {k: normalise(v, root) for k, v in value.items()}
    if isinstance(value, list):
        return [normalise(v, root) for v in value]
    if isinstance(value, str):
        if value.lower().startswith(root.lower()):
            # Folder rules are compared in lower case.
            form = windows_form(value)
            return form.lower() if value == value.lower() else form
    return value


def differences(linux, windows, where="$"):
    if type(linux) is not type(windows):
        return [f"{where}: {linux!r} != {windows!r}"]
    if isinstance(linux, dict):
        found = []
        for key in sorted(set(linux) | set(windows)):
            if key not in linux or key not in windows:
                found.append(f"{where}.{key}: only in {'Linux' if key in linux else 'Windows'}")
            else:
                found += differences(linux[key], windows[key], f"{where}.{key}")
        return found
    if isinstance(linux, list):
        if len(linux) != len(windows):
            return [f"{where}: {len(linux)} entries != {len(windows)}"]
        found = []
        for i, (a, b) in enumerate(zip(linux, windows)):
            found += differences(a, b, f"{where}[{i}]")
        return found
    return [] if linux == windows else [f"{where}: {linux!r} != {windows!r}"]


passed = failed = 0
with tempfile.TemporaryDirectory(prefix="kuvo-answers-") as root:
    root = os.path.realpath(root)
    quendo = make_quendo(root)
    sources = make_sources(root)
    filter_path = filter_document(root)
    cases = {
        "Quendo folder": [quendo],
        "Quendo folder and further sources": [quendo] + sources,
        "filter document": ["--filter", filter_path, quendo] + sources,
        "folder with umlauts as source": [quendo, os.path.join(quendo, "Daten", "Bücher")],
    }
    for name, arguments in cases.items():
        linux_code, linux_text = run([linux_tool, "--json"] + arguments)
        windows_arguments = [windows_form(a) if a.startswith("/") else a for a in arguments]
        windows_code, windows_text = run([wine, windows_tool, "--json"] + windows_arguments)
        found = []
        if linux_code != windows_code:
            found.append(f"exit code {linux_code} != {windows_code}")
        try:
            found += differences(normalise(json.loads(linux_text), root), json.loads(windows_text))
        except json.JSONDecodeError as error:
            found.append(f"no JSON answer: {error}")
        if found:
            failed += 1
            print(f"FAIL {name}")
            for line in found:
                print(f"  {line}")
        else:
            passed += 1
            print(f"ok   {name}")
print(f"windows answers: {passed} passed, {failed} failed")
sys.exit(1 if failed else 0)
