#!/usr/bin/env python3
"""Makes the sample game's sounds and music from synthesised tones.

    python3 tools/makesounds.py game tests/fixtures/sound

writes the sound effects (16-bit mono WAVE files) to <game>/sound/, their
definitions to <game>/interface/sound.sfx, the music pieces to <game>/music/
and a short piece for the tests to <fixtures>/short.mp3. MP3s are encoded
by the "lame" program (Debian package lame); the files are committed, so
the build never needs it. lame writes no header frame (-t), so pieces can be
joined into a longer one frame by frame.
"""

import math
import os
import random
import struct
import subprocess
import sys
import tempfile
import wave

EFFECT_RATE = 22050
MUSIC_RATE = 22050

# Equal-tempered note frequencies from A4 = 440 Hz.
NOTE_STEPS = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}


def note(name):
    """'A4', 'C#5', 'Bb3' -> hertz."""
    letter, rest = name[0], name[1:]
    step = NOTE_STEPS[letter]
    if rest.startswith("#"):
        step, rest = step + 1, rest[1:]
    elif rest.startswith("b"):
        step, rest = step - 1, rest[1:]
    return 440.0 * 2 ** ((step + 12 * (int(rest) - 4)) / 12)


def envelope(index, count, attack, release):
    if index < attack:
        return index / attack
    if index > count - release:
        return max(0.0, (count - index) / release)
    return 1.0


def tone(hertz, seconds, rate, amplitude, attack=0.005, release=0.02, harmonics=(1.0,)):
    count = int(seconds * rate)
    a, r = int(attack * rate) or 1, int(release * rate) or 1
    out = []
    for i in range(count):
        value = sum(weight * math.sin(2 * math.pi * hertz * (k + 1) * i / rate)
                    for k, weight in enumerate(harmonics))
        out.append(amplitude * envelope(i, count, a, r) * value / sum(harmonics))
    return out


def noise(seconds, rate, amplitude, seed):
    generator = random.Random(seed)
    count = int(seconds * rate)
    decay = rate * seconds / 4
    return [amplitude * generator.uniform(-1, 1) * math.exp(-i / decay) for i in range(count)]


def sweep(start, end, seconds, rate, amplitude):
    count = int(seconds * rate)
    phase, out = 0.0, []
    for i in range(count):
        hertz = start + (end - start) * i / count
        phase += 2 * math.pi * hertz / rate
        out.append(amplitude * envelope(i, count, 40, 200) * math.sin(phase))
    return out


def write_wave(path, samples, rate):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(rate)
        out.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32767))
                                 for s in samples))


def write_mp3(path, samples, rate):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with tempfile.TemporaryDirectory() as folder:
        source = os.path.join(folder, "piece.wav")
        write_wave(source, samples, rate)
        subprocess.run(["lame", "--quiet", "-t", "-m", "m", "-b", "32", source, path], check=True)


def melody(notes, beat, rate, harmonics):
    """notes: (name or None for a rest, beats)."""
    out = []
    for name, beats in notes:
        seconds = beats * beat
        if name is None:
            out.extend([0.0] * int(seconds * rate))
        else:
            out.extend(tone(note(name), seconds, rate, 0.5, 0.01, 0.06, harmonics))
    return out


# The sound effects: (name, file, samples, extra definition lines).
def effects():
    click = tone(1800, 0.04, EFFECT_RATE, 0.5, 0.001, 0.03)
    chime = (tone(note("E5"), 0.12, EFFECT_RATE, 0.4, harmonics=(1.0, 0.3))
             + tone(note("A5"), 0.2, EFFECT_RATE, 0.4, harmonics=(1.0, 0.3)))
    return [
        ("click", "click.wav", click, []),
        ("mouseover", "tick.wav", tone(2600, 0.015, EFFECT_RATE, 0.3, 0.001, 0.01), []),
        ("message", "chime.wav", chime, []),
        ("alert", "alert.wav", sweep(600, 1200, 0.3, EFFECT_RATE, 0.5), ['voicetype = single']),
        ("gunfire", "gunfire.wav", noise(0.25, EFFECT_RATE, 0.6, 36),
         ["pitch = 16000", "pan = -3000", "volume = 1"]),
        ("menu_click", "click.wav", click, ["pan = 2000"]),
        ("window_open", "window_open.wav", sweep(500, 900, 0.08, EFFECT_RATE, 0.3), []),
        ("window_close", "window_close.wav", sweep(900, 500, 0.08, EFFECT_RATE, 0.3), []),
        ("pong", "pong.wav",
         tone(note("A5"), 0.08, EFFECT_RATE, 0.45, harmonics=(1.0, 0.2))
         + tone(note("A4"), 0.18, EFFECT_RATE, 0.45, harmonics=(1.0, 0.2)), []),
    ] + battle_sounds() + unit_sounds() + [
        ("diplomaticoffer", "diplomaticoffer.wav",
         tone(note("C5"), 0.1, EFFECT_RATE, 0.4, harmonics=(1.0, 0.5))
         + tone(note("G5"), 0.1, EFFECT_RATE, 0.4, harmonics=(1.0, 0.5))
         + tone(note("C6"), 0.2, EFFECT_RATE, 0.4, harmonics=(1.0, 0.5)), []),
        ("ding", "chime.wav", chime, []),
    ]


def mixed(*parts):
    length = max(len(part) for part in parts)
    return [sum(part[i] for part in parts if i < len(part)) for i in range(length)]


# The combat window's battle noises, one of a kind playing at a time.
def battle_sounds():
    sounds = []
    for n in range(1, 7):
        volley = []
        for shot in range(n % 3 + 2):
            volley.extend(noise(0.12, EFFECT_RATE, 0.5, 100 + 10 * n + shot))
            volley.extend([0.0] * int(0.03 * n * EFFECT_RATE))
        sounds.append((f"land_combat_{n}", f"land_combat_{n}.wav", volley, []))
    for n in range(1, 3):
        sounds.append((f"air_combat_{n}", f"air_combat_{n}.wav",
                       mixed(sweep(300 + 100 * n, 180, 0.5, EFFECT_RATE, 0.3), noise(0.3, EFFECT_RATE, 0.3, 200 + n)),
                       []))
    for n in range(1, 4):
        sounds.append((f"naval_combat_{n}", f"naval_combat_{n}.wav",
                       mixed(tone(50 + 15 * n, 0.5, EFFECT_RATE, 0.5, 0.002, 0.4), noise(0.4, EFFECT_RATE, 0.4, 300 + n)),
                       []))
    for n in range(1, 4):
        sounds.append((f"bomb_{n}", f"bomb_{n}.wav",
                       sweep(900, 250 - 40 * n, 0.35, EFFECT_RATE, 0.3) + noise(0.3, EFFECT_RATE, 0.7, 400 + n), []))
    return sounds


# A unit answers its selection and its orders on the map, and a refused
# order; the three kinds by their pitch.
def unit_sounds():
    sounds = []
    for kind, base in (("army", "C4"), ("navy", "G3"), ("air", "E5")):
        sounds.append((f"{kind}_selected", f"{kind}_selected.wav",
                       tone(note(base), 0.1, EFFECT_RATE, 0.4, harmonics=(1.0, 0.4)), []))
        sounds.append((f"{kind}_move", f"{kind}_move.wav",
                       tone(note(base), 0.06, EFFECT_RATE, 0.4, harmonics=(1.0, 0.4))
                       + tone(note(base) * 1.5, 0.1, EFFECT_RATE, 0.4, harmonics=(1.0, 0.4)), []))
    sounds.append(("error", "error.wav", sweep(400, 200, 0.2, EFFECT_RATE, 0.45), []))
    return sounds


MUSIC = {
    "titletheme_brel.mp3": ([("D4", 1), ("F4", 1), ("A4", 2), ("G4", 1), ("F4", 1), ("E4", 2),
                             ("D4", 1), ("E4", 1), ("F4", 1), ("A4", 1), ("D5", 4)], 0.35, (1.0, 0.4, 0.2)),
    "victorymarchverdi.mp3": ([("C4", 1), ("C4", 0.5), ("C4", 0.5), ("G4", 2), ("E4", 1),
                               ("G4", 1), ("C5", 4)], 0.3, (1.0, 0.6, 0.3, 0.2)),
    "diesiraeintro.mp3": ([("F4", 1), ("E4", 1), ("F4", 1), ("D4", 1), ("E4", 1), ("C4", 1),
                           ("D4", 2), ("D4", 2)], 0.45, (1.0, 0.2)),
    "march_of_the_plains.mp3": ([("G4", 1), ("G4", 1), ("A4", 1), ("B4", 1), ("D5", 2), ("B4", 2),
                                 ("A4", 1), ("G4", 1), ("D4", 2), ("G4", 2)], 0.3, (1.0, 0.5)),
    "winter_front.mp3": ([("A3", 2), ("C4", 1), ("E4", 1), ("D4", 2), ("C4", 1), ("B3", 1),
                          ("A3", 4)], 0.45, (1.0, 0.3, 0.1)),
    "harbour_at_dawn.mp3": ([("E4", 1.5), ("G4", 0.5), ("B4", 2), ("A4", 1.5), ("F#4", 0.5),
                             ("E4", 4)], 0.4, (1.0, 0.1)),
}


def write_definitions(path, sounds):
    lines = ["# The sound effects: the block's key names the sound, \"file\" is the WAVE",
             "# file in the sound folder. Made by tools/makesounds.py.", ""]
    for name, file, _, extra in sounds:
        lines.append(f"{name} = {{")
        lines.append(f"\tfile = \"{file}\"")
        lines.extend(f"\t{line}" for line in extra)
        lines.append("}")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", newline="\n") as out:
        out.write("\n".join(lines) + "\n")


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    game, fixtures = sys.argv[1], sys.argv[2]
    sounds = effects()
    for _, file, samples, _ in sounds:
        write_wave(os.path.join(game, "sound", file), samples, EFFECT_RATE)
    write_definitions(os.path.join(game, "interface", "sound.sfx"), sounds)
    for file, (notes, beat, harmonics) in MUSIC.items():
        write_mp3(os.path.join(game, "music", file), melody(notes, beat, MUSIC_RATE, harmonics), MUSIC_RATE)
    write_mp3(os.path.join(fixtures, "short.mp3"), tone(440, 0.3, MUSIC_RATE, 0.5), MUSIC_RATE)


if __name__ == "__main__":
    main()
