#!/usr/bin/env python3
"""A stand-in for the maker's web API, for tests.

Listens on 127.0.0.1 (a free port, or the one given with --port, printed as
"PORT <n>" on the first line of stdout) and answers GET requests from a routes file that the test may rewrite
at any time (it is read again for every request):

    {"<path>?<query>" or "<path>": {reply}, ...}

The full request target is looked up first, then the path alone; anything else
gets a 404 HTML page. A reply may hold:

    status        HTTP status (200)
    body          text, sent as UTF-8
    body_base64   raw bytes instead of text
    body_file     a file of tests/fakes/webapi/ (or an absolute path) as body
    lookup_list   a JSON file of tests/fakes/webapi/ with "countries" and
                  "keywords" as [number, name] pairs, sent in the web API's
                  lookup-list form (Base64 fields, \\uXXXX for non-ASCII)
    picture_list  [JSON file of tests/fakes/webapi/, "stamps" or "products"]:
                  the picture rows of the catalogue items whose numbers p10
                  lists ("," separated), as the picture pages send them
    search_count  {"fixture": JSON file of tests/fakes/webapi/ (catalog_search.json),
                  "kind": "stamps" or "products", "page_size": n, "records": n}:
                  "<page size>;<matching records>" of a catalogue search
    search_page   the same object: page p14 of the search's rows in the row
                  layout of the kind. Without "records" the fixture's items
                  are matched on country, keyword and years (p1-p3 of the
                  count, p11-p13 of a page); with it that many items are made
                  from the fixture's, numbered from 900000001
    catalog_records  {"fixture": JSON file as for search_count, "kind": "stamps" or
                  "products"}: the rows of the fixture's items whose numbers p11
                  lists, in the row layout of the kind; without "&p12=1" their
                  additional-picture fields are empty. An item's "image" and
                  "image_add" name the colour of a small picture, or are "",
                  "]" or "broken" (bytes that are no picture); "image_flag" and
                  "image_add_flag" send a flag of their own ("1" with no picture)
    records_for_update  the same object, optionally with "changed": [numbers]:
                  Base64 of the numbers of p5 that are fixture items (or in
                  "changed"), joined by ";"
    update_log    true: the count of p6 as the body
    colnect_account  a JSON file (as for search_count) of one Colnect account:
                  {"account": name, "stamps": {list: lists}, "products": {...}},
                  a list ("collection", "wish_list", "swap_list", "sell_list")
                  being {country number: [item numbers]} or "private". Serves
                  the account check (p1 the name), the per-country counts
                  (p5 the name, p6 the list) and the item lists (p1 the name,
                  p2 the country, p3 the list index) by the request's path
    count_lists   [[row, ...], ...]: the bracketed row lists of a search's
                  count-list reply joined by "|", each row a list of plain
                  values sent as Base64 fields (\\uXXXX for non-ASCII)
    error_page    "404", "403", "429" or "error": the page a web server or the
                  service answers when it cannot serve the call (a Not Found or
                  Forbidden page, a rate limit, a status 200 page with an error
                  text), for any path
    content_type  ("text/html; charset=UTF-8")
    headers       further headers, e.g. {"Location": "/other"}
    delay_ms      wait before answering
    action        "drop": close the connection without any reply
    pieces        byte offsets at which the body is split into separate
                  sends, piece_delay_ms apart

Every request is appended to the log file as one JSON line (before it is
answered): target, path, query (raw, with its "?"), params (decoded pairs),
user_agent, cache_control and credential_headers (the names of the
Authorization, Proxy-Authorization and Cookie headers the request carried).
"""

import argparse
import struct
import zlib
import base64
import json
import os
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qsl, urlsplit

FIXTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "webapi")
CREDENTIAL_HEADERS = ("Authorization", "Proxy-Authorization", "Cookie")
NOT_FOUND_PAGE = ("<!DOCTYPE html>\n<html><head><title>404 Not Found</title></head>"
                  "<body><h1>Not Found</h1><p>The requested URL was not found on this server.</p>"
                  "</body></html>\n")
ERROR_PAGES = {
    "404": (404, NOT_FOUND_PAGE),
    "403": (403, "<!DOCTYPE html>\n<html><head><title>403 Forbidden</title></head>"
                 "<body><h1>Forbidden</h1><p>You don't have permission to access this resource.</p>"
                 "</body></html>\n"),
    "429": (429, "<html><head><title>429 Too Many Requests</title></head>"
                 "<body><h1>Too Many Requests</h1></body></html>\n"),
    "error": (200, "<b>Warning</b>: Error while connecting to the catalogue database. Please try again later."),
}


def fixture_path(name):
    return name if os.path.isabs(name) else os.path.join(FIXTURES, name)


def escaped_ascii(text):
    return "".join(c if ord(c) < 128 else "\\u%04x" % ord(c) for c in text)


def b64(text):
    return base64.b64encode(text.encode("ascii")).decode("ascii")


def lookup_list_body(name):
    with open(fixture_path(name), encoding="utf-8") as f:
        data = json.load(f)

    def bracket_list(pairs):
        rows = ["%s,%s" % (b64(str(number)), b64(escaped_ascii(item))) for number, item in pairs]
        return "[[" + "];[".join(rows) + "]]"

    return (bracket_list(data.get("countries", [])) + "|" + bracket_list(data.get("keywords", []))).encode("ascii")


def picture_list_body(source, query):
    name, kind = source
    with open(fixture_path(name), encoding="utf-8") as f:
        pictures = json.load(f).get(kind, {})
    numbers = dict(parse_qsl(query, keep_blank_values=True)).get("p10", "").split(",")
    rows = ["%s,%s" % (b64(n), base64.b64encode(pictures[n].encode("utf-8")).decode("ascii"))
            for n in numbers if n in pictures]
    return ("[[" + "];[".join(rows) + "]]").encode("ascii") if rows else b""


# Catalogue search: the fixture's items in the web API's row layouts.
SEARCH_STAMP_LAYOUT = {
    "unique_number": 0, "name": 1, "country": 2, "series": 3, "catalog_codes": 4, "michel": 5,
    "stanley": 6, "issued_year": 7, "issued_date": 8, "issued_by": 9, "expiry_year": 10,
    "expiry_date": 11, "print_run": 12, "format": 13, "emission": 14, "perforation": 15,
    "printing_type": 16, "size": 17, "color": 18, "face_value": 19, "keywords": 20,
    "image_url": 22, "wadp": 26, "yvert": 27, "scott": 28, "afa": 29, "image_add_url": 31}
SEARCH_STAMP_PICTURES = (21, 23, 30, 32)
SEARCH_PRODUCT_LAYOUT = {
    "unique_number": 0, "name": 1, "country": 2, "series": 3, "catalog_codes": 4, "michel": 5,
    "stanley": 6, "wadp": 7, "yvert": 8, "scott": 9, "afa": 10, "issued_year": 11,
    "issued_date": 12, "expiry_year": 13, "expiry_date": 14, "print_run": 15, "format": 16,
    "issued_by": 17, "subformat": 18, "keywords": 19, "image_url": 21, "image_add_url": 26,
    "face_value": 28}
SEARCH_PRODUCT_PICTURES = (20, 22, 25, 27)
SEARCH_COLOURS = {"red": (220, 40, 40), "green": (40, 160, 60), "blue": (40, 70, 200), "yellow": (230, 200, 40)}


def small_png(colour):
    """A 4 x 4 picture of one colour."""
    r, g, b = SEARCH_COLOURS[colour]
    raw = b"".join(b"\x00" + bytes((r, g, b)) * 4 for _ in range(4))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 4, 4, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def search_items(source, query, first_param):
    with open(fixture_path(source.get("fixture", "catalog_search.json")), encoding="utf-8") as f:
        items = json.load(f).get(source.get("kind", "stamps"), [])
    if "records" in source:
        made = []
        for i in range(source["records"]):
            item = dict(items[i % len(items)])
            item["unique_number"] = str(900000001 + i)
            made.append(item)
        return made
    params = dict(parse_qsl(query, keep_blank_values=True))
    country = params.get("p%d" % first_param, "")
    keyword = params.get("p%d" % (first_param + 1), "")
    years = [y for y in params.get("p%d" % (first_param + 2), "").split(",") if y]

    def matches(item):
        year = item.get("issued_year", "") or "UnknownYear"
        return ((not country or item.get("country") == country)
                and (not keyword or keyword in item.get("keywords", "").split("|"))
                and (not years or year in years))

    return [item for item in items if matches(item)]


def search_count_body(source, query):
    return ("%d;%d" % (source.get("page_size", 50), len(search_items(source, query, 1)))).encode("ascii")


def search_row(item, kind):
    products = kind == "products"
    layout = SEARCH_PRODUCT_LAYOUT if products else SEARCH_STAMP_LAYOUT
    flag_main, main, flag_add, add = SEARCH_PRODUCT_PICTURES if products else SEARCH_STAMP_PICTURES
    fields = [""] * (29 if products else 33)
    for name, index in layout.items():
        value = item.get(name, "")
        fields[index] = b64(escaped_ascii(value)) if value else ""
    for flag_index, index, name in ((flag_main, main, "image"), (flag_add, add, "image_add")):
        value = item.get(name, "")
        # "<name>_flag" sends a flag of its own, e.g. "1" beside an empty picture.
        fields[flag_index] = b64(item.get(name + "_flag", "1" if value else "0"))
        if value == "broken":
            fields[index] = base64.b64encode(b"not a picture").decode("ascii")
        else:
            fields[index] = value if value in ("", "]") else base64.b64encode(small_png(value)).decode("ascii")
    return ",".join(fields)


def count_lists_body(lists):
    def bracket_list(rows):
        return "[[" + "];[".join(",".join(b64(escaped_ascii(str(v))) for v in row) for row in rows) + "]]"

    return "|".join(bracket_list(rows) for rows in lists).encode("ascii")


def search_page_body(source, query):
    items = search_items(source, query, 11)
    size = source.get("page_size", 50)
    page = int(dict(parse_qsl(query, keep_blank_values=True)).get("p14", "1"))
    rows = [search_row(item, source.get("kind", "stamps")) for item in items[(page - 1) * size:page * size]]
    return ("[[" + "];[".join(rows) + "]]").encode("ascii") if rows else b""


# Catalogue records by number and the search for changed ones.
def fixture_items(source):
    with open(fixture_path(source.get("fixture", "catalog_search.json")), encoding="utf-8") as f:
        return json.load(f).get(source.get("kind", "stamps"), [])


def catalog_records_body(source, query):
    params = dict(parse_qsl(query, keep_blank_values=True))
    wanted = params.get("p11", "").split(",")
    additional = params.get("p12", "") == "1"
    rows = []
    for item in fixture_items(source):
        if item.get("unique_number") in wanted:
            if not additional:
                item = dict(item, image_add="", image_add_url="")
            rows.append(search_row(item, source.get("kind", "stamps")))
    return ("[[" + "];[".join(rows) + "]]").encode("ascii") if rows else b""


def records_for_update_body(source, query):
    asked = dict(parse_qsl(query, keep_blank_values=True)).get("p5", "").split(",")
    known = set(source.get("changed", [item.get("unique_number") for item in fixture_items(source)]))
    changed = [number for number in asked if number in known]
    return base64.b64encode(";".join(changed).encode("ascii")) if changed else b""


# A Colnect account's lists.
COLNECT_LISTS = ("collection", "wish_list", "swap_list", "sell_list")


def colnect_account_body(name, path, query):
    with open(fixture_path(name), encoding="utf-8") as f:
        account = json.load(f)
    params = dict(parse_qsl(query, keep_blank_values=True))
    lists = account.get("products" if "PhilatelicProduct" in path else "stamps", {})
    if path.endswith("GetColnectUserInfo.php"):
        # The name follows a blank: "?&p1= <name>".
        return (b"OK" if params.get("p1") == " " + account.get("account", "") else b"Collector Not Found")

    def encoded(text):
        return base64.b64encode(text.encode("utf-8"))

    if path.endswith("CountryList.php"):
        if params.get("p5") != account.get("account"):
            return encoded("Error")
        countries = lists.get(params.get("p6", ""), {})
        if countries == "private":
            return encoded("Private Page")
        rows = ['["%s","Country %s",%d]' % (c, c, len(items)) for c, items in countries.items()]
        return encoded("[" + ",".join(rows) + "]" if rows else "[]")
    countries = lists.get(COLNECT_LISTS[int(params.get("p3", "0"))], {})
    items = countries.get(params.get("p2", ""), []) if isinstance(countries, dict) else []
    rows = ['["%s","Item %s","a","b","c","d","e","f"]' % (n, n) for n in items]
    return encoded("[" + ",".join(rows) + "]" if rows else "[]")


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def do_GET(self):
        parts = urlsplit(self.path)
        self.server.log_request_line({
            "target": self.path,
            "path": parts.path,
            "query": "?" + parts.query if "?" in self.path else "",
            "params": parse_qsl(parts.query, keep_blank_values=True),
            "user_agent": self.headers.get("User-Agent", ""),
            "cache_control": self.headers.get("Cache-Control", ""),
            "credential_headers": [name for name in CREDENTIAL_HEADERS if name in self.headers],
        })
        self.close_connection = True
        try:
            routes = self.server.read_routes()
            reply = routes.get(self.path, routes.get(parts.path))
            if reply is None:
                reply = {"error_page": "404"}
            self.answer(reply)
        except (BrokenPipeError, ConnectionResetError):
            pass

    def answer(self, reply):
        time.sleep(reply.get("delay_ms", 0) / 1000.0)
        if reply.get("action") == "drop":
            return
        if "error_page" in reply:
            status, page = ERROR_PAGES[reply["error_page"]]
            reply = dict(reply, status=status, body=page)
        if "body_base64" in reply:
            body = base64.b64decode(reply["body_base64"])
        elif "body_file" in reply:
            with open(fixture_path(reply["body_file"]), "rb") as f:
                body = f.read()
        elif "lookup_list" in reply:
            body = lookup_list_body(reply["lookup_list"])
        elif "count_lists" in reply:
            body = count_lists_body(reply["count_lists"])
        elif "search_count" in reply:
            body = search_count_body(reply["search_count"], urlsplit(self.path).query)
        elif "search_page" in reply:
            body = search_page_body(reply["search_page"], urlsplit(self.path).query)
        elif "picture_list" in reply:
            body = picture_list_body(reply["picture_list"], urlsplit(self.path).query)
        elif "catalog_records" in reply:
            body = catalog_records_body(reply["catalog_records"], urlsplit(self.path).query)
        elif "records_for_update" in reply:
            body = records_for_update_body(reply["records_for_update"], urlsplit(self.path).query)
        elif "colnect_account" in reply:
            parts = urlsplit(self.path)
            body = colnect_account_body(reply["colnect_account"], parts.path, parts.query)
        elif reply.get("update_log"):
            body = dict(parse_qsl(urlsplit(self.path).query, keep_blank_values=True)).get("p6", "").encode("ascii")
        else:
            body = reply.get("body", "").encode("utf-8")
        self.send_response(reply.get("status", 200))
        self.send_header("Content-Type", reply.get("content_type", "text/html; charset=UTF-8"))
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Connection", "close")
        for name, value in reply.get("headers", {}).items():
            self.send_header(name, value)
        self.end_headers()
        start = 0
        for offset in sorted(reply.get("pieces", [])) + [len(body)]:
            self.wfile.write(body[start:offset])
            self.wfile.flush()
            start = offset
            if start < len(body):
                time.sleep(reply.get("piece_delay_ms", 0) / 1000.0)


class FakeServer(ThreadingHTTPServer):
    daemon_threads = True

    def __init__(self, routes_file, log_file, port):
        super().__init__(("127.0.0.1", port), Handler)
        self.routes_file = routes_file
        self.log_file = log_file
        self.lock = threading.Lock()

    def read_routes(self):
        try:
            with open(self.routes_file, encoding="utf-8") as f:
                return json.load(f)
        except FileNotFoundError:
            return {}

    def log_request_line(self, entry):
        with self.lock, open(self.log_file, "a", encoding="utf-8") as f:
            f.write(json.dumps(entry) + "\n")

    def handle_error(self, request, client_address):
        print("fake web API: error answering %s" % (sys.exc_info()[1],), file=sys.stderr)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--routes", required=True)
    parser.add_argument("--log", required=True)
    parser.add_argument("--port", type=int, default=0)
    args = parser.parse_args()
    server = FakeServer(args.routes, args.log, args.port)
    print("PORT %d" % server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
