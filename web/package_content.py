#!/usr/bin/env python3
"""Stages content/ for the browser build's data package.

Copies the files the game loads (everything but the test data), cuts the CJK font down to the
characters the content can show (every string in its JSON files, printable ASCII and the digits),
and writes the page from its template with the page's own texts from the string table.
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile

SKIP_DIRS = {"tests"}
FONT_FILE = os.path.join("fonts", "ui.ttf")


def strings_in(value, found):
    if isinstance(value, str):
        found.update(value)
    elif isinstance(value, list):
        for item in value:
            strings_in(item, found)
    elif isinstance(value, dict):
        for key, item in value.items():
            strings_in(item, found)


def copy_content(source, out):
    chars = set()
    if os.path.isdir(out):
        shutil.rmtree(out)
    for root, dirs, files in os.walk(source):
        dirs[:] = sorted(d for d in dirs if os.path.relpath(os.path.join(root, d), source) not in SKIP_DIRS)
        for name in sorted(files):
            path = os.path.join(root, name)
            rel = os.path.relpath(path, source)
            target = os.path.join(out, rel)
            os.makedirs(os.path.dirname(target), exist_ok=True)
            shutil.copyfile(path, target)
            if name.endswith(".json"):
                try:
                    with open(path, encoding="utf-8") as f:
                        data = json.load(f)
                    if rel == os.path.join("strings", "zh.json"):
                        # The page's own texts are drawn by the browser with its fonts.
                        data = {k: v for k, v in data.items() if not k.startswith("page.")}
                    strings_in(data, chars)
                except (ValueError, UnicodeDecodeError) as e:
                    sys.exit(f"package_content: {rel}: not valid JSON: {e}")
    return chars


def subset_font(font, index, chars, out):
    text = "".join(sorted(c for c in chars if c.isprintable()))
    text += "".join(chr(c) for c in range(0x20, 0x7F))
    os.makedirs(os.path.dirname(out), exist_ok=True)
    with tempfile.NamedTemporaryFile("w", encoding="utf-8", suffix=".txt", delete=False) as f:
        f.write(text)
        text_file = f.name
    try:
        subprocess.run(
            ["pyftsubset", font, f"--font-number={index}",
             f"--text-file={text_file}", f"--output-file={out}", "--layout-features=*",
             "--no-hinting", "--desubroutinize"],
            check=True)
    except FileNotFoundError:
        sys.exit("package_content: pyftsubset is missing (scripts/setup installs python3-fonttools)")
    except subprocess.CalledProcessError as e:
        sys.exit(f"package_content: cutting down {font} failed ({e})")
    finally:
        os.unlink(text_file)


def write_shell(template, strings_file, out):
    with open(strings_file, encoding="utf-8") as f:
        strings = json.load(f)
    page = {k: v for k, v in strings.items() if k.startswith("page.")}
    with open(template, encoding="utf-8") as f:
        html = f.read()
    if "@PAGE_STRINGS@" not in html:
        sys.exit(f"package_content: {template} has no @PAGE_STRINGS@")
    html = html.replace("@PAGE_STRINGS@", json.dumps(page, ensure_ascii=False))
    with open(out, "w", encoding="utf-8") as f:
        f.write(html)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--content", required=True)
    parser.add_argument("--font", required=True)
    parser.add_argument("--font-index", type=int, default=0)
    parser.add_argument("--shell", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--shell-out", required=True)
    parser.add_argument("--stamp", required=True)
    args = parser.parse_args()

    chars = copy_content(args.content, args.out)
    subset_font(args.font, args.font_index, chars, os.path.join(args.out, FONT_FILE))
    write_shell(args.shell, os.path.join(args.content, "strings", "zh.json"), args.shell_out)
    size = sum(os.path.getsize(os.path.join(r, n)) for r, _, files in os.walk(args.out) for n in files)
    font_size = os.path.getsize(os.path.join(args.out, FONT_FILE))
    print(f"package_content: {len(chars)} characters, font {font_size // 1024} KB, content {size // 1024} KB")
    with open(args.stamp, "w") as f:
        f.write("ok\n")


if __name__ == "__main__":
    main()
