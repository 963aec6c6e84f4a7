#!/usr/bin/env python3
"""Writes the source folders of the sample's two games of grade 3, volume 1 under
sample/bundles/Math_M3/AR_M3_1/: the timed tap game (M3_1_TapGame: hedgehogs carrying numbers come
out on a meadow, and the pupil taps those whose number is even) and the grid path game
(M3_1_PathGame: a hedgehog walks down a grid of numbers to its home, stepping only on multiples of
three). Their pictures and sounds are drawn and synthesised here, small and always the same bytes,
so that a rebuild packs the same bundles. Run scripts/make-sample-bundles.sh afterwards to pack them.
"""
import math

import bundle_source
from bundle_source import Bundle, rect, tones, volume_folder

OUT = volume_folder("Math_M3", "AR_M3_1")

INK = [0.1, 0.1, 0.25, 1]
WHITE = [1, 1, 1, 1]


# ---- pictures ------------------------------------------------------------------------------------

class Picture:
    """An RGBA picture drawn with a few filled shapes; (0, 0) is the top-left pixel."""

    def __init__(self, width, height, background=(0, 0, 0, 0)):
        self.width, self.height = width, height
        self.pixels = [[tuple(background) for _ in range(width)] for _ in range(height)]

    def put(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = tuple(colour) if len(colour) == 4 else tuple(colour) + (255,)

    def fill(self, inside, colour):
        for y in range(self.height):
            for x in range(self.width):
                if inside(x + 0.5, y + 0.5):
                    self.put(x, y, colour)

    def ellipse(self, cx, cy, rx, ry, colour):
        self.fill(lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1, colour)

    def box(self, x0, y0, x1, y1, colour):
        self.fill(lambda x, y: x0 <= x < x1 and y0 <= y < y1, colour)

    def triangle(self, a, b, c, colour):
        def side(p, q, x, y):
            return (q[0] - p[0]) * (y - p[1]) - (q[1] - p[1]) * (x - p[0])

        def inside(x, y):
            s = (side(a, b, x, y), side(b, c, x, y), side(c, a, x, y))
            return all(v >= 0 for v in s) or all(v <= 0 for v in s)
        self.fill(inside, colour)

    def number(self, value, cx, cy, scale, colour):
        """Digits of a 3 by 5 pixel font, `scale` pixels to a font pixel, centred on (cx, cy)."""
        digits = str(value)
        width = (4 * len(digits) - 1) * scale
        left, top = int(cx - width / 2), int(cy - 5 * scale / 2)
        for k, digit in enumerate(digits):
            for row, bits in enumerate(FONT[digit]):
                for col in range(3):
                    if bits[col] == "#":
                        x0, y0 = left + (4 * k + col) * scale, top + row * scale
                        self.box(x0, y0, x0 + scale, y0 + scale, colour)

    def png(self):
        return bundle_source.png(self.width, self.height, lambda x, y: self.pixels[y][x])


FONT = {
    "0": ["###", "#.#", "#.#", "#.#", "###"], "1": [".#.", "##.", ".#.", ".#.", "###"],
    "2": ["###", "..#", "###", "#..", "###"], "3": ["###", "..#", "###", "..#", "###"],
    "4": ["#.#", "#.#", "###", "..#", "..#"], "5": ["###", "#..", "###", "..#", "###"],
    "6": ["###", "#..", "###", "#.#", "###"], "7": ["###", "..#", "..#", "..#", "..#"],
    "8": ["###", "#.#", "###", "#.#", "###"], "9": ["###", "#.#", "###", "..#", "###"],
}

GRASS = (150, 205, 110)
SPINES = (110, 70, 40)
FACE = (235, 200, 150)
DARK = (30, 25, 20)


def hedgehog(picture, cx, cy, size):
    """A hedgehog seen from the side, facing right: spiny back, pale face, eye and nose."""
    for k in range(7):
        a = math.pi * (0.95 - 0.13 * k)
        tip = (cx + math.cos(a) * size * 0.62, cy - math.sin(a) * size * 0.5)
        base_l = (cx + math.cos(a + 0.2) * size * 0.38, cy - math.sin(a + 0.2) * size * 0.28)
        base_r = (cx + math.cos(a - 0.2) * size * 0.38, cy - math.sin(a - 0.2) * size * 0.28)
        picture.triangle(tip, base_l, base_r, SPINES)
    picture.ellipse(cx - size * 0.05, cy, size * 0.42, size * 0.3, SPINES)
    picture.ellipse(cx + size * 0.3, cy + size * 0.08, size * 0.2, size * 0.16, FACE)
    picture.ellipse(cx + size * 0.31, cy + size * 0.02, size * 0.035, size * 0.035, DARK)
    picture.ellipse(cx + size * 0.49, cy + size * 0.1, size * 0.04, size * 0.04, DARK)
    for fx in (-0.25, 0.05):
        picture.ellipse(cx + size * fx, cy + size * 0.3, size * 0.07, size * 0.05, DARK)


def target_picture(number):
    """A target of the tap game: a hedgehog on a round patch of grass, its number on a white disc."""
    p = Picture(64, 64, GRASS + (255,))
    p.ellipse(32, 40, 30, 14, (120, 180, 85))
    hedgehog(p, 30, 34, 44)
    p.ellipse(24, 26, 13, 12, (255, 255, 255))
    p.number(number, 24.5, 26.5, 3, DARK)
    return p.png()


def meadow_picture():
    """The tap game's backdrop: sky over a meadow with a few flowers."""
    p = Picture(96, 64)
    p.fill(lambda x, y: True, (160, 210, 240))
    p.fill(lambda x, y: y > 22 + 3 * math.sin(x / 9), GRASS)
    for x, y, colour in ((12, 40, (250, 240, 90)), (30, 52, (250, 130, 160)), (55, 36, (255, 255, 255)),
                         (70, 56, (250, 240, 90)), (86, 44, (250, 130, 160))):
        p.ellipse(x, y, 2.5, 2.5, colour)
    p.ellipse(80, 9, 6, 6, (255, 230, 120))
    return p.png()


def grid_picture(columns, rows, home_column):
    """The path game's board: a start row, six rows of tiles in a checked pattern and the home row,
    one 91 by 40 pixel cell each, as the character's steps measure them."""
    w, h = 91, 40
    p = Picture(columns * w, rows * h)
    for i in range(rows):
        for j in range(columns):
            if i == 0:
                colour = (250, 225, 140)
            elif i == rows - 1:
                colour = (170, 215, 120) if j != home_column else (240, 170, 120)
            else:
                colour = (225, 240, 250) if (i + j) % 2 == 0 else (200, 225, 245)
            p.box(j * w + 1, i * h + 1, (j + 1) * w - 1, (i + 1) * h - 1, colour)
    return p.png()


def mark_picture():
    """A paw print, the mark of a visited cell."""
    p = Picture(24, 24)
    colour = (200, 110, 40, 230)
    p.ellipse(12, 15, 6, 5, colour)
    for x, y in ((5, 8), (10, 5), (15, 5), (20, 8)):
        p.ellipse(x, y, 2.3, 2.6, colour)
    return p.png()


def walker_picture():
    """The path game's character: a hedgehog on a clear square."""
    p = Picture(48, 40)
    hedgehog(p, 22, 20, 36)
    return p.png()


def home_picture():
    """The hedgehog's home at the bottom of the grid: a little house."""
    p = Picture(40, 36)
    p.triangle((20, 2), (2, 16), (38, 16), (190, 60, 50))
    p.box(7, 16, 33, 34, (245, 220, 170))
    p.box(16, 22, 24, 34, (120, 80, 50))
    return p.png()


def arrow_picture(direction):
    """A white arrow on a rounded blue key, pointing left, right or down."""
    p = Picture(48, 48)
    blue = (60, 110, 220)
    p.box(6, 2, 42, 46, blue)
    p.box(2, 6, 46, 42, blue)
    for cx, cy in ((6, 6), (42, 6), (6, 42), (42, 42)):
        p.ellipse(cx, cy, 4, 4, blue)
    white = (255, 255, 255)
    if direction == "down":
        p.box(20, 10, 28, 26, white)
        p.triangle((10, 24), (38, 24), (24, 40), white)
    else:
        sign = -1 if direction == "left" else 1
        p.box(10 if sign > 0 else 22, 20, 26 if sign > 0 else 38, 28, white)
        p.triangle((24, 10), (24, 38), (24 + sign * 16, 24), white)
    return p.png()


# ---- the scene data ------------------------------------------------------------------------------

def node(name, x=0, y=0, w=1080, h=1920, components=(), children=(), active=True, **extra):
    n = {"name": name, "rect": rect(x, y, w, h)}
    if components:
        n["components"] = list(components)
    if children:
        n["children"] = list(children)
    if not active:
        n["active"] = False
    n.update(extra)
    return n


def text(name, x, y, value, w=600, h=80, size=40, colour=INK):
    return node(name, x, y, w, h, [{"type": "Text", "text": value, "fontSize": size, "alignment": 4, "color": colour}])


def call(target, component, operation, argument=None):
    c = {"target": target, "component": component, "operation": operation}
    if argument is not None:
        c["argument"] = argument
    return c


def button(name, x, y, calls, caption, w=300, h=110, colour=(0.3, 0.55, 0.9, 1), sprite=None):
    image = {"type": "Image", "color": list(colour)}
    if sprite:
        image["sprite"] = sprite
    children = [text("Caption", 0, 0, caption, w, h, 36, WHITE)] if caption else []
    return node(name, x, y, w, h, [image, {"type": "Button", "onClick": calls}], children)


# ---- the tap game ----------------------------------------------------------------------------------

# The six target kinds: where each comes out (on the spawn point, in the content's units) and the
# number it carries; the even ones are to be tapped.
TARGETS = [(-1, 1.8, 4), (0, 1.8, 7), (1, 1.8, 10), (-1, 0, 9), (0, 0, 6), (1, 0, 3)]


def tap_game():
    b = Bundle(OUT, "M3_1_TapGame")
    p = b.path
    tap = b.asset("audio/tap.wav", tones([(1200, 0.06)]))
    pop = b.asset("audio/pop.wav", tones([(700, 0.05), (1000, 0.07)], 6000))
    bell = b.asset("audio/time_up.wav", tones([(880, 0.25), (660, 0.25), (880, 0.4)]))
    meadow = b.asset("textures/meadow.png", meadow_picture())
    kinds = []
    for x, y, number in TARGETS:
        picture = b.asset("textures/hedgehog%d.png" % number, target_picture(number))
        name = "Hedgehog%d" % number
        kinds.append(b.template({
            "name": name, "transform": {"position": [x, y, 0]},
            "components": [{"type": "AudioSource", "clip": pop}],
            "children": [{"name": "Body", "transform": {"scale": [0.9, 0.9, 1]}, "components": [
                {"type": "MeshFilter", "primitive": "Quad"},
                {"type": "MeshRenderer", "sharedMaterial": {"color": WHITE, "mainTexture": picture}},
                {"type": "BoxCollider", "size": [1, 1, 0.2]},
                {"type": "ClickHedgehog", "isCorrect": number % 2 == 0}]}]}))
    game = (p(), "Lesson2_11")
    sound = lambda: call(p(), "AudioSource", "PlayOneShot", {"asset": tap})
    main = node("Main", children=[
        text("Title", 0, 740, "แตะเม่นที่มีเลขคู่", 900, 90, 50, WHITE),
        text("Rule", 0, 660, "ถูก +1 คะแนน   ผิด -2 คะแนน", 900, 60, 32, WHITE),
        node("Clock", -190, 560, 320, 80, [{"type": "Image", "color": [1, 1, 1, 0.85]}],
             [text("Label", -70, 0, "เวลา", 160, 80, 34), text("Time", 90, 0, "60", 140, 80, 44)]),
        node("Points", 160, 560, 320, 80, [{"type": "Image", "color": [1, 1, 1, 0.85]}],
             [text("Label", -70, 0, "คะแนน", 160, 80, 34), text("Score", 90, 0, "0", 140, 80, 44)]),
        button("Start", 0, -620, [call(*game, "GameStart"), sound()], "เริ่มเล่น", colour=(0.2, 0.65, 0.35, 1))])
    result = node("Result", 0, 0, 760, 560, [{"type": "Image", "color": [1, 1, 0.92, 0.97]},
                                             {"type": "AudioSource", "clip": bell}], [
        text("Caption", 0, 180, "หมดเวลา", 600, 90, 52),
        text("Label", 0, 80, "คะแนนที่ได้", 600, 70, 36),
        text("Final", 0, -20, "0", 400, 120, 80),
        button("Again", 0, -190, [call(*game, "Prepare"), sound()], "เล่นอีกครั้ง")], active=False)
    ui = {"name": "UI", "rect": rect(0, 0, 1080, 1920), "components": [{"type": "Canvas", "sortingOrder": 3}],
          "children": [main, result]}
    backdrop = {"name": "Meadow", "transform": {"position": [0, 0.9, 0.4], "scale": [5.4, 4.6, 1]}, "components": [
        {"type": "MeshFilter", "primitive": "Quad"},
        {"type": "MeshRenderer", "sharedMaterial": {"color": WHITE, "mainTexture": meadow}}]}
    b.write({"name": b.name, "components": [
        {"type": "MultimediaManager"}, {"type": "AudioSource", "playOnAwake": False},
        {"type": "Lesson2_11", "canvasMain": p("UI/Main"), "canvasResult": p("UI/Result"), "btnStart": p("UI/Main/Start"),
         "timeText": p("UI/Main/Clock/Time"), "scoreTextMain": p("UI/Main/Points/Score"),
         "scoreText": p("UI/Result/Final"), "modelPos": p("Spawn"), "models": kinds}],
        "children": [backdrop, {"name": "Spawn"}, ui]})


# ---- the grid path game ----------------------------------------------------------------------------

COLUMNS, ROWS = 4, 8
CELL_W, CELL_H = 91, 40
SCALE = 2.4
# The cells of the path, rows 1 to 6, as the steps reach them: each is a multiple of three, and no
# other cell is. Row 0 is the start row and row 7 the home row.
PATH = [(1, 1), (2, 1), (2, 2), (3, 2), (4, 2), (4, 1), (5, 1), (6, 1)]
NUMBERS = [
    [7, 12, 10, 14],
    [22, 27, 9, 25],
    [8, 11, 18, 13],
    [16, 6, 21, 20],
    [23, 15, 26, 28],
    [4, 30, 5, 19],
]
HOME_COLUMN = 1


def path_game():
    b = Bundle(OUT, "M3_1_PathGame")
    p = b.path
    tap = b.asset("audio/step.wav", tones([(330, 0.08), (440, 0.06)]))
    win = b.asset("audio/win.wav", tones([(523, 0.15), (659, 0.15), (784, 0.15), (1047, 0.35)]))
    lose = b.asset("audio/lose.wav", tones([(392, 0.25), (330, 0.25), (262, 0.45)]))
    grid = b.asset("textures/grid.png", grid_picture(COLUMNS, ROWS, HOME_COLUMN))
    mark = b.asset("textures/paw.png", mark_picture())
    walker = b.asset("textures/hedgehog.png", walker_picture())
    home = b.asset("textures/home.png", home_picture())
    arrows = {d: b.asset("textures/arrow_%s.png" % d, arrow_picture(d)) for d in ("left", "right", "down")}
    for clip in ("Idle", "WalkLeft", "WalkRight", "WalkDown"):
        b.asset("animation/%s.anim" % clip.lower(), {"name": clip, "length": 5.5 if clip != "Idle" else 1,
                                                     "wrapMode": "once" if clip != "Idle" else "loop"})
    walks = [("WalkLeft", 1), ("WalkRight", 2), ("WalkDown", 3)]
    controller = b.asset("animation/walker.controller", {
        "parameters": [{"name": "State", "type": "int", "default": 0}, {"name": "Action", "type": "trigger"}],
        "states": [{"name": s, "clip": "animation/%s.anim" % s.lower()} for s in ["Idle"] + [w for w, _ in walks]],
        "defaultState": "Idle",
        "transitions": [{"from": "*", "to": w, "conditions": [{"parameter": "Action", "mode": "if"},
                                                                {"parameter": "State", "mode": "equals", "value": v}]}
                        for w, v in walks] + [{"from": w, "to": "Idle", "exitTime": 1.0} for w, _ in walks]})

    # The board's centre is its origin; the walker's frame puts (0, 0) on the top-left cell, so that
    # the character's place is (91 x column, -40 x row) as its steps go.
    left, top = -(COLUMNS - 1) * CELL_W / 2, (ROWS - 1) * CELL_H / 2
    centre = lambda i, j: (left + CELL_W * j, top - CELL_H * i)
    numbers, rows = [], []
    for i in range(1, ROWS - 1):
        for j in range(COLUMNS):
            x, y = centre(i, j)
            numbers.append(text("N%d_%d" % (i, j), x, y, str(NUMBERS[i - 1][j]), CELL_W, CELL_H, 22))
        rows.append(node("Row%d" % i, children=[
            node("Mark%d" % j, centre(i, j)[0] + 28, centre(i, j)[1], 26, 26,
                 [{"type": "Image", "sprite": mark, "color": WHITE}]) for j in range(COLUMNS)], w=CELL_W * COLUMNS,
            h=CELL_H * ROWS))
    hx, hy = centre(ROWS - 1, HOME_COLUMN)
    board_path = "Main/Scroll/Viewport/Board"
    walker_frame = node("Walker", left, top, CELL_W, CELL_H, children=[
        node("Character", 0, 0, 48, 40, [{"type": "RawImage", "texture": walker},
                                         {"type": "Animator", "controller": controller}])])
    board = node("Board", 0, 0, CELL_W * COLUMNS, CELL_H * ROWS, [{"type": "Image", "sprite": grid, "color": WHITE}],
                 [text("Start", centre(0, 3)[0], centre(0, 3)[1], "เริ่ม", CELL_W, CELL_H, 20),
                  node("Home", hx, hy, 40, 36, [{"type": "RawImage", "texture": home}])] + numbers +
                 [node("Marks", 0, 0, CELL_W * COLUMNS, CELL_H * ROWS, children=rows), walker_frame],
                 transform={"scale": [SCALE, SCALE, 1]})
    viewport = node("Viewport", 0, 0, 900, 620, children=[board])
    scroll = node("Scroll", 0, 120, 900, 620, [
        {"type": "Image", "color": [0.16, 0.3, 0.5, 1]},
        {"type": "ScrollRect", "content": p(board_path), "viewport": p("Main/Scroll/Viewport"), "horizontal": False,
         "movementType": 2}], [viewport])
    main = node("Main", children=[
        text("Title", 0, 740, "พาเม่นกลับบ้าน", 900, 90, 50, WHITE),
        text("Rule", 0, 650, "เดินทีละช่อง เหยียบเฉพาะจำนวนที่หารด้วย 3 ลงตัว", 1000, 60, 30, WHITE), scroll])
    game = (p(), "Lesson2_10")
    sound = lambda: call(p(), "AudioSource", "PlayOneShot", {"asset": tap})
    steps = node("Input", children=[
        button("Left", -280, -560, [call(*game, "Left"), sound()], "", 180, 180, WHITE, arrows["left"]),
        button("Down", 0, -560, [call(*game, "Down"), sound()], "", 180, 180, WHITE, arrows["down"]),
        button("Right", 280, -560, [call(*game, "Right"), sound()], "", 180, 180, WHITE, arrows["right"])])
    result = node("Result", 0, -470, 800, 420, [{"type": "Image", "color": [1, 1, 0.92, 0.97]}], [
        node("Success", 0, 80, 700, 160, [{"type": "AudioSource", "clip": win}],
             [text("Text", 0, 0, "ถึงบ้านแล้ว เดินถูกทาง", 700, 100, 48)]),
        node("Fail", 0, 80, 700, 160, [{"type": "AudioSource", "clip": lose}],
             [text("Text", 0, 0, "ยังไม่ถูก ลองเดินใหม่", 700, 100, 48)]),
        button("Again", 0, -110, [call(*game, "Prepare"), sound()], "เล่นอีกครั้ง")], active=False)
    marks = [{"tableY": [p("%s/Marks/Row%d/Mark%d" % (board_path, i, j)) for j in range(COLUMNS)]}
             for i in range(1, ROWS - 1)]
    # The scroll view follows the character: at the start row it shows the top of the board (1), at
    # the home row the bottom (0).
    last = (ROWS - 1) * CELL_H
    b.write({"name": b.name, "rect": rect(0, 0, 1080, 1920), "components": [
        {"type": "MultimediaManager"}, {"type": "Canvas", "sortingOrder": 0}, {"type": "AudioSource", "playOnAwake": False},
        {"type": "Lesson2_10", "canvasMain": p("Main"), "canvasInput": p("Input"), "canvasResult": p("Result"),
         "panelSuccess": p("Result/Success"), "panelFail": p("Result/Fail"),
         "anim": p(board_path + "/Walker/Character"), "character": p(board_path + "/Walker/Character"),
         "btnLeft": p("Input/Left"), "btnRight": p("Input/Right"), "btnDown": p("Input/Down"),
         "scrollRect": p("Main/Scroll"), "extend": 1, "factorScroll": 1 / last, "tableX": marks,
         "answers": [{"i": i, "j": j} for i, j in PATH]}],
        "children": [main, steps, result]})


tap_game()
path_game()
