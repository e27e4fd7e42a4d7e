#!/usr/bin/env python3
"""Tests of the graph service over HTTP on a free localhost port: log-in and its permissions,
the profile and friends in the shapes the game reads, the pictures, the dialogs it records,
and its refusals. Run: python3 tools/graph-service/test_graph_service.py"""

import json
import os
import struct
import sys
import threading
import unittest
import urllib.error
import urllib.parse
import urllib.request
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import graph_service  # noqa: E402

FIELDS = "id,first_name,name,picture.width(128).height(128)"
ADA = "tok-ada-1001"


def read_png(data):
    """(width, height, rows of RGB bytes), checking the signature and every chunk's CRC."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    at, chunks = 8, {}
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        assert struct.unpack(">I", data[at + 8 + length:at + 12 + length])[0] == zlib.crc32(kind + body)
        chunks[kind] = chunks.get(kind, b"") + body
        at += 12 + length
    width, height, depth, colour = struct.unpack(">IIBB", chunks[b"IHDR"][:10])
    assert (depth, colour) == (8, 2) and b"IEND" in chunks
    raw = zlib.decompress(chunks[b"IDAT"])
    stride = 1 + 3 * width
    return width, height, [raw[k * stride + 1:(k + 1) * stride] for k in range(height)]


class GraphTest(unittest.TestCase):
    def setUp(self):
        seed = graph_service.load_seed(graph_service.DEFAULT_SEED)
        self.server = graph_service.GraphServer(("127.0.0.1", 0), graph_service.Graph(seed, generated=30), True)
        self.thread = threading.Thread(target=self.server.serve_forever, args=(0.05,))
        self.thread.start()
        self.base = "http://127.0.0.1:%d" % self.server.server_address[1]

    def tearDown(self):
        self.server.shutdown()
        self.thread.join()
        self.server.server_close()

    def fetch(self, path, body=None, **query):
        url = self.base + path + ("?" + urllib.parse.urlencode(query) if query else "")
        try:
            with urllib.request.urlopen(url, data=body, timeout=10) as answer:
                return answer.status, answer.headers["Content-Type"], answer.read()
        except urllib.error.HTTPError as refused:
            with refused:
                return refused.code, refused.headers["Content-Type"], refused.read()

    def json(self, path, **query):
        status, kind, body = self.fetch(path, **query)
        self.assertTrue(kind.startswith("application/json"), kind)
        return status, json.loads(body)

    def test_log_in_grants_the_known_permissions_and_log_out_ends_the_token(self):
        status, doc = self.json("/login", user="ada", scope="public_profile,user_friends")
        self.assertEqual((status, doc["access_token"], doc["user_id"]), (200, ADA, "1001"))
        self.assertEqual(doc["permissions"], ["public_profile", "user_friends"])
        status, doc = self.json("/login", user="1001", scope="publish_actions,write_everything")
        self.assertEqual(doc["permissions"], ["public_profile", "user_friends", "publish_actions"])
        self.assertEqual(doc["declined_permissions"], ["write_everything"])
        self.assertEqual(self.json("/me/permissions", access_token=ADA)[1]["data"][2],
                         {"permission": "publish_actions", "status": "granted"})
        self.assertEqual(self.json("/logout", access_token=ADA), (200, {"success": True}))
        status, doc = self.json("/me", access_token=ADA)
        self.assertEqual((status, doc["error"]["code"], doc["error"]["type"]), (400, 190, "OAuthException"))
        # A new log-in starts again from what it asks for.
        self.assertEqual(self.json("/login", user="ada", scope="public_profile")[1]["permissions"], ["public_profile"])
        self.assertEqual(self.json("/me/friends", access_token=ADA)[0], 403)  # no user_friends now
        self.assertEqual(self.json("/login", user="nobody", scope="public_profile")[0], 400)
        self.assertEqual(self.json("/login", user="ada", cancel="1"), (200, {"cancelled": True}))

    def test_the_profile_and_the_friends_who_play_in_the_games_shape(self):
        status, me = self.json("/me", fields=FIELDS, access_token=ADA)
        self.assertEqual(status, 200)
        self.assertEqual({k: me[k] for k in ("id", "first_name", "name")},
                         {"id": "1001", "first_name": "Ada", "name": "Ada Marsh"})
        picture = me["picture"]["data"]
        self.assertEqual((picture["width"], picture["height"]), (128, 128))
        self.assertEqual(picture["url"], self.base + "/1001/picture?width=128&height=128")
        self.assertEqual(self.json("/me", access_token=ADA)[1], {"id": "1001", "name": "Ada Marsh"})

        status, friends = self.json("/me/friends", fields=FIELDS, limit="100", access_token=ADA)
        # Ivo is a friend who does not play: not listed until he logs in from the game.
        self.assertEqual([f["id"] for f in friends["data"]], ["1002", "1003", "1004", "1005", "1006"])
        self.assertEqual([f["first_name"] for f in friends["data"]], ["Bram", "Cleo", "Dario", "Elin", "Fenna"])
        self.assertTrue(all(f["picture"]["data"]["url"].startswith(self.base + "/10") for f in friends["data"]))
        self.assertNotIn("next", friends["paging"])
        self.assertEqual(self.json("/me/friends", fields="id", access_token="tok-gus-1007")[1]["data"], [])
        self.assertEqual(self.json("/me/friends", fields="id", access_token="tok-bram-1002")[1]["data"], [{"id": "1001"}])
        self.assertEqual(self.json("/me", access_token="tok-ivo-1009")[0], 400)
        self.json("/login", user="ivo", scope="public_profile,user_friends")
        self.assertEqual(len(self.json("/me/friends", fields="id", access_token=ADA)[1]["data"]), 6)

        # Pages of a generated player's ten friends; the versioned path is the same path.
        status, page = self.json("/v2.8/me/friends", fields="id", limit="4", access_token="tok-player-2000001")
        self.assertEqual((len(page["data"]), page["summary"]["total_count"]), (4, 20))
        rest = urllib.parse.urlparse(page["paging"]["next"])
        status, page2 = self.json(rest.path, **dict(urllib.parse.parse_qsl(rest.query)))
        self.assertEqual(page2["paging"]["cursors"]["before"], "4")
        self.assertFalse({f["id"] for f in page["data"]} & {f["id"] for f in page2["data"]})

        self.assertEqual(self.json("/me", fields="id,email", access_token=ADA)[0], 400)
        self.assertEqual(self.json("/me", fields="picture.width(", access_token=ADA)[0], 400)

    def test_pictures_are_pngs_of_the_asked_size_or_their_address(self):
        for query, size in (({"width": "128", "height": "128"}, (128, 128)), ({"type": "large"}, (200, 200)),
                            ({}, (50, 50)), ({"width": "64"}, (64, 64)), ({"width": "40", "height": "24"}, (40, 24))):
            status, kind, body = self.fetch("/1002/picture", **query)
            self.assertEqual((status, kind), (200, "image/png"), query)
            width, height, rows = read_png(body)
            self.assertEqual((width, height), size)
            self.assertNotEqual(rows[0][:3], rows[height // 2][width // 2 * 3:width // 2 * 3 + 3])  # a figure
        first = read_png(self.fetch("/1001/picture", width="64")[2])[2]
        self.assertNotEqual(first, read_png(self.fetch("/1002/picture", width="64")[2])[2])  # each their own
        status, doc = self.json("/1003/picture", width="128", height="128", redirect="false")
        self.assertEqual(doc["data"]["url"], self.base + "/1003/picture?width=128&height=128")
        self.assertEqual(self.fetch("/me/picture", access_token=ADA)[1], "image/png")
        for query in ({"width": "0"}, {"width": "9999"}, {"type": "huge"}, {"width": "x"}):
            self.assertEqual(self.fetch("/1002/picture", **query)[0], 400, query)
        self.assertEqual(self.fetch("/9999/picture")[0], 404)

    def test_dialogs_are_recorded_for_the_logged_in_player(self):
        share = {"link": "https://store.example/plumvale", "title": "Great, checkout my score!",
                 "description": "I am on a roll!", "picture": "https://store.example/share.png"}
        self.assertEqual(self.json("/share", access_token=ADA, **share), (200, {"postId": "1001_1"}))
        self.assertEqual(self.json("/invite", access_token=ADA, app_link="https://store.example/plumvale"),
                         (200, {"didComplete": True}))
        status, request = self.json("/apprequests", access_token=ADA, message="Come and play",
                                    title="Play with me!", data="")
        self.assertEqual(request["to"], ["1002", "1003", "1004", "1005", "1006"])
        self.assertIn("request", request)
        self.assertEqual(self.json("/apprequests", access_token=ADA, to="1002")[1]["to"], ["1002"])
        # Cancelled, refused and unauthorised dialogs leave nothing behind.
        self.assertEqual(self.json("/share", access_token=ADA, cancel="1"), (200, {"cancelled": True}))
        self.assertEqual(self.json("/apprequests", access_token=ADA, to="1007")[0], 400)
        self.assertEqual(self.json("/share", access_token="tok-nobody", **share)[0], 400)
        # A POSTed form counts like a query.
        status, kind, _ = self.fetch("/invite", body=urllib.parse.urlencode({"access_token": "tok-bram-1002"}).encode())
        self.assertEqual(status, 200)

        recorded = self.json("/recorded")[1]["data"]
        self.assertEqual([(e["kind"], e["user_id"]) for e in recorded],
                         [("share", "1001"), ("invite", "1001"), ("apprequests", "1001"), ("apprequests", "1001"),
                          ("invite", "1002")])
        self.assertEqual(recorded[0]["fields"], share)
        self.assertEqual(recorded[0]["answer"], {"postId": "1001_1"})
        self.assertEqual(len(self.json("/recorded", kind="invite")[1]["data"]), 2)

    def test_unknown_paths_and_unreadable_requests_are_refused_in_the_error_shape(self):
        for path in ("/nothing", "/me/likes", "/1001", "/1001/picture/extra"):
            status, doc = self.json(path, access_token=ADA)
            self.assertEqual((status, doc["error"]["code"]), (404, 803), path)
        self.assertEqual(self.json("/me/friends", limit="many", access_token=ADA)[0], 400)
        self.assertEqual(self.json("/me", **{"f%d" % k: "1" for k in range(60)})[0], 400)


if __name__ == "__main__":
    unittest.main()
