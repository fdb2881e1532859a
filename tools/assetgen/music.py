"""The three music tracks, written as note data and rendered by synth.py.

A song is a tempo, a chord per bar for each section, a lead melody per
section ("E5/4" = E5 for four sixteenths, "r/2" = rest) and the bass, arpeggio
and drum patterns. Notes that ring past the end wrap to the start, so the track
loops without a seam. The WAV is encoded with lame at fixed settings.
"""
import math
import os
import subprocess
import tempfile

import synth
from synth import SR

CHORD_SHAPES = {"": [0, 4, 7], "m": [0, 3, 7], "7": [0, 4, 7, 10]}


def chord_tones(name):
    root = name[0]
    rest = name[1:]
    if rest[:1] in ("#", "b"):
        root += rest[0]
        rest = rest[1:]
    base = synth.note_number(root + "0") - 12   # pitch class, octave -1
    return base % 12, CHORD_SHAPES[rest]


def melody_events(text):
    """'E5/4 r/2 ...' -> list of (step, midi or None, length); bars split by '|'."""
    events, step = [], 0
    for bar in text.split("|"):
        bar_len = 0
        for tok in bar.split():
            name, length = tok.split("/")
            length = int(length)
            events.append((step, None if name == "r" else synth.note_number(name), length))
            step += length
            bar_len += length
        if bar_len != 16:
            raise ValueError("bar of %d sixteenths: %r" % (bar_len, bar))
    return events


# ---------------------------------------------------------------- instruments

def env_note(length, a=0.004, d=0.08, s=0.6, r=0.03):
    return lambda t: synth.adsr(t, length, a, d, s, r)


def inst_lead(midi, dur):
    f = synth.midi_freq(midi)
    return synth.tone(dur, f, lambda p: synth.square(p, 0.25), 1.0, env=env_note(dur),
                      vibrato=0.007, vib_rate=5.5, vib_delay=0.18)


def inst_lead_hot(midi, dur):
    f = synth.midi_freq(midi)
    a = synth.tone(dur, f, lambda p: synth.square(p, 0.5), 0.7, env=env_note(dur, s=0.7),
                   vibrato=0.008, vib_rate=6.0, vib_delay=0.15)
    b = synth.tone(dur, f * 1.003, lambda p: synth.square(p, 0.125), 0.4, env=env_note(dur, s=0.7))
    return synth.lowpass(synth.mix(a, b), 4500)


def inst_bell(midi, dur):
    f = synth.midi_freq(midi)
    e = synth.exp_env(0.12)
    return synth.mix(synth.tone(dur, f, synth.triangle, 0.8, env=e),
                     synth.tone(dur, f * 2, synth.sine, 0.25, env=synth.exp_env(0.05)))


def inst_bass_tri(midi, dur):
    return synth.tone(dur, synth.midi_freq(midi), synth.triangle, 1.0, env=env_note(dur, d=0.05, s=0.85, r=0.02))


def inst_bass_sq(midi, dur):
    tone = synth.tone(dur, synth.midi_freq(midi), lambda p: synth.square(p, 0.5), 1.0,
                      env=env_note(dur, d=0.06, s=0.7, r=0.02))
    return synth.lowpass(tone, 900)


def drum_kick():
    return synth.tone(0.16, synth.sweep(160, 42, 0.1), synth.sine, 1.0, env=synth.exp_env(0.06))


def drum_snare():
    body = synth.tone(0.12, synth.sweep(240, 160, 0.05), synth.triangle, 0.5, env=synth.exp_env(0.04))
    hiss = synth.noise(0.18, 0.8, env=synth.exp_env(0.05), seed=3, highpass=1200)
    return synth.mix(body, hiss)


def drum_hat():
    return synth.noise(0.04, 1.0, env=synth.exp_env(0.012), seed=5, highpass=6000)


def drum_open():
    return synth.noise(0.16, 1.0, env=synth.exp_env(0.05), seed=7, highpass=5000)


DRUMS = {"k": drum_kick, "s": drum_snare, "x": drum_hat, "o": drum_open}


# ---------------------------------------------------------------- the songs

GLACIOR = {
    "file": "music/12. Glacior.mp3",
    "bpm": 132,
    "lead": inst_lead, "lead_vol": 0.15, "echo": 0.06,
    "bass": inst_bass_tri, "bass_vol": 0.26, "bass_octave": 2,
    "bass_pattern": [(0, 0, 2), (2, 12, 2), (4, 0, 2), (6, 12, 2), (8, 0, 2), (10, 12, 2), (12, 7, 2), (14, 12, 2)],
    "arp_vol": 0.06, "arp_octave": 5, "arp_order": [0, 1, 2, 3, 2, 1, 0, 1, 2, 3, 4, 3, 2, 1, 2, 3],
    "order": ["intro", "A", "B", "A", "C", "B"],
    "chords": {
        "intro": "Dm Bb C A",
        "A": "Dm Bb C Am Dm Bb Gm A",
        "B": "F C Dm Bb Gm Dm E A",
        "C": "Gm A Dm Dm Bb C A A",
    },
    "melody": {
        "A": "A4/4 D5/4 E5/2 F5/4 E5/2 | D5/6 C5/2 Bb4/4 F5/4 | E5/4 G5/4 C6/4 G5/2 E5/2 |"
             " A5/8 G5/2 E5/2 C5/4 | A4/4 D5/4 E5/2 F5/4 A5/2 | Bb5/6 A5/2 F5/4 D5/4 |"
             " G5/4 F5/2 E5/2 D5/4 Bb4/4 | C#5/6 E5/2 A5/8",
        "B": "C6/6 A5/2 F5/8 | G5/4 E5/4 G5/4 C6/4 | D6/6 C6/2 A5/8 | Bb5/4 A5/4 F5/4 D5/4 |"
             " G5/6 A5/2 Bb5/4 D6/4 | C6/4 A5/4 F5/4 D5/4 | E5/4 G#5/4 B5/4 D6/4 | C#6/8 A5/4 E5/4",
        "C": "G5/16 | A5/16 | F5/8 E5/8 | D5/16 | F5/8 D5/8 | E5/8 G5/8 | A5/16 | C#6/8 E6/8",
    },
    "drums": {
        "intro": {"x": "x.x.x.x.x.x.x.xo"},
        "A": {"k": "k.....k.k.k.....", "s": "....s.......s...", "x": "x.x.x.x.x.x.x.xo"},
        "B": {"k": "k.....k.k.k.....", "s": "....s.......s..s", "x": "x.x.x.x.x.x.x.x."},
        "C": {"k": "k...............", "s": "........s.......", "x": "x...x...x...x..."},
    },
}

PYRODON = {
    "file": "music/13. Pyrodon.mp3",
    "bpm": 150,
    "lead": inst_lead_hot, "lead_vol": 0.13, "echo": 0.0,
    "bass": inst_bass_sq, "bass_vol": 0.3, "bass_octave": 2,
    "bass_pattern": [(0, 0, 2), (2, 0, 2), (4, 12, 2), (6, 0, 2), (8, 0, 2), (10, 12, 2), (12, 0, 2), (14, 10, 2)],
    "arp_vol": 0.05, "arp_octave": 4, "arp_order": [0, 2, 3, 2, 0, 2, 3, 4, 0, 2, 3, 2, 0, 2, 4, 3],
    "order": ["intro", "A", "B", "C", "A", "B"],
    "chords": {
        "intro": "Em Em C B",
        "A": "Em C D B Em C D B",
        "B": "Am Em F B Am Em C B",
        "C": "Em Em C C D D B B",
    },
    "melody": {
        "A": "E5/2 E5/2 G5/2 E5/2 B5/4 A5/2 G5/2 | E5/2 E5/2 G5/2 E5/2 C6/4 B5/2 A5/2 |"
             " F#5/4 A5/4 D6/4 C6/2 A5/2 | B5/8 D#6/4 F#6/4 | E6/4 D6/2 B5/2 G5/4 E5/4 |"
             " G5/4 A5/2 B5/2 C6/4 E6/4 | D6/4 C6/2 B5/2 A5/4 F#5/4 | B5/4 A5/4 G5/4 F#5/4",
        "B": "A5/6 B5/2 C6/4 E6/4 | B5/8 G5/4 E5/4 | F5/4 A5/4 C6/4 F6/4 | D#6/8 B5/8 |"
             " A5/4 C6/4 E6/4 A6/4 | G6/6 F#6/2 E6/8 | E6/4 D6/4 C6/4 G5/4 | F#5/4 A5/4 B5/4 D#6/4",
        "C": "E5/2 r/2 E5/2 G5/2 r/2 E5/2 A5/2 G5/2 | E5/2 r/2 E5/2 G5/2 r/2 B5/2 A5/2 G5/2 |"
             " E5/2 r/2 E5/2 G5/2 r/2 E5/2 C6/2 B5/2 | G5/2 r/2 G5/2 A5/2 r/2 G5/2 E5/2 C5/2 |"
             " D5/2 r/2 D5/2 F#5/2 r/2 D5/2 A5/2 F#5/2 | D5/2 r/2 D5/2 F#5/2 r/2 A5/2 C6/2 A5/2 |"
             " B4/2 r/2 B4/2 D#5/2 r/2 B4/2 F#5/2 D#5/2 | B5/4 A5/4 G5/4 F#5/4",
    },
    "drums": {
        "intro": {"k": "k.....k.k.....k.", "x": "x.x.x.x.x.x.x.x."},
        "A": {"k": "k.....k.k.k.....", "s": "....s.......s...", "x": "x.x.x.x.x.x.x.x."},
        "B": {"k": "k.....k.k.k...k.", "s": "....s.......s...", "x": "x.x.x.x.x.x.x.xo"},
        "C": {"k": "k.k...k.k.k...k.", "s": "....s.......s.ss", "x": "xxxxxxxxxxxxxxxx"},
    },
}

BOSS = {
    "file": "music/20. Boss Battle.mp3",
    "bpm": 160,
    "lead": inst_lead_hot, "lead_vol": 0.12, "echo": 0.04,
    "bass": inst_bass_sq, "bass_vol": 0.28, "bass_octave": 2,
    "bass_pattern": [(i, (12 if i in (2, 6, 10, 13, 15) else 0), 1) for i in range(16)],
    "arp_vol": 0.035, "arp_octave": 5, "arp_order": [0, 1, 2, 1] * 4,
    "order": ["intro", "A", "B", "A", "C", "B"],
    "chords": {
        "intro": "Am Am Am E",
        "A": "Am Am F G Am Am Bb E",
        "B": "Dm E Am F Dm E F E",
        "C": "Am Bb Am Bb F E F E",
    },
    "melody": {
        "A": "A5/2 r/2 A5/2 C6/2 E6/4 D6/2 C6/2 | B5/4 C6/2 B5/2 A5/4 E5/4 |"
             " F5/2 r/2 F5/2 A5/2 C6/4 B5/2 A5/2 | G5/4 B5/4 D6/4 F6/4 | E6/6 D6/2 C6/4 A5/4 |"
             " B5/4 C6/2 D6/2 E6/8 | F6/4 E6/2 D6/2 Bb5/4 F5/4 | G#5/4 B5/4 D6/4 E6/4",
        "B": "D6/8 F6/8 | E6/8 G#5/8 | A5/4 C6/4 E6/4 A6/4 | G6/6 F6/2 E6/4 C6/4 |"
             " D6/4 E6/4 F6/4 A6/4 | G#6/8 E6/8 | F6/4 E6/4 D6/4 C6/4 | B5/8 G#5/8",
        "C": "A5/2 r/4 A5/2 r/2 A5/2 r/4 | Bb5/2 r/4 Bb5/2 r/2 Bb5/2 r/4 |"
             " A5/2 r/4 A5/2 r/2 A5/2 r/4 | Bb5/2 r/4 Bb5/2 r/2 C6/2 D6/2 r/2 |"
             " F5/2 r/4 F5/2 r/2 A5/2 r/4 | E5/2 r/4 E5/2 r/2 G#5/2 r/4 |"
             " F5/2 r/4 A5/2 r/2 C6/2 r/4 | B5/4 G#5/4 E5/4 D5/4",
    },
    "drums": {
        "intro": {"k": "k...k...k...k...", "x": "xxxxxxxxxxxxxxxx"},
        "A": {"k": "k...k...k...k.k.", "s": "....s.......s...", "x": "xxxxxxxxxxxxxxxx"},
        "B": {"k": "k.k.k...k.k.k...", "s": "....s.......s.s.", "x": "x.x.x.x.x.x.x.xo"},
        "C": {"k": "k..k..k...k..k..", "s": "....s.......s...", "x": "xxxxxxxxxxxxxxxx"},
    },
}

SONGS = [GLACIOR, PYRODON, BOSS]


def arrange(song):
    """All notes of the song: (start step, voice, midi, length in steps, volume)."""
    events = []
    bar = 0
    for section in song["order"]:
        chords = song["chords"][section].split()
        melody = song["melody"].get(section)
        if melody:
            for step, midi, length in melody_events(melody):
                if midi is None:
                    continue
                start = bar * 16 + step
                events.append((start, "lead", midi, length, song["lead_vol"]))
                if song["echo"]:
                    events.append((start + 3, "lead", midi, length, song["echo"]))
        for i, chord in enumerate(chords):
            root, shape = chord_tones(chord)
            b = bar + i
            for step, offset, length in song["bass_pattern"]:
                midi = 12 * (song["bass_octave"] + 1) + root + offset
                events.append((b * 16 + step, "bass", midi, length, song["bass_vol"]))
            tones = [root + s for s in shape] + [root + 12, root + shape[1] + 12]
            for step, idx in enumerate(song["arp_order"]):
                midi = 12 * (song["arp_octave"] + 1) + tones[idx % len(tones)]
                events.append((b * 16 + step, "arp", midi, 1, song["arp_vol"]))
            for drum, line in song["drums"].get(section, {}).items():
                for step, ch in enumerate(line):
                    if ch != ".":
                        kind = "o" if ch == "o" else drum if drum != "x" else "x"
                        vol = {"k": 0.34, "s": 0.2, "x": 0.05, "o": 0.06}[kind]
                        events.append((b * 16 + step, "drum:" + kind, 0, 0, vol))
        bar += len(chords)
    return events, bar


def render(song):
    step = 60.0 / song["bpm"] / 4
    events, bars = arrange(song)
    total = int(round(bars * 16 * step * SR))
    buf = [0.0] * total
    cache = {}
    voices = {"lead": song["lead"], "bass": song["bass"], "arp": inst_bell}
    for start, voice, midi, length, vol in events:
        if voice.startswith("drum:"):
            key = (voice,)
            if key not in cache:
                cache[key] = DRUMS[voice[5:]]()
        else:
            dur = length * step * (0.92 if voice != "arp" else 2.5)
            key = (voice, midi, round(dur, 4))
            if key not in cache:
                cache[key] = voices[voice](midi, dur)
        note = cache[key]
        s = int(round(start * step * SR)) % total
        end = s + len(note)
        first = min(end, total) - s
        buf[s:s + first] = [a + b * vol for a, b in zip(buf[s:s + first], note[:first])]
        if end > total:   # ring on into the start of the loop
            rest = note[first:]
            buf[:len(rest)] = [a + b * vol for a, b in zip(buf[:len(rest)], rest)]
    return synth.normalize(buf, 0.89), bars * 16 * step


LAME = ["lame", "--quiet", "-m", "m", "-b", "96", "--cbr", "--noreplaygain", "--nohist"]


def build(root):
    for song in SONGS:
        samples, seconds = render(song)
        out = os.path.join(root, song["file"])
        os.makedirs(os.path.dirname(out), exist_ok=True)
        with tempfile.TemporaryDirectory() as tmp:
            wav = os.path.join(tmp, "song.wav")
            synth.write_wav(wav, samples)
            part = out + ".tmp"
            subprocess.run(LAME + [wav, part], check=True)
            os.replace(part, out)
    return len(SONGS)
