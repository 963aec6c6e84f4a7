#!/usr/bin/env python3
"""Writes the source folders of the sample's two activity contents, the views-of-cubes quiz and the
day calendar, under sample/bundles/Math_M1/AR_M1_1/. Their trees are regular (16 cells, ten month
pages of 31 day cells and 42 or 43 markers each), so they are generated rather than written by hand.
Run scripts/make-sample-bundles.sh afterwards to pack them.
"""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "sample", "bundles", "Math_M1", "AR_M1_1")


def rect(x, y, w, h):
    return {"anchoredPosition": [x, y], "sizeDelta": [w, h]}


def text(name, x, y, value, w=600, h=80, size=40):
    return {"name": name, "rect": rect(x, y, w, h), "components": [{"type": "Text", "text": value, "fontSize": size}]}


def button(name, x, y, target, component, operation, w=240, h=100, caption=None, children=None):
    node = {"name": name, "rect": rect(x, y, w, h), "components": [
        {"type": "Image"},
        {"type": "Button", "onClick": [{"target": target, "component": component, "operation": operation}]}]}
    kids = list(children or [])
    if caption is not None:
        kids.append(text("Caption", 0, 0, caption, w, h, 32))
    if kids:
        node["children"] = kids
    return node


def write(name, template):
    folder = os.path.join(OUT, name)
    os.makedirs(os.path.join(folder, "templates"), exist_ok=True)
    with open(os.path.join(folder, "bundle.json"), "w", encoding="utf-8") as f:
        json.dump({"format": 1, "templates": {name: "templates/%s.json" % name}}, f, indent=2)
        f.write("\n")
    with open(os.path.join(folder, "templates", name + ".json"), "w", encoding="utf-8") as f:
        json.dump(template, f, ensure_ascii=False, indent=1)
        f.write("\n")


def quiz():
    root = "M1_1_CubeQuiz"
    op = lambda name, x, y, operation, caption, **kw: button(name, x, y, root, "ScriptAnswerBtn", operation,
                                                            caption=caption, **kw)
    cells = []
    for k in range(1, 17):
        row, col = divmod(k - 1, 4)
        cells.append(op("Image (%d)" % k, -270 + 180 * col, 250 - 180 * row, "plusbtn%d" % k, None, w=160, h=160,
                        children=[text("Num", 0, 0, " ", 160, 160, 60)]))
    choice = {"name": "SelectChoi", "rect": rect(0, 0, 1000, 900), "components": [{"type": "Image"}], "children": [
        {"name": "SelectBox", "rect": rect(0, 300, 1080, 200), "children": [
            op("Pair1", -220, 0, "SelectChoi1", "ข้อ 1-2"), op("Pair2", 220, 0, "SelectChoi2", "ข้อ 3-4")]},
        op("ChoiA (1)", -220, 0, "ChoiA1", "ข้อ 1"), op("ChoiB (1)", 220, 0, "ChoiB1", "ข้อ 2"),
        op("ChoiA (2)", -220, 0, "ChoiA2", "ข้อ 3"), op("ChoiB (2)", 220, 0, "ChoiB2", "ข้อ 4")]}
    boxes = [{"name": "Question%d" % q, "rect": rect(0, 650, 500, 300),
              "children": [text("Picture", 0, 0, "รูปที่ %d" % q, 500, 300)]} for q in range(1, 5)]
    score = {"name": "CanvasPoint", "rect": rect(0, 0, 900, 900), "components": [{"type": "Image"}], "children": [
        text("Point", 0, 200, ""), {"name": "Right", "children": [text("Mark", 0, 0, "ถูกต้อง")]},
        {"name": "Wrong", "children": [text("Mark", 0, 0, "ลองใหม่")]}, op("Close", 0, -300, "ClosePoint", "ปิด")]}
    path = lambda p: root + "/" + p
    fields = {
        "type": "ScriptAnswerBtn",
        "textint": [0] * 17,
        "Texts": [path("Num0")] + [path("Cells/Image (%d)/Num" % k) for k in range(1, 17)],
        "QuestBox": [path("Boxes/Question%d" % q) for q in range(1, 5)],
        "Btn": [None] * 17, "BtnImg": [None] * 17, "BtnScript": [None] * 17,
        "BoxChoiA": [None, None], "BoxChoiB": [None, None],
        "CanvasPoint": path("CanvasPoint"), "Point": path("CanvasPoint/Point"),
        "SelectChoi": path("SelectChoi"), "SelectBox": path("SelectChoi/SelectBox"), "Side": path("Side"),
        "Right": path("CanvasPoint/Right"), "Wrong": path("CanvasPoint/Wrong"),
    }
    write(root, {"name": root, "rect": rect(0, 0, 1080, 1920),
                 "components": [{"type": "MultimediaManager"}, {"type": "Canvas", "sortingOrder": 0}, fields],
                 "children": [{"name": "Boxes", "children": boxes}, text("Side", 0, 450, ""),
                              {"name": "Cells", "children": cells}, text("Num0", 0, -900, " ", 10, 10),
                              op("Send", 0, -550, "SendBtn", "ส่งคำตอบ"), score, choice]})


# The calendar's pages by slot: object name, weekday of day 1 (Sunday 0; None for the never-shown
# pages), marker list, marker count, marker offset, handler prefixes and component, label fields.
PAGES = [
    ("January&July", 3, "IMGDAY", 42, 2, ("J", "J"), "ScriptYear63JtoMay",
     ("btn29Jan63AndSep64", "btn30Jan63AndSep64", "btn31Jan63AndSep64")),
    ("February", 6, "IMGDAY2", 42, 5, None, None, None),
    ("March", 0, "IMGDAY3", 43, 0, ("M", "M"), "ScriptYear63JtoMay",
     ("btn29March", "btn30March", "btn31MarchAndNovember")),
    ("April", 3, "IMGDAY4", 42, 2, ("A", "A"), "ScriptYear63JtoMay",
     ("btn29AprilToFeb", "btn30AprilToFeb", "btn31AprilToFeb")),
    ("May", 5, "IMGDAY5", 43, 5, ("F", "May"), "ScriptYear63JtoMay", ("btn29May", "btn30May", "btn31MayAndApril")),
    ("June", 1, "IMGDAY6", 43, 0, ("June", "June"), "ScriptYear63JuneTo",
     ("btn29June63AndFeb64", "btn30June63AndFeb64", "btn31June63AndFeb64")),
    ("August", 6, "IMGDAY8", 42, 5, ("Ag", "Ag"), "ScriptYear63JuneTo",
     ("btn29Aug", "btn30Aug", "btn31Aug63AndApril64")),
    ("September", 2, "IMGDAY9", 43, 2, ("Sep", "Sep"), "ScriptYear63JuneTo",
     ("btn29SeptemberAndDecember", "btn30SeptemberAndDecember", "btn31SeptemberAndDecember")),
    ("October", 4, "IMGDAY10", 42, 2, ("O", "O"), "ScriptYear63JuneTo",
     ("btn29oct", "btn30oct", "btn31oct63AndApril64")),
]


def grid(weekday, day):
    row, col = divmod(weekday + day - 1, 7)
    return -390 + 130 * col, 300 - 130 * row


def calendar():
    root = "M1_1_DayCalendar"
    path = lambda p: root + "/" + p
    fields = {"type": "ScriptYear63JtoMay", "Days": [0] * 32, "checkClickj": [False] * 32, "ResetDay": 0,
              "ResultAllDays": path("Result"), "Month": 1, "Months63": [None] * 10,
              "MonthTh": path("MonthTh"), "MonthEng": path("MonthEng")}
    pages = []
    for name, weekday, markers, count, offset, prefixes, component, labels in PAGES:
        marks = []
        for i in range(count):
            day = i - offset
            x, y = grid(weekday, day) if 1 <= day <= 31 else (0, -700)
            marks.append({"name": str(i), "rect": rect(x, y, 120, 120),
                          "components": [{"type": "Image", "color": [0.67, 0.86, 0.64, 1]}]})
        fields[markers] = [path("Pages/%s/Marks/%d" % (name, i)) for i in range(count)]
        cells = []
        if prefixes:
            for day in range(1, 32):
                x, y = grid(weekday, day)
                handler = (prefixes[1] if day >= 30 else prefixes[0]) + str(day)
                cells.append(button(str(day), x, y, root, component, handler, w=120, h=120,
                                    children=[text("Num", 0, 0, str(day), 120, 120, 36)]))
            for day, field in zip((29, 30, 31), labels):
                fields[field] = path("Pages/%s/Cells/%d/Num" % (name, day))
        pages.append({"name": name, "rect": rect(0, 0, 1080, 1000),
                      "children": [{"name": "Marks", "children": marks}, {"name": "Cells", "children": cells}]})
    write(root, {"name": root, "rect": rect(0, 0, 1080, 1920),
                 "components": [{"type": "MultimediaManager"}, {"type": "Canvas", "sortingOrder": 0}, fields,
                                {"type": "ScriptYear63JuneTo"}],
                 "children": [text("MonthTh", 0, 700, ""), text("MonthEng", 0, 620, ""),
                              {"name": "Pages", "children": pages}, text("Result", 0, -500, "0"),
                              button("Sum", 0, -620, root, "ScriptYear63JtoMay", "SumDays", caption="รวม"),
                              button("Back", -350, 520, root, "ScriptYear63JtoMay", "BackMonths", caption="<"),
                              button("Next", 350, 520, root, "ScriptYear63JtoMay", "NextMonths", caption=">")]})


quiz()
calendar()
