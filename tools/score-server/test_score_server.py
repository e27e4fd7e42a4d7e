#!/usr/bin/env python3
"""Tests of the score server over HTTP on a free localhost port: the records it keeps, the
answers' shapes, the digest check and what it refuses. Run: python3 tools/score-server/test_score_server.py"""

import hashlib
import os
import sys
import tempfile
import threading
import unittest
import urllib.error
import urllib.parse
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import score_server  # noqa: E402

SECRET = "testsecret"


def md5(text):
    return hashlib.md5(text.encode("utf-8")).hexdigest()


class ScoreServerTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.db = os.path.join(self.folder.name, "scores.sqlite3")
        self.start()

    def start(self):
        self.store = score_server.ScoreStore(self.db)
        self.server = score_server.ScoreServer(("127.0.0.1", 0), self.store, SECRET, quiet=True)
        self.thread = threading.Thread(target=self.server.serve_forever)
        self.thread.start()

    def stop(self):
        self.server.shutdown()
        self.thread.join()
        self.server.server_close()
        self.store.close()

    def tearDown(self):
        self.stop()
        self.folder.cleanup()

    def fetch(self, path, query):
        url = "http://127.0.0.1:%d%s?%s" % (self.server.server_address[1], path, query)
        try:
            with urllib.request.urlopen(url, timeout=5) as answer:
                return answer.status, answer.read().decode("utf-8")
        except urllib.error.HTTPError as refused:
            return refused.code, refused.read().decode("utf-8")

    def add(self, fb_id, level, score, star, hash_=None):
        h = hash_ or md5("%s%s%s%s" % (fb_id, level, score, SECRET))
        return self.fetch(score_server.ADD_PATH, "fb_id=%s&level=%s&score=%s&star=%s&hash=%s"
                          % (urllib.parse.quote(str(fb_id), safe=""), level, score, star, h))

    def get(self, fb_ids, level, hash_=None):
        h = hash_ or md5("%s%s" % (level, SECRET))
        return self.fetch(score_server.GET_PATH, "fb_ids=%s&level=%s&hash=%s"
                          % (urllib.parse.quote(fb_ids, safe=""), level, h))

    def test_keeps_the_best_score_and_the_best_stars_of_each_user_and_level(self):
        self.assertEqual(self.add(12, 3, 300, 2), (200, "ok"))
        self.assertEqual(self.add(12, 3, 250, 3), (200, "ok"))   # lower score, more stars
        self.assertEqual(self.add(12, 3, 400, 1), (200, "ok"))
        self.assertEqual(self.add(12, 4, 90, 1), (200, "ok"))
        self.assertEqual(self.get("12", 3), (200, "12_400_3"))
        self.assertEqual(self.get("12", 4), (200, "12_90_1"))
        self.assertEqual(self.get("12", 5), (200, ""))           # no record: an empty answer

    def test_friends_are_answered_in_the_order_asked_once_each(self):
        for fb_id, score in ((13, 250), (12, 300), (15, 7)):
            self.add(fb_id, 3, score, 1)
        self.add(14, 4, 999, 3)  # another level
        self.assertEqual(self.get("14_13_12_13_", 3), (200, "13_250_1 12_300_1"))
        self.assertEqual(self.get("", 3), (200, ""))

    def test_records_survive_a_restart(self):
        self.add(12, 3, 300, 2)
        self.stop()
        self.start()
        self.assertEqual(self.get("12", 3), (200, "12_300_2"))

    def test_a_wrong_digest_is_refused_and_changes_nothing(self):
        self.add(12, 3, 300, 2)
        self.assertEqual(self.add(12, 3, 900, 3, hash_=md5("123900wrongsecret"))[0], 403)
        self.assertEqual(self.add(12, 3, 900, 3, hash_=md5("123300" + SECRET))[0], 403)  # score not covered
        self.assertEqual(self.get("12", 3, hash_=md5("4" + SECRET))[0], 403)
        self.assertEqual(self.get("12", 3), (200, "12_300_2"))
        # The stars are not part of the digest.
        self.assertEqual(self.add(12, 3, 300, 3, hash_=md5("123300" + SECRET)), (200, "ok"))

    def test_ids_are_data_never_part_of_a_query(self):
        self.add(12, 3, 300, 2)
        quote = "x'OR'1'='1"
        self.assertEqual(self.add(quote, 3, 5, 1), (200, "ok"))
        self.assertEqual(self.get(quote, 3), (200, quote + "_5_1"))
        self.assertEqual(self.get("12) OR (1=1", 3)[0], 400)    # the space makes it unusable
        self.assertEqual(self.get("12", 3), (200, "12_300_2"))

    def test_unusable_requests_are_refused(self):
        for query in ("fb_id=12&level=0&score=1&star=1",         # no level 0
                      "fb_id=12&level=3&score=-1&star=1",
                      "fb_id=12&level=3&score=1&star=4",
                      "fb_id=12&level=3&score=9999999999&star=1",
                      "fb_id=12&level=3&score=1e3&star=1",
                      "fb_id=a_b&level=3&score=1&star=1",         # would break the answers' shape
                      "fb_id=a%20b&level=3&score=1&star=1",
                      "fb_id=%s&level=3&score=1&star=1" % ("9" * 65),
                      "fb_id=&level=3&score=1&star=1"):
            fields = dict(p.split("=", 1) for p in query.split("&"))
            fb_id = urllib.parse.unquote(fields["fb_id"])
            h = md5(fb_id + fields["level"] + fields["score"] + SECRET)
            status, _ = self.fetch(score_server.ADD_PATH, query + "&hash=" + h)
            self.assertEqual(status, 400, query)
        self.assertEqual(self.fetch(score_server.ADD_PATH, "fb_id=12&level=3&score=1&hash=x")[0], 400)
        self.assertEqual(self.fetch(score_server.GET_PATH, "fb_ids=1&fb_ids=2&level=3&hash=x")[0], 400)
        self.assertEqual(self.fetch(score_server.GET_PATH, "fb_ids=%FF&level=3&hash=x")[0], 400)
        self.assertEqual(self.get("_".join(str(k) for k in range(1001)), 3)[0], 400)
        self.assertEqual(self.get("_".join(str(k) for k in range(1000)), 3), (200, ""))
        self.assertEqual(self.fetch("/gildenfen/score/other.php", "")[0], 404)
        self.assertEqual(self.get("12", 3), (200, ""))


if __name__ == "__main__":
    unittest.main()
