"""What the generators of the sample's bundle source folders (scripts/make-*-bundles.py) share: the
folder of a volume's sources, a UI object's rect, the writing of a source folder (its bundle.json and
its templates), a bundle made with its assets, and small pictures and sounds that come out as the
same bytes at every run, so that a rebuild packs the same bundles.

The generators are run as `python3 scripts/make-x.py`, so this module is found beside them.
"""
import json
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def volume_folder(subject, volume):
    """The folder of a volume's bundle sources, sample/bundles/<subject>/<volume>."""
    return os.path.join(HERE, "..", "sample", "bundles", subject, volume)


def rect(x, y, w, h):
    return {"anchoredPosition": [x, y], "sizeDelta": [w, h]}


def write_bundle(out, name, template, extra=None, assets=None):
    """Writes the source folder out/<name> of a bundle: its first template `template` (named `name`),
    then the `extra` templates by name, each under templates/, and bundle.json naming them in that
    order and, when there is a list of `assets`, listing those too."""
    folder = os.path.join(out, name)
    templates = {name: template, **(extra or {})}
    os.makedirs(os.path.join(folder, "templates"), exist_ok=True)
    manifest = {"format": 1, "templates": {n: "templates/%s.json" % n for n in templates}}
    if assets is not None:
        manifest["assets"] = assets
    with open(os.path.join(folder, "bundle.json"), "w", encoding="utf-8") as f:
        json.dump(manifest, f, indent=2)
        f.write("\n")
    for n, tree in templates.items():
        with open(os.path.join(folder, "templates", n + ".json"), "w", encoding="utf-8") as f:
            json.dump(tree, f, ensure_ascii=False, indent=1)
            f.write("\n")


class Bundle:
    """A bundle made with its assets: each asset is written into the source folder as it is made and
    listed in bundle.json in that order; templates other than the root are added as they are made."""

    def __init__(self, out, name):
        self.out = out
        self.name = name
        self.folder = os.path.join(out, name)
        self.assets = []
        self.templates = {}

    def path(self, p=""):
        """An object path inside the bundle's root template."""
        return self.name + "/" + p if p else self.name

    def asset(self, relative, data):
        """Writes an asset (bytes as they are, anything else as one line of JSON) and lists it."""
        target = os.path.join(self.folder, relative)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        mode = "wb" if isinstance(data, bytes) else "w"
        with open(target, mode, **({} if mode == "wb" else {"encoding": "utf-8"})) as f:
            if isinstance(data, bytes):
                f.write(data)
            else:
                json.dump(data, f, ensure_ascii=False)
                f.write("\n")
        self.assets.append(relative)
        return relative

    def kept(self, relative):
        """Lists an asset that the source folder keeps as it is (made by hand, not here)."""
        self.assets.append(relative)
        return relative

    def template(self, tree):
        """Adds a template beside the root; its reference, as a field of the root's components."""
        self.templates[tree["name"]] = tree
        return {"template": tree["name"]}

    def write(self, root):
        write_bundle(self.out, root["name"], root, self.templates, self.assets)


def png(width, height, pixel):
    """An 8-bit RGBA PNG picture; pixel(x, y) gives the colour of a pixel, (0, 0) the top-left one."""
    raw = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def wav(samples, rate):
    """A mono 16-bit PCM sound file of these samples (two little-endian bytes each)."""
    return (b"RIFF" + struct.pack("<I", 36 + len(samples)) + b"WAVEfmt " +
            struct.pack("<IHHIIHH", 16, 1, 1, rate, rate * 2, 2, 16) + b"data" + struct.pack("<I", len(samples)) +
            bytes(samples))


def tones(notes, volume=9000, rate=8000):
    """A sound of notes one after the other, each (frequency, seconds), each fading out to silence."""
    samples = bytearray()
    for frequency, seconds in notes:
        count = int(seconds * rate)
        for i in range(count):
            fade = 1 - i / count
            samples += struct.pack("<h", int(volume * fade * math.sin(2 * math.pi * frequency * i / rate)))
    return wav(samples, rate)
