"""Catalogue record fields for the codec tests, encoded by Python's base64."""
import base64, json, struct, zlib
def b(data): return base64.b64encode(data if isinstance(data, bytes) else data.encode("utf-8")).decode("ascii")
def png():
    raw = b"\x00" + b"\xff\x00\x00" * 2
    def chunk(kind, data): return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 2, 1, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))
print(json.dumps({
    "number": b("501001"), "escaped": b("\\u00fcberlandpost \\u20ac"), "utf8": b("Žabljak – Čapljina"),
    "date_full": b("2004-07-15"), "date_year": b("2004"), "date_no_day": b("2004-07-"),
    "flag_one": b("1"), "flag_zero": b("0"), "flag_yes": b("yes"), "flag_empty": "",
    "keywords": b("12|40|7"), "address": b("https://pictures.example/a.jpg"),
    "picture": b(png()), "not_picture": b("plain text"), "bracket": "]"}))
