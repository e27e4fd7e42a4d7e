# clips.py: the recipe of every sound effect, by the clip name the game plays it under.
# Each recipe returns a dry mono signal and the sox effects (room, tone) laid over it.
# Look next: dsp.py for the instruments, make_sounds.py for loudness and encoding.
from dsp import (bell, coin, decay, envelope, flute, freq, grains, marimba, mix, noise, partials, silence, svf,
                 sweep, whoosh, wood)

SMALL_ROOM = ["reverb", "15", "60", "20", "100", "0"]
ROOM = ["reverb", "30", "50", "40", "100", "5"]
HALL = ["reverb", "45", "45", "70", "100", "10"]


def chime_run(notes, step, ring=0.45, dur=0.9, amp=1.0, instrument=bell, detune=1.0):
    out = []
    for i, n in enumerate(notes):
        mix(out, instrument(freq(n) * detune, dur, ring, amp), i * step)
    return out


def sparkle(rng, dur, count, lo=3000, hi=7000, amp=0.25):
    """A dust of tiny high pings."""
    out = silence(dur + 0.2)
    for _ in range(count):
        f = lo * (hi / lo) ** rng.random()
        mix(out, partials(f, 0.2, [(1, amp * (0.4 + 0.6 * rng.random()), 0.05)]), dur * rng.random())
    return out


# ---- moving pieces ---------------------------------------------------------------------------------


def swap(rng):
    # Two pieces trade places: a wooden tok and the neighbour's lighter tik.
    out = wood(980, 0.18, 0.035, 1.0, rng)
    mix(out, wood(1320, 0.15, 0.028, 0.55, rng), 0.055)
    return out, SMALL_ROOM


def swapBack(rng):
    # The same wood, lower and falling: the move did not take.
    out = wood(700, 0.2, 0.04, 1.0, rng)
    mix(out, wood(540, 0.2, 0.045, 0.8, rng), 0.085)
    return out, SMALL_ROOM


def drop(rng):
    # A piece settling into its cell: a soft rounded plop.
    out = sweep(430, 250, 0.12, 1.0, decay=0.035, harmonics=((1, 1.0), (2, 0.15)))
    mix(out, wood(1500, 0.06, 0.012, 0.25, rng, knock=0.1))
    return out, SMALL_ROOM


def buttonClick(rng):
    # A bubbly pop under the finger.
    out = sweep(420, 980, 0.06, 1.0, decay=0.018, harmonics=((1, 1.0), (2, 0.12)), curve=0.6)
    mix(out, wood(2200, 0.04, 0.006, 0.2, rng, knock=0.15))
    return out, SMALL_ROOM


# ---- clearing -----------------------------------------------------------------------------------------


def cookieCrush(rng):
    # Biting into a biscuit: a crumbly crunch over a soft body.
    out = grains(rng, 26, 0.16, 1400, 5200, amp=1.0)
    body = decay(svf(noise(0.07, rng, 0.9), "low", 900), 0.02)
    mix(out, body)
    mix(out, marimba(freq("E5"), 0.25, 0.06, 0.18))
    return out, SMALL_ROOM


def waffleExplode(rng):
    # A crisp waffle grid snapping: drier and brighter than a biscuit, with a hollow knock.
    out = grains(rng, 16, 0.09, 2600, 7500, length=(0.002, 0.006), amp=0.9)
    mix(out, wood(640, 0.16, 0.03, 0.7, rng))
    return out, SMALL_ROOM


def gingerbreadExplode(rng):
    # A thick gingerbread biscuit breaking: a lower, longer crunch.
    out = grains(rng, 30, 0.24, 700, 3200, length=(0.004, 0.012), amp=1.0, fall=2.0)
    mix(out, wood(300, 0.2, 0.05, 0.6, rng))
    return out, SMALL_ROOM


def gingerbread(rng):
    # The gingerbread figure hops up a row: a springy rise and a little landing tap.
    out = sweep(260, 620, 0.16, 0.8, harmonics=((1, 1.0), (3, 0.12)), curve=0.7)
    envelope(out, [(0, 0), (0.02, 1), (0.12, 0.8), (0.16, 0)])
    mix(out, wood(900, 0.12, 0.025, 0.7, rng), 0.17)
    return out, SMALL_ROOM


def marshmallowExplode(rng):
    # A marshmallow giving way: a soft, muffled poof.
    out = svf(noise(0.3, rng), "low", 2600, 0.8, cutoff_end=350)
    envelope(out, [(0, 0), (0.012, 1), (0.08, 0.45), (0.3, 0)])
    mix(out, sweep(200, 120, 0.16, 0.7, decay=0.05))
    return out, SMALL_ROOM


def chocolateExplode(rng):
    # A slab of chocolate snapping: two sharp cracks with a short resonant body.
    def snap(level):
        s = decay(noise(0.02, rng, level), 0.003, attack=0.0003)
        s = svf(s, "high", 900)
        mix(s, partials(1450, 0.08, [(1, 0.5 * level, 0.018), (2.05, 0.3 * level, 0.012)]))
        return s
    out = snap(1.0)
    mix(out, snap(0.6), 0.035)
    mix(out, sweep(220, 150, 0.1, 0.5, decay=0.03))
    return out, SMALL_ROOM


def rockCandyExplode(rng):
    # A sugar crystal shattering: a crack and a spray of glassy tinkles.
    out = svf(decay(noise(0.03, rng, 0.8), 0.006), "high", 2500)
    for _ in range(16):
        f = 2400 * (6800 / 2400) ** rng.random()
        ring = 0.04 + 0.1 * rng.random()
        mix(out, partials(f, ring * 4, [(1, 0.3 + 0.25 * rng.random(), ring), (2.7, 0.1, ring * 0.4)]),
            0.25 * rng.random() ** 1.5)
    return out, ROOM


def cageExplode(rng):
    # The candy-cane lattice breaking apart: two light clinks and a crack.
    def clink(f0, level):
        return partials(f0, 0.35, [(1, level, 0.09), (2.41, 0.5 * level, 0.05), (3.93, 0.3 * level, 0.03),
                                   (5.3, 0.15 * level, 0.02)])
    out = svf(decay(noise(0.02, rng, 0.5), 0.004), "band", 3000, 1.0)
    mix(out, clink(820, 0.9))
    mix(out, clink(1090, 0.6), 0.045)
    return out, ROOM


def collectibleExplode(rng):
    # A treasure reaches its exit: a happy three-note wooden run with a sparkle.
    out = chime_run(["C6", "E6", "G6"], 0.075, ring=0.2, dur=0.6, instrument=marimba)
    mix(out, sparkle(rng, 0.3, 10, amp=0.12), 0.15)
    return out, ROOM


def collectTarget(rng):
    # A piece arrives at its target icon: one bright ting, slightly doubled so it shimmers.
    out = bell(freq("E6"), 0.7, 0.22, 0.8)
    mix(out, bell(freq("E6") * 1.004, 0.7, 0.22, 0.4))
    mix(out, bell(freq("B6"), 0.4, 0.1, 0.25), 0.01)
    return out, ROOM


# ---- special pieces --------------------------------------------------------------------------------


def bomb(rng):
    # A bomb (or cross breaker) is made: a round low bloop that rises, and a ping.
    out = sweep(90, 200, 0.2, 1.0, harmonics=((1, 1.0), (2, 0.3)), curve=0.8)
    envelope(out, [(0, 0), (0.01, 1), (0.12, 0.7), (0.2, 0)])
    mix(out, bell(freq("D6"), 0.6, 0.18, 0.35), 0.12)
    return out, ROOM


def bombExplode(rng):
    # A bomb going off: a deep thump with a rumbling tail.
    out = sweep(150, 38, 0.55, 1.0, decay=0.16, harmonics=((1, 1.0), (2, 0.25)), attack=0.002)
    rumble = svf(noise(0.55, rng, 0.7), "low", 700, 0.7, cutoff_end=120)
    envelope(rumble, [(0, 0), (0.006, 1), (0.12, 0.4), (0.55, 0)])
    mix(out, rumble)
    mix(out, svf(decay(noise(0.015, rng, 0.5), 0.003), "low", 2500))
    return out, ROOM


def colRowBreaker(rng):
    # A row or column breaker is made: a short rising swish and a ping on top.
    out = whoosh(rng, 0.28, 600, 4200, q=2.0, peak=0.7)
    mix(out, bell(freq("A6"), 0.5, 0.14, 0.35), 0.2)
    return out, ROOM


def colRowBreakerExplode(rng):
    # A breaker's beam sweeping its line: a fast falling whoosh with a soft zap inside.
    out = whoosh(rng, 0.5, 5200, 650, q=1.2, peak=0.12, curve=0.6)
    mix(out, whoosh(rng, 0.35, 2500, 400, q=3.0, peak=0.1, amp=0.5), 0.03)
    mix(out, sweep(1300, 260, 0.3, 0.16, decay=0.12, harmonics=((1, 1.0), (2, 0.3))))
    return out, ROOM


def rainbow(rng):
    # A rainbow piece is made: a quick glittering climb through a major chord.
    notes = ["C6", "E6", "G6", "C7", "E7"]
    out = chime_run(notes, 0.035, ring=0.25, dur=0.7, amp=0.6)
    air = svf(noise(0.45, rng, 0.15), "high", 6000)
    envelope(air, [(0, 0), (0.2, 1), (0.45, 0)])
    mix(out, air)
    mix(out, chime_run(notes, 0.035, ring=0.25, dur=0.7, amp=0.3, detune=1.003), 0.006)
    return out, HALL


def rainbowExplode(rng):
    # A rainbow sweeping its colour off the board: a long shimmering glissando upward.
    scale_notes = ["C5", "D5", "E5", "G5", "A5", "C6", "D6", "E6", "G6", "A6", "C7", "E7"]
    out = chime_run(scale_notes, 0.05, ring=0.3, dur=0.8, amp=0.45)
    mix(out, chime_run(scale_notes, 0.05, ring=0.3, dur=0.8, amp=0.2, detune=1.003), 0.012)
    air = svf(noise(0.9, rng, 0.18), "band", 5000, 0.7, cutoff_end=9000)
    envelope(air, [(0, 0), (0.5, 1), (0.9, 0)])
    mix(out, air)
    mix(out, sparkle(rng, 0.7, 20, amp=0.12), 0.1)
    return out, HALL


# ---- coins and meta ------------------------------------------------------------------------------------


def coinPay(rng):
    # Coins leaving the purse: two clinks, falling.
    out = coin(freq("E7"), 0.5, 0.8)
    mix(out, coin(freq("B6"), 0.5, 0.7), 0.09)
    mix(out, svf(decay(noise(0.05, rng, 0.2), 0.012), "high", 5000), 0.09)
    return out, ROOM


def coinAdd(rng):
    # Coins coming in: the two bright rising clinks of a till, and a glint.
    out = coin(freq("B6"), 0.6, 0.7)
    mix(out, coin(freq("E7"), 0.8, 0.85), 0.085)
    mix(out, sparkle(rng, 0.25, 6, 5000, 9000, 0.1), 0.12)
    return out, ROOM


def spinWheel(rng):
    # The lucky wheel turning for its 4 s: a wooden peg ticking past the pointer every 30 degrees,
    # fast at first and slowing to a stop as the wheel eases out (smoother step over about five and
    # a half turns), under a soft rush of air that fades with the speed; a last clack as it settles
    # (the eased wheel barely moves in its last moments, so the clack comes as the last peg passes).
    dur, turn = 4.0, 1995.0
    out = silence(dur)
    def eased(t):
        return t * t * t * (t * (6 * t - 15) + 10)
    # The moment each peg passes: the angle eased(t / dur) * turn crosses the next multiple of 30.
    peg, k, steps = 30.0, 1, 4000
    for i in range(1, steps + 1):
        t = dur * i / steps
        if eased(t / dur) * turn >= peg * k:
            speed = 1.0 - abs(2 * t / dur - 1) ** 2  # the wheel's speed, highest at mid-turn
            mix(out, wood(1250 + 120 * rng.random(), 0.07, 0.016, 0.35 + 0.45 * (1 - speed), rng, knock=0.3), t)
            k += 1
    air = svf(noise(dur, rng, 0.25), "band", 900, 0.8, cutoff_end=400)
    envelope(air, [(0, 0), (0.5, 1), (2.0, 0.6), (3.6, 0)])
    mix(out, air)
    mix(out, wood(820, 0.16, 0.04, 0.9, rng), 3.7)
    return out, SMALL_ROOM


def UIPopupLevelSkipped(rng):
    # The level is skipped: a forward swoosh into a rising chime.
    out = whoosh(rng, 0.35, 500, 3500, q=1.6, peak=0.8, amp=0.6)
    mix(out, chime_run(["G5", "C6", "E6", "G6"], 0.08, ring=0.35, dur=0.9, amp=0.6), 0.25)
    return out, HALL


def star(note, rng, extra):
    out = bell(freq(note), 1.1, 0.5, 0.75)
    mix(out, bell(freq(note) * 2, 0.7, 0.2, 0.18), 0.004)
    mix(out, sparkle(rng, 0.2 + 0.15 * extra, 4 + 6 * extra, amp=0.08 + 0.03 * extra), 0.03)
    return out, HALL


def star1(rng):
    # The stars chime one after another up a major chord; the third shines most.
    return star("C6", rng, 0)


def star2(rng):
    return star("E6", rng, 1)


def star3(rng):
    return star("G6", rng, 2)


# ---- popups -----------------------------------------------------------------------------------------------


def UIPopupTarget(rng):
    # The level's targets slide in: an airy lift and a gentle two-note call.
    out = whoosh(rng, 0.3, 400, 2400, q=1.5, peak=0.8, amp=0.4)
    mix(out, bell(freq("G5"), 0.9, 0.35, 0.6), 0.22)
    mix(out, bell(freq("D6"), 1.0, 0.45, 0.6), 0.4)
    return out, HALL


def UIPopupCompleted(rng):
    # Every target is met: a bright arpeggio climbing to the octave.
    out = chime_run(["C6", "E6", "G6", "C7"], 0.09, ring=0.45, dur=1.1, amp=0.55)
    mix(out, chime_run(["C5", "G5"], 0.0, ring=0.6, dur=1.2, amp=0.25, instrument=marimba), 0.27)
    mix(out, sparkle(rng, 0.4, 10, amp=0.08), 0.3)
    return out, HALL


def UIPopupWin(rng):
    # The level is won: a little fanfare of chimes over a warm chord.
    out = []
    melody = [("G5", 0.0), ("C6", 0.12), ("E6", 0.24), ("G6", 0.36), ("E6", 0.6), ("G6", 0.72)]
    for n, t in melody:
        mix(out, bell(freq(n), 0.9, 0.3, 0.5), t)
    for n in ["C6", "E6", "G6", "C7"]:
        mix(out, bell(freq(n), 2.0, 0.8, 0.3), 0.96)
    for n, a in [("C4", 0.35), ("G4", 0.25), ("E5", 0.2)]:
        mix(out, flute(freq(n), 1.5, a, rng=rng, attack=0.1, release=0.5), 0.9)
    mix(out, sparkle(rng, 0.9, 18, amp=0.07), 0.9)
    return out, HALL


def UIPopupLose(rng):
    # Out of moves: a soft, sympathetic fall, not a scold.
    out = []
    for n, t, d in [("G4", 0.0, 0.3), ("F#4", 0.32, 0.3), ("F4", 0.64, 0.3), ("E4", 0.96, 0.75)]:
        mix(out, flute(freq(n), d, 0.5, vibrato=0.006, rng=rng, attack=0.04, release=0.18), t)
    for n in ["C3", "G3"]:
        mix(out, marimba(freq(n), 1.2, 0.5, 0.3), 0.96)
    return out, HALL


def UIPopupNoMatches(rng):
    # No move is left: a puzzled two-note question, then the pieces shuffle.
    out = marimba(freq("E5"), 0.5, 0.2, 0.7)
    mix(out, marimba(freq("C5"), 0.6, 0.25, 0.7), 0.2)
    mix(out, whoosh(rng, 0.45, 800, 3000, q=1.2, peak=0.5, amp=0.35), 0.45)
    mix(out, grains(rng, 12, 0.35, 1500, 4000, amp=0.25), 0.5)
    return out, ROOM


# ---- boosters -----------------------------------------------------------------------------------------------


def singleBooster(rng):
    # The lollipop hammer comes down on one piece: a round wooden bonk and a ping.
    out = wood(420, 0.3, 0.06, 1.0, rng, knock=0.4)
    mix(out, sweep(180, 90, 0.12, 0.5, decay=0.04))
    mix(out, bell(freq("C7"), 0.5, 0.15, 0.3), 0.05)
    return out, ROOM


def rowBooster(rng):
    # A beam across the row: a rising whoosh that opens up, and a chime.
    out = whoosh(rng, 0.55, 700, 4500, q=1.3, peak=0.4)
    mix(out, bell(freq("G6"), 0.7, 0.25, 0.3), 0.25)
    return out, ROOM


def columnBooster(rng):
    # A beam down the column: the same air falling, and a lower chime.
    out = whoosh(rng, 0.55, 4500, 700, q=1.3, peak=0.4)
    mix(out, bell(freq("D6"), 0.7, 0.25, 0.3), 0.25)
    return out, ROOM


def rainbowBooster(rng):
    # A sweep of one colour: a shimmering glissando falling from the top.
    notes = ["E7", "C7", "A6", "G6", "E6", "D6", "C6", "A5", "G5"]
    out = chime_run(notes, 0.045, ring=0.3, dur=0.8, amp=0.45)
    mix(out, chime_run(notes, 0.045, ring=0.3, dur=0.8, amp=0.2, detune=0.997), 0.01)
    air = svf(noise(0.7, rng, 0.15), "high", 5500)
    envelope(air, [(0, 0), (0.15, 1), (0.7, 0)])
    mix(out, air)
    return out, HALL


def ovenBooster(rng):
    # The oven swaps two pieces: a warm whoomp of heat and the oven timer's ding.
    heat = svf(noise(0.5, rng, 1.0), "low", 300, 0.9, cutoff_end=900)
    envelope(heat, [(0, 0), (0.15, 1), (0.5, 0)])
    out = heat
    mix(out, bell(freq("A5"), 1.4, 0.6, 0.55), 0.35)
    mix(out, bell(freq("A6"), 0.8, 0.25, 0.15), 0.352)
    return out, HALL


EFFECTS = [swap, swapBack, cookieCrush, bomb, bombExplode, colRowBreaker, colRowBreakerExplode, rainbow,
           rainbowExplode, drop, coinPay, coinAdd, UIPopupLevelSkipped, waffleExplode, collectTarget,
           cageExplode, gingerbreadExplode, gingerbread, marshmallowExplode, collectibleExplode,
           chocolateExplode, rockCandyExplode, star1, star2, star3, buttonClick, UIPopupTarget,
           UIPopupCompleted, UIPopupWin, UIPopupLose, UIPopupNoMatches, singleBooster, rowBooster,
           columnBooster, rainbowBooster, ovenBooster, spinWheel]

# The spoken praise: the clip it is stored under and the text said ("exellent" keeps the game's
# spelling as a name and says the word properly).
WORDS = [("amazing", "Amazing!"), ("exellent", "Excellent!"), ("great", "Great!")]
