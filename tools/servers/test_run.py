#!/usr/bin/env python3
"""The one command that starts the score server and the graph service: both answer on the ports
it prints, an upload is checked against the graph service it started, and SIGTERM stops both.
Run: python3 tools/servers/test_run.py"""

import hashlib
import json
import os
import signal
import socket
import subprocess
import sys
import tempfile
import unittest
import urllib.error
import urllib.request

HERE = os.path.dirname(os.path.abspath(__file__))
SECRET = "runsecret"


def fetch(url):
    try:
        with urllib.request.urlopen(url, timeout=10) as answer:
            return answer.status, answer.read().decode("utf-8")
    except urllib.error.HTTPError as refused:
        with refused:
            return refused.code, refused.read().decode("utf-8")


class RunTest(unittest.TestCase):
    def test_both_servers_start_together_and_stop_together(self):
        with tempfile.TemporaryDirectory() as folder:
            secret_file = os.path.join(folder, "secret.txt")
            with open(secret_file, "w") as f:
                f.write(SECRET + "\n")
            run = subprocess.Popen([sys.executable, os.path.join(HERE, "run"), "--score-port", "0",
                                    "--graph-port", "0", "--quiet", "--db", os.path.join(folder, "s.sqlite3"),
                                    "--secret-file", secret_file, "--workers", "2"],
                                   stdout=subprocess.PIPE, text=True)
            try:
                lines = [run.stdout.readline().strip() for _ in range(2)]
                self.assertTrue(lines[0].startswith("graph service listening on http://"), lines)
                self.assertTrue(lines[1].startswith("score server listening on http://"), lines)
                graph, scores = (line.rsplit(" ", 1)[1] for line in lines)

                login = json.loads(fetch(graph + "/login?user=cleo&scope=public_profile,user_friends")[1])
                token, me = login["access_token"], login["user_id"]
                digest = hashlib.md5((me + "7" + "640" + SECRET).encode()).hexdigest()
                upload = "%s/gildenfen/score/addscore.php?fb_id=%s&level=7&score=640&star=2&hash=%s&access_token=" % (
                    scores, me, digest)
                self.assertEqual(fetch(upload + token), (200, "ok"))
                self.assertEqual(fetch(upload + "tok-ada-1001")[0], 403)
                query = "%s/gildenfen/score/getscore.php?fb_ids=%s&level=7&hash=%s" % (
                    scores, me, hashlib.md5(("7" + SECRET).encode()).hexdigest())
                self.assertEqual(fetch(query), (200, me + "_640_2"))
            finally:
                run.send_signal(signal.SIGTERM)
                self.assertEqual(run.wait(timeout=20), 0)
                run.stdout.close()
            for base in (graph, scores):
                host, port = base[len("http://"):].rsplit(":", 1)
                with self.assertRaises(OSError):
                    socket.create_connection((host, int(port)), timeout=5).close()


if __name__ == "__main__":
    unittest.main()
