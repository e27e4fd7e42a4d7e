#!/usr/bin/env python3
"""Plumvale's score server: keeps, per social-network user and level, the best score and stars.

Two scripts, both HTTP GET with query parameters and an MD5 digest over some of them and the
shared secret (README.md beside this file has the requests and answers):

    /gildenfen/score/addscore.php?fb_id=ID&level=N&score=S&star=T&hash=MD5(ID + N + S + secret)
    /gildenfen/score/getscore.php?fb_ids=ID_ID_...&level=N&hash=MD5(N + secret)

Python 3 standard library only. Run it with:

    python3 tools/score-server/score_server.py --db scores.sqlite3 --secret-file secret.txt --port 8080

It prints "listening on http://HOST:PORT" once it takes connections (port 0 picks a free one).
"""

import argparse
import hashlib
import hmac
import http.server
import os
import re
import signal
import sqlite3
import ssl
import sys
import threading
import urllib.parse

ADD_PATH = "/gildenfen/score/addscore.php"
GET_PATH = "/gildenfen/score/getscore.php"

MAX_ID_LENGTH = 64
MAX_IDS = 1000        # a friends' query: the game asks for at most 100 friends, repeats included
MAX_LEVEL = 1_000_000
MAX_SCORE = 2**31 - 1  # the game's scores are 32-bit
DECIMAL = re.compile(r"[0-9]{1,10}\Z")
# "_" separates ids and fields and " " separates entries in the answers, so ids hold neither.
USER_ID = re.compile(r"[^_\s]{1,%d}\Z" % MAX_ID_LENGTH)
IDS_PER_QUERY = 500    # well under SQLite's limit of parameters in one statement


def md5_hex(text):
    return hashlib.md5(text.encode("utf-8")).hexdigest()


class ScoreStore:
    """The records, one row per user and level; every change is committed at once."""

    def __init__(self, path):
        self.lock = threading.Lock()
        self.db = sqlite3.connect(path, check_same_thread=False)
        with self.lock, self.db:
            self.db.execute(
                "CREATE TABLE IF NOT EXISTS scores ("
                " fb_id TEXT NOT NULL, level INTEGER NOT NULL,"
                " score INTEGER NOT NULL, star INTEGER NOT NULL,"
                " PRIMARY KEY (fb_id, level))")

    def add(self, fb_id, level, score, star):
        """Keeps the best score and, on its own, the best stars, as the game does locally."""
        with self.lock, self.db:
            self.db.execute(
                "INSERT INTO scores (fb_id, level, score, star) VALUES (?, ?, ?, ?)"
                " ON CONFLICT (fb_id, level) DO UPDATE SET"
                " score = max(score, excluded.score), star = max(star, excluded.star)",
                (fb_id, level, score, star))

    def get(self, fb_ids, level):
        """The records of these users for the level, in the order the ids were given."""
        found = {}
        with self.lock:
            for start in range(0, len(fb_ids), IDS_PER_QUERY):
                chunk = fb_ids[start:start + IDS_PER_QUERY]
                marks = ", ".join("?" for _ in chunk)
                rows = self.db.execute(
                    "SELECT fb_id, score, star FROM scores WHERE level = ? AND fb_id IN (%s)" % marks,
                    [level] + chunk)
                for fb_id, score, star in rows:
                    found[fb_id] = (score, star)
        return [(fb_id,) + found[fb_id] for fb_id in fb_ids if fb_id in found]

    def close(self):
        with self.lock:
            self.db.close()


class Refused(Exception):
    def __init__(self, status, reason):
        super().__init__(reason)
        self.status = status
        self.reason = reason


def single_values(query, names):
    """The named parameters, each given exactly once; anything else is refused."""
    try:
        params = urllib.parse.parse_qs(query, keep_blank_values=True, strict_parsing=True,
                                       encoding="utf-8", errors="strict")
    except (ValueError, UnicodeDecodeError):
        raise Refused(400, "unreadable query")
    values = {}
    for name in names:
        given = params.get(name, [])
        if len(given) != 1:
            raise Refused(400, "%s must be given once" % name)
        values[name] = given[0]
    return values


def decimal(text, name, low, high):
    if not DECIMAL.match(text) or not low <= int(text) <= high:
        raise Refused(400, "%s is not a number from %d to %d" % (name, low, high))
    return int(text)


def check_hash(given, expected):
    if not hmac.compare_digest(given.encode("utf-8"), expected.encode("utf-8")):
        raise Refused(403, "wrong hash")


def user_id(text):
    if not USER_ID.match(text):
        raise Refused(400, "unusable user id")
    return text


def add_score(store, secret, query):
    v = single_values(query, ("fb_id", "level", "score", "star", "hash"))
    # The digest covers the values as sent; the stars are not part of it.
    check_hash(v["hash"], md5_hex(v["fb_id"] + v["level"] + v["score"] + secret))
    store.add(user_id(v["fb_id"]), decimal(v["level"], "level", 1, MAX_LEVEL),
              decimal(v["score"], "score", 0, MAX_SCORE), decimal(v["star"], "star", 0, 3))
    return "ok"


def get_scores(store, secret, query):
    v = single_values(query, ("fb_ids", "level", "hash"))
    check_hash(v["hash"], md5_hex(v["level"] + secret))
    level = decimal(v["level"], "level", 1, MAX_LEVEL)
    ids, seen = [], set()
    for fb_id in v["fb_ids"].split("_"):
        if fb_id and fb_id not in seen:
            seen.add(user_id(fb_id))
            ids.append(fb_id)
            if len(ids) > MAX_IDS:
                raise Refused(400, "too many ids")
    # "id_score_star" entries separated by one space; no record at all is an empty answer.
    return " ".join("%s_%d_%d" % row for row in store.get(ids, level))


class ScoreHandler(http.server.BaseHTTPRequestHandler):
    server_version = "PlumvaleScores/1"
    sys_version = ""
    timeout = 15  # a client that stops sending is let go

    def setup(self):
        super().setup()
        # The TLS handshake runs here, in the request's thread and under its timeout, so a slow
        # client never holds up the accepting thread.
        if isinstance(self.connection, ssl.SSLSocket):
            self.connection.do_handshake()

    def do_GET(self):
        path, _, query = self.path.partition("?")
        routes = {ADD_PATH: add_score, GET_PATH: get_scores}
        try:
            if path not in routes:
                raise Refused(404, "no such script")
            body, status = routes[path](self.server.store, self.server.secret, query), 200
        except Refused as refused:
            body, status = refused.reason, refused.status
        data = body.encode("utf-8")
        self.send_response(status)
        self.send_header("Content-Type", "text/plain; charset=utf-8")
        self.send_header("Content-Length", str(len(data)))
        self.send_header("Cache-Control", "no-store")
        self.end_headers()
        self.wfile.write(data)

    def log_request(self, code="-", size="-"):
        # The path and status only: queries hold user ids and digests.
        path = self.path.partition("?")[0] if isinstance(self.path, str) else "-"
        self.log_message("%s %s %s", self.command, path, code)

    def log_message(self, form, *args):
        if not self.server.quiet:
            sys.stderr.write("%s %s\n" % (self.address_string(), form % args))


class ScoreServer(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def __init__(self, address, store, secret, quiet=False):
        super().__init__(address, ScoreHandler)
        self.store = store
        self.secret = secret
        self.quiet = quiet

    def handle_error(self, request, client_address):
        # A client that breaks off (or fails the TLS handshake) is one line, not a traceback.
        if not self.quiet:
            sys.stderr.write("%s dropped: %s\n" % (client_address[0], sys.exc_info()[1]))


def read_secret(args):
    if args.secret_file:
        with open(args.secret_file, encoding="utf-8") as f:
            secret = f.readline().strip()
    else:
        secret = os.environ.get("PLUMVALE_SCORE_SECRET", "")
    if not secret:
        raise SystemExit("score_server: no secret (give --secret-file, or set PLUMVALE_SCORE_SECRET)")
    return secret


def main(argv=None):
    parser = argparse.ArgumentParser(description="Plumvale's score server")
    parser.add_argument("--host", default="127.0.0.1", help="address to listen on (127.0.0.1)")
    parser.add_argument("--port", type=int, default=8080, help="port to listen on; 0 picks a free one")
    parser.add_argument("--db", required=True, help="the SQLite file of the records (made when missing)")
    parser.add_argument("--secret-file", help="a file whose first line is the shared secret "
                        "(otherwise the environment variable PLUMVALE_SCORE_SECRET)")
    parser.add_argument("--certfile", help="serve HTTPS with this certificate chain (PEM)")
    parser.add_argument("--keyfile", help="the certificate's private key (PEM)")
    parser.add_argument("--quiet", action="store_true", help="no request log")
    args = parser.parse_args(argv)

    secret = read_secret(args)
    store = ScoreStore(args.db)
    server = ScoreServer((args.host, args.port), store, secret, args.quiet)
    scheme = "http"
    if args.certfile:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.minimum_version = ssl.TLSVersion.TLSv1_2
        context.load_cert_chain(args.certfile, args.keyfile)
        server.socket = context.wrap_socket(server.socket, server_side=True, do_handshake_on_connect=False)
        scheme = "https"
    signal.signal(signal.SIGTERM, lambda *_: threading.Thread(target=server.shutdown).start())
    host, port = server.server_address[:2]
    print("listening on %s://%s:%d" % (scheme, host, port), flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()
        store.close()


if __name__ == "__main__":
    main()
