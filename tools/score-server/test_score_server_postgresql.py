#!/usr/bin/env python3
"""The records' tests of test_score_server.py with the records in PostgreSQL, on a throwaway
cluster that this file starts and removes (pg_cluster.py); and what the server does when the
database drops its connections or goes away. Skipped, saying why, where PostgreSQL or its
Python driver is not installed (tools/install-deps.sh installs both).
Run: python3 tools/score-server/test_score_server_postgresql.py"""

import itertools
import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import score_server  # noqa: E402

score_server.use_debian_python_for_postgresql()  # Debian's driver is for Debian's python3

import pg_cluster  # noqa: E402
import test_score_server  # noqa: E402

cluster = None
databases = itertools.count(1)


def setUpModule():
    global cluster
    try:
        cluster = pg_cluster.ThrowawayCluster()
        cluster.start()
    except pg_cluster.Unavailable as why:
        cluster = None
        reason = "PostgreSQL cannot run here: %s" % why
        sys.stderr.write("skipped: %s\n" % reason)
        raise unittest.SkipTest(reason)


def tearDownModule():
    if cluster:
        cluster.stop()


def admin(statement):
    import psycopg2
    db = psycopg2.connect(cluster.url)
    db.autocommit = True
    try:
        with db.cursor() as cur:
            cur.execute(statement)
            return cur.fetchall() if cur.description else None
    finally:
        db.close()


class PostgresRecordsTest(test_score_server.RecordsTests, test_score_server.Fixture):
    def setUp(self):
        # A database of its own for each test, empty: the server makes its table on first start.
        self.name = "scores%d" % next(databases)
        admin("CREATE DATABASE %s" % self.name)
        self.url = cluster.url.replace("/postgres?", "/%s?" % self.name)
        super().setUp()

    def db(self):
        return self.url

    def in_database(self, statement):
        import psycopg2
        db = psycopg2.connect(self.url)
        try:
            with db.cursor() as cur:
                cur.execute(statement)
                return cur.fetchall()
        finally:
            db.close()

    def test_the_table_is_made_on_first_start(self):
        self.assertEqual(self.in_database(
            "SELECT column_name, data_type FROM information_schema.columns"
            " WHERE table_name = 'scores' ORDER BY ordinal_position"),
            [("fb_id", "text"), ("level", "integer"), ("score", "integer"), ("star", "smallint")])
        self.add(12, 3, 300, 2)
        self.assertEqual(self.in_database("SELECT fb_id, level, score, star FROM scores"), [("12", 3, 300, 2)])

    def test_lost_connections_are_made_again_and_a_database_that_has_gone_is_503(self):
        self.add(12, 3, 300, 2)
        self.get("12", 3)
        # The database ends every connection (as on its restart): the next requests still work.
        admin("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = '%s'" % self.name)
        self.assertEqual(self.add(12, 3, 400, 2), (200, "ok"))
        self.assertEqual(self.get("12", 3), (200, "12_400_2"))
        admin("DROP DATABASE %s WITH (FORCE)" % self.name)
        self.assertEqual(self.add(12, 3, 500, 2), (503, "records unavailable"))
        self.assertEqual(self.get("12", 3), (503, "records unavailable"))


if __name__ == "__main__":
    result = unittest.main(exit=False).result
    if not result.wasSuccessful():
        sys.exit(1)
    # Nothing ran (no PostgreSQL here): ctest shows the file as skipped, with the reason above.
    sys.exit(77 if result.testsRun == 0 else 0)
