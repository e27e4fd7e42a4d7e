#!/usr/bin/env python3
"""Plumvale's score server: keeps, per social-network user and level, the best score and stars.

Two scripts, both HTTP GET with query parameters and an MD5 digest over some of them and the
shared secret (README.md beside this file has the requests and answers):

    /gildenfen/score/addscore.php?fb_id=ID&level=N&score=S&star=T&hash=MD5(ID + N + S + secret)
                                 &access_token=TOKEN
    /gildenfen/score/getscore.php?fb_ids=ID_ID_...&level=N&hash=MD5(N + secret)

An upload is taken only for the user its access token belongs to, as the graph service answers
(--graph-url); --no-token-check takes uploads without one, as the first clients sent them.

The records live in one SQLite file (--db FILE, the default) or in PostgreSQL
(--db postgresql://...). Run it with:

    python3 tools/score-server/score_server.py --db scores.sqlite3 --secret-file secret.txt \\
        --graph-url http://127.0.0.1:8090 --port 8080

It prints "listening on http://HOST:PORT" once it takes connections (port 0 picks a free one).
"""

import argparse
import hashlib
import hmac
import http.server
import json
import os
import queue
import re
import selectors
import socket
import signal
import sqlite3
import ssl
import sys
import threading
import time
import urllib.error
import urllib.parse
import urllib.request

ADD_PATH = "/gildenfen/score/addscore.php"
GET_PATH = "/gildenfen/score/getscore.php"

MAX_ID_LENGTH = 64
MAX_IDS = 1000        # a friends' query: the game asks for at most 100 friends, repeats included
MAX_LEVEL = 1_000_000
MAX_SCORE = 2**31 - 1  # the game's scores are 32-bit
MAX_TOKEN_LENGTH = 512
DECIMAL = re.compile(r"[0-9]{1,10}\Z")
# "_" separates ids and fields and " " separates entries in the answers, so ids hold neither.
USER_ID = re.compile(r"[^_\s]{1,%d}\Z" % MAX_ID_LENGTH)
TOKEN = re.compile(r"[\x21-\x7e]{1,%d}\Z" % MAX_TOKEN_LENGTH)
IDS_PER_QUERY = 500    # well under SQLite's limit of parameters in one statement
LISTEN_BACKLOG = 1024  # a burst of a thousand connects waits in the kernel, not in retries
DEBIAN_PYTHON = "/usr/bin/python3"


def md5_hex(text):
    return hashlib.md5(text.encode("utf-8")).hexdigest()


class Refused(Exception):
    def __init__(self, status, reason):
        super().__init__(reason)
        self.status = status
        self.reason = reason


class StoreUnavailable(Exception):
    """The records cannot be reached just now (a lost database connection, a locked file)."""


# ---- the records ----------------------------------------------------------------------------

class ConnectionPool:
    """Connections made on demand, up to `size`, each used by one request at a time. A connection
    whose use failed is closed instead of being handed out again."""

    def __init__(self, make, size):
        self.make = make
        self.idle = queue.LifoQueue()
        self.slots = threading.BoundedSemaphore(size)
        self.lock = threading.Lock()
        self.all = []

    def run(self, work, broken):
        """work(connection) on an idle connection; a failure of the kinds in `broken` is the
        store being unavailable. An idle connection may have been lost meanwhile (the database
        restarted): the work is tried once more on a new one, which every statement here allows."""
        with self.slots:
            try:
                conn, fresh = self.idle.get_nowait(), False
            except queue.Empty:
                conn, fresh = self.new(broken), True
            while True:
                try:
                    result = work(conn)
                    break
                except broken as failure:
                    self.discard(conn)
                    if fresh:
                        raise StoreUnavailable(str(failure)) from failure
                    conn, fresh = self.new(broken), True
                except BaseException:
                    self.discard(conn)
                    raise
            self.idle.put(conn)
            return result

    def new(self, broken):
        try:
            conn = self.make()
        except broken as failure:
            raise StoreUnavailable(str(failure)) from failure
        with self.lock:
            self.all.append(conn)
        return conn

    def discard(self, conn):
        with self.lock:
            if conn in self.all:
                self.all.remove(conn)
        try:
            conn.close()
        except Exception:
            pass

    def close(self):
        with self.lock:
            conns, self.all = self.all, []
        for conn in conns:
            try:
                conn.close()
            except Exception:
                pass


class SqliteStore:
    """The records in one SQLite file, written ahead (several readers, one writer at a time, also
    across worker processes); every upload is its own committed statement. A commit is flushed to
    disk at the next checkpoint rather than at once: a crash of the machine (not of the server)
    may lose the last uploads, never the file, and the game uploads its best again whenever the
    server's record is lower."""

    def __init__(self, path, connections=8):
        self.path = path
        self.writing = threading.Lock()  # this process's writers queue here, not in SQLite's retries
        self.pool = ConnectionPool(self.connect, connections)
        def schema(db):
            db.execute("PRAGMA journal_mode=WAL")
            db.execute("CREATE TABLE IF NOT EXISTS scores ("
                       " fb_id TEXT NOT NULL, level INTEGER NOT NULL,"
                       " score INTEGER NOT NULL, star INTEGER NOT NULL,"
                       " PRIMARY KEY (fb_id, level))")
        self.pool.run(schema, sqlite3.OperationalError)

    def connect(self):
        # A writer waits up to ten seconds for another one, in this process or another.
        db = sqlite3.connect(self.path, timeout=10, isolation_level=None, check_same_thread=False)
        db.execute("PRAGMA synchronous=NORMAL")
        return db

    def add(self, fb_id, level, score, star):
        """Keeps the best score and, on its own, the best stars, as the game does locally."""
        def write(db):
            with self.writing:
                db.execute("INSERT INTO scores (fb_id, level, score, star) VALUES (?, ?, ?, ?)"
                           " ON CONFLICT (fb_id, level) DO UPDATE SET"
                           " score = max(score, excluded.score), star = max(star, excluded.star)",
                           (fb_id, level, score, star))
        self.pool.run(write, sqlite3.OperationalError)

    def get(self, fb_ids, level):
        """The records of these users for the level, in the order the ids were given."""
        def read(db):
            found = {}
            for start in range(0, len(fb_ids), IDS_PER_QUERY):
                chunk = fb_ids[start:start + IDS_PER_QUERY]
                marks = ", ".join("?" for _ in chunk)
                rows = db.execute(
                    "SELECT fb_id, score, star FROM scores WHERE level = ? AND fb_id IN (%s)" % marks,
                    [level] + chunk)
                for fb_id, score, star in rows:
                    found[fb_id] = (score, star)
            return found
        found = self.pool.run(read, sqlite3.OperationalError) if fb_ids else {}
        return [(fb_id,) + found[fb_id] for fb_id in fb_ids if fb_id in found]

    def close(self):
        self.pool.close()


def load_postgresql_driver():
    try:
        import psycopg2
    except ImportError:
        raise SystemExit("score_server: PostgreSQL needs Debian's python3-psycopg2 "
                         "(tools/install-deps.sh installs it) and Debian's %s" % DEBIAN_PYTHON)
    return psycopg2


class PostgresStore:
    """The same records in PostgreSQL. Each connection prepares the two statements once; every
    value goes to the server as a parameter of them."""

    ADD = ("PREPARE plumvale_add (text, integer, integer, integer) AS"
           " INSERT INTO scores (fb_id, level, score, star) VALUES ($1, $2, $3, $4)"
           " ON CONFLICT (fb_id, level) DO UPDATE SET"
           " score = GREATEST(scores.score, EXCLUDED.score), star = GREATEST(scores.star, EXCLUDED.star)")
    GET = ("PREPARE plumvale_get (integer, text[]) AS"
           " SELECT fb_id, score, star FROM scores WHERE level = $1 AND fb_id = ANY($2)")

    def __init__(self, dsn, connections=8):
        self.psycopg2 = load_postgresql_driver()
        self.dsn = dsn
        self.broken = (self.psycopg2.OperationalError, self.psycopg2.InterfaceError)
        # The schema first, on a connection of its own: the pool's prepare their statements on it.
        db = self.open()
        try:
            with db.cursor() as cur:
                cur.execute("CREATE TABLE IF NOT EXISTS scores ("
                            " fb_id text NOT NULL, level integer NOT NULL,"
                            " score integer NOT NULL, star smallint NOT NULL,"
                            " PRIMARY KEY (fb_id, level))")
        except self.broken as failure:
            raise StoreUnavailable(str(failure).strip()) from failure
        finally:
            db.close()
        self.pool = ConnectionPool(self.connect, connections)

    def open(self):
        try:
            db = self.psycopg2.connect(self.dsn, connect_timeout=10)
        except self.psycopg2.OperationalError as failure:
            raise StoreUnavailable(str(failure).strip()) from failure
        db.autocommit = True
        return db

    def connect(self):
        db = self.open()
        with db.cursor() as cur:
            cur.execute(self.ADD)
            cur.execute(self.GET)
        return db

    def add(self, fb_id, level, score, star):
        def write(db):
            with db.cursor() as cur:
                cur.execute("EXECUTE plumvale_add (%s, %s, %s, %s)", (fb_id, level, score, star))
        self.pool.run(write, self.broken)

    def get(self, fb_ids, level):
        def read(db):
            with db.cursor() as cur:
                cur.execute("EXECUTE plumvale_get (%s, %s)", (level, list(fb_ids)))
                return {fb_id: (score, star) for fb_id, score, star in cur.fetchall()}
        found = self.pool.run(read, self.broken) if fb_ids else {}
        return [(fb_id,) + found[fb_id] for fb_id in fb_ids if fb_id in found]

    def close(self):
        self.pool.close()


def is_postgresql(db):
    return db.startswith(("postgresql://", "postgres://"))


def open_store(db, connections=8):
    """The store a --db value names: a PostgreSQL connection string, or else a SQLite file."""
    if is_postgresql(db):
        return PostgresStore(db, connections)
    return SqliteStore(db, connections)


def use_debian_python_for_postgresql():
    """Debian's driver lives with Debian's interpreter: a script started by another python3
    (one first on the PATH) runs itself again under Debian's, when that one has the driver."""
    try:
        import psycopg2  # noqa: F401
        return
    except ImportError:
        pass
    if os.path.realpath(sys.executable) != os.path.realpath(DEBIAN_PYTHON) and os.access(DEBIAN_PYTHON, os.X_OK):
        import subprocess
        has = subprocess.run([DEBIAN_PYTHON, "-c", "import psycopg2"], capture_output=True).returncode == 0
        if has:
            sys.stdout.flush()
            os.execv(DEBIAN_PYTHON, [DEBIAN_PYTHON] + sys.argv)


# ---- whose upload it is ---------------------------------------------------------------------

class TokenCheck:
    """Asks the graph service whose access token an upload carries ("/me?fields=id"). Answers are
    kept for `cache_seconds`, so a player's uploads in a row cost one question."""

    MAX_KEPT = 100_000

    def __init__(self, graph_url, cache_seconds=30.0, timeout=5.0):
        self.graph_url = graph_url.rstrip("/")
        self.cache_seconds = cache_seconds
        self.timeout = timeout
        self.lock = threading.Lock()
        self.known = {}
        # Straight to the graph service, whatever proxy the environment names.
        self.opener = urllib.request.build_opener(urllib.request.ProxyHandler({}))

    def user_of(self, token):
        now = time.monotonic()
        with self.lock:
            kept = self.known.get(token)
            if kept and kept[1] > now:
                return kept[0]
        url = "%s/me?fields=id&access_token=%s" % (self.graph_url, urllib.parse.quote(token, safe=""))
        try:
            with self.opener.open(url, timeout=self.timeout) as answer:
                user = json.loads(answer.read().decode("utf-8")).get("id")
        except urllib.error.HTTPError as refused:
            refused.close()
            if 400 <= refused.code < 500:
                raise Refused(403, "access token refused")
            raise Refused(503, "cannot check the access token")
        except (OSError, ValueError, AttributeError):
            raise Refused(503, "cannot check the access token")
        if not isinstance(user, str):
            raise Refused(503, "cannot check the access token")
        if self.cache_seconds > 0:
            with self.lock:
                if len(self.known) >= self.MAX_KEPT:
                    self.known.clear()
                self.known[token] = (user, now + self.cache_seconds)
        return user


# ---- the two scripts ------------------------------------------------------------------------

def read_query(query):
    try:
        return urllib.parse.parse_qs(query, keep_blank_values=True, strict_parsing=True, max_num_fields=20,
                                     encoding="utf-8", errors="strict")
    except (ValueError, UnicodeDecodeError):
        raise Refused(400, "unreadable query")


def one(params, name):
    given = params.get(name, [])
    if len(given) != 1:
        raise Refused(400, "%s must be given once" % name)
    return given[0]


def optional(params, name):
    given = params.get(name, [])
    if len(given) > 1:
        raise Refused(400, "%s must be given once" % name)
    return given[0] if given else None


def decimal(text, name, low, high):
    if not DECIMAL.match(text) or not low <= int(text) <= high:
        raise Refused(400, "%s is not a number from %d to %d" % (name, low, high))
    return int(text)


def check_hash(given, expected):
    if not hmac.compare_digest(given.encode("utf-8"), expected.encode("utf-8")):
        raise Refused(403, "wrong hash")


def user_id(text):
    # Printable: no control characters or terminal escapes reach the records or a log.
    if not USER_ID.match(text) or not text.isprintable():
        raise Refused(400, "unusable user id")
    return text


def add_score(server, query):
    params = read_query(query)
    v = {name: one(params, name) for name in ("fb_id", "level", "score", "star", "hash")}
    token = optional(params, "access_token")
    # The digest covers the values as sent; the stars and the token are not part of it.
    check_hash(v["hash"], md5_hex(v["fb_id"] + v["level"] + v["score"] + server.secret))
    record = (user_id(v["fb_id"]), decimal(v["level"], "level", 1, MAX_LEVEL),
              decimal(v["score"], "score", 0, MAX_SCORE), decimal(v["star"], "star", 0, 3))
    if server.tokens:
        if token is None:
            raise Refused(403, "no access token")
        if not TOKEN.match(token):
            raise Refused(400, "unusable access token")
        if server.tokens.user_of(token) != record[0]:
            raise Refused(403, "the access token is another user's")
    server.store.add(*record)
    return "ok"


def get_scores(server, query):
    params = read_query(query)
    v = {name: one(params, name) for name in ("fb_ids", "level", "hash")}
    check_hash(v["hash"], md5_hex(v["level"] + server.secret))
    level = decimal(v["level"], "level", 1, MAX_LEVEL)
    ids, seen = [], set()
    for fb_id in v["fb_ids"].split("_"):
        if fb_id and fb_id not in seen:
            seen.add(user_id(fb_id))
            ids.append(fb_id)
            if len(ids) > MAX_IDS:
                raise Refused(400, "too many ids")
    # "id_score_star" entries separated by one space; no record at all is an empty answer.
    return " ".join("%s_%d_%d" % row for row in server.store.get(ids, level))


ROUTES = {ADD_PATH: add_score, GET_PATH: get_scores}


class ScoreHandler(http.server.BaseHTTPRequestHandler):
    server_version = "PlumvaleScores/2"
    sys_version = ""
    timeout = 10  # a client that stops sending within its request is let go

    def setup(self):
        super().setup()
        # The TLS handshake runs here, in the request's thread and under its timeout, so a slow
        # client never holds up the accepting thread.
        if isinstance(self.connection, ssl.SSLSocket):
            self.connection.do_handshake()

    def do_GET(self):
        path, _, query = self.path.partition("?")
        try:
            if path not in ROUTES:
                raise Refused(404, "no such script")
            body, status = ROUTES[path](self.server, query), 200
        except Refused as refused:
            body, status = refused.reason, refused.status
        except StoreUnavailable as failure:
            self.log_message("records unavailable: %s", str(failure).splitlines()[0] if str(failure) else "")
            body, status = "records unavailable", 503
        except Exception as failure:  # one line in the log and an answer, never a dropped client
            self.log_message("failed: %s", type(failure).__name__)
            body, status = "server error", 500
        data = body.encode("utf-8")
        self.send_response(status)
        self.send_header("Content-Type", "text/plain; charset=utf-8")
        self.send_header("Content-Length", str(len(data)))
        self.send_header("Cache-Control", "no-store")
        self.end_headers()
        self.wfile.write(data)

    def log_request(self, code="-", size="-"):
        # The path and status only: queries hold user ids, digests and tokens. A request line too
        # long or unreadable to parse has no path.
        path = getattr(self, "path", None)
        path = path.partition("?")[0] if isinstance(path, str) else "-"
        self.log_message("%s %s %s", getattr(self, "command", None) or "-", path[:200].encode(
            "ascii", "backslashreplace").decode("ascii"), code)

    def log_message(self, form, *args):
        if not self.server.quiet:
            line = form % args
            sys.stderr.write("%s %s\n" % (self.address_string(), line.encode(
                "ascii", "backslashreplace").decode("ascii")))


class PooledHTTPServer(http.server.HTTPServer):
    """HTTP on a fixed pool of threads. The accepting loop keeps each new connection until its
    request begins to arrive, then hands it to a thread; one that sends nothing for
    `idle_seconds` is closed. So a burst of connects is accepted at once (and waits in the
    listen backlog meanwhile), and idle connections hold no thread."""

    request_queue_size = LISTEN_BACKLOG
    threads = 16
    idle_seconds = 15
    ACCEPTS_PER_ROUND = 256

    def server_activate(self):
        super().server_activate()
        self.stopping = threading.Event()
        self.stopped = threading.Event()

    def serve_forever(self, poll_interval=0.5):
        self.stopping.clear()
        self.stopped.clear()
        pending = queue.SimpleQueue()
        workers = [threading.Thread(target=self.work, args=(pending,), daemon=True) for _ in range(self.threads)]
        for worker in workers:
            worker.start()
        self.socket.setblocking(False)  # with several processes, another may take a connection first
        waiting = {}
        swept = time.monotonic()
        try:
            with selectors.DefaultSelector() as selector:
                selector.register(self.socket, selectors.EVENT_READ)
                while not self.stopping.is_set():
                    ready = selector.select(poll_interval)
                    now = time.monotonic()
                    for key, _ in ready:
                        if key.fileobj is self.socket:
                            self.accept_all(selector, waiting, now)
                        else:
                            selector.unregister(key.fileobj)
                            pending.put((key.fileobj, waiting.pop(key.fileobj)[0]))
                    if now - swept >= 1.0:
                        swept = now
                        for conn, (_, since) in list(waiting.items()):
                            if now - since > self.idle_seconds:
                                selector.unregister(conn)
                                del waiting[conn]
                                self.shutdown_request(conn)
        finally:
            for conn in waiting:
                self.shutdown_request(conn)
            for _ in workers:
                pending.put(None)  # after the requests already handed over
            for worker in workers:
                worker.join(10)
            self.stopped.set()

    def accept_all(self, selector, waiting, now):
        for _ in range(self.ACCEPTS_PER_ROUND):
            try:
                conn, address = self.socket.accept()
            except OSError:  # none left (or no descriptor to spare just now)
                return
            selector.register(conn, selectors.EVENT_READ)
            waiting[conn] = (address, now)

    def shutdown_request(self, request):
        # A request refused before it was read whole (an oversized line, say) leaves bytes unread:
        # closing then would reset the connection and lose the answer on its way. So the answer
        # is sent off first, and what the client still sends is read and dropped for a moment.
        try:
            request.shutdown(socket.SHUT_WR)
            request.settimeout(0.5)
            drained, deadline = 0, time.monotonic() + 0.5
            while drained < (1 << 20) and time.monotonic() < deadline:
                chunk = request.recv(65536)
                if not chunk:
                    break
                drained += len(chunk)
        except OSError:
            pass
        self.close_request(request)

    def work(self, pending):
        while (item := pending.get()) is not None:
            conn, address = item
            try:
                self.finish_request(conn, address)
            except Exception:
                self.handle_error(conn, address)
            finally:
                self.shutdown_request(conn)

    def shutdown(self):
        self.stopping.set()
        self.stopped.wait()


class ScoreServer(PooledHTTPServer):
    def __init__(self, address, store, secret, quiet=False, tokens=None, threads=16):
        self.threads = threads
        super().__init__(address, ScoreHandler)
        self.store = store
        self.secret = secret
        self.quiet = quiet
        self.tokens = tokens  # a TokenCheck, or None to take uploads without a token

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


def serve(server):
    """Serves until SIGTERM or Ctrl-C."""
    signal.signal(signal.SIGTERM, lambda *_: threading.Thread(target=server.shutdown).start())
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


def run_workers(server, workers, make_store):
    """Forks the worker processes, which take connections from the one listening socket, each
    with its own connections to the records; the parent only waits and passes SIGTERM on."""
    children = []
    for _ in range(workers):
        pid = os.fork()
        if pid == 0:
            code = 0
            try:
                server.store = make_store()
                serve(server)
            except BaseException:
                code = 1
            finally:
                os._exit(code)
        children.append(pid)
    stopping = []

    def stop(*_):
        stopping.append(True)
        for pid in children:
            try:
                os.kill(pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGINT, stop)
    code = 0
    while children:
        try:
            pid, status = os.wait()
        except ChildProcessError:
            break
        except InterruptedError:
            continue
        if pid in children:
            children.remove(pid)
            if not stopping:
                sys.stderr.write("score_server: a worker ended (status %d)\n" % status)
                code = 1
    return code


def main(argv=None):
    parser = argparse.ArgumentParser(description="Plumvale's score server")
    parser.add_argument("--host", default="127.0.0.1", help="address to listen on (127.0.0.1)")
    parser.add_argument("--port", type=int, default=8080, help="port to listen on; 0 picks a free one")
    parser.add_argument("--db", required=True, help="the SQLite file of the records (made when missing), "
                        "or a PostgreSQL connection string postgresql://...")
    parser.add_argument("--secret-file", help="a file whose first line is the shared secret "
                        "(otherwise the environment variable PLUMVALE_SCORE_SECRET)")
    parser.add_argument("--graph-url", help="the graph service that says whose an access token is "
                        "(http://HOST:PORT); needed unless --no-token-check")
    parser.add_argument("--no-token-check", action="store_true",
                        help="take uploads without an access token (clients that send none)")
    parser.add_argument("--token-cache-seconds", type=float, default=30.0,
                        help="how long the owner of a token is remembered (30; 0 asks every time)")
    parser.add_argument("--workers", type=int, default=1, help="worker processes (1)")
    parser.add_argument("--threads", type=int, default=16, help="request threads in each worker (16)")
    parser.add_argument("--connections", type=int, default=8,
                        help="connections to the records for each worker (8)")
    parser.add_argument("--certfile", help="serve HTTPS with this certificate chain (PEM)")
    parser.add_argument("--keyfile", help="the certificate's private key (PEM)")
    parser.add_argument("--quiet", action="store_true", help="no request log")
    args = parser.parse_args(argv)
    if min(args.workers, args.threads, args.connections) < 1:
        parser.error("--workers, --threads and --connections are at least 1")
    if not args.no_token_check and not args.graph_url:
        parser.error("uploads are checked against the graph service: give --graph-url "
                     "(or --no-token-check for clients that send no access token)")
    if is_postgresql(args.db):
        use_debian_python_for_postgresql()

    secret = read_secret(args)
    tokens = None if args.no_token_check else TokenCheck(args.graph_url, args.token_cache_seconds)
    try:
        store = open_store(args.db, args.connections)  # the schema is made here, once
    except StoreUnavailable as failure:
        raise SystemExit("score_server: cannot reach the records: %s" % failure)
    if args.workers > 1:
        store.close()  # each worker opens its own after the fork
        store = None
    server = ScoreServer((args.host, args.port), store, secret, args.quiet, tokens, args.threads)
    scheme = "http"
    if args.certfile:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.minimum_version = ssl.TLSVersion.TLSv1_2
        context.load_cert_chain(args.certfile, args.keyfile)
        server.socket = context.wrap_socket(server.socket, server_side=True, do_handshake_on_connect=False)
        scheme = "https"
    host, port = server.server_address[:2]
    code = 0
    try:
        if args.workers > 1:
            # The socket listens already: connections wait in its backlog until a worker runs.
            print("listening on %s://%s:%d" % (scheme, host, port), flush=True)
            code = run_workers(server, args.workers, lambda: open_store(args.db, args.connections))
        else:
            print("listening on %s://%s:%d" % (scheme, host, port), flush=True)
            serve(server)
    finally:
        server.server_close()
        if server.store:
            server.store.close()
    return code


if __name__ == "__main__":
    sys.exit(main())
