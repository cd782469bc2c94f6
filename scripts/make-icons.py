#!/usr/bin/env python3
"""Draws the environment's icon set and writes it as SVG resources.

Every image is drawn once here, on one grid: a 24 x 24 view box with a 2 pixel margin,
one stroke width (1.5) with round caps and joins, outlines on .25/.75 so that they fall
on whole pixels at 200 %. Colours are tokens of one small palette ($ink, $paper, $blue,
...) which the dark (D) and light (L) variants fill in, each tuned for its background.

    scripts/make-icons.py            # rewrites resources/icons and the packages' icons

The files are named as the image manager expects: IDKV_<NAME>_<tags>.svg, the image name
in capitals and the tags D_M (dark) or L_M (light).
"""

import math
import os
import string
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)

PALETTES = {
    # For dark windows (#1e1e1e to #3a3a3d): light ink, lifted surfaces, bright accents.
    "D": dict(ink="#D7DCE2", mute="#8E98A4", paper="#48505C", blue="#5AA7FF", green="#5CCB8B",
              amber="#F2B544", red="#FF6B6B", on="#13202C"),
    # For light windows (#f0f0f0 to #ffffff): dark ink, white surfaces, deeper accents.
    "L": dict(ink="#39434F", mute="#7E8895", paper="#FFFFFF", blue="#1E6FD9", green="#1C9A55",
              amber="#D08A00", red="#D64545", on="#FFFFFF"),
}

ICONS = {}


def icon(name):
    def register(draw):
        ICONS[name] = draw
        return draw
    return register


def attrs(a):
    out = []
    for key, value in a.items():
        out.append(' %s="%s"' % (key.rstrip("_").replace("_", "-"), value))
    return "".join(out)


def path(d, **a):
    return '<path d="%s"%s/>' % (d, attrs(a))


def rect(x0, y0, x1, y1, rx=0, **a):
    r = ' rx="%g"' % rx if rx else ""
    return '<rect x="%g" y="%g" width="%g" height="%g"%s%s/>' % (x0, y0, x1 - x0, y1 - y0, r, attrs(a))


def circle(cx, cy, r, **a):
    return '<circle cx="%g" cy="%g" r="%g"%s/>' % (cx, cy, r, attrs(a))


def ellipse(cx, cy, rx, ry, **a):
    return '<ellipse cx="%g" cy="%g" rx="%g" ry="%g"%s/>' % (cx, cy, rx, ry, attrs(a))


def group(body, **a):
    return "<g%s>%s</g>" % (attrs(a), "".join(body))


# Surfaces that carry an accent: a tint over paper, so they hide what lies behind.
def tinted_rect(x0, y0, x1, y1, rx=0, colour="$blue", stroke="$blue"):
    return (rect(x0, y0, x1, y1, rx, fill="$paper", stroke="none")
            + rect(x0, y0, x1, y1, rx, fill=colour, fill_opacity="0.35", stroke=stroke))


# ---------------------------------------------------------------------------------------
# Shared pieces

def page(x0, y0, x1, y1, fold=4.5, fill="$paper"):
    return (path("M%g %gH%gL%g %gV%gH%gZ" % (x0, y0, x1 - fold, x1, y0 + fold, y1, x0), fill=fill)
            + path("M%g %gV%gH%g" % (x1 - fold, y0, y0 + fold, x1)))


def badge_plus(cx=17.5, cy=17.5, r=4.5):
    return (circle(cx, cy, r, fill="$green", stroke="none")
            + path("M%g %gH%gM%g %gV%g" % (cx - 2.25, cy, cx + 2.25, cx, cy - 2.25, cy + 2.25), stroke="$on"))


def globe(cx, cy, r, colour="$blue"):
    return (circle(cx, cy, r, stroke=colour)
            + ellipse(cx, cy, r * 0.45, r, stroke=colour)
            + path("M%g %gH%g" % (cx - r, cy, cx + r), stroke=colour))


def cylinder(cx, top, rx, ry, height, top_fill="$green", rings=1):
    bottom = top + height
    body = path("M%g %gV%gA%g %g 0 0 0 %g %gV%g" % (cx - rx, top, bottom, rx, ry, cx + rx, bottom, top), fill="$paper")
    out = [body]
    for i in range(1, rings + 1):
        y = top + height * i / (rings + 1)
        out.append(path("M%g %gA%g %g 0 0 0 %g %g" % (cx - rx, y, rx, ry, cx + rx, y)))
    out.append(ellipse(cx, top, rx, ry, fill=top_fill))
    return "".join(out)


def gear(cx, cy, outer, inner, teeth=8):
    pts = []
    step = 360.0 / teeth
    for k in range(teeth):
        a = k * step
        for radius, da in ((inner, -step * 0.32), (outer, -step * 0.17), (outer, step * 0.17), (inner, step * 0.32)):
            t = math.radians(a + da)
            pts.append("%.2f %.2f" % (cx + radius * math.cos(t), cy + radius * math.sin(t)))
    return path("M" + "L".join(pts) + "Z", fill="$paper")


def hatch(x0, y0, x1, y1, spacing, **a):
    """Diagonal lines x - y = c, cut to the rectangle."""
    out = []
    c = -(y1 - x0)
    while c <= x1 - y0:
        xs, xe = max(x0, y0 + c), min(x1, y1 + c)
        if xe - xs > 0.5:
            out.append("M%g %gL%g %g" % (xs, xs - c, xe, xe - c))
        c += spacing
    return path("".join(out), **a)


def lens(cx=10.5, cy=10.5, r=6.25):
    edge = cx + r * math.sqrt(0.5)
    return (circle(cx, cy, r, fill="$paper")
            + rect(-1.5, 0.25, 1.5, 6.75, 1.5, fill="$ink", stroke="none",
                   transform="translate(%.2f %.2f) rotate(-45)" % (edge, edge)))


def arrow_head(x, y, direction, size=2.25):
    dx, dy = {"up": (0, -1), "down": (0, 1), "left": (-1, 0), "right": (1, 0)}[direction]
    # The two ends of the chevron, back from the tip and out to either side.
    bx, by = x - dx * size, y - dy * size
    px, py = -dy * size, dx * size
    return "M%g %gL%g %gL%g %g" % (bx + px, by + py, x, y, bx - px, by - py)


def letter_a():
    return path("M10.25 3.75H13.75L19.75 20.25H16.5L15.1 16.25H8.9L7.5 20.25H4.25Z"
                "M9.85 13.5H14.15L12 7.25Z", fill="$ink", stroke="none", fill_rule="evenodd")


def memo_lines(x0, x1, ys, last):
    d = "".join("M%g %gH%g" % (x0, y, x1) for y in ys[:-1]) + "M%g %gH%g" % (x0, ys[-1], last)
    return path(d)


def field_box(x0, y0, x1, y1):
    """A data field: a box with the data colour on its left edge."""
    return (rect(x0, y0, x1, y1, 1.5, fill="$paper", stroke="none")
            + path("M%g %gH%gA1.5 1.5 0 0 0 %g %gV%gA1.5 1.5 0 0 0 %g %gH%gZ"
                   % (x0 + 3, y0, x0 + 1.5, x0, y0 + 1.5, y1 - 1.5, x0 + 1.5, y1, x0 + 3), fill="$green", stroke="none")
            + rect(x0, y0, x1, y1, 1.5))


def band(x0, y0, x1, header_bottom, y1, header="$blue", rows=()):
    out = [rect(x0, header_bottom, x1, y1, fill="$paper")]
    for y in rows:
        out.append(path("M%g %gH%g" % (x0, y, x1), stroke="$mute"))
    out.append(rect(x0, header_bottom, x1, y1))
    out.append(path("M%g %gV%gA1 1 0 0 1 %g %gH%gA1 1 0 0 1 %g %gV%gZ"
                    % (x0, header_bottom, y0 + 1, x0 + 1, y0, x1 - 1, x1, y0 + 1, header_bottom), fill=header))
    out.append(path("M%g %gH%g" % (x0 + 2.5, (y0 + header_bottom) / 2, x0 + 7.5), stroke="$on"))
    return "".join(out)


# ---------------------------------------------------------------------------------------
# Project toolbar

@icon("ProjectSave")
def _():
    return (path("M3.75 4.75a1 1 0 0 1 1-1h11.5l4 4v11.5a1 1 0 0 1-1 1H4.75a1 1 0 0 1-1-1z", fill="$paper")
            + path("M7.75 3.75v4.5h7.5v-4.5")
            + path("M12.75 5.5v1", stroke="$ink")
            + path("M6.75 20.25v-7a1 1 0 0 1 1-1h8.5a1 1 0 0 1 1 1v7", fill="$blue")
            + path("M9.25 15.25h5.5M9.25 17.75h3.5", stroke="$on"))


@icon("NewReport")
def _():
    return (page(3.75, 2.75, 16.25, 19.25)
            + path("M6.5 7.25H10", stroke="$blue")
            + path("M6.5 10.25H13.5M6.5 13.25H11.5M6.5 16.25H9.5", stroke="$mute")
            + badge_plus())


@icon("NewGlobalPage")
def _():
    return page(3.75, 2.75, 16.25, 19.25) + globe(10, 11.5, 3.75) + badge_plus()


@icon("NewDataObject")
def _():
    return cylinder(10.5, 5.5, 6.75, 2.5, 12) + badge_plus()


@icon("NewPage")
def _():
    return page(3.75, 2.75, 16.25, 19.25) + badge_plus()


@icon("Print")
def _():
    return (rect(7.75, 3.75, 16.25, 9.25, 0.5, fill="$paper")
            + rect(3.75, 8.25, 20.25, 16.75, 1.5, fill="$paper")
            + circle(17, 11, 0.9, fill="$green", stroke="none")
            + rect(7.75, 13.25, 16.25, 20.25, 0.5, fill="$paper")
            + path("M10 16.25H14M10 18.25H12.5", stroke="$mute"))


# ---------------------------------------------------------------------------------------
# Designer toolbar

@icon("ActivateGrid")
def _():
    return (rect(3.75, 3.75, 20.25, 20.25, 1.5, fill="$paper", stroke="none")
            + path("M9.25 3.75V20.25M14.75 3.75V20.25M3.75 9.25H20.25M3.75 14.75H20.25", stroke="$blue")
            + rect(3.75, 3.75, 20.25, 20.25, 1.5))


@icon("SnapToGrid")
def _():
    dots = [(4.5, 4.5), (10.5, 4.5), (16.5, 4.5), (4.5, 10.5), (4.5, 16.5)]
    return ("".join(circle(x, y, 1.15, fill="$ink", stroke="none") for x, y in dots)
            + path("M9 9.5V14.75A5.5 5.5 0 0 0 20 14.75V9.5H17V14.75A2.5 2.5 0 0 1 12 14.75V9.5Z", fill="$red")
            + rect(9, 9.5, 12, 12, fill="$paper") + rect(17, 9.5, 20, 12, fill="$paper"))


@icon("GridOnTop")
def _():
    return (rect(3.75, 3.75, 20.25, 20.25, 1.5, fill="$paper", stroke="none")
            + rect(6.25, 6.25, 17.75, 17.75, 1, fill="$blue", stroke="none")
            + path("M9.25 3.75V20.25M14.75 3.75V20.25M3.75 9.25H20.25M3.75 14.75H20.25")
            + rect(3.75, 3.75, 20.25, 20.25, 1.5))


@icon("BandHeaders")
def _():
    return band(3.75, 3.75, 20.25, 7, 10.25) + band(3.75, 13.75, 20.25, 17, 20.25)


@icon("DisplayRulers")
def _():
    return (path("M3.75 3.75H20.25V8.25H8.25V20.25H3.75Z", fill="$paper")
            + path("M11.25 8.25V6.25M14.25 8.25V7.25M17.25 8.25V6.25M8.25 11.25H6.25M8.25 14.25H7.25M8.25 17.25H6.25")
            + rect(10.75, 10.75, 20.25, 20.25, 0.5, fill="$blue", fill_opacity="0.35", stroke="$blue",
                   stroke_dasharray="1.5 2.5"))


@icon("DisplayWaste")
def _():
    return (rect(3.75, 3.75, 20.25, 20.25, 1.5, fill="$paper", fill_opacity="0.5", stroke="none")
            + hatch(3.75, 3.75, 20.25, 20.25, 3.5, stroke="$mute")
            + rect(7.75, 6.75, 16.25, 17.25, fill="$paper")
            + rect(3.75, 3.75, 20.25, 20.25, 1.5))


@icon("Preferences")
def _():
    return gear(12, 12, 9, 6.5) + circle(12, 12, 2.75, stroke="$blue")


# ---------------------------------------------------------------------------------------
# Alignment palette

def bar(x0, y0, x1, y1):
    return rect(x0, y0, x1, y1, 0.75, fill="$blue", fill_opacity="0.35", stroke="$blue")


ALIGN = {
    "AlignLeft": lambda: bar(6.75, 5.75, 15.25, 10.25) + bar(6.75, 13.75, 20.25, 18.25) + path("M4 3V21"),
    "AlignHCenter": lambda: bar(7.75, 5.75, 16.25, 10.25) + bar(4.25, 13.75, 19.75, 18.25) + path("M12 3V21"),
    "AlignCenterH": lambda: (path("M3.75 6V18M20.25 6V18", stroke="$mute") + bar(8.75, 8.25, 15.25, 15.75)
                             + path(arrow_head(7, 12, "right", 1.5) + arrow_head(17, 12, "left", 1.5))),
    "AlignSpaceH": lambda: (bar(3.75, 6.75, 7.25, 17.25) + bar(10.25, 4.75, 13.75, 19.25)
                            + bar(16.75, 8.75, 20.25, 15.25)),
    "AlignWidth": lambda: (path("M5.75 5H18.25" + arrow_head(5.75, 5, "left", 2) + arrow_head(18.25, 5, "right", 2))
                           + bar(5.75, 9.25, 18.25, 13.25) + bar(5.75, 16.25, 18.25, 20.25)),
}
MIRROR_X = "matrix(-1 0 0 1 24 0)"
DIAGONAL = "matrix(0 1 1 0 0 0)"  # left becomes top, width becomes height


def align_icon(name, draw, transform=None):
    ICONS[name] = (lambda: group([draw()], transform=transform)) if transform else draw


align_icon("AlignLeft", ALIGN["AlignLeft"])
align_icon("AlignHCenter", ALIGN["AlignHCenter"])
align_icon("AlignRight", ALIGN["AlignLeft"], MIRROR_X)
align_icon("AlignCenterH", ALIGN["AlignCenterH"])
align_icon("AlignSpaceH", ALIGN["AlignSpaceH"])
align_icon("AlignWidth", ALIGN["AlignWidth"])
align_icon("AlignTop", ALIGN["AlignLeft"], DIAGONAL)
align_icon("AlignVCenter", ALIGN["AlignHCenter"], DIAGONAL)
align_icon("AlignBottom", ALIGN["AlignLeft"], "matrix(0 -1 1 0 0 24)")  # left becomes bottom
align_icon("AlignCenterV", ALIGN["AlignCenterH"], DIAGONAL)
align_icon("AlignSpaceV", ALIGN["AlignSpaceH"], DIAGONAL)
align_icon("AlignHeight", ALIGN["AlignWidth"], DIAGONAL)


def order(front_is_accent, arrow):
    back = (3.75, 3.75, 14.25, 14.25)
    front = (9.75, 9.75, 20.25, 20.25)
    plain = lambda r: rect(*r, 1, fill="$paper")
    accent = lambda r: tinted_rect(*r, 1)
    body = (plain(back) + accent(front)) if front_is_accent else (accent(back) + plain(front))
    return body + path(arrow)


@icon("BringToFront")
def _():
    return order(True, "M15.75 3.75H20.25M18 9V6" + arrow_head(18, 5.75, "up", 2))


@icon("MoveForward")
def _():
    return order(True, "M18 9V4" + arrow_head(18, 3.75, "up", 2))


@icon("SendToBack")
def _():
    return order(False, "M3.75 20.25H8.25M6 15V18" + arrow_head(6, 18.25, "down", 2))


@icon("MoveBehind")
def _():
    return order(False, "M6 15V20" + arrow_head(6, 20.25, "down", 2))


def tap(rotation):
    body = (rect(4.75, 7.75, 13.25, 16.25, 1, fill="$blue", fill_opacity="0.35", stroke="$blue")
            + path("M15.75 12H20.25" + arrow_head(20.25, 12, "right")))
    return group([body], transform="rotate(%g 12 12)" % rotation) if rotation else body


ICONS["TapRight"] = lambda: tap(0)
ICONS["TapDown"] = lambda: tap(90)
ICONS["TapLeft"] = lambda: tap(180)
ICONS["TapUp"] = lambda: tap(270)


# ---------------------------------------------------------------------------------------
# Zoom toolbar

@icon("ZoomTool")
def _():
    return lens() + path("M7.25 10A3.25 3.25 0 0 1 10 7.25", stroke="$mute")


@icon("ZoomIn")
def _():
    return lens() + path("M8 10.5H13M10.5 8V13", stroke="$blue")


@icon("ZoomOut")
def _():
    return lens() + path("M8 10.5H13", stroke="$blue")


@icon("ZoomSelected")
def _():
    return lens() + rect(8, 8, 13, 13, 0.5, fill="$blue", stroke="none")


@icon("ZoomPageWidth")
def _():
    return (rect(6.75, 3.75, 17.25, 20.25, fill="$paper")
            + path("M3 12H21" + arrow_head(3, 12, "left", 2) + arrow_head(21, 12, "right", 2), stroke="$blue"))


@icon("ZoomPage")
def _():
    return (rect(7.75, 6.75, 16.25, 17.25, fill="$paper")
            + path("M3.75 8V3.75H8M16 3.75H20.25V8M20.25 16V20.25H16M8 20.25H3.75V16", stroke="$blue"))


# ---------------------------------------------------------------------------------------
# Font toolbar

@icon("FontBold")
def _():
    return path("M7 4H13C15.9 4 17.5 5.5 17.5 7.8C17.5 9.3 16.7 10.4 15.4 10.9C17.1 11.4 18.25 12.8 18.25 14.9"
                "C18.25 18 16.1 20 12.9 20H7Z"
                "M10.25 6.75H12.6C13.7 6.75 14.3 7.4 14.3 8.35C14.3 9.3 13.7 9.95 12.6 9.95H10.25Z"
                "M10.25 12.6H13C14.35 12.6 15.05 13.5 15.05 14.9C15.05 16.35 14.35 17.25 13 17.25H10.25Z",
                fill="$ink", stroke="none", fill_rule="evenodd")


@icon("FontItalic")
def _():
    return path("M10 4H17.5L17.1 6H14.9L12.2 18H14.4L14 20H6.5L6.9 18H9.1L11.8 6H9.6Z", fill="$ink", stroke="none")


@icon("FontUnderline")
def _():
    return (path("M7 3.5H10V11C10 12.9 10.8 14 12 14C13.2 14 14 12.9 14 11V3.5H17V11.2C17 14.8 15.1 16.7 12 16.7"
                 "C8.9 16.7 7 14.8 7 11.2Z", fill="$ink", stroke="none")
            + rect(5.5, 18.75, 18.5, 20.25, 0.5, fill="$blue", stroke="none"))


JUSTIFY_LEFT = "M4 5.75H20M4 9.75H14M4 13.75H20M4 17.75H12"


@icon("FontLeftJustify")
def _():
    return path(JUSTIFY_LEFT)


@icon("FontCenterJustify")
def _():
    return path("M4 5.75H20M7.5 9.75H16.5M4 13.75H20M8.5 17.75H15.5")


@icon("FontRightJustify")
def _():
    return group([path(JUSTIFY_LEFT)], transform=MIRROR_X)


# ---------------------------------------------------------------------------------------
# Component toolbars: the selection pointer and the standard components

@icon("SelectionPointer")
def _():
    return path("M6.75 3.75V18.75L10.6 15.2L13.2 20.75L15.9 19.5L13.3 14H18.5Z", fill="$paper")


@icon("TKivoText")
def _():
    return letter_a()


@icon("TKivoMemo")
def _():
    return rect(3.75, 4.75, 20.25, 19.25, 1.5, fill="$paper") + memo_lines(7, 17, [8.75, 12, 15.25], 13)


@icon("TKivoDataText")
def _():
    return group([letter_a()], transform="scale(0.8)") + cylinder(17.75, 13.5, 3.5, 1.4, 5.5, rings=0)


@icon("TKivoDataMemo")
def _():
    return (rect(3.75, 3.75, 17.25, 16.75, 1.5, fill="$paper") + memo_lines(6.5, 14.5, [7.5, 10.25, 13], 11)
            + cylinder(17.75, 13.5, 3.5, 1.4, 5.5, rings=0))


@icon("TKivoBitmap")
def _():
    return (rect(3.75, 4.75, 20.25, 19.25, 1.5, fill="$paper")
            + path("M4.5 17.5L9 12.25L13 16.25L15.75 13.5L19.5 17.25V18.5H4.5Z", fill="$green", stroke="none")
            + circle(15.75, 8.75, 1.75, fill="$amber", stroke="none")
            + rect(3.75, 4.75, 20.25, 19.25, 1.5))


@icon("TKivoBarcode")
def _():
    bars = [(4, 1.25), (6, 0.75), (7.5, 1.75), (10, 0.75), (11.5, 1.25), (13.5, 0.75), (15, 1.75), (17.5, 0.75),
            (19, 1)]
    return ("".join(rect(x, 4, x + w, 16.5, fill="$ink", stroke="none") for x, w in bars)
            + path("M4.5 19.5H7.5M9.75 19.5H14.25M16.5 19.5H19.5", stroke="$mute"))


@icon("TKivoRectangle")
def _():
    return rect(3.75, 5.75, 20.25, 18.25, fill="$blue", fill_opacity="0.35")


@icon("TKivoEllipse")
def _():
    return ellipse(12, 12, 8.25, 6.25, fill="$blue", fill_opacity="0.35")


@icon("TKivoLine")
def _():
    return (path("M5.5 18.5L18.5 5.5")
            + rect(3.75, 16.75, 7.25, 20.25, fill="$paper", stroke="$blue")
            + rect(16.75, 3.75, 20.25, 7.25, fill="$paper", stroke="$blue"))


@icon("TKivoBand")
def _():
    return band(3.75, 4.75, 20.25, 9.25, 19.25)


@icon("TKivoDataBand")
def _():
    return band(3.75, 4.75, 20.25, 9.25, 19.25, header="$green", rows=(12.75, 16))


@icon("TKivoRegion")
def _():
    return rect(3.75, 3.75, 20.25, 20.25, 1.5, stroke_dasharray="2 3") + band(7.25, 7.25, 16.75, 10.75, 16.75)


# ---------------------------------------------------------------------------------------
# Project tree

@icon("TKivoProjectManager")
def _():
    return (path("M3.75 18.25V5.75a1 1 0 0 1 1-1H9.25L11.25 6.75H19.25a1 1 0 0 1 1 1V18.25a1 1 0 0 1-1 1"
                 "H4.75a1 1 0 0 1-1-1Z", fill="$amber", fill_opacity="0.45")
            + rect(6.25, 8.25, 17.75, 13, 0.5, fill="$paper")
            + path("M3.75 11.25H20.25V18.25a1 1 0 0 1-1 1H4.75a1 1 0 0 1-1-1Z", fill="$amber"))


@icon("Blank")
def _():
    return ""


@icon("Selected")
def _():
    return circle(12, 12, 7.25, fill="$blue", stroke="none") + path("M8.75 12.25L11 14.5L15.5 9.75", stroke="$on")


@icon("Disabled")
def _():
    return circle(12, 12, 7.25, stroke="$mute") + path("M6.9 17.1L17.1 6.9", stroke="$mute")


@icon("SelectedDisabled")
def _():
    return circle(12, 12, 7.25, fill="$mute", stroke="none") + path("M8.75 12.25L11 14.5L15.5 9.75", stroke="$on")


@icon("ReportLibrary")
def _():
    return (rect(4.25, 4.75, 8.25, 20.25, 0.5, fill="$blue")
            + path("M4.25 7.75H8.25M4.25 17.25H8.25", stroke="$on")
            + rect(8.25, 6.75, 12.25, 20.25, 0.5, fill="$paper")
            + group([rect(13, 6.25, 17, 20.25, 0.5, fill="$green")], transform="rotate(14 13 20.25)")
            + path("M2.75 20.25H21.25"))


@icon("GlobalPageCatalog")
def _():
    return page(7.75, 2.75, 20.25, 17.25) + page(3.75, 6.25, 16.25, 21.25) + globe(10, 14.25, 3.75)


@icon("DataViewDictionary")
def _():
    return (path("M5.75 18.75V5.25A1.5 1.5 0 0 1 7.25 3.75H18.25V17.25H7.25A1.5 1.5 0 0 0 5.75 18.75"
                 "A1.5 1.5 0 0 0 7.25 20.25H18.25V17.25", fill="$paper")
            + rect(5.75, 3.75, 8.25, 17.25, fill="$green", stroke="none")
            + cylinder(13.25, 7.5, 3.25, 1.25, 5.5, rings=0)
            + path("M5.75 18.75V5.25A1.5 1.5 0 0 1 7.25 3.75H18.25V17.25H7.25A1.5 1.5 0 0 0 5.75 18.75"))


@icon("TKivoGlobalPage")
def _():
    return page(4.75, 2.75, 19.25, 21.25) + globe(12, 13, 4.5)


@icon("TKivoReport")
def _():
    return (page(4.75, 2.75, 19.25, 21.25)
            + path("M7.5 7.25H12.5", stroke="$blue")
            + path("M7.5 10.25H16.5M7.5 13.25H16.5", stroke="$mute")
            + rect(7.5, 15.75, 9.5, 18.75, fill="$blue", stroke="none")
            + rect(10.5, 14.5, 12.5, 18.75, fill="$blue", stroke="none")
            + rect(13.5, 16.75, 15.5, 18.75, fill="$blue", stroke="none"))


@icon("TKivoPage")
def _():
    return (page(4.75, 2.75, 19.25, 21.25)
            + path("M7.5 8.25H12.5", stroke="$blue")
            + path("M7.5 11.25H16.5M7.5 14.25H16.5M7.5 17.25H13", stroke="$mute"))


def table(x0, y0, x1, y1, header="$green"):
    return (rect(x0, y0, x1, y1, 1.5, fill="$paper")
            + path("M%g %gV%gA1.5 1.5 0 0 1 %g %gH%gA1.5 1.5 0 0 1 %g %gV%gZ"
                   % (x0, y0 + 4.5, y0 + 1.5, x0 + 1.5, y0, x1 - 1.5, x1, y0 + 1.5, y0 + 4.5), fill=header)
            + path("M%g %gH%gM%g %gV%g" % (x0, (y0 + 4.5 + y1) / 2, x1, x0 + (x1 - x0) * 0.4, y0 + 4.5, y1))
            + rect(x0, y0, x1, y1, 1.5))


@icon("TKivoDataObject")
def _():
    return cylinder(12, 6, 7.25, 2.75, 12, rings=2)


@icon("TKivoBaseDataView")
def _():
    return table(3.75, 4.75, 20.25, 19.25)


@icon("TKivoDirectDataView")
def _():
    return (table(3.75, 3.75, 17.25, 16.75)
            + path("M18.75 11.25L14.75 17.25H17.5L16.25 21.5L21 15H18.25Z", fill="$amber"))


@icon("TKivoDataField")
def _():
    return field_box(3.75, 7.25, 20.25, 16.75) + path("M9 12H14.5") + path("M17 9.75V14.25", stroke="$green")


@icon("TKivoMemoField")
def _():
    return field_box(3.75, 4.75, 20.25, 19.25) + memo_lines(9, 17.25, [8.75, 12, 15.25], 13.5)


@icon("TKivoGraphicField")
def _():
    return (field_box(3.75, 4.75, 20.25, 19.25)
            + path("M8.5 16.5L11.5 12.75L14 15.25L15.75 13.5L18 15.75V16.5Z", fill="$green", stroke="$green")
            + circle(15.75, 8.75, 1.5, fill="$amber", stroke="none"))


@icon("TKivoBlobField")
def _():
    # Binary data: a row of ones and noughts.
    ones = "".join("M%g 9.75L%g 9V15" % (x - 0.75, x) for x in (9.5, 16.5))
    return (field_box(3.75, 4.75, 20.25, 19.25) + path(ones) + ellipse(13, 12, 1.5, 3)
            + path("M8.75 17H17.25", stroke="$mute"))


@icon("ImageNotFound")
def _():
    return (rect(3.75, 3.75, 20.25, 20.25, 2, stroke="$mute", stroke_dasharray="2 3")
            + path("M9.25 9.5A2.75 2.75 0 1 1 13.35 11.9C12.5 12.4 12 13 12 14V14.5", stroke="$red")
            + circle(12, 17.5, 1, fill="$red", stroke="none"))


# ---------------------------------------------------------------------------------------
# The extras package's own image

PACKAGE_ICONS = {
    "kivoextras": {
        "TKxRoundRect": lambda: rect(3.75, 5.75, 20.25, 18.25, 4.5, fill="$blue", fill_opacity="0.35"),
    },
}

# ---------------------------------------------------------------------------------------


def document(body):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24">\n'
            '<g fill="none" stroke="$ink" stroke-width="1.5" stroke-linecap="round" stroke-linejoin="round">\n'
            + body.replace("><", ">\n<") + "\n</g>\n</svg>\n")


def write_set(folder, icons):
    os.makedirs(folder, exist_ok=True)
    for old in os.listdir(folder):
        if old.startswith("IDKV_") and old.endswith(".svg"):
            os.remove(os.path.join(folder, old))
    for name, draw in sorted(icons.items()):
        svg = string.Template(document(draw()))
        for variant, palette in PALETTES.items():
            file = os.path.join(folder, "IDKV_%s_%s_M.svg" % (name.upper(), variant))
            with open(file, "w") as out:
                out.write(svg.substitute(palette))
    print("%s: %d images" % (os.path.relpath(folder, ROOT), len(icons)))


def main():
    write_set(os.path.join(ROOT, "resources", "icons"), ICONS)
    for package, icons in PACKAGE_ICONS.items():
        write_set(os.path.join(ROOT, "packages", package, "icons"), icons)
    return 0


if __name__ == "__main__":
    sys.exit(main())
