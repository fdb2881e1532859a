"""Sound effects, each a short recipe of synth voices. Paths are the game's."""
import math
import os

import synth
from synth import SR, adsr, exp_env, mix, noise, sine, square, sweep, tone, tri0, triangle


def charge():
    """Rising whine that settles on the pitch the loop keeps."""
    d = 1.0
    up = sweep(180.0, 900.0, 0.9)
    lead = tone(d, up, lambda p: square(p, 0.125), 0.25,
                env=lambda t: min(1.0, t / 0.05) * (0.6 + 0.4 * math.sin(2 * math.pi * (8 + 22 * t) * t) ** 2))
    body = tone(d, up, triangle, 0.35, env=lambda t: min(1.0, t / 0.05))
    return synth.fade_edges(mix(lead, body), 5)


def charge_loop():
    """Half a second that repeats without a click.

    900 Hz is exactly 49 samples per period, the 30 Hz shimmer is 1470 samples,
    and 22050 samples hold whole numbers of both; the wave starts at 0 rising.
    """
    n = 22050
    out = []
    for i in range(n):
        base = tri0(i / 49.0) * 0.45 + math.sin(2 * math.pi * i / 24.5) * 0.12
        shimmer = 0.75 + 0.25 * math.sin(2 * math.pi * i / 1470.0)
        out.append(base * shimmer)
    return out


def dash():
    d = 0.35
    whoosh = noise(d, 0.6, env=lambda t: min(1.0, t / 0.02) * math.exp(-t / 0.12), seed=3,
                   cutoff=None)
    whoosh = synth.lowpass(whoosh, lambda t: 6000 * math.exp(-t / 0.1) + 400)
    thump = tone(d, sweep(90, 260, 0.2), lambda p: square(p, 0.5), 0.25, env=exp_env(0.08))
    return synth.fade_edges(mix(whoosh, thump))


def die():
    notes = [880, 740, 587, 440, 349, 262]
    parts, offs = [], []
    for i, f in enumerate(notes):
        parts.append(tone(0.14, f, lambda p: square(p, 0.5), 0.25, env=lambda t: adsr(t, 0.14, d=0.04, s=0.6)))
        offs.append(i * 0.09)
    burst = noise(1.0, 0.35, env=exp_env(0.25), seed=5, rate=0.35)
    fall = tone(1.1, sweep(600, 60, 1.0), triangle, 0.3, env=exp_env(0.45))
    return synth.fade_edges(mix(*parts, burst, fall, offsets=offs + [0.0, 0.05]))


def fade_in():
    d = 0.8
    steps = [392, 523, 659, 784, 1047, 1319]
    parts, offs = [], []
    for i, f in enumerate(steps):
        parts.append(tone(0.2, f, tri0, 0.3, env=exp_env(0.07)))
        parts.append(tone(0.2, f * 2, lambda p: square(p, 0.125), 0.08, env=exp_env(0.05)))
        offs += [i * 0.09, i * 0.09]
    gliss = tone(d, sweep(250, 1500, 0.7), triangle, 0.25,
                 env=lambda t: min(1.0, t / 0.1) * max(0.0, 1 - t / d))
    return synth.fade_edges(mix(*parts, gliss, offsets=offs + [0.0]))


def hurt():
    d = 0.3
    buzz = tone(d, sweep(900, 180, 0.25), lambda p: square(p, 0.5), 0.3, env=exp_env(0.1))
    grit = noise(d, 0.25, env=exp_env(0.06), seed=7, rate=0.5)
    return synth.fade_edges(mix(buzz, grit))


def jump():
    d = 0.18
    return synth.fade_edges(tone(d, sweep(280, 760, 0.14), lambda p: square(p, 0.25), 0.35,
                                 env=lambda t: adsr(t, d, d=0.05, s=0.5, r=0.05)))


def land():
    d = 0.12
    thud = noise(d, 0.6, env=exp_env(0.03), seed=9, rate=0.3, cutoff=900)
    low = tone(d, sweep(140, 55, 0.08), synth.sine, 0.5, env=exp_env(0.04))
    return synth.fade_edges(mix(thud, low))


def life_gain():
    notes = ["C6", "E6", "G6", "C7", "E7"]
    parts, offs = [], []
    for i, n in enumerate(notes):
        f = synth.midi_freq(synth.note_number(n))
        parts.append(tone(0.16, f, lambda p: square(p, 0.125), 0.22, env=exp_env(0.08)))
        parts.append(tone(0.16, f, triangle, 0.2, env=exp_env(0.1)))
        offs += [i * 0.06, i * 0.06]
    return synth.fade_edges(mix(*parts, offsets=offs))


def shoot():
    d = 0.16
    pew = tone(d, sweep(1500, 380, 0.12), lambda p: square(p, 0.5), 0.32, env=exp_env(0.05))
    tick = noise(0.03, 0.15, env=exp_env(0.01), seed=11, highpass=2000)
    return synth.fade_edges(mix(pew, tick))


def explosion():
    d = 0.7
    roar = noise(d, 1.6, env=lambda t: math.exp(-t / 0.18), seed=13, rate=0.25)
    roar = synth.lowpass(roar, lambda t: 5000 * math.exp(-t / 0.15) + 300)
    crunch = tone(d, sweep(120, 40, 0.5), lambda p: square(p, 0.5), 0.18, env=exp_env(0.12))
    return synth.fade_edges(mix(roar, crunch))


# ---------------------------------------------------------------- ice boss

def blizzard():
    d = 2.5
    swell = lambda t: math.sin(math.pi * min(1.0, t / d)) ** 0.7
    wind = noise(d, 0.9, env=swell, seed=17)
    wind = synth.lowpass(wind, lambda t: 900 + 700 * math.sin(2 * math.pi * 0.9 * t) ** 2 + 500 * t)
    howl = tone(d, lambda t: 420 + 60 * math.sin(2 * math.pi * 0.7 * t), sine, 0.08, env=swell)
    rng = synth.Noise(19)
    sparkles, offs = [], []
    for i in range(14):
        f = 2400 + (rng.reg % 2400)
        rng.next()
        sparkles.append(tone(0.12, f, sine, 0.06, env=exp_env(0.04)))
        offs.append(0.1 + i * 0.16)
    return synth.fade_edges(mix(wind, howl, *sparkles, offsets=[0.0, 0.0] + offs), 20)


def boss_intro():
    d = 2.2
    parts, offs = [], []
    for i, n in enumerate(["A2", "G#2", "G2", "F#2"]):
        f = synth.midi_freq(synth.note_number(n))
        for mult in (1.0, 1.5, 2.0):
            parts.append(tone(0.5, f * mult, lambda p: square(p, 0.5), 0.1,
                              env=lambda t: adsr(t, 0.5, a=0.02, d=0.1, s=0.7, r=0.15)))
            offs.append(i * 0.45)
    rise = tone(d, sweep(110, 880, 2.0), lambda p: square(p, 0.25), 0.12,
                env=lambda t: (t / d) ** 2 * (0.6 + 0.4 * math.sin(2 * math.pi * 14 * t)) * min(1.0, (d - t) / 0.35))
    rumble = noise(d, 0.3, env=lambda t: t / d * min(1.0, (d - t) / 0.35), seed=23, rate=0.08, cutoff=400)
    return synth.fade_edges(mix(*parts, rise, rumble, offsets=offs + [0.0, 0.0]), 10)


def boss_dash():
    d = 0.5
    whoosh = noise(d, 0.8, env=lambda t: min(1.0, t / 0.05) * math.exp(-t / 0.18), seed=29)
    whoosh = synth.lowpass(whoosh, lambda t: 300 + 3000 * math.sin(math.pi * min(1.0, t / d)))
    rumble = tone(d, sweep(70, 45, 0.4), lambda p: square(p, 0.5), 0.3, env=exp_env(0.2))
    return synth.fade_edges(mix(whoosh, rumble))


def breath():
    d = 0.6
    hiss = noise(d, 0.7, env=lambda t: min(1.0, t / 0.05) * (1 - t / d), seed=31, highpass=2500)
    glints = [tone(d, f, sine, 0.06, env=lambda t: (1 - t / d) * (0.5 + 0.5 * math.sin(2 * math.pi * 11 * t)))
              for f in (2637, 3136, 3951)]
    return synth.fade_edges(mix(hiss, *glints))


def ice_break():
    d = 0.55
    crack = noise(0.08, 0.9, env=exp_env(0.02), seed=37, highpass=800)
    parts, offs = [crack], [0.0]
    for i, f in enumerate((3520, 2793, 4186, 2349, 3729, 3136)):
        parts.append(tone(0.25, f, sine, 0.18, env=exp_env(0.05)))
        offs.append(0.02 + i * 0.045)
    thump = tone(0.2, sweep(180, 60, 0.15), triangle, 0.4, env=exp_env(0.05))
    parts.append(thump)
    offs.append(0.0)
    return synth.fade_edges(mix(*parts, offsets=offs))


# ---------------------------------------------------------------- enemies

def lepron_shot():
    d = 0.2
    blip = tone(d, sweep(260, 980, 0.12), lambda p: square(p, 0.25), 0.3, env=exp_env(0.07))
    bubble = tone(d, lambda t: 520 + 180 * math.sin(2 * math.pi * 30 * t), sine, 0.2, env=exp_env(0.05))
    return synth.fade_edges(mix(blip, bubble))


def frostlob_throw():
    d = 0.35
    whoosh = noise(d, 0.6, env=lambda t: math.sin(math.pi * t / d), seed=41, highpass=1800)
    glint = tone(0.2, 2960, sine, 0.15, env=exp_env(0.06))
    return synth.fade_edges(mix(whoosh, glint, offsets=[0.0, 0.12]))


def emberwade_throw():
    d = 0.45
    roar = noise(d, 0.8, env=lambda t: min(1.0, t / 0.04) * math.exp(-t / 0.2), seed=43, rate=0.4)
    roar = synth.lowpass(roar, lambda t: 2500 * math.exp(-t / 0.2) + 300)
    crackle = noise(d, 0.25, env=lambda t: (math.sin(2 * math.pi * 23 * t) > 0.6) * math.exp(-t / 0.3),
                    seed=47, highpass=3000)
    return synth.fade_edges(mix(roar, crackle))


def crawlix_shot():
    d = 0.25
    spit = tone(d, sweep(700, 180, 0.2), triangle, 0.4, env=exp_env(0.08))
    wet = noise(0.12, 0.3, env=exp_env(0.03), seed=53, cutoff=1500)
    return synth.fade_edges(mix(spit, wet))


def rondak_roll():
    d = 0.5
    spin = tone(d, sweep(90, 420, 0.45), lambda p: square(p, 0.5), 0.22,
                env=lambda t: min(1.0, t / 0.05) * (0.6 + 0.4 * math.sin(2 * math.pi * 16 * t)))
    grind = noise(d, 0.2, env=lambda t: t / d, seed=59, rate=0.2, cutoff=1200)
    return synth.fade_edges(mix(spin, grind))


def cleavor_throw():
    d = 0.4
    heave = tone(d, sweep(160, 70, 0.3), lambda p: square(p, 0.5), 0.3, env=exp_env(0.12))
    scrape = noise(0.25, 0.5, env=exp_env(0.08), seed=61, rate=0.3, cutoff=2200)
    return synth.fade_edges(mix(heave, scrape))


def tumblor_flip():
    d = 0.3
    hop = tone(d, sweep(220, 660, 0.15), triangle, 0.35, env=exp_env(0.1))
    clank = noise(0.1, 0.35, env=exp_env(0.03), seed=67, rate=0.4, cutoff=2600)
    return synth.fade_edges(mix(hop, clank))


def crusher_slam():
    d = 0.45
    thud = tone(d, sweep(120, 40, 0.3), lambda p: square(p, 0.5), 0.45, env=exp_env(0.15))
    grit = noise(0.3, 0.45, env=exp_env(0.07), seed=71, rate=0.25, cutoff=1600)
    return synth.fade_edges(mix(thud, grit))


def buzzlet_laugh():
    d = 0.6
    giggle = tone(d, lambda t: 900 + 250 * math.sin(2 * math.pi * 9 * t), triangle, 0.35,
                  env=lambda t: (0.5 + 0.5 * math.sin(2 * math.pi * 7 * t)) * math.exp(-t / 0.4))
    buzz = tone(d, 140.0, lambda p: square(p, 0.3), 0.12, env=exp_env(0.3))
    return synth.fade_edges(mix(giggle, buzz))


def duskflap_swoop():
    d = 0.45
    screech = tone(d, sweep(1800, 900, 0.4), triangle, 0.3, env=exp_env(0.15))
    flaps = noise(d, 0.35, env=lambda t: max(0.0, math.sin(2 * math.pi * 11 * t)) * math.exp(-t / 0.3), seed=73,
                  cutoff=900)
    return synth.fade_edges(mix(screech, flaps))


def mineflit_drop():
    d = 0.35
    plunk = tone(d, sweep(520, 180, 0.2), lambda p: square(p, 0.25), 0.3, env=exp_env(0.08))
    hatch = noise(0.06, 0.25, env=exp_env(0.02), seed=91, cutoff=2500)
    whistle = tone(d, sweep(1400, 700, d), sine, 0.15, env=exp_env(0.2))
    return synth.fade_edges(mix(hatch, plunk, whistle, offsets=[0, 0, 0.05]))


def grapplor_snap():
    d = 0.3
    clack = noise(0.05, 0.5, env=exp_env(0.012), seed=57, highpass=1500)
    ring = tone(d, 1250.0, triangle, 0.25, env=exp_env(0.07))
    clunk = tone(0.12, sweep(300, 120, 0.12), lambda p: square(p, 0.4), 0.25, env=exp_env(0.04))
    return synth.fade_edges(mix(clack, ring, clunk, offsets=[0, 0.01, 0]))


def armor_activate():
    """Power rising in a heavy frame: a low hum climbing under two chirps."""
    d = 0.6
    hum = tone(d, sweep(60, 220, 0.5), lambda p: square(p, 0.5), 0.25, env=lambda t: min(1.0, t / 0.1) * max(0.0, 1 - t / d))
    chirp = tone(0.12, 880, triangle, 0.2, env=exp_env(0.05))
    chirp2 = tone(0.12, 1320, triangle, 0.2, env=exp_env(0.05))
    return synth.fade_edges(mix(hum, chirp, chirp2, offsets=[0.0, 0.35, 0.45]))


def armor_punch():
    d = 0.22
    swing = noise(d, 0.5, env=exp_env(0.05), seed=21, rate=0.4, cutoff=2500)
    knock = tone(d, sweep(180, 50, 0.12), synth.sine, 0.6, env=exp_env(0.06))
    return synth.fade_edges(mix(swing, knock))


def armor_jump():
    d = 0.3
    push = tone(d, sweep(90, 300, 0.25), lambda p: square(p, 0.5), 0.3, env=exp_env(0.1))
    hiss = noise(d, 0.3, env=exp_env(0.08), seed=23, highpass=1500)
    return synth.fade_edges(mix(push, hiss))


def armor_land():
    d = 0.25
    thud = noise(d, 0.8, env=exp_env(0.05), seed=25, rate=0.25, cutoff=600)
    low = tone(d, sweep(110, 40, 0.15), synth.sine, 0.7, env=exp_env(0.07))
    return synth.fade_edges(mix(thud, low))


def flailor_swing():
    d = 0.5
    whirl = noise(d, 0.5, env=lambda t: (0.55 + 0.45 * math.sin(2 * math.pi * 9 * t)) * math.exp(-t / 0.35),
                  seed=79, highpass=900)
    rattle = noise(d, 0.3, env=lambda t: (math.sin(2 * math.pi * 31 * t) > 0.7) * math.exp(-t / 0.25), seed=83,
                   highpass=3500)
    hum = tone(d, sweep(110, 70, 0.4), triangle, 0.25, env=exp_env(0.2))
    return synth.fade_edges(mix(whirl, rattle, hum))


def delvon_throw():
    d = 0.4
    grunt = tone(0.15, sweep(220, 140, 0.15), lambda p: square(p, 0.4), 0.3, env=exp_env(0.06))
    whirr = noise(d, 0.45, env=lambda t: max(0.0, math.sin(2 * math.pi * 14 * t)) * math.exp(-t / 0.25), seed=89,
                  highpass=1400)
    return synth.fade_edges(mix(grunt, whirr, offsets=[0.0, 0.05]))


def delvon_laugh():
    d = 0.8
    cackle = tone(d, lambda t: 330 + 90 * (int(t * 10) % 2), lambda p: square(p, 0.3), 0.3,
                  env=lambda t: (math.sin(2 * math.pi * 5 * t) > -0.2) * math.exp(-t / 0.6))
    return synth.fade_edges(cackle)
def igloo_spawn():
    """A soft puff of snow from the doorway and a bright two-note call."""
    puff = noise(0.25, 0.5, env=exp_env(0.07), seed=79, rate=0.5, cutoff=1800)
    call = tone(0.1, 1245, triangle, 0.25, env=exp_env(0.04))
    call2 = tone(0.14, 1661, triangle, 0.25, env=exp_env(0.05))
    return synth.fade_edges(mix(puff, call, call2, offsets=[0.0, 0.12, 0.22]))


def igloo_collapse():
    """Snow blocks giving way: a low rumble under a clatter of falling pieces."""
    d = 0.9
    rumble = noise(d, 0.7, env=exp_env(0.3), seed=83, rate=0.2, cutoff=500)
    sink = tone(d, sweep(160, 45, 0.7), synth.sine, 0.5, env=exp_env(0.35))
    knocks, offs = [], []
    for i in range(6):
        knocks.append(noise(0.06, 0.35, env=exp_env(0.015), seed=89 + i, rate=0.6, cutoff=2200))
        offs.append(0.05 + i * 0.11)
    return synth.fade_edges(mix(rumble, sink, *knocks, offsets=[0.0, 0.0] + offs))


def glisser_turbo():
    """A skate blade biting the air: a rising hiss over a quick glide up."""
    d = 0.45
    hiss = noise(d, 0.45, env=lambda t: min(1.0, t / 0.05) * math.exp(-t / 0.2), seed=97, highpass=2500)
    glide = tone(d, sweep(500, 1400, 0.3), lambda p: square(p, 0.25), 0.2, env=exp_env(0.15))
    return synth.fade_edges(mix(hiss, glide))


# ---------------------------------------------------------------- the fire boss

def pyrodon_jump():
    d = 0.5
    heave = tone(d, sweep(70, 150, 0.35), lambda p: square(p, 0.5), 0.35, env=exp_env(0.18))
    roar = noise(d, 0.5, env=lambda t: min(1.0, t / 0.05) * math.exp(-t / 0.2), seed=79, rate=0.3, cutoff=1400)
    return synth.fade_edges(mix(heave, roar))


def pyrodon_land():
    d = 0.6
    quake = tone(d, sweep(90, 30, 0.5), lambda p: square(p, 0.5), 0.5, env=exp_env(0.2))
    rubble = noise(0.4, 0.55, env=exp_env(0.1), seed=83, rate=0.2, cutoff=900)
    return synth.fade_edges(mix(quake, rubble))


def pyrodon_lava():
    d = 0.5
    slop = tone(d, sweep(300, 90, 0.3), sine, 0.4, env=exp_env(0.12))
    gurgle = tone(d, lambda t: 160 + 60 * math.sin(2 * math.pi * 17 * t), triangle, 0.25, env=exp_env(0.2))
    hiss = noise(d, 0.25, env=lambda t: math.sin(math.pi * t / d), seed=89, highpass=2000)
    return synth.fade_edges(mix(slop, gurgle, hiss))


def pyrodon_fire():
    d = 0.45
    whoomp = noise(d, 0.8, env=lambda t: min(1.0, t / 0.02) * math.exp(-t / 0.15), seed=97, rate=0.5)
    whoomp = synth.lowpass(whoomp, lambda t: 4000 * math.exp(-t / 0.12) + 500)
    spit = tone(0.2, sweep(500, 200, 0.15), lambda p: square(p, 0.25), 0.2, env=exp_env(0.06))
    return synth.fade_edges(mix(whoomp, spit))


def lava_flare():
    d = 0.7
    blaze = noise(d, 0.8, env=lambda t: min(1.0, t / 0.03) * math.exp(-t / 0.3), seed=101, rate=0.6)
    blaze = synth.lowpass(blaze, lambda t: 3000 * math.exp(-t / 0.3) + 700)
    crackle = noise(d, 0.3, env=lambda t: (math.sin(2 * math.pi * 29 * t) > 0.5) * math.exp(-t / 0.4),
                    seed=103, highpass=3500)
    return synth.fade_edges(mix(blaze, crackle))


SOUNDS = {
    "sound_effects/rovan/Charge.wav": charge,
    "sound_effects/rovan/Charge_loop.wav": charge_loop,
    "sound_effects/rovan/Dash.wav": dash,
    "sound_effects/rovan/Die.wav": die,
    "sound_effects/rovan/Fade In.wav": fade_in,
    "sound_effects/rovan/Hurt.wav": hurt,
    "sound_effects/rovan/Jump.wav": jump,
    "sound_effects/rovan/Land.wav": land,
    "sound_effects/rovan/LifeGain.wav": life_gain,
    "sound_effects/95 - RVS - Misc. dash, jump, move (7).wav": shoot,
    "sound_effects/58 - RVS - Enemy Die (3).wav": explosion,
    "sound_effects/glacior/Blizzard.wav": blizzard,
    "sound_effects/glacior/Boss Intro.wav": boss_intro,
    "sound_effects/glacior/Dash.wav": boss_dash,
    "sound_effects/glacior/Glacior Breath.wav": breath,
    "sound_effects/glacior/Ice Break.wav": ice_break,
    "sound_effects/pyrodon/Jump.wav": pyrodon_jump,
    "sound_effects/pyrodon/Land.wav": pyrodon_land,
    "sound_effects/pyrodon/Lava Throw.wav": pyrodon_lava,
    "sound_effects/pyrodon/Fire Shot.wav": pyrodon_fire,
    "sound_effects/pyrodon/Lava Flare.wav": lava_flare,
    "sound_effects/enemies/LepronShot.wav": lepron_shot,
    "sound_effects/enemies/FrostlobThrow.wav": frostlob_throw,
    "sound_effects/enemies/EmberwadeThrow.wav": emberwade_throw,
    "sound_effects/enemies/CrawlixShot.wav": crawlix_shot,
    "sound_effects/enemies/RondakRoll.wav": rondak_roll,
    "sound_effects/enemies/CleavorThrow.wav": cleavor_throw,
    "sound_effects/enemies/TumblorFlip.wav": tumblor_flip,
    "sound_effects/enemies/CrusherSlam.wav": crusher_slam,
    "sound_effects/enemies/BuzzletLaugh.wav": buzzlet_laugh,
    "sound_effects/enemies/DuskflapSwoop.wav": duskflap_swoop,
    "sound_effects/enemies/MineflitDrop.wav": mineflit_drop,
    "sound_effects/enemies/GrapplorSnap.wav": grapplor_snap,
    "sound_effects/enemies/IglooSpawn.wav": igloo_spawn,
    "sound_effects/enemies/IglooCollapse.wav": igloo_collapse,
    "sound_effects/enemies/GlisserTurbo.wav": glisser_turbo,
    "sound_effects/armor/Activate.wav": armor_activate,
    "sound_effects/armor/Punch.wav": armor_punch,
    "sound_effects/armor/Jump.wav": armor_jump,
    "sound_effects/armor/Land.wav": armor_land,
    "sound_effects/enemies/FlailorSwing.wav": flailor_swing,
    "sound_effects/enemies/DelvonThrow.wav": delvon_throw,
    "sound_effects/enemies/DelvonLaugh.wav": delvon_laugh,
}


def build(root):
    for rel, recipe in SOUNDS.items():
        samples = recipe()
        if rel.endswith("Charge_loop.wav"):
            samples = [x * 0.89 / 0.57 for x in samples]   # fixed gain keeps it periodic
        else:
            samples = synth.normalize(samples, 0.8)
        synth.write_wav(os.path.join(root, rel), samples)
    return len(SOUNDS)
