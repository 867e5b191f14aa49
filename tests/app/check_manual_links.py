#!/usr/bin/env python3
"""Walks every page of the manual: each link and picture it names must exist
inside the manual's folder, each #anchor on its page, and the contents page
must reach every page."""
import os
import sys
from html.parser import HTMLParser
from urllib.parse import unquote, urlsplit


class PageParser(HTMLParser):
    def __init__(self):
        super().__init__()
        self.targets = []  # (attribute, value)
        self.ids = set()

    def handle_starttag(self, tag, attrs):
        for name, value in attrs:
            if name == "id" and value:
                self.ids.add(value)
            if name in ("href", "src") and value is not None:
                self.targets.append((f"<{tag} {name}>", value))


def parse(path):
    parser = PageParser()
    with open(path, encoding="utf-8") as page:
        parser.feed(page.read())
    return parser


def problems_in(folder):
    folder = os.path.realpath(folder)
    pages = sorted(name for name in os.listdir(folder) if name.endswith(".html"))
    if "index.html" not in pages:
        return ["index.html is missing"]
    parsed = {name: parse(os.path.join(folder, name)) for name in pages}
    problems = []
    linked_pages = set()
    for name, parser in parsed.items():
        for kind, value in parser.targets:
            parts = urlsplit(value)
            if parts.scheme in ("http", "https", "mailto"):
                continue
            if parts.scheme or parts.netloc or value.startswith("/"):
                problems.append(f"{name}: {kind} {value!r} is not a relative link")
                continue
            target = os.path.realpath(os.path.join(folder, unquote(parts.path))) if parts.path else \
                os.path.join(folder, name)
            if os.path.commonpath([folder, target]) != folder:
                problems.append(f"{name}: {kind} {value!r} leaves the manual's folder")
            elif not os.path.isfile(target):
                problems.append(f"{name}: {kind} {value!r} does not exist")
            elif parts.fragment:
                anchors = parsed.get(os.path.relpath(target, folder))
                if anchors is None or parts.fragment not in anchors.ids:
                    problems.append(f"{name}: {kind} {value!r} names a missing anchor")
            if name == "index.html" and target.endswith(".html"):
                linked_pages.add(os.path.relpath(target, folder))
    for name in pages:
        if name != "index.html" and name not in linked_pages:
            problems.append(f"index.html does not link to {name}")
    return problems


if __name__ == "__main__":
    found = problems_in(sys.argv[1])
    for problem in found:
        print(problem)
    sys.exit(1 if found else 0)
