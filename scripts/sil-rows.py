#!/usr/bin/env python3
"""Prints the message-text rows a language of a .sil file still lacks.

Usage: scripts/sil-rows.py LANGUAGE [SIL_FILE]

Reads the English texts from src/framework/TarnResourceString.cpp and, for
every translatable text without an IDS_RES row in the language's sections,
prints the English as a comment and an empty row to fill in.
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
ENTRY = re.compile(r'\{(\d+), "\w+", "((?:[^"\\]|\\.)*)", (true|false)\}')
HEADER = re.compile(r'^\[\s*(\d+)')


def english_texts():
    source = (ROOT / "src/framework/TarnResourceString.cpp").read_text(encoding="utf-8")
    for number, text, translatable in ENTRY.findall(source):
        if translatable == "true":
            yield int(number), bytes(text, "utf-8").decode("unicode_escape").encode("latin-1").decode("utf-8")


def translated_numbers(sil_path, language):
    numbers, current = set(), None
    for line in sil_path.read_text(encoding="utf-8-sig").splitlines():
        header = HEADER.match(line.strip())
        if header:
            current = int(header.group(1))
        elif current == language and line.startswith("IDS_RES_"):
            numbers.add(int(line[len("IDS_RES_"):].split("=", 1)[0]))
    return numbers


def sil_escape(text):
    return text.replace("\\", "\\\\").replace("\n", "\\n").replace("\r", "\\r").replace("\t", "\\t")


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    language = int(sys.argv[1])
    sil_path = pathlib.Path(sys.argv[2]) if len(sys.argv) == 3 else ROOT / "resources/translations/vorelia.sil"
    done = translated_numbers(sil_path, language)
    for number, text in english_texts():
        if number not in done:
            print(f"# {sil_escape(text)}\nIDS_RES_{number}=")


if __name__ == "__main__":
    main()
