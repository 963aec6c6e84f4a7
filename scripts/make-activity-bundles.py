#!/usr/bin/env python3
"""Writes the source folders of the sample's activity contents, the views-of-cubes quiz, the day
calendar and the clock, under sample/bundles/Math_M1/AR_M1_1/. Their trees are regular (16 cells, ten
month pages of 31 day cells and 42 or 43 markers each, the clock's 24 needle zones and 480 dial
zones laid round its face), so they are generated rather than written by hand.
Run scripts/make-sample-bundles.sh afterwards to pack them.
"""
import math
import struct

from bundle_source import Bundle, png, rect, volume_folder, wav, write_bundle

OUT = volume_folder("Math_M1", "AR_M1_1")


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
    write_bundle(OUT, root, {"name": root, "rect": rect(0, 0, 1080, 1920),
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
    write_bundle(OUT, root, {"name": root, "rect": rect(0, 0, 1080, 1920),
                 "components": [{"type": "MultimediaManager"}, {"type": "Canvas", "sortingOrder": 0}, fields,
                                {"type": "ScriptYear63JuneTo"}],
                 "children": [text("MonthTh", 0, 700, ""), text("MonthEng", 0, 620, ""),
                              {"name": "Pages", "children": pages}, text("Result", 0, -500, "0"),
                              button("Sum", 0, -620, root, "ScriptYear63JtoMay", "SumDays", caption="รวม"),
                              button("Back", -350, 520, root, "ScriptYear63JtoMay", "BackMonths", caption="<"),
                              button("Next", 350, 520, root, "ScriptYear63JtoMay", "NextMonths", caption=">")]})


# ---- The clock -----------------------------------------------------------------------------------
# The clock lies on a screen-space canvas, so its coordinates are screen pixels (1080 x 1920) and its
# needles, zones and dial handle meet through trigger contacts in those units. Angles below are
# clockwise from twelve o'clock.
CLOCK_CENTRE = (0, 420)      # the face's centre, from the canvas centre: clear of the hub's controls
NEEDLE_RADIUS = 220          # where the minute needle's volume and its 24 zones lie
NEEDLE_ZONE = 38             # a zone's side: about 10 degrees of arc at that radius
STEP_RADIUS = 262            # where the handle's step volume and its 24 tagged step zones lie
STEP_ZONE = 44               # a step zone's side: about 10 degrees of arc at that radius
RING_RADIUS = 300            # where the handle's volume and the 480 dial zones lie
RING_ZONE = 2                # a dial zone's side, and the handle's volume's: about 0.4 degrees of arc
# A forward dial zone and its backward neighbour lie 0.5 degrees (2.6 pixels) apart, more than a zone
# and the volume together, so the volume never touches both; a drag must move the handle less than
# 0.75 degrees between two physics steps to meet every zone.
KNOB_RADIUS = 350            # the handle's knob, outside the dial ring
# The slider's top speed in degrees per frame. Between two physics steps the needle turns at most
# two frames' worth (frames of 1/60 s, steps of 0.02 s), so a zone with the needle's volume must
# span at least twice the top speed, or the needle can pass it unseen: 10 + 2 degrees >= 2 x 5.
TOP_SPEED = 5


def dial_point(degrees, radius, centre=CLOCK_CENTRE):
    a = math.radians(degrees)
    return [round(centre[0] + radius * math.sin(a), 3), round(centre[1] + radius * math.cos(a), 3)]


def zone(name, degrees, radius, side, tag=None):
    node = {"name": name, "rect": rect(*dial_point(degrees, radius), side, side),
            "components": [{"type": "BoxCollider", "isTrigger": True, "size": [side, side, 40]}]}
    if tag:
        node["tag"] = tag
    return node


def paired(n):
    """The opposite zone paired with zone n of the needle's chain."""
    return ((13 - n) % 12) + 1


def tone(hertz, seconds, rate=22050):
    """A tone at full strength that fades out over its last 800 samples."""
    count = int(rate * seconds)
    return wav(b"".join(struct.pack("<h", int(12000 * math.sin(2 * math.pi * hertz * i / rate) *
                                              min(1, (count - i) / 800))) for i in range(count)), rate)


def clock():
    root = "M1_1_Clock"
    b = Bundle(OUT, root)
    # The face is drawn by hand; the read-out's two pictures are an open angle and the right-angle
    # mark.
    b.kept("textures/clock.png")
    b.asset("textures/angle.png", png(32, 32, lambda x, y: (40, 90, 200, 255) if x < 3 or y > 28 or
                                      abs(x - (31 - y)) < 2 else (0, 0, 0, 0)))
    b.asset("textures/right_angle.png", png(32, 32, lambda x, y: (220, 60, 40, 255) if x < 3 or y > 28 or
                                            (x < 12 and 17 < y < 20) or (9 < x < 12 and y > 17) else (0, 0, 0, 0)))
    b.asset("audio/right_angle.wav", tone(880, 0.3))
    b.asset("audio/handle.wav", tone(660, 0.2))

    dial = root + "/Dial"
    path = lambda p: dial + "/" + p
    centre = rect(CLOCK_CENTRE[0], CLOCK_CENTRE[1], 20, 20)

    chain = []
    for n in range(1, 13):
        # Forward zone n ahead of the hour mark n - 1, its pair just behind that mark: after a
        # forward crossing the pair is the first zone met on turning back, and the two never touch
        # the needle's volume at once.
        chain.append(zone("plus%d" % n, 30 * (n - 1) + 10, NEEDLE_RADIUS, NEEDLE_ZONE, "plus%d" % n))
        chain.append(zone("delete%d" % paired(n), 30 * (n - 1) - 10, NEEDLE_RADIUS, NEEDLE_ZONE,
                          "delete%d" % paired(n)))
    ring = []
    # The handle's volume points 3 degrees past twelve at rest; forward zone k lies ahead of it and
    # backward zone k just behind forward zone k, so that the handle at rest touches none and the
    # arming window (forward 1 to 20 ahead, backward 221 to 240 behind) fits where it starts.
    for k in range(1, 241):
        ring.append(zone("plus1 (%d)" % k, 3 + 1.5 * k - 0.5, RING_RADIUS, RING_ZONE))
    for k in range(1, 241):
        ring.append(zone("Delete (%d)" % k, 3 + 1.5 * k - 1.0, RING_RADIUS, RING_ZONE))

    # The handle's second ring: twelve forward and twelve backward zones known by their tags, laid
    # out as the minute needle's chain but at a radius of their own, which neither needle reaches;
    # the handle's step volume meets only these.
    steps = []
    for n in range(1, 13):
        steps.append(zone("plus%d" % n, 30 * (n - 1) + 10, STEP_RADIUS, STEP_ZONE, "plus%d" % n))
        steps.append(zone("delete%d" % paired(n), 30 * (n - 1) - 10, STEP_RADIUS, STEP_ZONE,
                          "delete%d" % paired(n)))

    tip = lambda radius: [0, radius, 0]
    minute = {"name": "NeedleLong", "rect": centre, "components": [
        {"type": "RotateFollow", "plusCol": [path("Zones/plus%d" % n) for n in range(1, 13)],
         "deleteCol": [path("Zones/delete%d" % n) for n in range(1, 13)], "SliderSpeed": path("Speed")},
        {"type": "BoxCollider", "isTrigger": True, "center": tip(NEEDLE_RADIUS), "size": [8, 8, 40]}],
        "children": [{"name": "Picture", "rect": rect(0, 115, 12, 230),
                      "components": [{"type": "Image", "color": [0.1, 0.1, 0.1, 1], "raycastTarget": False}]},
                     {"name": "Tip", "rect": rect(0, NEEDLE_RADIUS, 4, 4)}]}
    hour = {"name": "NeedleShort", "rect": centre, "components": [
        {"type": "ScriptRotateneedleShort", "needleShort": path("NeedleShort")},
        {"type": "BoxCollider", "isTrigger": True, "center": tip(120), "size": [8, 8, 40]}],
        "children": [{"name": "Picture", "rect": rect(0, 65, 18, 130),
                      "components": [{"type": "Image", "color": [0.2, 0.2, 0.6, 1], "raycastTarget": False}]}]}
    # The right half of the face (from 10 pixels right of the centre line, so that the hour needle
    # at twelve stays out of it): while the hour needle points into it, the right angle shows the
    # other box.
    player = {"name": "RightHalf", "tag": "Player", "rect": rect(CLOCK_CENTRE[0] + 110, CLOCK_CENTRE[1], 200, 300),
              "components": [{"type": "BoxCollider", "isTrigger": True, "size": [200, 300, 40]}]}
    knob_degrees = 87  # the knob's direction at rest, counter-clockwise from the x axis
    knob = [round(KNOB_RADIUS * math.cos(math.radians(knob_degrees)), 3),
            round(KNOB_RADIUS * math.sin(math.radians(knob_degrees)), 3), 0]
    volume = [round(RING_RADIUS * math.cos(math.radians(knob_degrees)), 3),
              round(RING_RADIUS * math.sin(math.radians(knob_degrees)), 3), 0]
    step_volume = [round(STEP_RADIUS * math.cos(math.radians(knob_degrees)), 3),
                   round(STEP_RADIUS * math.sin(math.radians(knob_degrees)), 3), 0]
    handle = {"name": "Handle", "rect": centre, "components": [
        {"type": "CircleSilde", "handle": path("Handle"), "ScriptCheckDegree": path("Readout"),
         "BoxSound": path("Handle/Sound")},
        {"type": "ScriptRotateNew", "plusCol": [None] * 241, "deleteCol": [None] * 241},
        {"type": "BoxCollider", "center": knob, "size": [70, 70, 40]},
        {"type": "BoxCollider", "isTrigger": True, "center": volume, "size": [RING_ZONE, RING_ZONE, 40]}],
        "children": [{"name": "Knob", "rect": rect(knob[0], knob[1], 70, 70),
                      "components": [{"type": "Image", "color": [0.9, 0.6, 0.1, 1], "raycastTarget": False}]},
                     {"name": "StepVolume", "rect": rect(0, 0, 20, 20), "components": [
                         {"type": "RotateNeedleLong", "plusCol": [path("Steps/plus%d" % n) for n in range(1, 13)],
                          "deleteCol": [path("Steps/delete%d" % n) for n in range(1, 13)]},
                         {"type": "BoxCollider", "isTrigger": True, "center": step_volume, "size": [4, 4, 40]}]},
                     {"name": "Sound", "components": [{"type": "AudioSource", "clip": "audio/handle.wav"}]}]}
    readout = {"name": "Readout", "components": [
        {"type": "CalculateAngle", "target": path("NeedleLong/Tip"), "StartPoint": path("Twelve"),
         "Mid": path("Centre"), "angleText": path("Angle"),
         "imgText": ["textures/angle.png", "textures/right_angle.png"], "TextIMG": path("AnglePicture"),
         "Sound90": path("Sound90")}]}
    hold = lambda name, x, down, caption: {
        "name": name, "rect": rect(x, -230, 220, 130), "components": [
            {"type": "Image", "color": [0.85, 0.9, 1, 1]},
            {"type": "EventTrigger",
             "onPointerDown": [{"target": root, "component": "ButtonControllerNeedleLong", "operation": down}],
             "onPointerUp": [{"target": root, "component": "ButtonControllerNeedleLong", "operation": "NoDrag"}]}],
        "children": [text("Caption", 0, 0, caption, 220, 130, 34)]}
    box = lambda name: {"name": name, "rect": rect(CLOCK_CENTRE[0] + 25, CLOCK_CENTRE[1] + 25, 50, 50),
                        "components": [{"type": "Image", "color": [0.9, 0.2, 0.2, 0.6], "raycastTarget": False}]}
    canvas = {"name": "Dial", "rect": rect(0, 0, 1080, 1920), "components": [{"type": "Canvas", "renderMode": 0}],
              "children": [
                  {"name": "Face", "rect": rect(CLOCK_CENTRE[0], CLOCK_CENTRE[1], 600, 600),
                   "components": [{"type": "Image", "sprite": "textures/clock.png", "raycastTarget": False}]},
                  {"name": "Centre", "rect": centre}, {"name": "Twelve", "rect": rect(CLOCK_CENTRE[0],
                                                                                       CLOCK_CENTRE[1] + 260, 4, 4)},
                  {"name": "Zones", "children": chain}, {"name": "Steps", "children": steps},
                  {"name": "Ring", "children": ring}, player,
                  box("Box90"), box("Box902"), hour, minute, handle, readout,
                  text("Angle", 60, -20, "0°", 300, 90, 56),
                  {"name": "AnglePicture", "rect": rect(-140, -20, 90, 90),
                   "components": [{"type": "Image", "sprite": "textures/angle.png", "raycastTarget": False}]},
                  {"name": "Sound90", "components": [{"type": "AudioSource", "clip": "audio/right_angle.wav"}]},
                  {"name": "Speed", "rect": rect(0, -110, 600, 50), "components": [
                      {"type": "Image", "color": [0.8, 0.8, 0.8, 1], "raycastTarget": False},
                      {"type": "Slider", "minValue": 0, "maxValue": TOP_SPEED, "value": 2}]},
                  hold("Backward", -260, "BtnUp", "ถอย"), hold("Forward", 260, "BtnDown", "เดินหน้า"),
                  button("ResetChain", 0, -230, dial + "/NeedleLong", "RotateFollow", "resetTime", w=240, h=120,
                         caption="เริ่มใหม่")]}
    template = {"name": root, "transform": {"rotation": [-90, 0, 0]},
                "components": [{"type": "MultimediaManager"}, {"type": "ButtonControllerNeedleLong"}],
                "children": [canvas]}
    b.write(template)


quiz()
calendar()
clock()
