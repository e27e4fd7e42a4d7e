#!/usr/bin/env python3
"""Tests of the score server over HTTP on a free localhost port: the records it keeps, the
answers' shapes, the digest check, the access token check against the graph service, what it
refuses, and several worker processes writing at once. The records are in a SQLite file here;
test_score_server_postgresql.py runs the records' tests against PostgreSQL.
Run: python3 tools/score-server/test_score_server.py"""

import hashlib
import json
import os
import random
import socket
import subprocess
import sys
import tempfile
import threading
import unittest
import urllib.error
import urllib.parse
import urllib.request

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "graph-service"))
import graph_service  # noqa: E402
import score_server  # noqa: E402

SECRET = "testsecret"
ADA, BRAM = ("1001", "tok-ada-1001"), ("1002", "tok-bram-1002")  # seeded players and their tokens


def md5(text):
    return hashlib.md5(text.encode("utf-8")).hexdigest()


def fetch(base, path, query):
    try:
        with urllib.request.urlopen("%s%s?%s" % (base, path, query), timeout=10) as answer:
            return answer.status, answer.read().decode("utf-8")
    except urllib.error.HTTPError as refused:
        with refused:
            return refused.code, refused.read().decode("utf-8")


def add_query(fb_id, level, score, star, hash_=None, token=None):
    h = hash_ or md5("%s%s%s%s" % (fb_id, level, score, SECRET))
    query = "fb_id=%s&level=%s&score=%s&star=%s&hash=%s" % (
        urllib.parse.quote(str(fb_id), safe=""), level, score, star, h)
    return query + ("&access_token=" + urllib.parse.quote(token, safe="") if token is not None else "")


def get_query(fb_ids, level, hash_=None):
    h = hash_ or md5("%s%s" % (level, SECRET))
    return "fb_ids=%s&level=%s&hash=%s" % (urllib.parse.quote(fb_ids, safe=""), level, h)


class Running:
    """A server of the module in a thread of this process."""

    def __init__(self, server):
        self.server = server
        self.thread = threading.Thread(target=server.serve_forever, args=(0.05,))
        self.thread.start()
        self.base = "http://127.0.0.1:%d" % server.server_address[1]

    def stop(self):
        self.server.shutdown()
        self.thread.join()
        self.server.server_close()


class Fixture(unittest.TestCase):
    """A score server over a store of the class's kind; no token check unless a test starts one."""

    def db(self):
        """The --db value of this test's records."""
        return os.path.join(self.folder.name, "scores.sqlite3")

    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.tokens = None
        self.start()

    def start(self):
        self.store = score_server.open_store(self.db())
        self.scores = Running(score_server.ScoreServer(("127.0.0.1", 0), self.store, SECRET, True, self.tokens))

    def stop(self):
        self.scores.stop()
        self.store.close()

    def tearDown(self):
        self.stop()
        self.folder.cleanup()

    def add(self, fb_id, level, score, star, hash_=None, token=None):
        return fetch(self.scores.base, score_server.ADD_PATH, add_query(fb_id, level, score, star, hash_, token))

    def get(self, fb_ids, level, hash_=None):
        return fetch(self.scores.base, score_server.GET_PATH, get_query(fb_ids, level, hash_))


class RecordsTests:
    """What the records keep, whichever store holds them."""

    def test_keeps_the_best_score_and_the_best_stars_of_each_user_and_level(self):
        self.assertEqual(self.add(12, 3, 300, 2), (200, "ok"))
        self.assertEqual(self.add(12, 3, 250, 3), (200, "ok"))   # lower score, more stars
        self.assertEqual(self.add(12, 3, 400, 1), (200, "ok"))
        self.assertEqual(self.add(12, 4, 90, 1), (200, "ok"))
        self.assertEqual(self.add(12, 5, score_server.MAX_SCORE, 0), (200, "ok"))
        self.assertEqual(self.get("12", 3), (200, "12_400_3"))
        self.assertEqual(self.get("12", 4), (200, "12_90_1"))
        self.assertEqual(self.get("12", 5), (200, "12_2147483647_0"))
        self.assertEqual(self.get("12", 6), (200, ""))           # no record: an empty answer

    def test_friends_are_answered_in_the_order_asked_once_each(self):
        for fb_id, score in ((13, 250), (12, 300), (15, 7)):
            self.add(fb_id, 3, score, 1)
        self.add(14, 4, 999, 3)  # another level
        self.assertEqual(self.get("14_13_12_13_", 3), (200, "13_250_1 12_300_1"))
        self.assertEqual(self.get("", 3), (200, ""))
        many = [str(k) for k in range(1000)]  # more than one statement's worth of ids
        for fb_id in ("999", "0", "600"):
            self.add(fb_id, 3, int(fb_id) + 1, 2)
        self.assertEqual(self.get("_".join(many), 3), (200, "0_1_2 12_300_1 13_250_1 15_7_1 600_601_2 999_1000_2"))

    def test_records_survive_a_restart(self):
        self.add(12, 3, 300, 2)
        self.stop()
        self.start()
        self.assertEqual(self.get("12", 3), (200, "12_300_2"))

    def test_ids_are_data_never_part_of_a_query(self):
        self.add(12, 3, 300, 2)
        for odd in ("x'OR'1'='1", "Zoë", '");DROP', "%s"):
            self.assertEqual(self.add(odd, 3, 5, 1), (200, "ok"), odd)
            self.assertEqual(self.get(odd, 3), (200, odd + "_5_1"))
        self.assertEqual(self.get("12) OR (1=1", 3)[0], 400)    # the space makes it unusable
        self.assertEqual(self.get("12", 3), (200, "12_300_2"))

    def test_worker_processes_write_at_once_and_keep_the_best(self):
        secret_file = os.path.join(self.folder.name, "secret.txt")
        with open(secret_file, "w") as f:
            f.write(SECRET + "\n")
        server = subprocess.Popen([sys.executable, os.path.join(HERE, "score_server.py"), "--db", self.db(),
                                   "--secret-file", secret_file, "--port", "0", "--workers", "3",
                                   "--no-token-check", "--quiet"], stdout=subprocess.PIPE, text=True)
        try:
            line = server.stdout.readline().strip()
            self.assertTrue(line.startswith("listening on http://"), line)
            base = line[len("listening on "):]
            chance = random.Random(7)
            uploads = [("%d" % (1 + k % 5), 1 + k % 3, chance.randrange(100000), chance.randrange(4))
                       for k in range(240)]
            statuses = []

            def send(part):
                for u in part:
                    statuses.append(fetch(base, score_server.ADD_PATH, add_query(*u))[0])
            threads = [threading.Thread(target=send, args=(uploads[k::24],)) for k in range(24)]
            for t in threads:
                t.start()
            for t in threads:
                t.join()
            self.assertEqual(statuses, [200] * len(uploads))
            for level in (1, 2, 3):
                best = {}
                for fb_id, lv, score, star in uploads:
                    if lv == level:
                        s, t = best.get(fb_id, (0, 0))
                        best[fb_id] = (max(s, score), max(t, star))
                expected = " ".join("%s_%d_%d" % (i, *best[i]) for i in sorted(best))
                self.assertEqual(fetch(base, score_server.GET_PATH, get_query("1_2_3_4_5", level)),
                                 (200, expected))
        finally:
            server.terminate()
            self.assertEqual(server.wait(timeout=20), 0)
            server.stdout.close()


class SqliteRecordsTest(RecordsTests, Fixture):
    pass


class RequestsTest(Fixture):
    """The protocol's checks, which do not depend on the store."""

    def test_a_wrong_digest_is_refused_and_changes_nothing(self):
        self.add(12, 3, 300, 2)
        self.assertEqual(self.add(12, 3, 900, 3, hash_=md5("123900wrongsecret"))[0], 403)
        self.assertEqual(self.add(12, 3, 900, 3, hash_=md5("123300" + SECRET))[0], 403)  # score not covered
        self.assertEqual(self.get("12", 3, hash_=md5("4" + SECRET))[0], 403)
        self.assertEqual(self.get("12", 3), (200, "12_300_2"))
        # The stars are not part of the digest.
        self.assertEqual(self.add(12, 3, 300, 3, hash_=md5("123300" + SECRET)), (200, "ok"))

    def test_unusable_requests_are_refused(self):
        for query in ("fb_id=12&level=0&score=1&star=1",         # no level 0
                      "fb_id=12&level=3&score=-1&star=1",
                      "fb_id=12&level=3&score=1&star=4",
                      "fb_id=12&level=3&score=9999999999&star=1",
                      "fb_id=12&level=3&score=1e3&star=1",
                      "fb_id=a_b&level=3&score=1&star=1",         # would break the answers' shape
                      "fb_id=a%20b&level=3&score=1&star=1",
                      "fb_id=%1B%5B2J&level=3&score=1&star=1",   # a terminal escape
                      "fb_id=a%7F&level=3&score=1&star=1",
                      "fb_id=a%E2%80%8Bb&level=3&score=1&star=1",  # an invisible space
                      "fb_id=%s&level=3&score=1&star=1" % ("9" * 65),
                      "fb_id=&level=3&score=1&star=1"):
            fields = dict(p.split("=", 1) for p in query.split("&"))
            fb_id = urllib.parse.unquote(fields["fb_id"])
            h = md5(fb_id + fields["level"] + fields["score"] + SECRET)
            status, _ = fetch(self.scores.base, score_server.ADD_PATH, query + "&hash=" + h)
            self.assertEqual(status, 400, query)
        self.assertEqual(fetch(self.scores.base, score_server.ADD_PATH, "fb_id=12&level=3&score=1&hash=x")[0], 400)
        self.assertEqual(fetch(self.scores.base, score_server.GET_PATH, "fb_ids=1&fb_ids=2&level=3&hash=x")[0], 400)
        self.assertEqual(fetch(self.scores.base, score_server.GET_PATH, "fb_ids=%FF&level=3&hash=x")[0], 400)
        self.assertEqual(fetch(self.scores.base, score_server.GET_PATH, "&".join(["a=1"] * 30))[0], 400)
        self.assertEqual(self.get("_".join(str(k) for k in range(1001)), 3)[0], 400)
        self.assertEqual(self.get("_".join(str(k) for k in range(1000)), 3), (200, ""))
        self.assertEqual(fetch(self.scores.base, "/gildenfen/score/other.php", "")[0], 404)
        self.assertEqual(self.get("12", 3), (200, ""))

    def raw(self, request):
        """The status line of the answer to these bytes."""
        with socket.create_connection(("127.0.0.1", self.scores.server.server_address[1]), timeout=10) as s:
            try:
                s.sendall(request)
                s.shutdown(socket.SHUT_WR)
            except OSError:  # the server may answer and stop reading before all is sent
                pass
            answer = b""
            while chunk := s.recv(4096):
                answer += chunk
        return answer.split(b"\r\n", 1)[0]

    def test_oversized_and_garbage_request_lines_are_answered(self):
        cases = [
            (b"GET /" + b"a" * 70000 + b" HTTP/1.0\r\n\r\n", b"414"),
            (b"GET " + score_server.GET_PATH.encode() + b"?" + get_query("10_" * 30000, 3).encode()
             + b" HTTP/1.0\r\n\r\n", b"414"),
            (b"\x00\xff\x1b[2J garbage\r\n\r\n", b"400"),
            (b"GET\r\n\r\n", b"400"),
            (b"GET / HTTP/9.9\r\n\r\n", b"505"),
            (b"BREW /gildenfen/score/getscore.php HTTP/1.0\r\n\r\n", b"501"),
            (b"GET /gildenfen/score/getscore.php HTTP/1.0\r\nX: " + b"y" * 70000 + b"\r\n\r\n", b"431"),
        ]
        for request, status in cases:
            self.assertIn(status, self.raw(request), request[:40])
        self.assertEqual(self.get("12", 3), (200, ""))

    def test_connections_that_send_nothing_hold_up_no_one(self):
        self.stop()
        self.store = score_server.open_store(self.db())
        self.scores = Running(score_server.ScoreServer(("127.0.0.1", 0), self.store, SECRET, True, threads=2))
        port = self.scores.server.server_address[1]
        idle = [socket.create_connection(("127.0.0.1", port), timeout=10) for _ in range(6)]
        try:
            self.assertEqual(self.add(12, 3, 300, 2), (200, "ok"))
            self.assertEqual(self.get("12", 3), (200, "12_300_2"))
        finally:
            for s in idle:
                s.close()


class TokenCheckTest(Fixture):
    """Uploads checked against the graph service: only the token's own user is written."""

    def setUp(self):
        self.graph = Running(graph_service.GraphServer(
            ("127.0.0.1", 0), graph_service.Graph(graph_service.load_seed(graph_service.DEFAULT_SEED)), True))
        self.folder = tempfile.TemporaryDirectory()
        self.tokens = score_server.TokenCheck(self.graph.base, cache_seconds=0)
        self.start()

    def tearDown(self):
        super().tearDown()
        self.graph.stop()

    def test_only_the_tokens_own_user_is_written(self):
        ada, ada_token = ADA
        bram, bram_token = BRAM
        self.assertEqual(self.add(ada, 3, 500, 2, token=ada_token), (200, "ok"))
        cases = [
            ("another player's token", ada, 9000, 3, bram_token, 403),
            ("no token", ada, 9000, 3, None, 403),
            ("a token nobody has", ada, 9000, 3, "tok-nobody", 403),
            ("an empty token", ada, 9000, 3, "", 400),
            ("a token with a control character", ada, 9000, 3, "tok\x07", 400),
            ("an overlong token", ada, 9000, 3, "t" * 513, 400),
            ("a user the graph does not know", "4242", 9000, 3, ada_token, 403),
        ]
        for name, fb_id, score, star, token, status in cases:
            self.assertEqual(self.add(fb_id, 3, score, star, token=token)[0], status, name)
        twice = add_query(ada, 3, 9000, 3, token=ada_token) + "&access_token=" + ada_token
        self.assertEqual(fetch(self.scores.base, score_server.ADD_PATH, twice)[0], 400)
        # A replayed upload only repeats the player's own record.
        self.assertEqual(self.add(ada, 3, 500, 2, token=ada_token), (200, "ok"))
        self.assertEqual(self.get(ada + "_4242", 3), (200, ada + "_500_2"))
        # Bram's own upload with his token is taken; queries need no token.
        self.assertEqual(self.add(bram, 3, 70, 1, token=bram_token), (200, "ok"))
        self.assertEqual(self.get(ada + "_" + bram, 3), (200, "1001_500_2 1002_70_1"))

    def test_a_logged_out_token_is_refused_and_a_graph_that_is_down_writes_nothing(self):
        ada, ada_token = ADA
        self.assertEqual(fetch(self.graph.base, "/logout", "access_token=" + ada_token)[0], 200)
        self.assertEqual(self.add(ada, 3, 500, 2, token=ada_token)[0], 403)
        self.assertEqual(fetch(self.graph.base, "/login", "user=1001&scope=public_profile,user_friends")[0], 200)
        self.assertEqual(self.add(ada, 3, 500, 2, token=ada_token), (200, "ok"))
        self.graph.stop()  # nothing answers on its port now
        self.assertEqual(self.add(ada, 3, 900, 3, token=ada_token), (503, "cannot check the access token"))
        self.assertEqual(self.get(ada, 3), (200, ada + "_500_2"))

    def test_a_known_owner_is_asked_for_once_while_it_is_kept(self):
        asked = []
        real = graph_service.GraphHandler.route

        def counting(handler, path, params):
            asked.append(path)
            return real(handler, path, params)
        graph_service.GraphHandler.route = counting
        try:
            self.tokens.cache_seconds = 60
            for score in (1, 2, 3):
                self.assertEqual(self.add(ADA[0], 3, score, 1, token=ADA[1]), (200, "ok"))
            self.assertEqual(self.add(BRAM[0], 3, 1, 1, token=ADA[1])[0], 403)  # still Ada's token
        finally:
            graph_service.GraphHandler.route = real
        self.assertEqual(asked, ["/me"])


class CommandLineTest(unittest.TestCase):
    def run_server(self, *args):
        return subprocess.run([sys.executable, os.path.join(HERE, "score_server.py"), *args],
                              capture_output=True, text=True, timeout=30, env=dict(os.environ, PLUMVALE_SCORE_SECRET="s"))

    def test_the_token_check_needs_a_graph_service_unless_it_is_turned_off(self):
        with tempfile.TemporaryDirectory() as folder:
            done = self.run_server("--db", os.path.join(folder, "s.sqlite3"), "--port", "0")
            self.assertEqual(done.returncode, 2)
            self.assertIn("--graph-url", done.stderr)
            done = self.run_server("--db", os.path.join(folder, "missing", "s.sqlite3"), "--no-token-check")
            self.assertEqual(done.returncode, 1)
            self.assertIn("cannot reach the records", done.stderr)


if __name__ == "__main__":
    unittest.main()
