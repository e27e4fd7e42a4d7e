#!/usr/bin/env python3
"""A load test of the score server on loopback, bounded in count and in time.

Starts the graph service (with generated players) and the score server (token check on, several
workers) on free 127.0.0.1 ports, over a temporary SQLite file or a throwaway PostgreSQL cluster
(or the store --db names), then:

  1. burst: --burst clients connect at the same moment, each asking one friends' query;
  2. mix:   --requests requests from --concurrency clients at a time, --upload-share of them
            uploads (each with its player's access token), the others friends' queries of a
            player's friends; stopped after --seconds whatever is left.

Each connection carries one request (the server answers HTTP/1.0). Prints, for each phase, the
requests, the seconds, requests per second, p50, p99 and the slowest latency, and the errors
(a status other than 200, or no answer). Run:

    tools/score-server/load_test.py --store sqlite
    tools/score-server/load_test.py --store postgresql
"""

import argparse
import asyncio
import hashlib
import multiprocessing
import os
import random
import subprocess
import sys
import tempfile
import time
import urllib.parse

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import score_server  # noqa: E402

GRAPH = os.path.join(os.path.dirname(HERE), "graph-service", "graph_service.py")
SECRET = "loadsecret"
FIRST_PLAYER = 2_000_001  # the graph service's generated players
LEVELS = 200
TIMEOUT = 30.0


def upload_path(player, level, score, star):
    fb_id = str(player)
    digest = hashlib.md5(("%s%d%d%s" % (fb_id, level, score, SECRET)).encode()).hexdigest()
    return "%s?fb_id=%s&level=%d&score=%d&star=%d&hash=%s&access_token=tok-player-%s" % (
        score_server.ADD_PATH, fb_id, level, score, star, digest, fb_id)


def friends_path(player, players, level):
    # The player and ten friends, as the game asks after the friends list arrived.
    ids = [str(FIRST_PLAYER + (player - FIRST_PLAYER + d) % players) for d in range(11)]
    digest = hashlib.md5(("%d%s" % (level, SECRET)).encode()).hexdigest()
    return "%s?fb_ids=%s&level=%d&hash=%s" % (score_server.GET_PATH, urllib.parse.quote("_".join(ids)), level, digest)


async def one_request(port, path):
    """(seconds, ok) of one connection: connect, send, read the whole answer."""
    start = time.perf_counter()
    try:
        reader, writer = await asyncio.wait_for(asyncio.open_connection("127.0.0.1", port), TIMEOUT)
        writer.write(("GET %s HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n" % path).encode())
        answer = await asyncio.wait_for(reader.read(), TIMEOUT)
        writer.close()
        ok = answer.startswith(b"HTTP/1.0 200 ")
    except (OSError, asyncio.TimeoutError):
        ok = False
    return time.perf_counter() - start, ok


async def run_paths(port, paths, concurrency, deadline):
    results = []
    queue = iter(paths)

    async def client():
        for path in queue:
            if time.monotonic() > deadline:
                return
            results.append(await one_request(port, path))
    await asyncio.gather(*(client() for _ in range(concurrency)))
    return results


def client_process(port, paths, concurrency, deadline, start_at, out):
    # Every client process starts at the same moment, for the burst to be one.
    time.sleep(max(0.0, start_at - time.time()))
    out.send(asyncio.run(run_paths(port, paths, concurrency, deadline)))
    out.close()


def phase(name, port, paths, concurrency, processes, seconds):
    """Runs the requests over several client processes and prints the phase's line."""
    parts = [paths[k::processes] for k in range(processes)]
    start_at = time.time() + 0.5
    deadline = time.monotonic() + 0.5 + seconds
    running = []
    for k, part in enumerate(parts):
        mine, theirs = multiprocessing.Pipe(duplex=False)
        share = concurrency // processes + (1 if k < concurrency % processes else 0)
        p = multiprocessing.Process(target=client_process, args=(port, part, max(1, share), deadline, start_at, theirs))
        p.start()
        theirs.close()
        running.append((p, mine))
    results = []
    for p, mine in running:
        try:
            results += mine.recv()
        except EOFError:
            pass
        p.join()
    elapsed = time.time() - start_at
    latencies = sorted(r[0] for r in results)
    errors = sum(1 for r in results if not r[1]) + (len(paths) - len(results))

    def pct(q):
        return latencies[min(len(latencies) - 1, int(q * len(latencies)))] * 1000 if latencies else float("nan")
    print("%-6s %7d requests %6.2f s %8.0f req/s  p50 %7.2f ms  p99 %7.2f ms  max %7.2f ms  errors %d"
          % (name, len(results), elapsed, len(results) / elapsed, pct(0.50), pct(0.99),
             latencies[-1] * 1000 if latencies else float("nan"), errors), flush=True)
    return errors


def start(command):
    child = subprocess.Popen(command, stdout=subprocess.PIPE, text=True)
    line = child.stdout.readline().strip()
    if not line.startswith("listening on http://"):
        child.kill()
        raise SystemExit("load_test: did not start: %s" % " ".join(command))
    return child, line[len("listening on "):]


def main():
    parser = argparse.ArgumentParser(description="A bounded load test of the score server on loopback")
    parser.add_argument("--store", choices=("sqlite", "postgresql"), default="sqlite",
                        help="a temporary SQLite file, or a throwaway PostgreSQL cluster (sqlite)")
    parser.add_argument("--db", help="use this --db of the score server instead")
    parser.add_argument("--workers", type=int, default=4, help="score server worker processes (4)")
    parser.add_argument("--clients", type=int, default=4, help="client processes (4)")
    parser.add_argument("--concurrency", type=int, default=64, help="requests at a time in the mix (64)")
    parser.add_argument("--requests", type=int, default=20000, help="requests in the mix (20,000; at most 1,000,000)")
    parser.add_argument("--burst", type=int, default=1000, help="connections at once in the burst (1,000; at most 5,000)")
    parser.add_argument("--upload-share", type=float, default=0.5, help="share of uploads in the mix (0.5)")
    parser.add_argument("--players", type=int, default=1000, help="generated players (1,000)")
    parser.add_argument("--seconds", type=float, default=60, help="time limit of each phase (60; at most 600)")
    args = parser.parse_args()
    # Bounded whatever is asked.
    args.requests = max(1, min(args.requests, 1_000_000))
    args.burst = max(0, min(args.burst, 5000))
    args.seconds = max(1.0, min(args.seconds, 600.0))
    args.players = max(11, min(args.players, 100_000))
    if args.store == "postgresql" or (args.db and score_server.is_postgresql(args.db)):
        score_server.use_debian_python_for_postgresql()

    folder = tempfile.TemporaryDirectory(prefix="plumvale-load-")
    cluster = None
    children = []
    try:
        db = args.db
        if not db and args.store == "postgresql":
            import pg_cluster
            cluster = pg_cluster.ThrowawayCluster(durable=True)
            cluster.start()
            db = cluster.url
        elif not db:
            db = os.path.join(folder.name, "scores.sqlite3")
        secret_file = os.path.join(folder.name, "secret.txt")
        with open(secret_file, "w") as f:
            f.write(SECRET + "\n")
        graph, graph_url = start([sys.executable, GRAPH, "--port", "0", "--quiet", "--players", str(args.players)])
        children.append(graph)
        scores, scores_url = start([sys.executable, os.path.join(HERE, "score_server.py"), "--port", "0", "--quiet",
                                    "--db", db, "--secret-file", secret_file, "--graph-url", graph_url,
                                    "--workers", str(args.workers)])
        children.append(scores)
        port = int(scores_url.rsplit(":", 1)[1])
        kind = "PostgreSQL" if score_server.is_postgresql(db) else "SQLite"
        print("score server over %s, %d workers; %d client processes; token check on, %d players"
              % (kind, args.workers, args.clients, args.players), flush=True)

        chance = random.Random(1)
        players = [FIRST_PLAYER + chance.randrange(args.players) for _ in range(max(args.burst, args.requests))]
        errors = 0
        if args.burst:
            burst = [friends_path(p, args.players, 1 + chance.randrange(LEVELS)) for p in players[:args.burst]]
            errors += phase("burst", port, burst, args.burst, args.clients, args.seconds)
        mix = []
        for p in players[:args.requests]:
            level = 1 + chance.randrange(LEVELS)
            if chance.random() < args.upload_share:
                mix.append(upload_path(p, level, chance.randrange(100_000), chance.randrange(4)))
            else:
                mix.append(friends_path(p, args.players, level))
        errors += phase("mix", port, mix, args.concurrency, args.clients, args.seconds)
        return 1 if errors else 0
    finally:
        for child in children:
            child.terminate()
        for child in children:
            child.wait(timeout=30)
        if cluster:
            cluster.stop()
        folder.cleanup()


if __name__ == "__main__":
    sys.exit(main())
