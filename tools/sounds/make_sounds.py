#!/usr/bin/env python3
# make_sounds.py: renders every sound of the game and the music loop into assets/Sounds/ as Ogg
# Vorbis at 44.1 kHz, all brought to one loudness with their peaks kept under full scale, and
# prints (and keeps in levels.txt) each file's length, peak and loudness.
# Needs Debian's sox, espeak-ng and vorbis-tools. Look next: README.md here, clips.py, music.py.
import argparse
import array
import math
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import wave

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import clips  # noqa: E402
import music  # noqa: E402
from dsp import SR, rng_for, samples  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))

# Loudness: the loudest 100 ms of an effect or word, weighted like the ear (K-weighting); the
# music over its whole length. The music sits lower so effects read clearly over it.
EFFECT_LOUDNESS = -17.0
MUSIC_LOUDNESS = -22.0
PEAK_CEILING = 10 ** (-1.5 / 20)  # leaves room for the encoder's overshoot
MAX_LIMITING_DB = 4.0             # beyond this a clip is left quieter rather than squashed
QUALITY = "5"

# The spoken praise: a bright, breathy voice, slow and with a wide, happy melody; then warmed
# (low rumble and fizz taken off, a little body added) and put in a small room.
VOICE = ["-v", "en-us+f5", "-s", "135", "-p", "65"]
VOICE_FX = ["highpass", "110", "lowpass", "7200", "equalizer", "260", "1q", "2.5", "equalizer", "3400",
            "2q", "-2", "reverb", "22", "50", "35", "100", "4"]

# The synthesiser leaves silence around the word; cut it from both ends.
TRIM_SILENCE = ["silence", "1", "0.005", "-50d", "reverse", "silence", "1", "0.005", "-50d", "reverse"]


# ---- files ------------------------------------------------------------------------------------------


def run(cmd):
    subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


def write_raw(path, channels):
    data = array.array("f")
    n = len(channels[0])
    if len(channels) == 1:
        data.extend(channels[0])
    else:
        for k in range(n):
            for ch in channels:
                data.append(ch[k])
    with open(path, "wb") as f:
        data.tofile(f)


def read_raw(path, nch):
    data = array.array("f")
    with open(path, "rb") as f:
        data.frombytes(f.read())
    return [list(data[c::nch]) for c in range(nch)]


RAW = ["-t", "raw", "-e", "floating-point", "-b", "32", "-r", str(SR)]


def sox_fx(channels, fx, work, out_channels=None):
    """Runs sox effects over float signals and returns float signals."""
    nch = len(channels)
    src, dst = os.path.join(work, "in.raw"), os.path.join(work, "out.raw")
    write_raw(src, channels)
    oc = out_channels or nch
    run(["sox"] + RAW + ["-c", str(nch), src] + RAW + ["-c", str(oc), dst] + fx)
    return read_raw(dst, oc)


def write_wav16(path, channels, seed):
    rng = random.Random(seed)
    n = len(channels[0])
    frames = array.array("h")
    for k in range(n):
        for ch in channels:
            v = ch[k] * 32767 + (rng.random() - rng.random())  # triangular dither
            frames.append(max(-32767, min(32767, int(round(v)))))
    with wave.open(path, "wb") as w:
        w.setnchannels(len(channels))
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(frames.tobytes())


def encode(channels, name, out_dir, work):
    wav = os.path.join(work, name + ".wav")
    write_wav16(wav, channels, name)
    # A fixed stream serial number keeps a remade file byte for byte the same.
    serial = str(sum((i + 1) * ord(c) for i, c in enumerate(name)))
    run(["oggenc", "--quiet", "-q", QUALITY, "--serial", serial, "-o", os.path.join(out_dir, name + ".ogg"), wav])
    os.remove(wav)


# ---- loudness ---------------------------------------------------------------------------------------


def biquad(sig, b, a):
    b0, b1, b2 = (x / a[0] for x in b)
    a1, a2 = a[1] / a[0], a[2] / a[0]
    x1 = x2 = y1 = y2 = 0.0
    out = [0.0] * len(sig)
    for k, x in enumerate(sig):
        y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1, y2, y1 = x1, x, y1, y
        out[k] = y
    return out


def k_weight(sig):
    """The ear's weighting for loudness: a high shelf of +4 dB from about 1.5 kHz, and a high-pass
    under 40 Hz."""
    w0 = 2 * math.pi * 1681.97 / SR
    A = 10 ** (3.99984 / 40)
    q = 0.7071752
    al = math.sin(w0) / (2 * q)
    c = math.cos(w0)
    sa = 2 * math.sqrt(A) * al
    shelf_b = (A * ((A + 1) + (A - 1) * c + sa), -2 * A * ((A - 1) + (A + 1) * c), A * ((A + 1) + (A - 1) * c - sa))
    shelf_a = ((A + 1) - (A - 1) * c + sa, 2 * ((A - 1) - (A + 1) * c), (A + 1) - (A - 1) * c - sa)
    w0 = 2 * math.pi * 38.13547 / SR
    q = 0.5003270
    al = math.sin(w0) / (2 * q)
    c = math.cos(w0)
    hp_b = ((1 + c) / 2, -(1 + c), (1 + c) / 2)
    hp_a = (1 + al, -2 * c, 1 - al)
    return biquad(biquad(sig, shelf_b, shelf_a), hp_b, hp_a)


def loudness(channels, window=0.1):
    """Loudness in dB of the loudest `window` seconds (the whole length when window is None)."""
    weighted = [k_weight(ch) for ch in channels]
    sq = [sum(w[k] * w[k] for w in weighted) for k in range(len(weighted[0]))]
    n = len(sq)
    if window is None:
        ms = sum(sq) / n
    else:
        size = min(n, samples(window))
        hop = samples(0.01)
        acc = sum(sq[:size])
        best = acc
        for start in range(0, n - size, 1):
            acc += sq[start + size] - sq[start]
            if start % hop == 0 and acc > best:
                best = acc
        ms = best / samples(window)
    return -0.691 + 10 * math.log10(max(ms, 1e-12))


def peak(channels):
    return max(max(abs(v) for v in ch) for ch in channels)


def limit(channels, ceiling, lookahead=0.002, release=0.06):
    """Pulls single peaks under the ceiling with a gain that glides down ahead of them."""
    n = len(channels[0])
    la = samples(lookahead)
    need = [1.0] * n
    for k in range(n):
        p = max(abs(ch[k]) for ch in channels)
        if p > ceiling:
            need[k] = ceiling / p
    gain = need[:]
    for k in range(n - 2, -1, -1):  # glide down before each peak
        gain[k] = min(gain[k], gain[k + 1] + 1.0 / la)
    rel = 1.0 / samples(release)
    for k in range(1, n):  # and back up after it
        gain[k] = min(gain[k], gain[k - 1] + rel)
    return [[v * g for v, g in zip(ch, gain)] for ch in channels]


def normalise(channels, target, window):
    """Brings the signal to the target loudness, limiting a few dB of peaks if needed."""
    level = loudness(channels, window)
    g = 10 ** ((target - level) / 20)
    out = [[v * g for v in ch] for ch in channels]
    p = peak(out)
    if p > PEAK_CEILING:
        over_db = 20 * math.log10(p / PEAK_CEILING)
        if over_db > MAX_LIMITING_DB:
            back = 10 ** (-(over_db - MAX_LIMITING_DB) / 20)
            out = [[v * back for v in ch] for ch in out]
        out = limit(out, PEAK_CEILING)
    return out


def tidy(sig, floor_db=-56.0, tail=0.02):
    """Cuts the silent end (after a short fade) and softens the very first sample."""
    floor = peak([sig]) * 10 ** (floor_db / 20)
    end = len(sig)
    while end > 1 and abs(sig[end - 1]) < floor:
        end -= 1
    end = min(len(sig), end + samples(0.01))
    sig = sig[:end]
    nt = min(len(sig), samples(tail))
    for k in range(nt):
        sig[len(sig) - 1 - k] *= (k / nt) ** 2
    na = min(len(sig), samples(0.0006))
    for k in range(na):
        sig[k] *= k / na
    return sig


# ---- the sounds -------------------------------------------------------------------------------------


def make_effect(recipe, out_dir, work):
    name = recipe.__name__
    dry, fx = recipe(rng_for(name))
    pad = [0.0] * samples(1.5)  # room for the reverb's tail
    (wet,) = sox_fx([dry + pad], ["highpass", "35"] + fx, work)
    encode(normalise([tidy(wet)], EFFECT_LOUDNESS, 0.1), name, out_dir, work)


def make_word(name, text, out_dir, work):
    spoken = os.path.join(work, name + "_voice.wav")
    run(["espeak-ng"] + VOICE + ["-m", "-w", spoken,
                                 '<speak><prosody range="x-high">' + text + "</prosody></speak>"])
    dst = os.path.join(work, "voice.raw")
    run(["sox", spoken] + RAW + ["-c", "1", dst] + TRIM_SILENCE + ["pad", "0.01", "0.8"] + VOICE_FX)
    (voice,) = read_raw(dst, 1)
    encode(normalise([tidy(voice)], EFFECT_LOUDNESS, 0.1), name, out_dir, work)


def make_music(out_dir, work, workers):
    left, right = music.render(workers)
    n = music.LENGTH
    # The room rings across the loop point too: reverb three copies and keep the middle one.
    wet = sox_fx([left, right], ["repeat", "2", "reverb", "38", "50", "80", "100", "12", "-2",
                                 "trim", f"{n}s", f"{n}s"], work)
    encode(normalise(wet, MUSIC_LOUDNESS, None), "music", out_dir, work)


# ---- the report -------------------------------------------------------------------------------------


def measure(path):
    stats = subprocess.run(["sox", path, "-n", "stats"], check=True, capture_output=True, text=True).stderr

    def field(label):
        m = re.search(r"^" + re.escape(label) + r"\s+(-?[\d.]+|-inf)", stats, re.M)
        return float(m.group(1)) if m and m.group(1) != "-inf" else float("-inf")

    info = subprocess.run(["soxi", path], check=True, capture_output=True, text=True).stdout
    nch = int(re.search(r"Channels\s*:\s*(\d+)", info).group(1))
    with tempfile.NamedTemporaryFile(suffix=".raw") as tmp:
        run(["sox", path] + RAW + ["-c", str(nch), tmp.name])
        channels = read_raw(tmp.name, nch)
    window = None if os.path.basename(path) == "music.ogg" else 0.1
    seam = None
    if window is None:
        # The loop's join: the step from the last sample to the first against the file's usual step.
        steps = sorted(abs(ch[k + 1] - ch[k]) for ch in channels for k in range(0, len(ch) - 1, 7))
        usual = steps[int(len(steps) * 0.99)]
        seam = max(abs(ch[0] - ch[-1]) for ch in channels) / usual
    return {"length": len(channels[0]) / SR, "peak": field("Pk lev dB"), "rms": field("RMS lev dB"),
            "loudness": loudness(channels, window), "channels": nch, "seam": seam}


def report(out_dir, names):
    lines = ["clip                      length s  peak dBFS  RMS dBFS  loudness dB  (loudest 100 ms;"
             " music: whole loop)"]
    for name in names:
        m = measure(os.path.join(out_dir, name + ".ogg"))
        line = f"{name:<25} {m['length']:8.3f}  {m['peak']:9.2f}  {m['rms']:8.2f}  {m['loudness']:11.2f}"
        if m["seam"] is not None:
            line += f"  (stereo; loop join step {m['seam']:.2f} x the 99th-percentile step)"
        lines.append(line)
    return "\n".join(lines) + "\n"


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--out", default=os.path.join(ROOT, "assets", "Sounds"))
    ap.add_argument("--only", nargs="*", help="clip names to remake (default: all)")
    ap.add_argument("--no-music", action="store_true")
    ap.add_argument("--jobs", type=int, default=os.cpu_count())
    args = ap.parse_args()
    for tool in ("sox", "soxi", "espeak-ng", "oggenc"):
        if not shutil.which(tool):
            sys.exit(f"{tool} is missing: apt-get install sox espeak-ng vorbis-tools")
    os.makedirs(args.out, exist_ok=True)
    wanted = set(args.only) if args.only else None

    def want(n):
        return wanted is None or n in wanted

    with tempfile.TemporaryDirectory() as work:
        jobs = [("effect", r) for r in clips.EFFECTS if want(r.__name__)]
        jobs += [("word", w) for w in clips.WORDS if want(w[0])]
        from concurrent.futures import ProcessPoolExecutor
        with ProcessPoolExecutor(args.jobs) as pool:
            futures = [pool.submit(_job, kind, item, args.out, work) for kind, item in jobs]
            for f in futures:
                print("made", f.result(), flush=True)
        if not args.no_music and want("music"):
            make_music(args.out, work, args.jobs)
            print("made music", flush=True)

    names = [r.__name__ for r in clips.EFFECTS] + [w[0] for w in clips.WORDS] + ["music"]
    names = [n for n in names if os.path.exists(os.path.join(args.out, n + ".ogg"))]
    table = report(args.out, names)
    print(table, end="")
    if wanted is None:
        with open(os.path.join(HERE, "levels.txt"), "w") as f:
            f.write(table)


def _job(kind, item, out_dir, work):
    own = tempfile.mkdtemp(dir=work)
    if kind == "effect":
        make_effect(item, out_dir, own)
        return item.__name__
    make_word(*item, out_dir, own)
    return item[0]


if __name__ == "__main__":
    main()
