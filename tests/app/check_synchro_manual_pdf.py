#!/usr/bin/env python3
"""The printed synchronisation manual holds the page's headings (read back by
pdftotext) and as many pictures as the page shows (pdfimages)."""
import re
import subprocess
import sys
import unicodedata
from html.parser import HTMLParser


class Headings(HTMLParser):
    def __init__(self):
        super().__init__()
        self.headings, self.pictures, self._open = [], 0, None

    def handle_starttag(self, tag, attrs):
        if tag in ("h1", "h2", "h3"):
            self._open = ""
        elif tag == "img":
            self.pictures += 1

    def handle_data(self, data):
        if self._open is not None:
            self._open += data

    def handle_endtag(self, tag):
        if tag in ("h1", "h2", "h3") and self._open is not None:
            self.headings.append(" ".join(self._open.split()))
            self._open = None


def main(page, pdf):
    parser = Headings()
    with open(page, encoding="utf-8") as html:
        parser.feed(html.read())
    # NFKC undoes the ligatures ("fi") the PDF's fonts use.
    text = " ".join(unicodedata.normalize("NFKC", subprocess.run(
        ["pdftotext", "-layout", pdf, "-"], check=True, capture_output=True, text=True).stdout).split())
    problems = [f"heading {h!r} is not in the PDF" for h in parser.headings if h not in text]
    if not parser.headings:
        problems.append("the page has no headings")
    listing = subprocess.run(["pdfimages", "-list", pdf], check=True, capture_output=True, text=True).stdout
    images = sum(1 for line in listing.splitlines()[2:] if re.match(r"\s*\d+\s+\d+\s+image\b", line))
    if images < parser.pictures:
        problems.append(f"the PDF holds {images} pictures, the page {parser.pictures}")
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
