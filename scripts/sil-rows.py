#!/usr/bin/env python3
"""Lists or checks the rows of a .sil translation file against the program's texts.

Usage:
  scripts/sil-rows.py LANGUAGE [SIL_FILE]
      Prints every text the language still lacks: the English as a comment
      and an empty row to fill in.
  scripts/sil-rows.py --check LANGUAGE... [--sil SIL_FILE]
      Prints one line per fault (language, key, reason) and exits with 1 if
      there is any: a missing row, a row for a text the program no longer has,
      other placeholders or accelerators than the English's, other leading or
      trailing blanks, an unknown escape.

Without a file both modes read every language file of resources/translations/
(NN-language.sil), joined in name order as the build joins them.
Both modes take the message texts from src/framework/TarnResourceString.cpp
and the form texts from the sources through lupdate (or from a .ts file given
with --ts).
"""
import argparse
import pathlib
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

ROOT = pathlib.Path(__file__).resolve().parent.parent
SOURCE_FOLDER = ROOT / "resources/translations"
LUPDATE = pathlib.Path("/usr/lib/qt6/bin/lupdate")
RESOURCE_ENTRY = re.compile(r'\{(\d+), "\w+", "((?:[^"\\]|\\.)*)", (true|false)\}')
HEADER = re.compile(r"^\[\s*(\d+)")
ESCAPES = {"\\": "\\", "n": "\n", "r": "\r", "t": "\t", "=": "="}
PRINTF_PLACEHOLDER = re.compile(r"%[sd]")
NUMBERED_PLACEHOLDER = re.compile(r"%[1-9]")
ACCELERATOR = re.compile(r"(?<!&)&(?=[^\W_])")
EDGE_BLANKS = re.compile(r"^(\s*).*?(\s*)$", re.S)


def c_unescape(text):
    return bytes(text, "utf-8").decode("unicode_escape").encode("latin-1").decode("utf-8")


def message_texts():
    source = (ROOT / "src/framework/TarnResourceString.cpp").read_text(encoding="utf-8")
    for number, text, translatable in RESOURCE_ENTRY.findall(source):
        if translatable == "true":
            yield f"IDS_RES_{number}", c_unescape(text)


def form_texts(ts_path):
    tree = ElementTree.parse(ts_path)
    for context in tree.getroot().iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            translation = message.find("translation")
            if translation is not None and translation.get("type") in ("vanished", "obsolete"):
                continue
            yield f"{name}|{message.findtext('source')}", message.findtext("source")


def extracted_form_texts(ts_path):
    if ts_path:
        return list(form_texts(ts_path))
    with tempfile.TemporaryDirectory() as folder:
        extracted = pathlib.Path(folder) / "forms.ts"
        subprocess.run([str(LUPDATE), "-silent", "-extensions", "cpp,h", str(ROOT / "src"), "-ts", str(extracted)],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return list(form_texts(extracted))


def english_texts(ts_path):
    texts = dict(message_texts())
    texts.update(extracted_form_texts(ts_path))
    return texts


def sil_unescape(text):
    """Returns the text and the unknown escapes it holds."""
    result, unknown, index = [], [], 0
    while index < len(text):
        char = text[index]
        if char == "\\" and index + 1 < len(text) and text[index + 1] in ESCAPES:
            result.append(ESCAPES[text[index + 1]])
            index += 2
            continue
        if char == "\\":
            unknown.append(text[index:index + 2])
        result.append(char)
        index += 1
    return "".join(result), unknown


def split_row(line):
    index = 0
    while index < len(line):
        if line[index] == "\\":
            index += 2
            continue
        if line[index] == "=":
            return line[:index], line[index + 1:]
        index += 1
    return None


def sil_lines(sil_path):
    """The lines of one file, or of every language file of the folder in the order the build joins them."""
    paths = sorted(SOURCE_FOLDER.glob("*.sil")) if sil_path is None else [sil_path]
    for path in paths:
        yield from path.read_text(encoding="utf-8-sig").splitlines()


def language_rows(sil_path):
    """Yields (language, key, text, unknown escapes) for every row of the file."""
    current = None
    for line in sil_lines(sil_path):
        stripped = line.strip()
        header = HEADER.match(stripped)
        if header:
            current = int(header.group(1))
            continue
        if not stripped or stripped.startswith("#") or current is None:
            continue
        parts = split_row(line)
        if parts is None:
            continue
        key, key_unknown = sil_unescape(parts[0])
        text, text_unknown = sil_unescape(parts[1])
        yield current, key, text, key_unknown + text_unknown


def sil_escape(text):
    return text.replace("\\", "\\\\").replace("\n", "\\n").replace("\r", "\\r").replace("\t", "\\t")


def text_faults(english, translation):
    if PRINTF_PLACEHOLDER.findall(english) != PRINTF_PLACEHOLDER.findall(translation):
        yield "placeholders %s/%d differ from the English"
    if set(NUMBERED_PLACEHOLDER.findall(english)) != set(NUMBERED_PLACEHOLDER.findall(translation)):
        yield "placeholders %1...%9 differ from the English"
    if len(ACCELERATOR.findall(english)) != len(ACCELERATOR.findall(translation)):
        yield "accelerator & lost or added"
    if english.count("&&") != translation.count("&&"):
        yield "&& not kept"
    if EDGE_BLANKS.match(english).groups() != EDGE_BLANKS.match(translation).groups():
        yield "leading or trailing blanks differ from the English"


def check(languages, sil_path, english):
    faults = []
    rows = {language: {} for language in languages}
    for language, key, text, unknown in language_rows(sil_path):
        if language not in rows:
            continue
        rows[language][key] = text
        for escape in unknown:
            faults.append((language, key, f"unknown escape {escape}"))
        if key not in english:
            faults.append((language, key, "the program has no such text"))
            continue
        faults.extend((language, key, reason) for reason in text_faults(english[key], text))
    for language in languages:
        faults.extend((language, key, "missing") for key in english if key not in rows[language])
    return faults


def lacking_rows(language, sil_path, english):
    done = {key for row_language, key, _, _ in language_rows(sil_path) if row_language == language}
    for key, text in english.items():
        if key not in done:
            shown_key = key if key.startswith("IDS_RES_") else sil_escape(key).replace("=", "\\=")
            yield f"# {sil_escape(text)}\n{shown_key}="


def main():
    parser = argparse.ArgumentParser(usage=__doc__)
    parser.add_argument("positional", nargs="+", metavar="LANGUAGE")
    parser.add_argument("--check", action="store_true")
    parser.add_argument("--sil", type=pathlib.Path)
    parser.add_argument("--ts", type=pathlib.Path)
    arguments = parser.parse_args()
    languages = [int(value) for value in arguments.positional if value.isdigit()]
    paths = [pathlib.Path(value) for value in arguments.positional if not value.isdigit()]
    if not languages or len(paths) > 1 or (paths and arguments.sil):
        sys.exit(__doc__)
    sil_path = arguments.sil or (paths[0] if paths else None)
    english = english_texts(arguments.ts)
    if arguments.check:
        faults = check(languages, sil_path, english)
        for language, key, reason in faults:
            print(f"{language}\t{sil_escape(key)}\t{reason}")
        sys.exit(1 if faults else 0)
    if len(languages) != 1:
        sys.exit(__doc__)
    for row in lacking_rows(languages[0], sil_path, english):
        print(row)


if __name__ == "__main__":
    main()
