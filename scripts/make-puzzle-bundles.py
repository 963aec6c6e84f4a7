#!/usr/bin/env python3
"""Writes the source folders of the sample's four board puzzles under
sample/bundles/Math_M2/AR_M2_2/: the stick puzzle (M2_2_Sticks), the sum squares with their two boards
(M2_2_Sudoku), the number-tile check (M2_2_Tiles) and the algebra-tile rectangle (M2_2_Rect). Grade 3,
volume 1 has the stick puzzle and the sum squares too (M3_1_Sticks, M3_1_Square under
sample/bundles/Math_M3/AR_M3_1/), written here from the same code under their own names. Their
cells, tiles and lines are regular, so they are generated rather than written by hand. Run
scripts/make-sample-bundles.sh afterwards to pack them.
"""
from bundle_source import rect, volume_folder, write_bundle

OUT = volume_folder("Math_M2", "AR_M2_2")
OUT_GRADE3 = volume_folder("Math_M3", "AR_M3_1")

WHITE = [1, 1, 1, 1]
RIGHT = [0.2, 0.8, 0.3, 1]
WRONG = [0.9, 0.25, 0.2, 1]


INK = [0.1, 0.1, 0.2, 1]


def text(name, x, y, value, w=600, h=80, size=40, color=None):
    component = {"type": "Text", "text": value, "fontSize": size}
    if color:
        component["color"] = color
    return {"name": name, "rect": rect(x, y, w, h), "components": [component]}


def image(name, x, y, w, h, color=None, components=(), children=(), **extra):
    node = {"name": name, "rect": rect(x, y, w, h),
            "components": [{"type": "Image", "color": color or WHITE}] + list(components)}
    if children:
        node["children"] = list(children)
    node.update(extra)
    return node


def button(name, x, y, target, component, operation, caption, w=260, h=100):
    return image(name, x, y, w, h, [0.85, 0.85, 0.95, 1],
                 [{"type": "Button", "onClick": [{"target": target, "component": component, "operation": operation}]}],
                 [text("Caption", 0, 0, caption, w, h, 32, INK)])


def content_root(name, components, children):
    return {"name": name, "rect": rect(0, 0, 1080, 1920),
            "components": [{"type": "MultimediaManager"}, {"type": "Canvas", "sortingOrder": 0}] + components,
            "children": children}


def sticks(root="M2_2_Sticks", out=OUT):
    groups, paths = [], []
    for g in range(2):
        gp = "%s/Board/Group%d" % (root, g + 1)
        cells = [image("Cell%d" % (c + 1), -120 + 240 * c, 0, 220, 80, [0.9, 0.9, 0.8, 1], [{"type": "StickCell"}])
                 for c in range(2)]
        groups.append({"name": "Group%d" % (g + 1), "rect": rect(0, 300 - 300 * g, 500, 100),
                       "components": [{"type": "Animator"},
                                      {"type": "StickGroup", "anim": gp, "cells": [gp + "/Cell%d" % (c + 1) for c in range(2)],
                                       "btnAnimation": gp + "/BtnAnimation"}],
                       "children": cells + [dict(button("BtnAnimation", 0, -110, gp, "StickGroup", "ClickAnim", "ดูภาพ"),
                                                 active=False)]})
        paths.append(gp)
    tray = [image("Stick%d" % (k + 1), -375 + 250 * k, 0, 200, 40, [0.6, 0.4, 0.2, 1], [{"type": "StickItem"}])
            for k in range(4)]
    write_bundle(out, root, content_root(root, [{"type": "Lesson2_6", "stickGroups": paths}], [
        text("Title", 0, 800, "วางไม้ลงในช่อง"),
        {"name": "Board", "rect": rect(0, 200, 1000, 800), "children": groups},
        {"name": "Tray", "rect": rect(0, -500, 1000, 200), "children": tray}]))


def sudoku(root="M2_2_Sudoku", out=OUT):

    def board(name, size, numbers, target, lines):
        bp = "%s/%s" % (root, name)
        cells = []
        for r in range(size):
            for c in range(size):
                x, y = (c - (size - 1) / 2) * 140, 350 - r * 140
                cells.append(image("Cell%d%d" % (r, c), x, y, 130, 130, [0.9, 0.9, 0.8, 1], [{"type": "SudokuCell"}]))
        sums = []
        for k, members in enumerate(lines):
            lp = bp + "/Line%d" % (k + 1)
            sums.append(image("Line%d" % (k + 1), -450 + 100 * k, 780, 90, 90, WRONG,
                              [{"type": "SudokuSum", "sumText": lp + "/Sum", "sumCells": [bp + "/Cell%d%d" % rc for rc in members]}],
                              [text("Sum", 0, 0, "0", 90, 90, 36)]))
        tiles = [image("Tile%d" % (k + 1), -480 + 120 * k, -450, 110, 110, [1, 1, 0.9, 1],
                       [{"type": "SudokuItem", "n": n}], [text("Number", 0, 0, str(n), 110, 110, 48, INK)])
                 for k, n in enumerate(numbers)]
        # The back button sits below the tiles in the middle: in the bottom-right corner the AR
        # screen's like toggle lies over it and takes its taps.
        return {"name": name, "active": False, "rect": rect(0, 0, 1080, 1920),
                "components": [{"type": "SudokuSystem", "colorRight": RIGHT, "colorWrong": WRONG, "answerN": target,
                                "allSudokuLine": [bp + "/Line%d" % (k + 1) for k in range(len(lines))],
                                "allSudokuItems": [bp + "/Tile%d" % (k + 1) for k in range(len(numbers))]}],
                "children": cells + sums + tiles + [button("Back", 0, -820, root, "Lesson2_7_Sudoku", "Prepare", "กลับ")]}

    rows3 = [[(r, c) for c in range(3)] for r in range(3)]
    cols3 = [[(r, c) for r in range(3)] for c in range(3)]
    diag3 = [[(k, k) for k in range(3)], [(k, 2 - k) for k in range(3)]]
    rows2 = [[(r, c) for c in range(2)] for r in range(2)]
    cols2 = [[(r, c) for r in range(2)] for c in range(2)]
    write_bundle(out, root, content_root(root, [{"type": "Lesson2_7_Sudoku", "canvasMain": root + "/Main", "canvasResult": root + "/Result",
                                     "canvas3": root + "/Board3", "canvas4": root + "/Board4"}], [
        {"name": "Main", "rect": rect(0, 0, 1080, 1920), "children": [
            text("Title", 0, 600, "เลือกตาราง"),
            button("Choose3", 0, 200, root, "Lesson2_7_Sudoku", "SetSudoku3", "3 x 3"),
            button("Choose4", 0, -100, root, "Lesson2_7_Sudoku", "SetSudoku4", "2 x 2")]},
        board("Board3", 3, list(range(1, 10)), 15, rows3 + cols3 + diag3),
        board("Board4", 2, [1, 4, 4, 1], 5, rows2 + cols2),
        {"name": "Result", "active": False, "rect": rect(0, 600, 600, 200), "children": [text("Done", 0, 0, "ถูกต้อง")]}]))


def tile_check():
    root = "M2_2_Tiles"
    answer = [3, 1, 4, 2]
    cells = [image("Cell%d" % (k + 1), -330 + 220 * k, 300, 180, 180, [0.9, 0.9, 0.8, 1], [{"type": "SudokuCell"}],
                   [text("Hint", 0, 120, "ช่อง %d" % (k + 1), 180, 50, 28)]) for k in range(4)]
    tiles = [image("Tile%d" % n, -440 + 220 * (n - 1), -300, 160, 160, [1, 1, 0.9, 1], [{"type": "SudokuItem", "n": n}],
                   [text("Number", 0, 0, str(n), 160, 160, 64, INK)]) for n in range(1, 6)]
    main = root + "/Main"
    write_bundle(OUT, root, content_root(root, [{"type": "Lesson2_9", "canvasMain": main, "canvasResult": root + "/Result",
                                     "panelSuccess": root + "/Result/Success", "panelFailed": root + "/Result/Failed",
                                     "colorRight": RIGHT, "colorWrong": WRONG,
                                     "cells": [main + "/Cell%d" % (k + 1) for k in range(4)], "answer": answer,
                                     "items": [main + "/Tile%d" % n for n in range(1, 6)]}], [
        {"name": "Main", "rect": rect(0, 0, 1080, 1920),
         "children": [text("Title", 0, 700, "เรียงจำนวนตามโจทย์")] + cells + tiles +
                     [button("Check", 0, -650, root, "Lesson2_9", "CheckAnswer", "ตรวจคำตอบ")]},
        {"name": "Result", "active": False, "rect": rect(0, 0, 1080, 1920), "children": [
            {"name": "Success", "children": [text("Text", 0, 100, "ถูกต้อง")]},
            {"name": "Failed", "children": [text("Text", 0, 100, "ลองใหม่")]},
            button("Retry", 0, -200, root, "Lesson2_9", "Prepare", "ลองอีกครั้ง")]}]))


def rectangle():
    root = "M2_2_Rect"
    main = root + "/Main"
    size = 100
    grid, rows = [], []
    for r in range(4):
        row = []
        for c in range(4):
            name = "Cell%d%d" % (r, c)
            grid.append(image(name, -150 + size * c, 550 - size * r, size, size, WHITE,
                              [{"type": "BoxCollider2D", "size": [size, size], "isTrigger": True}, {"type": "BlockCell"}],
                              tag="BlockCell"))
            row.append(main + "/Grid/" + name)
        rows.append({"cells": row})
    colors = {"Stick": [0.95, 0.75, 0.3, 1], "Big": [0.4, 0.6, 0.9, 1], "Half1": [0.6, 0.85, 0.5, 1],
              "Half2": [0.85, 0.55, 0.75, 1]}

    def tile(name, path, x, y, w, h, stick=False):
        squares = []
        for k in range(w * h):
            squares.append(image("B%d" % k, (k % w) * size, -(k // w) * size, size - 4, size - 4, colors[name],
                                 [{"type": "BoxCollider2D", "size": [size, size]},
                                  {"type": "BlockItem", "i": 0 if stick else w, "j": 0 if stick else h, "isStick": stick}]))
        return {"name": name, "rect": rect(x, y, size, size),
                "components": [{"type": "BlockGroup", "blocks": [path + "/B%d" % k for k in range(w * h)]}],
                "children": squares}

    tray = main + "/Tray"
    groups = [tray + "/Panel4_1/Stick", tray + "/Big", tray + "/Half1", tray + "/Half2"]
    write_bundle(OUT, root, content_root(root, [{"type": "Lesson2_8", "canvasMain": main, "canvasInput": root + "/Input",
                                     "canvasResult": root + "/Result", "panelSuccess": root + "/Result/Success",
                                     "panelFailed": root + "/Result/Failed", "panel4_1": tray + "/Panel4_1",
                                     "isPotrait": True, "blockGroups": groups, "cell2Ds": rows}], [
        {"name": "Main", "rect": rect(0, 0, 1080, 1920), "children": [
            text("Title", 0, 800, "เติมสี่เหลี่ยมให้เต็ม"),
            {"name": "Grid", "rect": rect(0, 0, 1080, 1920), "children": grid},
            {"name": "Tray", "rect": rect(0, 0, 1080, 1920), "children": [
                {"name": "Panel4_1", "rect": rect(-450, -250, size, size),
                 "children": [tile("Stick", groups[0], 0, 0, 1, 4, stick=True)]},
                tile("Big", groups[1], -300, -250, 3, 4),
                tile("Half1", groups[2], 50, -250, 3, 2),
                tile("Half2", groups[3], 50, -500, 3, 2)]}]},
        {"name": "Input", "rect": rect(0, -820, 1080, 120), "children": [
            button("Turn", -200, 0, root, "Lesson2_8", "SwapRot", "หมุนแท่ง"),
            button("Again", 200, 0, root, "Lesson2_8", "Prepare", "เริ่มใหม่")]},
        {"name": "Result", "active": False, "rect": rect(0, 0, 1080, 1920), "children": [
            {"name": "Success", "children": [text("Text", 0, 100, "ถูกต้อง")]},
            {"name": "Failed", "children": [text("Text", 0, 100, "ลองใหม่")]},
            button("Retry", 0, -100, root, "Lesson2_8", "Prepare", "ลองอีกครั้ง")]}]))


if __name__ == "__main__":
    sticks()
    sudoku()
    tile_check()
    rectangle()
    sticks("M3_1_Sticks", OUT_GRADE3)
    sudoku("M3_1_Square", OUT_GRADE3)
