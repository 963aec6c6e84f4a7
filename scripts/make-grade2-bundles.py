#!/usr/bin/env python3
"""Writes the source folders of the sample's grade 2, volume 1 contents under
sample/bundles/Math_M2/AR_M2_1/: the prism quiz (six solids whose faces are quads with colliders),
the body-mass index and random-number screens (their tables copy number cells and leaf rows from
templates of their own bundles), and the thrown die (a rigid body with six face colliders on a
floor). Their trees are regular, so they are generated rather than written by hand.
Run scripts/make-sample-bundles.sh afterwards to pack them.
"""
from bundle_source import rect, volume_folder, write_bundle

OUT = volume_folder("Math_M2", "AR_M2_1")


def text(name, x, y, value, w=600, h=80, size=40):
    return {"name": name, "rect": rect(x, y, w, h),
            "components": [{"type": "Text", "text": value, "fontSize": size, "alignment": 4}]}


def button(name, x, y, target, component, operation, caption, w=280, h=110, color=(0.25, 0.5, 0.85, 1)):
    return {"name": name, "rect": rect(x, y, w, h), "components": [
        {"type": "Image", "color": list(color)},
        {"type": "Button", "onClick": [{"target": target, "component": component, "operation": operation}]}],
        "children": [text("Caption", 0, 0, caption, w, h, 34)]}


def field(name, x, y, path, hint, w=360, h=100):
    """A text input with its shown text; `path` is the input's own object path."""
    return {"name": name, "rect": rect(x, y, w, h), "components": [
        {"type": "Image", "color": [1, 1, 1, 1]},
        {"type": "InputField", "textComponent": path + "/Text", "placeholder": path + "/Hint"}],
        "children": [text("Text", 0, 0, "", w, h, 40), text("Hint", 0, 0, hint, w, h, 32)]}


def canvas(name, children, active=True, order=0, backdrop=None):
    node = {"name": name, "rect": rect(0, 0, 1080, 1920), "components": [{"type": "Canvas", "sortingOrder": order}],
            "children": children}
    if backdrop:
        node["children"] = [{"name": "Backdrop", "rect": rect(0, 0, 960, 1560),
                             "components": [{"type": "Image", "color": list(backdrop)}]}] + children
    if not active:
        node["active"] = False
    return node


def panel(name, children, active=True):
    node = {"name": name, "rect": rect(0, 0, 1080, 1920), "children": children}
    if not active:
        node["active"] = False
    return node


# The six faces of a box by name: centre offset (in halves of the size), turn, and the two sizes the
# unit quad is scaled to. A quad faces -z; each face is turned to face outwards.
FACES = [
    ("Front", (0, 0, -1), (0, 0, 0), (0, 1)),
    ("Back", (0, 0, 1), (0, 180, 0), (0, 1)),
    ("Left", (-1, 0, 0), (0, 90, 0), (2, 1)),
    ("Right", (1, 0, 0), (0, -90, 0), (2, 1)),
    ("Top", (0, 1, 0), (90, 0, 0), (0, 2)),
    ("Bottom", (0, -1, 0), (-90, 0, 0), (0, 2)),
]


def box(solid, size, centre=(0, 0, 0), suffix="", expected=(), skip=()):
    faces = []
    for name, offset, turn, (a, b) in FACES:
        if name in skip:
            continue
        position = [centre[i] + offset[i] * size[i] / 2 for i in range(3)]
        faces.append({"name": name + suffix,
                      "transform": {"position": position, "rotation": list(turn), "scale": [size[a], size[b], 1]},
                      "components": [
                          {"type": "MeshFilter", "primitive": "Quad"},
                          {"type": "MeshRenderer", "sharedMaterial": {"color": [0.85, 0.87, 0.92, 1]}},
                          {"type": "BoxCollider", "size": [1, 1, 0.02]},
                          {"type": "Lesson4Surface", "lesson4Item": solid, "isCorrect": name + suffix in expected}]})
    return faces


def prism():
    root = "M2_1_Prism"
    path = lambda p: root + "/" + p
    # The lesson asks for the base on top of each prism; the two towers are no prisms.
    solids = [
        ("Cube", True, box(path("Solids/Cube"), (1.6, 1.6, 1.6), expected=("Top",))),
        ("Cuboid", True, box(path("Solids/Cuboid"), (2.4, 1.2, 1.4), expected=("Top",))),
        ("Tower", False, box(path("Solids/Tower"), (1.8, 1.0, 1.8), (0, -0.4, 0), skip=("Top",)) +
         box(path("Solids/Tower"), (0.9, 0.9, 0.9), (0, 0.55, 0), "2", skip=("Bottom",))),
        ("Column", True, box(path("Solids/Column"), (0.9, 2.2, 0.9), expected=("Top",))),
        ("Steps", False, box(path("Solids/Steps"), (2.0, 0.6, 1.6), (0, -0.5, 0), skip=("Top",)) +
         box(path("Solids/Steps"), (1.4, 0.6, 1.2), (0, 0.1, 0), "2", skip=("Top", "Bottom")) +
         box(path("Solids/Steps"), (0.8, 0.6, 0.8), (0, 0.7, 0), "3", skip=("Bottom",))),
        ("Slab", True, box(path("Solids/Slab"), (2.2, 0.5, 1.8), expected=("Top",))),
    ]
    items = [{"name": name, "transform": {"position": [0, 0.6, 0], "rotation": [0, 30, 0]},
              "components": [{"type": "Lesson4Item", "isPrism": is_prism}], "children": faces}
             for name, is_prism, faces in solids]
    op = lambda name, x, y, operation, caption, **kw: button(name, x, y, root, "Lesson4System", operation, caption,
                                                            **kw)
    fields = {
        "type": "Lesson4System",
        "items": [path("Solids/" + name) for name, _, _ in solids],
        "selectColor": [1, 0.6, 0.1, 1], "deselectColor": [0.85, 0.87, 0.92, 1],
        "canvasMain": path("CanvasMain"), "questionNumber": path("CanvasQuestion/Number"),
        "canvasSelectPrism": path("CanvasSelectPrism"), "canvasConfirm": path("CanvasConfirm"),
        "canvasResult": path("CanvasResult"), "scoreText": path("CanvasResult/Score"),
        "panelSuccess": path("CanvasResult/PanelSuccess"), "panelFail": path("CanvasResult/PanelFail"),
    }
    write_bundle(OUT, root, {"name": root, "components": [{"type": "MultimediaManager"}, fields], "children": [
        {"name": "Solids", "children": items},
        canvas("CanvasMain", [text("Title", 0, 650, "ปริซึม", 700, 100, 56)], active=False),
        canvas("CanvasQuestion", [text("Label", -120, 650, "ข้อที่", 240, 100, 48),
                                  text("Number", 80, 650, "1", 160, 100, 56)]),
        canvas("CanvasSelectPrism", [text("Ask", 0, -480, "รูปนี้เป็นปริซึมหรือไม่", 900, 90, 44),
                                     op("Prism", -200, -640, "SelectPrism", "เป็น"),
                                     op("NotPrism", 200, -640, "SelectNotPrism", "ไม่เป็น")]),
        canvas("CanvasConfirm", [text("Ask", 0, -480, "แตะฐานด้านบนของปริซึม", 900, 90, 44),
                                 op("Confirm", 200, -640, "Confirm", "ยืนยัน"),
                                 op("Back", -200, -640, "Back", "ย้อนกลับ")], active=False),
        canvas("CanvasResult", [
            text("Score", 0, 300, "", 700, 120, 64),
            {"name": "PanelSuccess", "active": False, "children": [text("Mark", 0, 100, "เก่งมาก", 600, 100, 56)]},
            {"name": "PanelFail", "active": False, "children": [text("Mark", 0, 100, "ลองใหม่อีกครั้ง", 600, 100, 56)]},
            op("Retry", -200, -300, "Retry", "เริ่มใหม่"), op("End", 200, -300, "End", "จบ")],
            active=False, order=1, backdrop=(0.12, 0.16, 0.26, 1)),
    ]})


def cell():
    return {"name": "Cell", "rect": rect(0, 0, 80, 80), "components": [{"type": "Text", "text": "0", "fontSize": 40,
                                                                           "alignment": 4}]}


def bmi():
    root = "M2_1_BMI"
    path = lambda p: root + "/" + p
    op = lambda name, x, y, operation, caption, **kw: button(name, x, y, root, "Lesson2_2_BMI", operation, caption,
                                                            **kw)
    fields = {
        "type": "Lesson2_2_BMI",
        "weight": path("CanvasMain/Input/Weight"), "tall": path("CanvasMain/Input/Tall"),
        "resultBMI": path("CanvasMain/Result/Value"),
        "canvasMain": path("CanvasMain"), "table": path("Table"), "canvasInput": path("CanvasMain/Input"),
        "canvasBMI": path("CanvasMain/Result"),
        "numberCell": {"template": "Cell"}, "leafRow": {"template": "Row"},
        "posTon": path("Table/Stems"), "posBi": path("Table/Leaves"),
    }
    row = {"name": "Row", "rect": rect(0, 0, 600, 80)}
    write_bundle(OUT, root, {"name": root, "components": [{"type": "MultimediaManager"}, fields], "children": [
        canvas("CanvasMain", [
            text("Title", 0, 650, "ดัชนีมวลกาย", 800, 100, 56),
            panel("Input", [
                text("WeightLabel", -250, 250, "น้ำหนัก (กก.)", 400, 80),
                field("Weight", 200, 250, path("CanvasMain/Input/Weight"), "กิโลกรัม"),
                text("TallLabel", -250, 100, "ส่วนสูง (ซม.)", 400, 80),
                field("Tall", 200, 100, path("CanvasMain/Input/Tall"), "เซนติเมตร"),
                op("Compute", -170, -100, "ProcessBMI", "คำนวณ"), op("ToTable", 170, -100, "GotoTable", "ตาราง")]),
            panel("Result", [
                text("Label", 0, 250, "ดัชนีมวลกาย", 600, 80),
                text("Value", 0, 120, "", 600, 140, 80),
                op("Again", -170, -100, "Prepare", "ใส่ค่าใหม่"), op("ToTable", 170, -100, "GotoTable", "ตาราง")],
                active=False)]),
        canvas("Table", [
            text("Heading", 0, 650, "ตารางต้นใบ", 800, 100, 56),
            text("StemHead", -300, 500, "ต้น", 200, 80), text("LeafHead", 100, 500, "ใบ", 600, 80),
            {"name": "Stems", "rect": rect(-300, 380, 200, 80)},
            {"name": "Leaves", "rect": rect(100, 380, 600, 80)},
            op("Back", -170, -650, "Prepare", "กลับ"), op("Clear", 170, -650, "DeleteData", "ล้างข้อมูล")],
            active=False, backdrop=(0.12, 0.16, 0.26, 1)),
    ]}, extra={"Cell": cell(), "Row": row})


def random_numbers():
    root = "M2_1_Random"
    path = lambda p: root + "/" + p
    op = lambda name, x, y, operation, caption, **kw: button(name, x, y, root, "Lesson2_4_Random", operation, caption,
                                                            **kw)
    fields = {
        "type": "Lesson2_4_Random",
        "length": path("CanvasMain/Input/Length"), "min": path("CanvasMain/Input/Min"),
        "max": path("CanvasMain/Input/Max"), "lengthText": path("CanvasMain/Input/LengthText"),
        "canvasMain": path("CanvasMain"), "table": path("Table"), "canvasInput": path("CanvasMain/Input"),
        "numberCell": {"template": "Cell"}, "posTon": path("Table/Numbers"),
    }
    slider = {"name": "Length", "rect": rect(0, 300, 800, 60), "components": [
        {"type": "Image", "color": [0.8, 0.8, 0.8, 1]},
        {"type": "Slider", "minValue": 1, "maxValue": 100, "wholeNumbers": True, "value": 1,
         "onValueChanged": [{"target": root, "component": "Lesson2_4_Random", "operation": "SetLengthText"}]}]}
    write_bundle(OUT, root, {"name": root, "components": [{"type": "MultimediaManager"}, fields], "children": [
        canvas("CanvasMain", [
            text("Title", 0, 650, "สุ่มตัวเลข", 800, 100, 56),
            panel("Input", [
                text("LengthLabel", 0, 420, "จำนวนตัวเลข", 600, 80),
                slider,
                text("LengthText", 0, 200, "1 ตัว", 400, 80),
                text("MinLabel", -250, 50, "ค่าน้อยสุด", 400, 80),
                field("Min", 200, 50, path("CanvasMain/Input/Min"), "ต่ำสุด"),
                text("MaxLabel", -250, -100, "ค่ามากสุด", 400, 80),
                field("Max", 200, -100, path("CanvasMain/Input/Max"), "สูงสุด"),
                op("Draw", 0, -300, "ProcessRandom", "สุ่ม")])]),
        canvas("Table", [
            text("Heading", 0, 650, "ตัวเลขที่สุ่มได้", 800, 100, 56),
            {"name": "Numbers", "rect": rect(0, 300, 800, 600)},
            op("Back", -170, -650, "Prepare", "กลับ"), op("Clear", 170, -650, "DeleteData", "ล้างข้อมูล")],
            active=False, backdrop=(0.12, 0.16, 0.26, 1)),
    ]}, extra={"Cell": cell()})


# The die's faces, 1 to 6: the outward direction in the die's own space.
OUTWARD = [(0, 1, 0), (1, 0, 0), (0, 0, 1), (0, 0, -1), (-1, 0, 0), (0, -1, 0)]


def dice():
    root = "M2_1_Dice"
    path = lambda p: root + "/" + p
    op = lambda name, x, y, operation, caption, **kw: button(name, x, y, root, "Lesson2_3_Dice", operation, caption,
                                                            **kw)
    faces = []
    for number, outward in enumerate(OUTWARD, 1):
        size = [0.02 if c != 0 else 0.9 for c in outward]
        faces.append({"name": str(number), "tag": "Dice",
                      "transform": {"position": [c * 0.51 for c in outward]},
                      "components": [{"type": "BoxCollider", "isTrigger": True, "size": size}]})
    fields = {
        "type": "Lesson2_3_Dice",
        "canvasMain": path("CanvasMain"), "table": path("Table"), "dice": path("Board/Die"),
        "checker": path("Probe"), "F": 150, "Tx": 30, "Ty": 30, "Tz": 30,
        "resultText": [path("Table/Counts/Count (%d)" % k) for k in range(1, 7)],
        "resultValue": [0] * 6, "resultSumText": path("Table/Sum"), "isResetPosBeforeShake": True,
    }
    counts = [text("Count (%d)" % k, 150, 400 - 110 * (k - 1), "0", 200, 90, 48) for k in range(1, 7)]
    labels = [text("Face (%d)" % k, -150, 400 - 110 * (k - 1), "หน้า %d" % k, 300, 90, 44) for k in range(1, 7)]
    write_bundle(OUT, root, {"name": root, "components": [{"type": "MultimediaManager"}, fields], "children": [
        # The board is ten times the die's own scale, so that the die's start 0.028 above the board's
        # origin stands 0.28 units above the floor and the die is half a unit wide.
        {"name": "Board", "transform": {"scale": [10, 10, 10]}, "children": [
            {"name": "Floor", "transform": {"position": [0, -0.5, 0], "scale": [10, 1, 10]},
             "components": [{"type": "MeshFilter", "primitive": "Cube"},
                            {"type": "MeshRenderer", "sharedMaterial": {"color": [0.45, 0.6, 0.4, 1]}},
                            {"type": "BoxCollider"}]},
            {"name": "Die", "transform": {"position": [0, 0.028, 0], "scale": [0.05, 0.05, 0.05]},
             "components": [{"type": "MeshFilter", "primitive": "Cube"},
                            {"type": "MeshRenderer", "sharedMaterial": {"color": [0.95, 0.95, 0.95, 1]}},
                            {"type": "BoxCollider"}, {"type": "Rigidbody"}],
             "children": faces}]},
        {"name": "Probe", "components": [{"type": "CheckFace", "target": path("Board/Die"), "high": 2}]},
        canvas("CanvasMain", [text("Title", 0, 650, "ทอดลูกเต๋า", 800, 100, 56),
                              op("Throw", 0, -600, "ShakeDice", "ทอด"),
                              op("ToTable", 0, -740, "GotoTable", "ตาราง")]),
        canvas("Table", [text("Heading", 0, 650, "จำนวนครั้งที่ได้แต่ละหน้า", 900, 100, 52),
                         {"name": "Labels", "children": labels}, {"name": "Counts", "children": counts},
                         text("SumLabel", -150, -280, "รวม", 300, 90, 44), text("Sum", 150, -280, "0", 200, 90, 48),
                         op("Back", -170, -650, "Prepare", "ทอดต่อ"),
                         op("Clear", 170, -650, "DeleteData", "ล้างข้อมูล")],
               active=False, backdrop=(0.12, 0.16, 0.26, 1)),
    ]})


prism()
bmi()
dice()
random_numbers()
