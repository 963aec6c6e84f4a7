#!/usr/bin/env python3
"""Writes the source folder of the sample's painting content (grade 3, volume 2): six dots to join,
the brush mark, line and thumbnail templates, the painting controls and the picture gallery with
its scrolling list of thumbnails. Run scripts/make-sample-bundles.sh afterwards to pack it.
"""
from bundle_source import rect, volume_folder, write_bundle

NAME = "M3_2_Paint"
OUT = volume_folder("Math_M3", "AR_M3_2")
SLOTS = 33


def text(name, value, w, h, size=36):
    return {"name": name, "rect": rect(0, 0, w, h), "components": [{"type": "Text", "text": value, "fontSize": size,
                                                                     "alignment": 4}]}


def button(name, x, y, calls, caption, colour, w=220, h=110, active=True):
    node = {"name": name, "rect": rect(x, y, w, h), "components": [
        {"type": "Image", "color": colour},
        {"type": "Button", "onClick": calls}]}
    if not active:
        node["active"] = False
    node["children"] = [text("Caption", caption, w, h)]
    return node


def call(target, component, operation, argument=None):
    c = {"target": target, "operation": operation}
    if component is not None:
        c["component"] = component
    if argument is not None:
        c["argument"] = argument
    return c


def material(colour):
    return {"color": colour}


def dot(n, x, y):
    return {"name": "Dot%d" % n, "transform": {"position": [x, y, 0], "scale": [0.25, 0.25, 0.25]},
            "components": [{"type": "MeshFilter", "primitive": "Cube"},
                           {"type": "MeshRenderer", "sharedMaterial": material([0.15, 0.35, 0.85, 1])},
                           {"type": "BoxCollider", "size": [2.4, 2.4, 2.4]}]}


def paint():
    root = NAME
    ui = root + "/UI"
    gallery = ui + "/Panel/ScrollView/Viewport/List"
    # A house of six dots: the two corners of the floor, the two of the eaves and the roof's top,
    # with the door in the middle of the floor.
    dots = [dot(1, -1.5, 0), dot(2, 1.5, 0), dot(3, 1.5, 1.6), dot(4, -1.5, 1.6), dot(5, 0, 2.8), dot(6, 0, 0)]
    painting = {"name": "Can1", "rect": rect(0, 0, 1080, 1920), "children": [
        button("Clear", -330, -560, [call(root, "PaintGM", "ClearPage")], "ล้าง", [0.85, 0.3, 0.3, 1]),
        button("Capture", 0, -560, [call(gallery, "TakeScreenShot", "CaptureScreenShot")], "ถ่ายภาพ",
               [1, 0.55, 0, 1]),
        button("Gallery", 330, -560, [call(ui, "Systembtn", "ShowGallery")], "แกลเลอรี", [0.3, 0.6, 0.3, 1])]}
    list_object = {"name": "List", "rect": rect(260, 0, 1400, 300), "components": [
        {"type": "TakeScreenShot", "capture": gallery, "previewMenu": ui + "/Preview",
         "image": [None] * SLOTS, "CrImg": gallery, "ShowImgSelect": ui + "/Panel/Showimg",
         "BtnShowImg": ui + "/Panel/Frame"},
        {"type": "CreatImg", "img": {"template": "Thumb"}, "newObj": [None] * SLOTS, "Tkimg": gallery},
        {"type": "CaptureShared"}]}
    scroll = {"name": "ScrollView", "rect": rect(0, 500, 900, 320), "components": [
        {"type": "Image", "color": [0.1, 0.1, 0.12, 0.9]},
        {"type": "ScrollRect", "content": gallery, "viewport": ui + "/Panel/ScrollView/Viewport", "vertical": False,
         "movementType": 2}],
        "children": [{"name": "Viewport", "rect": rect(0, 0, 880, 300), "children": [list_object]}]}
    panel = {"name": "Panel", "rect": rect(0, 0, 1080, 1920), "components": [
        {"type": "CanvasGroup"}, {"type": "TranfromPanel", "panel": ui + "/Panel"}], "children": [
        scroll,
        {"name": "Bar", "rect": rect(0, 320, 900, 24), "components": [
            {"type": "Image", "color": [0.5, 0.5, 0.5, 1]}, {"type": "Scrollbar", "value": 1}]},
        {"name": "Frame", "rect": rect(0, -80, 640, 900), "components": [{"type": "Image", "color": [1, 1, 1, 1]}]},
        {"name": "Showimg", "rect": rect(0, -80, 600, 860), "components": [{"type": "Image", "color": [1, 1, 1, 1]}]}]}
    controls = [
        button("Back", -330, -760, [call(ui, "Systembtn", "BackPaint")], "วาดต่อ", [0.3, 0.45, 0.9, 1], active=False),
        button("Show", 0, -760, [call(gallery, "TakeScreenShot", "SelectImg")], "ดูภาพ", [0.3, 0.7, 0.4, 1],
               active=False),
        button("Delete", 330, -760, [call(gallery, "TakeScreenShot", "DeleteCurrentSnapShot")], "ลบ",
               [0.85, 0.3, 0.3, 1], active=False),
        {"name": "Preview", "active": False, "rect": rect(0, -380, 700, 90), "components": [
            {"type": "Image", "color": [0, 0, 0, 0.6]},
            {"type": "Button", "onClick": [call(ui + "/Preview", None, "SetActive", False)]}],
         "children": [text("Caption", "บันทึกภาพแล้ว", 700, 90)]}]
    # The gallery's controls and its panel come after the painting controls, so that the panel
    # (drawn over them) lies above the screen's middle only.
    canvas = {"name": "UI", "rect": rect(0, 0, 1080, 1920), "components": [
        {"type": "Canvas", "sortingOrder": 3},
        {"type": "Systembtn", "Can1": ui + "/Can1", "btnb": ui + "/Back", "btns": ui + "/Show",
         "btnd": ui + "/Delete", "Sc": ui + "/Panel/Bar", "Tkimg": gallery}],
        "children": [painting, panel] + controls}
    return {"name": root, "components": [
        {"type": "PaintGM", "Brush": {"template": "Brush"}, "BrushSize": 0.3, "lr": {"template": "Line"},
         "ParentLine": root + "/Lines", "btnback": ui}],
        "children": [{"name": "Dots", "children": dots}, {"name": "Lines"}, canvas]}


def brush():
    return {"name": "Brush", "components": [
        {"type": "MeshFilter", "primitive": "Cube"},
        {"type": "MeshRenderer", "sharedMaterial": material([0.9, 0.15, 0.15, 1])},
        {"type": "ScriptClearPage"}]}


def line():
    return {"name": "Line", "components": [
        {"type": "LineRenderer", "startWidth": 0.08, "endWidth": 0.08, "sharedMaterial": material([0.9, 0.15, 0.15, 1])},
        {"type": "Line"}]}


def thumb():
    # Every thumbnail takes the template's place at the left of the list, as the gallery makes them.
    return {"name": "Thumb", "rect": rect(-560, 0, 160, 280), "components": [
        {"type": "Image", "color": [1, 1, 1, 1]}, {"type": "Button"},
        {"type": "BoxCollider", "size": [160, 280, 1]}, {"type": "BtnArrayImg", "image": "Thumb"}]}


if __name__ == "__main__":
    write_bundle(OUT, NAME, paint(), {"Brush": brush(), "Line": line(), "Thumb": thumb()})
