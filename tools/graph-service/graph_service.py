#!/usr/bin/env python3
"""Plumvale's own stand-in for the social network's graph: log-in and access tokens, the
player's profile, the friends who play, their pictures, and the share, invite and app request
dialogs, which it records so that a test can see them. README.md beside this file has every
path and answer.

Python 3 standard library only; the players and friends come from seed.json (or --seed), the
pictures are drawn here. Run it with:

    python3 tools/graph-service/graph_service.py --port 8090

It prints "listening on http://HOST:PORT" once it takes connections (port 0 picks a free one).
"""

import argparse
import http.server
import itertools
import json
import os
import re
import signal
import struct
import sys
import threading
import time
import urllib.parse
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_SEED = os.path.join(HERE, "seed.json")

READ_PERMISSIONS = ("public_profile", "user_friends")
KNOWN_PERMISSIONS = READ_PERMISSIONS + ("publish_actions",)
PROFILE_FIELDS = ("id", "first_name", "name", "picture")
TOKEN_LIFE_SECONDS = 60 * 24 * 3600
DEFAULT_FRIENDS_PAGE = 25
MAX_FRIENDS_PAGE = 100
PICTURE_TYPES = {"square": (50, 50), "small": (50, 50), "normal": (100, 100), "large": (200, 200)}
MAX_PICTURE_SIDE = 512
MAX_RECORDED = 10_000
FIELD_VALUE = 2000  # longest text a dialog keeps of one field


class GraphError(Exception):
    """An answer in the graph's error shape: {"error": {"message", "type", "code"}}."""

    def __init__(self, status, message, kind="GraphMethodException", code=100):
        super().__init__(message)
        self.status, self.message, self.kind, self.code = status, message, kind, code

    def body(self):
        return {"error": {"message": self.message, "type": self.kind, "code": self.code}}


def bad_token():
    return GraphError(400, "Invalid OAuth access token.", "OAuthException", 190)


# ---- pictures -------------------------------------------------------------------------------

def png(width, height, rows):
    """A PNG of 8-bit RGB rows (bytes of 3 x width each)."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    raw = b"".join(b"\x00" + row for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


def colour_of(text):
    text = text.lstrip("#")
    return tuple(int(text[k:k + 2], 16) for k in (0, 2, 4))


def portrait(width, height, colour):
    """A head-and-shoulders portrait in the player's colour on a light round ground, as the
    game's picture frames expect: soft edges, no text."""
    r, g, b = colour
    ground_top = tuple(min(255, c + (255 - c) * 3 // 4) for c in colour)
    ground_bottom = tuple(min(255, c + (255 - c) // 2) for c in colour)
    shade = tuple(c * 3 // 4 for c in colour)
    side = min(width, height)
    cx, head_y, head_r = width / 2, height * 0.40, side * 0.19
    body_y, body_rx, body_ry = height * 0.98, side * 0.36, side * 0.34
    rows = []
    for y in range(height):
        t = y / max(1, height - 1)
        ground = tuple(int(ground_top[k] + (ground_bottom[k] - ground_top[k]) * t) for k in range(3))
        row = bytearray()
        for x in range(width):
            px, py = x + 0.5, y + 0.5
            head = ((px - cx) ** 2 + (py - head_y) ** 2) ** 0.5 - head_r
            body = (((px - cx) / body_rx) ** 2 + ((py - body_y) / body_ry) ** 2) ** 0.5 - 1
            # One pixel of soft edge on the head, the shoulders' edge scaled to their size.
            cover = max(min(1.0, max(0.0, 0.5 - head)), min(1.0, max(0.0, 0.5 - body * body_rx)))
            figure = shade if py > head_y + head_r * 0.6 and head > 0 else (r, g, b)
            row += bytes(int(ground[k] + (figure[k] - ground[k]) * cover) for k in range(3))
        rows.append(bytes(row))
    return png(width, height, rows)


# ---- the graph ------------------------------------------------------------------------------

class Graph:
    """Players, friendships, sessions and what the dialogs recorded; one lock over all of it."""

    def __init__(self, seed, generated=0):
        self.lock = threading.Lock()
        self.players = {}
        self.by_token = {}
        self.friends = {}
        for p in seed["players"]:
            self.add_player(dict(p))
        for a, b in seed.get("friends", []):
            self.befriend(a, b)
        # Generated players for load tests: "2000001" ... with tokens "tok-player-2000001" ...,
        # each a friend of the next ten.
        first = 2_000_001
        for k in range(generated):
            pid = str(first + k)
            self.add_player({"id": pid, "first_name": "Player%d" % (k + 1), "name": "Player %d" % (k + 1),
                             "token": "tok-player-" + pid,
                             "colour": "#%02x%02x%02x" % (60 + k * 37 % 160, 60 + k * 71 % 160, 60 + k * 113 % 160)})
        for k in range(generated):
            for d in range(1, min(11, generated)):
                self.befriend(str(first + k), str(first + (k + d) % generated))
        self.recorded = []
        self.ids = itertools.count(1)
        self.pictures = {}

    def add_player(self, p):
        p.setdefault("plays", True)
        p.setdefault("colour", "#7a8794")
        # A player of the game starts logged in with the read permissions, so the seeded tokens
        # work at once; a friend who does not play yet logs in first.
        p["session"] = {"live": p["plays"], "permissions": list(READ_PERMISSIONS) if p["plays"] else [],
                        "expires": time.time() + TOKEN_LIFE_SECONDS}
        self.players[p["id"]] = p
        self.by_token[p["token"]] = p
        self.friends.setdefault(p["id"], [])

    def befriend(self, a, b):
        if a != b and a in self.players and b in self.players and b not in self.friends[a]:
            self.friends[a].append(b)
            self.friends[b].append(a)

    def player_of(self, token):
        """The logged-in player whose token this is, else an OAuth error."""
        p = self.by_token.get(token or "")
        if not p or not p["session"]["live"] or p["session"]["expires"] < time.time():
            raise bad_token()
        return p

    def log_in(self, who, scope):
        p = self.players.get(who) or next(
            (q for q in self.players.values() if q["first_name"].lower() == who.lower()), None)
        if not p:
            raise GraphError(400, "No player %r." % who, "OAuthException", 1)
        asked = [s for s in scope if s] or ["public_profile"]
        granted = [s for s in asked if s in KNOWN_PERMISSIONS]
        session = p["session"]
        had = session["permissions"] if session["live"] else []
        session["permissions"] = had + [s for s in granted if s not in had]
        session["live"] = True
        session["expires"] = time.time() + TOKEN_LIFE_SECONDS
        p["plays"] = True  # logging in from the game makes a friend a player
        return {"access_token": p["token"], "user_id": p["id"], "permissions": session["permissions"],
                "declined_permissions": [s for s in asked if s not in KNOWN_PERMISSIONS],
                "expires_in": TOKEN_LIFE_SECONDS}

    def record(self, kind, player, fields, answer):
        entry = {"kind": kind, "user_id": player["id"], "time": int(time.time()),
                 "fields": {k: v[:FIELD_VALUE] for k, v in fields.items()}, "answer": answer}
        self.recorded.append(entry)
        del self.recorded[:-MAX_RECORDED]


def as_json(status, doc):
    return status, "application/json; charset=utf-8", json.dumps(doc).encode("utf-8")


def split_fields(text):
    """"id,name,picture.width(128).height(128)" -> [("id", {}), ..., ("picture", {"width": "128", ...})]"""
    fields, depth, part = [], 0, ""
    for c in text + ",":
        if c == "," and depth == 0:
            if part.strip():
                name, *mods = part.strip().split(".")
                options = {}
                for mod in mods:
                    m = re.fullmatch(r"(\w+)\(([^()]*)\)", mod)
                    if not m:
                        raise GraphError(400, "Syntax error in fields: %r" % part.strip())
                    options[m.group(1)] = m.group(2)
                fields.append((name, options))
            part = ""
            continue
        depth += (c == "(") - (c == ")")
        part += c
    if depth != 0 or part:
        raise GraphError(400, "Syntax error in fields: %r" % text[:200])
    return fields


def picture_size(options):
    """The width and height a picture query asks for: its width and height, else its type."""
    kind = options.get("type", "square")
    if kind not in PICTURE_TYPES:
        raise GraphError(400, "Unknown picture type %r." % kind)
    w, h = options.get("width"), options.get("height")
    try:
        w, h = (int(w) if w else None), (int(h) if h else None)
    except ValueError:
        raise GraphError(400, "The picture's width and height are whole numbers.")
    if w is None and h is None:
        return PICTURE_TYPES[kind]
    w, h = (h if w is None else w), (w if h is None else h)
    if not (1 <= w <= MAX_PICTURE_SIDE and 1 <= h <= MAX_PICTURE_SIDE):
        raise GraphError(400, "Pictures are 1 to %d pixels on a side." % MAX_PICTURE_SIDE)
    return w, h


class GraphHandler(http.server.BaseHTTPRequestHandler):
    server_version = "PlumvaleGraph/1"
    sys_version = ""
    timeout = 15
    MAX_BODY = 64 * 1024

    # -- plumbing --

    def do_GET(self):
        self.answer(None)

    def do_POST(self):
        try:
            length = int(self.headers.get("Content-Length") or 0)
        except ValueError:
            length = -1
        if not 0 <= length <= self.MAX_BODY:
            return self.send_json(413, GraphError(413, "Body too large.").body())
        self.answer(self.rfile.read(length).decode("utf-8", "replace"))

    def answer(self, body):
        path, _, query = self.path.partition("?")
        try:
            params = {}
            for text in (query, body or ""):
                for k, v in urllib.parse.parse_qsl(text, keep_blank_values=True, max_num_fields=50):
                    params[k] = v
            bearer = self.headers.get("Authorization", "")
            if bearer.startswith("Bearer ") and "access_token" not in params:
                params["access_token"] = bearer[len("Bearer "):].strip()
            with self.server.graph.lock:
                reply = self.route(path, params)
            if callable(reply):
                reply = reply()  # a picture is drawn outside the lock
            self.send_body(*reply)
        except GraphError as error:
            self.send_json(error.status, error.body())
        except ValueError:
            self.send_json(400, GraphError(400, "Unreadable query.").body())
        except Exception as failure:  # one line in the log and an answer, never a dropped client
            self.log_message("failed: %s", type(failure).__name__)
            self.send_json(500, GraphError(500, "Server error.", "GraphMethodException", 2).body())

    def send_body(self, status, kind, data):
        self.send_response(status)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(data)))
        self.send_header("Cache-Control", "no-store")
        self.end_headers()
        self.wfile.write(data)

    def send_json(self, status, doc):
        self.send_body(*as_json(status, doc))

    def base(self):
        host = self.headers.get("Host")
        if not host or not re.fullmatch(r"[A-Za-z0-9.\-\[\]:]{1,255}", host):
            host = "%s:%d" % self.server.server_address[:2]
        return "http://" + host

    # -- the paths --

    def route(self, path, params):
        graph = self.server.graph
        parts = [p for p in path.split("/") if p]
        if re.fullmatch(r"v\d+\.\d+", parts[0] if parts else ""):
            parts = parts[1:]  # a versioned path is the same path
        if parts == ["login"]:
            if params.get("cancel") == "1":
                return as_json(200, {"cancelled": True})
            return as_json(200, graph.log_in(params.get("user", ""), params.get("scope", "").split(",")))
        if parts == ["logout"]:
            graph.player_of(params.get("access_token"))["session"]["live"] = False
            return as_json(200, {"success": True})
        if parts == ["recorded"]:
            kind = params.get("kind")
            return as_json(200, {"data": [e for e in graph.recorded if not kind or e["kind"] == kind]})
        if len(parts) == 2 and parts[1] == "picture" and parts[0] != "me":
            return self.picture(parts[0], params)
        if len(parts) == 1 and parts[0] in ("share", "invite", "apprequests"):
            return self.dialog(parts[0], params)
        if parts[:1] == ["me"] and len(parts) <= 2:
            me = graph.player_of(params.get("access_token"))
            if len(parts) == 1:
                self.need(me, "public_profile")
                return as_json(200, self.profile(me, params.get("fields", "id,name")))
            if parts[1] == "friends":
                self.need(me, "user_friends")
                return as_json(200, self.friends(me, params))
            if parts[1] == "permissions":
                return as_json(200, {"data": [{"permission": s, "status": "granted"}
                                              for s in me["session"]["permissions"]]})
            if parts[1] == "picture":
                return self.picture(me["id"], params)
        raise GraphError(404, "Unknown path %s." % path[:200], "GraphMethodException", 803)

    def need(self, player, permission):
        if permission not in player["session"]["permissions"]:
            raise GraphError(403, "(#200) Requires the %s permission." % permission, "OAuthException", 200)

    def profile(self, p, fields):
        out = {}
        for name, options in split_fields(fields):
            if name not in PROFILE_FIELDS:
                raise GraphError(400, "(#100) Tried accessing nonexisting field (%s)." % name)
            if name == "picture":
                out["picture"] = {"data": self.picture_data(p["id"], options)}
            else:
                out[name] = p[name]
        return out

    def picture_data(self, pid, options):
        w, h = picture_size(options)
        url = "%s/%s/picture?width=%d&height=%d" % (self.base(), pid, w, h)
        return {"height": h, "width": w, "is_silhouette": False, "url": url}

    def friends(self, me, params):
        graph = self.server.graph
        players = [graph.players[f] for f in sorted(graph.friends[me["id"]], key=lambda f: (len(f), f))
                   if graph.players[f]["plays"]]
        try:
            limit = int(params.get("limit") or DEFAULT_FRIENDS_PAGE)
            start = int(params.get("after") or 0)
        except ValueError:
            raise GraphError(400, "limit and after are whole numbers.")
        limit = max(1, min(limit, MAX_FRIENDS_PAGE))
        start = max(0, start)
        page = players[start:start + limit]
        fields = params.get("fields", "id,name")
        out = {"data": [self.profile(p, fields) for p in page],
               "summary": {"total_count": len(players)}}
        if page:
            out["paging"] = {"cursors": {"before": str(start), "after": str(start + len(page))}}
            if start + len(page) < len(players):
                out["paging"]["next"] = "%s/me/friends?%s" % (self.base(), urllib.parse.urlencode(
                    {"fields": fields, "limit": limit, "after": start + len(page),
                     "access_token": params.get("access_token", "")}))
        return out

    def picture(self, pid, params):
        graph = self.server.graph
        if pid not in graph.players:
            raise GraphError(404, "Unknown player %s." % pid[:64], "GraphMethodException", 803)
        options = {k: params[k] for k in ("width", "height", "type") if k in params}
        if params.get("redirect") == "false":
            return as_json(200, {"data": self.picture_data(pid, options)})
        w, h = picture_size(options)
        key = (pid, w, h)
        if key in graph.pictures:
            return 200, "image/png", graph.pictures[key]
        colour = colour_of(graph.players[pid]["colour"])

        def draw():
            data = portrait(w, h, colour)
            with graph.lock:
                if len(graph.pictures) > 1000:
                    graph.pictures.clear()
                graph.pictures[key] = data
            return 200, "image/png", data
        return draw

    def dialog(self, kind, params):
        graph = self.server.graph
        me = graph.player_of(params.get("access_token"))
        if params.get("cancel") == "1":
            return as_json(200, {"cancelled": True})
        fields = {k: v for k, v in params.items() if k not in ("access_token", "cancel")}
        number = next(graph.ids)
        if kind == "share":
            answer = {"postId": "%s_%d" % (me["id"], number)}
        elif kind == "invite":
            answer = {"didComplete": True}
        else:
            playing = [f for f in graph.friends[me["id"]] if graph.players[f]["plays"]]
            to = [t for t in fields.get("to", "").split(",") if t] or playing
            strangers = [t for t in to if t not in playing]
            if strangers:
                raise GraphError(400, "Not a friend who plays: %s." % ",".join(strangers)[:200])
            answer = {"request": str(900000 + number), "to": to}
        graph.record(kind, me, fields, answer)
        return as_json(200, answer)

    def log_request(self, code="-", size="-"):
        path = getattr(self, "path", None)
        path = path.partition("?")[0] if isinstance(path, str) else "-"
        self.log_message("%s %s %s", getattr(self, "command", None) or "-", path[:200], code)

    def log_message(self, form, *args):
        if not self.server.quiet:
            line = (form % args).encode("ascii", "backslashreplace").decode("ascii")
            sys.stderr.write("%s %s\n" % (self.address_string(), line))


class GraphServer(http.server.ThreadingHTTPServer):
    daemon_threads = True
    request_queue_size = 1024

    def __init__(self, address, graph, quiet=False):
        super().__init__(address, GraphHandler)
        self.graph = graph
        self.quiet = quiet

    def handle_error(self, request, client_address):
        if not self.quiet:
            sys.stderr.write("%s dropped: %s\n" % (client_address[0], sys.exc_info()[1]))


def load_seed(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def main(argv=None):
    parser = argparse.ArgumentParser(description="Plumvale's stand-in social graph")
    parser.add_argument("--host", default="127.0.0.1", help="address to listen on (127.0.0.1)")
    parser.add_argument("--port", type=int, default=8090, help="port to listen on; 0 picks a free one")
    parser.add_argument("--seed", default=DEFAULT_SEED, help="the players and friends (seed.json beside)")
    parser.add_argument("--players", type=int, default=0,
                        help="generated players besides the seed, for load tests (0)")
    parser.add_argument("--quiet", action="store_true", help="no request log")
    args = parser.parse_args(argv)
    server = GraphServer((args.host, args.port), Graph(load_seed(args.seed), args.players), args.quiet)
    signal.signal(signal.SIGTERM, lambda *_: threading.Thread(target=server.shutdown).start())
    host, port = server.server_address[:2]
    print("listening on http://%s:%d" % (host, port), flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()


if __name__ == "__main__":
    main()
