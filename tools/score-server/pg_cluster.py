"""A throwaway PostgreSQL cluster for the score server's tests and load test: made with Debian's
initdb in a temporary folder, listening only on a socket in that folder, and removed with it.
Run as root, the cluster belongs to the system's "postgres" user, as PostgreSQL requires.

    with ThrowawayCluster() as cluster:
        store = score_server.open_store(cluster.url)
"""

import glob
import os
import pwd
import shutil
import subprocess
import tempfile
import urllib.parse


class Unavailable(Exception):
    """PostgreSQL cannot run here; the text says what is missing."""


def server_binaries():
    """The folder of the newest installed PostgreSQL server's initdb and pg_ctl."""
    found = sorted(glob.glob("/usr/lib/postgresql/*/bin/initdb"),
                   key=lambda p: int(p.split("/")[4]) if p.split("/")[4].isdigit() else 0)
    if not found:
        raise Unavailable("no PostgreSQL server (Debian's postgresql package; tools/install-deps.sh installs it)")
    return os.path.dirname(found[-1])


def driver_available():
    try:
        import psycopg2  # noqa: F401
        return True
    except ImportError:
        return False


class ThrowawayCluster:
    def __init__(self, durable=False):
        # Tests need no flush to disk; the load test keeps it on, like the SQLite file.
        self.durable = durable
        self.folder = None
        self.url = None

    def __enter__(self):
        self.start()
        return self

    def __exit__(self, *_):
        self.stop()

    def run(self, command):
        user = None
        if os.getuid() == 0:
            try:
                user = pwd.getpwnam("postgres").pw_uid
            except KeyError:
                raise Unavailable("running as root, and there is no postgres user to own the cluster")
        done = subprocess.run(command, user=user, capture_output=True, text=True, timeout=60)
        if done.returncode != 0:
            raise Unavailable("%s failed: %s" % (os.path.basename(command[0]), (done.stderr or done.stdout).strip()))

    def start(self):
        if not driver_available():
            raise Unavailable("no PostgreSQL driver for this python3 (Debian's python3-psycopg2)")
        binaries = server_binaries()
        self.folder = tempfile.mkdtemp(prefix="plumvale-pg-")
        if os.getuid() == 0:
            try:
                owner = pwd.getpwnam("postgres")
            except KeyError:
                raise Unavailable("running as root, and there is no postgres user to own the cluster")
            os.chown(self.folder, owner.pw_uid, owner.pw_gid)
        data = os.path.join(self.folder, "data")
        try:
            self.run([os.path.join(binaries, "initdb"), "-D", data, "-A", "trust", "-U", "postgres",
                      "-E", "UTF8", "--locale=C"] + ([] if self.durable else ["--no-sync"]))
            options = "-c listen_addresses='' -k %s -c max_connections=200" % self.folder
            if not self.durable:
                options += " -c fsync=off -c synchronous_commit=off -c full_page_writes=off"
            self.run([os.path.join(binaries, "pg_ctl"), "-D", data, "-o", options, "-w", "-t", "30",
                      "-l", os.path.join(self.folder, "log"), "start"])
        except (Unavailable, subprocess.TimeoutExpired):
            self.stop()
            raise
        self.url = "postgresql://postgres@/postgres?host=" + urllib.parse.quote(self.folder, safe="")

    def stop(self):
        if not self.folder:
            return
        data = os.path.join(self.folder, "data")
        if os.path.exists(os.path.join(data, "postmaster.pid")):
            try:
                self.run([os.path.join(server_binaries(), "pg_ctl"), "-D", data, "-m", "immediate", "-w", "stop"])
            except (Unavailable, subprocess.TimeoutExpired):
                pass
        shutil.rmtree(self.folder, ignore_errors=True)
        self.folder = None
