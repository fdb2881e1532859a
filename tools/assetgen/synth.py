"""A tiny chip-style synthesizer: square, triangle, sine and noise voices,
envelopes, pitch sweeps and one-pole filters. Output: 44100 Hz, 16-bit mono.
"""
import math
import os
import struct
import wave

SR = 44100


def midi_freq(note):
    return 440.0 * 2 ** ((note - 69) / 12.0)


NAMES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def note_number(name):
    """'C4' -> 60, 'F#5' -> 78, 'Bb3' -> 58."""
    base = NAMES[name[0]]
    rest = name[1:]
    while rest and rest[0] in "#b":
        base += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return base + 12 * (int(rest) + 1)


class Noise:
    """15-bit linear-feedback noise as in old sound chips; deterministic."""

    def __init__(self, seed=1):
        self.reg = (seed * 7919) & 0x7FFF or 1

    def next(self):
        bit = (self.reg ^ (self.reg >> 1)) & 1
        self.reg = (self.reg >> 1) | (bit << 14)
        return 1.0 if self.reg & 1 else -1.0


def square(phase, duty=0.5):
    return 1.0 if (phase % 1.0) < duty else -1.0


def triangle(phase):
    p = phase % 1.0
    return 4 * p - 1 if p < 0.5 else 3 - 4 * p


def tri0(phase):
    """Triangle that starts at 0 going up (for loops that must start on a zero crossing)."""
    return triangle(phase + 0.25)


def sine(phase):
    return math.sin(2 * math.pi * phase)


def adsr(t, length, a=0.005, d=0.05, s=0.7, r=0.05):
    if t < a:
        return t / a
    if t < a + d:
        return 1 - (1 - s) * (t - a) / d
    if t > length - r:
        return max(0.0, s * (length - t) / r)
    return s


def tone(duration, freq, wave_fn, vol=0.5, env=None, vibrato=0.0, vib_rate=6.0, vib_delay=0.12):
    """One voice; freq may be a number or a function of time (for sweeps)."""
    n = int(duration * SR)
    out = [0.0] * n
    phase = 0.0
    fixed = not callable(freq)
    for i in range(n):
        t = i / SR
        f = freq if fixed else freq(t)
        if vibrato and t > vib_delay:
            f *= 1 + vibrato * math.sin(2 * math.pi * vib_rate * (t - vib_delay))
        phase += f / SR
        e = env(t) if env else adsr(t, duration)
        out[i] = wave_fn(phase) * e * vol
    return out


def noise(duration, vol=0.5, env=None, seed=1, rate=1.0, cutoff=None, highpass=None):
    """Noise; rate < 1 holds samples (darker grit), cutoff and highpass in Hz."""
    n = int(duration * SR)
    gen = Noise(seed)
    out = [0.0] * n
    held, acc = 0.0, 1.0
    for i in range(n):
        acc += rate
        if acc >= 1.0:
            acc -= 1.0
            held = gen.next()
        t = i / SR
        out[i] = held * (env(t) if env else adsr(t, duration)) * vol
    if cutoff:
        out = lowpass(out, cutoff)
    if highpass:
        out = [x - y for x, y in zip(out, lowpass(out, highpass))]
    return out


def lowpass(samples, cutoff):
    """One-pole low-pass; cutoff may be a number or a function of time."""
    out = [0.0] * len(samples)
    y = 0.0
    fixed = not callable(cutoff)
    a_fixed = 1 - math.exp(-2 * math.pi * cutoff / SR) if fixed else 0.0
    for i, x in enumerate(samples):
        a = a_fixed if fixed else 1 - math.exp(-2 * math.pi * cutoff(i / SR) / SR)
        y += a * (x - y)
        out[i] = y
    return out


def mix(*tracks, offsets=None):
    length = 0
    offsets = offsets or [0.0] * len(tracks)
    for tr, off in zip(tracks, offsets):
        length = max(length, int(off * SR) + len(tr))
    out = [0.0] * length
    for tr, off in zip(tracks, offsets):
        s = int(off * SR)
        out[s:s + len(tr)] = [a + b for a, b in zip(out[s:s + len(tr)], tr)]
    return out


def exp_env(decay):
    return lambda t: math.exp(-t / decay)


def sweep(f0, f1, duration):
    """Exponential pitch sweep from f0 to f1 over duration."""
    ratio = f1 / f0
    return lambda t: f0 * ratio ** min(1.0, t / duration)


def normalize(samples, peak=0.89):
    top = max(1e-9, max(abs(x) for x in samples))
    g = peak / top
    return [x * g for x in samples]


def fade_edges(samples, ms=3):
    n = min(len(samples) // 2, int(SR * ms / 1000))
    out = list(samples)
    for i in range(n):
        g = i / n
        out[i] *= g
        out[-1 - i] *= g
    return out


def to_bytes(samples):
    return b"".join(struct.pack("<h", max(-32768, min(32767, int(round(x * 32767))))) for x in samples)


def write_wav(path, samples):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    tmp = path + ".tmp"
    with wave.open(tmp, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(to_bytes(samples))
    os.replace(tmp, path)
