#!/usr/bin/env python3
"""Writes the source folders of the six lesson contents of grade 1, volume 2 under
sample/bundles/Math_M1/AR_M1_2/: the number fill-in, the shape and animation menus, the shape
viewers, the timed shape sequence, the formula entry and the narrated stepper. Their pictures,
sounds and animation clips are made here too, small and always the same bytes, so that a rebuild
packs the same bundles. Run scripts/make-sample-bundles.sh afterwards to pack them.
"""
import math

import bundle_source
from bundle_source import png, rect, tones, volume_folder

OUT = volume_folder("Math_M1", "AR_M1_2")


def node(name, x=0, y=0, w=1080, h=1920, components=(), children=(), active=True):
    n = {"name": name, "rect": rect(x, y, w, h), "components": list(components)}
    if children:
        n["children"] = list(children)
    if not active:
        n["active"] = False
    return n


def text(name, x, y, value, w=600, h=80, size=40):
    return node(name, x, y, w, h, [{"type": "Text", "text": value, "fontSize": size, "alignment": 4,
                                     "color": [0.1, 0.1, 0.25, 1]}])


def button(name, x, y, calls, caption, w=240, h=100, color=(0.85, 0.9, 1, 1), active=True):
    on_click = [dict(zip(("target", "component", "operation"), c[:3]), **({"argument": c[3]} if len(c) > 3 else {}))
                for c in calls]
    return node(name, x, y, w, h, [{"type": "Image", "color": list(color)}, {"type": "Button", "onClick": on_click}],
                [text("Caption", 0, 0, caption, w, h, 32)], active)


def picture(name, x, y, w, h, texture, active=True):
    return node(name, x, y, w, h, [{"type": "RawImage", "texture": texture}], active=active)


# ---- media ---------------------------------------------------------------------------------------

def shape_png(sides, colour):
    """A filled regular polygon (a disc for 0 sides) on a clear 32 by 32 square."""
    def inside(x, y):
        px, py = x + 0.5 - 16, y + 0.5 - 16
        if sides == 0:
            return px * px + py * py <= 196
        for k in range(sides):
            a = 2 * math.pi * (k + 0.5) / sides - math.pi / 2
            if px * math.cos(a) + py * math.sin(a) > 14 * math.cos(math.pi / sides):
                return False
        return True
    return png(32, 32, lambda x, y: colour + (255,) if inside(x, y) else (0, 0, 0, 0))


def wav(frequency, seconds=0.2):
    """A tone that fades out."""
    return tones([(frequency, seconds)])


def clip(name, length, wrap="once", events=()):
    c = {"name": name, "length": length, "wrapMode": wrap}
    if events:
        c["events"] = list(events)
    return c


def controller(states, default, triggers=()):
    """States by name with their clips; each trigger (name, state) enters its state from any state."""
    return {"parameters": [{"name": t, "type": "trigger"} for t, _ in triggers],
            "states": [{"name": s, "clip": "animation/%s.anim" % s.lower()} for s in states],
            "defaultState": default,
            "transitions": [{"from": "*", "to": to, "conditions": [{"parameter": t, "mode": "if"}]}
                            for t, to in triggers]}


class Bundle(bundle_source.Bundle):
    """A lesson's bundle: one template, a canvas filling the screen."""

    def __init__(self, name):
        super().__init__(OUT, name)

    def write(self, components, children):
        super().write({"name": self.name, "rect": rect(0, 0, 1080, 1920),
                       "components": [{"type": "Canvas", "sortingOrder": 0}] + components, "children": children})


BLUE, ORANGE, GREEN, RED = (60, 110, 220), (240, 150, 40), (60, 170, 90), (210, 60, 60)


# ---- the number fill-in: three levels of six or seven answers -----------------------------------

def numbers():
    b = Bundle("M1_2_Numbers")
    p = b.path
    candy = b.asset("textures/candy.png", shape_png(0, ORANGE))
    quest = b.asset("textures/quest.png", shape_png(4, BLUE))
    c = lambda op: (b.name, "ScriptTheAnswers", op)
    fields = []
    for k in range(1, 8):
        name = "Answer (%d)" % k
        fields.append(node(name, -390 + 130 * (k - 1), -100, 120, 90,
                           [{"type": "Image"}, {"type": "InputField", "textComponent": p("UIall/%s/Label" % name)}],
                           [text("Label", 0, 0, "", 120, 90, 36)]))
    ui = node("UIall", children=fields + [button("Send", 0, -300, [c("SendAnswers")], "ส่งคำตอบ"),
                                          button("Menu", 0, -430, [c("B0")], "เลือกระดับ")])
    given = node("Given", 0, 250, 1080, 100,
                 children=[text("Given%d" % k, -405 + 90 * k, 0, "", 90, 80, 30) for k in range(10)])
    levels = [picture("Paneladdcandy%d" % k, -300 + 300 * (k - 1), 500, 200, 200, candy) for k in (1, 2, 3)]
    quests = [picture("ImageQuests%d" % k, -300 + 300 * (k - 1), 650, 120, 120, quest) for k in (1, 2, 3)]
    menu = node("Menu", children=[button("b%d" % k, -300 + 300 * (k - 1), 0, [c("B%d" % k)], "ระดับ %d" % k)
                                  for k in (1, 2, 3)])
    verdict = node("TAndF", 0, -200, 800, 500, [{"type": "Image", "color": [1, 1, 1, 0.9]}], [
        text("Right", 0, 120, "ถูกต้อง", 600, 100, 60), text("Wrong", 0, 120, "ลองใหม่", 600, 100, 60),
        button("Close", 0, -120, [c("CloseWindow")], "ปิด")])
    refs = [p("UIall/Answer (%d)/Label" % k) for k in range(1, 8)]
    fields_ = {"type": "ScriptTheAnswers", "TheAnswer": [0] * 7, "Answer": refs, "TAndF": p("TAndF"),
               "Right": p("TAndF/Right"), "Wrong": p("TAndF/Wrong"), "Answer7": p("UIall/Answer (7)"),
               "Cost": [p("Given/Given%d" % k) for k in range(10)], "Paneladdcandy": [None] * 3,
               "ImgQuset": [None] * 3, "AnswerText": [None] * 7,
               "b1": p("Menu/b1"), "b2": p("Menu/b2"), "b3": p("Menu/b3"), "UIall": p("UIall")}
    b.write([fields_], levels + quests + [menu, given, ui, verdict])


# ---- the shape and animation menus ----------------------------------------------------------------

def shapes():
    b = Bundle("M1_2_Shapes")
    p = b.path
    pictures = [b.asset("textures/shape%d.png" % s, shape_png(s, colour))
                for s, colour in ((3, BLUE), (4, ORANGE), (5, GREEN), (6, RED), (0, BLUE))]
    spin = b.asset("animation/turn.anim", clip("Turn", 2.0, "loop"))
    sel = lambda op: (b.name, "ScriptSelectButton", op)
    anim = lambda op: (b.name + "/Anims", "ScriptSelectAnim", op)
    groups = node("CanvasChoi", children=[button("Group%d" % g, -300 + 300 * ((g - 1) % 3), 650 - 110 * ((g - 1) // 3),
                                                 [sel("ShowChoi%d" % g)], "ชุด %d" % g) for g in range(1, 10)])
    subs = []
    for g in range(1, 10):
        letters = "ABC" if g < 9 else "A"
        subs.append(node("Sub%d" % g, children=[button(l, -300 + 300 * i, 530, [sel("Anim%d%s" % (g, l))], "รูป %d%s" % (g, l))
                                                for i, l in enumerate(letters)]))
    sub_menu = node("CanvasAnim", children=subs)
    models = [node("Shape%d" % s, 0, 530, 260, 260,
                   [{"type": "RawImage", "texture": pictures[s % 5]}, {"type": "ScriptResetRotation"}]) for s in range(25)]
    panel = node("Panel", children=models)
    close = button("Close", 0, 330, [sel("CheckBackChoi")], "กลับ")
    choices = node("CanvasChoi", children=[button("Choice%d" % k, -300 + 300 * ((k - 1) % 3), -120 - 110 * ((k - 1) // 3),
                                                  [anim("ShowChoi%d" % k)], "ท่า %d" % k) for k in range(1, 7)])
    turning = [node("Choice%d" % k, 0, -250, 260, 260,
                    [{"type": "RawImage", "texture": pictures[(k - 1) % 5]},
                     {"type": "Animation", "clips": [spin]}, {"type": "ScriptResetAnimrotate"}]) for k in range(1, 10)]
    anim_panel = node("Panel", children=turning)
    anim_close = button("Close", 0, -480, [anim("close")], "ปิด")
    anims = node("Anims", components=[{"type": "ScriptSelectAnim", "PanelShowObj": p("Anims/Panel"),
                                       "Choi": [p("Anims/Panel/Choice%d" % k) for k in range(1, 10)],
                                       "CloseBTN": p("Anims/Close"), "CanvasChoi": p("Anims/CanvasChoi")}],
                 children=[choices, anim_panel, anim_close])
    b.write([{"type": "ScriptSelectButton", "PanelShowObj": p("Panel"),
              "Choi": [p("CanvasAnim/Sub%d" % g) for g in range(1, 10)],
              "Shape": [p("Panel/Shape%d" % s) for s in range(25)], "CloseBTN": p("Close"),
              "CanvasChoi": p("CanvasChoi"), "CanvasAnim": p("CanvasAnim"), "CheckChoi": [False] * 10}],
            [groups, sub_menu, panel, close, anims])


# ---- the shape viewers: replay, the turning box, the camera overlay --------------------------------

def viewers():
    b = Bundle("M1_2_Viewers")
    p = b.path
    shape = b.asset("textures/prism.png", shape_png(6, GREEN))
    box = b.asset("textures/box.png", shape_png(4, ORANGE))
    voice = b.asset("audio/replay.wav", wav(440, 0.5))
    for s in ("Idle", "Replay"):
        b.asset("animation/%s.anim" % s.lower(), clip(s, 1.0, "loop" if s == "Idle" else "once"))
    ctrl = b.asset("animation/viewer.controller", controller(["Idle", "Replay"], "Idle", [("reanim", "Replay")]))
    model = node("Model", 0, 450, 300, 300,
                 [{"type": "RawImage", "texture": shape}, {"type": "Animator", "controller": ctrl},
                  {"type": "AudioSource", "playOnAwake": False},
                  {"type": "ScriptReplayAnim", "otherClip": voice}, {"type": "ScriptResetRotation"}])
    turning = node("Box", 0, 50, 260, 260, [{"type": "RawImage", "texture": box}, {"type": "ScriptRotateBox"}])
    camera = {"name": "ShapeCamera", "transform": {"position": [0, 0, -4]},
              "components": [{"type": "Camera", "depth": 2, "clearFlags": 2, "backgroundColor": [0.1, 0.1, 0.2, 1]}]}
    overlay = node("Overlay", 0, -250, 270, 480, [{"type": "RawImage"},
                                                  {"type": "ScripCamShowShape", "ShpaeCamera": p("ShapeCamera"),
                                                   "overlayImage": p("Overlay")}])
    buttons = [button("Replay", -300, -560, [(b.name + "/Model", "ScriptResetRotation", "playanim")], "เล่นซ้ำ"),
               button("Rotate", 0, -560, [(b.name + "/Box", "ScriptRotateBox", "RotateModel")], "หมุน"),
               button("Stop", 300, -560, [(b.name + "/Box", "ScriptRotateBox", "stoprotate")], "หยุด")]
    b.write([], [model, turning, camera, overlay] + buttons)


# ---- the timed shape sequence and its typed answer -------------------------------------------------

def sequence():
    b = Bundle("M1_2_Sequence")
    p = b.path
    small = b.asset("textures/small.png", shape_png(4, BLUE))
    large = b.asset("textures/large.png", shape_png(4, GREEN))
    cube = b.asset("textures/cube.png", shape_png(6, ORANGE))
    restart = b.asset("audio/restart.wav", wav(330))
    verdict = b.asset("audio/verdict.wav", wav(660))
    for s in ("Grow", "Play"):
        b.asset("animation/%s.anim" % s.lower(), clip(s, 1.0, "loop" if s == "Grow" else "once"))
    ctrl = b.asset("animation/model.controller", controller(["Grow", "Play"], "Grow", [("PlayAnim", "Play")]))
    check = lambda op: (b.name, "ScriptCheckAnswe3D", op)
    model = lambda name, x, texture: node(name, x, 450, 260, 260,
                                          [{"type": "RawImage", "texture": texture}, {"type": "Animator", "controller": ctrl}])
    spin = node("Model3", 0, 100, 200, 200, [{"type": "RawImage", "texture": cube}, {"type": "ScriptRotateModel"}])
    choice = node("Choice", 0, -250, 900, 400, [{"type": "Image", "color": [1, 1, 1, 0.9]}], [
        text("Question", 0, 130, "มีลูกบาศก์กี่ลูก", 800, 80),
        node("Answer", -150, 0, 300, 100, [{"type": "Image"}, {"type": "InputField", "textComponent": p("Choice/Answer/Label")}],
             [text("Label", 0, 0, "", 300, 100, 44)]),
        button("Check", 200, 0, [check("CheckAnswers")], "ตรวจ")])
    shown = node("ShowTrue", 0, -250, 900, 400, [{"type": "Image", "color": [1, 1, 0.9, 1]}], [
        text("Right", 0, 100, "ถูกต้อง", 600, 100, 60), text("Wrong", 0, 100, "ลองใหม่", 600, 100, 60),
        button("NewGame", 0, -80, [check("Reset")], "เล่นใหม่"), button("ResetGame", 0, -80, [check("Reset")], "ลองอีกครั้ง")])
    b.write([{"type": "AudioSource", "playOnAwake": False},
             {"type": "ScriptController", "choi": p("Choice"), "Model1": p("Model1"), "Model2": p("Model2"),
              "Model3": p("Model3"), "sound8": restart},
             {"type": "ScriptCheckAnswe3D", "Choi1": p("Choice/Answer"), "Sound": verdict, "anim": p("Model1"),
              "anim2": p("Model2"), "ShowTrue": p("ShowTrue"), "Right": p("ShowTrue/Right"),
              "Wrong": p("ShowTrue/Wrong"), "btnnewgame": p("ShowTrue/NewGame"), "btnresetgame": p("ShowTrue/ResetGame")}],
            [model("Model1", -200, small), model("Model2", 200, large), spin, choice, shown])


# ---- the formula entry: five fields, a keyboard, the result -----------------------------------------

ANSWERS = ["3", "4", "7", "12", "x+5"]
KEYS = ["1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "x", "+"]


def formula():
    b = Bundle("M1_2_Formula")
    p = b.path
    voice = b.asset("audio/intro.wav", wav(520, 0.4))
    intro = b.asset("animation/intro.anim", clip("Intro", 2.0, "once", [{"time": 2.0, "operation": "EndAnimation"}]))
    ctrl = b.asset("animation/formula.controller", {"parameters": [], "states": [{"name": "Intro", "clip": intro}],
                                                    "defaultState": "Intro", "transitions": []})
    op = lambda name, *arg: (b.name, "Lesson5System", name) + arg
    boxes = []
    for k in range(1, 6):
        field = p("CanvasTextfield/Box%d/Field" % k)
        boxes.append(node("Box%d" % k, -400 + 200 * (k - 1), 400, 180, 110,
                          [{"type": "Image"}, {"type": "Button", "onClick": [
                              {"target": b.name, "component": "Lesson5System", "operation": "SetTextfield",
                               "argument": {"object": field}}]}],
                          [node("Field", 0, 0, 170, 100, [{"type": "FormulaField", "fontSize": 40, "color": [0.1, 0.1, 0.25, 1]}])]))
    keys = [button("Key%d" % i, -375 + 150 * (i % 6), 120 - 120 * (i // 6), [op("Key", k)], k, w=140, h=100)
            for i, k in enumerate(KEYS)]
    keyboard = node("Keyboard", children=keys + [button("Clear", -150, -130, [op("ClearText")], "ลบ"),
                                                 button("Enter", 150, -130, [op("Enter")], "ตกลง")], active=False)
    result = node("CanvasResult", 0, -150, 900, 700, [{"type": "Image", "color": [1, 1, 1, 0.95]}], [
        text("Success", 0, 250, "ถูกต้อง", 600, 100, 60), text("Fail", 0, 250, "ยังไม่ถูก", 600, 100, 60),
        text("Score", 0, 130, "", 600, 80),
        button("Retry", -200, -200, [op("Retry")], "แก้คำตอบ"), button("End", 200, -200, [op("End")], "จบ")])
    b.write([{"type": "AudioSource", "clip": voice, "playOnAwake": False}, {"type": "Animator", "controller": ctrl},
             {"type": "Lesson5System", "_audio": p(""), "mathFields": [p("CanvasTextfield/Box%d/Field" % k) for k in range(1, 6)],
              "keyboard": p("Keyboard"), "answerSet1": ANSWERS, "canvasMain": p("CanvasMain"),
              "canvasConfirm": p("CanvasConfirm"), "canvasTextfield": p("CanvasTextfield"),
              "canvasResult": p("CanvasResult"), "panelSuccess": p("CanvasResult/Success"),
              "panelFail": p("CanvasResult/Fail"), "scoreText": p("CanvasResult/Score"), "score": "5 ข้อ"}],
            [text("CanvasMain", 0, 650, "ใส่คำตอบในช่อง", 900, 100, 48), node("CanvasTextfield", children=boxes), keyboard,
             node("CanvasConfirm", children=[button("Confirm", 0, -450, [op("Confirm")], "ส่งคำตอบ")]), result])


# ---- the narrated stepper: twelve steps of a triangle lesson -----------------------------------------

STEPS = ["Intro", "Tri_5", "Tri_6", "Tri_8", "Tri_9", "Tri_10", "Tri_12", "Tri_15", "Tri_18", "Tri_20", "Question", "Answer"]


def stepper():
    b = Bundle("M1_2_Stepper")
    p = b.path
    triangle = b.asset("textures/triangle.png", shape_png(3, BLUE))
    clips = [b.asset("audio/step%d.wav" % k, wav(300 + 60 * k)) for k in range(7)]
    for s in STEPS:
        b.asset("animation/%s.anim" % s.lower(), clip(s, 1.0))
    ctrl = b.asset("animation/steps.controller", controller(STEPS, "Intro"))
    op = lambda name: (b.name, "TestCodeButtonUI", name)
    model = node("Model", 0, 400, 400, 400, [{"type": "RawImage", "texture": triangle},
                                             {"type": "Animator", "controller": ctrl}])
    canvas = node("Canvas", children=[button("Previous", -300, -450, [op("Previous")], "ก่อนหน้า"),
                                      button("Next", 300, -450, [op("Next")], "ถัดไป"),
                                      button("Answer", 0, -450, [op("Next")], "เฉลย")])
    skip = node("SkipCanvas", children=[button("Skip", 0, -450, [op("Skip")], "ข้าม")])
    b.write([{"type": "AudioSource", "playOnAwake": False},
             {"type": "TestCodeButtonUI", "audioClip": clips, "audioSource": p(""), "anim": p("Model"),
              "nextButton": p("Canvas/Next"), "previousButton": p("Canvas/Previous"),
              "answerButton": p("Canvas/Answer"), "canvas": p("Canvas"), "skipCanvas": p("SkipCanvas")}],
            [model, canvas, skip])


numbers()
shapes()
viewers()
sequence()
formula()
stepper()
