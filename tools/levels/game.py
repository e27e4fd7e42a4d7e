"""The game itself, as the level tools use it: `plumvale sim`, `bot` and `check-levels`, run as
programs. Every rule of the board comes from there; the tools hold none of their own.

The executable is $PLUMVALE, or build/plumvale of this checkout.
"""
import concurrent.futures
import json
import os
import subprocess

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))


class GameError(Exception):
    pass


def executable():
    path = os.environ.get("PLUMVALE") or os.path.join(ROOT, "build", "plumvale")
    if not os.access(path, os.X_OK):
        raise GameError("no game to ask: build it first (cmake --build build) or set PLUMVALE to its path")
    return path


def run(args, check=True):
    """Runs the game with the arguments; (status, standard output, standard error)."""
    done = subprocess.run([executable()] + [str(a) for a in args], capture_output=True, text=True, cwd=ROOT)
    if check and done.returncode != 0:
        raise GameError("plumvale %s: %s" % (" ".join(str(a) for a in args[:4]), done.stderr.strip()))
    return done.returncode, done.stdout, done.stderr


def output(args):
    """The JSON document a run of the game prints."""
    return json.loads(run(args)[1])


def level_of_file(path):
    """The level a file holds, as the game reads it (the "level" dump of sim)."""
    return output(["sim", "--level-file", path, "--frames", "0", "--dump", "level"])["level"]


def parallel(function, items):
    """function over items on every core, the results in the order of the items."""
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 1) as pool:
        return list(pool.map(function, items))
