#!/usr/bin/env python3
"""Synthesises the game's sound effects and music loops into assets/Sounds/ and writes the audio
mixer's groups and snapshots to assets/Audio/Mixer.json.

Standard library only. The output is committed; run this again after changing a sound:
    python3 tools/make_sounds.py [--assets DIR]
Everything is mono, 16-bit, 22050 Hz, and deterministic (fixed noise seeds), so a re-run without
changes gives the same bytes.
"""

import argparse
import json
import math
import os
import random
import struct
import wave

RATE = 22050


def silence(seconds):
    return [0.0] * int(seconds * RATE)


def tone(freq_start, freq_end, seconds, shape="sine", seed=0):
    """A tone gliding exponentially from freq_start to freq_end."""
    count = int(seconds * RATE)
    out = []
    phase = 0.0
    noise = random.Random(seed)
    for i in range(count):
        t = i / max(1, count - 1)
        freq = freq_start * (freq_end / freq_start) ** t
        phase += freq / RATE
        p = phase % 1.0
        if shape == "sine":
            v = math.sin(2 * math.pi * p)
        elif shape == "square":
            v = 1.0 if p < 0.5 else -1.0
        elif shape == "triangle":
            v = 4 * abs(p - 0.5) - 1
        elif shape == "saw":
            v = 2 * p - 1
        else:
            v = noise.uniform(-1, 1)
        out.append(v)
    return out


def noise(seconds, seed, smooth=0.0):
    """White noise, low-passed by a one-pole filter when smooth > 0 (0..1, higher is darker)."""
    rng = random.Random(seed)
    out = []
    last = 0.0
    for _ in range(int(seconds * RATE)):
        v = rng.uniform(-1, 1)
        last = last * smooth + v * (1 - smooth)
        out.append(last)
    return out


def envelope(samples, attack, decay_power=1.0, release=0.0):
    """Linear attack, then a decay to 0 over the rest (shaped by decay_power)."""
    count = len(samples)
    attack_n = max(1, int(attack * RATE))
    release_n = int(release * RATE)
    out = []
    for i, v in enumerate(samples):
        if i < attack_n:
            g = i / attack_n
        else:
            g = (1 - (i - attack_n) / max(1, count - attack_n)) ** decay_power
        if release_n and i >= count - release_n:
            g *= (count - i) / release_n
        out.append(v * g)
    return out


def mix(*tracks):
    length = max(len(t) for t in tracks)
    return [sum(t[i] for t in tracks if i < len(t)) for i in range(length)]


def gain(samples, g):
    return [v * g for v in samples]


def concat(*parts):
    out = []
    for p in parts:
        out.extend(p)
    return out


def note(midi):
    return 440.0 * 2 ** ((midi - 69) / 12)


def music_loop(bass_line, lead_line, bpm, lead_shape, seed):
    """A seamless loop: eighth-note bass and lead patterns over a soft hat; every note ends inside
    its own slot, so the loop point clicks never."""
    eighth = 60.0 / bpm / 2
    track_bass, track_lead, track_hat = [], [], []
    for i, midi in enumerate(bass_line):
        n = envelope(tone(note(midi), note(midi), eighth, "triangle"), 0.005, 1.5, 0.01) if midi else silence(eighth)
        track_bass.extend(gain(n, 0.45))
    for i, midi in enumerate(lead_line):
        n = envelope(tone(note(midi), note(midi), eighth, lead_shape), 0.005, 2.0, 0.01) if midi else silence(eighth)
        track_lead.extend(gain(n, 0.16))
    for i in range(len(bass_line)):
        hat = envelope(noise(0.03, seed + i), 0.001, 3.0)
        track_hat.extend(gain(hat, 0.12 if i % 2 else 0.06))
        track_hat.extend(silence(eighth - 0.03))
    return mix(track_bass, track_lead, track_hat)


def sounds():
    s = {}
    s["Coin"] = envelope(concat(tone(988, 988, 0.05, "square"), tone(1319, 1319, 0.09, "square")), 0.002, 1.5)
    s["Button"] = envelope(tone(1400, 700, 0.045, "triangle"), 0.001, 2.0)
    s["UISuccess"] = envelope(concat(*(envelope(tone(note(m), note(m), 0.09, "triangle"), 0.003, 1.2)
                                      for m in (72, 76, 79, 84))), 0.002, 0.7)
    s["Jump1"] = envelope(tone(300, 700, 0.16, "square"), 0.005, 1.5)
    s["Jump2"] = envelope(tone(340, 820, 0.18, "square"), 0.005, 1.5)
    s["IdleJump1"] = envelope(tone(420, 620, 0.10, "triangle"), 0.004, 1.5)
    s["IdleJump2"] = envelope(tone(460, 700, 0.10, "triangle"), 0.004, 1.5)
    for i in range(3):
        s["Step%d" % (i + 1)] = envelope(mix(noise(0.06, 10 + i, 0.6), gain(tone(120 + 15 * i, 70, 0.06), 0.6)),
                                         0.002, 2.0)
    s["Slam"] = envelope(mix(tone(140, 40, 0.35), gain(noise(0.35, 20, 0.8), 0.8)), 0.003, 1.6)
    s["Explosion"] = envelope(mix(gain(noise(0.6, 30, 0.85), 1.2), gain(tone(90, 30, 0.6), 0.7)), 0.004, 1.8)
    s["Hit"] = envelope(mix(noise(0.1, 40, 0.5), tone(260, 180, 0.1, "square")), 0.001, 2.2)
    s["Kick"] = envelope(mix(tone(180, 60, 0.15), gain(noise(0.15, 50, 0.7), 0.5)), 0.002, 2.0)
    s["Bump"] = envelope(tone(220, 150, 0.14, "triangle"), 0.003, 1.5)
    s["Die"] = envelope(tone(500, 90, 0.6, "square"), 0.005, 1.0)
    s["Collect"] = envelope(tone(660, 1320, 0.15, "sine"), 0.003, 1.2)
    s["Powerup"] = envelope(concat(*(tone(note(m), note(m), 0.06, "square") for m in (60, 64, 67, 72, 76, 79, 84))),
                            0.003, 0.8)
    s["Whoosh"] = envelope(noise(0.3, 60, 0.9), 0.08, 1.5)
    # A loop: a rumble whose length is a whole number of its cycles, with no envelope to click.
    rumble = mix(gain(noise(1.0, 70, 0.95), 2.0), gain(tone(55, 55, 1.0), 0.3))
    s["Rolling"] = rumble
    s["Music"] = music_loop(
        bass_line=[48, 0, 48, 55, 53, 0, 53, 57, 45, 0, 45, 52, 50, 0, 55, 0],
        lead_line=[72, 76, 79, 76, 77, 81, 84, 81, 72, 76, 79, 76, 74, 79, 83, 79],
        bpm=150, lead_shape="square", seed=100)
    s["GachaMusic"] = music_loop(
        bass_line=[50, 0, 57, 0, 55, 0, 62, 0, 53, 0, 60, 0, 52, 0, 59, 0],
        lead_line=[74, 78, 81, 86, 79, 83, 86, 91, 77, 81, 84, 89, 76, 79, 83, 88],
        bpm=160, lead_shape="triangle", seed=200)
    return s


def write_wav(path, samples):
    peak = max(1e-9, max(abs(v) for v in samples))
    scale = 0.85 / peak if peak > 0.85 else 1.0
    frames = b"".join(struct.pack("<h", int(max(-1.0, min(1.0, v * scale)) * 32767)) for v in samples)
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(frames)


# Groups and the five moods. Volumes are linear gains; a group a snapshot leaves out plays at 1.
MIXER = {
    "groups": [
        {"name": "Master"},
        {"name": "Music", "parent": "Master"},
        {"name": "Sfx", "parent": "Master"},
        {"name": "UI", "parent": "Master"},
    ],
    "snapshots": [
        {"name": "Normal", "volumes": {"Master": 1.0, "Music": 0.7, "Sfx": 1.0, "UI": 1.0}},
        {"name": "Pause", "volumes": {"Master": 1.0, "Music": 0.3, "Sfx": 0.0, "UI": 1.0}},
        {"name": "Gameover", "volumes": {"Master": 1.0, "Music": 0.35, "Sfx": 0.6, "UI": 1.0}},
        {"name": "Success", "volumes": {"Master": 1.0, "Music": 0.5, "Sfx": 0.8, "UI": 1.0}},
        {"name": "Powerup", "volumes": {"Master": 1.0, "Music": 0.9, "Sfx": 1.0, "UI": 1.0}},
    ],
    "startSnapshot": "Normal",
}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--assets", default=os.path.join(here, "..", "assets"))
    args = parser.parse_args()
    sounds_dir = os.path.join(args.assets, "Sounds")
    audio_dir = os.path.join(args.assets, "Audio")
    os.makedirs(sounds_dir, exist_ok=True)
    os.makedirs(audio_dir, exist_ok=True)
    for name, samples in sorted(sounds().items()):
        write_wav(os.path.join(sounds_dir, name + ".wav"), samples)
    with open(os.path.join(audio_dir, "Mixer.json"), "w", encoding="utf-8") as out:
        json.dump(MIXER, out, indent=2)
        out.write("\n")


if __name__ == "__main__":
    main()
