# music.py: the background loop, written as notes: sixteen bars in F major at an easy 84 beats a
# minute, a flute tune over a kalimba arpeggio, a soft pad, a round bass and a light shaker.
# The notes are rendered into a circular buffer, so a tail that rings past the last bar lands at
# the start and the loop joins without a seam. Look next: make_sounds.py (room and encoding).
import math
import random
from concurrent.futures import ProcessPoolExecutor

from dsp import SR, TAU, decay, flute, freq, noise, partials, samples, svf, sweep

BPM = 84
BEAT = 60.0 / BPM
BARS = 16
LENGTH = samples(BARS * 4 * BEAT)
TRANSPOSE = -7  # written in C, sounds in F

# One chord a bar: its tones, root first.
CHORDS = ["C E G", "A C E", "F A C", "G B D", "C E G", "E G B", "F A C", "G B D",
          "A C E", "F A C", "C E G", "G B D", "F A C", "G B D", "C E G", "G B D F"]

# The tune, bar by bar: (beat, length in beats, note); it ends leading back to its start.
TUNE = [
    [(0, 1, "E5"), (1, 1, "G5"), (2, 0.5, "A5"), (2.5, 1.5, "G5")],
    [(0, 1, "E5"), (1, 1, "C5"), (2, 1, "D5"), (3, 1, "E5")],
    [(0, 1.5, "F5"), (1.5, 0.5, "E5"), (2, 1, "D5"), (3, 1, "C5")],
    [(0, 2, "D5"), (2, 2, "G4")],
    [(0, 1, "E5"), (1, 1, "G5"), (2, 1, "C6"), (3, 1, "B5")],
    [(0, 2, "G5"), (2, 1, "E5"), (3, 1, "G5")],
    [(0, 1.5, "A5"), (1.5, 0.5, "G5"), (2, 1, "F5"), (3, 1, "A5")],
    [(0, 3, "G5")],
    [(0, 1, "C6"), (1, 0.5, "B5"), (1.5, 1.5, "A5"), (3, 1, "E5")],
    [(0, 1, "F5"), (1, 1, "A5"), (2, 2, "C6")],
    [(0, 1, "G5"), (1, 1, "E5"), (2, 1, "G5"), (3, 1, "C6")],
    [(0, 2, "B5"), (2, 1, "A5"), (3, 1, "G5")],
    [(0, 1, "A5"), (1, 1, "F5"), (2, 1, "A5"), (3, 1, "C6")],
    [(0, 1, "B5"), (1, 1, "D6"), (2, 1, "B5"), (3, 1, "G5")],
    [(0, 1, "E5"), (1, 0.5, "D5"), (1.5, 2.5, "C5")],
    [(2, 1, "B4"), (3, 1, "D5")],
]

# Kalimba arpeggio through the chord, in eighths; the middle section turns the pattern round.
ARP_A = [0, 2, 1, 2, 3, 2, 1, 2]
ARP_B = [3, 1, 2, 0, 2, 1, 3, 2]


def shift(f):
    return f * 2 ** (TRANSPOSE / 12)


def chord_tones(bar, octave):
    names = CHORDS[bar].split()
    tones = []
    prev = 0.0
    for n in names:
        f = freq(n + str(octave))
        while f < prev:
            f *= 2
        tones.append(f)
        prev = f
    return tones


# ---- instruments (each renders one note, mono) ------------------------------------------------


def kalimba(f, amp):
    return partials(f, 1.3, [(1, amp, 0.45), (2.0, 0.12 * amp, 0.18), (5.9, 0.05 * amp, 0.05)], attack=0.003)


def pad(f, dur, amp, detune):
    n = samples(dur + 0.8)
    out = [0.0] * n
    w = TAU * f * detune / SR
    ph = 0.0
    for k in range(n):
        ph += w
        out[k] = amp * (math.sin(ph) + 0.25 * math.sin(2 * ph) + 0.08 * math.sin(3 * ph))
    na, nd = samples(0.45), samples(dur)
    for k in range(n):
        g = k / na if k < na else 1.0
        if k >= nd:
            g *= max(0.0, 1 - (k - nd) / samples(0.8))
        out[k] *= g
    return svf(out, "low", 1800)


def bass(f, dur, amp):
    n = samples(dur + 0.15)
    out = [0.0] * n
    w = TAU * f / SR
    for k in range(n):
        out[k] = amp * (math.sin(w * k) + 0.22 * math.sin(2 * w * k) + 0.05 * math.sin(3 * w * k))
    na, nd = samples(0.02), samples(dur)
    for k in range(n):
        g = min(1.0, k / na) * (1 - 0.4 * min(k, nd) / nd)
        if k >= nd:
            g *= max(0.0, 1 - (k - nd) / samples(0.15))
        out[k] *= g
    return out


def shaker(amp, seed):
    return svf(decay(noise(0.06, random.Random(seed), amp), 0.018, attack=0.004), "high", 6500)


def kick(amp):
    return sweep(105, 48, 0.18, amp, decay=0.05, attack=0.002)


def render_event(event):
    kind, args = event[2], event[3]
    if kind == "lead":
        f, dur, amp, seed = args
        return flute(f, dur, amp, vibrato=0.0045, rng=random.Random(seed), breath=0.025, attack=0.05,
                     release=0.25)
    if kind == "arp":
        return kalimba(*args)
    if kind == "pad":
        return pad(*args)
    if kind == "bass":
        return bass(*args)
    if kind == "shaker":
        return shaker(*args)
    return kick(*args)


# ---- the score ----------------------------------------------------------------------------------


def events():
    """Every note as (start seconds, pan, kind, arguments)."""
    rng = random.Random(84)
    out = []

    def human():
        return rng.uniform(-0.006, 0.006)

    for bar in range(BARS):
        t0 = bar * 4 * BEAT
        for beat, length, note in TUNE[bar]:
            amp = 0.28 * rng.uniform(0.92, 1.05)
            out.append((t0 + beat * BEAT + human(), 0.1, "lead",
                        (shift(freq(note)), length * BEAT * 0.95, amp, rng.randrange(1 << 30))))
        arp = chord_tones(bar, 5)
        if len(arp) < 4:
            arp.append(arp[0] * 2)
        pattern = ARP_B if 8 <= bar < 12 else ARP_A
        for e, idx in enumerate(pattern):
            accent = 1.0 if e % 2 == 0 else 0.75
            out.append((t0 + e * BEAT / 2 + human(), -0.35, "arp",
                        (shift(arp[idx]), 0.13 * accent * rng.uniform(0.9, 1.05))))
        for f in chord_tones(bar, 4)[:3]:
            out.append((t0, -0.6, "pad", (shift(f), 4 * BEAT, 0.045, 0.9985)))
            out.append((t0, 0.6, "pad", (shift(f), 4 * BEAT, 0.045, 1.0015)))
        root = freq(CHORDS[bar].split()[0] + "3")
        fifth = chord_tones(bar, 3)[2]
        while fifth > root * 1.6:
            fifth /= 2
        out.append((t0, 0.0, "bass", (shift(root), 1.8 * BEAT, 0.34)))
        out.append((t0 + 2 * BEAT, 0.0, "bass", (shift(fifth), 1.6 * BEAT, 0.28)))
        for e in range(8):
            level = 0.05 if e % 2 else 0.028
            out.append((t0 + e * BEAT / 2 + human(), 0.35, "shaker", (level, rng.randrange(1 << 30))))
        for beat in (0, 2):
            out.append((t0 + beat * BEAT, 0.0, "kick", (0.22,)))
    return out


def render(workers=None):
    """The loop as two channels of LENGTH samples; notes ringing past the end wrap to the start."""
    evs = events()
    left = [0.0] * LENGTH
    right = [0.0] * LENGTH
    with ProcessPoolExecutor(workers) as pool:
        for ev, sig in zip(evs, pool.map(render_event, evs, chunksize=8)):
            start = int(round(ev[0] * SR)) % LENGTH
            pan = ev[1]
            gl = math.cos((pan + 1) * math.pi / 4)
            gr = math.sin((pan + 1) * math.pi / 4)
            for k, v in enumerate(sig):
                i = (start + k) % LENGTH
                left[i] += v * gl
                right[i] += v * gr
    return left, right
