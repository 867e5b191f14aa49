#!/usr/bin/env python3
"""A stand-in for the cloud file service (HTTP API v2 and its OAuth2 pages).

Three hosts, each on its own free port of 127.0.0.1, printed on the first
line of stdout as "PORTS <rpc> <content> <auth>":

    rpc      POST /2/files/list_folder, /2/files/list_folder/continue,
             /2/files/delete_v2, /2/files/create_folder_v2, /oauth2/token
    content  GET /2/files/download, POST /2/files/upload
    auth     GET /oauth2/authorize (answers with a redirect, as after consent)

The tree lives in memory: paths compare without letter case, parents exist
implicitly for files. Every call is checked as the service checks it (host,
path, method, headers, Dropbox-API-Arg as ASCII-only JSON, JSON members) and
refused with the service's answers (400 plain text; 401 invalid or expired
token; 409 not_found, conflict, malformed_path). Refusals of a well-formed
call (token, path state, injected faults) are normal traffic; a call refused
for its form is logged with "refused" so tests can see that we sent none.

Control, on the rpc host, POST /__control with a JSON object (not logged):
    {"op": "register", "client_id": ..., "redirect_uris": [...]}
    {"op": "consent", "value": true|false}
    {"op": "grant"}            -> {"access_token", "refresh_token"} of a fresh grant
    {"op": "expire_tokens"}    every access token handed out so far expires
    {"op": "revoke_tokens"}    every token (access and refresh) becomes invalid
    {"op": "fault", "path": ..., "status": 500|429|..., "times": n,
     "match": text in the Dropbox-API-Arg or body, "action": "drop"}
    {"op": "fault", "path": "/2/files/download", "action": "truncate", "keep": n,
     "match": ...}     the download answers 200 with only its first n bytes
    {"op": "page_size", "value": n}
    {"op": "put", "path": ..., "text": ...} / {"op": "mkdir", "path": ...}
    {"op": "remove", "path": ...}
    {"op": "tree"}             -> {"paths": [display paths, folders with "/"]}
    {"op": "log"} / {"op": "clear_log"}
"""

import base64
import hashlib
import json
import secrets
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qsl, urlencode, urlsplit

LOCK = threading.RLock()


class Refusal(Exception):
    def __init__(self, status, body, content_type="text/plain; charset=utf-8", form=False):
        super().__init__(body)
        self.status = status
        self.body = body if isinstance(body, str) else json.dumps(body)
        self.content_type = content_type if isinstance(body, str) else "application/json"
        self.form = form  # refused for the call's form: our fault


def bad_request(function, text):
    return Refusal(400, 'Error in call to API function "%s": %s' % (function, text), form=True)


def path_error(outer, tag):
    return Refusal(409, {"error_summary": "%s/%s/." % (outer, tag),
                         "error": {".tag": outer, outer: {".tag": tag}}})


class State:
    def __init__(self):
        self.nodes = {}  # lower path -> {"display", "folder", "data"}
        self.access = {}  # token -> {"expires": time, "valid": bool}
        self.refresh = {}  # token -> valid
        self.codes = {}  # code -> {client_id, redirect_uri, challenge}
        self.client_id = "vorelia0test0id"
        self.redirect_uris = ["http://127.0.0.1:8881/"]
        self.consent = True
        self.faults = []
        self.page_size = 2
        self.cursors = {}
        self.log = []

    def new_access(self):
        token = "sl." + secrets.token_urlsafe(24)
        self.access[token] = {"expires": time.time() + 14400, "valid": True}
        return token

    def grant(self):
        refresh = secrets.token_urlsafe(24)
        self.refresh[refresh] = True
        return {"access_token": self.new_access(), "refresh_token": refresh}

    def put(self, path, data=None):
        parts = path.strip("/").split("/")
        for depth in range(1, len(parts)):
            folder = "/" + "/".join(parts[:depth])
            self.nodes.setdefault(folder.lower(), {"display": folder, "folder": True})
        node = {"display": path, "folder": data is None, "data": data}
        self.nodes[path.lower()] = node
        return node

    def children(self, path):
        prefix = path.lower() + "/" if path else "/"
        return sorted((n for key, n in self.nodes.items()
                       if key.startswith(prefix) and "/" not in key[len(prefix):]),
                      key=lambda n: n["display"].lower())


STATE = State()


def metadata(node):
    name = node["display"].rsplit("/", 1)[-1]
    entry = {".tag": "folder" if node["folder"] else "file", "name": name,
             "path_lower": node["display"].lower(), "path_display": node["display"],
             "id": "id:" + hashlib.sha1(node["display"].lower().encode()).hexdigest()[:16]}
    if not node["folder"]:
        entry.update({"size": len(node["data"]), "client_modified": "2024-01-01T00:00:00Z",
                      "server_modified": "2024-01-01T00:00:00Z", "rev": "0123456789abcdef"})
    return entry


def check_path(function, value, allow_root=False):
    if not isinstance(value, str):
        raise bad_request(function, 'missing required field "path"')
    if value == "" and allow_root:
        return value
    if not value.startswith("/") or value.endswith("/") or "//" in value:
        raise path_error("path", "malformed_path")
    return value


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def do_GET(self):
        self.handle_call("GET")

    def do_POST(self):
        self.handle_call("POST")

    def handle_call(self, method):
        split = urlsplit(self.path)
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length) if length else b""
        if self.server.kind == "rpc" and split.path == "/__control":
            self.send_json(200, control(json.loads(body or b"{}")))
            return
        entry = {"host": self.server.kind, "method": method, "path": split.path,
                 "query": split.query, "arg": self.headers.get("Dropbox-API-Arg", ""),
                 "body": body.decode("utf-8", "replace")[:2000]}
        with LOCK:
            STATE.log.append(entry)
            fault = self.take_fault(split.path, entry)
        if fault is not None and fault.get("action") == "truncate":
            # A transfer that loses its tail without a word: the answer is
            # whole as HTTP, but holds only the first "keep" bytes.
            with LOCK:
                status, reply, extra = self.route(method, split, body)
            entry["status"] = status
            self.send_bytes(status, reply[:fault.get("keep", 0)], "application/octet-stream", extra)
            return
        if fault is not None:
            entry["status"] = fault.get("status", 0)
            if fault.get("action") == "drop":
                # The answer breaks off after its first bytes.
                self.send_response(200)
                self.send_header("Content-Type", "application/octet-stream")
                self.send_header("Content-Length", "1000")
                self.end_headers()
                self.wfile.write(b"partial")
                self.wfile.flush()
                self.close_connection = True
                self.connection.shutdown(2)
                return
            status = fault["status"]
            if status == 429:
                self.send_json(429, {"error_summary": "too_many_requests/..",
                                     "error": {"reason": {".tag": "too_many_requests"}, "retry_after": 1}})
            else:
                self.send_text(status, "Internal Server Error")
            return
        try:
            with LOCK:
                status, reply, extra = self.route(method, split, body)
        except Refusal as refusal:
            entry["status"] = refusal.status
            if refusal.form:
                entry["refused"] = refusal.body
            self.send_bytes(refusal.status, refusal.body.encode("utf-8"), refusal.content_type)
            return
        entry["status"] = status
        if isinstance(reply, bytes):
            self.send_bytes(status, reply, "application/octet-stream", extra)
        elif isinstance(reply, str):
            self.send_bytes(status, reply.encode("utf-8"), "text/plain; charset=utf-8", extra)
        else:
            self.send_json(status, reply, extra)

    def take_fault(self, path, entry):
        for fault in STATE.faults:
            if fault["path"] == path and fault.get("times", 1) > 0 and \
                    fault.get("match", "") in entry["arg"] + entry["body"]:
                fault["times"] = fault.get("times", 1) - 1
                return fault
        return None

    def route(self, method, split, body):
        kind, path = self.server.kind, split.path
        host = self.headers.get("Host", "")
        if host != "127.0.0.1:%d" % self.server.server_address[1]:
            raise Refusal(400, "Bad host: %s" % host, form=True)
        if kind == "auth" and path == "/oauth2/authorize" and method == "GET":
            return self.authorize(dict(parse_qsl(split.query)))
        if kind == "rpc" and path == "/oauth2/token" and method == "POST":
            return self.token(body)
        function = path[len("/2/"):] if path.startswith("/2/") else path
        content_calls = {"files/download": "GET", "files/upload": "POST"}
        rpc_calls = ("files/list_folder", "files/list_folder/continue", "files/delete_v2",
                     "files/create_folder_v2")
        if kind == "content" and function in content_calls:
            if method != content_calls[function]:
                raise bad_request(function, "wrong method %s" % method)
            self.check_token()
            return self.content_call(function, body)
        if kind == "rpc" and function in rpc_calls:
            if method != "POST":
                raise bad_request(function, "wrong method %s" % method)
            if (self.headers.get("Content-Type") or "").split(";")[0].strip() != "application/json":
                raise bad_request(function, "Bad HTTP \"Content-Type\" header: expected application/json")
            self.check_token()
            try:
                arg = json.loads(body.decode("utf-8"))
            except ValueError:
                raise bad_request(function, "could not decode input as JSON")
            if not isinstance(arg, dict):
                raise bad_request(function, "request body: expected object")
            return self.rpc_call(function, arg)
        raise Refusal(404, "Unknown API function: %s on %s" % (path, kind), form=True)

    def check_token(self):
        header = self.headers.get("Authorization", "")
        if not header.startswith("Bearer ") or not header[7:].strip():
            raise Refusal(400, 'Error in call to API function: The given OAuth 2 access token is malformed.')
        token = STATE.access.get(header[7:].strip())
        if token is None or not token["valid"]:
            raise Refusal(401, {"error_summary": "invalid_access_token/..",
                                "error": {".tag": "invalid_access_token"}})
        if token["expires"] < time.time():
            raise Refusal(401, {"error_summary": "expired_access_token/..",
                                "error": {".tag": "expired_access_token"}})

    def api_arg(self, function):
        raw = self.headers.get("Dropbox-API-Arg")
        if raw is None:
            raise bad_request(function, 'Must provide HTTP header "Dropbox-API-Arg" or URL parameter "arg".')
        if any(ord(c) > 127 for c in raw):
            raise bad_request(function, "HTTP header \"Dropbox-API-Arg\": could not decode input as JSON")
        try:
            arg = json.loads(raw)
        except ValueError:
            raise bad_request(function, "HTTP header \"Dropbox-API-Arg\": could not decode input as JSON")
        if not isinstance(arg, dict):
            raise bad_request(function, "HTTP header \"Dropbox-API-Arg\": expected object")
        return arg

    def content_call(self, function, body):
        arg = self.api_arg(function)
        content_type = (self.headers.get("Content-Type") or "").split(";")[0].strip()
        if function == "files/download":
            if content_type not in ("", "text/plain"):
                raise bad_request(function, "Bad HTTP \"Content-Type\" header: \"%s\"." % content_type)
            unknown = set(arg) - {"path", "rev"}
            if unknown:
                raise bad_request(function, "unknown field %s" % sorted(unknown))
            path = check_path(function, arg.get("path"))
            node = STATE.nodes.get(path.lower())
            if node is None or node["folder"]:
                raise path_error("path", "not_found" if node is None else "not_file")
            return 200, node["data"], {"Dropbox-API-Result": json.dumps(metadata(node))}
        if content_type != "application/octet-stream":
            raise bad_request(function, "Bad HTTP \"Content-Type\" header: \"%s\"." % content_type)
        unknown = set(arg) - {"path", "mode", "autorename", "mute", "strict_conflict"}
        if unknown:
            raise bad_request(function, "unknown field %s" % sorted(unknown))
        path = check_path(function, arg.get("path"))
        if arg.get("mode") != "overwrite":
            raise Refusal(409, {"error_summary": "path/conflict/file/..",
                                "error": {".tag": "path", "reason": {".tag": "conflict"}}})
        existing = STATE.nodes.get(path.lower())
        if existing is not None and existing["folder"]:
            raise path_error("path", "conflict")
        display = existing["display"] if existing else path
        return 200, metadata(STATE.put(display, body)), {}

    def rpc_call(self, function, arg):
        if function == "files/list_folder":
            unknown = set(arg) - {"path", "recursive", "limit", "include_deleted"}
            if unknown:
                raise bad_request(function, "unknown field %s" % sorted(unknown))
            path = check_path(function, arg.get("path"), allow_root=True)
            if path and (path.lower() not in STATE.nodes or not STATE.nodes[path.lower()]["folder"]):
                raise path_error("path", "not_found")
            entries = [metadata(n) for n in STATE.children(path)]
            return 200, self.page(entries), {}
        if function == "files/list_folder/continue":
            if set(arg) != {"cursor"}:
                raise bad_request(function, 'expected exactly field "cursor"')
            entries = STATE.cursors.pop(arg["cursor"], None)
            if entries is None:
                raise Refusal(409, {"error_summary": "reset/..", "error": {".tag": "reset"}})
            return 200, self.page(entries), {}
        if function == "files/delete_v2":
            if set(arg) - {"path", "parent_rev"}:
                raise bad_request(function, "unknown field")
            path = check_path(function, arg.get("path"))
            node = STATE.nodes.get(path.lower())
            if node is None:
                raise path_error("path_lookup", "not_found")
            for key in [k for k in STATE.nodes if k == path.lower() or k.startswith(path.lower() + "/")]:
                del STATE.nodes[key]
            return 200, {"metadata": metadata(node)}, {}
        if set(arg) - {"path", "autorename"} or not isinstance(arg.get("autorename", False), bool):
            raise bad_request(function, "unknown field or wrong type")
        path = check_path(function, arg.get("path"))
        if path.lower() in STATE.nodes:
            raise path_error("path", "conflict")
        return 200, {"metadata": metadata(STATE.put(path))}, {}

    def page(self, entries):
        size = STATE.page_size
        reply = {"entries": entries[:size], "has_more": len(entries) > size}
        cursor = secrets.token_urlsafe(12)
        if reply["has_more"]:
            STATE.cursors[cursor] = entries[size:]
        reply["cursor"] = cursor
        return reply

    def authorize(self, params):
        redirect = params.get("redirect_uri", "")
        if params.get("client_id") != STATE.client_id:
            raise Refusal(400, "Invalid client_id", form=True)
        if redirect not in STATE.redirect_uris:
            raise Refusal(400, "Invalid redirect_uri", form=True)
        if params.get("response_type") != "code" or params.get("code_challenge_method") != "S256" \
                or len(params.get("code_challenge", "")) != 43 or not params.get("state") \
                or params.get("token_access_type") != "offline":
            raise Refusal(400, "Invalid authorize request", form=True)
        if STATE.consent:
            code = secrets.token_urlsafe(16)
            STATE.codes[code] = {"redirect_uri": redirect, "challenge": params["code_challenge"]}
            answer = {"code": code, "state": params["state"]}
        else:
            answer = {"error": "access_denied", "error_description": "The user chose not to give your app access.",
                      "state": params["state"]}
        return 302, "", {"Location": redirect + "?" + urlencode(answer)}

    def token(self, body):
        if (self.headers.get("Content-Type") or "").split(";")[0].strip() != "application/x-www-form-urlencoded":
            raise Refusal(400, {"error": "invalid_request", "error_description": "content type"}, form=True)
        form = dict(parse_qsl(body.decode("ascii", "replace")))
        if form.get("client_id") != STATE.client_id or "client_secret" in form:
            raise Refusal(400, {"error": "invalid_client"}, form=True)
        grant = form.get("grant_type")
        if grant == "authorization_code":
            code = STATE.codes.pop(form.get("code", ""), None)
            if code is None:
                raise Refusal(400, {"error": "invalid_grant", "error_description": "code doesn't exist or has expired"})
            verifier = form.get("code_verifier", "")
            challenge = base64.urlsafe_b64encode(hashlib.sha256(verifier.encode()).digest()).rstrip(b"=").decode()
            if challenge != code["challenge"] or form.get("redirect_uri") != code["redirect_uri"]:
                raise Refusal(400, {"error": "invalid_grant", "error_description": "invalid code verifier"}, form=True)
            granted = STATE.grant()
            return 200, {"access_token": granted["access_token"], "token_type": "bearer", "expires_in": 14400,
                         "refresh_token": granted["refresh_token"], "scope": "files.content.write",
                         "uid": "12345", "account_id": "dbid:test"}, {}
        if grant == "refresh_token":
            if not STATE.refresh.get(form.get("refresh_token", "")):
                raise Refusal(400, {"error": "invalid_grant", "error_description": "refresh token is invalid"})
            return 200, {"access_token": STATE.new_access(), "token_type": "bearer", "expires_in": 14400}, {}
        raise Refusal(400, {"error": "unsupported_grant_type"}, form=True)

    def send_json(self, status, value, extra=None):
        self.send_bytes(status, json.dumps(value).encode("utf-8"), "application/json", extra)

    def send_text(self, status, text):
        self.send_bytes(status, text.encode("utf-8"), "text/plain; charset=utf-8")

    def send_bytes(self, status, data, content_type, extra=None):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(data)))
        for name, value in (extra or {}).items():
            self.send_header(name, value)
        self.end_headers()
        self.wfile.write(data)


def control(command):
    with LOCK:
        op = command.get("op")
        if op == "register":
            STATE.client_id = command["client_id"]
            STATE.redirect_uris = command["redirect_uris"]
        elif op == "consent":
            STATE.consent = bool(command["value"])
        elif op == "grant":
            return STATE.grant()
        elif op == "expire_tokens":
            for token in STATE.access.values():
                token["expires"] = 0
        elif op == "revoke_tokens":
            for token in STATE.access.values():
                token["valid"] = False
            for key in STATE.refresh:
                STATE.refresh[key] = False
        elif op == "fault":
            STATE.faults.append(dict(command))
        elif op == "page_size":
            STATE.page_size = int(command["value"])
        elif op == "put":
            STATE.put(command["path"], command.get("text", "").encode("utf-8"))
        elif op == "mkdir":
            STATE.put(command["path"])
        elif op == "remove":
            prefix = command["path"].lower()
            for key in [k for k in STATE.nodes if k == prefix or k.startswith(prefix + "/")]:
                del STATE.nodes[key]
        elif op == "tree":
            return {"paths": sorted(n["display"] + ("/" if n["folder"] else "") for n in STATE.nodes.values())}
        elif op == "log":
            return {"log": STATE.log}
        elif op == "clear_log":
            STATE.log = []
        return {}


class Server(ThreadingHTTPServer):
    daemon_threads = True

    def __init__(self, kind):
        super().__init__(("127.0.0.1", 0), Handler)
        self.kind = kind

    def handle_error(self, request, client_address):
        pass


def main():
    servers = [Server(kind) for kind in ("rpc", "content", "auth")]
    for server in servers:
        threading.Thread(target=server.serve_forever, daemon=True).start()
    print("PORTS %s" % " ".join(str(s.server_address[1]) for s in servers), flush=True)
    try:
        sys.stdin.read()  # ends with the test
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
