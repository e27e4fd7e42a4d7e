# dsp.py: the small synthesis kit the game's sounds are built from (standard library only).
# Signals are lists of floats at 44.1 kHz, full scale 1.0. Look next: clips.py for the effects,
# music.py for the loop, make_sounds.py for rendering, loudness and encoding.
import math
import random

SR = 44100
TAU = 2 * math.pi

_NOTE = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}


def freq(name):
    """'A4' is 440 Hz; sharps as 'C#5', flats as 'Bb4'."""
    semis = _NOTE[name[0]]
    rest = name[1:]
    while rest and rest[0] in "#b":
        semis += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return 440.0 * 2 ** ((semis + 12 * (int(rest) - 4)) / 12)


def samples(seconds):
    return max(1, int(round(seconds * SR)))


def silence(seconds):
    return [0.0] * samples(seconds)


def mix(dst, src, at=0.0, gain=1.0):
    """Adds src into dst starting at `at` seconds, growing dst as needed."""
    start = int(round(at * SR))
    end = start + len(src)
    if end > len(dst):
        dst.extend([0.0] * (end - len(dst)))
    for k, v in enumerate(src):
        dst[start + k] += v * gain
    return dst


def scale(sig, gain):
    return [v * gain for v in sig]


def partials(f0, dur, parts, attack=0.002, phase=0.0):
    """Additive tone: parts is [(ratio, amplitude, decay seconds)], each decaying exponentially."""
    n = samples(dur)
    out = [0.0] * n
    for ratio, amp, decay in parts:
        f = f0 * ratio
        if f >= SR / 2 - 200:
            continue
        w = TAU * f / SR
        r = math.exp(-1.0 / (decay * SR))
        a = amp
        ph = phase
        for k in range(n):
            out[k] += a * math.sin(ph)
            ph += w
            a *= r
    ramp(out, attack, 0)
    return fade_tail(out, 0.3)


def fade_tail(sig, share):
    """Eases the last `share` of a signal down to silence, so a cut-off ring cannot click."""
    n = len(sig)
    m = max(1, int(n * share))
    for k in range(m):
        x = k / m
        sig[n - 1 - k] *= x * x * (3 - 2 * x)
    return sig


def ramp(sig, attack, release):
    """Linear fade in over `attack` and out over `release` seconds, in place."""
    na = min(len(sig), samples(attack)) if attack > 0 else 0
    for k in range(na):
        sig[k] *= k / na
    nr = min(len(sig), samples(release)) if release > 0 else 0
    n = len(sig)
    for k in range(nr):
        sig[n - 1 - k] *= k / nr
    return sig


def sweep(f_start, f_end, dur, amp=1.0, decay=None, attack=0.002, harmonics=((1, 1.0),), curve=1.0):
    """A tone gliding from f_start to f_end (exponentially), with optional exponential decay."""
    n = samples(dur)
    out = [0.0] * n
    r = math.exp(-1.0 / (decay * SR)) if decay else 1.0
    ph = 0.0
    a = amp
    for k in range(n):
        x = (k / n) ** curve
        f = f_start * (f_end / f_start) ** x
        ph += TAU * f / SR
        s = 0.0
        for h, ha in harmonics:
            s += ha * math.sin(ph * h)
        out[k] = a * s
        a *= r
    ramp(out, attack, min(0.01, dur / 4))
    return out


def noise(dur, rng, amp=1.0):
    return [amp * (rng.random() * 2 - 1) for _ in range(samples(dur))]


def envelope(sig, points):
    """Multiplies by a piecewise-linear envelope [(seconds, level)], in place."""
    pts = [(int(t * SR), lv) for t, lv in points]
    seg = 0
    for k in range(len(sig)):
        while seg + 1 < len(pts) and k >= pts[seg + 1][0]:
            seg += 1
        if seg + 1 >= len(pts):
            sig[k] *= pts[-1][1]
            continue
        (k0, l0), (k1, l1) = pts[seg], pts[seg + 1]
        t = 0.0 if k1 == k0 else (k - k0) / (k1 - k0)
        sig[k] *= l0 + (l1 - l0) * max(0.0, min(1.0, t))
    return sig


def decay(sig, seconds, attack=0.001):
    """Exponential decay envelope with a short linear attack, in place."""
    r = math.exp(-1.0 / (seconds * SR))
    a = 1.0
    for k in range(len(sig)):
        sig[k] *= a
        a *= r
    return ramp(sig, attack, 0)


def svf(sig, mode, cutoff, q=0.707, cutoff_end=None, curve=1.0):
    """State-variable filter ('low', 'band', 'high'); the cutoff may glide to cutoff_end."""
    n = len(sig)
    out = [0.0] * n
    k_damp = 1.0 / q
    ic1 = ic2 = 0.0
    a1 = a2 = a3 = 0.0
    for k in range(n):
        if k % 16 == 0:
            fc = cutoff
            if cutoff_end is not None:
                fc = cutoff * (cutoff_end / cutoff) ** ((k / n) ** curve)
            g = math.tan(math.pi * min(fc, SR * 0.45) / SR)
            a1 = 1.0 / (1.0 + g * (g + k_damp))
            a2 = g * a1
            a3 = g * a2
        x = sig[k]
        v3 = x - ic2
        v1 = a1 * ic1 + a2 * v3
        v2 = ic2 + a2 * ic1 + a3 * v3
        ic1 = 2 * v1 - ic1
        ic2 = 2 * v2 - ic2
        if mode == "low":
            out[k] = v2
        elif mode == "band":
            out[k] = v1 * k_damp  # unity gain at the centre
        else:
            out[k] = x - k_damp * v1 - v2
    return out


# ---- instruments -------------------------------------------------------------------------------


def bell(f0, dur=1.0, ring=0.45, amp=1.0):
    """A glassy chime: a strong fundamental, its octave, and two faint inharmonic partials."""
    return partials(f0, dur, [(1, amp, ring), (2.0, 0.32 * amp, ring * 0.5), (3.0, 0.1 * amp, ring * 0.3),
                              (4.16, 0.12 * amp, ring * 0.22), (5.43, 0.05 * amp, ring * 0.14)], attack=0.0015)


def marimba(f0, dur=0.6, ring=0.22, amp=1.0):
    """A soft wooden bar: fundamental with its bright fourth and ninth partials dying fast."""
    return partials(f0, dur, [(1, amp, ring), (3.93, 0.28 * amp, ring * 0.22), (9.2, 0.06 * amp, ring * 0.08)],
                    attack=0.002)


def wood(f0, dur=0.12, ring=0.03, amp=1.0, rng=None, knock=0.25):
    """A wooden click: damped modes of a small block plus a breath of filtered noise."""
    tone = partials(f0, dur, [(1, amp, ring), (2.57, 0.45 * amp, ring * 0.55), (4.3, 0.2 * amp, ring * 0.3)],
                    attack=0.0008)
    if rng is not None and knock > 0:
        burst = decay(noise(0.012, rng, amp * knock), 0.0025)
        mix(tone, svf(burst, "band", f0 * 3, 1.2))
    return tone


def coin(f0, dur=0.5, amp=1.0):
    """A small coin's clink: bright, slightly inharmonic, quick."""
    return partials(f0, dur, [(1, amp, 0.22), (2.32, 0.55 * amp, 0.12), (3.9, 0.3 * amp, 0.07),
                              (5.6, 0.15 * amp, 0.04)], attack=0.0008)


def flute(f0, dur, amp=1.0, vibrato=0.004, rng=None, breath=0.04, attack=0.06, release=0.12):
    """A soft flute-like voice: near-sine with a little second and third harmonic and a slow vibrato."""
    n = samples(dur + release)
    out = [0.0] * n
    ph = 0.0
    nd = samples(dur)
    for k in range(n):
        t = k / SR
        depth = vibrato * min(1.0, max(0.0, (t - 0.2) / 0.3))
        f = f0 * (1 + depth * math.sin(TAU * 5.2 * t))
        ph += TAU * f / SR
        out[k] = amp * (math.sin(ph) + 0.22 * math.sin(2 * ph) + 0.06 * math.sin(3 * ph))
    if rng is not None and breath > 0:
        b = svf(noise(dur + release, rng, amp * breath), "band", f0 * 2, 2.0)
        for k in range(n):
            out[k] += b[k]
    # Attack, sustain with a gentle sag, and a release past the written length.
    na = samples(attack)
    nr = samples(release)
    for k in range(n):
        if k < na:
            g = k / na
        elif k < nd:
            g = 1.0 - 0.15 * (k - na) / max(1, nd - na)
        else:
            g = 0.85 * max(0.0, 1 - (k - nd) / nr)
        out[k] *= g
    return out


def grains(rng, count, span, lo, hi, length=(0.003, 0.009), q=(1.5, 3.0), fall=2.5, amp=1.0):
    """A crunch: short bursts of band-limited noise scattered over `span` seconds, fading out."""
    out = silence(span + length[1] + 0.02)
    for g in range(count):
        t = span * (rng.random() ** 1.6)
        level = amp * math.exp(-fall * t / span) * (0.5 + 0.5 * rng.random())
        dur = rng.uniform(*length)
        burst = decay(noise(dur, rng, level), dur / 3, attack=0.0005)
        centre = lo * (hi / lo) ** rng.random()
        mix(out, svf(burst, "band", centre, rng.uniform(*q)), t)
    return out


def whoosh(rng, dur, f_start, f_end, q=1.4, peak=0.35, amp=1.0, curve=1.0):
    """Air moving past: noise through a swept band-pass, swelling to `peak` of its length and fading."""
    sig = svf(noise(dur, rng, amp), "band", f_start, q, cutoff_end=f_end, curve=curve)
    return envelope(sig, [(0, 0), (dur * peak, 1), (dur, 0)])


def rng_for(name):
    """Each sound has its own seeded generator so it comes out the same on every run."""
    return random.Random(sum((i + 1) * ord(c) for i, c in enumerate(name)))
